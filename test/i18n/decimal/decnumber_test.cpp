// Decimal arithmetic against hand-checked cases, every rounding mode, and a seeded
// cross-check of addition and multiplication against exact 128-bit integer arithmetic.
#include <gtest/gtest.h>

#include <string.h>

#include <random>
#include <string>

#include "decNumber.h"

namespace {

using namespace orv;

// Discarding a nonzero digit raises both flags, while discarding only zeros raises DEC_Rounded
// alone, as with 1234567890000 at nine digits.
constexpr uint32_t kIR = DEC_Inexact | DEC_Rounded;
// A result that loses nonzero digits below the normal exponent range raises all four. A subnormal
// result that is still exact raises only DEC_Subnormal.
constexpr uint32_t kUnder = DEC_Underflow | DEC_Subnormal | DEC_Inexact | DEC_Rounded;

// The capacity of 400 digits has to agree with the context in parse() and with the string sizes in
// text() and engText(); change them together.
typedef decNumberBuffer<400> Number;

// With the traps cleared a condition is only recorded in status, where the tests compare it. The
// exponent range stays that of DEC_INIT_BASE: the tables expect a largest exponent of 999999999,
// and at nine digits the smallest usable one is -999999999 - 8 = -1000000007.
decContext context(int32_t digits, decRounding mode = DEC_ROUND_HALF_UP) {
    decContext set;
    decContextDefault(&set, DEC_INIT_BASE);
    set.traps = 0;
    set.digits = digits;
    set.round = mode;
    return set;
}

std::string text(const decNumber* dn) {
    // The characters are copied into the returned std::string, so nothing refers to this local
    // buffer after the return.
    char out[decNumberStringSize(400)];
    return decNumberToString(dn, out);
}

std::string engText(const decNumber* dn) {
    char out[decNumberStringSize(400)];
    return decNumberToEngString(dn, out);
}

// Parses an operand exactly (operands are wider than any precision used here).
void parse(Number& n, const char* s) {
    decContext wide = context(400);
    decNumberFromString(n.get(), s, &wide);
    // DEC_Subnormal is let through because a tiny operand such as 1E-1000000000 is still exact.
    // Any other flag means that the operand in the table was changed or malformed. The ASSERT
    // leaves only parse(), so the calling test goes on after a failure.
    ASSERT_EQ(wide.status & ~uint32_t(DEC_Subnormal), 0u) << s;
}

TEST(DecNumberString, ConversionsBothWays) {
    // Plain notation is used while the exponent is not positive and the first digit is no further
    // right than the sixth decimal place: 0.000001 stays as it is, 0.0000001 becomes 1E-7. The
    // engineering form moves the exponent to a multiple of three, so 1.23E+5 turns into 123E+3. At
    // the bottom of the range 1E-1000000000 is held exactly, but 1E-1000000010 lies below the last
    // usable exponent, -1000000007, and becomes a zero there.
    const struct {
        const char* in;
        int32_t digits;
        const char* scientific;
        const char* engineering;
        uint32_t flags;
    } cases[] = {
        {"123", 9, "123", "123", 0},
        {"-123", 9, "-123", "-123", 0},
        {"+1.23E+3", 9, "1.23E+3", "1.23E+3", 0},
        {"1.23E+5", 9, "1.23E+5", "123E+3", 0},
        {"12.3E-9", 9, "1.23E-8", "12.3E-9", 0},
        {"-12.3e-12", 9, "-1.23E-11", "-12.3E-12", 0},
        {"1E+4", 9, "1E+4", "10E+3", 0},
        {"1E+2", 9, "1E+2", "100", 0},
        {"0.00", 9, "0.00", "0.00", 0},
        {"-0", 9, "-0", "-0", 0},
        {"0E+2", 9, "0E+2", "0.0E+3", 0},
        {"0E-7", 9, "0E-7", "0.0E-6", 0},
        {"0.000001", 9, "0.000001", "0.000001", 0},
        {"0.0000001", 9, "1E-7", "100E-9", 0},
        {"00012.5000", 9, "12.5000", "12.5000", 0},
        {".5", 9, "0.5", "0.5", 0},
        {"5.", 9, "5", "5", 0},
        {"inf", 9, "Infinity", "Infinity", 0},
        {"-INFINITY", 9, "-Infinity", "-Infinity", 0},
        {"nan", 9, "NaN", "NaN", 0},
        {"-sNaN123", 9, "-sNaN123", "-sNaN123", 0},
        {"NaN0012", 9, "NaN12", "NaN12", 0},
        // More digits than the precision are rounded.
        {"1234567890123", 9, "1.23456789E+12", "1.23456789E+12", kIR},
        {"1.2345678951", 9, "1.23456790", "1.23456790", kIR},
        {"1234567890000", 9, "1.23456789E+12", "1.23456789E+12", DEC_Rounded},
        // Exponents past the range.
        {"1E+1000000000", 9, "Infinity", "Infinity", DEC_Overflow | kIR},
        {"1E+999999999999999999999", 9, "Infinity", "Infinity", DEC_Overflow | kIR},
        {"1E-1000000000", 9, "1E-1000000000", "100E-1000000002", DEC_Subnormal},
        {"1E-1000000010", 9, "0E-1000000007", "0.00E-1000000005", kUnder | DEC_Clamped},
        {"0E+1000000000", 9, "0E+999999999", "0E+999999999", DEC_Clamped},
        {"0E-1000000009", 9, "0E-1000000007", "0.00E-1000000005", DEC_Clamped},
        {"NaN1234", 3, "NaN", "NaN", DEC_Conversion_syntax},
    };
    for (const auto& c : cases) {
        decContext set = context(c.digits);
        Number n;
        decNumberFromString(n.get(), c.in, &set);
        EXPECT_EQ(text(n.get()), c.scientific) << c.in;
        EXPECT_EQ(engText(n.get()), c.engineering) << c.in;
        // Comparing the whole status, and not just testing for the wanted bits, also catches a
        // flag raised without reason.
        EXPECT_EQ(set.status, c.flags) << c.in << ": " << decContextStatusToString(set.status);
    }
}

TEST(DecNumberString, SyntaxErrorsGiveNaN) {
    const char* bad[] = {"",    "+",      "-",    ".",   "1e",   "1e+",  "1.2.3",   " 1",
                         "1 ",  "e5",     "E5",   "Infinit", "infinityy", "NaNx", "sNaN-1", "0x10",
                         "1e+-5", "..1", "1_000", "1,5",  "++1",  "--1",  "1e5.0",  "Inf1"};
    for (const char* s : bad) {
        // A new context for each string is needed because status accumulates; a shared one would
        // hide a string that raises nothing.
        decContext set = context(9);
        Number n;
        decNumberFromString(n.get(), s, &set);
        EXPECT_TRUE(decNumberIsQNaN(n.get())) << s;
        EXPECT_EQ(set.status, uint32_t(DEC_Conversion_syntax)) << s;
    }
    // A counted string stops where it is told to, and a NUL inside it is not a terminator.
    decContext set = context(9);
    Number n;
    // Only the first three of the five characters are read, so the result is 123 and the status
    // stays 0 for the exact comparison below.
    decNumberFromChars(n.get(), "12345", 3, &set);
    EXPECT_EQ(text(n.get()), "123");
    // The literal is split because "\02" would be read as a single octal escape. The three
    // characters are '1', NUL and '2', and the NUL is rejected as a bad character.
    decNumberFromChars(n.get(), "1\0" "2", 3, &set);
    EXPECT_EQ(set.status, uint32_t(DEC_Conversion_syntax));
}

TEST(DecNumberString, InterchangeContextsClampExponents) {
    decContext set;
    decContextDefault(&set, DEC_INIT_DECIMAL64);
    EXPECT_EQ(set.digits, 16);
    EXPECT_EQ(set.emax, 384);
    EXPECT_EQ(set.emin, -383);
    EXPECT_EQ(set.round, DEC_ROUND_HALF_EVEN);
    Number n;
    // With 16 digits and a clamped format the largest exponent a coefficient can have is 384 - 15
    // = 369. The value is kept by padding the 1 with fifteen zeros, which is what DEC_Clamped
    // reports.
    decNumberFromString(n.get(), "1E+384", &set);
    EXPECT_EQ(text(n.get()), "1.000000000000000E+384");
    EXPECT_EQ(set.status, uint32_t(DEC_Clamped));
    set.status = 0;
    // One power of ten more is past emax, and no padding can help, so the result overflows to
    // Infinity.
    decNumberFromString(n.get(), "1E+385", &set);
    EXPECT_EQ(text(n.get()), "Infinity");

    decContextDefault(&set, DEC_INIT_DECIMAL32);
    EXPECT_EQ(set.digits, 7);
    EXPECT_EQ(set.emax, 96);
    decContextDefault(&set, DEC_INIT_DECIMAL128);
    EXPECT_EQ(set.digits, 34);
    EXPECT_EQ(set.emax, 6144);
    // An unknown kind is reported through the status of the context itself.
    decContextDefault(&set, 99);
    EXPECT_EQ(set.status, uint32_t(DEC_Invalid_context));
}

// Both operands are parsed for every operation, so the ones with a single operand carry a valid
// dummy "0" in rhs. For quantize only the exponent of rhs counts, while for rescale its value is
// the exponent: 0.01 and -2 ask for the same two places. The flags are the complete expected
// status.
struct OpCase {
    const char* op;
    const char* lhs;
    const char* rhs;
    int32_t digits;
    decRounding mode;
    const char* result;
    uint32_t flags;
};

void runOp(const OpCase& c) {
    Number a, b, r;
    parse(a, c.lhs);
    parse(b, c.rhs);
    // The operands were parsed at 400 digits, so any rounding to c.digits is the work of the
    // operation under test.
    decContext set = context(c.digits, c.mode);
    std::string op = c.op;
    if (op == "add") decNumberAdd(r.get(), a.get(), b.get(), &set);
    else if (op == "sub") decNumberSubtract(r.get(), a.get(), b.get(), &set);
    else if (op == "mul") decNumberMultiply(r.get(), a.get(), b.get(), &set);
    else if (op == "div") decNumberDivide(r.get(), a.get(), b.get(), &set);
    else if (op == "cmp") decNumberCompare(r.get(), a.get(), b.get(), &set);
    else if (op == "quantize") decNumberQuantize(r.get(), a.get(), b.get(), &set);
    else if (op == "rescale") decNumberRescale(r.get(), a.get(), b.get(), &set);
    else if (op == "reduce") decNumberReduce(r.get(), a.get(), &set);
    else if (op == "integral") decNumberToIntegralValue(r.get(), a.get(), &set);
    else if (op == "exact") decNumberToIntegralExact(r.get(), a.get(), &set);
    else if (op == "plus") decNumberPlus(r.get(), a.get(), &set);
    else if (op == "minus") decNumberMinus(r.get(), a.get(), &set);
    else if (op == "abs") decNumberAbs(r.get(), a.get(), &set);
    else FAIL() << "unknown op " << op;
    EXPECT_EQ(text(r.get()), c.result) << c.op << " " << c.lhs << " " << c.rhs << " p=" << c.digits;
    EXPECT_EQ(set.status, c.flags) << c.op << " " << c.lhs << " " << c.rhs << ": "
                                   << decContextStatusToString(set.status);
    // The same operation in place (result aliasing the left operand) gives the same number.
    if (op != "cmp") {
        // The left operand is parsed again into a number of its own, which the operation then
        // overwrites. Only the digits are compared this time; the status in the second context is
        // not checked.
        Number in;
        parse(in, c.lhs);
        decContext again = context(c.digits, c.mode);
        // Operations without a branch here leave through the final return. Falling through instead
        // would compare the untouched operand with the expected result.
        if (op == "add") decNumberAdd(in.get(), in.get(), b.get(), &again);
        else if (op == "mul") decNumberMultiply(in.get(), in.get(), b.get(), &again);
        else if (op == "div") decNumberDivide(in.get(), in.get(), b.get(), &again);
        else if (op == "quantize") decNumberQuantize(in.get(), in.get(), b.get(), &again);
        else if (op == "reduce") decNumberReduce(in.get(), in.get(), &again);
        else if (op == "integral") decNumberToIntegralValue(in.get(), in.get(), &again);
        else return;
        EXPECT_EQ(text(in.get()), c.result) << "in place: " << c.op << " " << c.lhs << " " << c.rhs;
    }
}

constexpr decRounding HU = DEC_ROUND_HALF_UP;

// Sums and products keep trailing zeros. A sum takes the smaller exponent, so 1E+2 + 1E+4 is 101
// at exponent 2, written 1.01E+4; a product adds the exponents, so 1.20 x 3 is 3.60. If the
// smaller exponent needs too many digits, the zeros are cut to the precision: 0E-10 + 1E+5 gives
// 100000.000 with DEC_Rounded only. An exact quotient aims at the difference of the exponents:
// 2.400 / 2.0 has -3 + 1 = -2 and gives 1.20.
TEST(DecNumberArithmetic, HandCheckedCases) {
    // Overflow depends on the mode: 9E+999999999 x 10 is Infinity when rounding half up, but the
    // largest finite number when rounding down. At the other end 1.5E-999999999 x 1E-8 is 1.5
    // units of the last exponent, -1000000007, and rounds to 2E-1000000007. Quantize refuses to
    // lose leading digits: 123456789 to one decimal place needs ten digits, so at nine the result
    // is NaN with DEC_Invalid_operation.
    const OpCase cases[] = {
        {"add", "1", "1", 9, HU, "2", 0},
        {"add", "12", "7.00", 9, HU, "19.00", 0},
        {"add", "1E+2", "1E+4", 9, HU, "1.01E+4", 0},
        {"add", "1.3", "-1.07", 9, HU, "0.23", 0},
        {"add", "1.3", "-1.30", 9, HU, "0.00", 0},
        {"add", "1.3", "-2.07", 9, HU, "-0.77", 0},
        {"add", "0", "-0", 9, HU, "0", 0},
        {"add", "-0", "-0", 9, HU, "-0", 0},
        {"add", "0", "-0", 9, DEC_ROUND_FLOOR, "-0", 0},
        {"add", "1.3", "-1.3", 9, DEC_ROUND_FLOOR, "-0.0", 0},
        {"add", "999999999", "1", 9, HU, "1.00000000E+9", DEC_Rounded},
        {"add", "0E-10", "1E+5", 9, HU, "100000.000", DEC_Rounded},
        {"add", "1E+5", "0E-2", 9, HU, "100000.00", 0},
        // Far-apart exponents: only the sign of the small operand matters.
        {"add", "1", "1E-100", 9, HU, "1.00000000", kIR},
        {"add", "1", "-1E-100", 9, HU, "1.00000000", kIR},
        {"add", "1", "-1E-100", 9, DEC_ROUND_DOWN, "0.999999999", kIR},
        {"add", "1", "1E-100", 9, DEC_ROUND_UP, "1.00000001", kIR},
        {"add", "1E+999999999", "1E-999999999", 9, HU, "1.00000000E+999999999", kIR},
        {"add", "1E+999999999", "-1E-999999999", 9, DEC_ROUND_FLOOR, "9.99999999E+999999998", kIR},
        {"add", "9.99999999E+999999999", "1E+999999991", 9, HU, "Infinity", DEC_Overflow | kIR},
        {"add", "Inf", "-Inf", 9, HU, "NaN", DEC_Invalid_operation},
        {"add", "Inf", "1", 9, HU, "Infinity", 0},
        {"add", "-1", "-Inf", 9, HU, "-Infinity", 0},
        {"add", "NaN5", "sNaN7", 9, HU, "NaN7", DEC_Invalid_operation},
        {"add", "NaN5", "NaN7", 9, HU, "NaN5", 0},
        {"add", "1", "-NaN", 9, HU, "-NaN", 0},
        {"sub", "1.3", "1.07", 9, HU, "0.23", 0},
        {"sub", "-0", "0", 9, HU, "-0", 0},
        {"sub", "0", "0", 9, HU, "0", 0},
        {"sub", "Inf", "Inf", 9, HU, "NaN", DEC_Invalid_operation},
        {"mul", "1.20", "3", 9, HU, "3.60", 0},
        {"mul", "0.9", "0.8", 9, HU, "0.72", 0},
        {"mul", "0.9", "-0", 9, HU, "-0.0", 0},
        {"mul", "654321", "654321", 9, HU, "4.28135971E+11", kIR},
        {"mul", "Inf", "0", 9, HU, "NaN", DEC_Invalid_operation},
        {"mul", "-Inf", "2", 9, HU, "-Infinity", 0},
        {"mul", "9E+999999999", "10", 9, HU, "Infinity", DEC_Overflow | kIR},
        {"mul", "9E+999999999", "10", 9, DEC_ROUND_DOWN, "9.99999999E+999999999", DEC_Overflow | kIR},
        {"mul", "-9E+999999999", "10", 9, DEC_ROUND_CEILING, "-9.99999999E+999999999", DEC_Overflow | kIR},
        {"mul", "1E-999999999", "1E-10", 9, HU, "0E-1000000007", kUnder | DEC_Clamped},
        {"mul", "1E-999999999", "1E-5", 9, HU, "1E-1000000004", DEC_Subnormal},
        {"mul", "1.5E-999999999", "1E-8", 9, HU, "2E-1000000007", kUnder},
        {"div", "1", "3", 9, HU, "0.333333333", kIR},
        {"div", "2", "3", 9, HU, "0.666666667", kIR},
        {"div", "5", "2", 9, HU, "2.5", 0},
        {"div", "1", "10", 9, HU, "0.1", 0},
        {"div", "12", "12", 9, HU, "1", 0},
        {"div", "8.00", "2", 9, HU, "4.00", 0},
        {"div", "2.400", "2.0", 9, HU, "1.20", 0},
        {"div", "1000", "100", 9, HU, "10", 0},
        {"div", "1000", "1", 9, HU, "1000", 0},
        {"div", "2.40E+6", "2", 9, HU, "1.20E+6", 0},
        {"div", "6", "2.0", 9, HU, "3", 0},
        {"div", "1", "8", 9, HU, "0.125", 0},
        {"div", "2.4", "-1", 9, HU, "-2.4", 0},
        {"div", "0.00", "1", 9, HU, "0.00", 0},
        {"div", "-0", "5", 9, HU, "-0", 0},
        {"div", "1234567890000", "1", 9, HU, "1.23456789E+12", DEC_Rounded},
        {"div", "10", "3", 9, DEC_ROUND_CEILING, "3.33333334", kIR},
        {"div", "-10", "3", 9, DEC_ROUND_CEILING, "-3.33333333", kIR},
        {"div", "1", "0", 9, HU, "Infinity", DEC_Division_by_zero},
        {"div", "-1", "0", 9, HU, "-Infinity", DEC_Division_by_zero},
        {"div", "0", "0", 9, HU, "NaN", DEC_Division_undefined},
        {"div", "1", "Inf", 9, HU, "0E-1000000007", DEC_Clamped},
        {"div", "Inf", "-3", 9, HU, "-Infinity", 0},
        {"div", "Inf", "Inf", 9, HU, "NaN", DEC_Invalid_operation},
        {"cmp", "2.1", "3", 9, HU, "-1", 0},
        {"cmp", "2.1", "2.10", 9, HU, "0", 0},
        {"cmp", "3", "2.1", 9, HU, "1", 0},
        {"cmp", "2.1", "-3", 9, HU, "1", 0},
        {"cmp", "-3", "-2.1", 9, HU, "-1", 0},
        {"cmp", "0", "-0", 9, HU, "0", 0},
        {"cmp", "Inf", "1E+999999999", 9, HU, "1", 0},
        {"cmp", "-Inf", "-Inf", 9, HU, "0", 0},
        {"cmp", "1E-999999999", "1E+999999999", 9, HU, "-1", 0},
        {"cmp", "NaN", "1", 9, HU, "NaN", 0},
        {"cmp", "1", "sNaN", 9, HU, "NaN", DEC_Invalid_operation},
        {"quantize", "2.17", "0.001", 9, HU, "2.170", 0},
        {"quantize", "2.17", "0.01", 9, HU, "2.17", 0},
        {"quantize", "2.17", "0.1", 9, HU, "2.2", kIR},
        {"quantize", "2.17", "1E+0", 9, HU, "2", kIR},
        {"quantize", "2.17", "1E+1", 9, HU, "0E+1", kIR},
        {"quantize", "-0.1", "1", 9, HU, "-0", kIR},
        {"quantize", "-0", "1E+5", 9, HU, "-0E+5", 0},
        {"quantize", "217", "1E+1", 9, HU, "2.2E+2", kIR},
        {"quantize", "217", "1E+2", 9, HU, "2E+2", kIR},
        {"quantize", "123456789", "1E-1", 9, HU, "NaN", DEC_Invalid_operation},
        {"quantize", "1", "1E+999999999", 9, HU, "0E+999999999", kIR},
        {"quantize", "1", "1E-1000000008", 9, HU, "NaN", DEC_Invalid_operation},
        {"rescale", "1", "1000000000", 9, HU, "NaN", DEC_Invalid_operation},
        {"quantize", "-Inf", "Inf", 9, HU, "-Infinity", 0},
        {"quantize", "2", "Inf", 9, HU, "NaN", DEC_Invalid_operation},
        {"quantize", "0.0001", "1E-1000000000", 9, HU, "NaN", DEC_Invalid_operation},
        {"rescale", "2.17", "-2", 9, HU, "2.17", 0},
        {"rescale", "2.17", "-1", 9, HU, "2.2", kIR},
        {"rescale", "2.17", "1", 9, HU, "0E+1", kIR},
        {"rescale", "2.17", "0.5", 9, HU, "NaN", DEC_Invalid_operation},
        {"reduce", "2.1", "0", 9, HU, "2.1", 0},
        {"reduce", "-2.0", "0", 9, HU, "-2", 0},
        {"reduce", "1.200", "0", 9, HU, "1.2", 0},
        {"reduce", "-120", "0", 9, HU, "-1.2E+2", 0},
        {"reduce", "120.00", "0", 9, HU, "1.2E+2", 0},
        {"reduce", "0.00", "0", 9, HU, "0", 0},
        {"reduce", "-0E+5", "0", 9, HU, "-0", 0},
        {"reduce", "1234567890", "0", 9, HU, "1.23456789E+9", DEC_Rounded},
        {"integral", "2.1", "0", 9, HU, "2", 0},
        {"integral", "100", "0", 9, HU, "100", 0},
        {"integral", "100.0", "0", 9, HU, "100", 0},
        {"integral", "101.5", "0", 9, HU, "102", 0},
        {"integral", "-101.5", "0", 9, HU, "-102", 0},
        {"integral", "10E+5", "0", 9, HU, "1.0E+6", 0},
        {"integral", "7.89E+77", "0", 9, HU, "7.89E+77", 0},
        {"integral", "-Inf", "0", 9, HU, "-Infinity", 0},
        {"integral", "0.5", "0", 9, DEC_ROUND_HALF_EVEN, "0", 0},
        {"integral", "-0.5", "0", 9, DEC_ROUND_HALF_EVEN, "-0", 0},
        {"integral", "-0.5", "0", 9, HU, "-1", 0},
        {"integral", "9.9", "0", 9, DEC_ROUND_CEILING, "10", 0},
        {"integral", "sNaN3", "0", 9, HU, "NaN3", DEC_Invalid_operation},
        {"exact", "2.1", "0", 9, HU, "2", kIR},
        {"exact", "2.0", "0", 9, HU, "2", DEC_Rounded},
        {"exact", "2", "0", 9, HU, "2", 0},
        {"plus", "-0", "0", 9, HU, "0", 0},
        {"plus", "1.2345678951", "0", 9, HU, "1.23456790", kIR},
        {"plus", "-Inf", "0", 9, HU, "-Infinity", 0},
        {"minus", "1.3", "0", 9, HU, "-1.3", 0},
        {"minus", "-1.3", "0", 9, HU, "1.3", 0},
        {"minus", "0", "0", 9, HU, "0", 0},
        {"minus", "0.00", "0", 9, DEC_ROUND_FLOOR, "-0.00", 0},
        {"abs", "-100", "0", 9, HU, "100", 0},
        {"abs", "-0", "0", 9, HU, "0", 0},
        {"abs", "-Inf", "0", 9, HU, "Infinity", 0},
        {"abs", "-NaN8", "0", 9, HU, "-NaN8", 0},
    };
    for (const auto& c : cases) runOp(c);
}

// Every mode on ties, on both sides of a tie, with both signs, and with carries into a new
// digit; rounded to three digits by plus (precision) and to 1E-2 by quantize.
TEST(DecNumberRounding, EveryModeAndTie) {
    // The order has to match the columns of both tables, because one index m selects the mode and
    // the expected text.
    const decRounding modes[] = {DEC_ROUND_CEILING, DEC_ROUND_UP,   DEC_ROUND_HALF_UP, DEC_ROUND_HALF_EVEN,
                                 DEC_ROUND_HALF_DOWN, DEC_ROUND_DOWN, DEC_ROUND_FLOOR,   DEC_ROUND_05UP};
    // 12.45 is a tie between 12.4 and 12.5; half-even takes 12.4 because its last digit is even,
    // and for 12.35 it takes 12.4 for the same reason. The last mode, 05up, moves away from zero
    // only if the last kept digit is 0 or 5, so 10.01 becomes 10.1 while 12.349 stays at 12.3. A
    // carry out of three digits raises the exponent: 999.5 gives 1.00E+3.
    const struct {
        const char* in;
        const char* out[8];  // ceiling, up, half-up, half-even, half-down, down, floor, 05up
    } cases[] = {
        {"12.35", {"12.4", "12.4", "12.4", "12.4", "12.3", "12.3", "12.3", "12.3"}},
        {"12.45", {"12.5", "12.5", "12.5", "12.4", "12.4", "12.4", "12.4", "12.4"}},
        {"12.451", {"12.5", "12.5", "12.5", "12.5", "12.5", "12.4", "12.4", "12.4"}},
        {"12.349", {"12.4", "12.4", "12.3", "12.3", "12.3", "12.3", "12.3", "12.3"}},
        {"-12.35", {"-12.3", "-12.4", "-12.4", "-12.4", "-12.3", "-12.3", "-12.4", "-12.3"}},
        {"-12.45", {"-12.4", "-12.5", "-12.5", "-12.4", "-12.4", "-12.4", "-12.5", "-12.4"}},
        {"-12.349", {"-12.3", "-12.4", "-12.3", "-12.3", "-12.3", "-12.3", "-12.4", "-12.3"}},
        {"10.01", {"10.1", "10.1", "10.0", "10.0", "10.0", "10.0", "10.0", "10.1"}},
        {"10.51", {"10.6", "10.6", "10.5", "10.5", "10.5", "10.5", "10.5", "10.6"}},
        {"-10.51", {"-10.5", "-10.6", "-10.5", "-10.5", "-10.5", "-10.5", "-10.6", "-10.6"}},
        {"999.5", {"1.00E+3", "1.00E+3", "1.00E+3", "1.00E+3", "999", "999", "999", "999"}},
        {"-999.5", {"-999", "-1.00E+3", "-1.00E+3", "-1.00E+3", "-999", "-999", "-1.00E+3", "-999"}},
        {"9.995", {"10.0", "10.0", "10.0", "10.0", "9.99", "9.99", "9.99", "9.99"}},
        {"0.0001235", {"0.000124", "0.000124", "0.000124", "0.000124", "0.000123", "0.000123",
                       "0.000123", "0.000123"}},
        {"1.00", {"1.00", "1.00", "1.00", "1.00", "1.00", "1.00", "1.00", "1.00"}},
    };
    for (const auto& c : cases) {
        Number a, r;
        parse(a, c.in);
        for (int m = 0; m < 8; ++m) {
            // Each mode gets a new context, so the status compared below belongs to this one
            // rounding.
            decContext set = context(3, modes[m]);
            decNumberPlus(r.get(), a.get(), &set);
            EXPECT_EQ(text(r.get()), c.out[m]) << c.in << " mode " << m;
            // The row 1.00 fits in three digits and loses nothing. Each of the other rows drops a
            // nonzero digit, so both flags are due in every mode, even where the kept digits don't
            // change. A new exact row would need this condition extended.
            bool exact = std::string(c.in) == "1.00";
            EXPECT_EQ(set.status, exact ? 0u : kIR) << c.in << " mode " << m;
        }
    }
    // Here the exponent is fixed and the coefficient may grow: 99.999 rounds up to 100.00, five
    // digits, where plus at three digits would have to raise the exponent. A negative value that
    // rounds to zero keeps its sign, as -0.0049 does in becoming -0.00.
    const struct {
        const char* in;
        const char* out[8];
    } quantized[] = {
        {"9.995", {"10.00", "10.00", "10.00", "10.00", "9.99", "9.99", "9.99", "9.99"}},
        {"-9.995", {"-9.99", "-10.00", "-10.00", "-10.00", "-9.99", "-9.99", "-10.00", "-9.99"}},
        {"1.005", {"1.01", "1.01", "1.01", "1.00", "1.00", "1.00", "1.00", "1.01"}},
        {"0.125", {"0.13", "0.13", "0.13", "0.12", "0.12", "0.12", "0.12", "0.12"}},
        {"0.0049", {"0.01", "0.01", "0.00", "0.00", "0.00", "0.00", "0.00", "0.01"}},
        {"-0.0049", {"-0.00", "-0.01", "-0.00", "-0.00", "-0.00", "-0.00", "-0.01", "-0.01"}},
        {"99.999", {"100.00", "100.00", "100.00", "100.00", "100.00", "99.99", "99.99", "99.99"}},
    };
    // Only the exponent -2 of this number matters; its coefficient has no influence on the result.
    Number ref;
    parse(ref, "1E-2");
    for (const auto& c : quantized) {
        Number a, r;
        parse(a, c.in);
        for (int m = 0; m < 8; ++m) {
            // Nine digits are more than any result in the table needs, so the rounding comes from
            // the requested exponent and not from the precision.
            decContext set = context(9, modes[m]);
            decNumberQuantize(r.get(), a.get(), ref.get(), &set);
            EXPECT_EQ(text(r.get()), c.out[m]) << c.in << " mode " << m;
            EXPECT_EQ(set.status, kIR) << c.in << " mode " << m;
        }
    }
}

TEST(DecNumberIntegers, ConversionsAndRange) {
    Number n;
    decContext set = context(9);
    // The conversions from integers return the number they were given, so they can be nested in
    // text(). The minimum is the delicate value, because its magnitude, 2147483648, does not fit
    // in a positive int32_t; INT64_MIN below is the same case at 64 bits.
    EXPECT_EQ(text(decNumberFromInt32(n.get(), INT32_MIN)), "-2147483648");
    EXPECT_EQ(decNumberToInt32(n.get(), &set), INT32_MIN);
    EXPECT_EQ(text(decNumberFromUInt32(n.get(), UINT32_MAX)), "4294967295");
    EXPECT_EQ(decNumberToUInt32(n.get(), &set), UINT32_MAX);
    EXPECT_EQ(text(decNumberFromInt64(n.get(), INT64_MIN)), "-9223372036854775808");
    // One context served both conversions back, so a flag from either would show here.
    EXPECT_EQ(set.status, 0u);

    // A refused conversion returns 0, the same as a converted zero, and only the status tells them
    // apart; that is why each row says which conversions are valid. 2147483648 is one past
    // INT32_MAX but fits in uint32_t, -1 is the reverse case, and -0 is accepted by both.
    const struct {
        const char* in;
        int32_t asInt32;
        uint32_t asUInt32;
        bool int32Valid, uint32Valid;
    } cases[] = {
        {"0", 0, 0, true, true},
        {"-0", 0, 0, true, true},
        {"2147483647", INT32_MAX, 2147483647u, true, true},
        {"2147483648", 0, 2147483648u, false, true},
        {"-2147483649", 0, 0, false, false},
        {"4294967296", 0, 0, false, false},
        {"-1", -1, 0, true, false},
        {"1.0", 0, 0, false, false},  // exponent must be 0
        {"1E+1", 0, 0, false, false},
        {"000000000000000000000000000000000001", 1, 1, true, true},
        {"Inf", 0, 0, false, false},
        {"NaN", 0, 0, false, false},
    };
    for (const auto& c : cases) {
        parse(n, c.in);
        decContext s = context(9);
        EXPECT_EQ(decNumberToInt32(n.get(), &s), c.asInt32) << c.in;
        EXPECT_EQ(s.status, c.int32Valid ? 0u : uint32_t(DEC_Invalid_operation)) << c.in;
        // Status accumulates, so without this reset a refused signed conversion would be counted
        // against the unsigned one, as with 2147483648.
        s.status = 0;
        EXPECT_EQ(decNumberToUInt32(n.get(), &s), c.asUInt32) << c.in;
        EXPECT_EQ(s.status, c.uint32Valid ? 0u : uint32_t(DEC_Invalid_operation)) << c.in;
    }
}

// Zeros of a whole number with exponent 0 are kept, so 1200 stays as it is. With a fraction the
// removal stops at exponent 0: 1200E-1 is 120.0 and becomes 120. With a positive exponent all
// trailing zeros go, so 1200E+1 becomes 12 at exponent 3, written 1.2E+4. A zero of any exponent
// becomes a plain 0 and keeps its sign.
TEST(DecNumberTrim, RemovesOnlyInsignificantZeros) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"12.300", "12.3"}, {"1200", "1200"}, {"1200E+1", "1.2E+4"}, {"1200E-1", "120"},
        {"0.000", "0"},     {"-0E+3", "-0"},  {"1.0001", "1.0001"}, {"Inf", "Infinity"},
    };
    for (const auto& c : cases) {
        Number n;
        parse(n, c.in);
        EXPECT_EQ(text(decNumberTrim(n.get())), c.out) << c.in;
    }
}

