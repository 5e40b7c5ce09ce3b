// The text a charset detector examines. The caller's bytes are not copied: the Unicode and
// multi-byte recognizers read them whole (rawInput); the escape and n-gram recognizers read the
// first 8 KB, with markup removed when asked (examinedBytes), plus its byte statistics.
#ifndef INPUTEXT_H
#define INPUTEXT_H

#include "cmemory.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API InputText : public UMemory {
public:
    /** Bytes examined by the escape and n-gram recognizers. */
    static constexpr int32_t kBufferSize = 8192;

    /** U_ERR_MEMORY_ALLOCATION when the buffers cannot be made (the object is then unusable). */
    explicit InputText(UErrorCode& status);
    ~InputText();
    InputText(const InputText&) = delete;
    InputText& operator=(const InputText&) = delete;

    /**
     * The text to examine, not copied: it must stay alive while it is examined or converted.
     * length -1: NUL-terminated. A null text is the empty text.
     */
    void setText(const char* in, int32_t length);
    /** Copies a charset name the caller declares (length -1: NUL-terminated); kept, never consulted. */
    void setDeclaredEncoding(const char* encoding, int32_t length, UErrorCode& status);
    const char* getDeclaredEncoding() const { return declaredEncoding != nullptr ? declaredEncoding : ""; }
    /** True once a text has been given. */
    UBool isSet() const { return textSet; }

    /**
     * Fills examinedBytes from the raw input, without markup when stripTags is set and the text
     * looks like markup, and computes byteCounts and hasC1Bytes.
     */
    void MungeInput(UBool stripTags);

    uint8_t* examinedBytes;
    int32_t examinedLength;
    uint16_t* byteCounts;
    UBool hasC1Bytes;
    char* declaredEncoding;
    const uint8_t* rawInput;
    int32_t rawLength;

private:
    UBool textSet;
};

ORV_NAMESPACE_END
#endif

#endif
