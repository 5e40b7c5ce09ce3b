// DigitList over arbitrary bytes read as decimal text. What parses must come back unchanged
// through its own text, convert to a double that survives the double conversions both ways,
// and agree with its 32- and 64-bit values whenever it says it fits; rounding must not fail.
// Limits: inputs over 64 KiB are skipped.
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "digitlst.h"

using orv::DigitList;

namespace {

void check(bool condition) {
    if (!condition) abort();
}

std::vector<char> text(const DigitList& d) {
    UErrorCode status = U_OK;
    int32_t length = d.getDecimal(nullptr, 0, status);
    std::vector<char> out(size_t(length) + 1);
    status = U_OK;
    check(d.getDecimal(out.data(), length + 1, status) == length && status == U_OK);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    std::vector<char> bytes(data, data + size);
    DigitList d;
    UErrorCode status = U_OK;
    d.set(bytes.data(), int32_t(size), status);
    if (U_FAILURE(status)) {
        check(status == U_ERR_DECIMAL_NUMBER_SYNTAX && d.isNaN());
        return 0;
    }
    std::vector<char> written = text(d);
    DigitList again;
    again.set(written.data(), -1, status);
    check(U_SUCCESS(status));
    // At the very edge of the exponent range the subnormal limit depends on the precision,
    // which follows the text's length: only there may a re-read differ.
    int32_t at = d.getDecimalAt();
    if (at > -999999000 && at < 999999000) {
        check(strcmp(text(again).data(), written.data()) == 0);
        if (!d.isNaN()) check(again.compare(d) == 0);
    }

    double x = d.getDouble();
    DigitList fromDouble;
    fromDouble.setShortest(x);
    DigitList reread;
    reread.set(text(fromDouble).data(), -1, status);
    check(U_SUCCESS(status));
    double y = reread.getDouble();
    check(isnan(x) ? isnan(y) : memcmp(&x, &y, sizeof x) == 0);

    DigitList copy(d);
    if (copy.fitsIntoInt64(TRUE)) {
        DigitList exact;
        exact.set(copy.getInt64());
        check(exact.compare(copy) == 0);
    }
    copy = d;
    if (copy.fitsIntoLong(TRUE)) {
        DigitList exact;
        exact.set(copy.getLong());
        check(exact.compare(copy) == 0);
    }
    d.getLong();
    d.getInt64();

    // The digit view rebuilds the same value; a leading zero put in afterwards must not upset
    // arithmetic with it.
    if (!d.isNaN() && !d.isInfinite() && d.getCount() > 0 && d.getCount() <= 200) {
        DigitList built;
        built.setCount(d.getCount());
        for (int32_t i = 0; i < d.getCount(); ++i) built.setDigit(i, d.getDigit(i));
        built.setDecimalAt(d.getDecimalAt());
        built.setPositive(d.isPositive());
        if (at > -999999000 && at < 999999000) check(built.compare(d) == 0);
        built.setDigit(0, '0');
        DigitList product(d);
        product.mult(built, status);
        DigitList quotient(d);
        quotient.div(built, status);
        built.div(d, status);
        built.getDouble();
    }

    int32_t knob = size > 0 ? data[0] : 0;
    for (int32_t mode = 0; mode < 8; ++mode) {
        DigitList rounded(d);
        rounded.setRoundingMode(mode);
        rounded.roundFixedPoint(knob % 24 - 4);
        check(rounded.isNaN() == d.isNaN());
        rounded = d;
        rounded.round(1 + knob % 20);
        check(rounded.getCount() <= rounded.getCapacity());
        rounded = d;
        rounded.toIntegralValue();
    }
    return 0;
}
