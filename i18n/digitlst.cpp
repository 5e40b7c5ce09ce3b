// DigitList over decNumber, and the conversions between doubles and decimal digits.
//
// Double to decimal: the shortest digit string inside the double's rounding interval, found by
// digit-by-digit generation over exact big integers (value r/s with the interval's half-widths
// m+/s and m-/s; boundaries belong to the interval when the significand is even, since a
// correctly rounding reader breaks ties toward even). Integers below 2^53 take a direct path:
// their exact digits are always the shortest.
//
// Decimal to double: up to 15 digits with a power of ten up to 10^22 are one correctly rounded
// IEEE operation on exact operands; anything else goes through strtod with the digits and an
// exponent but no decimal point (so the C library's locale never matters), cut to 800
// significant digits plus a sticky digit, which is beyond the 767 digits that can decide a tie.
#include "digitlst.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>

ORV_NAMESPACE_BEGIN

namespace {

// Unsigned big integer, 32-bit limbs, least significant first; wide enough for the scaled
// values of any double (the largest, for subnormals, stays below 2^1140).
class BigInt {
public:
    void set(uint64_t v) {
        n_ = 0;
        while (v != 0) {
            w_[n_++] = uint32_t(v);
            v >>= 32;
        }
    }
    void shiftLeft(int bits) {
        if (n_ == 0) return;
        int words = bits / 32, rest = bits % 32;
        if (rest != 0) {
            uint32_t carry = 0;
            for (int i = 0; i < n_; ++i) {
                uint32_t v = w_[i];
                w_[i] = (v << rest) | carry;
                carry = v >> (32 - rest);
            }
            if (carry != 0) w_[n_++] = carry;
        }
        if (words != 0) {
            for (int i = n_ - 1; i >= 0; --i) w_[i + words] = w_[i];
            for (int i = 0; i < words; ++i) w_[i] = 0;
            n_ += words;
        }
    }
    void multiply(uint32_t m) {
        uint64_t carry = 0;
        for (int i = 0; i < n_; ++i) {
            uint64_t t = uint64_t(w_[i]) * m + carry;
            w_[i] = uint32_t(t);
            carry = t >> 32;
        }
        if (carry != 0) w_[n_++] = uint32_t(carry);
    }
    void multiplyPow10(int k) {
        static const uint32_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000,
                                          100000000, 1000000000};
        for (; k >= 9; k -= 9) multiply(kPow10[9]);
        if (k > 0) multiply(kPow10[k]);
    }
    void subtract(const BigInt& o) {  // requires *this >= o
        int64_t borrow = 0;
        for (int i = 0; i < n_; ++i) {
            int64_t t = int64_t(w_[i]) - (i < o.n_ ? o.w_[i] : 0) - borrow;
            borrow = t < 0;
            w_[i] = uint32_t(t + (borrow << 32));
        }
        while (n_ > 0 && w_[n_ - 1] == 0) --n_;
    }
    static int compare(const BigInt& a, const BigInt& b) {
        if (a.n_ != b.n_) return a.n_ > b.n_ ? 1 : -1;
        for (int i = a.n_ - 1; i >= 0; --i) {
            if (a.w_[i] != b.w_[i]) return a.w_[i] > b.w_[i] ? 1 : -1;
        }
        return 0;
    }
    // Compares a + b with c without forming the sum.
    static int compareSum(const BigInt& a, const BigInt& b, const BigInt& c) {
        int n = a.n_ > b.n_ ? a.n_ : b.n_;
        if (n + 1 < c.n_) return -1;
        if (n > c.n_) return 1;
        // Sum limb by limb from the bottom, then compare from the top.
        uint32_t sum[kLimbs + 1];
        uint64_t carry = 0;
        for (int i = 0; i < n; ++i) {
            uint64_t t = uint64_t(i < a.n_ ? a.w_[i] : 0) + (i < b.n_ ? b.w_[i] : 0) + carry;
            sum[i] = uint32_t(t);
            carry = t >> 32;
        }
        int sn = n;
        if (carry != 0) sum[sn++] = uint32_t(carry);
        if (sn != c.n_) return sn > c.n_ ? 1 : -1;
        for (int i = sn - 1; i >= 0; --i) {
            if (sum[i] != c.w_[i]) return sum[i] > c.w_[i] ? 1 : -1;
        }
        return 0;
    }
    // Compares 2a with b.
    static int compareTwice(const BigInt& a, const BigInt& b) { return compareSum(a, a, b); }
    int bitLength() const {
        if (n_ == 0) return 0;
        return 32 * (n_ - 1) + (32 - __builtin_clz(w_[n_ - 1]));
    }
    unsigned __int128 low128() const {
        unsigned __int128 v = 0;
        for (int i = (n_ < 4 ? n_ : 4) - 1; i >= 0; --i) v = (v << 32) | w_[i];
        return v;
    }

private:
    static constexpr int kLimbs = 40;
    uint32_t w_[kLimbs + 1];
    int n_ = 0;
};

