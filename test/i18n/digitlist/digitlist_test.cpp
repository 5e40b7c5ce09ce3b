// DigitList: conversions (doubles, integers, text), rounding in every mode, arithmetic, the
// digit view formatters read, and the inline/heap storage.
#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <random>
#include <string>

#include "digitlst.h"

namespace {

using orv::DigitList;

// Returning a std::string makes the EXPECT_EQ checks below compare characters; two plain char
// pointers would be compared as addresses. The sign, the point and any exponent are part of this
// text, unlike in digits().
std::string decimal(const DigitList& d) {
    UErrorCode status = U_OK;
    char buffer[512];
    d.getDecimal(buffer, sizeof buffer, status);
    EXPECT_TRUE(U_SUCCESS(status));
    return buffer;
}

// Reads the same view a formatter would: significant digits from the most significant on, without
// sign or point. It yields an empty string when getCount() is 0, as for a zero, so the place of
// the point has to be checked separately through getDecimalAt().
std::string digits(const DigitList& d) {
    std::string s;
    for (int32_t i = 0; i < d.getCount(); ++i) s += d.getDigit(i);
    return s;
}

// The length -1 means the text ends at its NUL; a count of zero or more would limit how much is
// read. A parse that leaves even a warning in status fails the calling test, with the text in the
// message.
DigitList fromText(const char* text) {
    DigitList d;
    UErrorCode status = U_OK;
    d.set(text, -1, status);
    EXPECT_EQ(status, U_OK) << text;
    return d;
}

// Stricter than ==, which calls 0.0 and -0.0 equal and a NaN unequal to itself. Comparing the
// bytes tells the two zeros apart, while any NaN matches any other, since sign and payload of a
// NaN are of no interest here.
bool sameDouble(double a, double b) {
    if (isnan(a) || isnan(b)) return isnan(a) && isnan(b);
    return memcmp(&a, &b, sizeof a) == 0;
}

TEST(DigitListDouble, ShortestRoundTripDigits) {
    const struct {
        double value;
        const char* text;
        // Integers keep their trailing zeros up to 17 digits: 1e16 is held as a 1 with sixteen
        // zeros, while 1e17 would need 18 digits and shrinks to a single 1. The random sweep has
        // to allow for this padding.
        const char* digits;
        // The value equals 0.DIGITS times 10^decimalAt. So 1234.5678 is 0.12345678 x 10^4 and
        // gives 4, 0.1 gives 0, and 0.000001 is 0.1 x 10^-5 and gives -5.
        int32_t decimalAt;
    } cases[] = {
        {1234.5678, "1234.5678", "12345678", 4},
        {1e20, "1E+20", "1", 21},
        {0.1, "0.1", "1", 0},
        {0.1 + 0.2, "0.30000000000000004", "30000000000000004", 0},  // needs 17 digits
        {2.5, "2.5", "25", 1},
        {100.0, "100", "100", 3},
        {-1.5, "-1.5", "15", 1},
        {1e16, "10000000000000000", "10000000000000000", 17},
        {1e17, "1E+17", "1", 18},
        {9007199254740992.0, "9007199254740992", "9007199254740992", 16},
        {123456789012345680.0, "1.2345678901234568E+17", "12345678901234568", 18},
        {9223372036854775808.0, "9.223372036854776E+18", "9223372036854776", 19},
        {1e23, "1E+23", "1", 24},  // the double nearest 1e23 lies below it
        {0.000001, "0.000001", "1", -5},
        {1e-7, "1E-7", "1", -6},
        {1.7976931348623157e308, "1.7976931348623157E+308", "17976931348623157", 309},
        {2.2250738585072014e-308, "2.2250738585072014E-308", "22250738585072014", -307},
        {2.2250738585072009e-308, "2.225073858507201E-308", "2225073858507201", -307},  // largest subnormal
        {5e-324, "5E-324", "5", -323},                                                 // smallest subnormal
        {1.5e-323, "1.5E-323", "15", -322},
        {-0.0, "-0", "", 0},
        {0.0, "0", "", 0},
        {INFINITY, "Infinity", "", 0},
        {-INFINITY, "-Infinity", "", 0},
        {NAN, "NaN", "", 0},
    };
    for (const auto& c : cases) {
        DigitList d;
        d.setShortest(c.value);
        EXPECT_EQ(decimal(d), c.text) << c.text;
        // Zeros, infinities and NaN have an empty digits entry in the table, which skips the digit
        // view for them; their text and double are still checked.
        if (*c.digits != '\0') {
            EXPECT_EQ(digits(d), c.digits) << c.text;
            EXPECT_EQ(d.getDecimalAt(), c.decimalAt) << c.text;
        }
        EXPECT_TRUE(sameDouble(d.getDouble(), c.value)) << c.text;  // the cached double
        // Through text and back: the digits alone identify the double.
        DigitList back;
        UErrorCode status = U_OK;
        back.set(decimal(d).c_str(), -1, status);
        EXPECT_TRUE(sameDouble(back.getDouble(), c.value)) << c.text;
    }
    // Formatting's conversion keeps 15 significant digits.
    const struct {
        double value;
        // 0.1 + 0.2 needs 17 digits to be told from 0.3. Cut to 15 it becomes 0.300000000000000,
        // and the trailing zeros go, leaving 0.3.
        const char* text;
    } formatting[] = {
        {0.1 + 0.2, "0.3"}, {1.0 / 3.0, "0.333333333333333"}, {123456789012345680.0, "1.23456789012346E+17"},
        {2.5, "2.5"}, {-0.0, "-0"}, {NAN, "NaN"},
    };
    for (const auto& c : formatting) {
        DigitList d;
        d.set(c.value);
        EXPECT_EQ(decimal(d), c.text) << c.text;
    }
    // A zero keeps its sign apart from its digits: it has none to show, yet isPositive() still
    // tells -0 from 0.
    DigitList negativeZero;
    negativeZero.set(-0.0);
    EXPECT_FALSE(negativeZero.isPositive());
    EXPECT_TRUE(negativeZero.isZero());
    EXPECT_EQ(negativeZero.getCount(), 0);
}

// Seeded sweep over bit patterns (all exponents, subnormals included): every double reads
// back exactly, and never with more digits than the shortest %.*g text that reads back.
TEST(DigitListDouble, RandomBitPatternsRoundTrip) {
    // The fixed seed gives the same sequence on every run, because the C++ standard defines this
    // generator's output exactly; a failure can therefore be repeated.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        uint64_t bits = random();
        // The mask keeps the sign and the 52 fraction bits and clears the 11 exponent bits, which
        // leaves a subnormal or a zero.
        if (i % 4 == 0) bits &= 0x800FFFFFFFFFFFFFull;  // subnormals
        // Clearing the low 24 fraction bits leaves 28. Both masks apply when i is a multiple of
        // 28.
        if (i % 7 == 0) bits &= 0xFFFFFFFFFF000000ull;  // short significands
        double v;
        memcpy(&v, &bits, sizeof v);
        // Replaces the bit pattern with a quotient between 0 and 99999999. The 1 added to the
        // remainder keeps the divisor in 1 to 9973, so it cannot be zero.
        if (i % 5 == 0) v = double(bits % 100000000) / double(1 + bits % 9973);  // everyday sizes
        // Patterns with all exponent bits set are infinities or NaN, which have no digits to
        // count.
        if (!isfinite(v)) continue;
        DigitList d;
        d.setShortest(v);
        std::string text = decimal(d);
        // strtod serves as a reader independent of DigitList, so an error shared by its writing
        // and reading code cannot hide. ASSERT ends the sweep at the first bad value instead of
        // reporting thousands.
        ASSERT_TRUE(sameDouble(strtod(text.c_str(), nullptr), v)) << text;
        DigitList back = fromText(text.c_str());
        ASSERT_TRUE(sameDouble(back.getDouble(), v)) << text;
        // 17 significant digits identify any IEEE double, so this is the upper bound; the loop
        // tries 1, 2, 3 and so on and stops at the first count that reads back.
        int shortest = 17;
        for (int n = 1; n <= 17; ++n) {
            char buffer[40];
            snprintf(buffer, sizeof buffer, "%.*g", n, v);
            if (sameDouble(strtod(buffer, nullptr), v)) {
                shortest = n;
                break;
            }
        }
        // A zero has a count of 0, but printf writes it as one digit, so it is counted as 1.
        // Without the stripping that follows, 1e16 would count as 17 digits against the single
        // digit of %.1g.
        int count = d.isZero() ? 1 : d.getCount();
        while (count > 1 && d.getDigitValue(count - 1) == 0) --count;  // padded integer zeros
        ASSERT_LE(count, shortest) << text;
    }
}

