/*
 * String search by collation, C interface. A match is a range of the text whose collation
 * elements equal the pattern's at the collator's strength (at primary strength "resume" is
 * found in "résumé") and whose ends fall on character boundaries, or on the boundaries of a
 * break iterator the caller supplies. Offsets and lengths are UTF-16 units; -1 means no match.
 */
#ifndef USEARCH_H
#define USEARCH_H

#include "ubrk.h"
#include "ucol.h"

#define USEARCH_DONE (-1)

typedef struct UStringSearch UStringSearch;

typedef enum USearchAttribute {
    SEARCH_OVERLAP = 0,
    SEARCH_CANONICAL_MATCH = 1,
    SEARCH_ELEMENT_COMPARISON = 2,
    SEARCH_ATTRIBUTE_COUNT = 3
} USearchAttribute;

typedef enum USearchAttributeValue {
    SEARCH_DEFAULT = -1,
    SEARCH_OFF = 0,
    SEARCH_ON = 1,
    SEARCH_STANDARD_ELEMENT_COMPARISON = 2,
    /* A pattern element with only a base weight matches any accent or case in the text. */
    SEARCH_PATTERN_BASE_WEIGHT_IS_WILDCARD = 3,
    /* Base weights on either side match any accent or case on the other. */
    SEARCH_ANY_BASE_WEIGHT_IS_WILDCARD = 4,
    SEARCH_ATTRIBUTE_VALUE_COUNT = 5
} USearchAttributeValue;

/** A search with a collator opened for `locale`, which the search owns. */
ORV_CAPI UStringSearch* usearch_open(const UChar* pattern, int32_t patternLength, const UChar* text,
                                     int32_t textLength, const char* locale, UBreakIterator* breakIter,
                                     UErrorCode* status);
/** A search with the caller's collator (not copied; it must outlive the search). */
ORV_CAPI UStringSearch* usearch_openFromCollator(const UChar* pattern, int32_t patternLength, const UChar* text,
                                                 int32_t textLength, const UCollator* collator,
                                                 UBreakIterator* breakIter, UErrorCode* status);
ORV_CAPI void usearch_close(UStringSearch* searchiter);

ORV_CAPI void usearch_setOffset(UStringSearch* strsrch, int32_t position, UErrorCode* status);
ORV_CAPI int32_t usearch_getOffset(const UStringSearch* strsrch);
ORV_CAPI void usearch_setAttribute(UStringSearch* strsrch, USearchAttribute attribute, USearchAttributeValue value,
                                   UErrorCode* status);
ORV_CAPI USearchAttributeValue usearch_getAttribute(const UStringSearch* strsrch, USearchAttribute attribute);
ORV_CAPI int32_t usearch_getMatchedStart(const UStringSearch* strsrch);
ORV_CAPI int32_t usearch_getMatchedLength(const UStringSearch* strsrch);
/** Copies the matched text under the buffer rules; -1 when there is no match. */
ORV_CAPI int32_t usearch_getMatchedText(const UStringSearch* strsrch, UChar* result, int32_t resultCapacity,
                                        UErrorCode* status);
ORV_CAPI void usearch_setBreakIterator(UStringSearch* strsrch, UBreakIterator* breakiter, UErrorCode* status);
ORV_CAPI const UBreakIterator* usearch_getBreakIterator(const UStringSearch* strsrch);
ORV_CAPI void usearch_setText(UStringSearch* strsrch, const UChar* text, int32_t textLength, UErrorCode* status);
ORV_CAPI const UChar* usearch_getText(const UStringSearch* strsrch, int32_t* length);
ORV_CAPI UCollator* usearch_getCollator(const UStringSearch* strsrch);
ORV_CAPI void usearch_setCollator(UStringSearch* strsrch, const UCollator* collator, UErrorCode* status);
ORV_CAPI void usearch_setPattern(UStringSearch* strsrch, const UChar* pattern, int32_t patternlength,
                                 UErrorCode* status);
ORV_CAPI const UChar* usearch_getPattern(const UStringSearch* strsrch, int32_t* length);

ORV_CAPI int32_t usearch_first(UStringSearch* strsrch, UErrorCode* status);
ORV_CAPI int32_t usearch_following(UStringSearch* strsrch, int32_t position, UErrorCode* status);
ORV_CAPI int32_t usearch_last(UStringSearch* strsrch, UErrorCode* status);
ORV_CAPI int32_t usearch_preceding(UStringSearch* strsrch, int32_t position, UErrorCode* status);
ORV_CAPI int32_t usearch_next(UStringSearch* strsrch, UErrorCode* status);
ORV_CAPI int32_t usearch_previous(UStringSearch* strsrch, UErrorCode* status);
/** Clears the match and the attributes and re-reads the collator's settings. */
ORV_CAPI void usearch_reset(UStringSearch* strsrch);

/**
 * The matcher: the first match starting at or after `startIdx` (forwards) or ending at or before
 * it (backwards). TRUE with [*matchStart, *matchLimit) set, or FALSE with both -1.
 */
ORV_CAPI UBool usearch_search(UStringSearch* strsrch, int32_t startIdx, int32_t* matchStart, int32_t* matchLimit,
                              UErrorCode* status);
ORV_CAPI UBool usearch_searchBackwards(UStringSearch* strsrch, int32_t startIdx, int32_t* matchStart,
                                       int32_t* matchLimit, UErrorCode* status);
/** Run the matcher from the text iterator's offset and record the match (or its absence). */
ORV_CAPI UBool usearch_handleNextExact(UStringSearch* strsrch, UErrorCode* status);
ORV_CAPI UBool usearch_handleNextCanonical(UStringSearch* strsrch, UErrorCode* status);
ORV_CAPI UBool usearch_handlePreviousExact(UStringSearch* strsrch, UErrorCode* status);
ORV_CAPI UBool usearch_handlePreviousCanonical(UStringSearch* strsrch, UErrorCode* status);

#endif