// Digit-by-digit construction can leave leading zeros in a coefficient; operations read the
// value regardless (a divisor of 000 is still zero, not an endless division).
TEST(DecNumberArithmetic, LeadingZerosInOperands) {
    Number two, zero, six, r;
    // The units run from the least significant digit upward, one digit in each, so 2, 0, 0 with a
    // count of 3 stands for 002. The exponent and sign are left as a new Number has them. Parsing
    // "002" would not do, since the conversion strips leading zeros.
    two.get()->digits = 3;
    two.get()->lsu()[0] = 2;
    two.get()->lsu()[1] = 0;
    two.get()->lsu()[2] = 0;
    zero.get()->digits = 3;
    memset(zero.get()->lsu(), 0, 3);
    parse(six, "6");
    decContext set = context(9);
    EXPECT_EQ(text(two.get()), "2");
    EXPECT_EQ(text(decNumberDivide(r.get(), six.get(), two.get(), &set)), "3");
    EXPECT_EQ(text(decNumberMultiply(r.get(), six.get(), two.get(), &set)), "12");
    EXPECT_EQ(text(decNumberAdd(r.get(), six.get(), two.get(), &set)), "8");
    EXPECT_EQ(text(decNumberCompare(r.get(), two.get(), six.get(), &set)), "-1");
    // This check comes before the division by zero, whose flag would stay in the status from then
    // on.
    EXPECT_EQ(set.status, 0u);
    EXPECT_EQ(text(decNumberDivide(r.get(), six.get(), zero.get(), &set)), "Infinity");
    EXPECT_EQ(set.status, uint32_t(DEC_Division_by_zero));
}

