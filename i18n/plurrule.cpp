// Plural rules: operands, the parsed form and its evaluation, the description parser, locale
// data, samples and equality (overview in plurrule.h and plurrule_impl.h).
//
// Evaluation walks the linked rule lists directly; the only per-call work beyond that is
// computing the operands of a double, which has a fast path for integers and for short
// fractions (the common inputs) and falls back to DigitList's shortest digits otherwise.
#include "plurrule.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "cmemory.h"
#include "digitlst.h"
#include "plurrule_impl.h"
#include "putil.h"
#include "uinvchar.h"
#include "uloc.h"
#include "umutex.h"
#include "ures.h"

// Chooses a plural keyword for a number by testing it against a list of parsed rules. Text goes
// through Parser into a RuleChain of keywords, whose alternatives (or) consist of constraints
// (and); a number goes through PluralOperands, which splits it into the operands those constraints
// test. select walks the list and returns the keyword of the first rule that holds, or "other".
// Rule text comes from the caller or, in forLocale, from the bundle "plurals". Sample values are
// derived from the same list on first request, under a mutex, and dropped when the object's rules
// are replaced.
ORV_NAMESPACE_BEGIN

namespace {

const char16_t gOther[] = u"other";
// A bare n sets no range, so its constraint holds for whole numbers. A fraction fails it in
// isFulfilled, but select then falls back to the same keyword, so this rule gives "other" for
// both.
const char16_t gDefaultRule[] = u"other: n";

// The table stops at 10^22 because that is the last power of ten a double holds exactly;
// readDouble and shortestFraction depend on exact entries for correct rounding.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// Below this every integer is a double, so products and differences of such integers are exact.
constexpr double kTwo53 = 9007199254740992.0;
// f and t are kept modulo 10^18: their last digits are what the moduli of the data look at.
constexpr int64_t kTenTo17 = 100000000000000000LL;
// Range values above this are refused: they would be beyond both f's digits and exact doubles.
constexpr int64_t kMaxValue = 999999999999999999LL;
// Upper end given to a range when its operator is read, before a number replaces it. In the
// classic dialect it can stay: "n in 5" without a list means 5 up to this value, while closeRange
// narrows "n = 5" to 5..5.
constexpr int64_t kRangeOpen = INT32_MAX;

// Sample scan: at most this many halves are tried, whatever the repeat limit.
constexpr int32_t kMaxSampleScan = 16384;
// Equality scans every integer below the repeat limit up to this, then only the named values.
constexpr int64_t kEqualityScan = 65536;
// Sample values longer than this are refused (the data's longest is 11 characters).
constexpr int32_t kMaxSampleText = 40;

// copySamples holds this while it builds the sample arrays on first use and while it copies from
// them, so that two threads asking the same const object for samples do not build them twice.
UMutex gPluralRulesMutex;

// Dropping the leading digit before the shift keeps the result below 10^18, so it cannot overflow:
// 999999999999999999 followed by 5 becomes 999999999999999995.
inline int64_t appendDigit(int64_t value, int32_t digit) { return (value % kTenTo17) * 10 + digit; }

inline bool isAsciiDigit(UChar c) { return c >= u'0' && c <= u'9'; }
inline bool isAsciiLetter(UChar c) { return c >= u'a' && c <= u'z'; }
// The letter n is absent because nextToken has it among the reserved words, with a token type of
// its own.
inline bool isOperandLetter(UChar c) {
    return c == u'i' || c == u'f' || c == u't' || c == u'v' || c == u'w' || c == u'c' || c == u'e';
}
// Characters some token is made of; every other one is an illegal character.
inline bool isTokenChar(UChar c) {
    // Used where a sample list goes wrong, to tell U_ERR_UNEXPECTED_TOKEN (a known character in
    // the wrong place) from U_ERR_ILLEGAL_CHARACTER. A character added to the syntax in nextToken
    // belongs here too.
    return isAsciiLetter(c) || isAsciiDigit(c) || c == u' ' || c == u'.' || c == u':' || c == u';' || c == u',' ||
           c == u'=' || c == u'!' || c == u'%' || c == u'@' || c == u'~' || c == 0x2026;
}

}  // namespace

// ---- operands ----

/** Fills operands from decimal digits; shared by the double and the text forms. */
class PluralOperandsBuilder {
public:
    // digits[0, count) are digit values with the point `decimalAt` places from the left (it may
    // lie before or after them); the fraction is padded with zeros to `visible` digits.
    static void setFraction(PluralOperands& x, const uint8_t* digits, int32_t count, int64_t decimalAt,
                            int32_t visible) {
        // "1.50" arrives as digits 1, 5, 0 with the point at 1: first is 1, shown 2 and last 2, so
        // f = 50, t = 5, v = 2 and w = 1. The value 0.05 may arrive as the single digit 5 with the
        // point at -1; then first is 0 but shown is 2, which counts the zero that is not in the
        // array.
        const int32_t first = decimalAt > 0 ? (decimalAt < count ? int32_t(decimalAt) : count) : 0;
        const int64_t shown = count - decimalAt > 0 ? count - decimalAt : 0;
        int32_t last = count;  // one past the last non-zero fraction digit
        while (last > first && digits[last - 1] == 0) --last;
        int64_t f = 0, t = 0;
        for (int32_t p = first; p < count; ++p) f = appendDigit(f, digits[p]);
        for (int32_t p = first; p < last; ++p) t = appendDigit(t, digits[p]);
        // count - last is the number of trailing zeros, which w leaves out and v keeps. With no
        // non-zero fraction digit w is 0, and setIntegerPart takes that as the sign of a whole
        // number.
        x.fW = last > first ? int32_t(shown - (count - last)) : 0;
        int64_t v = shown;
        if (visible > v) {
            // Padding zeros: after 18 of them f is 0 modulo 10^18.
            for (int64_t k = v; k < visible && k < v + 19; ++k) f = appendDigit(f, 0);
            v = visible;
        }
        // The point can lie very far to the left after a large exponent, so v is counted in 64
        // bits and pinned rather than wrapped to a negative count.
        x.fV = v > INT32_MAX ? INT32_MAX : int32_t(v);
        x.fF = f;
        x.fT = t;
    }

    // The shortest or rounded digits of a double: at most 17.
    static void setFromDigitList(PluralOperands& x, const DigitList& d, int32_t visible) {
        uint8_t digits[32];
        int32_t count = d.getCount();
        if (count > 32) count = 32;
        for (int32_t k = 0; k < count; ++k) digits[k] = d.getDigitValue(k);
        setFraction(x, digits, count, d.getDecimalAt(), visible);
    }

    // The absolute value of digits[0, count) times 10^exponent, correctly rounded.
    // The text is well-formed, so only an allocation for a long one can fail.
    static void readDouble(const char* digits, int32_t count, int64_t exponent, char* scratch, size_t capacity,
                           double& result, UErrorCode& status) {
        if (U_FAILURE(status)) return;
        // Fast path: up to 15 digits are an exact double, and so is 10^k up to 22; one correctly
        // rounded operation of the two is the correctly rounded value.
        if (count <= 15 && exponent >= -22 && exponent <= 22) {
            // Fifteen digits stay below 10^15 and therefore below 2^53, so the loop accumulates
            // without rounding; the one multiplication or division after it is the only step that
            // rounds.
            double coefficient = 0;
            for (int32_t k = 0; k < count; ++k) coefficient = coefficient * 10 + (digits[k] - '0');
            result = exponent >= 0 ? coefficient * kPow10[exponent] : coefficient / kPow10[-exponent];
            return;
        }
        // The digits are copied because the exponent is written straight after them, and the
        // caller still needs its own copy. The scratch area must hold 32 bytes more than the
        // digits, which covers "E", a signed 64-bit exponent and the terminator.
        memcpy(scratch, digits, size_t(count));
        const int written = snprintf(scratch + count, capacity - size_t(count), "E%lld", (long long)exponent);
        DigitList value;
        value.set(scratch, count + written, status);
        // The caller has already checked the form, so a refusal by DigitList is reported as a
        // syntax error, while a lack of memory keeps its own code so that callers can tell the two
        // apart.
        if (U_FAILURE(status) && status != U_ERR_MEMORY_ALLOCATION) status = U_ERR_DECIMAL_NUMBER_SYNTAX;
        result = U_SUCCESS(status) ? fabs(value.getDouble()) : 0.0;
    }

    // Reads "[-]D+[.D+][(c|e)D+]" into x: U_ERR_DECIMAL_NUMBER_SYNTAX when the text is not of
    // that form, U_ERR_MEMORY_ALLOCATION when a long one finds no room.
    static UErrorCode parse(PluralOperands& x, const char* s, int32_t length) {
        // Works in two phases: a scan that checks the form and records where the parts lie,
        // without touching x, then the conversion. The length is tested before each character is
        // read, so the text needs no terminator.
        constexpr UErrorCode kSyntax = U_ERR_DECIMAL_NUMBER_SYNTAX;
        int32_t p = 0;
        const bool negative = p < length && s[p] == '-';
        if (negative) ++p;
        const int32_t intStart = p;
        while (p < length && s[p] >= '0' && s[p] <= '9') ++p;
        const int32_t intEnd = p;
        // At least one integer digit is required, so ".5" is refused, as is "1." below.
        if (intEnd == intStart) return kSyntax;
        int32_t fracStart = p, fracEnd = p;
        if (p < length && s[p] == '.') {
            fracStart = ++p;
            while (p < length && s[p] >= '0' && s[p] <= '9') ++p;
            fracEnd = p;
            if (fracEnd == fracStart) return kSyntax;
        }
        int32_t exponent = 0;
        if (p < length && (s[p] == 'c' || s[p] == 'e' || s[p] == 'C' || s[p] == 'E')) {
            const int32_t expStart = ++p;
            while (p < length && s[p] >= '0' && s[p] <= '9') {
                // Nine exponent digits are the most accepted, which keeps the value at or below
                // 999999999 and inside 32 bits.
                if (p - expStart == 9) return kSyntax;
                exponent = exponent * 10 + (s[p] - '0');
                ++p;
            }
            if (p == expStart) return kSyntax;
        }
        if (p != length) return kSyntax;

        int32_t lead = intStart;  // leading zeros of the integer digits say nothing
        while (lead < intEnd && s[lead] == '0') ++lead;
        // The exponent moves the point instead of scaling a number: "1.2c3" has the digits 1, 2
        // and the point at 1 + 3 = 4. That lies past both digits, so the integer part is 1200 and
        // no fraction digit remains visible.
        const int32_t intCount = intEnd - lead, fracCount = fracEnd - fracStart;
        const int32_t count = intCount + fracCount;
        const int64_t decimalAt = int64_t(intCount) + exponent;

        // The digits (kept as written) and a scratch text for DigitList ("12345E-3").
        char stackBuffer[160];
        // One block serves both copies: the first half holds the digits, the second the scratch
        // text. Up to 48 digits fit the stack buffer, since 2 * (48 + 32) = 160; longer texts take
        // the heap and are freed below on success and on failure alike.
        const size_t capacity = size_t(count) + 32;
        char* buffer = 2 * capacity <= sizeof stackBuffer ? stackBuffer : static_cast<char*>(uprv_malloc(2 * capacity));
        if (buffer == nullptr) return U_ERR_MEMORY_ALLOCATION;
        char* digits = buffer;
        char* scratch = buffer + capacity;
        int32_t n = 0;
        for (int32_t k = lead; k < intEnd; ++k) digits[n++] = s[k];
        for (int32_t k = fracStart; k < fracEnd; ++k) digits[n++] = s[k];

        x = PluralOperands();
        x.fE = exponent;
        x.fNegative = negative;
        UErrorCode status = U_OK;
        // Nothing is left for "0" or "000", whose digits were skipped as leading zeros; the
        // operands then keep their zero defaults. "0.0" does come in here, with one fraction
        // digit, and gets v = 1.
        if (count > 0) {
            // The value, and the integer part on its own: rounding the whole value to a double
            // could carry into the integer part.
            readDouble(digits, count, decimalAt - count, scratch, capacity, x.fN, status);
            // With the point at or before the first digit there is no integer part, and i keeps
            // its 0.
            if (decimalAt > 0) {
                const int32_t intDigits = decimalAt < count ? int32_t(decimalAt) : count;
                readDouble(digits, intDigits, decimalAt - intDigits, scratch, capacity, x.fI, status);
            }
            if (U_SUCCESS(status)) {
                // readDouble needs characters and setFraction needs digit values, so the
                // conversion in place has to wait until both readings are done.
                for (int32_t k = 0; k < count; ++k) digits[k] = char(digits[k] - '0');
                setFraction(x, reinterpret_cast<const uint8_t*>(digits), count, decimalAt, 0);
            }
        }
        if (buffer != stackBuffer) uprv_free(buffer);
        if (U_FAILURE(status)) return status;
        x.fSource = negative ? -x.fN : x.fN;
        x.setIntegerPart();
        return U_OK;
    }
};