TEST(DigitListDouble, FixedSignificantDigits) {
    const struct {
        double value;
        int32_t significant;
        const char* text;
    } cases[] = {
        {0.1 + 0.2, 15, "0.3"},
        {1234.5678, 15, "1234.5678"},
        {1e20, 15, "1E+20"},
        {1000.0, 15, "1000"},
        {2.0 / 3.0, 15, "0.666666666666667"},
        {2.0 / 3.0, 3, "0.667"},
        {-0.0, 15, "-0"},
    };
    for (const auto& c : cases) {
        DigitList d;
        d.set(c.value, c.significant);
        EXPECT_EQ(decimal(d), c.text);
        // Rounding affects the digits but not the double that getDouble() returns: 2.0 / 3.0 set
        // with 3 digits prints as 0.667 and still gives back the full 2.0 / 3.0.
        EXPECT_TRUE(sameDouble(d.getDouble(), c.value));
    }
}

// Text to double must round the exact decimal value once, however many digits it has.
TEST(DigitListDouble, TextToDoubleRoundsCorrectly) {
    std::string thousandDigits = "1." + std::string(999, '0');
    // 9007199254740993 is 2^53 + 1, halfway between the doubles ending in 992 and 994. The 1 in
    // decimal place 901 puts the value just above the tie, so 994 is right. Shortening the text
    // first and rounding again would lose that 1 and let the tie fall to the even 992.
    std::string tieThenMore = "9007199254740993." + std::string(900, '0') + "1";
    // Overflow and underflow are ordinary results here, not errors: 1E+400 reads as infinity, and
    // -1E-400 as a zero that keeps its minus sign. 18014398509481986 lies between doubles 4 apart,
    // 984 and 988 at the end, and its tiny fraction sends it up to 988.
    const struct {
        std::string text;
        double value;
    } cases[] = {
        {"0.1", 0.1},
        {"-2.5", -2.5},
        {"123456789012345", 123456789012345.0},
        {"1E+22", 1e22},
        {"1E+23", 1e23},
        {"1E-400", 0.0},
        {"-1E-400", -0.0},
        {"1E+400", INFINITY},
        {"4.9406564584124654E-324", 5e-324},
        {"2.4703282292062328E-324", 5e-324},  // just above half the smallest subnormal
        // 2^53 + 1 is a tie between two doubles: even wins; a digit past 20 breaks the tie.
        {"9007199254740993", 9007199254740992.0},
        {"9007199254740993.0000000000000000000001", 9007199254740994.0},
        {"18014398509481986.0000000001", 18014398509481988.0},
        {thousandDigits, 1.0},
        {tieThenMore, 9007199254740994.0},
        {"Infinity", INFINITY},
        {"-0", -0.0},
    };
    for (const auto& c : cases) {
        DigitList d = fromText(c.text.c_str());
        EXPECT_TRUE(sameDouble(d.getDouble(), c.value)) << c.text << " gave " << d.getDouble();
    }
    EXPECT_TRUE(isnan(fromText("NaN").getDouble()));
}