TEST(DecContext, StatusAndTraps) {
    // The handler below captures nothing, so it can only reach a variable with static storage. The
    // assignment that follows resets it when the test is repeated in one process.
    static uint32_t trapped;
    trapped = 0;
    decContext set = context(9);
    set.traps = DEC_Division_by_zero;
    set.trapHandler = [](decContext*, uint32_t conditions) { trapped |= conditions; };
    Number a, b, r;
    parse(a, "1");
    parse(b, "3");
    // 1/3 records DEC_Inexact and DEC_Rounded in the status without calling the handler, and both
    // are still there for the checks after the second division.
    decNumberDivide(r.get(), a.get(), b.get(), &set);
    EXPECT_EQ(trapped, 0u);  // inexact is not trapped
    parse(b, "0");
    decNumberDivide(r.get(), a.get(), b.get(), &set);
    EXPECT_EQ(trapped, uint32_t(DEC_Division_by_zero));
    EXPECT_EQ(decContextTestStatus(&set, kIR | DEC_Division_by_zero), kIR | DEC_Division_by_zero);
    // Three flags are set at this point and the text names the error. Once that one is cleared the
    // text is "Inexact", although DEC_Rounded is set as well.
    EXPECT_STREQ(decContextStatusToString(set.status), "Division by zero");
    decContextClearStatus(&set, DEC_Division_by_zero);
    EXPECT_STREQ(decContextStatusToString(set.status), "Inexact");
    EXPECT_STREQ(decContextStatusToString(0), "No status");

    // DEC_ROUND_MAX is one past the last mode, so the context has to keep the half-up rounding it
    // got from context().
    decContextSetRounding(&set, DEC_ROUND_MAX);  // ignored
    EXPECT_EQ(decContextGetRounding(&set), DEC_ROUND_HALF_UP);

    // An invalid context is refused with a NaN.
    decContext bad = context(9);
    // A precision of 0 digits is out of range. The operand is an ordinary 1, so the NaN can only
    // come from the context.
    bad.digits = 0;
    decNumberAdd(r.get(), a.get(), a.get(), &bad);
    EXPECT_TRUE(decNumberIsNaN(r.get()));
    EXPECT_EQ(bad.status, uint32_t(DEC_Invalid_context));
}

