// Locale IDs taken apart and put together again. Every locale function works on a LocaleID:
// parse the text once, work on the fields, compose the result.
//
// Syntax accepted (separators "_" or "-", letters in any case):
//     language [_Script] [_COUNTRY | _] [_VARIANT]* [@key=value[;key=value]*]
//   language  0 to 8 letters ("" is the root, also "root" and "und" are kept as written)
//   Script    4 letters
//   COUNTRY   2 or 3 letters, or 3 digits; an empty field in this place ("en__POSIX") means
//             that no country is given and what follows are variants
//   VARIANT   1 or more letters and digits each; further empty fields are ignored
//   key       letters and digits; value: letters, digits and - _ / + . (spaces around either
//             are trimmed); an item with an empty value is dropped; the first of two items
//             with the same key wins
// Composed form: language lower case, Script title case, COUNTRY and VARIANT upper case,
// keys lower case and sorted, values as written. A text that is a BCP 47 language tag (only
// letters, digits and "-", with a one-character subtag such as "-u-" or "x-") is converted
// from the tag. Anything else is U_ERR_ILLEGAL_ARGUMENT with the index of the first offending
// character; the parser never reads past the given length.
#ifndef LOCPARSE_H
#define LOCPARSE_H

#include "locbuf.h"
#include "uloc.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_COMMON_API LocaleID : public UMemory {
public:
    LocaleID();
    LocaleID(const LocaleID&) = delete;
    LocaleID& operator=(const LocaleID&) = delete;

    char language[ULOC_LANG_CAPACITY];
    char script[ULOC_SCRIPT_CAPACITY];
    char country[ULOC_COUNTRY_CAPACITY];
    LocaleBuffer variants;  // upper-case subtags joined by "_", in the order given
    LocaleBuffer keywords;  // "key=value;key=value", keys lower case, sorted, unique

    void clear();
    void copyFrom(const LocaleID& other, UErrorCode& status);

    /**
     * Parses `length` characters of `id` (-1: up to the NUL). On failure the fields are
     * cleared, the status is U_ERR_ILLEGAL_ARGUMENT and *errorIndex (when not null) is the
     * index of the first character that does not fit; on success *errorIndex is -1.
     */
    UBool parse(const char* id, int32_t length, int32_t* errorIndex, UErrorCode& status);

    /** Parses as above, without the conversion of language tags. */
    UBool parseLegacy(const char* id, int32_t length, int32_t* errorIndex, UErrorCode& status);

    /** language, script, country and variants in the composed form. */
    void appendBaseName(LocaleBuffer& out, UErrorCode& status) const;
    /** The base name, then "@" and the keywords when there are any. */
    void appendName(LocaleBuffer& out, UErrorCode& status) const;

    /** The value of a keyword (key compared without case), or null; *valueLength is set. */
    const char* findKeyword(const char* key, int32_t* valueLength) const;
    /**
     * Sets a keyword; a null or empty value removes it. A key or value outside the syntax is
     * U_ERR_ILLEGAL_ARGUMENT.
     */
    void setKeyword(const char* key, const char* value, UErrorCode& status);
    /** Replaces the keywords by a list "key=value;..." (normalised as in parsing). */
    UBool setKeywords(const char* list, int32_t length, int32_t* errorIndex, UErrorCode& status);

    int32_t countVariants() const;
    /** Whether the upper-case variant subtag `v` of `length` characters is present. */
    bool hasVariant(const char* v, int32_t length) const;
    /** Removes one occurrence of variant `v` (upper case). */
    void removeVariant(const char* v, int32_t length);
    /** Sorts the variants by their bytes and drops duplicates. */
    void sortVariants(UErrorCode& status);

    static bool isKeyChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
    static bool isValueChar(char c) {
        return isKeyChar(c) || c == '-' || c == '_' || c == '/' || c == '+' || c == '.';
    }
    /** Whether the text, as a whole, should be read as a BCP 47 language tag. */
    static bool looksLikeLanguageTag(const char* id, int32_t length);
};

class StringEnumeration;

/**
 * An enumeration of the keys of a normalised keyword list ("a=1;b=2"), which it copies; null
 * when the list is empty (status unchanged) or on failure.
 */
StringEnumeration* createKeywordEnumeration(const char* keywords, int32_t length, UErrorCode& status);

/** ASCII case helpers, locale-independent. */
inline char locAsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }
inline char locAsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }
inline bool locIsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool locIsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool locIsAlnum(char c) { return locIsAlpha(c) || locIsDigit(c); }

/**
 * Finishes a C output: copies `length` bytes of `src` into the caller's `dest` of `capacity`
 * bytes when they fit and applies the shared termination rule (u_terminateChars); returns
 * `length`. The arguments must have been checked already (u_checkOutputBuffer).
 */
int32_t locFinishOutput(const char* src, int32_t length, char* dest, int32_t capacity,
                        UErrorCode* status);

ORV_NAMESPACE_END
#endif

#endif
