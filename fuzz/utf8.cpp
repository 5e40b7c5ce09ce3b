// UTF-8 and UTF-16 conversions over arbitrary bytes: the input is read as UTF-8 and, pair by
// pair, as UTF-16. Checks that preflighting and filling agree, that substitution and strict
// conversion agree on what is ill-formed, that well-formed text round-trips, and that the
// macros walk the text as the converters do. Limits: inputs above 64 KiB are skipped.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "unistr.h"
#include "ustring.h"
#include "utf.h"

namespace {
void check(bool ok) {
    if (!ok) abort();
}

void utf8Side(const char* s, int32_t n) {
    UErrorCode status = U_OK;
    int32_t length = -1, subs = -1;
    u_strFromUTF8WithSub(nullptr, 0, &length, s, n, 0xfffd, &subs, &status);
    check(status == U_ERR_BUFFER_OVERFLOW || (n == 0 && status == U_WARN_STRING_NOT_TERMINATED));
    std::vector<UChar> out(size_t(length) + 1);
    status = U_OK;
    int32_t filled = -1;
    u_strFromUTF8WithSub(out.data(), length + 1, &filled, s, n, 0xfffd, nullptr, &status);
    check(status == U_OK && filled == length && out[size_t(length)] == 0);
    check(u_countChar32(out.data(), length) <= n);

    // The macro walk sees the same number of code points and errors.
    int32_t points = 0, errors = 0;
    for (int32_t i = 0; i < n; ++points) {
        int32_t before = i;
        UChar32 c;
        U8_NEXT(s, i, n, c);
        check(i > before && i <= n);
        if (c < 0) ++errors;
        else check(U_IS_SCALAR_VALUE(c));
    }
    check(errors == subs);
    check(u_countChar32(out.data(), length) == points);

    status = U_OK;
    int32_t strict = -1;
    std::vector<UChar> strictOut(size_t(length) + 1);
    UChar* r = u_strFromUTF8(strictOut.data(), length + 1, &strict, s, n, &status);
    if (subs == 0) {
        check(r != nullptr && status == U_OK && strict == length);
        // Well-formed: back to the same bytes.
        std::string back(size_t(n) + 1, '\0');
        int32_t m = -1;
        status = U_OK;
        u_strToUTF8(&back[0], n + 1, &m, out.data(), length, &status);
        check(status == U_OK && m == n && (n == 0 || memcmp(back.data(), s, size_t(n)) == 0));
    } else {
        check(r == nullptr && status == U_ERR_INVALID_CHAR && strict >= 0 && strict <= length);
    }

    orv::UnicodeString str(s, n);
    check(str.length() == length && str.compare(out.data(), length) == 0);
    std::string utf8;
    str.toUTF8String(utf8);
    check(subs != 0 || utf8 == std::string(s, size_t(n)));
}

void utf16Side(const UChar* u, int32_t n) {
    UErrorCode status = U_OK;
    int32_t length = -1, subs = -1;
    u_strToUTF8WithSub(nullptr, 0, &length, u, n, 0xfffd, &subs, &status);
    std::string bytes(size_t(length), '\0');
    status = U_OK;
    u_strToUTF8WithSub(length ? &bytes[0] : nullptr, length, &length, u, n, 0xfffd, nullptr, &status);
    check(U_SUCCESS(status));
    std::vector<UChar32> utf32(size_t(n) + 1);
    int32_t points = -1, subs32 = -1;
    status = U_OK;
    u_strToUTF32WithSub(utf32.data(), n + 1, &points, u, n, 0xfffd, &subs32, &status);
    check(status == U_OK && subs32 == subs && points == u_countChar32(u, n));
    std::vector<UChar> back(size_t(n) + 1);
    int32_t m = -1;
    u_strFromUTF32(back.data(), n + 1, &m, utf32.data(), points, &status);
    check(status == U_OK && m <= n);
    if (subs == 0) check(m == n && (n == 0 || memcmp(back.data(), u, size_t(n) * 2) == 0));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    std::vector<char> bytes(data, data + size);
    utf8Side(bytes.data(), int32_t(size));
    std::vector<UChar> units(size / 2);
    if (!units.empty()) memcpy(units.data(), data, units.size() * 2);
    utf16Side(units.data(), int32_t(units.size()));
    return 0;
}
