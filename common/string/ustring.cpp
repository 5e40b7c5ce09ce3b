// The UTF-16 C string functions: buffer rules, length, copy, compare and search. The UTF
// conversions live in ustrtrns.cpp, the escapes in ustrescape.cpp.
#include "ustring.h"

#include <string.h>

#include "ustr_imp.h"
#include "utf16.h"

// ---- output-buffer rules ----

ORV_CAPI UBool u_checkOutputBuffer(const void* dest, int32_t capacity, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return FALSE;
    }
    if (capacity < 0 || (dest == nullptr && capacity > 0)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return FALSE;
    }
    return TRUE;
}

namespace {

template <typename Unit>
int32_t terminate(Unit* dest, int32_t capacity, int32_t length, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || length < 0) {
        return length;
    }
    if (length < capacity) {
        dest[length] = 0;
        if (*status == U_WARN_STRING_NOT_TERMINATED) {
            *status = U_OK;
        }
    } else if (length == capacity) {
        *status = U_WARN_STRING_NOT_TERMINATED;
    } else {
        *status = U_ERR_BUFFER_OVERFLOW;
    }
    return length;
}

// Code-point order at the first difference i of two texts whose units before i are equal
// (lengths as in U16_NEXT: negative for NUL-terminated). The code points that contain
// unit i are compared; that is the whole order, because everything before them is equal.
// Unpaired surrogates count as the code points they are, so the result is the order of the
// texts as UTF-32 also for ill-formed text (the usual trick of moving surrogates above
// U+E000..U+FFFF is exact only for well-formed text). Both units differing below U+D800
// are compared directly.
int32_t codePointDiff(const UChar* a, int32_t aLength, const UChar* b, int32_t bLength, int32_t i) {
    if (a[i] < 0xd800 && b[i] < 0xd800 && !(i > 0 && U16_IS_LEAD(a[i - 1]))) {
        return int32_t(a[i]) - int32_t(b[i]);
    }
    // The same lead before i (the prefix is equal) may pair with either unit at i.
    int32_t j = i > 0 && U16_IS_LEAD(a[i - 1]) ? i - 1 : i;
    for (;;) {
        int32_t ia = j, ib = j;
        UChar32 ca, cb;
        U16_NEXT(a, ia, aLength, ca);
        U16_NEXT(b, ib, bLength, cb);
        if (ca != cb || j == i) return ca - cb;
        j = i;  // both had the lead unpaired: the difference is in the next code points
    }
}

// NUL-terminated comparison of at most n units (n < 0: unbounded).
int32_t compareTerminated(const UChar* s1, const UChar* s2, int32_t n, bool codePointOrder) {
    for (int32_t i = 0; i != n; ++i) {
        if (s1[i] != s2[i]) {
            // Counted by n, the texts end at n; a NUL before that ends them too.
            return codePointOrder ? codePointDiff(s1, n, s2, n, i) : int32_t(s1[i]) - int32_t(s2[i]);
        }
        if (s1[i] == 0) return 0;
    }
    return 0;
}

}  // namespace

ORV_CAPI int32_t u_terminateUChars(UChar* dest, int32_t capacity, int32_t length, UErrorCode* status) {
    return terminate(dest, capacity, length, status);
}
ORV_CAPI int32_t u_terminateChars(char* dest, int32_t capacity, int32_t length, UErrorCode* status) {
    return terminate(dest, capacity, length, status);
}
ORV_CAPI int32_t u_terminateUChar32s(UChar32* dest, int32_t capacity, int32_t length, UErrorCode* status) {
    return terminate(dest, capacity, length, status);
}

// ---- length and copy ----

ORV_CAPI int32_t u_strlen(const UChar* s) {
    const UChar* p = s;
    while (*p != 0) ++p;
    return int32_t(p - s);
}

ORV_CAPI int32_t u_countChar32(const UChar* s, int32_t length) {
    if (s == nullptr || length < -1) return 0;
    int32_t count = 0;
    if (length >= 0) {
        for (int32_t i = 0; i < length; ++count) {
            U16_FWD_1(s, i, length);
        }
    } else {
        for (int32_t i = 0; s[i] != 0; ++count) {
            U16_FWD_1(s, i, -1);
        }
    }
    return count;
}

ORV_CAPI UChar* u_strcpy(UChar* dst, const UChar* src) {
    UChar* d = dst;
    while ((*d++ = *src++) != 0) {}
    return dst;
}

ORV_CAPI UChar* u_strncpy(UChar* dst, const UChar* src, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        if ((dst[i] = src[i]) == 0) break;
    }
    return dst;
}

ORV_CAPI UChar* u_strcat(UChar* dst, const UChar* src) {
    u_strcpy(dst + u_strlen(dst), src);
    return dst;
}