PluralOperands::PluralOperands()
    : fSource(0.0),
      fN(0.0),
      fI(0.0),
      fF(0),
      fT(0),
      fV(0),
      fW(0),
      fE(0),
      fNegative(FALSE),
      fIntegral(TRUE),
      fIntegerPart(0) {}

void PluralOperands::setIntegerPart() {
    // Exact for text; for doubles the shortest (or rounded) digits have no fraction exactly when
    // the value has none. NaN has a fraction, infinities have none.
    fIntegral = fW == 0 && fN == fN;
    // -1 marks an integer part too large for 64 bits, an infinity or a NaN (the comparison is
    // false for it). AndConstraint::isFulfilled then takes the remainder with fmod instead of
    // integer division.
    fIntegerPart = fI < 9.0e18 ? int64_t(fI) : -1;
}

PluralOperands::PluralOperands(double number) : PluralOperands() { setDouble(number, -1); }

PluralOperands::PluralOperands(double number, int32_t visibleFractionDigits) : PluralOperands() {
    // Negative counts collapse to -1, which the later steps read as "as many digits as the value
    // needs".
    setDouble(number, visibleFractionDigits < 0 ? -1 : visibleFractionDigits);
}

PluralOperands::PluralOperands(const char* text, int32_t length, UErrorCode& status) : PluralOperands() {
    if (U_FAILURE(status)) return;
    if (text == nullptr && length != 0) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    // A negative length means a terminated text. A null text gets this far only with length 0, so
    // strlen does not see it, and parse then refuses the empty text.
    if (length < 0) length = int32_t(strlen(text));
    const UErrorCode result = PluralOperandsBuilder::parse(*this, text, length);
    // parse may have filled some operands before it ran out of memory; the reset leaves zero
    // operands instead of a mixture.
    if (U_FAILURE(result)) {
        *this = PluralOperands();
        status = result;
    }
}

namespace {

// The fewest fraction digits k whose k-digit decimal reads back as a (not an integer), with
// the coefficient c = a * 10^k. Only while a * 10^k stays below 2^53, where the candidates are
// exact integers and the division test is exactly the read-back test; the true coefficient is
// then within 2 of the rounded product. False when the digits are too many for that.
bool shortestFraction(double a, int32_t& k, double& coefficient) {
    // Nearest candidates come first. For 0.25, k = 1 gives 2.5 and the tries 2, 1, 3, 0, 4 over
    // 10, none of which is 0.25; k = 2 gives 25, and 25 / 100 reads back. As k rises from 1, the
    // first hit has the fewest digits.
    static const double kOffsets[] = {0, -1, 1, -2, 2};
    for (k = 1; k <= 17; ++k) {
        const double scaled = a * kPow10[k];
        if (scaled >= kTwo53) return false;
        const double m = nearbyint(scaled);
        for (double offset : kOffsets) {
            coefficient = m + offset;
            if (coefficient / kPow10[k] == a) return true;
        }
    }
    return false;
}

}  // namespace

// The order matters: setIntegerPart derives its two cached fields from n, i and w, which
// setFromDouble has just written.
void PluralOperands::setDouble(double number, int32_t visible) {
    setFromDouble(number, visible);
    setIntegerPart();
}

void PluralOperands::setFromDouble(double number, int32_t visible) {
    fSource = number;
    fNegative = number < 0;
    const double a = fabs(number);
    fN = a;
    fI = a;
    // An infinity or NaN keeps itself as n and i and shows no fraction digits; setIntegerPart then
    // separates the two, since NaN differs from itself.
    if (!isfinite(a)) return;
    // A conversion truncates without a call into the math library (a is not negative).
    const double integer = a < 9.0e18 ? double(int64_t(a)) : floor(a);
    fI = integer;
    // A whole number has no digits to search for. Requested digits are all zeros, so 5 shown with
    // two digits gets v = 2 while f, t and w stay 0.
    if (integer == a) {
        if (visible > 0) fV = visible;
        return;
    }
    int32_t k = 0;
    double coefficient = 0;
    if (shortestFraction(a, k, coefficient)) {
        // Below 2^53 the coefficient is an exact integer: rounding to fewer digits (half-even,
        // as the formatters show them) is integer arithmetic too.
        int64_t c = int64_t(coefficient);
        // Rounds to the requested digits. 2.675 with two digits has c = 2675 and k = 3: unit is
        // 10, q = 267, r = 5, a tie with q odd, so q becomes 268. A carry can reach the integer
        // part: 1.5 with no digits gives q = 2 and is from then on the whole number 2.
        if (visible >= 0 && visible < k) {
            const int64_t unit = int64_t(kPow10[k - visible]);
            int64_t q = c / unit;
            const int64_t r = c % unit;
            if (2 * r > unit || (2 * r == unit && (q & 1) != 0)) ++q;
            c = q;
            k = visible;
            // n and the signed source follow the rounded value, so that a rule testing n sees the
            // number as it is shown and not as it was passed in.
            fN = double(c) / kPow10[k];
            fSource = fNegative ? -fN : fN;
        }
        // The coefficient splits at the point: 268 with k = 2 gives i = 2 and f = 68. This comes
        // after the rounding, so a carry is already part of i.
        const int64_t scale = int64_t(kPow10[k]);
        fI = double(c / scale);
        int64_t f = c % scale;
        int64_t t = f;
        int32_t w = k;
        // Strips trailing zeros to get t and w. 1.096 shown with two digits has become 110, so f =
        // 10 and v = 2, while t = 1 and w = 1.
        while (t != 0 && t % 10 == 0) {
            t /= 10;
            --w;
        }
        fT = t;
        fW = t == 0 ? 0 : w;
        fV = k;
        // Padding multiplies f by ten per added zero: 1.5 shown with three digits has f = 500 and
        // v = 3, with t and w unchanged. The loop stops after 19 steps because f is 0 modulo 10^18
        // by then, however many digits were asked for.
        if (visible > k) {
            for (int32_t j = k; j < visible && j < k + 19; ++j) f = appendDigit(f, 0);
            fV = visible;
        }
        fF = f;
        return;
    }
    // Reached when the digits would need a coefficient of 2^53 or more, where the arithmetic above
    // is no longer exact. Rounding is skipped if the shortest digits already fit the requested
    // count; setFromDigitList adds the missing zeros.
    DigitList d;
    d.setShortest(a);
    if (visible >= 0 && d.getCount() - d.getDecimalAt() > visible) {
        d.roundFixedPoint(visible);  // half-even, as the formatters show it
        fN = fabs(d.getDouble());
        fSource = fNegative ? -fN : fN;
        fI = floor(fN);
    }
    PluralOperandsBuilder::setFromDigitList(*this, d, visible);
}

// The cached whole-number fields are left out since they follow from n, i and w. Operands of NaN
// compare unequal even to themselves, because the source values do.
UBool PluralOperands::operator==(const PluralOperands& o) const {
    return fSource == o.fSource && fN == o.fN && fI == o.fI && fF == o.fF && fT == o.fT && fV == o.fV &&
           fW == o.fW && fE == o.fE && fNegative == o.fNegative;
}

// ---- the parsed form ----

AndConstraint::AndConstraint()
    : op(NONE),
      opNum(-1),
      rangeLow(-1),
      rangeHigh(-1),
      notIn(FALSE),
      integerOnly(FALSE),
      next(nullptr),
      operand(PLURAL_OPERAND_N),
      signedValue(TRUE),
      moreRanges(nullptr),
      moreRangeCount(0) {}

// Frees the extra ranges but not the following constraint; OrConstraint walks and deletes that
// list.
AndConstraint::~AndConstraint() { uprv_free(moreRanges); }

// Copies one constraint without its successor; OrConstraint::copyNode links the copies. Null means
// that memory ran out, and then nothing is left behind.
AndConstraint* AndConstraint::copyNode() const {
    AndConstraint* c = new AndConstraint();
    if (c == nullptr) return nullptr;
    c->op = op;
    c->opNum = opNum;
    c->rangeLow = rangeLow;
    c->rangeHigh = rangeHigh;
    c->notIn = notIn;
    c->integerOnly = integerOnly;
    c->operand = operand;
    c->signedValue = signedValue;
    for (int32_t k = 0; k < moreRangeCount; ++k) {
        if (!c->addRange(moreRanges[2 * k], moreRanges[2 * k + 1])) {
            delete c;
            return nullptr;
        }
    }
    return c;
}

UBool AndConstraint::addRange(int64_t low, int64_t high) {
    // Capacity doubles at every power of two, so that it need not be stored.
    const int32_t n = moreRangeCount;
    // The test holds for n = 0, 1, 2, 4, 8 and so on, exactly the counts at which the array is
    // full: room grows to 1, 2, 4, 8, 16 pairs. Anything else that changes moreRangeCount would
    // break this reckoning.
    if ((n & (n - 1)) == 0) {
        const size_t pairs = n == 0 ? 1 : size_t(n) * 2;
        void* grown = uprv_realloc(moreRanges, pairs * 2 * sizeof(int64_t));
        // A failed realloc leaves the old array in place and still owned here, so the constraint
        // stays usable.
        if (grown == nullptr) return FALSE;
        moreRanges = static_cast<int64_t*>(grown);
    }
    moreRanges[2 * n] = low;
    moreRanges[2 * n + 1] = high;
    moreRangeCount = n + 1;
    return TRUE;
}

namespace {

// T is double for n and i and int64_t for the other operands, so each comparison runs in the type
// of the operand.
template <typename T>
UBool inRanges(const AndConstraint& c, T v) {
    // No upper end means an "is" relation, which wants one exact value, or, when the lower end is
    // unset too, a constraint without a relation, which accepts what it is given.
    if (c.rangeHigh == -1) return c.rangeLow == -1 || v == T(c.rangeLow);
    if (T(c.rangeLow) <= v && v <= T(c.rangeHigh)) return TRUE;
    for (int32_t k = 0; k < c.moreRangeCount; ++k) {
        if (T(c.moreRanges[2 * k]) <= v && v <= T(c.moreRanges[2 * k + 1])) return TRUE;
    }
    return FALSE;
}

}  // namespace

