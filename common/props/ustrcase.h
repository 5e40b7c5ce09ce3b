// Case mapping, case folding and case-insensitive comparison of UTF-16 strings, with the full
// (one-to-many, context- and language-sensitive) mappings of ucase.h.
//
// Output buffers follow the library's rules: the full result length is always returned; a
// negative capacity, a null dest with a positive capacity, a null src with a non-zero length, a
// length below -1, or a dest that overlaps src is U_ERR_ILLEGAL_ARGUMENT; capacity 0 only
// measures (U_ERR_BUFFER_OVERFLOW when the result is not empty); a result that fits exactly is
// not terminated (U_WARN_STRING_NOT_TERMINATED); a shorter one is NUL-terminated; a longer one
// fills the buffer and reports U_ERR_BUFFER_OVERFLOW. A source length of -1 means NUL-terminated.
// Unpaired surrogates are copied unchanged. A null locale is the root locale.
//
// Greek has no special uppercasing here (accents are kept, as the Unicode default mappings do).
#ifndef USTRCASE_H
#define USTRCASE_H

#include "ucasemap.h"
#include "utypes.h"

/** Comparison option: order by code point instead of by UTF-16 code unit. */
#ifndef U_COMPARE_CODE_POINT_ORDER
#define U_COMPARE_CODE_POINT_ORDER 0x8000
#endif

/** Titlecasing option: leave the rest of each word as it is instead of lowercasing it. */
#define U_TITLECASE_NO_LOWERCASE 0x100
/**
 * Titlecasing option: titlecase the code point at each word boundary itself, even when it is
 * not cased, instead of the first cased code point of the word.
 */
#define U_TITLECASE_NO_BREAK_ADJUSTMENT 0x200

/** Lowercases src (full mappings in context; tr, az and lt rules by the locale's language). */
ORV_CAPI int32_t u_strToLower(UChar* dest, int32_t destCapacity, const UChar* src, int32_t srcLength,
                              const char* locale, UErrorCode* pErrorCode);
/** Uppercases src. */
ORV_CAPI int32_t u_strToUpper(UChar* dest, int32_t destCapacity, const UChar* src, int32_t srcLength,
                              const char* locale, UErrorCode* pErrorCode);
/** Full case folding; options U_FOLD_CASE_DEFAULT or U_FOLD_CASE_EXCLUDE_SPECIAL_I. */
ORV_CAPI int32_t u_strFoldCase(UChar* dest, int32_t destCapacity, const UChar* src, int32_t srcLength,
                               uint32_t options, UErrorCode* pErrorCode);

/**
 * Word boundaries for titlecasing: returns the first boundary after index (index < result <=
 * the source length). Any other value ends the words: the rest of the text is one word.
 * A word-break iterator's following(index) fits.
 */
typedef int32_t UTitleBoundaryIterator(void* context, int32_t index);

/**
 * Titlecases src word by word: in each word the first cased code point is titlecased and the
 * rest lowercased (see the U_TITLECASE_ options); text before it is copied. In Dutch ("nl")
 * a titlecased i or I followed by j or J makes the digraph "IJ". The words are cut where
 * nextBoundary says (a boundary inside a surrogate pair moves behind it); a null
 * nextBoundary is U_ERR_ILLEGAL_ARGUMENT.
 */
ORV_CAPI int32_t ustrcase_toTitle(UChar* dest, int32_t destCapacity, const UChar* src, int32_t srcLength,
                                  UTitleBoundaryIterator* nextBoundary, void* context, const char* locale,
                                  uint32_t options, UErrorCode* pErrorCode);

struct UBreakIterator;
/**
 * Titlecases src at the word boundaries of titleIter, a break iterator whose text becomes
 * src (the caller keeps src alive while the iterator uses it); a null titleIter uses word
 * boundaries (ubrk.h, UBRK_WORD) of its own. Otherwise as ustrcase_toTitle without options.
 */
ORV_CAPI int32_t u_strToTitle(UChar* dest, int32_t destCapacity, const UChar* src, int32_t srcLength,
                              struct UBreakIterator* titleIter, const char* locale, UErrorCode* pErrorCode);

/**
 * Compares the full case foldings of two strings (lengths -1 for NUL-terminated): negative,
 * 0 or positive. options: a folding option, optionally with U_COMPARE_CODE_POINT_ORDER.
 * A null string with a non-zero length or a length below -1 is U_ERR_ILLEGAL_ARGUMENT (0).
 */
ORV_CAPI int32_t u_strCaseCompare(const UChar* s1, int32_t length1, const UChar* s2, int32_t length2,
                                  uint32_t options, UErrorCode* pErrorCode);
/** u_strCaseCompare of two NUL-terminated strings; null counts as empty. */
ORV_CAPI int32_t u_strcasecmp(const UChar* s1, const UChar* s2, uint32_t options);
/** Compares at most n code units of each string (fewer where a NUL comes first). */
ORV_CAPI int32_t u_strncasecmp(const UChar* s1, const UChar* s2, int32_t n, uint32_t options);
/** Compares exactly length code units of each string, NULs included. */
ORV_CAPI int32_t u_memcasecmp(const UChar* s1, const UChar* s2, int32_t length, uint32_t options);

#endif