TEST(DigitListIntegers, ExtremesAndFits) {
    const struct {
        const char* text;
        // getLong() rounds to the nearest integer, ties to even, so 2.5 gives 2, 3.5 gives 4 and
        // -2.9 gives -3. Values outside 32 bits, infinities and NaN give 0, which is why a caller
        // needs fitsIntoLong() to tell them from a real zero.
        int32_t asLong;
        // Unlike getLong(), this drops the fraction: 3.5 gives 3 here and 4 there. Out of range,
        // the result is 0 as well.
        int64_t asInt64;
        // Fitting takes both an integral value and the range, so 2.5 fails although it is small.
        // What counts is the value and not the spelling: 12E4 and 1.000 both fit. The lower bound
        // reaches one further than the upper, as INT64_MIN shows.
        bool fitsLong, fitsInt64;
    } cases[] = {
        {"-9223372036854775808", 0, INT64_MIN, false, true},
        {"9223372036854775807", 0, INT64_MAX, false, true},
        {"9223372036854775808", 0, 0, false, false},
        {"-9223372036854775809", 0, 0, false, false},
        {"2147483647", INT32_MAX, INT32_MAX, true, true},
        {"2147483648", 0, 2147483648LL, false, true},
        {"-2147483648", INT32_MIN, INT32_MIN, true, true},
        {"-2147483649", 0, -2147483649LL, false, true},
        {"12345678901", 0, 12345678901LL, false, true},
        {"2.5", 2, 2, false, false},    // half-even: 2
        {"3.5", 4, 3, false, false},
        {"2.9", 3, 2, false, false},    // getInt64 truncates
        {"-2.9", -3, -2, false, false},
        {"12E4", 120000, 120000, true, true},
        {"1.000", 1, 1, true, true},    // trimmed to an integer
        {"1.50", 2, 1, false, false},
        {"1E+30", 0, 0, false, false},
        {"0.0001", 0, 0, false, false},
        {"0", 0, 0, true, true},
        {"Infinity", 0, 0, false, false},
        {"NaN", 0, 0, false, false},
    };
    for (const auto& c : cases) {
        DigitList d = fromText(c.text);
        EXPECT_EQ(d.getLong(), c.asLong) << c.text;
        EXPECT_EQ(d.getInt64(), c.asInt64) << c.text;
        EXPECT_EQ(bool(d.fitsIntoLong(false)), c.fitsLong) << c.text;
        EXPECT_EQ(bool(d.fitsIntoInt64(false)), c.fitsInt64) << c.text;
    }
    // From integers: exact digits and the integer as the cached double.
    const int64_t values[] = {INT64_MIN, INT64_MAX, 0, -1, 1000, INT32_MIN};
    for (int64_t v : values) {
        DigitList d;
        d.set(v);
        EXPECT_EQ(decimal(d), std::to_string(v));
        EXPECT_EQ(d.getInt64(), v);
        EXPECT_TRUE(d.fitsIntoInt64(false));
        // Doubles hold 53 significant bits, so INT64_MAX becomes 2^63 here while getInt64() above
        // still returns it exactly. The expected side goes through the same rounding.
        EXPECT_EQ(d.getDouble(), double(v));
    }
    DigitList small;
    small.set(int32_t(-7));
    EXPECT_EQ(decimal(small), "-7");
    EXPECT_EQ(small.getLong(), -7);

    // An integer has no negative zero, so converting -0 would lose the sign. The flag says whether
    // the caller accepts that: false refuses -0, true lets it through as 0.
    DigitList negativeZero = fromText("-0");
    EXPECT_FALSE(negativeZero.fitsIntoLong(false));
    EXPECT_TRUE(negativeZero.fitsIntoLong(true));
    EXPECT_FALSE(negativeZero.fitsIntoInt64(false));
    EXPECT_TRUE(negativeZero.fitsIntoInt64(true));
    EXPECT_TRUE(sameDouble(negativeZero.getDouble(), -0.0));
}