namespace {

// Division is the costly part of evaluation; 32-bit operands divide faster.
inline int64_t remainder64(int64_t value, int64_t modulus) {
    // The unsigned casts send negative values to the general division, since they turn into
    // numbers far above the 32-bit limit.
    if (uint64_t(value) <= UINT32_MAX && uint64_t(modulus) <= UINT32_MAX) {
        return int64_t(uint32_t(value) % uint32_t(modulus));
    }
    return value % modulus;
}

}  // namespace

UBool AndConstraint::isFulfilled(const PluralOperands& x) const {
    UBool result;
    // n and i can be fractions, infinities or NaN and are compared as doubles; the remaining
    // operands are whole numbers and take the integer path below.
    if (operand == PLURAL_OPERAND_N || operand == PLURAL_OPERAND_I) {
        const UBool integral = operand == PLURAL_OPERAND_I || x.fIntegral;
        // A fraction fails "is" and "in" (and NaN has one); "not" turns that into success.
        if ((rangeHigh == -1 || integerOnly) && !integral) return notIn;
        double v;
        if (op == MOD) {
            // The remainder of the truncated value is that of i, with the classic sign.
            const UBool negative = operand == PLURAL_OPERAND_N && signedValue && x.fNegative;
            // A description may end right after "mod", which leaves opNum at -1. The remainder
            // then counts as 0, and no division by an unset modulus takes place.
            if (opNum <= 0) {
                v = 0.0;
            } else if (x.fIntegerPart >= 0) {
                v = double(remainder64(x.fIntegerPart, opNum));
            } else {
                v = fmod(x.fI, double(opNum));  // exact, and NaN for infinities
            }
            // The sign is kept for n in the classic dialect alone: for -12, "n mod 10" is -2,
            // whereas "n % 10" and "i mod 10" are 2.
            if (negative) v = -v;
        } else {
            // The classic dialect compares the signed number, so "n is 1" fails for -1, while "n =
            // 1" uses the absolute value and holds for it.
            v = operand == PLURAL_OPERAND_I ? x.fI : (signedValue ? x.fSource : x.fN);
        }
        result = inRanges(*this, v);
    } else {
        int64_t v = 0;
        switch (operand) {
            case PLURAL_OPERAND_F: v = x.fF; break;
            case PLURAL_OPERAND_T: v = x.fT; break;
            case PLURAL_OPERAND_V: v = x.fV; break;
            case PLURAL_OPERAND_W: v = x.fW; break;
            default: v = x.fE; break;
        }
        if (op == MOD) v = opNum > 0 ? remainder64(v, opNum) : 0;
        result = inRanges(*this, v);
    }
    // Negation flips the outcome here once for every kind of range: a value inside with notIn set
    // fails, and one outside succeeds.
    return result != notIn;
}

// Tells whether the relation caps its operand from above with finitely many values. A negated
// relation or a remainder leaves the operand free to grow, and a "within" range on n still holds
// endless fractions, so these do not count.
UBool AndConstraint::bounds() const {
    if (notIn || op == MOD || rangeLow == -1) return FALSE;
    return operand != PLURAL_OPERAND_N || rangeHigh == -1 || integerOnly;
}

// For "n in 2..4,9" the first range gives 4 and the extra range raises it to 9, since list items
// may come in any order. A constraint without a relation gives -1.
int64_t AndConstraint::largestValue() const {
    int64_t largest = rangeHigh == -1 ? rangeLow : rangeHigh;
    for (int32_t k = 0; k < moreRangeCount; ++k) {
        if (moreRanges[2 * k + 1] > largest) largest = moreRanges[2 * k + 1];
    }
    return largest;
}

// The limit says how far whole numbers must be checked to see the behaviour of a rule: a remainder
// repeats after its modulus, and a plain range has nothing new past its largest value. "n mod 100
// in 2..4" contributes 100, not 4.
int64_t AndConstraint::updateRepeatLimit(int64_t limit) const {
    const int64_t own = op == MOD ? opNum : largestValue();
    return own > limit ? own : limit;
}

OrConstraint::~OrConstraint() {
    for (AndConstraint* c = childNode; c != nullptr;) {
        AndConstraint* next = c->next;
        delete c;
        c = next;
    }
}

// tail points at the link to be filled, which keeps the order of the constraints. A failure
// deletes the partial copy, whose destructor frees what was linked so far.
OrConstraint* OrConstraint::copyNode() const {
    OrConstraint* copy = new OrConstraint();
    if (copy == nullptr) return nullptr;
    AndConstraint** tail = &copy->childNode;
    for (const AndConstraint* c = childNode; c != nullptr; c = c->next) {
        *tail = c->copyNode();
        if (*tail == nullptr) {
            delete copy;
            return nullptr;
        }
        tail = &(*tail)->next;
    }
    return copy;
}

// Appends and returns a blank constraint owned by this alternative; the parser fills it in as
// tokens arrive.
AndConstraint* OrConstraint::add() {
    AndConstraint* c = new AndConstraint();
    if (c == nullptr) return nullptr;
    AndConstraint** tail = &childNode;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = c;
    return c;
}

// All constraints must hold, so the first failure settles it. An empty list counts as fulfilled.
UBool OrConstraint::isFulfilled(const PluralOperands& x) const {
    for (const AndConstraint* c = childNode; c != nullptr; c = c->next) {
        if (!c->isFulfilled(x)) return FALSE;
    }
    return TRUE;
}

UBool OrConstraint::isLimited(double* largest) const {
    // Finite: n itself is bounded, or both the integer part and the count of fraction digits are.
    UBool limited = FALSE;
    double bound = INFINITY;
    const AndConstraint* integerPart = nullptr;
    UBool fractionBounded = FALSE;
    for (const AndConstraint* c = childNode; c != nullptr; c = c->next) {
        if (!c->bounds()) continue;
        if (c->operand == PLURAL_OPERAND_N) {
            limited = TRUE;
            // The constraints hold together, so the tightest cap wins: "n in 0..9 and n in 0..3"
            // is bounded by 3.
            bound = fmin(bound, double(c->largestValue()));
        } else if (c->operand == PLURAL_OPERAND_I) {
            if (integerPart == nullptr || c->largestValue() < integerPart->largestValue()) integerPart = c;
        } else if (c->operand == PLURAL_OPERAND_V || c->operand == PLURAL_OPERAND_W) {
            fractionBounded = TRUE;
        }
    }
    if (integerPart != nullptr && fractionBounded) {
        limited = TRUE;
        // With i capped, n itself can reach just below the next integer: "i = 1 and v = 0" gives a
        // bound of 1 + 1 = 2. A cap on i by itself is not enough, since 1.1, 1.11 and so on share
        // the same i.
        bound = fmin(bound, double(integerPart->largestValue()) + 1);
    }
    if (limited) *largest = bound;
    return limited;
}

RuleChain::RuleChain()
    : ruleHeader(nullptr),
      next(nullptr),
      repeatLimit(0),
      samples(nullptr),
      sampleCount(0),
      sampleCapacity(0),
      hasSampleList(FALSE),
      samplesOpen(FALSE) {}

// Frees the alternatives and samples of this rule but not the rules after it. A whole list has to
// go through deleteList, which reads next before the node is deleted.
RuleChain::~RuleChain() {
    for (OrConstraint* o = ruleHeader; o != nullptr;) {
        OrConstraint* next = o->next;
        delete o;
        o = next;
    }
    uprv_free(samples);
}

void RuleChain::deleteList(RuleChain* head) {
    while (head != nullptr) {
        RuleChain* next = head->next;
        delete head;
        head = next;
    }
}

// Copies from this rule to the end of the list, limits and samples included, so the copy needs no
// new call of setRepeatLimits. The caller owns the result.
RuleChain* RuleChain::copyList() const {
    RuleChain* head = nullptr;
    RuleChain** tail = &head;
    for (const RuleChain* r = this; r != nullptr; r = r->next) {
        RuleChain* copy = new RuleChain();
        if (copy == nullptr) {
            deleteList(head);
            return nullptr;
        }
        *tail = copy;
        tail = &copy->next;
        copy->keyword = r->keyword;
        copy->repeatLimit = r->repeatLimit;
        copy->hasSampleList = r->hasSampleList;
        copy->samplesOpen = r->samplesOpen;
        // A string copy that ran out of memory shows up as a bogus keyword and not as an error
        // code, so it is checked here.
        UBool ok = !copy->keyword.isBogus();
        OrConstraint** orTail = &copy->ruleHeader;
        for (const OrConstraint* o = r->ruleHeader; ok && o != nullptr; o = o->next) {
            *orTail = o->copyNode();
            ok = *orTail != nullptr;
            if (ok) orTail = &(*orTail)->next;
        }
        for (int32_t k = 0; ok && k < r->sampleCount; ++k) ok = copy->addSample(r->samples[k]);
        // The failed node is already linked into the list, so deleting from head frees it together
        // with its finished predecessors.
        if (!ok) {
            deleteList(head);
            return nullptr;
        }
    }
    return head;
}

void RuleChain::setRepeatLimits(RuleChain* head) {
    // Each node's limit covers the rest of the list: reverse it, carry the maximum, reverse back.
    RuleChain* reversed = nullptr;
    // First pass: collects each rule's own limit and turns the list around, because a node has no
    // link to the one before it.
    for (RuleChain* r = head; r != nullptr;) {
        int64_t own = 0;
        for (const OrConstraint* o = r->ruleHeader; o != nullptr; o = o->next) {
            for (const AndConstraint* c = o->childNode; c != nullptr; c = c->next) own = c->updateRepeatLimit(own);
        }
        r->repeatLimit = own;
        RuleChain* next = r->next;
        r->next = reversed;
        reversed = r;
        r = next;
    }
    int64_t carried = 0;
    RuleChain* forward = nullptr;
    // Second pass: runs from the last rule to the first with the maximum so far and restores the
    // order. Own limits 100, 10, 20 become 100, 20, 20. The head thus holds the limit of the whole
    // list, which is the value operator== and initSamples read.
    for (RuleChain* r = reversed; r != nullptr;) {
        if (r->repeatLimit < carried) r->repeatLimit = carried;
        carried = r->repeatLimit;
        RuleChain* next = r->next;
        r->next = forward;
        forward = r;
        r = next;
    }
}

// One fulfilled alternative is enough. A rule without alternatives holds for no number.
UBool RuleChain::isFulfilled(const PluralOperands& x) const {
    for (const OrConstraint* o = ruleHeader; o != nullptr; o = o->next) {
        if (o->isFulfilled(x)) return TRUE;
    }
    return FALSE;
}

UBool RuleChain::isLimited(double* largest) const {
    double bound = 0;
    // The alternatives widen the rule, so all of them must be limited and the largest bound
    // counts, the reverse of the minimum taken inside one alternative.
    for (const OrConstraint* o = ruleHeader; o != nullptr; o = o->next) {
        double b = 0;
        if (!o->isLimited(&b)) return FALSE;
        bound = fmax(bound, b);
    }
    *largest = bound;
    return TRUE;
}

