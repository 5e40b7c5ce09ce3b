// The C functions of normalisation: thin wrappers that check arguments, alias the caller's text as
// a read-only UnicodeString, call the Normalizer2 instance and finish through the buffer rules of
// UnicodeString::extract (ustring.h).
#include "unorm.h"

#include "normalizer2.h"
#include "normimpl.h"
#include "ustring.h"

using orv::Normalizer2;
using orv::Normalizer2Factory;
using orv::UnicodeString;

namespace {

inline const Normalizer2* fromC(const UNormalizer2* n) { return reinterpret_cast<const Normalizer2*>(n); }
inline const UNormalizer2* toC(const Normalizer2* n) { return reinterpret_cast<const UNormalizer2*>(n); }

// Resolves the length of a text argument (-1: NUL-terminated); false with
// U_ERR_ILLEGAL_ARGUMENT for a NULL text with a non-zero length or a length below -1.
bool textLength(const UChar* s, int32_t& length, UErrorCode* status) {
    if (length < -1 || (s == nullptr && length != 0)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return false;
    }
    if (length == -1) length = u_strlen(s);
    return true;
}

bool overlaps(const UChar* a, int32_t aLength, const UChar* b, int32_t bLength) {
    if (a == nullptr || b == nullptr || aLength <= 0 || bLength <= 0) return false;
    return a < b + bLength && b < a + aLength;
}

int32_t normalizeToBuffer(const Normalizer2* n2, const UChar* src, int32_t length, UChar* dest, int32_t capacity,
                          UErrorCode* status) {
    if (!textLength(src, length, status) || !u_checkOutputBuffer(dest, capacity, status)) return 0;
    if (overlaps(src, length, dest, capacity)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    UnicodeString result;
    n2->normalize(UnicodeString(FALSE, src, length), result, *status);
    if (U_FAILURE(*status)) return 0;
    return result.extract(dest, capacity, *status);
}

const Normalizer2* olderMode(UNormalizationMode mode, int32_t options, UErrorCode* status) {
    const Normalizer2* n2 = Normalizer2Factory::getInstance(mode, *status);
    if (n2 != nullptr && options != 0) {
        *status = U_ERR_UNSUPPORTED;
        return nullptr;
    }
    return n2;
}

// first (a buffer of capacity units holding firstLength of them) := first + second, normalised
// across the junction (second normalised too when doNormalize).
int32_t joinInBuffer(const Normalizer2* n2, UChar* first, int32_t firstLength, int32_t capacity, const UChar* second,
                     int32_t secondLength, bool doNormalize, UErrorCode* status) {
    if (!u_checkOutputBuffer(first, capacity, status)) return 0;
    if (firstLength == -1) {
        // The text must end inside the buffer; a buffer without a NUL is not text.
        firstLength = 0;
        while (firstLength < capacity && first[firstLength] != 0) ++firstLength;
        if (firstLength == capacity) {
            *status = U_ERR_ILLEGAL_ARGUMENT;
            return 0;
        }
    } else if (firstLength < -1 || firstLength > capacity) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    if (!textLength(second, secondLength, status)) return 0;
    if (overlaps(first, capacity, second, secondLength)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    UnicodeString result(first, firstLength);
    UnicodeString tail(FALSE, second, secondLength);
    if (doNormalize) {
        n2->normalizeSecondAndAppend(result, tail, *status);
    } else {
        n2->append(result, tail, *status);
    }
    if (U_FAILURE(*status)) return 0;
    return result.extract(first, capacity, *status);
}

int32_t decompositionToBuffer(UBool found, const UnicodeString& d, UChar* dest, int32_t capacity,
                              UErrorCode* status) {
    if (!found) return -1;
    return d.extract(dest, capacity, *status);
}

}  // namespace

// ---- older functions ----------------------------------------------------------------------------

ORV_CAPI int32_t unorm_normalize(const UChar* src, int32_t length, UNormalizationMode mode, int32_t options,
                                 UChar* dest, int32_t capacity, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return 0;
    const Normalizer2* n2 = olderMode(mode, options, status);
    if (n2 == nullptr) return 0;
    return normalizeToBuffer(n2, src, length, dest, capacity, status);
}

ORV_CAPI UNormalizationCheckResult unorm_quickCheckWithOptions(const UChar* src, int32_t length,
                                                               UNormalizationMode mode, int32_t options,
                                                               UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return UNORM_MAYBE;
    const Normalizer2* n2 = olderMode(mode, options, status);
    if (n2 == nullptr || !textLength(src, length, status)) return UNORM_MAYBE;
    return n2->quickCheck(UnicodeString(FALSE, src, length), *status);
}

ORV_CAPI UNormalizationCheckResult unorm_quickCheck(const UChar* src, int32_t length, UNormalizationMode mode,
                                                    UErrorCode* status) {
    return unorm_quickCheckWithOptions(src, length, mode, 0, status);
}

ORV_CAPI UBool unorm_isNormalizedWithOptions(const UChar* src, int32_t length, UNormalizationMode mode,
                                             int32_t options, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return FALSE;
    const Normalizer2* n2 = olderMode(mode, options, status);
    if (n2 == nullptr || !textLength(src, length, status)) return FALSE;
    return n2->isNormalized(UnicodeString(FALSE, src, length), *status);
}

ORV_CAPI UBool unorm_isNormalized(const UChar* src, int32_t length, UNormalizationMode mode, UErrorCode* status) {
    return unorm_isNormalizedWithOptions(src, length, mode, 0, status);
}

ORV_CAPI int32_t unorm_concatenate(const UChar* left, int32_t leftLength, const UChar* right, int32_t rightLength,
                                   UChar* dest, int32_t capacity, UNormalizationMode mode, int32_t options,
                                   UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return 0;
    const Normalizer2* n2 = olderMode(mode, options, status);
    if (n2 == nullptr || !textLength(left, leftLength, status) || !textLength(right, rightLength, status) ||
        !u_checkOutputBuffer(dest, capacity, status)) {
        return 0;
    }
    if (overlaps(left, leftLength, dest, capacity) || overlaps(right, rightLength, dest, capacity)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    UnicodeString result(left, leftLength);
    n2->normalizeSecondAndAppend(result, UnicodeString(FALSE, right, rightLength), *status);
    if (U_FAILURE(*status)) return 0;
    return result.extract(dest, capacity, *status);
}

// ---- Normalizer2 ------------------------------------------------------------------------------

ORV_CAPI const UNormalizer2* unorm2_getNFCInstance(UErrorCode* status) {
    return status == nullptr ? nullptr : toC(Normalizer2::getNFCInstance(*status));
}
ORV_CAPI const UNormalizer2* unorm2_getNFDInstance(UErrorCode* status) {
    return status == nullptr ? nullptr : toC(Normalizer2::getNFDInstance(*status));
}
ORV_CAPI const UNormalizer2* unorm2_getNFKCInstance(UErrorCode* status) {
    return status == nullptr ? nullptr : toC(Normalizer2::getNFKCInstance(*status));
}
ORV_CAPI const UNormalizer2* unorm2_getNFKDInstance(UErrorCode* status) {
    return status == nullptr ? nullptr : toC(Normalizer2::getNFKDInstance(*status));
}
ORV_CAPI const UNormalizer2* unorm2_getNFKCCasefoldInstance(UErrorCode* status) {
    return status == nullptr ? nullptr : toC(Normalizer2::getNFKCCasefoldInstance(*status));
}
ORV_CAPI const UNormalizer2* unorm2_getInstance(const char* packageName, const char* name, UNormalization2Mode mode,
                                                UErrorCode* status) {
    return status == nullptr ? nullptr : toC(Normalizer2::getInstance(packageName, name, mode, *status));
}

#define CHECK_NORM2(n2, status, neutral)                         \
    if ((status) == nullptr || U_FAILURE(*(status))) return neutral; \
    if ((n2) == nullptr) {                                         \
        *(status) = U_ERR_ILLEGAL_ARGUMENT;                        \
        return neutral;                                            \
    }

ORV_CAPI int32_t unorm2_normalize(const UNormalizer2* norm2, const UChar* src, int32_t length, UChar* dest,
                                  int32_t capacity, UErrorCode* status) {
    CHECK_NORM2(norm2, status, 0)
    return normalizeToBuffer(fromC(norm2), src, length, dest, capacity, status);
}

ORV_CAPI int32_t unorm2_normalizeSecondAndAppend(const UNormalizer2* norm2, UChar* first, int32_t firstLength,
                                                 int32_t firstCapacity, const UChar* second, int32_t secondLength,
                                                 UErrorCode* status) {
    CHECK_NORM2(norm2, status, 0)
    return joinInBuffer(fromC(norm2), first, firstLength, firstCapacity, second, secondLength, true, status);
}

ORV_CAPI int32_t unorm2_append(const UNormalizer2* norm2, UChar* first, int32_t firstLength, int32_t firstCapacity,
                               const UChar* second, int32_t secondLength, UErrorCode* status) {
    CHECK_NORM2(norm2, status, 0)
    return joinInBuffer(fromC(norm2), first, firstLength, firstCapacity, second, secondLength, false, status);
}

ORV_CAPI int32_t unorm2_getDecomposition(const UNormalizer2* norm2, UChar32 c, UChar* dest, int32_t capacity,
                                         UErrorCode* status) {
    CHECK_NORM2(norm2, status, 0)
    if (!u_checkOutputBuffer(dest, capacity, status)) return 0;
    UnicodeString d;
    return decompositionToBuffer(fromC(norm2)->getDecomposition(c, d), d, dest, capacity, status);
}

ORV_CAPI int32_t unorm2_getRawDecomposition(const UNormalizer2* norm2, UChar32 c, UChar* dest, int32_t capacity,
                                            UErrorCode* status) {
    CHECK_NORM2(norm2, status, 0)
    if (!u_checkOutputBuffer(dest, capacity, status)) return 0;
    UnicodeString d;
    return decompositionToBuffer(fromC(norm2)->getRawDecomposition(c, d), d, dest, capacity, status);
}

ORV_CAPI UChar32 unorm2_composePair(const UNormalizer2* norm2, UChar32 a, UChar32 b) {
    return norm2 == nullptr ? U_SENTINEL : fromC(norm2)->composePair(a, b);
}

ORV_CAPI uint8_t unorm2_getCombiningClass(const UNormalizer2* norm2, UChar32 c) {
    return norm2 == nullptr ? 0 : fromC(norm2)->getCombiningClass(c);
}

ORV_CAPI UBool unorm2_isNormalized(const UNormalizer2* norm2, const UChar* s, int32_t length, UErrorCode* status) {
    CHECK_NORM2(norm2, status, FALSE)
    if (!textLength(s, length, status)) return FALSE;
    return fromC(norm2)->isNormalized(UnicodeString(FALSE, s, length), *status);
}

ORV_CAPI UNormalizationCheckResult unorm2_quickCheck(const UNormalizer2* norm2, const UChar* s, int32_t length,
                                                     UErrorCode* status) {
    CHECK_NORM2(norm2, status, UNORM_MAYBE)
    if (!textLength(s, length, status)) return UNORM_MAYBE;
    return fromC(norm2)->quickCheck(UnicodeString(FALSE, s, length), *status);
}

ORV_CAPI int32_t unorm2_spanQuickCheckYes(const UNormalizer2* norm2, const UChar* s, int32_t length,
                                          UErrorCode* status) {
    CHECK_NORM2(norm2, status, 0)
    if (!textLength(s, length, status)) return 0;
    return fromC(norm2)->spanQuickCheckYes(UnicodeString(FALSE, s, length), *status);
}

ORV_CAPI UBool unorm2_hasBoundaryBefore(const UNormalizer2* norm2, UChar32 c) {
    return norm2 != nullptr && fromC(norm2)->hasBoundaryBefore(c);
}
ORV_CAPI UBool unorm2_hasBoundaryAfter(const UNormalizer2* norm2, UChar32 c) {
    return norm2 != nullptr && fromC(norm2)->hasBoundaryAfter(c);
}
ORV_CAPI UBool unorm2_isInert(const UNormalizer2* norm2, UChar32 c) {
    return norm2 != nullptr && fromC(norm2)->isInert(c);
}

// ---- FCD table ------------------------------------------------------------------------------

ORV_CAPI const uint16_t* unorm_getFCDTrieIndex(UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    return orv::gFCDTrie;
}
