// CharString: a growable byte string, always NUL-terminated, with an inline buffer for the
// short keys, locale IDs and decimal texts it mostly holds. Every growing operation takes a
// status: on allocation failure the string stays as it was and U_ERR_MEMORY_ALLOCATION is
// set; entered with a failure, an operation does nothing. Copying can fail, so there is no
// copy constructor: use copyFrom or the constructor with a status.
#ifndef CHARSTR_H
#define CHARSTR_H

#include "unistr.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_COMMON_API CharString : public UMemory {
public:
    CharString() : fBuffer(fStack), fLength(0), fCapacity(kStackCapacity) { fStack[0] = 0; }
    /** s[0, length) (-1: NUL-terminated). */
    CharString(const char* s, int32_t length, UErrorCode& status);
    CharString(const CharString& other, UErrorCode& status);
    CharString(CharString&& other) noexcept;
    CharString& operator=(CharString&& other) noexcept;
    CharString(const CharString&) = delete;
    CharString& operator=(const CharString&) = delete;
    ~CharString();

    CharString& copyFrom(const CharString& other, UErrorCode& status);

    UBool isEmpty() const { return fLength == 0; }
    int32_t length() const { return fLength; }
    /** The byte at index; 0 outside [0, length). */
    char operator[](int32_t index) const {
        return uint32_t(index) < uint32_t(fLength) ? fBuffer[index] : 0;
    }
    const char* data() const { return fBuffer; }
    char* data() { return fBuffer; }
    int32_t indexOf(char c, int32_t fromIndex = 0) const;
    int32_t lastIndexOf(char c) const;
    UBool operator==(const CharString& other) const;
    UBool operator!=(const CharString& other) const { return !operator==(other); }

    CharString& clear() { return truncate(0); }
    /** Shortens to newLength (negative: 0); longer values change nothing. */
    CharString& truncate(int32_t newLength);

    CharString& append(char c, UErrorCode& status) { return append(&c, 1, status); }
    /** Appends s[0, length) (-1: NUL-terminated); s may point into this string. */
    CharString& append(const char* s, int32_t length, UErrorCode& status);
    CharString& append(const CharString& s, UErrorCode& status) {
        return append(s.data(), s.length(), status);
    }
    /**
     * Room to write at least minCapacity bytes after the content, for a caller that fills it
     * and then calls append(buffer, n) with the returned pointer (which appends in place).
     * resultCapacity receives the room (desiredCapacityHint asks for more when it is cheap).
     * NULL with resultCapacity 0 on failure or minCapacity < 1.
     */
    char* getAppendBuffer(int32_t minCapacity, int32_t desiredCapacityHint, int32_t& resultCapacity,
                          UErrorCode& status);
    /**
     * Appends the invariant characters of s. A unit that is not invariant appends nothing
     * and sets U_ERR_INVARIANT_CONVERSION.
     */
    CharString& appendInvariantChars(const UnicodeString& s, UErrorCode& status);
    CharString& appendInvariantChars(const UChar* uchars, int32_t ucharsLength, UErrorCode& status);
    /** Appends the UTF-8 form of s (unpaired surrogates as U+FFFD). */
    CharString& appendUTF8(const UnicodeString& s, UErrorCode& status);

    /** A NUL-terminated heap copy (uprv_malloc; the caller frees it), or NULL with a failure. */
    char* cloneData(UErrorCode& status) const;

private:
    enum { kStackCapacity = 40 };
    // Room for capacity bytes plus the NUL, keeping the content; false on failure.
    UBool ensureCapacity(int32_t capacity, int32_t desiredCapacityHint, UErrorCode& status);

    char* fBuffer;
    int32_t fLength;
    int32_t fCapacity;  // bytes available before the NUL slot
    char fStack[kStackCapacity + 1];
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