ORV_CAPI UChar* u_strncat(UChar* dst, const UChar* src, int32_t n) {
    UChar* d = dst + u_strlen(dst);
    int32_t i = 0;
    for (; i < n && src[i] != 0; ++i) d[i] = src[i];
    d[i] = 0;
    return dst;
}

// ---- compare ----

ORV_CAPI int32_t u_strcmp(const UChar* s1, const UChar* s2) { return compareTerminated(s1, s2, -1, false); }

ORV_CAPI int32_t u_strncmp(const UChar* s1, const UChar* s2, int32_t n) {
    return n > 0 ? compareTerminated(s1, s2, n, false) : 0;
}

ORV_CAPI int32_t u_strcmpCodePointOrder(const UChar* s1, const UChar* s2) {
    return compareTerminated(s1, s2, -1, true);
}

ORV_CAPI int32_t u_strncmpCodePointOrder(const UChar* s1, const UChar* s2, int32_t n) {
    return n > 0 ? compareTerminated(s1, s2, n, true) : 0;
}

ORV_CAPI int32_t u_strCompare(const UChar* s1, int32_t length1, const UChar* s2, int32_t length2,
                              UBool codePointOrder) {
    if (s1 == nullptr) length1 = 0;
    else if (length1 < 0) length1 = u_strlen(s1);
    if (s2 == nullptr) length2 = 0;
    else if (length2 < 0) length2 = u_strlen(s2);
    return orv::ustr_compare(s1, length1, s2, length2, codePointOrder != 0);
}

ORV_CAPI UChar* u_memcpy(UChar* dst, const UChar* src, int32_t count) {
    if (count > 0) memcpy(dst, src, size_t(count) * sizeof(UChar));
    return dst;
}

ORV_CAPI UChar* u_memmove(UChar* dst, const UChar* src, int32_t count) {
    if (count > 0) memmove(dst, src, size_t(count) * sizeof(UChar));
    return dst;
}

ORV_CAPI UChar* u_memset(UChar* dst, UChar c, int32_t count) {
    for (int32_t i = 0; i < count; ++i) dst[i] = c;
    return dst;
}

ORV_CAPI int32_t u_memcmp(const UChar* s1, const UChar* s2, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        if (s1[i] != s2[i]) return int32_t(s1[i]) - int32_t(s2[i]);
    }
    return 0;
}

ORV_CAPI int32_t u_memcmpCodePointOrder(const UChar* s1, const UChar* s2, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        if (s1[i] != s2[i]) return codePointDiff(s1, count, s2, count, i);
    }
    return 0;
}

ORV_NAMESPACE_BEGIN

int8_t ustr_compare(const UChar* a, int32_t aLength, const UChar* b, int32_t bLength,
                    bool codePointOrder) {
    int32_t n = aLength < bLength ? aLength : bLength;
    if (a != b) {
        for (int32_t i = 0; i < n; ++i) {
            if (a[i] != b[i]) {
                int32_t d = codePointOrder ? codePointDiff(a, aLength, b, bLength, i)
                                           : int32_t(a[i]) - int32_t(b[i]);
                return d < 0 ? -1 : 1;
            }
        }
    }
    return aLength < bLength ? -1 : (aLength > bLength ? 1 : 0);
}

// A match [m, m+subLength) splits a pair when its first unit is a trail preceded by a lead,
// or its last unit is a lead followed by a trail. Only possible when sub itself starts with
// a trail or ends with a lead.
static bool splitsPair(const UChar* s, int32_t m, int32_t subLength, int32_t contextLength) {
    if (U16_IS_TRAIL(s[m]) && m > 0 && U16_IS_LEAD(s[m - 1])) return true;
    int32_t e = m + subLength;
    return U16_IS_LEAD(s[e - 1]) && e < contextLength && U16_IS_TRAIL(s[e]);
}

int32_t ustr_find(const UChar* s, int32_t begin, int32_t end, int32_t contextLength,
                  const UChar* sub, int32_t subLength, bool last) {
    if (subLength <= 0 || end - begin < subLength) return -1;
    const bool check = U16_IS_TRAIL(sub[0]) || U16_IS_LEAD(sub[subLength - 1]);
    const UChar first = sub[0];
    const size_t restBytes = size_t(subLength - 1) * sizeof(UChar);
    if (!last) {
        for (int32_t m = begin, mEnd = end - subLength; m <= mEnd; ++m) {
            if (s[m] == first && memcmp(s + m + 1, sub + 1, restBytes) == 0 &&
                (!check || !splitsPair(s, m, subLength, contextLength))) {
                return m;
            }
        }
    } else {
        for (int32_t m = end - subLength; m >= begin; --m) {
            if (s[m] == first && memcmp(s + m + 1, sub + 1, restBytes) == 0 &&
                (!check || !splitsPair(s, m, subLength, contextLength))) {
                return m;
            }
        }
    }
    return -1;
}