// A 128-bit stand-in for BigInt with the operations digit generation uses.
class Wide {
public:
    explicit Wide(const BigInt& b) : v_(b.low128()) {}
    void multiply(uint32_t m) { v_ *= m; }
    void subtract(const Wide& o) { v_ -= o.v_; }
    static int compare(const Wide& a, const Wide& b) { return a.v_ < b.v_ ? -1 : a.v_ > b.v_ ? 1 : 0; }
    static int compareSum(const Wide& a, const Wide& b, const Wide& c) {
        unsigned __int128 sum = a.v_ + b.v_;
        return sum < c.v_ ? -1 : sum > c.v_ ? 1 : 0;
    }
    static int compareTwice(const Wide& a, const Wide& b) { return compareSum(a, a, b); }

private:
    unsigned __int128 v_;
};

// Emits digits of r/s (< 1) until the rest lies within minus/s below or plus/s above, then
// rounds the last digit to the nearer end; see shortestDigits for the scaling it expects.
template <typename Number>
int32_t generateDigits(Number r, Number s, Number plus, Number minus, bool inclusive, uint8_t* digits) {
    int32_t n = 0;
    for (;;) {
        r.multiply(10);
        plus.multiply(10);
        minus.multiply(10);
        uint8_t d = 0;
        while (Number::compare(r, s) >= 0) {
            r.subtract(s);
            ++d;
        }
        int low = Number::compare(r, minus);
        int high = Number::compareSum(r, plus, s);
        bool stopLow = inclusive ? low <= 0 : low < 0;
        bool stopHigh = inclusive ? high >= 0 : high > 0;
        if (!stopLow && !stopHigh && n < 16) {
            digits[n++] = d;
            continue;
        }
        if (stopLow && stopHigh) {
            int c = Number::compareTwice(r, s);
            if (c > 0 || (c == 0 && (d & 1) != 0)) ++d;
        } else if (stopHigh) {
            ++d;
        } else if (!stopLow) {
            // Cannot happen for a finite double (17 digits always suffice); round the last one.
            if (Number::compareTwice(r, s) >= 0) ++d;
        }
        digits[n++] = d > 9 ? 9 : d;  // the interval arguments above keep d below 10
        return n;
    }
}

