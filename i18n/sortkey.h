/*
 * Sort keys: byte strings whose unsigned byte order is the collation order of their texts.
 * Levels follow one another behind 0x01 separators and the key ends with 0x00; common
 * secondary and tertiary weights and repeated primary lead bytes are run-length compressed.
 */
#ifndef SORTKEY_H
#define SORTKEY_H

#include "ucol.h"

typedef enum UColBoundMode {
    COLL_BOUND_LOWER = 0,
    COLL_BOUND_UPPER = 1,
    COLL_BOUND_UPPER_LONG = 2,
    COLL_BOUND_VALUE_COUNT
} UColBoundMode;

/**
 * The key of `source` (`sourceLength` units, -1: NUL-terminated). Returns the key's full length
 * (terminator included; 0 for a NULL source) and writes as much of it as fits in `result`. A NULL
 * result or a negative capacity only computes the length. Never reports a failure.
 */
ORV_CAPI int32_t ucol_getSortKey(const UCollator* coll, const UChar* source, int32_t sourceLength,
                                 uint8_t* result, int32_t resultLength);

/**
 * Like ucol_getSortKey, into `*result` of `*capacity` bytes, which is replaced by a new heap
 * buffer (uprv_malloc; the caller frees it) when the key does not fit. Allocation failure is
 * U_ERR_MEMORY_ALLOCATION.
 */
ORV_CAPI int32_t ucol_getSortKeyWithAllocation(const UCollator* coll, const UChar* source,
                                               int32_t sourceLength, uint8_t** result,
                                               int32_t* capacity, UErrorCode* status);

/** The lower or upper bound of the keys whose first `noOfLevels` levels are those of `source`. */
ORV_CAPI int32_t ucol_getBound(const uint8_t* source, int32_t sourceLength, UColBoundMode boundType,
                               uint32_t noOfLevels, uint8_t* result, int32_t resultLength,
                               UErrorCode* status);

/** Merges two keys level by level (0x02 between the parts of a level). */
ORV_CAPI int32_t ucol_mergeSortkeys(const uint8_t* src1, int32_t src1Length, const uint8_t* src2,
                                    int32_t src2Length, uint8_t* dest, int32_t destCapacity);

/**
 * The next at most `count` bytes of the uncompressed key of the text of `iter` (read from its
 * start; same levels as the full key, without compression, so keys made this way compare as
 * their texts do). `state` is zero for a new key and carries the position between calls.
 * Returns the number of bytes written; fewer than `count` means the key is complete, and the
 * rest of `dest` is then zero. A state that this key cannot have is U_ERR_INDEX_OUT_OF_BOUNDS.
 */
ORV_CAPI int32_t ucol_nextSortKeyPart(const UCollator* coll, UCharIterator* iter, uint32_t state[2], uint8_t* dest,
                                      int32_t count, UErrorCode* status);

/** The hash of a key of `length` bytes (the CollationKey hash; never 0, 1 for an empty key). */
ORV_CAPI int32_t ucol_keyHashCode(const uint8_t* key, int32_t length);

#endif