// Modes numbered as the formatter numbers them: 0 ceiling, 1 floor, 2 down, 3 up, 4 half-even,
// 5 half-down, 6 half-up, 7 half-even (with the exact-result check left to the caller).
TEST(DigitListRounding, FixedPointAndSignificantInEveryMode) {
    const struct {
        const char* text;
        // A negative count rounds to the left of the point: -2 rounds 1250 to hundreds, giving
        // 1200 or 1300, printed as 1.2E+3 or 1.3E+3.
        int32_t fractionDigits;  // roundFixedPoint when >= 0
        int32_t significant;     // else round
        // Indexed by mode. For 0.125 at two places the dropped 5 is an exact tie: half-even keeps
        // 0.12 because 2 is even, but takes 0.135 to 0.14 because 3 is odd. For negative values
        // ceiling moves toward zero and floor away from it, so these two swap their results.
        const char* out[8];
    } cases[] = {
        {"0.125", 2, 0, {"0.13", "0.12", "0.12", "0.13", "0.12", "0.12", "0.13", "0.12"}},
        {"-0.125", 2, 0, {"-0.12", "-0.13", "-0.12", "-0.13", "-0.12", "-0.12", "-0.13", "-0.12"}},
        {"0.135", 2, 0, {"0.14", "0.13", "0.13", "0.14", "0.14", "0.13", "0.14", "0.14"}},
        {"1.005", 2, 0, {"1.01", "1", "1", "1.01", "1", "1", "1.01", "1"}},
        {"9.995", 2, 0, {"10", "9.99", "9.99", "10", "10", "9.99", "10", "10"}},
        {"-9.995", 2, 0, {"-9.99", "-10", "-9.99", "-10", "-10", "-9.99", "-10", "-10"}},
        {"2.5", 0, 0, {"3", "2", "2", "3", "2", "2", "3", "2"}},
        {"-2.5", 0, 0, {"-2", "-3", "-2", "-3", "-2", "-2", "-3", "-2"}},
        {"1.2", 0, 0, {"2", "1", "1", "2", "1", "1", "1", "1"}},
        {"-1.2", 0, 0, {"-1", "-2", "-1", "-2", "-1", "-1", "-1", "-1"}},
        {"1.20", 1, 0, {"1.2", "1.2", "1.2", "1.2", "1.2", "1.2", "1.2", "1.2"}},
        {"1250", -2, 0, {"1.3E+3", "1.2E+3", "1.2E+3", "1.3E+3", "1.2E+3", "1.2E+3", "1.3E+3", "1.2E+3"}},
        {"123456", -1, 3, {"1.24E+5", "1.23E+5", "1.23E+5", "1.24E+5", "1.23E+5", "1.23E+5", "1.23E+5", "1.23E+5"}},
        {"999.95", -1, 4, {"1000", "999.9", "999.9", "1000", "1000", "999.9", "1000", "1000"}},
        {"-0.0001235", -1, 3, {"-0.000123", "-0.000124", "-0.000123", "-0.000124", "-0.000124",
                               "-0.000123", "-0.000124", "-0.000124"}},
    };
    for (const auto& c : cases) {
        for (int32_t mode = 0; mode < 8; ++mode) {
            // Rounding changes the object in place, so each mode starts from a newly parsed
            // number.
            DigitList d = fromText(c.text);
            d.setRoundingMode(mode);
            // A significant count of 0 also selects roundFixedPoint, which is how the row with -2
            // fraction digits gets there. Rows meant for round() carry -1 together with a nonzero
            // count.
            if (c.fractionDigits >= 0 || c.significant == 0) {
                d.roundFixedPoint(c.fractionDigits);
            } else {
                d.round(c.significant);
            }
            EXPECT_EQ(decimal(d), c.out[mode]) << c.text << " mode " << mode;
        }
    }
    // The digit view of a carry into a new digit, and of significant rounding.
    DigitList carry = fromText("9.995");
    // 9.995 is a tie after an odd 9, so half-even carries through all the digits to 10.00. The
    // fraction zeros are dropped and the integer zero stays: digits 10 with the point at 2, since
    // 0.10 x 10^2 is 10.
    carry.roundFixedPoint(2);
    EXPECT_EQ(digits(carry), "10");
    EXPECT_EQ(carry.getDecimalAt(), 2);
    DigitList significant = fromText("123456");
    // The three dropped places are not filled with zeros, and the point stays at 6: 0.123 x 10^6
    // is 123000. A reader of the view has to supply the missing integer digits itself.
    significant.round(3);
    EXPECT_EQ(digits(significant), "123");
    EXPECT_EQ(significant.getDecimalAt(), 6);
    // Integral rounding follows the mode too.
    DigitList half = fromText("2.5");
    half.toIntegralValue();
    EXPECT_EQ(decimal(half), "2");
    // Parsed again because toIntegralValue() has already turned the old value into 2, which no
    // mode would move.
    half = fromText("2.5");
    half.setRoundingMode(6);
    half.toIntegralValue();
    EXPECT_EQ(decimal(half), "3");
    // An unknown mode changes nothing; clear() restores half-even.
    half.setRoundingMode(8);
    EXPECT_EQ(half.getRoundingMode(), orv::DEC_ROUND_HALF_UP);
    half.clear();
    EXPECT_EQ(half.getRoundingMode(), orv::DEC_ROUND_HALF_EVEN);
}

