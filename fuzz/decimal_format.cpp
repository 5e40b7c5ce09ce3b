// Formatting arbitrary doubles with arbitrary valid patterns: the first 8 bytes are the double,
// the rest a pattern (UTF-8, invalid ones skipped). Formatting must not fail (but for
// inexact-rounding refusals) and, for finite numbers of a pattern without padding, exponent or
// currency, the text must parse back with the same format to a number within the pattern's
// rounding of the input. Limits: patterns over 256 bytes are skipped.
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "decimfmt.h"

using orv::DecimalFormat;
using orv::DecimalFormatSymbols;
using orv::Formattable;
using orv::Locale;
using orv::ParsePosition;
using orv::UnicodeString;

namespace {

void check(bool condition) {
    if (!condition) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8 || size > 8 + 256) return 0;
    double number;
    memcpy(&number, data, 8);
    UnicodeString pattern = UnicodeString::fromUTF8(reinterpret_cast<const char*>(data + 8), int32_t(size - 8));

    UErrorCode status = U_OK;
    DecimalFormat f(pattern, new DecimalFormatSymbols(Locale("en"), status), status);
    if (U_FAILURE(status)) return 0;

    UnicodeString out;
    orv::FieldPositionIterator it;
    f.format(number, out, &it, status);
    if (status == U_ERR_FORMAT_INEXACT) return 0;
    check(U_SUCCESS(status));
    orv::FieldPosition fp;
    while (it.next(fp)) check(fp.getBeginIndex() >= 0 && fp.getEndIndex() <= out.length());

    // Parse back where the text is unambiguous: plain digits with the pattern's own affixes.
    if (!isfinite(number) || f.getFormatWidth() > 0 || f.isScientificNotation() || f.getCurrencySignCount() > 0 ||
        f.getMaximumIntegerDigits() < 309 || fabs(number) > 1e15) {
        return 0;
    }
    UnicodeString pp, ps, np, ns;
    f.getPositivePrefix(pp);
    f.getPositiveSuffix(ps);
    f.getNegativePrefix(np);
    f.getNegativeSuffix(ns);
    for (const UnicodeString* a : {&pp, &ps, &np, &ns}) {
        for (int32_t i = 0; i < a->length(); ++i) {
            UChar c = a->charAt(i);
            if ((c >= '0' && c <= '9') || c == '.' || c == ',' || c == 'E' || c > 0x7F) return 0;
        }
    }
    if (pp.startsWith(np) || np.startsWith(pp)) {
        if (!(pp.isEmpty() && !np.isEmpty())) return 0;
    }
    Formattable result;
    ParsePosition pos(0);
    f.parse(out, result, pos);
    check(pos.getErrorIndex() < 0 && pos.getIndex() == out.length());
    UErrorCode s = U_OK;
    double back = result.getDouble(s);
    // The largest rounding the pattern allows: one unit in its last fraction place (or the
    // increment), scaled back by the multiplier; significant digits round relative to size.
    double unit;
    if (f.areSignificantDigitsUsed()) {
        unit = fabs(number) * pow(10.0, 1 - f.getMaximumSignificantDigits());  // relative: no multiplier
    } else {
        unit = pow(10.0, -f.getMaximumFractionDigits());
        if (f.getRoundingIncrement() > unit) unit = f.getRoundingIncrement();
        unit /= f.getMultiplier();
    }
    check(fabs(back - number) <= unit * 1.0000001 + fabs(number) * 1e-14);
    return 0;
}