// Shortest digits of a positive finite double: writes 1 to 17 digit values (not characters)
// and returns their count; *decimalAt gets the point position (value = 0.d1d2... x 10^k).
int32_t shortestDigits(double v, uint8_t* digits, int32_t* decimalAt) {
    uint64_t bits;
    memcpy(&bits, &v, sizeof bits);
    const int biased = int((bits >> 52) & 0x7ff);
    const uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);
    const uint64_t f = biased == 0 ? fraction : fraction | (uint64_t(1) << 52);
    const int e = biased == 0 ? -1074 : biased - 1075;  // v = f x 2^e

    if (e <= 0 && e > -53 && (f & ((uint64_t(1) << -e) - 1)) == 0) {
        uint64_t integer = f >> -e;
        uint8_t reversed[20];
        int32_t n = 0;
        while (integer != 0) {
            reversed[n++] = uint8_t(integer % 10);
            integer /= 10;
        }
        *decimalAt = n;
        while (n > 1 && reversed[0] == 0) {  // trailing zeros become the exponent
            memmove(reversed, reversed + 1, size_t(--n));
        }
        for (int32_t i = 0; i < n; ++i) digits[i] = reversed[n - 1 - i];
        return n;
    }

    const bool inclusive = (f & 1) == 0;
    // At a power of two (other than the smallest normal) the gap below is half the gap above.
    const bool closerBelow = fraction == 0 && biased > 1;
    BigInt r, s, plus, minus;
    if (e >= 0) {
        r.set(f);
        r.shiftLeft(e + (closerBelow ? 2 : 1));
        s.set(closerBelow ? 4 : 2);
        plus.set(1);
        plus.shiftLeft(e + (closerBelow ? 1 : 0));
        minus.set(1);
        minus.shiftLeft(e);
    } else {
        r.set(f << (closerBelow ? 2 : 1));
        s.set(1);
        s.shiftLeft(-e + (closerBelow ? 2 : 1));
        plus.set(closerBelow ? 2 : 1);
        minus.set(1);
    }
    int k = int(ceil(log10(v)));
    if (k >= 0) {
        s.multiplyPow10(k);
    } else {
        r.multiplyPow10(-k);
        plus.multiplyPow10(-k);
        minus.multiplyPow10(-k);
    }
    // Make the upper end of the interval lie in (10^(k-1), 10^k] (or [10^(k-1), 10^k) when the
    // ends belong to it), so that the first digit is never 0 and no digit ever reaches 10.
    for (;;) {
        int c = BigInt::compareSum(r, plus, s);
        if (inclusive ? c < 0 : c <= 0) break;
        s.multiply(10);
        ++k;
    }
    for (;;) {
        BigInt r10 = r, plus10 = plus;
        r10.multiply(10);
        plus10.multiply(10);
        int c = BigInt::compareSum(r10, plus10, s);
        if (inclusive ? c >= 0 : c > 0) break;
        r = r10;
        plus = plus10;
        minus.multiply(10);
        --k;
    }
    *decimalAt = k;
    // Digit generation only multiplies by ten and subtracts; when the scale fits in 120 bits
    // (doubles from about 1e-20 to 1e35) plain 128-bit integers do it several times faster.
    if (s.bitLength() <= 120) {
        return generateDigits(Wide(r), Wide(s), Wide(plus), Wide(minus), inclusive, digits);
    }
    return generateDigits(r, s, plus, minus, inclusive, digits);
}

const double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                               1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

// ---- Construction ----

DigitList::DigitList() : fDecNumber(nullptr), fDouble(0.0), fHaveDouble(TRUE) {
    fDecNumber = fStorage.getAlias();
    initContext();
    decNumberZero(fDecNumber);
}

DigitList::~DigitList() {}

DigitList::DigitList(const DigitList& other) : fDecNumber(nullptr), fDouble(0.0), fHaveDouble(TRUE) {
    fDecNumber = fStorage.getAlias();
    initContext();
    decNumberZero(fDecNumber);
    *this = other;
}

DigitList& DigitList::operator=(const DigitList& other) {
    if (this == &other) return *this;
    fContext = other.fContext;
    if (other.fDecNumber->digits > fStorage.getCapacity()) {
        decNumber* grown = fStorage.resize(other.fDecNumber->digits, 0);
        if (grown == nullptr) {
            // No room for the value: leave an unmistakable NaN rather than a wrong number.
            fContext.digits = fStorage.getCapacity();
            decNumberZero(fDecNumber);
            fDecNumber->bits = DECNAN;
            fHaveDouble = FALSE;
            return *this;
        }
        fDecNumber = grown;
    }
    fContext.digits = fStorage.getCapacity();
    decNumberCopy(fDecNumber, other.fDecNumber);
    fDouble = other.fDouble;
    fHaveDouble = other.fHaveDouble;
    return *this;
}