// A formatter with a rounding increment divides, rounds to an integer and multiplies again,
// then asks whether anything was lost along the way.
TEST(DigitListRounding, InexactFlagSurvivesTheIncrementSteps) {
    // Traced for the first row: 1.234 / 0.05 is 24.68, which rounds to 25, and 25 x 0.05 is 1.25.
    // In the third row 1 / 0.03 rounds to 33, and 33 x 0.03 is 0.99.
    const struct {
        const char* value;
        const char* increment;
        const char* result;
        bool inexact;
    } cases[] = {
        {"1.234", "0.05", "1.25", true},
        {"1.25", "0.05", "1.25", false},
        {"1", "0.03", "0.99", true},
        {"7", "0.5", "7", false},
    };
    for (const auto& c : cases) {
        DigitList d = fromText(c.value);
        DigitList increment = fromText(c.increment);
        UErrorCode status = U_OK;
        // The flag has to be cleared before the three steps and read after them. The closing
        // multiplication is exact in the first row, 25 x 0.05, and must not wipe out the loss
        // recorded by the rounding before it.
        d.clearInexact();
        d.div(increment, status);
        d.toIntegralValue();
        d.mult(increment, status);
        // A product can end in fraction zeros, such as 14 x 0.5 as 7.0, and the expected text has
        // none.
        d.trim();
        EXPECT_EQ(status, U_OK);
        EXPECT_EQ(decimal(d), c.result) << c.value;
        EXPECT_EQ(bool(d.isInexact()), c.inexact) << c.value;
    }
    DigitList exact = fromText("1.230");
    // Dropping a zero loses nothing, so 1.230 to two places stays exact, whereas 1.234 loses its 4
    // and sets the flag.
    exact.roundFixedPoint(2);
    EXPECT_FALSE(exact.isInexact());
    DigitList lossy = fromText("1.234");
    lossy.roundFixedPoint(2);
    EXPECT_TRUE(lossy.isInexact());
}