ORV_NAMESPACE_END

// ---- search ----

ORV_CAPI UChar* u_strFindFirst(const UChar* s, int32_t length, const UChar* sub, int32_t subLength) {
    if (s == nullptr || length < -1) return nullptr;
    if (sub == nullptr || subLength < -1) return nullptr;
    if (subLength < 0) subLength = u_strlen(sub);
    if (subLength == 0) return const_cast<UChar*>(s);
    if (length < 0) length = u_strlen(s);
    int32_t m = orv::ustr_find(s, 0, length, length, sub, subLength, false);
    return m >= 0 ? const_cast<UChar*>(s + m) : nullptr;
}

ORV_CAPI UChar* u_strFindLast(const UChar* s, int32_t length, const UChar* sub, int32_t subLength) {
    if (s == nullptr || length < -1) return nullptr;
    if (sub == nullptr || subLength < -1) return nullptr;
    if (length < 0) length = u_strlen(s);
    if (subLength < 0) subLength = u_strlen(sub);
    if (subLength == 0) return const_cast<UChar*>(s + length);
    int32_t m = orv::ustr_find(s, 0, length, length, sub, subLength, true);
    return m >= 0 ? const_cast<UChar*>(s + m) : nullptr;
}

ORV_CAPI UChar* u_strstr(const UChar* s, const UChar* sub) { return u_strFindFirst(s, -1, sub, -1); }
ORV_CAPI UChar* u_strrstr(const UChar* s, const UChar* sub) { return u_strFindLast(s, -1, sub, -1); }

ORV_CAPI UChar* u_memchr(const UChar* s, UChar c, int32_t count) {
    if (s == nullptr || count <= 0) return nullptr;
    if (U16_IS_SURROGATE(c)) return u_strFindFirst(s, count, &c, 1);
    for (const UChar* limit = s + count; s < limit; ++s) {
        if (*s == c) return const_cast<UChar*>(s);
    }
    return nullptr;
}

ORV_CAPI UChar* u_strchr(const UChar* s, UChar c) {
    if (s == nullptr) return nullptr;
    if (U16_IS_SURROGATE(c)) return u_strFindFirst(s, -1, &c, 1);
    for (;; ++s) {
        if (*s == c) return const_cast<UChar*>(s);
        if (*s == 0) return nullptr;
    }
}

ORV_CAPI UChar* u_memrchr(const UChar* s, UChar c, int32_t count) {
    if (s == nullptr || count <= 0) return nullptr;
    if (U16_IS_SURROGATE(c)) return u_strFindLast(s, count, &c, 1);
    for (const UChar* p = s + count; p > s;) {
        if (*--p == c) return const_cast<UChar*>(p);
    }
    return nullptr;
}

ORV_CAPI UChar* u_strrchr(const UChar* s, UChar c) {
    if (s == nullptr) return nullptr;
    if (U16_IS_SURROGATE(c)) return u_strFindLast(s, -1, &c, 1);
    const UChar* found = nullptr;
    for (;; ++s) {
        if (*s == c) found = s;
        if (*s == 0) return const_cast<UChar*>(found);
    }
}

// A code point as the units to search for; 0 units for a value that is not a code point.
static int32_t codePointUnits(UChar32 c, UChar units[2]) {
    if (uint32_t(c) <= 0xffff) {
        units[0] = UChar(c);
        return 1;
    }
    if (uint32_t(c) <= 0x10ffff) {
        units[0] = U16_LEAD(c);
        units[1] = U16_TRAIL(c);
        return 2;
    }
    return 0;
}

ORV_CAPI UChar* u_strchr32(const UChar* s, UChar32 c) {
    UChar units[2];
    int32_t n = codePointUnits(c, units);
    if (n == 0) return nullptr;
    return n == 1 ? u_strchr(s, units[0]) : u_strFindFirst(s, -1, units, 2);
}

ORV_CAPI UChar* u_strrchr32(const UChar* s, UChar32 c) {
    UChar units[2];
    int32_t n = codePointUnits(c, units);
    if (n == 0) return nullptr;
    return n == 1 ? u_strrchr(s, units[0]) : u_strFindLast(s, -1, units, 2);
}

ORV_CAPI UChar* u_memchr32(const UChar* s, UChar32 c, int32_t count) {
    UChar units[2];
    int32_t n = codePointUnits(c, units);
    if (n == 0 || count <= 0) return nullptr;
    return n == 1 ? u_memchr(s, units[0], count) : u_strFindFirst(s, count, units, 2);
}

ORV_CAPI UChar* u_memrchr32(const UChar* s, UChar32 c, int32_t count) {
    UChar units[2];
    int32_t n = codePointUnits(c, units);
    if (n == 0 || count <= 0) return nullptr;
    return n == 1 ? u_memrchr(s, units[0], count) : u_strFindLast(s, count, units, 2);
}