void DigitList::initContext() {
    decContextDefault(&fContext, DEC_INIT_BASE);
    fContext.traps = 0;
    decContextSetRounding(&fContext, DEC_ROUND_HALF_EVEN);
    fContext.digits = fStorage.getCapacity();
}

void DigitList::clear() {
    decNumberZero(fDecNumber);
    decContextSetRounding(&fContext, DEC_ROUND_HALF_EVEN);
    fDouble = 0.0;
    fHaveDouble = TRUE;
}

void DigitList::normalize() {
    int32_t n = fDecNumber->digits;
    while (n > 1 && fDecNumber->lsu()[n - 1] == 0) --n;
    fDecNumber->digits = n;
}

// ---- Setting the value ----

void DigitList::set(int32_t source) {
    set(int64_t(source));
    fDouble = double(source);
}

void DigitList::set(int64_t source) {
    decNumberFromInt64(fDecNumber, source);  // 19 digits always fit the 40 inside
    fDouble = double(source);
    fHaveDouble = TRUE;
}

void DigitList::setFromDigits(bool negative, const char* digits, int32_t count, int32_t decimalAt) {
    // digits: values 0..9, most significant first; count <= 17 <= capacity.
    for (int32_t i = 0; i < count; ++i) fDecNumber->lsu()[i] = uint8_t(digits[count - 1 - i]);
    fDecNumber->digits = count;
    fDecNumber->exponent = decimalAt - count;
    fDecNumber->bits = negative ? DECNEG : 0;
}

void DigitList::set(double source) { set(source, 15); }

void DigitList::setShortest(double source) {
    fDouble = source;
    fHaveDouble = TRUE;
    if (isnan(source)) {
        decNumberZero(fDecNumber);
        fDecNumber->bits = DECNAN;
        return;
    }
    const bool negative = signbit(source) != 0;
    if (isinf(source)) {
        decNumberZero(fDecNumber);
        fDecNumber->bits = uint8_t(DECINF | (negative ? DECNEG : 0));
        return;
    }
    if (source == 0.0) {
        decNumberZero(fDecNumber);
        if (negative) fDecNumber->bits = DECNEG;
        return;
    }
    uint8_t digits[20];
    int32_t decimalAt;
    int32_t n = shortestDigits(negative ? -source : source, digits, &decimalAt);
    // An integer of up to 17 digits is written out with exponent 0 (1000 rather than 1E+3).
    if (decimalAt > n && decimalAt <= 17) {
        memset(digits + n, 0, size_t(decimalAt - n));
        n = decimalAt;
    }
    setFromDigits(negative, reinterpret_cast<const char*>(digits), n, decimalAt);
}

void DigitList::set(double source, int32_t significantDigits) {
    if (!isfinite(source) || source == 0.0) {
        setShortest(source);
        return;
    }
    if (significantDigits < 1) significantDigits = 1;
    if (significantDigits > 17) significantDigits = 17;
    char printed[48];
    snprintf(printed, sizeof printed, "%+1.*e", int(significantDigits - 1), source);
    // The C library writes its locale's decimal point (possibly several bytes) after the
    // sign and the first digit; read it as '.'.
    char text[48];
    size_t out = 0, in = 0;
    text[out++] = printed[in++];
    text[out++] = printed[in++];
    if (printed[in] != 'e') {
        while (printed[in] != '\0' && !(printed[in] >= '0' && printed[in] <= '9')) ++in;
        text[out++] = '.';
    }
    while (printed[in] != '\0' && out + 1 < sizeof text) text[out++] = printed[in++];
    text[out] = '\0';
    decContext context = fContext;
    context.status = 0;
    decNumberFromString(fDecNumber, text, &context);
    decNumberTrim(fDecNumber);
    // Trim keeps integer zeros only while the exponent is not positive; 1E+20 stays 1E+20.
    fDouble = source;
    fHaveDouble = TRUE;
}

