// One verdict of charset detection: a recognizer's confidence for a text. A match belongs to
// its detector and is valid until the detector's next detection over a new text, or its
// deletion.
#ifndef CSMATCH_H
#define CSMATCH_H

#include "csrecog.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API CharsetMatch : public UMemory {
public:
    CharsetMatch();

    /** Fills the match (null recognizer: cleared). */
    void set(const InputText* input, const CharsetRecognizer* recognizer, int32_t confidence);

    /** The charset name ("" for a cleared match). */
    const char* getName() const;
    /** The language code, "" when the recognizer has none. */
    const char* getLanguage() const;
    int32_t getConfidence() const { return confidence_; }

    /**
     * Converts the raw input from the match's charset to UTF-16 in buf under the output-buffer
     * rules; returns the full length. Conversion failures come from the converters.
     */
    int32_t getUChars(UChar* buf, int32_t capacity, UErrorCode* status) const;

private:
    const InputText* textIn_;
    const CharsetRecognizer* csr_;
    int32_t confidence_;
};

ORV_NAMESPACE_END
#endif

#endif