// Room starts at 8 values and doubles. If growing fails, the earlier samples stay valid and owned
// by the rule.
UBool RuleChain::addSample(const PluralOperands& value) {
    if (sampleCount == sampleCapacity) {
        const int32_t capacity = sampleCapacity == 0 ? 8 : sampleCapacity * 2;
        void* grown = uprv_realloc(samples, size_t(capacity) * sizeof(PluralOperands));
        if (grown == nullptr) return FALSE;
        samples = static_cast<PluralOperands*>(grown);
        sampleCapacity = capacity;
    }
    samples[sampleCount++] = value;
    return TRUE;
}

// ---- the parser ----

namespace {

enum TokenType {
    tEOF,
    tKeyword,
    tVariableN,
    tOperand,  // i, f, t, v, w, c, e where a relation may start
    tNumber,
    tColon,
    tSemicolon,
    tComma,
    tRange,  // ".."
    tEquals,
    tNotEquals,
    tPercent,
    tIs,
    tIn,
    tWithin,
    tNot,
    tMod,
    tAnd,
    tOr,
    tSamples  // "@integer" or "@decimal"; the list that follows is read with it
};

// number has a meaning for tNumber, operand for tOperand and decimalSamples for tSamples; for
// other types they still hold what an earlier token left there.
struct Token {
    TokenType type;
    int32_t start;
    int32_t limit;
    int64_t number;
    PluralOperand operand;
    UBool decimalSamples;
};

PluralOperand operandOf(UChar c) {
    switch (c) {
        case u'i': return PLURAL_OPERAND_I;
        case u'f': return PLURAL_OPERAND_F;
        case u't': return PLURAL_OPERAND_T;
        case u'v': return PLURAL_OPERAND_V;
        case u'w': return PLURAL_OPERAND_W;
        default: return PLURAL_OPERAND_E;  // 'c' and 'e'
    }
}

// Reads one description in a single pass, one token at a time. Each token passes the syntax table
// in allowed and the checks on the current relation in run, and is then applied to the rule being
// built. The helpers return FALSE once fail has set the status, which ends the loop. The list
// belongs to the parser until run hands it out. The text is held by reference and must outlive the
// parser, and an object serves for one run, since its position is not reset.
class Parser {
public:
    Parser(const UnicodeString& text, UParseError* parseError, UErrorCode& status)
        : text_(text), length_(text.length()), parseError_(parseError), status_(status) {}

    RuleChain* run();

private:
    // The dialect is decided per relation by its operator: is, in, within and not make it classic,
    // = and != make it CLDR. One description may therefore mix both, though a single relation may
    // not.
    enum RelationKind { kNoRelation, kClassic, kCldr };

    UBool fail(UErrorCode code, int32_t at);
    UBool nextToken(UBool operandExpected);
    void readWord();
    UBool allowed(TokenType next) const;
    UBool startRule();
    UBool startAlternative();
    UBool startRelation();
    UBool closeRange();
    UBool endRelation();
    UBool takeNumber();
    UBool readSampleList(UBool decimal);
    UBool readSampleValue(int32_t& p, int64_t& unscaled, int32_t& fraction, int32_t& exponent);
    UBool addSample(int64_t unscaled, int32_t fraction, int32_t exponent, UBool decimal, int32_t at);
    void skipSpaces(int32_t& p) const {
        while (p < length_ && text_.charAt(p) == u' ') ++p;
    }

    const UnicodeString& text_;
    const int32_t length_;
    UParseError* parseError_;
    UErrorCode& status_;
    int32_t pos_ = 0;
    Token token_ = {tSemicolon, 0, 0, 0, PLURAL_OPERAND_N, FALSE};
    // Starting as if a semicolon had been read makes the table ask for a keyword, or the end of
    // the text, as the first token.
    TokenType prev_ = tSemicolon;

    // head_ owns the list; the three pointers after it mark the rule, alternative and constraint
    // that the next token applies to, the last ones of their lists.
    RuleChain* head_ = nullptr;
    RuleChain* rule_ = nullptr;
    OrConstraint* alternative_ = nullptr;
    AndConstraint* constraint_ = nullptr;

    // The relation being read.
    RelationKind kind_ = kNoRelation;
    UBool listAllowed_ = FALSE;   // after in, within, =, !=
    UBool exactSingles_ = FALSE;  // a lone value means that value (=, != and any list)
    UBool rangeDots_ = FALSE;     // ".." seen in the current range
    UBool inMoreRange_ = FALSE;   // past the first comma
    // Bounds of the list item being read after a comma. -1 means not read yet, which works because
    // numbers in the text carry no sign.
    int64_t moreLow_ = -1;
    int64_t moreHigh_ = -1;