void DigitList::set(const char* text, int32_t length, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    if (text == nullptr && length != 0) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    size_t size = length < 0 ? strlen(text) : size_t(length);
    if (size > size_t(fContext.digits)) {
        int32_t wanted = size > size_t(DEC_MAX_DIGITS) ? DEC_MAX_DIGITS : int32_t(size);
        ensureCapacity(wanted, status);
        if (U_FAILURE(status)) return;
    }
    fContext.status = 0;
    decNumberFromChars(fDecNumber, text, size, &fContext);
    if (fContext.status & DEC_Conversion_syntax) {
        status = U_ERR_DECIMAL_NUMBER_SYNTAX;
    } else if (fContext.status & DEC_Insufficient_storage) {
        status = U_ERR_MEMORY_ALLOCATION;
    }
    invalidateDouble();
}

void DigitList::setPositive(UBool positive) {
    if (positive) {
        fDecNumber->bits &= uint8_t(~DECNEG);
    } else {
        fDecNumber->bits |= DECNEG;
    }
    invalidateDouble();
}

void DigitList::setDecimalAt(int32_t d) {
    int64_t e = int64_t(d) - getCount();
    if (e < INT32_MIN) e = INT32_MIN;
    if (e > INT32_MAX) e = INT32_MAX;
    fDecNumber->exponent = int32_t(e);
    invalidateDouble();
}

void DigitList::setCount(int32_t count) {
    if (count <= 0) {
        fDecNumber->digits = 1;
        fDecNumber->lsu()[0] = 0;
    } else {
        if (count > fContext.digits) {
            UErrorCode status = U_OK;
            ensureCapacity(count, status);  // on failure the count stays within the capacity
            if (count > fContext.digits) count = fContext.digits;
        }
        // New places at the least significant end start as 0: digits keep their index.
        int32_t old = fDecNumber->digits;
        if (count > old) {
            memmove(fDecNumber->lsu() + (count - old), fDecNumber->lsu(), size_t(old));
            memset(fDecNumber->lsu(), 0, size_t(count - old));
        } else if (count < old) {
            memmove(fDecNumber->lsu(), fDecNumber->lsu() + (old - count), size_t(count));
        }
        fDecNumber->digits = count;
    }
    invalidateDouble();
}

void DigitList::setDigit(int32_t i, char ch) {
    int32_t count = fDecNumber->digits;
    if (i < 0 || i >= count) return;
    fDecNumber->lsu()[count - 1 - i] = uint8_t(ch & 0x0f) > 9 ? 9 : uint8_t(ch & 0x0f);
    invalidateDouble();
}

void DigitList::append(char ch) {
    uint8_t digit = uint8_t(ch & 0x0f) > 9 ? 9 : uint8_t(ch & 0x0f);
    decNumber* dn = fDecNumber;
    if (decNumberIsZero(dn)) {
        dn->lsu()[0] = digit;
        dn->digits = 1;
        --dn->exponent;
    } else if (dn->digits < fContext.digits) {
        memmove(dn->lsu() + 1, dn->lsu(), size_t(dn->digits));
        dn->lsu()[0] = digit;
        ++dn->digits;
        --dn->exponent;
    }
    invalidateDouble();
}

// ---- Reading the value ----

UBool DigitList::isZero() const {
    if (decNumberIsSpecial(fDecNumber)) return FALSE;
    for (int32_t i = 0; i < fDecNumber->digits; ++i) {
        if (fDecNumber->lsu()[i] != 0) return FALSE;
    }
    return TRUE;
}

int32_t DigitList::getCount() const {
    if (decNumberIsZero(fDecNumber) && fDecNumber->exponent == 0) return 0;
    return fDecNumber->digits;
}