TEST(DigitListArithmetic, ExactProductsAndQuotients) {
    // (10^30 - 1)^2 = 10^60 - 2 x 10^30 + 1: the product keeps all 60 digits.
    std::string nines(30, '9');
    DigitList a = fromText(nines.c_str());
    DigitList b = fromText(nines.c_str());
    UErrorCode status = U_OK;
    a.mult(b, status);
    EXPECT_EQ(status, U_OK);
    EXPECT_EQ(decimal(a), std::string(29, '9') + "8" + std::string(29, '0') + "1");
    // More than the 40 digits that fit inside the object, so the multiplication has to enlarge the
    // storage instead of rounding.
    EXPECT_GE(a.getCapacity(), 60);

    DigitList q = fromText("1");
    // A quotient may have no end, so division stops at the precision instead of growing as the
    // product did. The 0 before the point is not one of the 40 digits.
    q.div(fromText("3"), status);
    EXPECT_EQ(decimal(q), "0." + std::string(40, '3'));  // the precision inside the object
    q = fromText("-7.5");
    q.div(fromText("2.5"), status);
    EXPECT_EQ(decimal(q), "-3");
    q.div(fromText("0"), status);
    EXPECT_TRUE(q.isInfinite());

    DigitList r = fromText("120.00");
    // reduce() strips every trailing zero, also those of the integer part, which forces an
    // exponent: 120.00 becomes 1.2E+2. trim() below stops at the point and leaves 120.
    r.reduce();
    EXPECT_EQ(decimal(r), "1.2E+2");
    r = fromText("120.00");
    r.trim();
    EXPECT_EQ(decimal(r), "120");

    // A failed status is left alone and nothing happens.
    status = U_ERR_ILLEGAL_ARGUMENT;
    DigitList untouched = fromText("5");
    untouched.mult(fromText("3"), status);
    untouched.div(fromText("3"), status);
    EXPECT_EQ(decimal(untouched), "5");
}