    UBool sawIntegerSamples_ = FALSE;
    UBool sawDecimalSamples_ = FALSE;
};

UBool Parser::fail(UErrorCode code, int32_t at) {
    // The first error wins: later calls leave both the code and the reported position alone.
    if (U_SUCCESS(status_)) {
        status_ = code;
        if (parseError_ != nullptr) {
            const int32_t contextMax = U_PARSE_CONTEXT_LEN - 1;
            const int32_t pinned = at < 0 ? 0 : (at > length_ ? length_ : at);
            // The excerpt before the error keeps its last characters and the one after it its
            // first, so both touch the offset. One place in each is left for the terminator.
            const int32_t start = pinned > contextMax ? pinned - contextMax : 0;
            text_.extract(start, pinned - start, parseError_->preContext, 0);
            parseError_->preContext[pinned - start] = 0;
            const int32_t postLimit = pinned + contextMax < length_ ? pinned + contextMax : length_;
            text_.extract(pinned, postLimit - pinned, parseError_->postContext, 0);
            parseError_->postContext[postLimit - pinned] = 0;
            parseError_->line = 0;
            parseError_->offset = pinned;
        }
    }
    return FALSE;
}

// Sets the end of the token and leaves pos_ to nextToken. Digits may follow the first letter, so
// "n10" is one word and not n followed by 10.
void Parser::readWord() {
    int32_t p = pos_;
    while (p < length_ && (isAsciiLetter(text_.charAt(p)) || isAsciiDigit(text_.charAt(p)))) ++p;
    token_.limit = p;
}

// Reads the next token; a lone operand letter is an operand where a relation may start.
UBool Parser::nextToken(UBool operandExpected) {
    skipSpaces(pos_);
    token_.start = pos_;
    token_.limit = pos_;
    if (pos_ >= length_) {
        token_.type = tEOF;
        return TRUE;
    }
    const UChar c = text_.charAt(pos_);
    if (isAsciiLetter(c)) {
        readWord();
        // These words cannot name a rule, since they get their own token types wherever they
        // occur.
        static const struct {
            const char* text;
            TokenType type;
        } kReserved[] = {{"n", tVariableN}, {"is", tIs},   {"in", tIn},   {"within", tWithin},
                         {"not", tNot},     {"mod", tMod}, {"and", tAnd}, {"or", tOr}};
        const int32_t length = token_.limit - token_.start;
        token_.type = tKeyword;
        for (const auto& r : kReserved) {
            if (int32_t(strlen(r.text)) != length) continue;
            int32_t k = 0;
            while (k < length && text_.charAt(token_.start + k) == UChar(r.text[k])) ++k;
            if (k == length) token_.type = r.type;
        }
        // The same letter can be a keyword or an operand depending on its place: in "f: f is 1"
        // the first f names the rule and the second is the operand. Without the flag, such a rule
        // name would be refused.
        if (token_.type == tKeyword && operandExpected && length == 1 && isOperandLetter(c)) {
            token_.type = tOperand;
            token_.operand = operandOf(c);
        }
    } else if (isAsciiDigit(c)) {
        int32_t p = pos_;
        int64_t value = 0;
        while (p < length_ && isAsciiDigit(text_.charAt(p))) {
            // Checked before the multiplication, so that value * 10 cannot overflow; up to 18
            // significant digits get through.
            if (value > kMaxValue / 10) return fail(U_ERR_UNEXPECTED_TOKEN, token_.start);
            value = value * 10 + (text_.charAt(p) - u'0');
            if (value > kMaxValue) return fail(U_ERR_UNEXPECTED_TOKEN, token_.start);
            ++p;
        }
        // A number runs into a letter: "12ab" is no token.
        if (p < length_ && isAsciiLetter(text_.charAt(p))) return fail(U_ERR_UNEXPECTED_TOKEN, token_.start);
        token_.type = tNumber;
        token_.number = value;
        token_.limit = p;
    } else {
        token_.limit = pos_ + 1;
        switch (c) {
            case u':': token_.type = tColon; break;
            case u';': token_.type = tSemicolon; break;
            case u',': token_.type = tComma; break;
            case u'=': token_.type = tEquals; break;
            case u'%': token_.type = tPercent; break;
            case u'.':
                // Only two dots make a token; a lone dot would swallow what follows it.
                if (text_.charAt(pos_ + 1) != u'.') return fail(U_ERR_UNEXPECTED_TOKEN, pos_);
                token_.type = tRange;
                token_.limit = pos_ + 2;
                break;
            case u'!':
                if (text_.charAt(pos_ + 1) != u'=') return fail(U_ERR_UNEXPECTED_TOKEN, pos_);
                token_.type = tNotEquals;
                token_.limit = pos_ + 2;
                break;
            case u'@': {
                int32_t p = pos_ + 1;
                while (p < length_ && isAsciiLetter(text_.charAt(p))) ++p;
                // The whole word is compared, so a longer one such as "@integers" is refused
                // instead of being read as "@integer" with a remainder.
                const UnicodeString word = text_.tempSubStringBetween(pos_ + 1, p);
                if (word == UnicodeString(u"integer")) {
                    token_.decimalSamples = FALSE;
                } else if (word == UnicodeString(u"decimal")) {
                    token_.decimalSamples = TRUE;
                } else {
                    return fail(U_ERR_UNEXPECTED_TOKEN, pos_);
                }
                token_.type = tSamples;
                token_.limit = p;
                break;
            }
            default: return fail(U_ERR_ILLEGAL_CHARACTER, pos_);
        }
    }
    // The position moves once the token is complete; on an error it stays at the start of the
    // offending token.
    pos_ = token_.limit;
    return TRUE;
}

// The syntax table: which token may follow the previous one. The classic dialect's entries are
// kept as they are; the CLDR tokens add their own, with the checks on the relation below.
UBool Parser::allowed(TokenType next) const {
    // The end of the text is accepted after many tokens, so an unfinished classic description such
    // as "one: n is" parses and acts like a bare n. After =, !=, % and a comma a number must
    // follow.
    switch (prev_) {
        case tSemicolon: return next == tKeyword || next == tEOF;
        case tKeyword: return next == tColon || next == tEOF;
        case tColon:
            // "few: ;" is accepted as well: the rule keeps its blank constraint, which holds for
            // whole numbers.
            return next == tVariableN || next == tOperand || next == tSamples || next == tSemicolon || next == tEOF;
        case tVariableN:
        case tOperand:
            return next == tIs || next == tMod || next == tPercent || next == tIn || next == tNot || next == tWithin ||
                   next == tEquals || next == tNotEquals || next == tEOF;
        case tIs: return next == tNumber || next == tNot || next == tEOF;
        case tNot: return next == tNumber || next == tIn || next == tWithin || next == tEOF;
        case tMod:
        case tIn:
        case tWithin:
            return next == tNumber || next == tVariableN || next == tEOF;
        case tRange:
            return next == tNumber || (next == tVariableN && kind_ != kCldr && !inMoreRange_) ||
                   (next == tEOF && kind_ != kCldr && !inMoreRange_);
        case tAnd:
        case tOr:
            return next == tNumber || next == tVariableN || next == tOperand || next == tEOF;
        case tNumber:
            return next == tRange || next == tSemicolon || next == tIs || next == tNot || next == tIn ||
                   next == tWithin || next == tAnd || next == tOr || next == tComma || next == tEquals ||
                   next == tNotEquals || next == tSamples || next == tEOF;
        case tEquals:
        case tNotEquals:
        case tPercent:
        case tComma:
            return next == tNumber;
        case tSamples: return next == tSamples || next == tSemicolon || next == tEOF;
        default: return FALSE;
    }
}

UBool Parser::startRelation() {
    // Wipes what is known about the relation, but not the constraint. The fixed TRUE lets callers
    // end with this call as their own result.
    kind_ = kNoRelation;
    listAllowed_ = exactSingles_ = rangeDots_ = inMoreRange_ = FALSE;
    moreLow_ = moreHigh_ = -1;
    return TRUE;
}

UBool Parser::startRule() {
    RuleChain* rule = new RuleChain();
    OrConstraint* alternative = rule != nullptr ? new OrConstraint() : nullptr;
    // The alternative is attached to the rule before anything else can fail, so deleting the rule
    // below frees the partial tree, whichever step ran out of memory.
    if (alternative != nullptr) rule->ruleHeader = alternative;
    AndConstraint* constraint = alternative != nullptr ? alternative->add() : nullptr;
    if (constraint != nullptr) rule->keyword.setTo(text_, token_.start, token_.limit - token_.start);
    if (constraint == nullptr || rule->keyword.isBogus()) {
        delete rule;
        return fail(U_ERR_MEMORY_ALLOCATION, token_.start);
    }
    // The rule joins the list after it is complete; from then on run deletes it through head_ if a
    // later token fails.
    if (rule_ == nullptr) {
        head_ = rule;
    } else {
        rule_->next = rule;
    }
    rule_ = rule;
    alternative_ = alternative;
    constraint_ = constraint;
    // The order of sample lists is checked per rule, so the next rule may have its own "@integer"
    // list.
    sawIntegerSamples_ = sawDecimalSamples_ = FALSE;
    return startRelation();
}

UBool Parser::startAlternative() {
    OrConstraint* alternative = new OrConstraint();
    AndConstraint* constraint = alternative != nullptr ? alternative->add() : nullptr;
    if (constraint == nullptr) {
        delete alternative;
        return fail(U_ERR_MEMORY_ALLOCATION, token_.start);
    }
    // Linked behind the current alternative once its first constraint exists, so a failure above
    // leaves the list as it was.
    alternative_->next = alternative;
    alternative_ = alternative;
    constraint_ = constraint;
    return startRelation();
}

// Ends the current range of a list: a lone value stands for itself.
UBool Parser::closeRange() {
    // For "n = 1,3..5,7" the first comma turns the open range into 1..1 in the constraint itself;
    // the second adds the pair 3..5, and the end of the relation adds 7..7.
    if (!inMoreRange_) {
        if (exactSingles_ && !rangeDots_) constraint_->rangeHigh = constraint_->rangeLow;
        return TRUE;
    }
    const int64_t high = rangeDots_ ? moreHigh_ : moreLow_;
    if (!constraint_->addRange(moreLow_, high)) return fail(U_ERR_MEMORY_ALLOCATION, token_.start);
    return TRUE;
}

UBool Parser::endRelation() {
    // A classic relation without a list is left alone, so "n in 5" keeps its open upper end. The
    // relation state is reset in both cases.
    if ((kind_ == kCldr || inMoreRange_) && !closeRange()) return FALSE;
    return startRelation();
}

UBool Parser::takeNumber() {
    // Numbers fill the free slots in reading order: modulus, lower end, upper end. "n mod 10 in
    // 2..4" sets opNum to 10, then the range to 2 and 4, with no need to know which operator came
    // before. After a comma the numbers go to the pending list item instead.
    const int64_t value = token_.number;
    AndConstraint& c = *constraint_;
    if (inMoreRange_) {
        if (moreLow_ == -1) {
            moreLow_ = value;
        } else {
            moreHigh_ = value;
        }
    } else if (c.op == AndConstraint::MOD && c.opNum == -1) {
        // A zero modulus has no remainder.
        if (value == 0) return fail(U_ERR_UNEXPECTED_TOKEN, token_.start);
        c.opNum = value;
    } else if (c.rangeLow == -1) {
        c.rangeLow = value;
    } else {
        c.rangeHigh = value;
    }
    return TRUE;
}

// Reads a value as a whole number with a scale: "1.50c3" gives unscaled = 150, fraction = 2 and
// exponent = 3, so the trailing zero that v depends on survives. p moves as the text is read; the
// caller copies it to pos_ when the whole list is good.
UBool Parser::readSampleValue(int32_t& p, int64_t& unscaled, int32_t& fraction, int32_t& exponent) {
    const int32_t start = p;
    unscaled = 0;
    fraction = exponent = 0;
    int32_t digits = 0;
    while (p < length_ && isAsciiDigit(text_.charAt(p))) {
        unscaled = unscaled * 10 + (text_.charAt(p++) - u'0');
        // Counting starts at the first non-zero digit, so leading zeros do not use up the 18.
        if (unscaled != 0 && ++digits > 18) return fail(U_ERR_UNEXPECTED_TOKEN, start);
    }
    if (p == start) {
        return fail(p >= length_ || isTokenChar(text_.charAt(p)) ? U_ERR_UNEXPECTED_TOKEN : U_ERR_ILLEGAL_CHARACTER, p);
    }
    if (p < length_ && text_.charAt(p) == u'.') {
        const int32_t fractionStart = ++p;
        while (p < length_ && isAsciiDigit(text_.charAt(p))) {
            unscaled = unscaled * 10 + (text_.charAt(p++) - u'0');
            if (unscaled != 0 && ++digits > 18) return fail(U_ERR_UNEXPECTED_TOKEN, start);
        }
        fraction = p - fractionStart;
        // A point needs digits after it, so in "1..." the first dot is an error; an ellipsis has
        // to follow a comma.
        if (fraction == 0 || fraction > 18) return fail(U_ERR_UNEXPECTED_TOKEN, start);
    }
    if (p < length_ && (text_.charAt(p) == u'c' || text_.charAt(p) == u'e')) {
        const int32_t exponentStart = ++p;
        while (p < length_ && isAsciiDigit(text_.charAt(p))) {
            exponent = exponent * 10 + (text_.charAt(p++) - u'0');
            if (p - exponentStart > 2) return fail(U_ERR_UNEXPECTED_TOKEN, start);
        }
        if (p == exponentStart) return fail(U_ERR_UNEXPECTED_TOKEN, start);
    }
    if (p - start > kMaxSampleText) return fail(U_ERR_UNEXPECTED_TOKEN, start);
    // Catches a second point or a stray letter straight after the value, as in "1.5.2" or "12x",
    // which would otherwise look like the start of something new.
    if (p < length_ && (isAsciiLetter(text_.charAt(p)) || text_.charAt(p) == u'.')) {
        return fail(U_ERR_UNEXPECTED_TOKEN, p);
    }
    return TRUE;
}

UBool Parser::addSample(int64_t unscaled, int32_t fraction, int32_t exponent, UBool decimal, int32_t at) {
    if (!decimal && fraction > exponent) return fail(U_ERR_UNEXPECTED_TOKEN, at);  // "@integer 1.5"
    // Values past the cap are dropped without an error, but the list is marked open, so
    // initSamples will not take it for the full set.
    if (rule_->sampleCount >= RuleParser::kMaxSamplesPerRule) {
        rule_->samplesOpen = TRUE;
        return TRUE;
    }
    // Written out again as the text PluralOperands reads: digits, point, exponent.
    char digits[24];
    int32_t n = 0;
    // Digits come out lowest first and are padded until one stands before the point. For unscaled
    // = 5 and fraction = 2 the array is 5, 0, 0, and the loop below writes "0.05".
    for (int64_t u = unscaled; n == 0 || u != 0 || n <= fraction; u /= 10) digits[n++] = char('0' + u % 10);
    char text[kMaxSampleText + 8];
    int32_t out = 0;
    for (int32_t k = n - 1; k >= 0; --k) {
        text[out++] = digits[k];
        if (k == fraction && k > 0) text[out++] = '.';
    }
    if (exponent > 0) {
        text[out++] = 'c';
        if (exponent >= 10) text[out++] = char('0' + exponent / 10);
        text[out++] = char('0' + exponent % 10);
    }
    // A local status keeps a refusal by PluralOperands apart from the parser's own, so that fail
    // can report it with the position of the sample.
    UErrorCode status = U_OK;
    PluralOperands value(text, out, status);
    if (U_FAILURE(status)) return fail(U_ERR_UNEXPECTED_TOKEN, at);
    if (!rule_->addSample(value)) return fail(U_ERR_MEMORY_ALLOCATION, at);
    return TRUE;
}

// "@integer"/"@decimal" has been read; the list runs to the next "@", ";" or the end.
UBool Parser::readSampleList(UBool decimal) {
    if ((decimal ? sawDecimalSamples_ : sawIntegerSamples_) || (!decimal && sawDecimalSamples_)) {
        return fail(U_ERR_UNEXPECTED_TOKEN, token_.start);  // each list once, integers first
    }
    (decimal ? sawDecimalSamples_ : sawIntegerSamples_) = TRUE;
    rule_->hasSampleList = TRUE;
    int32_t p = pos_;
    skipSpaces(p);
    for (UBool first = TRUE;; first = FALSE) {
        // Three dots are the ASCII spelling of the ellipsis character. Neither is accepted as the
        // first item, so a list names at least one value.
        const UBool dots = text_.charAt(p) == u'.' && text_.charAt(p + 1) == u'.' && text_.charAt(p + 2) == u'.';
        if (!first && (text_.charAt(p) == 0x2026 || dots)) {
            p += text_.charAt(p) == 0x2026 ? 1 : 3;
            rule_->samplesOpen = TRUE;
            skipSpaces(p);
            if (p < length_ && text_.charAt(p) != u'@' && text_.charAt(p) != u';') {
                return fail(U_ERR_UNEXPECTED_TOKEN, p);  // "…" ends a list
            }
            break;
        }
        const int32_t valueStart = p;
        int64_t low = 0, high = 0;
        int32_t lowFraction = 0, highFraction = 0, lowExponent = 0, highExponent = 0;
        if (!readSampleValue(p, low, lowFraction, lowExponent)) return FALSE;
        skipSpaces(p);
        if (p < length_ && text_.charAt(p) == u'~') {
            const int32_t tilde = p++;
            skipSpaces(p);
            if (!readSampleValue(p, high, highFraction, highExponent)) return FALSE;
            // Equal scales make a step of one in the unscaled numbers a step in the last digit:
            // 0.1~0.4 runs from 1 to 4 and yields 0.1, 0.2, 0.3 and 0.4. With mixed scales the two
            // ends could not be compared like this.
            if (highFraction != lowFraction || highExponent != lowExponent || high < low) {
                return fail(U_ERR_UNEXPECTED_TOKEN, tilde);
            }
            for (int64_t u = low; u <= high; ++u) {
                if (!addSample(u, lowFraction, lowExponent, decimal, valueStart)) return FALSE;
                // Stops a wide range such as 0~999999999 once the rule is full. The first dropped
                // value has set samplesOpen by then, so nothing is lost by leaving early.
                if (rule_->samplesOpen && rule_->sampleCount >= RuleParser::kMaxSamplesPerRule) break;
            }
            skipSpaces(p);
        } else if (!addSample(low, lowFraction, lowExponent, decimal, valueStart)) {
            return FALSE;
        }
        if (p < length_ && text_.charAt(p) == u',') {
            ++p;
            skipSpaces(p);
            continue;
        }
        if (p < length_ && text_.charAt(p) != u'@' && text_.charAt(p) != u';') {
            return fail(isTokenChar(text_.charAt(p)) ? U_ERR_UNEXPECTED_TOKEN : U_ERR_ILLEGAL_CHARACTER, p);
        }
        break;
    }
    // The position moves behind the list in one step, so the next token is "@", ";" or the end.
    pos_ = p;
    return TRUE;
}

RuleChain* Parser::run() {
    for (;;) {
        // A relation can start after a colon, "and" or "or"; a single letter there is an operand,
        // elsewhere a keyword.
        const UBool operandExpected = prev_ == tColon || prev_ == tAnd || prev_ == tOr;
        if (!nextToken(operandExpected)) break;
        const TokenType type = token_.type;
        if (!allowed(type)) {
            fail(U_ERR_UNEXPECTED_TOKEN, token_.start);
            break;
        }
        // What the CLDR relations add to the table: their operators start a relation, lists
        // and their ranges are well-formed, and the classic operators do not follow them.
        UBool ok = TRUE;
        switch (type) {
            case tEquals:
            case tNotEquals:
                // A relation has one operator, so "n = 1 = 2" is refused, although the table lets
                // an operator follow a number (as in "n % 10 = 1").
                ok = kind_ == kNoRelation;
                break;
            case tIs:
            case tIn:
            case tWithin:
            case tNot:
                ok = kind_ != kCldr && !inMoreRange_;
                break;
            case tComma:
                // A comma needs an operator that takes lists and a finished value before it: "n is
                // 1, 2" fails on the first condition.
                ok = listAllowed_ && (inMoreRange_ ? moreLow_ != -1 : constraint_->rangeLow != -1);
                break;
            case tRange:
                if (kind_ == kCldr || inMoreRange_) {
                    // One ".." per range, after its lower end. The first range of a classic
                    // relation is not checked, so "n in 1..2..3" passes and the last number
                    // becomes the upper end.
                    ok = !rangeDots_ && (inMoreRange_ ? moreLow_ != -1 : constraint_->rangeLow != -1);
                }
                break;
            default: break;
        }
        if (!ok) {
            fail(U_ERR_UNEXPECTED_TOKEN, token_.start);
            break;
        }

        switch (type) {
            case tKeyword: ok = endRelation() && startRule(); break;
            case tAnd:
                // The relation must be closed while constraint_ still points to it; a lone last
                // value would otherwise be written to the new constraint.
                ok = endRelation();
                if (ok) {
                    // The current constraint is the last of its alternative.
                    AndConstraint* c = new AndConstraint();
                    if (c == nullptr) {
                        ok = fail(U_ERR_MEMORY_ALLOCATION, token_.start);
                    } else {
                        constraint_->next = c;
                        constraint_ = c;
                    }
                }
                break;
            case tOr: ok = endRelation() && startAlternative(); break;
            case tIs:
                // -1 as upper end is what marks an exact comparison in inRanges.
                constraint_->rangeHigh = -1;
                kind_ = kClassic;
                break;
            case tIn:
            case tWithin:
                // Set before the numbers arrive. "in" also demands whole numbers, "within" does
                // not: 2.5 fails "n in 2..4" but passes "n within 2..4".
                constraint_->rangeHigh = kRangeOpen;
                if (type == tIn) constraint_->integerOnly = TRUE;
                kind_ = kClassic;
                listAllowed_ = TRUE;
                break;
            case tNot:
                constraint_->notIn = TRUE;
                kind_ = kClassic;
                break;
            case tEquals:
            case tNotEquals:
                constraint_->rangeHigh = kRangeOpen;
                constraint_->integerOnly = TRUE;
                constraint_->notIn = type == tNotEquals;
                // Compares absolute values, so -1 satisfies "n = 1".
                constraint_->signedValue = FALSE;
                kind_ = kCldr;
                listAllowed_ = exactSingles_ = TRUE;
                break;
            case tMod:
            case tPercent: constraint_->op = AndConstraint::MOD; break;
            case tNumber: ok = takeNumber(); break;
            case tRange: rangeDots_ = TRUE; break;
            case tComma:
                // The flag has to be set before closeRange: in "n in 1, 3..5" the comma is what
                // shows that 1 stands for itself, and the first range becomes 1..1 instead of
                // staying open.
                exactSingles_ = TRUE;
                ok = closeRange();
                inMoreRange_ = TRUE;
                rangeDots_ = FALSE;
                moreLow_ = moreHigh_ = -1;
                break;
            case tOperand: constraint_->operand = token_.operand; break;
            case tVariableN:
                // After "mod", "in", "within" or ".." an n is tolerated but has no effect on the
                // constraint.
                if (prev_ == tColon || prev_ == tAnd || prev_ == tOr) constraint_->operand = PLURAL_OPERAND_N;
                break;
            case tSemicolon: ok = endRelation(); break;
            case tSamples: ok = endRelation() && readSampleList(token_.decimalSamples); break;
            case tColon: break;
            case tEOF: ok = endRelation(); break;
        }
        if (!ok || type == tEOF) break;
        prev_ = type;
    }
    // On an error the rules read so far are deleted and the caller gets null. An empty text also
    // gives null, but with a good status.
    if (U_FAILURE(status_)) {
        RuleChain::deleteList(head_);
        return nullptr;
    }
    // Needs the finished list, because a rule's limit also covers the rules after it.
    RuleChain::setRepeatLimits(head_);
    return head_;
}

}  // namespace