int32_t DigitList::getDecimalAt() const {
    if (decNumberIsSpecial(fDecNumber) || isZero()) return fDecNumber->exponent;
    int64_t d = int64_t(fDecNumber->exponent) + fDecNumber->digits;
    return d > INT32_MAX ? INT32_MAX : int32_t(d);
}

char DigitList::getDigit(int32_t i) const { return char('0' + getDigitValue(i)); }

uint8_t DigitList::getDigitValue(int32_t i) const {
    int32_t count = fDecNumber->digits;
    if (i < 0 || i >= count) return 0;
    return fDecNumber->lsu()[count - 1 - i];
}

double DigitList::getDouble() const {
    if (fHaveDouble) return fDouble;
    const decNumber* dn = fDecNumber;
    const bool negative = decNumberIsNegative(dn);
    double result;
    if (decNumberIsNaN(dn)) {
        result = NAN;
    } else if (decNumberIsInfinite(dn)) {
        result = negative ? -INFINITY : INFINITY;
    } else if (isZero()) {
        result = negative ? -0.0 : 0.0;
    } else {
        int32_t n = dn->digits;
        while (n > 1 && dn->lsu()[n - 1] == 0) --n;
        const int32_t e = dn->exponent;
        if (n <= 15 && e >= -22 && e <= 22) {
            // Both operands exact, so the one IEEE operation rounds correctly.
            double c = 0;
            for (int32_t k = n - 1; k >= 0; --k) c = c * 10 + dn->lsu()[k];
            result = e >= 0 ? c * kExactPowers[e] : c / kExactPowers[-e];
            if (negative) result = -result;
        } else {
            const int32_t kMaxDigits = 800;
            char text[kMaxDigits + 32];
            char* c = text;
            if (negative) *c++ = '-';
            int32_t take = n < kMaxDigits ? n : kMaxDigits;
            for (int32_t k = 0; k < take; ++k) *c++ = char('0' + dn->lsu()[n - 1 - k]);
            int64_t exponent = int64_t(e) + (n - take);
            if (take < n) {
                bool more = false;
                for (int32_t k = 0; k < n - take && !more; ++k) more = dn->lsu()[k] != 0;
                if (more) {
                    *c++ = '1';
                    --exponent;
                }
            }
            // Past +-100000 the result is already 0 or infinite; keeps the text short.
            if (exponent > 100000) exponent = 100000;
            if (exponent < -100000) exponent = -100000;
            snprintf(c, 16, "e%lld", static_cast<long long>(exponent));
            result = strtod(text, nullptr);
        }
    }
    fDouble = result;
    fHaveDouble = TRUE;
    return result;
}

int32_t DigitList::getLong() const {
    const decNumber* dn = fDecNumber;
    if (decNumberIsSpecial(dn)) return 0;
    int32_t n = dn->digits;
    while (n > 1 && dn->lsu()[n - 1] == 0) --n;
    if (int64_t(n) + dn->exponent > 10) return 0;
    decContext context = fContext;
    context.status = 0;
    if (dn->exponent == 0) return decNumberToInt32(dn, &context);
    // Quantize a copy to exponent 0; 12 digits hold any result of at most 10 integer digits.
    decNumberBuffer<12> zero, result;
    context.digits = 12;
    decNumberQuantize(result.get(), dn, zero.get(), &context);
    return decNumberToInt32(result.get(), &context);
}

int64_t DigitList::getInt64() const {
    const decNumber* dn = fDecNumber;
    if (decNumberIsSpecial(dn)) return 0;
    int32_t count = dn->digits;
    int64_t integerDigits = int64_t(count) + dn->exponent;
    if (integerDigits >= 20) return 0;
    uint64_t value = 0;
    for (int64_t i = 0; i < integerDigits; ++i) {
        int32_t k = count - 1 - int32_t(i);  // coefficient index; below 0 means a padded zero
        value = value * 10 + (k >= 0 ? dn->lsu()[k] : 0);
    }
    const bool negative = decNumberIsNegative(dn);
    if (negative) value = 0 - value;
    int64_t result = int64_t(value);
    if (integerDigits == 19 && result != 0 && (result < 0) != negative) return 0;
    return result;
}

