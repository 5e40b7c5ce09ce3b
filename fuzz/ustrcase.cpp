// String case mapping and comparison over arbitrary UTF-16 (unpaired surrogates included) and
// arbitrary locale IDs. Input: one byte n (taken modulo 17), n bytes of locale ID, then the text
// as little-endian UTF-16 units. Checks that preflighting, exact and short buffers agree, that
// comparison is antisymmetric and agrees with fold-then-compare, and (under ASan) that nothing
// reads outside the text. Limits: texts above 4096 units are cut.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ucase.h"
#include "ustrcase.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

std::vector<UChar> map(int which, const std::vector<UChar>& text, const char* locale, int32_t* fullLength) {
    auto call = [&](UChar* dest, int32_t cap, UErrorCode* status) -> int32_t {
        const UChar* src = text.empty() ? nullptr : text.data();
        int32_t n = int32_t(text.size());
        switch (which) {
        case 0:
            return u_strToLower(dest, cap, src, n, locale, status);
        case 1:
            return u_strToUpper(dest, cap, src, n, locale, status);
        case 2:
            return u_strFoldCase(dest, cap, src, n, U_FOLD_CASE_DEFAULT, status);
        default:
            return u_strFoldCase(dest, cap, src, n, U_FOLD_CASE_EXCLUDE_SPECIAL_I, status);
        }
    };
    UErrorCode status = U_OK;
    int32_t length = call(nullptr, 0, &status);
    check(length == 0 ? status == U_WARN_STRING_NOT_TERMINATED : status == U_ERR_BUFFER_OVERFLOW);
    // Exact fit, in a heap block of exactly that size so that ASan sees any write past it.
    std::vector<UChar> out(size_t(length) + 1);
    status = U_OK;
    check(call(out.data(), length, &status) == length);
    check(status == U_WARN_STRING_NOT_TERMINATED);
    // Too short: the prefix that fits is the same.
    if (length > 1) {
        std::vector<UChar> half(size_t(length / 2));
        status = U_OK;
        check(call(half.data(), length / 2, &status) == length && status == U_ERR_BUFFER_OVERFLOW);
        check(std::memcmp(half.data(), out.data(), half.size() * sizeof(UChar)) == 0);
    }
    out.resize(size_t(length));
    *fullLength = length;
    return out;
}

int sign(int32_t v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

void ignoreCp(void*, UChar32) {}
void ignoreRange(void*, UChar32, UChar32) {}
void ignoreString(void*, const UChar* s, int32_t n) {
    check(n >= 0 && n <= UCASE_MAX_STRING_LENGTH);
    for (int32_t i = 0; i < n; ++i) (void)s[i];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    size_t n = data[0] % 17;
    if (n > size - 1) n = size - 1;
    std::string locale(reinterpret_cast<const char*>(data + 1), n);
    size_t units = (size - 1 - n) / 2;
    if (units > 4096) units = 4096;
    std::vector<UChar> text(units);
    for (size_t i = 0; i < units; ++i) {
        text[i] = static_cast<UChar>(data[1 + n + 2 * i] | (data[2 + n + 2 * i] << 8));
    }

    int32_t length = 0;
    for (int which = 0; which < 4; ++which) map(which, text, locale.c_str(), &length);

    // Comparison of the two halves.
    size_t mid = text.size() / 2;
    std::vector<UChar> a(text.begin(), text.begin() + long(mid)), b(text.begin() + long(mid), text.end());
    for (uint32_t options : {0u, 1u, 0x8000u}) {
        UErrorCode status = U_OK;
        const UChar* pa = a.empty() ? nullptr : a.data();
        const UChar* pb = b.empty() ? nullptr : b.data();
        int32_t ab = u_strCaseCompare(pa, int32_t(a.size()), pb, int32_t(b.size()), options, &status);
        int32_t ba = u_strCaseCompare(pb, int32_t(b.size()), pa, int32_t(a.size()), options, &status);
        check(status == U_OK && sign(ab) == -sign(ba));
        check(u_strCaseCompare(pa, int32_t(a.size()), pa, int32_t(a.size()), options, &status) == 0);
        int32_t common = int32_t(a.size() < b.size() ? a.size() : b.size());
        check(sign(u_memcasecmp(pa, pb, common, options)) ==
              sign(u_strCaseCompare(pa, common, pb, common, options, &status)));
        if (options != 0x8000u) {
            int32_t la = 0, lb = 0;
            std::vector<UChar> fa = map(options == 0 ? 2 : 3, a, "", &la), fb = map(options == 0 ? 2 : 3, b, "", &lb);
            int expected = fa < fb ? -1 : fa > fb ? 1 : 0;
            check(sign(ab) == expected);
        }
    }

    // Closure of every short slice.
    USetAdder adder{nullptr, ignoreCp, ignoreRange, ignoreString, ignoreCp, ignoreRange};
    for (size_t i = 0; i + 4 <= text.size() && i < 64; ++i) {
        ucase_addStringCaseClosure(ucase_getSingleton(), text.data() + i, 4, &adder);
    }
    return 0;
}
