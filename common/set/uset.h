// The C interface to sets of code points and strings. A USet* is a UnicodeSet object behind
// an opaque pointer; every function checks its arguments and calls the object. Functions that
// take a UErrorCode* return at once (with a neutral result) when it already holds a failure.
// A NULL set is treated as an empty, unmodifiable one by the queries and ignored by the
// modifiers; string arguments of length -1 are NUL-terminated.
#ifndef USET_H
#define USET_H

#include "utypes.h"
#include "uchar.h"

/** An opaque set of code points and strings. */
struct USet;
typedef struct USet USet;

/** Options of the pattern functions (bits, combined with |). */
enum {
    /** Pattern_White_Space in the pattern is ignored unless escaped. */
    USET_IGNORE_SPACE = 1,
    /** Each element is closed over case-insensitive equivalence (full case folding). */
    USET_CASE_INSENSITIVE = 2,
    /** The lower, title and upper case mappings and the folding of each element are added. */
    USET_ADD_CASE_MAPPINGS = 4
};

/** What span() keeps going over. */
typedef enum USetSpanCondition {
    /**
     * Continues while no element of the set starts at the current position: over code points
     * not in the set, stopping before the first code point or string of the set.
     */
    USET_SPAN_NOT_CONTAINED = 0,
    /**
     * The longest stretch that can be written as a concatenation of elements (code points and
     * strings) of the set, trying every way of splitting it.
     */
    USET_SPAN_CONTAINED = 1,
    /**
     * Continues while an element starts at the current position, taking the longest one each
     * time, without looking back. Same as USET_SPAN_CONTAINED for sets without strings.
     */
    USET_SPAN_SIMPLE = 2,
    USET_SPAN_CONDITION_COUNT
} USetSpanCondition;

/* ---- life cycle ---- */
/** An empty set (NULL on memory failure). */
ORV_CAPI USet* uset_openEmpty(void);
/** The set of start..end (empty when start > end); values are pinned to 0..U+10FFFF. */
ORV_CAPI USet* uset_open(UChar32 start, UChar32 end);
/** The set of a pattern; NULL with the status set when it does not parse. */
ORV_CAPI USet* uset_openPattern(const UChar* pattern, int32_t patternLength, UErrorCode* ec);
ORV_CAPI USet* uset_openPatternOptions(const UChar* pattern, int32_t patternLength,
                                       uint32_t options, UErrorCode* ec);
ORV_CAPI void uset_close(USet* set);
/** A copy (frozen when set is frozen), NULL on memory failure. */
ORV_CAPI USet* uset_clone(const USet* set);
ORV_CAPI UBool uset_isFrozen(const USet* set);
/** Makes the set immutable and fast to query; later modifications are ignored. */
ORV_CAPI void uset_freeze(USet* set);
/** A modifiable copy. */
ORV_CAPI USet* uset_cloneAsThawed(const USet* set);

/* ---- building ---- */
ORV_CAPI void uset_set(USet* set, UChar32 start, UChar32 end);
/**
 * Replaces the contents by the set of pattern; returns the length of the pattern consumed.
 * On failure the set is unchanged.
 */
ORV_CAPI int32_t uset_applyPattern(USet* set, const UChar* pattern, int32_t patternLength,
                                   uint32_t options, UErrorCode* status);
ORV_CAPI void uset_applyIntPropertyValue(USet* set, UProperty prop, int32_t value, UErrorCode* ec);
ORV_CAPI void uset_applyPropertyAlias(USet* set, const UChar* prop, int32_t propLength,
                                      const UChar* value, int32_t valueLength, UErrorCode* ec);
/** True when pattern at pos starts like a set pattern ("[", "\p", "\P", "\N"). */
ORV_CAPI UBool uset_resemblesPattern(const UChar* pattern, int32_t patternLength, int32_t pos);
/** The pattern of the set into result under the output-buffer rules; returns its length. */
ORV_CAPI int32_t uset_toPattern(const USet* set, UChar* result, int32_t resultCapacity,
                                UBool escapeUnprintable, UErrorCode* ec);