UBool DigitList::fitsInto(int32_t integerDigits, const char* upperBound, UBool ignoreNegativeZero) {
    if (decNumberIsSpecial(fDecNumber)) return FALSE;
    normalize();
    decNumberTrim(fDecNumber);
    if (fDecNumber->exponent < 0) return FALSE;
    if (isZero()) return !decNumberIsNegative(fDecNumber) || ignoreNegativeZero;
    int64_t digits = int64_t(fDecNumber->digits) + fDecNumber->exponent;
    if (digits < integerDigits) return TRUE;
    if (digits > integerDigits) return FALSE;
    // Same length as the bound: compare digit by digit, the negative bound being one larger.
    char bound[24];
    memcpy(bound, upperBound, size_t(integerDigits) + 1);
    if (decNumberIsNegative(fDecNumber)) ++bound[integerDigits - 1];  // ...807 -> ...808, ...647 -> ...648
    for (int32_t i = 0; i < integerDigits; ++i) {
        char d = getDigit(i);
        if (d != bound[i]) return d < bound[i];
    }
    return TRUE;
}

UBool DigitList::fitsIntoLong(UBool ignoreNegativeZero) {
    return fitsInto(10, "2147483647", ignoreNegativeZero);
}

UBool DigitList::fitsIntoInt64(UBool ignoreNegativeZero) {
    return fitsInto(19, "9223372036854775807", ignoreNegativeZero);
}

int32_t DigitList::getDecimal(char* buffer, int32_t capacity, UErrorCode& status) const {
    if (U_FAILURE(status)) return 0;
    if (capacity < 0 || (buffer == nullptr && capacity > 0)) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    char local[kDefaultDigits + 24];
    int32_t size = decNumberStringSize(fDecNumber->digits);
    char* text = local;
    if (size > int32_t(sizeof local)) {
        text = static_cast<char*>(uprv_malloc(size_t(size)));
        if (text == nullptr) {
            status = U_ERR_MEMORY_ALLOCATION;
            return 0;
        }
    }
    decNumberToString(fDecNumber, text);
    int32_t length = int32_t(strlen(text));
    if (length < capacity) {
        memcpy(buffer, text, size_t(length) + 1);
        if (status == U_WARN_STRING_NOT_TERMINATED) status = U_OK;
    } else if (length == capacity) {
        memcpy(buffer, text, size_t(length));
        status = U_WARN_STRING_NOT_TERMINATED;
    } else {
        status = U_ERR_BUFFER_OVERFLOW;
    }
    if (text != local) uprv_free(text);
    return length;
}

void DigitList::getDecimal(CharString& text, UErrorCode& status) const {
    if (U_FAILURE(status)) return;
    text.clear();
    int32_t capacity = 0;
    char* buffer = text.getAppendBuffer(decNumberStringSize(fDecNumber->digits), 0, capacity, status);
    if (buffer == nullptr) return;
    decNumberToString(fDecNumber, buffer);
    text.append(buffer, int32_t(strlen(buffer)), status);
}

int32_t DigitList::compare(const DigitList& other) const {
    if (isNaN() || other.isNaN()) return -2;
    decContext context = fContext;
    decNumberBuffer<1> result;
    decNumberCompare(result.get(), fDecNumber, other.fDecNumber, &context);
    if (decNumberIsZero(result.get())) return 0;
    return decNumberIsNegative(result.get()) ? -1 : 1;
}

// ---- Arithmetic and rounding ----

