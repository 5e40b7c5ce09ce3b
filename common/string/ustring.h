// C string functions over UTF-16 (UChar) text, the UTF-8/UTF-32 conversions, escapes, and
// the output-buffer helpers that every C function of the libraries finishes with.
//
// Lengths: a length of -1 means "NUL-terminated"; any other negative length is an
// illegal argument where a status is taken. Searching never reports a match that starts
// or ends between the two units of a surrogate pair.
//
// Output buffers (dest, capacity, status) follow one set of rules, implemented once by
// u_checkOutputBuffer (argument rule) and the u_terminate* family (termination rule):
//  - a negative capacity, or NULL dest with a positive capacity: U_ERR_ILLEGAL_ARGUMENT;
//  - the full result length is always returned (also when it does not fit);
//  - capacity 0 is preflighting: nothing written, U_ERR_BUFFER_OVERFLOW for a non-empty
//    result, U_WARN_STRING_NOT_TERMINATED for an empty one;
//  - a result shorter than the capacity is NUL-terminated (clearing a leftover
//    U_WARN_STRING_NOT_TERMINATED); exactly the capacity: no NUL and
//    U_WARN_STRING_NOT_TERMINATED; longer: U_ERR_BUFFER_OVERFLOW, contents unspecified.
#ifndef USTRING_H
#define USTRING_H

#include "utypes.h"

/* ---- output-buffer rules ---- */

/**
 * The argument rule: returns true when *status is a success and (dest, capacity) is a
 * usable buffer; sets U_ERR_ILLEGAL_ARGUMENT (over a success) and returns false otherwise.
 */
ORV_CAPI UBool u_checkOutputBuffer(const void* dest, int32_t capacity, UErrorCode* status);

/**
 * The termination rule for a result of `length` units already written into dest (as much
 * as fits): NUL-terminates, or sets the warning or overflow status. Returns length. Does
 * nothing but return when *status is a failure or length is negative.
 */
ORV_CAPI int32_t u_terminateUChars(UChar* dest, int32_t capacity, int32_t length, UErrorCode* status);
ORV_CAPI int32_t u_terminateChars(char* dest, int32_t capacity, int32_t length, UErrorCode* status);
ORV_CAPI int32_t u_terminateUChar32s(UChar32* dest, int32_t capacity, int32_t length, UErrorCode* status);

/* ---- length, copy, compare ---- */

ORV_CAPI int32_t u_strlen(const UChar* s);
/** Code points in s[0, length) (length -1: NUL-terminated); an unpaired surrogate counts 1. */
ORV_CAPI int32_t u_countChar32(const UChar* s, int32_t length);

ORV_CAPI UChar* u_strcpy(UChar* dst, const UChar* src);
/** Copies at most n units, stopping after the NUL of src when it comes first (no padding). */
ORV_CAPI UChar* u_strncpy(UChar* dst, const UChar* src, int32_t n);
ORV_CAPI UChar* u_strcat(UChar* dst, const UChar* src);
/** Appends at most n units of src and always a NUL. */
ORV_CAPI UChar* u_strncat(UChar* dst, const UChar* src, int32_t n);

/** Code-unit order: negative, 0 or positive. */
ORV_CAPI int32_t u_strcmp(const UChar* s1, const UChar* s2);
/** Compares at most n units (stopping at a NUL). */
ORV_CAPI int32_t u_strncmp(const UChar* s1, const UChar* s2, int32_t n);
/**
 * Code-point order: the order of the texts as UTF-32, so supplementary characters sort after
 * U+E000..U+FFFF; an unpaired surrogate counts as its own code point.
 */
ORV_CAPI int32_t u_strcmpCodePointOrder(const UChar* s1, const UChar* s2);
ORV_CAPI int32_t u_strncmpCodePointOrder(const UChar* s1, const UChar* s2, int32_t n);
/**
 * Compares s1[0, length1) with s2[0, length2) (-1: NUL-terminated) in code-unit or, when
 * codePointOrder is true, code-point order. The shorter of two strings with a common
 * prefix is less.
 */
ORV_CAPI int32_t u_strCompare(const UChar* s1, int32_t length1, const UChar* s2, int32_t length2,
                              UBool codePointOrder);

ORV_CAPI UChar* u_memcpy(UChar* dst, const UChar* src, int32_t count);
ORV_CAPI UChar* u_memmove(UChar* dst, const UChar* src, int32_t count);
ORV_CAPI UChar* u_memset(UChar* dst, UChar c, int32_t count);
ORV_CAPI int32_t u_memcmp(const UChar* s1, const UChar* s2, int32_t count);
ORV_CAPI int32_t u_memcmpCodePointOrder(const UChar* s1, const UChar* s2, int32_t count);

/* ---- search ---- */

/**
 * First occurrence of sub[0, subLength) in s[0, length) (either length -1: NUL-terminated),
 * or NULL. An empty sub matches at s. A match never begins on the trail unit or ends on the
 * lead unit of a surrogate pair in s.
 */
ORV_CAPI UChar* u_strFindFirst(const UChar* s, int32_t length, const UChar* sub, int32_t subLength);
/** Last occurrence, with the same rules; an empty sub matches at the end of s. */
ORV_CAPI UChar* u_strFindLast(const UChar* s, int32_t length, const UChar* sub, int32_t subLength);
ORV_CAPI UChar* u_strstr(const UChar* s, const UChar* sub);
ORV_CAPI UChar* u_strrstr(const UChar* s, const UChar* sub);
/** First unit c; a surrogate c matches only where it is not half of a pair. */
ORV_CAPI UChar* u_strchr(const UChar* s, UChar c);
/** First code point c (a supplementary c matches its pair). */
ORV_CAPI UChar* u_strchr32(const UChar* s, UChar32 c);
ORV_CAPI UChar* u_strrchr(const UChar* s, UChar c);
ORV_CAPI UChar* u_strrchr32(const UChar* s, UChar32 c);
ORV_CAPI UChar* u_memchr(const UChar* s, UChar c, int32_t count);
ORV_CAPI UChar* u_memchr32(const UChar* s, UChar32 c, int32_t count);
ORV_CAPI UChar* u_memrchr(const UChar* s, UChar c, int32_t count);
ORV_CAPI UChar* u_memrchr32(const UChar* s, UChar32 c, int32_t count);

