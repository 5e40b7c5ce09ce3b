// Internal helpers shared by the string sources; not installed for callers.
#ifndef USTR_IMP_H
#define USTR_IMP_H

#include "utypes.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

/**
 * Index of the first (or, with last, the final) occurrence of sub[0, subLength) that lies
 * inside s[begin, end), or -1. s[0, contextLength) is the whole text: a match is rejected
 * when it begins on the trail unit of a pair (s[begin-1] counts when begin > 0) or ends on
 * the lead unit of one. subLength must be > 0.
 */
int32_t ustr_find(const UChar* s, int32_t begin, int32_t end, int32_t contextLength,
                  const UChar* sub, int32_t subLength, bool last);

/** Code-unit or code-point order of two counted arrays: -1, 0 or 1. */
int8_t ustr_compare(const UChar* a, int32_t aLength, const UChar* b, int32_t bLength,
                    bool codePointOrder);

/** True when [a, a+aLength) and [b, b+bLength) share memory (lengths in units). */
inline bool ustr_overlaps(const UChar* a, int32_t aLength, const UChar* b, int32_t bLength) {
    uintptr_t a0 = uintptr_t(a), a1 = uintptr_t(a + aLength);
    uintptr_t b0 = uintptr_t(b), b1 = uintptr_t(b + bLength);
    return aLength > 0 && bLength > 0 && a0 < b1 && b0 < a1;
}

ORV_NAMESPACE_END
#endif

#endif