// Independent oracle: exact 128-bit results, rounded to a precision by plain integer arithmetic.
typedef __int128 Int128;

// The standard library has no std::to_string for __int128, so the digits are taken from the low
// end and put in front of each other. The do-while writes "0" for zero, where a plain while would
// give an empty string.
std::string int128Text(Int128 v) {
    bool neg = v < 0;
    unsigned __int128 m = neg ? (unsigned __int128)(-v) : (unsigned __int128)v;
    std::string s;
    do {
        s.insert(s.begin(), char('0' + int(m % 10)));
        m /= 10;
    } while (m != 0);
    return neg ? "-" + s : s;
}

// The decimal text of coefficient x 10^exponent in the form decNumber writes it.
std::string expected(Int128 coefficient, int exponent, bool negativeZero) {
    Number n;
    // The string conversion supplies decNumber's own notation, so results can be compared as text.
    // This makes the oracle depend on the conversions, which have their own tests above, but on
    // none of the arithmetic.
    std::string s = int128Text(coefficient) + "E" + std::to_string(exponent);
    // An integer zero has no sign, so the caller asks for one: coefficient 0 at exponent -3 is
    // parsed as "-0E-3" and comes back as "-0.000".
    if (coefficient == 0 && negativeZero) s = "-" + s;
    // An Int128 has at most 39 digits, so 200 leave the value unrounded.
    decContext wide = context(200);
    decNumberFromString(n.get(), s.c_str(), &wide);
    return text(n.get());
}