/* ---- UTF conversions ----
 * Each writes the result into (dest, capacity) under the output-buffer rules, stores the
 * full result length in *pDestLength when that is not NULL, and returns dest (NULL for an
 * illegal argument, ill-formed input without substitution, or entry with a failure). srcLength -1 means NUL-terminated; src NULL is allowed only with
 * srcLength 0. Reading stops at the end of the source: a truncated sequence at the end is
 * ill-formed input like any other.
 *
 * Ill-formed input (an ill-formed UTF-8 subpart, see utf8.h; an unpaired surrogate; a
 * UTF-32 value that is negative, a surrogate or above U+10FFFF): with subchar -1 (and in
 * the forms without substitution) it is U_ERR_INVALID_CHAR, and *pDestLength is the
 * length of the output converted before it (its position in the output). Otherwise each
 * ill-formed unit of input becomes subchar (a scalar value; anything else is
 * U_ERR_ILLEGAL_ARGUMENT), and *pNumSubstitutions (when not NULL) counts them.
 */
ORV_CAPI UChar* u_strFromUTF8(UChar* dest, int32_t capacity, int32_t* pDestLength,
                              const char* src, int32_t srcLength, UErrorCode* status);
ORV_CAPI UChar* u_strFromUTF8WithSub(UChar* dest, int32_t capacity, int32_t* pDestLength,
                                     const char* src, int32_t srcLength, UChar32 subchar,
                                     int32_t* pNumSubstitutions, UErrorCode* status);
/** Never fails on ill-formed input: every ill-formed subpart becomes U+FFFD. */
ORV_CAPI UChar* u_strFromUTF8Lenient(UChar* dest, int32_t capacity, int32_t* pDestLength,
                                     const char* src, int32_t srcLength, UErrorCode* status);
ORV_CAPI char* u_strToUTF8(char* dest, int32_t capacity, int32_t* pDestLength,
                           const UChar* src, int32_t srcLength, UErrorCode* status);
ORV_CAPI char* u_strToUTF8WithSub(char* dest, int32_t capacity, int32_t* pDestLength,
                                  const UChar* src, int32_t srcLength, UChar32 subchar,
                                  int32_t* pNumSubstitutions, UErrorCode* status);
ORV_CAPI UChar* u_strFromUTF32(UChar* dest, int32_t capacity, int32_t* pDestLength,
                               const UChar32* src, int32_t srcLength, UErrorCode* status);
ORV_CAPI UChar* u_strFromUTF32WithSub(UChar* dest, int32_t capacity, int32_t* pDestLength,
                                      const UChar32* src, int32_t srcLength, UChar32 subchar,
                                      int32_t* pNumSubstitutions, UErrorCode* status);
ORV_CAPI UChar32* u_strToUTF32(UChar32* dest, int32_t capacity, int32_t* pDestLength,
                               const UChar* src, int32_t srcLength, UErrorCode* status);
ORV_CAPI UChar32* u_strToUTF32WithSub(UChar32* dest, int32_t capacity, int32_t* pDestLength,
                                      const UChar* src, int32_t srcLength, UChar32 subchar,
                                      int32_t* pNumSubstitutions, UErrorCode* status);

/* ---- escapes ----
 * After a backslash the recognised escapes are:
 *   \uhhhh (exactly 4 hex digits)      \Uhhhhhhhh (exactly 8, value at most U+10FFFF)
 *   \xhh (1 or 2 hex digits)           \x{h...} (1 to 8 hex digits, value at most U+10FFFF)
 *   \ooo (1 to 3 octal digits)         \cX (the next unit X & 0x1F)
 *   \a \b \t \n \v \f \r \e (07 08 09 0A 0B 0C 0D 1B)  \" \' \? \\ (the character itself)
 * Any other character after the backslash stands for itself (so "\-" is '-'). An escaped
 * lead surrogate followed by an escaped or literal trail surrogate gives their code point.
 * A malformed escape (missing or too few digits, an unclosed or empty \x{}, a value above
 * U+10FFFF, a backslash at the end) is a failure.
 */

/** Supplies the unit at offset of the caller's text. */
typedef UChar (*UNESCAPE_CHAR_AT)(int32_t offset, void* context);

/**
 * Decodes the escape whose first character (after the backslash) is at *offset in a text
 * of `length` units read through charAt. On success advances *offset past the escape and
 * returns the code point; on failure returns U_SENTINEL (-1) and leaves *offset unchanged.
 * Never asks charAt for an offset outside [*offset, length).
 */
ORV_CAPI UChar32 u_unescapeAt(UNESCAPE_CHAR_AT charAt, int32_t* offset, int32_t length, void* context);

/**
 * Unescapes the NUL-terminated ASCII string src (bytes above 0x7F become U+FFFD) into dest
 * under the output-buffer rules (without a status: the full length is returned and a NUL added when
 * there is room). A malformed escape makes the result empty: returns 0 (and writes a NUL
 * when capacity > 0). dest may be NULL with capacity 0 to preflight.
 */
ORV_CAPI int32_t u_unescape(const char* src, UChar* dest, int32_t capacity);

#endif