TEST(DigitListView, AppendAndPlaceTheDecimalPoint) {
    DigitList d;
    d.append('1');
    d.append('2');
    d.append('3');
    // Places the point in front of the digits and moves it right by one: 0.123 x 10^1 is 1.23.
    d.setDecimalAt(1);
    EXPECT_EQ(decimal(d), "1.23");
    EXPECT_EQ(d.getCount(), 3);
    EXPECT_EQ(d.getDigitValue(2), 3);
    // An index past the last digit reads as a zero, so a formatter can pad without checking the
    // count first.
    EXPECT_EQ(d.getDigit(7), '0');  // outside the digits

    // Leading zeros appended to a zero keep their places: 0, 0, 5 is 0.005.
    DigitList lead;
    lead.append('0');
    lead.append('0');
    lead.append('5');
    EXPECT_EQ(decimal(lead), "0.005");

    // Digits beyond the precision are dropped.
    DigitList full;
    // append() does not enlarge the storage, so 5 of the 45 digits are lost; setCount() further
    // down does enlarge it.
    for (int i = 0; i < 45; ++i) full.append('7');
    EXPECT_EQ(full.getCount(), 40);

    DigitList built;
    // setCount() provides the places that setDigit() then fills by index, 0 being the most
    // significant. With the point at 2, 402 reads as 0.402 x 10^2, or 40.2.
    built.setCount(3);
    built.setDigit(0, '4');
    built.setDigit(1, '0');
    built.setDigit(2, '2');
    built.setDecimalAt(2);
    built.setPositive(false);
    EXPECT_EQ(decimal(built), "-40.2");
    EXPECT_EQ(built.getDouble(), -40.2);
    built.setCount(0);
    EXPECT_TRUE(built.isZero());

    // Setting more digits than fit inside moves the number to the heap.
    DigitList wide;
    wide.setCount(50);
    // Just the first of the 50 places is written; the other 49 must read as zeros.
    wide.setDigit(0, '3');
    wide.setDecimalAt(1);
    EXPECT_EQ(wide.getCount(), 50);
    EXPECT_GE(wide.getCapacity(), 50);
    EXPECT_EQ(decimal(wide), "3." + std::string(49, '0'));
}