// The result fits for k up to 38; for k = 0 it is 1, which leaves a coefficient unscaled.
Int128 pow10(int k) {
    Int128 p = 1;
    while (k-- > 0) p *= 10;
    return p;
}

// Zero counts as one digit, so roundedOracle() returns it unchanged at any precision.
int digitCount(Int128 v) {
    if (v < 0) v = -v;
    int n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

// Rounds the exact value to `digits` digits by the rule of `mode`; returns the text.
std::string roundedOracle(Int128 value, int exponent, int digits, decRounding mode, bool* inexact) {
    // For 12345 at three digits, drop is 2 and unit is 100, so kept is 123 and rest is 45. Twice
    // the rest, 90, is below 100, so half-up leaves 123 and the exponent grows by 2, giving
    // 1.23E+4.
    int n = digitCount(value);
    *inexact = false;
    if (n <= digits) return expected(value, exponent, false);
    int drop = n - digits;
    bool neg = value < 0;
    // Working on the magnitude makes most modes the same for both signs; only ceiling and floor
    // look at neg below.
    Int128 mag = neg ? -value : value;
    Int128 unit = pow10(drop);
    Int128 kept = mag / unit, rest = mag % unit;
    *inexact = rest != 0;
    // Comparing twice the remainder with the unit finds a tie without any fraction: for 12350 at
    // three digits it is 2 x 50 = 100, exactly the unit.
    Int128 twice = rest * 2;
    bool away = false;
    if (rest != 0) {
        // A remainder of zero never gets here, since an exact value must not move in any mode, not
        // even up or ceiling.
        switch (mode) {
        case DEC_ROUND_CEILING: away = !neg; break;
        case DEC_ROUND_FLOOR: away = neg; break;
        case DEC_ROUND_UP: away = true; break;
        case DEC_ROUND_DOWN: away = false; break;
        case DEC_ROUND_HALF_UP: away = twice >= unit; break;
        case DEC_ROUND_HALF_DOWN: away = twice > unit; break;
        case DEC_ROUND_HALF_EVEN: away = twice > unit || (twice == unit && kept % 2 == 1); break;
        case DEC_ROUND_05UP: away = kept % 10 == 0 || kept % 10 == 5; break;
        default: break;
        }
    }
    if (away) ++kept;
    int e = exponent + drop;
    // Adding one can only lengthen the coefficient when every kept digit was 9. It is then a power
    // of ten, so the division loses nothing: 999 becomes 1000, then 100 with the exponent one
    // higher.
    if (digitCount(kept) > digits) {
        kept /= 10;
        ++e;
    }
    return expected(neg ? -kept : kept, e, false);
}

TEST(DecNumberArithmetic, RandomAgainstExactIntegers) {
    // The seed is fixed and the standard defines this generator's output, so a failing case comes
    // back on every run.
    std::mt19937_64 random(20240601);
    // The length is drawn first, so short numbers turn up as often as long ones; drawing a value
    // below 10^18 directly would give almost only long ones. Values have up to 18 digits and
    // exponents run from -4 to 4.
    auto operand = [&](Int128* value, int* exponent) {
        int digits = 1 + int(random() % 18);
        uint64_t v = random() % uint64_t(pow10(digits));
        *value = (random() & 1) ? -Int128(v) : Int128(v);
        *exponent = int(random() % 9) - 4;
    };
    for (int i = 0; i < 4000; ++i) {
        Int128 a, b;
        int ea, eb;
        operand(&a, &ea);
        operand(&b, &eb);
        Number x, y, r;
        parse(x, (int128Text(a) + "E" + std::to_string(ea)).c_str());
        parse(y, (int128Text(b) + "E" + std::to_string(eb)).c_str());
        // The sum is formed at the smaller exponent, so both terms are integers. For 5E+2 + 3E-1,
        // e is -1 and the sum is 5 x 1000 + 3 = 5003, or 500.3.
        int e = ea < eb ? ea : eb;
        // The exponents differ by at most 8, so each scaled term stays below 10^26, and the
        // product below stays under 10^36. Both fit in an Int128, which reaches about 1.7 x 10^38;
        // wider operands would have to respect that.
        Int128 sum = a * pow10(ea - e) + b * pow10(eb - e);
        Int128 product = a * b;
        decRounding mode = decRounding(random() % DEC_ROUND_MAX);
        // Products can have 36 digits and sums 27, so a precision from 1 to 30 gives both rounded
        // and exact results.
        int digits = 1 + int(random() % 30);
        // Exact at a precision wide enough; rounded like the oracle at a narrow one.
        decContext wide = context(60, mode);
        decNumberAdd(r.get(), x.get(), y.get(), &wide);
        // The sign of a zero sum depends on the operands and the mode, which the integer oracle
        // does not model; the hand-checked cases cover it.
        if (sum != 0) {
            ASSERT_EQ(text(r.get()), expected(sum, e, false)) << text(x.get()) << " + " << text(y.get());
        }
        decNumberMultiply(r.get(), x.get(), y.get(), &wide);
        // A zero product still takes its sign from the operands. A drawn zero is never negative,
        // so comparing a and b with 0 gives the signs that x and y really have: 0 times -5 has to
        // give a negative zero.
        ASSERT_EQ(text(r.get()), expected(product, ea + eb, (a < 0) != (b < 0)))
            << text(x.get()) << " * " << text(y.get());
        // 60 digits hold every sum and product, so not even DEC_Rounded may be raised.
        EXPECT_EQ(wide.status, 0u);

        bool inexact;
        decContext narrow = context(digits, mode);
        decNumberAdd(r.get(), x.get(), y.get(), &narrow);
        if (sum != 0) {
            // roundedOracle() sets inexact while the expected text is computed, so the flag can
            // only be checked after this comparison.
            ASSERT_EQ(text(r.get()), roundedOracle(sum, e, digits, mode, &inexact))
                << text(x.get()) << " + " << text(y.get()) << " p=" << digits << " mode " << mode;
            EXPECT_EQ((narrow.status & DEC_Inexact) != 0, inexact);
        }
        // Without the reset an inexact sum would make an exact product look inexact as well.
        narrow.status = 0;
        decNumberMultiply(r.get(), x.get(), y.get(), &narrow);
        // The oracle writes zeros without a sign, so zero products are left to the wide check
        // above.
        if (product != 0) {
            ASSERT_EQ(text(r.get()), roundedOracle(product, ea + eb, digits, mode, &inexact))
                << text(x.get()) << " * " << text(y.get()) << " p=" << digits << " mode " << mode;
            EXPECT_EQ((narrow.status & DEC_Inexact) != 0, inexact);
        }
        // Division checked through multiplication: q * b must come back to a when exact.
        if (b != 0) {
            decContext div = context(40, mode);
            decNumberDivide(r.get(), x.get(), y.get(), &div);
            // A rounded quotient such as 1/3 would not multiply back to the dividend, so only
            // exact quotients are checked.
            if (!(div.status & DEC_Inexact)) {
                Number back;
                // The quotient has at most 40 digits and the divisor 18, so 80 digits hold their
                // product exactly.
                decContext check = context(80, mode);
                decNumberMultiply(back.get(), r.get(), y.get(), &check);
                // The comparison is by value because the product may come back with another
                // exponent than x, for example 1.0 for 1. Its result, 0 when they are equal,
                // replaces the product in back.
                decNumberCompare(back.get(), back.get(), x.get(), &check);
                ASSERT_TRUE(decNumberIsZero(back.get())) << text(x.get()) << " / " << text(y.get());
            }
        }
    }
}

}  // namespace
