// Comparison against sort keys over arbitrary UTF-16 pairs and attribute settings: the sign of
// ucol_strcoll equals that of comparing the keys, swapping the strings negates the result, and
// ucol_strcollIter gives the same; the Latin-1 fast path (when the settings allow it) gives what
// the general path gives. Input: one settings byte, then UTF-16 units; a 0xFFFF unit splits
// the two strings. Odd-length inputs compare under a tailoring (traditional Spanish).
#include <cstring>
#include <vector>

#include "sortkey.h"
#include "ucol_imp.h"

namespace {

// An empty vector's data() may be NULL, which the functions read as "no text".
const UChar* text(const std::vector<UChar>& s) {
    static const UChar kEmpty[1] = {0};
    return s.empty() ? kEmpty : s.data();
}

std::vector<uint8_t> key(const UCollator* c, const std::vector<UChar>& s) {
    std::vector<uint8_t> k(ucol_getSortKey(c, text(s), (int32_t)s.size(), nullptr, 0));
    ucol_getSortKey(c, text(s), (int32_t)s.size(), k.data(), (int32_t)k.size());
    if (k.empty()) __builtin_trap();  // every text has a key
    return k;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 4096) return 0;
    UErrorCode status = U_OK;
    const UCollator* root = ucol_initUCA(&status);
    if (U_FAILURE(status)) return 0;
    static UCollator* rootCopy = ucol_openBinary((const uint8_t*)root->image, root->image->size, nullptr, &status);
    // Inputs of odd length use a tailoring with contractions among Latin-1 letters.
    static UCollator* tailored = [] {
        UErrorCode st = U_OK;
        return ucol_open("es@collation=traditional", &st);
    }();
    UCollator* coll = (size & 1) != 0 && tailored != nullptr ? tailored : rootCopy;
    if (coll == nullptr) return 0;
    uint8_t settings = data[0];
    static const UColAttributeValue kStrengths[] = {COLL_PRIMARY, COLL_SECONDARY, COLL_TERTIARY, COLL_QUATERNARY,
                                                    COLL_IDENTICAL};
    static const UColAttributeValue kCaseFirst[] = {COLL_OFF, COLL_LOWER_FIRST, COLL_UPPER_FIRST, COLL_OFF};
    ucol_setAttribute(coll, COLL_STRENGTH, kStrengths[(settings & 7) % 5], &status);
    ucol_setAttribute(coll, COLL_FRENCH_SECONDARY, (settings & 0x08) ? COLL_ON : COLL_OFF, &status);
    ucol_setAttribute(coll, COLL_ALTERNATE_HANDLING, (settings & 0x10) ? COLL_SHIFTED : COLL_NON_IGNORABLE, &status);
    ucol_setAttribute(coll, COLL_CASE_LEVEL, (settings & 0x20) ? COLL_ON : COLL_OFF, &status);
    ucol_setAttribute(coll, COLL_NORMALIZATION_MODE, (settings & 0x40) ? COLL_ON : COLL_OFF, &status);
    ucol_setAttribute(coll, COLL_NUMERIC_COLLATION, (settings & 0x80) ? COLL_ON : COLL_OFF, &status);
    ucol_setAttribute(coll, COLL_CASE_FIRST, kCaseFirst[(settings >> 3) & 3], &status);
    std::vector<UChar> a, b;
    bool second = false;
    for (size_t i = 1; i + 1 < size; i += 2) {
        UChar u = (UChar)(data[i] | (data[i + 1] << 8));
        if (u == 0xFFFF && !second) {
            second = true;
            continue;
        }
        (second ? b : a).push_back(u);
    }
    int ab = ucol_strcoll(coll, text(a), (int32_t)a.size(), text(b), (int32_t)b.size());
    int ba = ucol_strcoll(coll, text(b), (int32_t)b.size(), text(a), (int32_t)a.size());
    int k = strcmp((const char*)key(coll, a).data(), (const char*)key(coll, b).data());
    k = k < 0 ? -1 : k > 0 ? 1 : 0;
    UCharIterator ia, ib;
    uiter_setString(&ia, text(a), (int32_t)a.size());
    uiter_setString(&ib, text(b), (int32_t)b.size());
    int byIter = ucol_strcollIter(coll, &ia, &ib, &status);
    if (ab != -ba || ab != k || byIter != ab || U_FAILURE(status)) __builtin_trap();
    if (coll->latinOneUse) {
        coll->latinOneUse = FALSE;
        int general = ucol_strcoll(coll, text(a), (int32_t)a.size(), text(b), (int32_t)b.size());
        coll->latinOneUse = TRUE;
        if (general != ab) __builtin_trap();
    }
    return 0;
}