TEST(DigitListText, SyntaxStorageAndBufferRules) {
    DigitList d;
    UErrorCode status = U_OK;
    d.set("12x", -1, status);
    EXPECT_EQ(status, U_ERR_DECIMAL_NUMBER_SYNTAX);
    EXPECT_TRUE(d.isNaN());
    status = U_OK;
    d.set("12345", 3, status);  // counted text
    EXPECT_EQ(decimal(d), "123");

    // 40 digits stay inside; 50 move to the heap and are kept exactly, also by copies.
    std::string forty(40, '8');
    d.set(forty.c_str(), -1, status);
    EXPECT_EQ(d.getCapacity(), 40);
    // 10 + 39 + 1 digits. The nonzero last digit reveals any rounding or cutting on the way, which
    // a trailing zero would hide.
    std::string fifty = "1234567890" + std::string(39, '0') + "7";
    d.set(fifty.c_str(), -1, status);
    EXPECT_EQ(status, U_OK);
    EXPECT_EQ(decimal(d), fifty);
    EXPECT_GE(d.getCapacity(), 50);
    DigitList copy(d);
    EXPECT_EQ(decimal(copy), fifty);
    DigitList assigned;
    assigned = d;
    // Self-assignment has to leave the heap digits intact; releasing the old storage before
    // reading the source would destroy them.
    assigned = assigned;
    EXPECT_EQ(decimal(assigned), fifty);
    EXPECT_EQ(assigned.compare(d), 0);
    EXPECT_TRUE(assigned == d);

    // Comparisons by value; a NaN compares as -2 and equals nothing.
    EXPECT_EQ(fromText("1").compare(fromText("1.000")), 0);
    EXPECT_EQ(fromText("-1").compare(fromText("0")), -1);
    // Decided by value and not by digit count: one digit with an exponent, 100000, beats five
    // nines.
    EXPECT_EQ(fromText("1E+5").compare(fromText("99999")), 1);
    EXPECT_EQ(fromText("NaN").compare(fromText("1")), -2);
    EXPECT_TRUE(fromText("NaN") != fromText("NaN"));

    // getDecimal follows the C buffer rules.
    DigitList v = fromText("-1.25");
    char buffer[8];
    status = U_OK;
    // With no buffer and capacity 0 the call just measures: it returns the 5 characters of -1.25,
    // not counting the NUL, and reports the overflow.
    EXPECT_EQ(v.getDecimal(nullptr, 0, status), 5);
    EXPECT_EQ(status, U_ERR_BUFFER_OVERFLOW);
    status = U_OK;
    // The filler shows whether the next call writes past its limit. Five characters fill a
    // capacity of 5 exactly, leaving no room for the NUL, so the result is a warning and buffer[5]
    // stays x.
    memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(v.getDecimal(buffer, 5, status), 5);
    EXPECT_EQ(status, U_WARN_STRING_NOT_TERMINATED);
    EXPECT_EQ(buffer[5], 'x');
    // Status still holds the warning from the call before. A warning does not stop the call, and
    // it is replaced by U_OK now that the NUL fits.
    EXPECT_EQ(v.getDecimal(buffer, 6, status), 5);
    EXPECT_EQ(status, U_OK);
    EXPECT_STREQ(buffer, "-1.25");
    status = U_OK;
    // A null buffer is accepted with capacity 0 but not with a positive one; a negative capacity
    // is refused even with a real buffer.
    v.getDecimal(nullptr, 4, status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    v.getDecimal(buffer, -1, status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);

    // And into a CharString, replacing what it held; the same text reads back.
    orv::CharString chars("old", -1, status);
    status = U_OK;
    fromText(fifty.c_str()).getDecimal(chars, status);
    EXPECT_EQ(status, U_OK);
    EXPECT_STREQ(chars.data(), fifty.c_str());
    DigitList reread;
    reread.set(chars, status);
    EXPECT_EQ(decimal(reread), fifty);
    status = U_ERR_ILLEGAL_ARGUMENT;
    v.getDecimal(chars, status);
    EXPECT_STREQ(chars.data(), fifty.c_str());  // untouched on a failed status

    status = U_OK;
    v.ensureCapacity(0, status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    // Growing past the inside storage sets the capacity to exactly what was asked and carries the
    // number over, as the last check confirms.
    v.ensureCapacity(100, status);
    EXPECT_EQ(status, U_OK);
    EXPECT_EQ(v.getCapacity(), 100);
    EXPECT_EQ(decimal(v), "-1.25");
}

}  // namespace