ORV_CAPI void uset_add(USet* set, UChar32 c);
ORV_CAPI void uset_addAll(USet* set, const USet* additionalSet);
ORV_CAPI void uset_addRange(USet* set, UChar32 start, UChar32 end);
ORV_CAPI void uset_addString(USet* set, const UChar* str, int32_t strLen);
/** Adds each code point of str. */
ORV_CAPI void uset_addAllCodePoints(USet* set, const UChar* str, int32_t strLen);
ORV_CAPI void uset_remove(USet* set, UChar32 c);
ORV_CAPI void uset_removeRange(USet* set, UChar32 start, UChar32 end);
ORV_CAPI void uset_removeString(USet* set, const UChar* str, int32_t strLen);
ORV_CAPI void uset_removeAll(USet* set, const USet* removeSet);
ORV_CAPI void uset_retain(USet* set, UChar32 start, UChar32 end);
ORV_CAPI void uset_retainAll(USet* set, const USet* retain);
ORV_CAPI void uset_compact(USet* set);
/** Complements the code points; strings are kept. */
ORV_CAPI void uset_complement(USet* set);
ORV_CAPI void uset_complementAll(USet* set, const USet* complement);
ORV_CAPI void uset_clear(USet* set);
/** attributes: USET_CASE_INSENSITIVE or USET_ADD_CASE_MAPPINGS. */
ORV_CAPI void uset_closeOver(USet* set, int32_t attributes);
ORV_CAPI void uset_removeAllStrings(USet* set);

/* ---- queries ---- */
ORV_CAPI UBool uset_isEmpty(const USet* set);
ORV_CAPI UBool uset_contains(const USet* set, UChar32 c);
ORV_CAPI UBool uset_containsRange(const USet* set, UChar32 start, UChar32 end);
ORV_CAPI UBool uset_containsString(const USet* set, const UChar* str, int32_t strLen);
/** The index of c among the code points in order, or -1. */
ORV_CAPI int32_t uset_indexOf(const USet* set, UChar32 c);
/** The code point at index in order, or -1. */
ORV_CAPI UChar32 uset_charAt(const USet* set, int32_t charIndex);
/** Code points plus strings. */
ORV_CAPI int32_t uset_size(const USet* set);
/** Ranges plus strings: the items of uset_getItem. */
ORV_CAPI int32_t uset_getItemCount(const USet* set);
/**
 * Item itemIndex: a range (returns 0 with *start and *end set) for an index below the range
 * count, else a string (copied into str under the output-buffer rules; returns its length).
 * An index out of range is U_ERR_INDEX_OUT_OF_BOUNDS.
 */
ORV_CAPI int32_t uset_getItem(const USet* set, int32_t itemIndex, UChar32* start, UChar32* end,
                              UChar* str, int32_t strCapacity, UErrorCode* ec);
ORV_CAPI int32_t uset_getRangeCount(const USet* set);
ORV_CAPI UBool uset_containsAll(const USet* set1, const USet* set2);
/** True when every code point of str is in the set. */
ORV_CAPI UBool uset_containsAllCodePoints(const USet* set, const UChar* str, int32_t strLen);
ORV_CAPI UBool uset_containsNone(const USet* set1, const USet* set2);
ORV_CAPI UBool uset_containsSome(const USet* set1, const USet* set2);
ORV_CAPI UBool uset_equals(const USet* set1, const USet* set2);
/** The length of the prefix of s that spanCondition spans (see USetSpanCondition). */
ORV_CAPI int32_t uset_span(const USet* set, const UChar* s, int32_t length,
                           USetSpanCondition spanCondition);
/** The start of the suffix of s that spanCondition spans. */
ORV_CAPI int32_t uset_spanBack(const USet* set, const UChar* s, int32_t length,
                               USetSpanCondition spanCondition);
/** As uset_span over UTF-8; ill-formed sequences count as U+FFFD. */
ORV_CAPI int32_t uset_spanUTF8(const USet* set, const char* s, int32_t length,
                               USetSpanCondition spanCondition);
ORV_CAPI int32_t uset_spanBackUTF8(const USet* set, const char* s, int32_t length,
                                   USetSpanCondition spanCondition);

#endif