void RuleParser::parse(const UnicodeString& description, RuleChain** result, UParseError* parseError,
                       UErrorCode& status) {
    *result = nullptr;
    if (U_FAILURE(status)) return;
    // Letters are recognised in lower case alone, so the text must be lowered beforehand, as
    // createRules does.
    Parser parser(description, parseError, status);
    *result = parser.run();
}

// ---- keyword enumeration ----

class PluralKeywordEnumeration : public StringEnumeration {
public:
    // Takes copies of the keywords, so the enumeration stays valid after the rules it came from
    // are changed or deleted.
    PluralKeywordEnumeration(const RuleChain* rules, UErrorCode& status);
    ~PluralKeywordEnumeration() override;

    int32_t count(UErrorCode& status) const override;
    const UnicodeString* snext(UErrorCode& status) override;
    void reset(UErrorCode& status) override;
    StringEnumeration* clone() const override;

    ORV_DECLARE_RTTI

private:
    PluralKeywordEnumeration() : keywords_(nullptr), count_(0), pos_(0) {}

    UnicodeString* keywords_;
    int32_t count_;
    int32_t pos_;
};

ORV_DEFINE_RTTI(PluralKeywordEnumeration)

namespace {

// Whether `r` is the first rule of its keyword (a keyword may have several rules).
UBool isFirstOfKeyword(const RuleChain* rules, const RuleChain* r) {
    for (const RuleChain* q = rules; q != r; q = q->next) {
        if (q->ruleHeader != nullptr && q->keyword == r->keyword) return FALSE;
    }
    return TRUE;
}

// The keywords in rule order, each once, then "other" when no rule has it; calls
// visit(keyword) for each and returns their number.
template <typename Visit>
int32_t forEachKeyword(const RuleChain* rules, Visit visit) {
    // The index passed to visit is the keyword's fixed number: keywordIndex and the sample arrays
    // count in this same order, so a change here affects both. As "other" is added when missing,
    // the result is at least 1, even for a null list.
    int32_t n = 0;
    UBool hasOther = FALSE;
    for (const RuleChain* r = rules; r != nullptr; r = r->next) {
        if (r->ruleHeader == nullptr || !isFirstOfKeyword(rules, r)) continue;
        if (r->keyword == UnicodeString(gOther)) hasOther = TRUE;
        visit(r->keyword, n++);
    }
    if (!hasOther) visit(UnicodeString(gOther), n++);
    return n;
}

}  // namespace

PluralKeywordEnumeration::PluralKeywordEnumeration(const RuleChain* rules, UErrorCode& status)
    : keywords_(nullptr), count_(0), pos_(0) {
    if (U_FAILURE(status)) return;
    // The first walk counts, the second fills the array in the same order.
    const int32_t n = forEachKeyword(rules, [](const UnicodeString&, int32_t) {});
    keywords_ = new UnicodeString[size_t(n)];
    if (keywords_ == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return;
    }
    count_ = n;
    UBool ok = TRUE;
    forEachKeyword(rules, [&](const UnicodeString& keyword, int32_t index) {
        keywords_[index] = keyword;
        if (keywords_[index].isBogus()) ok = FALSE;
    });
    if (!ok) status = U_ERR_MEMORY_ALLOCATION;
}

PluralKeywordEnumeration::~PluralKeywordEnumeration() { delete[] keywords_; }

int32_t PluralKeywordEnumeration::count(UErrorCode& status) const { return U_FAILURE(status) ? 0 : count_; }

const UnicodeString* PluralKeywordEnumeration::snext(UErrorCode& status) {
    // Null means the end or an earlier failure. The string belongs to the enumeration and lives as
    // long as it does.
    if (U_FAILURE(status) || pos_ >= count_) return nullptr;
    return &keywords_[pos_++];
}

void PluralKeywordEnumeration::reset(UErrorCode& status) {
    if (U_SUCCESS(status)) pos_ = 0;
}

StringEnumeration* PluralKeywordEnumeration::clone() const {
    PluralKeywordEnumeration* copy = new PluralKeywordEnumeration();
    if (copy == nullptr) return nullptr;
    // The count is 0 if the original ran out of memory while it was built; the array still gets
    // one element then.
    copy->keywords_ = new UnicodeString[size_t(count_ > 0 ? count_ : 1)];
    if (copy->keywords_ == nullptr) {
        delete copy;
        return nullptr;
    }
    copy->count_ = count_;
    // The copy goes on from the same position instead of starting over.
    copy->pos_ = pos_;
    for (int32_t k = 0; k < count_; ++k) {
        copy->keywords_[k] = keywords_[k];
        if (copy->keywords_[k].isBogus()) {
            delete copy;
            return nullptr;
        }
    }
    return copy;
}

// ---- PluralRules ----

ORV_DEFINE_RTTI(PluralRules)

PluralRules::PluralRules(UErrorCode& /*status*/)
    : mSamples(nullptr), mSampleInfo(nullptr), mSampleInfoCount(0), mRules(nullptr) {}

PluralRules::PluralRules(const PluralRules& other)
    : UObject(other), mSamples(nullptr), mSampleInfo(nullptr), mSampleInfoCount(0), mRules(nullptr) {
    *this = other;
}

PluralRules::~PluralRules() {
    clearSamples();
    RuleChain::deleteList(mRules);
}

