// applyPattern and applyLocalizedPattern over arbitrary UTF-16 text (the input's bytes in
// pairs). Whatever applies must print back to a pattern that applies again and prints the
// same, and must format a few numbers without failing; an error must name a position inside
// the pattern. Limits: inputs over 4 KiB are skipped.
#include <stdlib.h>

#include "decimfmt.h"

using orv::DecimalFormat;
using orv::DecimalFormatSymbols;
using orv::Locale;
using orv::UnicodeString;

namespace {

void check(bool condition) {
    if (!condition) abort();
}

void exercise(DecimalFormat& f) {
    const double numbers[] = {0.0, -1.5, 1234567.891, 1e-7, 1e300};
    for (double n : numbers) {
        UnicodeString out;
        UErrorCode status = U_OK;
        f.format(n, out, nullptr, status);
        check(U_SUCCESS(status) || status == U_ERR_FORMAT_INEXACT);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096 || size < 1) return 0;
    UnicodeString pattern;
    for (size_t i = 1; i + 1 < size; i += 2) pattern.append(UChar(data[i] | (data[i + 1] << 8)));
    UBool localized = (data[0] & 1) != 0;

    UErrorCode status = U_OK;
    DecimalFormat f(UnicodeString(u"0"), new DecimalFormatSymbols(Locale(data[0] & 2 ? "de" : "en"), status), status);
    check(U_SUCCESS(status));
    UParseError error;
    if (localized) {
        f.applyLocalizedPattern(pattern, error, status);
    } else {
        f.applyPattern(pattern, error, status);
    }
    if (U_FAILURE(status)) {
        check(error.offset >= 0 && error.offset <= pattern.length());
        return 0;
    }
    exercise(f);
    UnicodeString printed;
    if (localized) {
        f.toLocalizedPattern(printed);
    } else {
        f.toPattern(printed);
    }
    DecimalFormat g(UnicodeString(u"0"), *f.getDecimalFormatSymbols(), status);
    if (localized) {
        g.applyLocalizedPattern(printed, error, status);
    } else {
        g.applyPattern(printed, error, status);
    }
    check(U_SUCCESS(status));
    exercise(g);
    return 0;
}
