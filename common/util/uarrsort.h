// Sorting of plain arrays of fixed-size items with a caller's comparator and context. The sort
// is a merge sort: stable, O(n log n) comparisons, never reads outside the array even when the
// comparator is inconsistent. It needs a scratch copy of the array (on the stack when small).
#ifndef UARRSORT_H
#define UARRSORT_H

#include "utypes.h"

/** Orders two items: negative, 0 or positive. `context` is passed through unchanged. */
typedef int32_t (*UComparator)(const void* context, const void* left, const void* right);

/**
 * Sorts `length` items of `itemSize` bytes in place. Every sort is stable; `sortStable` is
 * accepted for callers that state the requirement. A negative length or item size, or a null
 * array or comparator with a positive length, is U_ERR_ILLEGAL_ARGUMENT; when the scratch copy
 * cannot be allocated the status is U_ERR_MEMORY_ALLOCATION and the array is left as it was.
 */
ORV_CAPI void uprv_sortArray(void* array, int32_t length, int32_t itemSize, UComparator cmp,
                             const void* context, UBool sortStable, UErrorCode* status);

/** Comparators for arrays of int32_t and of uint16_t (UChar), ascending. */
ORV_CAPI int32_t uprv_int32Comparator(const void* context, const void* left, const void* right);
ORV_CAPI int32_t uprv_uint16Comparator(const void* context, const void* left, const void* right);

#endif