PluralRules& PluralRules::operator=(const PluralRules& other) {
    // Needed because the rules are deleted before the copy is taken; assigning an object to itself
    // would read freed rules.
    if (this == &other) return *this;
    // Samples are not copied: they are computed again from the new rules when asked for.
    clearSamples();
    RuleChain::deleteList(mRules);
    // A copy that runs out of memory has no rules (it selects "other"); clone reports that.
    mRules = other.mRules != nullptr ? other.mRules->copyList() : nullptr;
    return *this;
}

PluralRules* PluralRules::clone() const {
    UErrorCode status = U_OK;
    PluralRules* copy = new PluralRules(status);
    if (copy == nullptr) return nullptr;
    *copy = *this;
    // The assignment has no status, so a failed copy is recognised by the source having rules and
    // the copy none.
    if (mRules != nullptr && copy->mRules == nullptr) {
        delete copy;
        return nullptr;
    }
    return copy;
}

// Takes ownership of the list, which may be null, and drops the samples because they describe the
// old rules.
void PluralRules::adoptRules(RuleChain* rules) {
    clearSamples();
    RuleChain::deleteList(mRules);
    mRules = rules;
}

// Null pointers tell initSamples to build again. The method is const since the samples are a cache
// and not part of the object's value.
void PluralRules::clearSamples() const {
    uprv_free(mSamples);
    uprv_free(mSampleInfo);
    mSamples = nullptr;
    mSampleInfo = nullptr;
    mSampleInfoCount = 0;
}

PluralRules* PluralRules::createRules(const UnicodeString& description, UErrorCode& status) {
    UParseError parseError;
    return createRules(description, parseError, status);
}