void DigitList::setRoundingMode(int32_t mode) {
    static const decRounding kModes[] = {DEC_ROUND_CEILING, DEC_ROUND_FLOOR,     DEC_ROUND_DOWN,
                                         DEC_ROUND_UP,      DEC_ROUND_HALF_EVEN, DEC_ROUND_HALF_DOWN,
                                         DEC_ROUND_HALF_UP, DEC_ROUND_HALF_EVEN};
    if (mode >= 0 && mode < int32_t(sizeof kModes / sizeof kModes[0])) {
        decContextSetRounding(&fContext, kModes[mode]);
    }
}

void DigitList::round(int32_t maximumDigits) {
    if (maximumDigits <= 0) return;
    normalize();
    int32_t saved = fContext.digits;
    if (maximumDigits < saved) fContext.digits = maximumDigits;
    decNumberPlus(fDecNumber, fDecNumber, &fContext);
    fContext.digits = saved;
    decNumberTrim(fDecNumber);
    invalidateDouble();
}

void DigitList::roundFixedPoint(int32_t maximumFractionDigits) {
    normalize();
    decNumberTrim(fDecNumber);
    invalidateDouble();
    int64_t target = -int64_t(maximumFractionDigits);
    if (decNumberIsSpecial(fDecNumber) || fDecNumber->exponent >= target) return;
    const int64_t etiny = int64_t(fContext.emin) - (fContext.digits - 1);
    if (target < etiny || target > fContext.emax) return;
    decNumberBuffer<1> reference;  // 1E-f
    reference.get()->lsu()[0] = 1;
    reference.get()->exponent = int32_t(target);
    decNumberQuantize(fDecNumber, fDecNumber, reference.get(), &fContext);
    decNumberTrim(fDecNumber);
}

void DigitList::toIntegralValue() {
    normalize();
    // The exact form, so that a discarded fraction shows in isInexact().
    decNumberToIntegralExact(fDecNumber, fDecNumber, &fContext);
    invalidateDouble();
}

void DigitList::trim() {
    normalize();
    decNumberTrim(fDecNumber);
    invalidateDouble();
}

void DigitList::reduce() {
    normalize();
    decNumberReduce(fDecNumber, fDecNumber, &fContext);
    invalidateDouble();
}

void DigitList::mult(const DigitList& other, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    // Inexact stays: a formatter reads it across divide, round-to-integer and multiply.
    fContext.status &= DEC_Inexact;
    normalize();
    int32_t otherDigits = other.fDecNumber->digits;
    while (otherDigits > 1 && other.fDecNumber->lsu()[otherDigits - 1] == 0) --otherDigits;
    if (int64_t(fDecNumber->digits) + otherDigits > fContext.digits) {
        decNumberReduce(fDecNumber, fDecNumber, &fContext);
        int64_t needed = int64_t(fDecNumber->digits) + otherDigits;
        ensureCapacity(needed > DEC_MAX_DIGITS ? DEC_MAX_DIGITS : int32_t(needed), status);
        if (U_FAILURE(status)) return;
    }
    decNumberMultiply(fDecNumber, fDecNumber, other.fDecNumber, &fContext);
    if (fContext.status & DEC_Insufficient_storage) status = U_ERR_MEMORY_ALLOCATION;
    invalidateDouble();
}

void DigitList::div(const DigitList& other, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    fContext.status &= ~DEC_Insufficient_storage;
    normalize();
    decNumberDivide(fDecNumber, fDecNumber, other.fDecNumber, &fContext);
    if (fContext.status & DEC_Insufficient_storage) status = U_ERR_MEMORY_ALLOCATION;
    invalidateDouble();
}

void DigitList::ensureCapacity(int32_t n, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    if (n <= 0) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    if (n > DEC_MAX_DIGITS) n = DEC_MAX_DIGITS;
    if (fContext.digits >= n) return;
    if (n > fStorage.getCapacity()) {
        decNumber* grown = fStorage.resize(n, fDecNumber->digits);
        if (grown == nullptr) {
            status = U_ERR_MEMORY_ALLOCATION;
            return;
        }
        fDecNumber = grown;
    }
    fContext.digits = n;
}

ORV_NAMESPACE_END
