// Case properties and mappings of single code points, from tables generated out of the Unicode
// Character Database at build time. The full mappings look at the text around the code point
// through a caller-supplied iterator (for the conditions of SpecialCasing.txt: Final_Sigma,
// After_Soft_Dotted, More_Above, Before_Dot, After_I) and at the language of a locale ID (tr,
// az, lt); string functions built on these are in ustrcase.h.
//
// Full mappings return:
//   < 0                         no change (the value is ~c);
//   0..UCASE_MAX_STRING_LENGTH  *pString points at that many UTF-16 units of a static,
//                               unterminated mapping (0: the code point is removed);
//   larger                      the single code point c maps to.
#ifndef UCASE_H
#define UCASE_H

#include "ucasemap.h"
#include "usetadder.h"
#include "utypes.h"

typedef struct UCaseProps UCaseProps;

/** Case types of ucase_getType. */
enum {
    UCASE_NONE = 0,
    UCASE_LOWER = 1,
    UCASE_UPPER = 2,
    UCASE_TITLE = 3
};

/** Longest full mapping, in UTF-16 units; full-mapping results up to this are lengths. */
#define UCASE_MAX_STRING_LENGTH 31

/**
 * Walks the text around the code point being mapped. dir < 0 starts a backward walk just
 * before it, dir > 0 a forward walk just after it, dir 0 continues the current walk. Returns the
 * next code point in that direction, or a negative value when the walk has ended.
 */
typedef UChar32 UCaseContextIterator(void* context, int8_t dir);

/** The case data; never null, immutable, valid for the life of the process. */
ORV_CAPI const UCaseProps* ucase_getSingleton(void);

/* Every function below also accepts a null UCaseProps* for the singleton. */

/** UCASE_NONE, UCASE_LOWER, UCASE_UPPER or UCASE_TITLE (Lowercase, Uppercase, gc=Lt). */
ORV_CAPI int32_t ucase_getType(const UCaseProps* csp, UChar32 c);
/**
 * The case type for context decisions: > 0 cased (the value is the type), 0 uncased, < 0
 * uncased and case-ignorable. A code point that is both cased and case-ignorable (U+0345,
 * modifier letters such as U+02B0) counts as cased, as the regular expressions of the casing
 * conditions ("a cased letter, then zero or more case-ignorable ones") read it.
 */
ORV_CAPI int32_t ucase_getTypeOrIgnorable(const UCaseProps* csp, UChar32 c);
/** Soft_Dotted (PropList.txt): i, j and the letters that lose their dot under an accent. */
ORV_CAPI UBool ucase_isSoftDotted(const UCaseProps* csp, UChar32 c);
/** True when c is changed by some case mapping or folding, or occurs in the result of one. */
ORV_CAPI UBool ucase_isCaseSensitive(const UCaseProps* csp, UChar32 c);

/** Simple mappings (UnicodeData.txt); c itself when it has none. */
ORV_CAPI UChar32 ucase_tolower(const UCaseProps* csp, UChar32 c);
ORV_CAPI UChar32 ucase_toupper(const UCaseProps* csp, UChar32 c);
ORV_CAPI UChar32 ucase_totitle(const UCaseProps* csp, UChar32 c);
/** Simple case folding; options: U_FOLD_CASE_DEFAULT or U_FOLD_CASE_EXCLUDE_SPECIAL_I. */
ORV_CAPI UChar32 ucase_fold(const UCaseProps* csp, UChar32 c, uint32_t options);

/**
 * Full lowercase mapping of c in its context. iter may be null (no context: the conditions
 * that need a neighbour do not hold). locale is a locale ID ("tr", "az_AZ", "lt-LT", "" or
 * null for the root); only its language subtag matters. locCache, when not null, caches the
 * language check between calls on the same locale: start it at 0. pString must not be null.
 * A negative c (not a code point) gives -1, unchanged.
 */
ORV_CAPI int32_t ucase_toFullLower(const UCaseProps* csp, UChar32 c, UCaseContextIterator* iter,
                                   void* context, const UChar** pString, const char* locale,
                                   int32_t* locCache);
ORV_CAPI int32_t ucase_toFullUpper(const UCaseProps* csp, UChar32 c, UCaseContextIterator* iter,
                                   void* context, const UChar** pString, const char* locale,
                                   int32_t* locCache);
ORV_CAPI int32_t ucase_toFullTitle(const UCaseProps* csp, UChar32 c, UCaseContextIterator* iter,
                                   void* context, const UChar** pString, const char* locale,
                                   int32_t* locCache);
/** Full case folding (statuses C and F, or T with U_FOLD_CASE_EXCLUDE_SPECIAL_I). */
ORV_CAPI int32_t ucase_toFullFolding(const UCaseProps* csp, UChar32 c, const UChar** pString,
                                     uint32_t options);

/**
 * Adds what is case-insensitively equal to c (default folding): every other code point whose
 * full or simple folding equals that of c, and the full folding of c when it is a string
 * ("ss" for U+00DF). c itself is not added.
 */
ORV_CAPI void ucase_addCaseClosure(const UCaseProps* csp, UChar32 c, const USetAdder* sa);
/**
 * Adds every code point whose full folding equals the full folding of s (length units, or
 * NUL-terminated when length is -1), with the case closure of each. Returns true when at least
 * one such code point exists. s = "ss" adds U+00DF and U+1E9E.
 */
ORV_CAPI UBool ucase_addStringCaseClosure(const UCaseProps* csp, const UChar* s, int32_t length,
                                          const USetAdder* sa);

#endif