PluralRules* PluralRules::createRules(const UnicodeString& description, UParseError& parseError,
                                      UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    // Cleared first, so that after a success no old error position or context remains.
    parseError.line = parseError.offset = 0;
    parseError.preContext[0] = parseError.postContext[0] = 0;
    UnicodeString lowered(description);
    // By the root's rules, not the default locale's: under Turkish ones "IS" would become "ıs"
    // and a description would parse or not depending on the process's locale.
    lowered.toLower("");
    if (lowered.isBogus()) {
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    RuleChain* rules = nullptr;
    RuleParser::parse(lowered, &rules, &parseError, status);
    if (U_FAILURE(status)) return nullptr;
    PluralRules* result = new PluralRules(status);
    if (result == nullptr) {
        // Nothing owns the parsed list until adoptRules, so it has to be freed by hand here.
        RuleChain::deleteList(rules);
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    result->adoptRules(rules);
    return result;
}

PluralRules* PluralRules::createDefaultRules(UErrorCode& status) {
    return createRules(UnicodeString(gDefaultRule), status);
}

namespace {

// The order in which a locale's rules are joined: CLDR's categories are disjoint except
// "other", which holds for everything and so must come last; the data's tables are sorted
// by key instead. Keep in sync with CATEGORIES in data/tools/cldr_plurals.py.
int32_t categoryRank(const char* keyword) {
    static const char* const kCategories[] = {"zero", "one", "two", "few", "many"};
    for (int32_t k = 0; k < 5; ++k) {
        if (strcmp(keyword, kCategories[k]) == 0) return k;
    }
    // An unknown keyword ranks 5, after "many" and still before "other", so "other" cannot hide
    // it.
    return strcmp(keyword, "other") == 0 ? 6 : 5;
}

// The locale's rule text from the bundle "plurals"; empty when it has none. Only allocation
// failures reach `status`.
UnicodeString localeRuleText(const Locale& locale, UPluralType type, UErrorCode& status) {
    // Works in three steps: find the name of the locale's rule set, walking up through its
    // parents; read that set's conditions; sort them and join them into one description such as
    // "one: ...; other: ...". local collects failures of the data, which lead to an empty text.
    UnicodeString text;
    UErrorCode local = U_OK;
    UResourceBundle* plurals = ures_openDirect(nullptr, "plurals", &local);
    UResourceBundle* locales =
        ures_getByKey(plurals, type == UPLURAL_TYPE_ORDINAL ? "locales_ordinals" : "locales", nullptr, &local);
    // Keywords never select other plural data, so the search starts at the base name.
    char name[ULOC_FULLNAME_CAPACITY];
    const char* base = locale.getBaseName();
    if (base == nullptr || *base == 0) base = "root";
    strncpy(name, base, sizeof name - 1);
    name[sizeof name - 1] = 0;
    const UChar* setName = nullptr;
    int32_t setNameLength = 0;
    while (U_SUCCESS(local) && setName == nullptr && name[0] != 0) {
        // Each lookup has its own status, since a locale missing from the table is normal and
        // means trying its parent: "en_US", then "en". Lack of memory is passed on to local, which
        // ends the loop.
        UErrorCode lookup = U_OK;
        setName = ures_getStringByKey(locales, name, &setNameLength, &lookup);
        if (U_SUCCESS(lookup)) break;
        setName = nullptr;
        if (lookup == U_ERR_MEMORY_ALLOCATION) local = lookup;
        char parent[ULOC_FULLNAME_CAPACITY];
        UErrorCode parentStatus = U_OK;
        uloc_getParent(name, parent, sizeof parent, &parentStatus);
        // A parent equal to the name would repeat the same lookup for ever.
        if (U_FAILURE(parentStatus) || strcmp(parent, name) == 0) break;
        strcpy(name, parent);
    }
    // The name must fit key with its terminator. If no name was found the text stays empty, and
    // forLocale uses the default rule.
    if (setName != nullptr && setNameLength > 0 && setNameLength < 64) {
        char key[64];
        u_UCharsToChars(setName, key, setNameLength);
        key[setNameLength] = 0;
        UResourceBundle* rules = ures_getByKey(plurals, "rules", nullptr, &local);
        UResourceBundle* set = ures_getByKey(rules, key, nullptr, &local);
        const int32_t n = U_SUCCESS(local) ? ures_getSize(set) : 0;
        // At most a handful of categories; anything beyond the first 16 is not plural data.
        const char* keys[16];
        const UChar* conditions[16];
        int32_t lengths[16];
        int32_t count = 0;
        for (int32_t k = 0; k < n && count < 16 && U_SUCCESS(local); ++k) {
            const char* itemKey = nullptr;
            int32_t length = 0;
            const UChar* s = ures_getNextString(set, &length, &itemKey, &local);
            if (U_SUCCESS(local) && itemKey != nullptr) {
                keys[count] = itemKey;
                conditions[count] = s;
                lengths[count++] = length;
            }
        }
        // Insertion sort by category, stable for keywords of equal rank.
        for (int32_t k = 1; k < count; ++k) {
            // The three arrays describe the same entries and must be swapped together. The strict
            // comparison keeps entries of equal rank in their order.
            for (int32_t j = k; j > 0 && categoryRank(keys[j - 1]) > categoryRank(keys[j]); --j) {
                const char* key0 = keys[j];
                keys[j] = keys[j - 1];
                keys[j - 1] = key0;
                const UChar* c0 = conditions[j];
                conditions[j] = conditions[j - 1];
                conditions[j - 1] = c0;
                const int32_t l0 = lengths[j];
                lengths[j] = lengths[j - 1];
                lengths[j - 1] = l0;
            }
        }
        // The strings are copied into the text here, before the bundles they were read from are
        // closed.
        for (int32_t k = 0; U_SUCCESS(local) && k < count; ++k) {
            if (k > 0) text.append(UnicodeString(u"; "));
            text.append(UnicodeString(keys[k], -1, UnicodeString::kInvariant));
            text.append(UnicodeString(u": "));
            text.append(conditions[k], lengths[k]);
        }
        ures_close(set);
        ures_close(rules);
    }
    ures_close(locales);
    ures_close(plurals);
    // An incomplete text is not returned: it would drop categories and select wrong keywords
    // without notice.
    if (text.isBogus() || local == U_ERR_MEMORY_ALLOCATION) {
        status = U_ERR_MEMORY_ALLOCATION;
        text.remove();
    } else if (U_FAILURE(local)) {
        text.remove();
    }
    return text;
}

}  // namespace

PluralRules* PluralRules::forLocale(const Locale& locale, UErrorCode& status) {
    return forLocale(locale, UPLURAL_TYPE_CARDINAL, status);
}

PluralRules* PluralRules::forLocale(const Locale& locale, UPluralType type, UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    if (type < UPLURAL_TYPE_CARDINAL || type >= UPLURAL_TYPE_COUNT) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    PluralRules* result = new PluralRules(status);
    if (result == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    UnicodeString text = localeRuleText(locale, type, status);
    RuleChain* rules = nullptr;
    if (U_SUCCESS(status) && !text.isEmpty()) {
        // Parse errors in the data stay local, so a malformed rule set leads to the default rule
        // and not to a failure; lack of memory is the one error passed on.
        UErrorCode parseStatus = U_OK;
        RuleParser::parse(text, &rules, nullptr, parseStatus);
        if (parseStatus == U_ERR_MEMORY_ALLOCATION) status = parseStatus;
    }
    // Covers three cases: no data for the locale, unusable data, and a text without rules.
    if (U_SUCCESS(status) && rules == nullptr) {
        RuleParser::parse(UnicodeString(gDefaultRule), &rules, nullptr, status);
    }
    if (U_FAILURE(status)) {
        RuleChain::deleteList(rules);
        delete result;
        return nullptr;
    }
    result->adoptRules(rules);
    return result;
}

UnicodeString PluralRules::select(int32_t number) const { return select(PluralOperands(double(number))); }

UnicodeString PluralRules::select(double number) const { return select(PluralOperands(number)); }

UnicodeString PluralRules::select(double number, int32_t visibleFractionDigits) const {
    return select(PluralOperands(number, visibleFractionDigits));
}

// The order of the rules decides when several of them hold. An object without rules answers
// "other" for every number.
UnicodeString PluralRules::select(const PluralOperands& number) const {
    for (const RuleChain* r = mRules; r != nullptr; r = r->next) {
        if (r->isFulfilled(number)) return r->keyword;
    }
    return UnicodeString(gOther);
}

StringEnumeration* PluralRules::getKeywords(UErrorCode& status) const {
    if (U_FAILURE(status)) return nullptr;
    PluralKeywordEnumeration* keywords = new PluralKeywordEnumeration(mRules, status);
    if (keywords == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    // The constructor reports lack of memory through the status, so an object can exist and still
    // be unusable.
    if (U_FAILURE(status)) {
        delete keywords;
        return nullptr;
    }
    return keywords;
}

UBool PluralRules::isKeyword(const UnicodeString& keyword) const {
    // "other" counts as a keyword even if no rule names it, which matches what getKeywords lists.
    if (keyword == UnicodeString(gOther)) return TRUE;
    for (const RuleChain* r = mRules; r != nullptr; r = r->next) {
        if (r->keyword == keyword) return TRUE;
    }
    return FALSE;
}

UnicodeString PluralRules::getKeywordOther() const { return UnicodeString(gOther); }

// The position in the order of getKeywords, with a repeated keyword counted once, or -1 for an
// unknown one.
int32_t PluralRules::keywordIndex(const UnicodeString& keyword) const {
    int32_t found = -1;
    forEachKeyword(mRules, [&](const UnicodeString& k, int32_t index) {
        if (found < 0 && k == keyword) found = index;
    });
    return found;
}

// ---- samples ----

namespace {

// Working record for one keyword while initSamples runs; the results are packed into two flat
// arrays afterwards.
struct KeywordSamples {
    UnicodeString keyword;
    double* values = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    UBool limited = FALSE;    // marked as limited (its values are a known finite set)
    UBool fromList = FALSE;   // values from the rules' sample lists
    UBool listOpen = FALSE;   // some rule of the keyword lists not all its values
    double largest = 0;       // bound of the values when limited

    ~KeywordSamples() { uprv_free(values); }
    UBool contains(double x) const {
        for (int32_t k = 0; k < count; ++k) {
            if (values[k] == x) return TRUE;
        }
        return FALSE;
    }
    UBool add(double x) {
        if (count == capacity) {
            const int32_t grown = capacity == 0 ? 8 : capacity * 2;
            void* p = uprv_realloc(values, size_t(grown) * sizeof(double));
            if (p == nullptr) return FALSE;
            values = static_cast<double*>(p);
            capacity = grown;
        }
        values[count++] = x;
        return TRUE;
    }
};

}  // namespace

UBool PluralRules::initSamples(UErrorCode& status) const {
    // Callers hold gPluralRulesMutex, so this test and the building after it are not interleaved
    // with another thread's.
    if (mSampleInfo != nullptr) return TRUE;
    const int32_t n = forEachKeyword(mRules, [](const UnicodeString&, int32_t) {});
    KeywordSamples* keywords = new KeywordSamples[size_t(n)];
    if (keywords == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return FALSE;
    }
    UBool ok = TRUE;
    forEachKeyword(mRules, [&](const UnicodeString& keyword, int32_t index) {
        keywords[index].keyword = keyword;
        if (keywords[index].keyword.isBogus()) ok = FALSE;
    });

    // Each keyword: limited when every rule of it is; its listed samples, kept when they
    // select it as plain doubles (visible digits are lost in a double).
    for (int32_t k = 0; ok && k < n; ++k) {
        KeywordSamples& s = keywords[k];
        UBool anyRule = FALSE, allLimited = TRUE, allListed = TRUE;
        double largest = 0;
        for (const RuleChain* r = mRules; r != nullptr; r = r->next) {
            if (r->ruleHeader == nullptr || r->keyword != s.keyword) continue;
            anyRule = TRUE;
            double bound = 0;
            if (r->isLimited(&bound)) {
                largest = fmax(largest, bound);
            } else {
                allLimited = FALSE;
            }
            if (!r->hasSampleList) allListed = FALSE;
            if (r->samplesOpen) s.listOpen = TRUE;
            for (int32_t j = 0; ok && j < r->sampleCount; ++j) {
                const double x = r->samples[j].getSource();
                // A listed "1.0" becomes the double 1, whose v is 0. Under "one: i = 1 and v = 0"
                // that selects "one", so the value is not kept as a sample of "other". Repeats
                // such as 2.0 and 2.00 are kept once.
                if (!s.contains(x) && select(x) == s.keyword) ok = s.add(x);
            }
        }
        s.limited = anyRule && allLimited;  // the extra "other" starts unmarked
        s.largest = largest;
        if (s.count > 0) {
            s.fromList = TRUE;
            // A keyword with several rules needs a list on each of them; otherwise the values
            // found may be a part of the set.
            if (!allListed) s.listOpen = TRUE;
        }
    }

    // The scan over halves for keywords without listed samples.
    int32_t scanned = 0;
    for (int32_t k = 0; k < n; ++k) scanned += keywords[k].fromList ? 0 : 1;
    UBool capped = FALSE;
    if (ok && scanned > 0) {
        const int64_t repeatLimit = mRules != nullptr ? mRules->repeatLimit : 0;
        // The scan goes in halves, so six times the limit covers values up to three times the
        // limit: for "n mod 10 is 1" it tries 60 halves, 0 to 29.5. The test before the
        // multiplication avoids overflow, and ten halves are tried at least.
        int64_t limit = repeatLimit > INT32_MAX / 6 ? int64_t(INT32_MAX) : repeatLimit * 6;
        if (limit < 10) limit = 10;
        if (limit > kMaxSampleScan) {
            limit = kMaxSampleScan;
            capped = TRUE;
        }
        for (int32_t i = 0; ok && i < limit; ++i) {
            const double x = i / 2.0;
            const int32_t index = keywordIndex(select(x));
            if (index >= 0 && !keywords[index].fromList) {
                KeywordSamples& s = keywords[index];
                // Three samples are enough for an unlimited keyword, but a limited one collects
                // each value the scan meets, because its samples are handed out as the complete
                // set.
                if (s.limited || s.count < 3) ok = s.add(x);
            }
            UBool done = TRUE;
            for (int32_t k = 0; done && k < n; ++k) {
                // A limited keyword without a list is not done before the scan ends, since a
                // further value may still come.
                done = keywords[k].fromList || (!keywords[k].limited && keywords[k].count >= 3);
            }
            if (done) break;
        }
    }

    int32_t total = 0;
    for (int32_t k = 0; k < n; ++k) total += keywords[k].count;
    double* samples = ok && total > 0 ? static_cast<double*>(uprv_malloc(size_t(total) * sizeof(double))) : nullptr;
    int32_t* info = ok ? static_cast<int32_t*>(uprv_malloc(size_t(n) * sizeof(int32_t))) : nullptr;
    // A total of 0 is no error: the sample array stays null and the info array says that each
    // keyword has none.
    if (!ok || info == nullptr || (total > 0 && samples == nullptr)) {
        uprv_free(samples);
        uprv_free(info);
        delete[] keywords;
        status = U_ERR_MEMORY_ALLOCATION;
        return FALSE;
    }
    int32_t end = 0;
    for (int32_t k = 0; k < n; ++k) {
        const KeywordSamples& s = keywords[k];
        if (s.count > 0) memcpy(samples + end, s.values, size_t(s.count) * sizeof(double));
        end += s.count;
        UBool limited;
        if (s.fromList) {
            // Listed values are the whole set when the rules bound the keyword and no list was cut
            // short or left open.
            limited = s.limited && !s.listOpen;
        } else if (capped) {
            // A cut scan proves nothing about a few samples; a limited set must lie below it.
            limited = s.limited && s.largest < double(kMaxSampleScan) / 2;
        } else {
            // A scan over the full range that finds fewer than three values is taken as proof of a
            // finite set, even for a keyword whose rules are not limited on paper.
            limited = s.count < 3 || s.limited;
        }
        // The low 31 bits hold the end of the keyword's samples in the shared array, and the top
        // bit says that they are complete. One complete sample followed by three open ones gives
        // 0x80000001 and 4.
        info[k] = end | (limited ? int32_t(0x80000000u) : 0);
    }
    delete[] keywords;
    // The members are set last, so a failure above leaves the object as not built and the next
    // call tries again.
    mSamples = samples;
    mSampleInfo = info;
    mSampleInfoCount = n;
    return TRUE;
}

int32_t PluralRules::copySamples(const UnicodeString& keyword, double* dest, int32_t capacity, UBool allValues,
                                 UErrorCode& status) const {
    // Serves both public queries. -1 means a failure or, with allValues, a set that is not known
    // to be complete; 0 means an unknown keyword or one without samples.
    if (U_FAILURE(status)) return -1;
    if (capacity < 0 || (dest == nullptr && capacity > 0)) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return -1;
    }
    // Held until the values are copied out, not just while they are built.
    Mutex lock(&gPluralRulesMutex);
    if (!initSamples(status)) return -1;
    const int32_t index = keywordIndex(keyword);
    if (index < 0 || index >= mSampleInfoCount) return 0;
    // A keyword's samples start where those of the previous keyword end, with the flag bit masked
    // off.
    const int32_t start = index == 0 ? 0 : (mSampleInfo[index - 1] & 0x7fffffff);
    const int32_t end = mSampleInfo[index] & 0x7fffffff;
    const UBool limited = (mSampleInfo[index] & int32_t(0x80000000u)) != 0;
    int32_t count = end - start;
    if (allValues) {
        if (!limited) return -1;
        // A cut set would be misleading here, so the needed count is returned with an overflow
        // status and nothing is copied. getSamples is content with the first values that fit.
        if (count > capacity) {
            status = U_ERR_BUFFER_OVERFLOW;
            return count;
        }
    } else if (count > capacity) {
        count = capacity;
    }
    if (count > 0) memcpy(dest, mSamples + start, size_t(count) * sizeof(double));
    return count;
}

int32_t PluralRules::getSamples(const UnicodeString& keyword, double* dest, int32_t capacity,
                                UErrorCode& status) const {
    return copySamples(keyword, dest, capacity, FALSE, status);
}

int32_t PluralRules::getAllKeywordValues(const UnicodeString& keyword, double* dest, int32_t capacity,
                                         UErrorCode& status) const {
    return copySamples(keyword, dest, capacity, TRUE, status);
}

double PluralRules::getUniqueKeywordValue(const UnicodeString& keyword) const {
    // Room for one value is enough: two or more give an overflow status and a count other than 1,
    // and an incomplete set gives -1, so each of these ends in kNoUniqueValue.
    double value = 0;
    UErrorCode status = U_OK;
    return getAllKeywordValues(keyword, &value, 1, status) == 1 && U_SUCCESS(status) ? value : kNoUniqueValue;
}

// ---- equality ----

UBool PluralRules::operator==(const PluralRules& other) const {
    if (this == &other) return TRUE;
    // Same keywords ("other" both have), compared without allocating: the answer must not
    // depend on memory.
    for (const RuleChain* r = mRules; r != nullptr; r = r->next) {
        if (!other.isKeyword(r->keyword)) return FALSE;
    }
    for (const RuleChain* r = other.mRules; r != nullptr; r = r->next) {
        if (!isKeyword(r->keyword)) return FALSE;
    }
    const int64_t limit = mRules != nullptr ? mRules->repeatLimit : 0;
    const int64_t otherLimit = other.mRules != nullptr ? other.mRules->repeatLimit : 0;
    // Lists with different limits are unequal without any comparison of values, even if they would
    // select alike.
    if (limit != otherLimit) return FALSE;
    const int64_t scan = limit < kEqualityScan ? limit : kEqualityScan;
    for (int64_t i = 0; i < scan; ++i) {
        if (select(double(i)) != other.select(double(i))) return FALSE;
    }
    // Beyond the scan: the values the conditions name, and their neighbours.
    const PluralRules* sides[] = {this, &other};
    for (const PluralRules* side : sides) {
        for (const RuleChain* r = side->mRules; r != nullptr; r = r->next) {
            for (const OrConstraint* o = r->ruleHeader; o != nullptr; o = o->next) {
                for (const AndConstraint* c = o->childNode; c != nullptr; c = c->next) {
                    // Unset slots hold -1, whose neighbours fall below the scan and are skipped.
                    // Values at or past the limit are skipped as well.
                    int64_t named[4] = {c->opNum, c->rangeLow, c->rangeHigh, c->largestValue()};
                    for (int64_t v : named) {
                        for (int64_t i = v - 1; i <= v + 1; ++i) {
                            if (i >= scan && i < limit && select(double(i)) != other.select(double(i))) return FALSE;
                        }
                    }
                }
            }
            // The samples carry fraction digits, so they can reveal differences in f, t, v or w
            // that whole numbers do not show. Those of both sides are tried.
            for (int32_t k = 0; k < r->sampleCount; ++k) {
                if (select(r->samples[k]) != other.select(r->samples[k])) return FALSE;
            }
        }
    }
    return TRUE;
}

ORV_NAMESPACE_END
