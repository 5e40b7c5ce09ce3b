// Converters over arbitrary bytes. The first byte picks a charset of the name table; the rest
// is converted to UTF-16 (preflight and fill must agree, the result must be well-formed), back
// to bytes, and, for the UTF charsets, to UTF-16 again, which must give the same text. The
// bytes are also read as UTF-16 text to convert, and as a charset name to open. Limits: inputs
// above 64 KiB are skipped.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ucnv.h"

namespace {

void check(bool ok) {
    if (!ok) abort();
}

bool wellFormed(const std::vector<UChar>& s, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        const UChar c = s[size_t(i)];
        if ((c & 0xF800) != 0xD800) continue;
        if (c > 0xDBFF || i + 1 >= n || (s[size_t(i) + 1] & 0xFC00) != 0xDC00) return false;
        ++i;
    }
    return true;
}

std::vector<UChar> toUnicode(UConverter* cnv, const char* s, int32_t n) {
    UErrorCode status = U_OK;
    const int32_t length = ucnv_toUChars(cnv, nullptr, 0, s, n, &status);
    check(status == U_ERR_BUFFER_OVERFLOW || (length == 0 && status == U_WARN_STRING_NOT_TERMINATED));
    std::vector<UChar> out(size_t(length) + 1, 0xAAAA);
    status = U_OK;
    check(ucnv_toUChars(cnv, out.data(), length + 1, s, n, &status) == length && status == U_OK);
    check(out[size_t(length)] == 0 && wellFormed(out, length));
    out.resize(size_t(length));
    return out;
}

std::string fromUnicode(UConverter* cnv, const UChar* u, int32_t n) {
    UErrorCode status = U_OK;
    const int32_t length = ucnv_fromUChars(cnv, nullptr, 0, u, n, &status);
    check(status == U_ERR_BUFFER_OVERFLOW || (length == 0 && status == U_WARN_STRING_NOT_TERMINATED));
    std::string out(size_t(length) + 1, '\x55');
    status = U_OK;
    check(ucnv_fromUChars(cnv, &out[0], length + 1, u, n, &status) == length && status == U_OK);
    check(out[size_t(length)] == 0);
    out.resize(size_t(length));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 65536) return 0;
    const char* name = ucnv_getAvailableName(data[0] % ucnv_countAvailable());
    UErrorCode status = U_OK;
    UConverter* cnv = ucnv_open(name, &status);
    if (cnv == nullptr) return 0;  // the C library lacks this one
    const std::vector<char> bytes(data + 1, data + size);
    const int32_t n = int32_t(bytes.size());

    const std::vector<UChar> text = toUnicode(cnv, bytes.data(), n);
    const std::string encoded = fromUnicode(cnv, text.data(), int32_t(text.size()));
    if (strncmp(name, "UTF", 3) == 0) check(toUnicode(cnv, encoded.data(), int32_t(encoded.size())) == text);

    std::vector<UChar> units(bytes.size() / 2);
    if (!units.empty()) memcpy(units.data(), bytes.data(), units.size() * 2);
    fromUnicode(cnv, units.data(), int32_t(units.size()));
    ucnv_close(cnv);

    // The input as a name: any string either opens a table charset or fails cleanly.
    std::string asName(bytes.begin(), bytes.begin() + (n < 80 ? n : 80));
    status = U_OK;
    cnv = ucnv_open(asName.c_str(), &status);
    check((cnv != nullptr) == U_SUCCESS(status));
    if (cnv != nullptr) {
        UConverter* again = ucnv_open(ucnv_getName(cnv, &status), &status);
        check(again != nullptr && strcmp(ucnv_getName(again, &status), ucnv_getName(cnv, &status)) == 0);
        ucnv_close(again);
    }
    ucnv_close(cnv);
    return 0;
}
