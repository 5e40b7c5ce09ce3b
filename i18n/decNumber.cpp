// Decimal arithmetic over one-byte digits.
//
// Every operation works in two stages: it forms the exact result (or, where the exact result
// could be unbounded, a stand-in that rounds identically) as a sign, a scratch coefficient and
// a 64-bit exponent, and then `finish` rounds that to the context in one place: precision,
// subnormal range, overflow, clamping of zeros and the fold-down of exponents. Keeping all the
// rounding in `finish` and `dropDigits` is what makes every rounding mode behave alike in every
// operation.
//
// Stand-ins keep working storage bounded by digit counts rather than exponent distances:
// - in addition, an operand lying wholly below the rounding position of the other one is
//   replaced by a single 1 just below that position (the rounded sum is the same);
// - a decimal string with more digits than the precision keeps precision + 1 of them and a
//   sticky flag for the rest;
// - division stops after precision + 1 quotient digits, with the remainder as the sticky flag.
#include "decNumber.h"

#include <string.h>

#include "cmemory.h"

// Parses, formats, compares, rounds and calculates with decimal numbers whose coefficient holds
// one decimal digit per byte, least significant first. An arithmetic function checks the context,
// then settles NaNs, infinities and zeros, and only then works on digits in scratch memory.
// Conditions met after the context check gather in a local status word, which `raise` hands to the
// context once the result is stored. Operands are read in full before the result is written, so
// the result may be the same object as an operand. The caller must give the result room for the
// digits stored.
ORV_NAMESPACE_BEGIN

namespace {

// Scratch digits: inline for the sizes that formatting uses, on the heap beyond.
class Work {
public:
    // A size above INT32_MAX leaves data_ null just as a failed allocation does, so one ok() test
    // covers both, and a length that passed it can be narrowed to int32_t without loss. The bytes
    // start out uninitialized.
    explicit Work(int64_t size) {
        if (size <= kInline) {
            data_ = inline_;
        } else if (size <= INT32_MAX) {
            data_ = static_cast<uint8_t*>(uprv_malloc(size_t(size)));
        }
    }
    ~Work() {
        if (data_ != inline_) uprv_free(data_);
    }
    // A copy would point into the other object's inline array, or free the same heap block a
    // second time.
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;
    bool ok() const { return data_ != nullptr; }
    uint8_t* data() { return data_; }

private:
    static constexpr int64_t kInline = 200;
    uint8_t inline_[kInline];
    uint8_t* data_ = nullptr;
};

// Leading zeros sit at the high end of the array, so shortening the count is enough to remove
// them. At least one digit stays: {5, 0, 0} gives 1, and {0, 0, 0} also gives 1, which is how zero
// is represented.
int32_t stripLeading(const uint8_t* d, int32_t n) {
    while (n > 1 && d[n - 1] == 0) --n;
    return n;
}

// Operands are read through their significant digits, so that a coefficient that a caller
// left with leading zeros (as digit-by-digit construction can) still reads correctly.
inline int32_t digitsOf(const decNumber* dn) { return stripLeading(dn->lsu(), dn->digits); }

// Also true for an infinity stored by setSpecial, whose coefficient is a single 0. Code that asks
// whether a number is zero has to rule out the special values first.
inline bool isZeroCoefficient(const decNumber* dn) { return digitsOf(dn) == 1 && dn->lsu()[0] == 0; }

// The power of ten of the most significant digit: 123E-2 gives -2 + 3 - 1 = 0, since the value is
// 1.23. The 64-bit type keeps the sum from overflowing near the ends of the exponent's range.
inline int64_t adjusted(const decNumber* dn) { return int64_t(dn->exponent) + digitsOf(dn) - 1; }

void raise(decContext* set, uint32_t status) {
    if (status != 0) decContextSetStatus(set, status);
}

// Writes a one-digit zero coefficient, so that a special value carries no payload and reads as a
// well-formed number. With bits 0 it produces a plain positive zero, which decNumberZero uses.
void setSpecial(decNumber* res, uint8_t bits) {
    res->digits = 1;
    res->exponent = 0;
    res->bits = bits;
    res->lsu()[0] = 0;
}

// A quiet NaN; `condition` is added to the status.
decNumber* setInvalid(decNumber* res, uint32_t& status, uint32_t condition = DEC_Invalid_operation) {
    setSpecial(res, DECNAN);
    status |= condition;
    return res;
}

// Copies a NaN operand as a quiet NaN (its payload cut to what the precision allows).
void copyNaN(decNumber* res, const decNumber* nan, const decContext* set) {
    int32_t n = digitsOf(nan);
    int32_t room = set->digits - set->clamp;
    // Read before anything is stored, because res and nan may be the same object.
    uint8_t sign = nan->bits & DECNEG;
    if (room < 1) {
        setSpecial(res, DECNAN | sign);
        return;
    }
    // The low-order digits survive, and the cut can expose new leading zeros. With room for 3, the
    // payload 12345 becomes 345, while 10045 is cut to 045 and then counted as 45.
    if (n > room) n = stripLeading(nan->lsu(), room);
    memmove(res->lsu(), nan->lsu(), size_t(n));
    res->digits = n;
    res->exponent = 0;
    res->bits = DECNAN | sign;
}

// If an operand is a NaN, stores the propagated NaN and returns true: signalling NaNs first
// (an invalid operation), then quiet ones, the left operand before the right.
bool propagateNaN(decNumber* res, const decNumber* lhs, const decNumber* rhs, decContext* set,
                  uint32_t& status) {
    const decNumber* pick = nullptr;
    // Operations with one operand pass a null rhs, so each look at rhs is guarded.
    if (decNumberIsSNaN(lhs)) {
        pick = lhs;
    } else if (rhs != nullptr && decNumberIsSNaN(rhs)) {
        pick = rhs;
    }
    if (pick != nullptr) {
        status |= DEC_Invalid_operation;
    } else if (decNumberIsQNaN(lhs)) {
        pick = lhs;
    } else if (rhs != nullptr && decNumberIsQNaN(rhs)) {
        pick = rhs;
    } else {
        return false;
    }
    copyNaN(res, pick, set);
    return true;
}

// Whether discarding a non-zero residue rounds the kept coefficient away from zero.
// residue: 1 below half a unit of the last kept digit, 2 exactly half, 3 above half.
bool roundsAway(decRounding mode, int residue, bool negative, int lastKept) {
    switch (mode) {
    case DEC_ROUND_CEILING: return !negative;
    case DEC_ROUND_FLOOR: return negative;
    case DEC_ROUND_DOWN: return false;
    case DEC_ROUND_UP: return true;
    case DEC_ROUND_HALF_UP: return residue >= 2;
    case DEC_ROUND_HALF_DOWN: return residue == 3;
    case DEC_ROUND_HALF_EVEN: return residue == 3 || (residue == 2 && (lastKept & 1) != 0);
    // Moves away from zero only when the last kept digit is 0 or 5, so an inexact result never
    // ends in either: 120 with a residue becomes 121, and 122 stays 122.
    case DEC_ROUND_05UP: return lastKept == 0 || lastKept == 5;
    default: return false;
    }
}

// Removes the `drop` least significant of the n digits of d (drop may exceed n) and rounds by
// `mode`; `sticky` says that a non-zero amount lies below d[0]. d needs room for n + 1 digits
// (a carry can add one). Returns the new count (at least 1) and whether anything non-zero was
// discarded.
int32_t dropDigits(uint8_t* d, int32_t n, int64_t drop, bool sticky, bool negative, decRounding mode,
                   bool* inexact) {
    int first = 0;
    bool rest = sticky;
    int32_t kept = n;
    if (drop > 0) {
        // `first` is the highest discarded digit and `rest` tells whether anything below it is
        // non-zero. When drop exceeds n, the highest discarded position lies above the whole
        // coefficient, so `first` stays 0 and every digit counts towards `rest`. This scan must
        // come before the memmove, which overwrites the discarded digits.
        int64_t scan = drop <= n ? drop - 1 : n;
        if (drop <= n) first = d[drop - 1];
        for (int64_t i = 0; i < scan && !rest; ++i) rest = d[i] != 0;
        kept = drop < n ? int32_t(n - drop) : 0;
        if (kept > 0) memmove(d, d + drop, size_t(kept));
    }
    // Discarding two digits of 1250 gives first 5 and no rest, exactly half (2); 1251 gives first
    // 5 with a rest, above half (3); 1249 gives first 4, below half (1). With drop 0 a sticky
    // amount reads as below half, which is why a sticky caller must supply digits to drop.
    int residue = first == 0 ? (rest ? 1 : 0)
                  : first < 5 ? 1
                  : first == 5 ? (rest ? 3 : 2)
                  : 3;
    *inexact = residue != 0;
    // With nothing kept, the last kept digit counts as 0. That makes half-even send an exact half
    // to 0, and lets the 05UP mode round up to 1.
    int lastKept = kept > 0 ? d[0] : 0;
    if (kept == 0) {
        d[0] = 0;
        kept = 1;
    }
    // Adds one unit to the kept digits. Trailing nines turn into zeros as the carry passes; if all
    // of them were nines, a new top digit is appended, so 999 becomes 1000 and the count grows by
    // one.
    if (residue != 0 && roundsAway(mode, residue, negative, lastKept)) {
        int32_t i = 0;
        while (i < kept && d[i] == 9) d[i++] = 0;
        if (i == kept) {
            d[kept++] = 1;
        } else {
            ++d[i];
        }
    }
    return kept;
}

// Stores the value with no rounding or range checks, so the caller must already have fitted it to
// the context. Padding adds zeros at the low end and does not touch the exponent, so the caller
// passes an exponent already lowered by padZeros.
void writeFinite(decNumber* res, bool negative, const uint8_t* d, int32_t n, int64_t exponent,
                 int32_t padZeros) {
    if (padZeros > 0) {
        // The source digits go in before the low end is cleared, and memcpy requires that d does
        // not overlap the result's coefficient.
        memcpy(res->lsu() + padZeros, d, size_t(n));
        memset(res->lsu(), 0, size_t(padZeros));
    } else if (res->lsu() != d) {
        memmove(res->lsu(), d, size_t(n));
    }
    res->digits = n + padZeros;
    res->exponent = int32_t(exponent);
    res->bits = negative ? DECNEG : 0;
}

void setOverflow(decNumber* res, bool negative, const decContext* set, uint32_t& status) {
    status |= DEC_Overflow | DEC_Inexact | DEC_Rounded;
    bool toInfinity;
    // Modes that never move a value away from zero in this direction stop at the largest finite
    // number; the others give an infinity. Under ceiling, for example, a positive overflow becomes
    // infinity and a negative one becomes the most negative finite number.
    switch (set->round) {
    case DEC_ROUND_DOWN:
    case DEC_ROUND_05UP: toInfinity = false; break;
    case DEC_ROUND_CEILING: toInfinity = !negative; break;
    case DEC_ROUND_FLOOR: toInfinity = negative; break;
    default: toInfinity = true; break;
    }
    if (toInfinity) {
        setSpecial(res, uint8_t(DECINF | (negative ? DECNEG : 0)));
        return;
    }
    // The largest finite magnitude: precision nines at the top of the range.
    memset(res->lsu(), 9, size_t(set->digits));
    res->digits = set->digits;
    // Puts the top digit exactly at emax: with precision 3 and emax 9 the exponent is 7, and
    // 999E+7 is 9.99E+9.
    res->exponent = set->emax - set->digits + 1;
    res->bits = negative ? DECNEG : 0;
}

// Rounds (-1)^negative x d[0..n) x 10^exponent (+ a non-zero amount below d[0] when sticky)
// to the context and stores it. d is scratch with room for n + 1 digits and must not be the
// result's own coefficient. A sticky caller supplies more digits than the precision keeps.
void finish(decNumber* res, bool negative, uint8_t* d, int32_t n, int64_t exponent, bool sticky,
            decContext* set, uint32_t& status) {
    n = stripLeading(d, n);
    const int32_t p = set->digits;
    // The lowest exponent a result may have, that of the last digit of the smallest subnormal
    // numbers. With precision 3 and emin -9 it is -11.
    const int64_t etiny = int64_t(set->emin) - (p - 1);
    // The highest exponent a stored result may have. With clamp set, a full-precision coefficient
    // at this exponent just reaches emax.
    const int64_t etop = set->clamp ? int64_t(set->emax) - (p - 1) : int64_t(set->emax);
    // A zero has no digits to round, so its exponent is simply moved to the nearest allowed one.
    // It can neither overflow nor underflow.
    if (n == 1 && d[0] == 0 && !sticky) {
        if (exponent < etiny) {
            exponent = etiny;
            status |= DEC_Clamped;
        } else if (exponent > etop) {
            exponent = etop;
            status |= DEC_Clamped;
        }
        writeFinite(res, negative, d, 1, exponent, 0);
        return;
    }
    // Tininess is judged on the value before rounding.
    const bool subnormal = exponent + n - 1 < set->emin;
    // Two limits compete, and the larger cut wins: the digits beyond the precision, and the digits
    // below etiny. With precision 3 and etiny -11, 1234E-13 has one digit too many but must lose
    // two to reach the exponent -11, leaving 12E-11. A single cut avoids rounding twice.
    int64_t drop = n - p;
    if (etiny - exponent > drop) drop = etiny - exponent;
    if (drop > 0 || sticky) {
        if (drop < 0) drop = 0;
        bool inexact;
        n = dropDigits(d, n, drop, sticky, negative, set->round, &inexact);
        exponent += drop;
        status |= DEC_Rounded;
        if (inexact) status |= DEC_Inexact;
        // For precision 3, 9996 rounds to 1000, which becomes 100 with the exponent raised by one.
        // The value is unchanged, as only a zero is removed.
        if (n > p) {  // a carry made 10^p: its last digit is 0
            memmove(d, d + 1, size_t(n - 1));
            --n;
            ++exponent;
        }
        // A subnormal value that was cut without losing anything non-zero is not an underflow. One
        // that rounds all the way to zero ends at the lowest exponent and also counts as clamped.
        if (subnormal && inexact) {
            status |= DEC_Underflow;
            if (n == 1 && d[0] == 0) status |= DEC_Clamped;
        }
    }
    if (subnormal) status |= DEC_Subnormal;
    // Tested after rounding, because the carry can push a value just inside the range over emax.
    if (exponent + n - 1 > set->emax) {
        setOverflow(res, negative, set, status);
        return;
    }
    int32_t pad = 0;
    if (exponent > etop) {  // fold down: the coefficient has room since the value is in range
        // With precision 7, emax 96 and clamp set, etop is 90, so 1E+96 is stored as 1000000E+90.
        // As the top digit is at most at emax, n + pad cannot exceed the precision.
        pad = int32_t(exponent - etop);
        exponent = etop;
        status |= DEC_Clamped;
    }
    writeFinite(res, negative, d, n, exponent, pad);
}

// finish() for a number already held in a decNumber (copied to scratch first).
void finishCopy(decNumber* res, const decNumber* dn, bool negative, decContext* set, uint32_t& status) {
    const int32_t n = digitsOf(dn);
    // One digit more than is copied, for the carry that rounding can produce.
    Work work(int64_t(n) + 1);
    if (!work.ok()) {
        setInvalid(res, status, DEC_Insufficient_storage);
        return;
    }
    memcpy(work.data(), dn->lsu(), size_t(n));
    finish(res, negative, work.data(), n, dn->exponent, false, set, status);
}

// Must run before anything reads the precision or the exponent limits. On failure the result is a
// quiet NaN and the condition goes to the context at once, so the caller returns without raising a
// status of its own.
bool checkContext(decNumber* res, decContext* set) {
    if (decContextIsValid(set)) return true;
    setSpecial(res, DECNAN);
    decContextSetStatus(set, DEC_Invalid_context);
    return false;
}

// Magnitude comparison of two finite non-zero numbers.
int compareMagnitude(const decNumber* a, const decNumber* b) {
    // The position of the top digit decides first, which is valid only because neither number is
    // zero: a zero with a large exponent, such as 0E+5, would otherwise rank above 1.
    int64_t adjA = adjusted(a), adjB = adjusted(b);
    if (adjA != adjB) return adjA > adjB ? 1 : -1;
    int32_t na = digitsOf(a), nb = digitsOf(b);
    int32_t longest = na > nb ? na : nb;
    // Digits are paired from the top, and a missing low digit counts as 0. So 12E+1 and 120
    // compare equal: both start at 10^2, and the absent third digit of the first matches the 0 of
    // the second.
    for (int32_t k = 0; k < longest; ++k) {
        int da = k < na ? a->lsu()[na - 1 - k] : 0;
        int db = k < nb ? b->lsu()[nb - 1 - k] : 0;
        if (da != db) return da > db ? 1 : -1;
    }
    return 0;
}

// -1, 0, 1 by value, for operands that are not NaNs.
int compareValues(const decNumber* a, const decNumber* b) {
    bool aNeg = decNumberIsNegative(a), bNeg = decNumberIsNegative(b);
    if (decNumberIsInfinite(a) || decNumberIsInfinite(b)) {
        if (decNumberIsInfinite(a) && decNumberIsInfinite(b)) return aNeg == bNeg ? 0 : aNeg ? -1 : 1;
        if (decNumberIsInfinite(a)) return aNeg ? -1 : 1;
        return bNeg ? 1 : -1;
    }
    // Zeros compare equal whatever their sign or exponent. For other finite numbers differing
    // signs already decide the order, so magnitudes are compared only when the signs agree.
    int sa = isZeroCoefficient(a) ? 0 : aNeg ? -1 : 1;
    int sb = isZeroCoefficient(b) ? 0 : bNeg ? -1 : 1;
    if (sa != sb) return sa < sb ? -1 : 1;
    if (sa == 0) return 0;
    int m = compareMagnitude(a, b);
    // Of two negative numbers the one with the larger magnitude is the smaller.
    return sa > 0 ? m : -m;
}

// Shared by addition, subtraction, plus, minus and abs. Subtraction is done by flipping the
// effective sign of rhs, never by changing the operand itself; a propagated NaN therefore keeps
// its own sign.
decNumber* addOp(decNumber* res, const decNumber* lhs, const decNumber* rhs, bool negateRhs,
                 decContext* set) {
    if (!checkContext(res, set)) return res;
    uint32_t status = 0;
    bool lneg = decNumberIsNegative(lhs);
    bool rneg = decNumberIsNegative(rhs) != negateRhs;
    if (decNumberIsSpecial(lhs) || decNumberIsSpecial(rhs)) {
        if (!propagateNaN(res, lhs, rhs, set, status)) {
            // Infinities of opposite effective sign have no defined sum. In the other cases one
            // infinity decides the result, whatever the finite operand is.
            if (decNumberIsInfinite(lhs) && decNumberIsInfinite(rhs) && lneg != rneg) {
                setInvalid(res, status);
            } else {
                bool neg = decNumberIsInfinite(lhs) ? lneg : rneg;
                setSpecial(res, uint8_t(DECINF | (neg ? DECNEG : 0)));
            }
        }
        raise(set, status);
        return res;
    }
    const int32_t p = set->digits;
    const bool lzero = isZeroCoefficient(lhs), rzero = isZeroCoefficient(rhs);
    // An exact sum is written with the lower of the two exponents, so 1.20 + 3 is 4.20 rather than
    // 4.2.
    const int64_t ideal = lhs->exponent < rhs->exponent ? lhs->exponent : rhs->exponent;
    if (lzero && rzero) {
        uint8_t zero = 0;
        // Zeros of the same effective sign keep it. Opposite signs give +0, except when rounding
        // towards negative infinity, which gives -0.
        bool neg = lneg == rneg ? lneg : set->round == DEC_ROUND_FLOOR;
        finish(res, neg, &zero, 1, ideal, false, set, status);
        raise(set, status);
        return res;
    }
    if (lzero || rzero) {
        // The sum is the other operand, written at the lower exponent as far as the precision
        // allows (zeros past the precision would only be rounded off again).
        const decNumber* x = lzero ? rhs : lhs;
        const int32_t xDigits = digitsOf(x);
        bool neg = lzero ? rneg : lneg;
        int64_t shift = x->exponent - ideal;
        int64_t room = int64_t(p) - xDigits;
        if (room < 0) room = 0;
        // With precision 3, 12E+3 + 0 would need 12000 to reach the exponent 0. There is room for
        // only one more zero, so the result is 120E+2 and is marked as rounded. This also keeps
        // the scratch size independent of how far apart the exponents are.
        if (shift > room) {
            shift = room;
            status |= DEC_Rounded;
        }
        Work work(xDigits + shift + 1);
        if (!work.ok()) {
            setInvalid(res, status, DEC_Insufficient_storage);
        } else {
            memset(work.data(), 0, size_t(shift));
            memcpy(work.data() + shift, x->lsu(), size_t(xDigits));
            finish(res, neg, work.data(), int32_t(xDigits + shift), x->exponent - shift, false, set,
                   status);
        }
        raise(set, status);
        return res;
    }
    // a: the operand reaching higher; b: the other one.
    const decNumber* a = lhs;
    const decNumber* b = rhs;
    bool aneg = lneg, bneg = rneg;
    // Ordering by the top digit does not settle which magnitude is larger when both start at the
    // same place, so the subtraction below still has to compare digits.
    if (adjusted(rhs) > adjusted(lhs)) {
        a = rhs;
        b = lhs;
        aneg = rneg;
        bneg = lneg;
    }
    // Below `floor` nothing of b can change the rounded sum but its being non-zero.
    const int64_t adjA = adjusted(a);
    // The lowest position at which rounding can be decided is adjA - p - 1, allowing for a
    // subtraction that loses the top digit, and a has no digits below its exponent. Two places
    // under the lower of adjA - p and that exponent is thus clear of both. With precision 3 and a
    // = 1E+2, floor is min(2, -1) - 2 = -3.
    int64_t floor = (a->exponent < adjA - p ? int64_t(a->exponent) : adjA - p) - 2;
    const uint8_t one = 1;
    const uint8_t* bDigits = b->lsu();
    int32_t bCount = digitsOf(b);
    const int32_t aCount = digitsOf(a);
    int64_t bExp = b->exponent;
    if (adjusted(b) <= floor) {
        // Adding 1E-9 to 1E+2 at precision 3 becomes 100 + 0.001 = 100.001. Like the true sum it
        // is just above 100, so half-even gives 100, ceiling gives 101, and both are reported as
        // inexact.
        bDigits = &one;
        bCount = 1;
        bExp = floor;
    }
    // Both numbers are lined up on the lower exponent, so that equal indexes in x and y mean equal
    // powers of ten.
    int64_t e = a->exponent < bExp ? int64_t(a->exponent) : bExp;
    int64_t aShift = a->exponent - e, bShift = bExp - e;
    int64_t aLen = aCount + aShift, bLen = bCount + bShift;
    // One extra digit takes the final carry of the addition. The scratch areas get one more still,
    // because finish may add a digit when it rounds.
    int64_t len = (aLen > bLen ? aLen : bLen) + 1;
    Work work(len + 1);
    Work other(len + 1);
    if (!work.ok() || !other.ok()) {
        setInvalid(res, status, DEC_Insufficient_storage);
        raise(set, status);
        return res;
    }
    uint8_t* x = work.data();
    uint8_t* y = other.data();
    // The gaps left by the shifts and the digits above the shorter number must read as zeros in
    // the loops below.
    memset(x, 0, size_t(len));
    memset(y, 0, size_t(len));
    memcpy(x + aShift, a->lsu(), size_t(aCount));
    memcpy(y + bShift, bDigits, size_t(bCount));
    bool neg = aneg;
    if (aneg == bneg) {
        int carry = 0;
        for (int64_t i = 0; i < len; ++i) {
            int s = x[i] + y[i] + carry;
            carry = s >= 10;
            x[i] = uint8_t(carry ? s - 10 : s);
        }
    } else {
        // Subtract the smaller magnitude from the larger one.
        int order = 0;
        // Finds the highest position where the two differ. The larger number has to be on top, or
        // the last borrow would be lost.
        for (int64_t i = len - 1; i >= 0 && order == 0; --i) {
            if (x[i] != y[i]) order = x[i] > y[i] ? 1 : -1;
        }
        // Exact cancellation gives +0, or -0 when rounding towards negative infinity, and keeps
        // the common exponent: 1.20 - 1.20 is 0.00.
        if (order == 0) {
            uint8_t zero = 0;
            finish(res, set->round == DEC_ROUND_FLOOR, &zero, 1, e, false, set, status);
            raise(set, status);
            return res;
        }
        if (order < 0) {
            uint8_t* t = x;
            x = y;
            y = t;
            // The result takes the sign of the larger magnitude, which is now b.
            neg = bneg;
        }
        int borrow = 0;
        for (int64_t i = 0; i < len; ++i) {
            int s = x[i] - y[i] - borrow;
            borrow = s < 0;
            x[i] = uint8_t(borrow ? s + 10 : s);
        }
    }
    // Cancellation can leave many zeros at the top, as in 1000 - 999; finish strips them before it
    // counts digits against the precision.
    finish(res, neg, x, int32_t(len), e, false, set, status);
    raise(set, status);
    return res;
}

// Target exponent of quantize/rescale, within [etiny, emax].
decNumber* quantizeTo(decNumber* res, const decNumber* dn, int64_t target, decContext* set,
                      uint32_t& status) {
    const int32_t p = set->digits;
    const bool neg = decNumberIsNegative(dn);
    // A zero can take the target exponent whatever the precision, so neither a digit count nor
    // rounding is needed.
    if (isZeroCoefficient(dn)) {
        uint8_t zero = 0;
        writeFinite(res, neg, &zero, 1, target, 0);
        return res;
    }
    const int32_t n = digitsOf(dn);
    if (target <= dn->exponent) {
        // Lowering the exponent adds zeros: 2.17 taken to exponent -3 needs 3 + 1 = 4 digits and
        // becomes 2.170. If they do not fit the precision the operation is invalid, since
        // quantizing may not change the exponent asked for.
        int64_t digits = n + (dn->exponent - target);
        if (digits > p) return setInvalid(res, status);
        // Copy first: res may be dn.
        Work work(n);
        if (!work.ok()) return setInvalid(res, status, DEC_Insufficient_storage);
        memcpy(work.data(), dn->lsu(), size_t(n));
        writeFinite(res, neg, work.data(), n, target, int32_t(digits - n));
    } else {
        Work work(int64_t(n) + 1);
        if (!work.ok()) return setInvalid(res, status, DEC_Insufficient_storage);
        memcpy(work.data(), dn->lsu(), size_t(n));
        bool inexact;
        // Raising the exponent cuts digits: 2.17 taken to exponent -1 drops one digit and becomes
        // 2.2 under half-even.
        int32_t count = dropDigits(work.data(), n, target - dn->exponent, false, neg, set->round, &inexact);
        // The count is checked after rounding because of the carry. At precision 3, 999.99 taken
        // to exponent 0 becomes 1000, which has four digits and is refused; shortening it as
        // finish does would change the exponent.
        if (count > p || target + count - 1 > set->emax) return setInvalid(res, status);
        status |= DEC_Rounded;
        if (inexact) status |= DEC_Inexact;
        bool zero = count == 1 && work.data()[0] == 0;
        if (!zero && target + count - 1 < set->emin) {
            status |= DEC_Subnormal;
            if (inexact) status |= DEC_Underflow;
        }
        writeFinite(res, neg, work.data(), count, target, 0);
    }
    return res;
}

decNumber* quantizeOp(decNumber* res, const decNumber* lhs, const decNumber* rhs, bool rescale,
                      decContext* set) {
    if (!checkContext(res, set)) return res;
    uint32_t status = 0;
    if (propagateNaN(res, lhs, rhs, set, status)) {
        raise(set, status);
        return res;
    }
    if (decNumberIsInfinite(lhs) || decNumberIsInfinite(rhs)) {
        if (decNumberIsInfinite(lhs) && decNumberIsInfinite(rhs) && !rescale) {
            setSpecial(res, lhs->bits & (DECINF | DECNEG));
        } else {
            setInvalid(res, status);
        }
        raise(set, status);
        return res;
    }
    // Quantize uses only the exponent of rhs and ignores its coefficient. Rescale replaces this
    // with the value of rhs.
    int64_t target = rhs->exponent;
    if (rescale) {
        // The exponent is the integral value of rhs.
        int64_t adj = adjusted(rhs);
        bool integral = true;
        // Digits standing for negative powers of ten must all be zero, so 2.0 is accepted as the
        // exponent 2 and 2.5 is not.
        for (int32_t i = 0; i < rhs->digits && i < -int64_t(rhs->exponent); ++i) {
            if (rhs->lsu()[i] != 0) integral = false;
        }
        // The bound on adj keeps the value below 10^11 and a positive exponent of rhs at 10 or
        // less, so the loops below are short and target cannot overflow.
        if (!integral || adj > 10) {
            setInvalid(res, status);
            raise(set, status);
            return res;
        }
        target = 0;
        for (int32_t k = rhs->digits - 1; k >= 0; --k) {
            // k + exponent is the power of ten of digit k. For 2.0, stored as 20E-1, digit 1 has
            // power 0 and gives 2; digit 0 has power -1 and ends the loop.
            if (int64_t(k) + rhs->exponent < 0) break;
            target = target * 10 + rhs->lsu()[k];
        }
        for (int64_t z = rhs->exponent; z > 0; --z) target *= 10;
        if (decNumberIsNegative(rhs)) target = -target;
    }
    const int64_t etiny = int64_t(set->emin) - (set->digits - 1);
    // quantizeTo relies on this range check, and it also makes the later narrowing of the target
    // to 32 bits exact.
    if (target < etiny || target > set->emax) {
        setInvalid(res, status);
    } else {
        quantizeTo(res, lhs, target, set, status);
    }
    raise(set, status);
    return res;
}

decNumber* toIntegralOp(decNumber* res, const decNumber* dn, decContext* set, bool exact) {
    if (!checkContext(res, set)) return res;
    uint32_t status = 0;
    if (propagateNaN(res, dn, nullptr, set, status)) {
        raise(set, status);
        return res;
    }
    // An infinity already counts as integral, so it is passed on with its sign and no condition is
    // raised.
    if (decNumberIsInfinite(dn)) {
        setSpecial(res, dn->bits & (DECINF | DECNEG));
        return res;
    }
    const bool neg = decNumberIsNegative(dn);
    const int32_t n = digitsOf(dn);
    Work work(int64_t(n) + 1);
    if (!work.ok()) {
        setInvalid(res, status, DEC_Insufficient_storage);
        raise(set, status);
        return res;
    }
    memcpy(work.data(), dn->lsu(), size_t(n));
    int32_t count = n;
    int64_t exponent = dn->exponent;
    // Cuts all the digits after the decimal point in one rounding. For a value such as 1E-1000 the
    // cut is far longer than the coefficient, which dropDigits handles without extra storage.
    // Under half-even 2.5 gives 2 and 3.5 gives 4.
    if (exponent < 0) {
        bool inexact;
        count = dropDigits(work.data(), n, -exponent, false, neg, set->round, &inexact);
        exponent = 0;
        if (exact) status |= inexact ? DEC_Rounded | DEC_Inexact : uint32_t(DEC_Rounded);
    }
    uint32_t finishStatus = 0;
    finish(res, neg, work.data(), count, exponent, false, set, finishStatus);
    // The non-exact form hides only the inexact and rounded conditions; others found by finish,
    // such as overflow, are still reported.
    status |= exact ? finishStatus : finishStatus & ~(DEC_Inexact | DEC_Rounded);
    raise(set, status);
    return res;
}

// The integer value of digits [from, to) read from the most significant end, with leading
// zeros allowed; returns false when it exceeds `limit`.
bool readInteger(const decNumber* dn, uint64_t limit, uint64_t* value) {
    // Only numbers stored with exponent 0 are accepted. Both 1E+1 and 1.0 are refused although
    // their values are integers.
    if (decNumberIsSpecial(dn) || dn->exponent != 0) return false;
    uint64_t v = 0;
    for (int32_t k = dn->digits - 1; k >= 0; --k) {
        // The limit is tested after each digit, so v is at most `limit` before the multiplication.
        // The callers' limits fit in 32 bits, which leaves a 64-bit v far from overflowing.
        v = v * 10 + dn->lsu()[k];
        if (v > limit) return false;
    }
    *value = v;
    return true;
}

// Ignores the case of ASCII letters only and does not depend on the locale. The whole text must
// match, and lowerWord must be given in lower case.
bool matchWord(const char* text, size_t length, const char* lowerWord) {
    size_t n = strlen(lowerWord);
    if (length != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != lowerWord[i]) return false;
    }
    return true;
}

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Writes no terminating NUL and returns the position after the last digit. Digits come out lowest
// first, so they pass through a buffer; a 64-bit value has at most 20. The do loop makes 0 print
// as one digit.
char* writeUnsigned(char* out, uint64_t v) {
    char buffer[24];
    int n = 0;
    do {
        buffer[n++] = char('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n > 0) *out++ = buffer[--n];
    return out;
}

char* writeExponent(char* out, int64_t e) {
    *out++ = 'E';
    *out++ = e < 0 ? '-' : '+';
    return writeUnsigned(out, uint64_t(e < 0 ? -e : e));
}

// Significant coefficient digits [from, to) counted from the most significant one.
char* writeDigits(char* out, const decNumber* dn, int32_t from, int32_t to) {
    const int32_t n = digitsOf(dn);
    for (int32_t k = from; k < to; ++k) *out++ = char('0' + dn->lsu()[n - 1 - k]);
    return out;
}

// The caller supplies a buffer large enough for the whole text; nothing here checks its size.
// Returns the start of the text, not its end.
char* toStringOp(const decNumber* dn, char* out, bool engineering) {
    char* c = out;
    if (decNumberIsNegative(dn)) *c++ = '-';
    if (decNumberIsInfinite(dn)) {
        // Nine bytes: the eight letters and the terminating NUL.
        memcpy(c, "Infinity", 9);
        return out;
    }
    if (decNumberIsNaN(dn)) {
        if (decNumberIsSNaN(dn)) *c++ = 's';
        memcpy(c, "NaN", 3);
        c += 3;
        // A zero payload is left out, so a plain NaN prints without digits.
        if (!isZeroCoefficient(dn)) c = writeDigits(c, dn, 0, digitsOf(dn));
        *c = '\0';
        return out;
    }
    const int32_t n = digitsOf(dn);
    const int64_t e = dn->exponent;
    const int64_t adj = e + n - 1;
    // Plain notation is used when no zeros would have to be added before the decimal point, and at
    // most five right after it. So 5E-6 prints as 0.000005, while 5E-7 and 5E+1 go on to exponent
    // notation.
    if (e <= 0 && adj >= -6) {
        // Plain notation.
        if (e == 0) {
            c = writeDigits(c, dn, 0, n);
        } else if (n + e > 0) {
            // n + e digits stand before the point: 12345 with exponent -2 gives 3, hence 123.45.
            int32_t intDigits = int32_t(n + e);
            c = writeDigits(c, dn, 0, intDigits);
            *c++ = '.';
            c = writeDigits(c, dn, intDigits, n);
        } else {
            *c++ = '0';
            *c++ = '.';
            // For 5E-3, n + e is -2, so two zeros come before the digit: 0.005.
            for (int64_t z = n + e; z < 0; ++z) *c++ = '0';
            c = writeDigits(c, dn, 0, n);
        }
        *c = '\0';
        return out;
    }
    if (!engineering) {
        c = writeDigits(c, dn, 0, 1);
        if (n > 1) {
            *c++ = '.';
            c = writeDigits(c, dn, 1, n);
        }
        // The point follows the first digit, so the exponent shown is the adjusted one: 123E+5
        // prints as 1.23E+7.
        c = writeExponent(c, adj);
    } else if (isZeroCoefficient(dn)) {
        // The exponent moves up to a multiple of three; the zeros after the point keep the
        // original exponent visible.
        int64_t shown = e;
        while (shown % 3 != 0) ++shown;
        *c++ = '0';
        if (shown > e) {
            *c++ = '.';
            for (int64_t z = e; z < shown; ++z) *c++ = '0';
        }
        if (shown != 0) c = writeExponent(c, shown);
    } else {
        // Rounds adj down to a multiple of three; the double remainder is needed because % yields
        // a negative result for a negative adj. For adj 7 it gives 6, so 123E+5 prints as 12.3E+6.
        // For adj -7 it gives -9, so 5E-7 prints as 500E-9.
        int64_t shown = adj - ((adj % 3) + 3) % 3;
        int32_t intDigits = int32_t(adj - shown + 1);  // 1 to 3
        if (intDigits >= n) {
            c = writeDigits(c, dn, 0, n);
            for (int32_t z = n; z < intDigits; ++z) *c++ = '0';
        } else {
            c = writeDigits(c, dn, 0, intDigits);
            *c++ = '.';
            c = writeDigits(c, dn, intDigits, n);
        }
        // A multiple of zero needs no exponent: 1E+1 prints as 10.
        if (shown != 0) c = writeExponent(c, shown);
    }
    *c = '\0';
    return out;
}

}  // namespace

// ---- Conversions ----

decNumber* decNumberFromString(decNumber* res, const char* text, decContext* set) {
    return decNumberFromChars(res, text, strlen(text), set);
}

// Accepts a number only if all `length` characters belong to it; spaces and trailing characters
// are syntax errors. The text needs no terminating NUL, because each read is checked against the
// length.
decNumber* decNumberFromChars(decNumber* res, const char* text, size_t length, decContext* set) {
    if (!checkContext(res, set)) return res;
    uint32_t status = 0;
    size_t i = 0;
    bool neg = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) {
        neg = text[i] == '-';
        ++i;
    }
    const char* rest = text + i;
    size_t restLength = length - i;
    // An empty rest, as in "" or "+", skips this branch and is rejected below for having no
    // digits.
    if (restLength > 0 && !isDigit(rest[0]) && rest[0] != '.') {
        if (matchWord(rest, restLength, "inf") || matchWord(rest, restLength, "infinity")) {
            setSpecial(res, uint8_t(DECINF | (neg ? DECNEG : 0)));
            return res;
        }
        // NaN or sNaN, then an optional payload of digits.
        size_t letters = 0;
        while (letters < restLength && !isDigit(rest[letters])) ++letters;
        uint8_t kind = matchWord(rest, letters, "nan") ? DECNAN : matchWord(rest, letters, "snan") ? DECSNAN : 0;
        size_t payloadStart = letters;
        size_t j = payloadStart;
        while (j < restLength && isDigit(rest[j])) ++j;
        if (kind != 0 && j == restLength) {
            while (payloadStart < restLength && rest[payloadStart] == '0') ++payloadStart;
            size_t payload = restLength - payloadStart;
            // The payload limit matches copyNaN, but a payload that is too long is a syntax error
            // here rather than being cut.
            if (payload <= size_t(set->digits - set->clamp)) {
                res->bits = uint8_t(kind | (neg ? DECNEG : 0));
                res->exponent = 0;
                res->digits = payload == 0 ? 1 : int32_t(payload);
                // Covers the empty payload, where the loop below stores nothing and the one
                // counted digit must be 0.
                res->lsu()[0] = 0;
                for (size_t k = 0; k < payload; ++k) res->lsu()[k] = uint8_t(rest[restLength - 1 - k] - '0');
                return res;
            }
        }
        setInvalid(res, status, DEC_Conversion_syntax);
        raise(set, status);
        return res;
    }
    // [digits] [. [digits]] with at least one digit, then an optional exponent.
    size_t intStart = i;
    while (i < length && isDigit(text[i])) ++i;
    size_t intEnd = i;
    size_t fracStart = i, fracEnd = i;
    if (i < length && text[i] == '.') {
        fracStart = ++i;
        while (i < length && isDigit(text[i])) ++i;
        fracEnd = i;
    }
    size_t intCount = intEnd - intStart, fracCount = fracEnd - fracStart;
    // Accepts "1." and ".5", but not a lone point.
    bool ok = intCount + fracCount > 0;
    int64_t exponent = 0;
    if (ok && i < length && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNeg = false;
        if (i < length && (text[i] == '+' || text[i] == '-')) {
            expNeg = text[i] == '-';
            ++i;
        }
        size_t expStart = i;
        while (i < length && isDigit(text[i])) {
            // Saturate far beyond any exponent range; the result then overflows or underflows.
            if (exponent < 4000000000000000LL) exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        // An exponent letter must be followed by at least one digit, so "1E" and "1E+" fail.
        ok = i > expStart;
        if (expNeg) exponent = -exponent;
    }
    if (!ok || i != length) {
        setInvalid(res, status, DEC_Conversion_syntax);
        raise(set, status);
        return res;
    }
    // Digit k from the least significant end of the concatenated integer and fraction digits.
    auto digitAt = [&](size_t k) -> uint8_t {
        // Skips over the decimal point without copying the text. For "12.34", k = 0 and 1 read 4
        // and 3 from the fraction, and k = 2 and 3 read 2 and 1 from the integer part.
        return uint8_t((k < fracCount ? text[fracEnd - 1 - k] : text[intEnd - 1 - (k - fracCount)]) - '0');
    };
    size_t total = intCount + fracCount;
    size_t significant = total;
    while (significant > 1 && digitAt(significant - 1) == 0) --significant;
    // The digits are taken as one integer, so each fraction digit lowers the exponent by one:
    // "12.34" is 1234E-2.
    exponent -= int64_t(fracCount);
    // More digits than precision + 1 cannot change the rounding except by being non-zero.
    size_t keep = significant;
    size_t limit = size_t(set->digits) + 1;
    bool sticky = false;
    size_t low = 0;
    if (keep > limit) {
        // With precision 3, "123.5001" keeps 1235, sets sticky for the 001 and raises the exponent
        // from -4 to -1. finish then sees a 5 with something below it, so even half-down rounds up
        // to 124.
        low = keep - limit;
        for (size_t k = 0; k < low && !sticky; ++k) sticky = digitAt(k) != 0;
        keep = limit;
        exponent += int64_t(low);
    }
    Work work(int64_t(keep) + 1);
    if (!work.ok()) {
        setInvalid(res, status, DEC_Insufficient_storage);
        raise(set, status);
        return res;
    }
    for (size_t k = 0; k < keep; ++k) work.data()[k] = digitAt(low + k);
    finish(res, neg, work.data(), int32_t(keep), exponent, sticky, set, status);
    raise(set, status);
    return res;
}

char* decNumberToString(const decNumber* dn, char* out) { return toStringOp(dn, out, false); }

char* decNumberToEngString(const decNumber* dn, char* out) { return toStringOp(dn, out, true); }

// Takes no context and does not round, so res must have room for every digit of the value, up to
// 20.
decNumber* decNumberFromUInt64(decNumber* res, uint64_t value) {
    int32_t n = 0;
    do {
        res->lsu()[n++] = uint8_t(value % 10);
        value /= 10;
    } while (value != 0);
    res->digits = n;
    res->exponent = 0;
    res->bits = 0;
    return res;
}

decNumber* decNumberFromInt64(decNumber* res, int64_t value) {
    // Negating in unsigned arithmetic keeps the most negative value exact.
    uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
    decNumberFromUInt64(res, magnitude);
    if (value < 0) res->bits = DECNEG;
    return res;
}

decNumber* decNumberFromInt32(decNumber* res, int32_t value) { return decNumberFromInt64(res, value); }

decNumber* decNumberFromUInt32(decNumber* res, uint32_t value) { return decNumberFromUInt64(res, value); }

int32_t decNumberToInt32(const decNumber* dn, decContext* set) {
    uint64_t v;
    bool neg = decNumberIsNegative(dn);
    // The negative range reaches one further than the positive one, so -2147483648 converts and
    // +2147483648 does not.
    if (readInteger(dn, neg ? 2147483648u : 2147483647u, &v)) {
        // The negation is done in unsigned arithmetic because 2147483648 has no positive int32_t
        // form.
        return neg ? int32_t(0 - uint32_t(v)) : int32_t(v);
    }
    // The returned 0 is also a valid result, so a caller can detect failure only through the
    // status.
    decContextSetStatus(set, DEC_Invalid_operation);
    return 0;
}

uint32_t decNumberToUInt32(const decNumber* dn, decContext* set) {
    uint64_t v;
    bool neg = decNumberIsNegative(dn);
    // A limit of 0 for negative numbers lets -0 through as 0 and refuses every other negative
    // value.
    if (readInteger(dn, neg ? 0 : 4294967295u, &v)) return uint32_t(v);
    decContextSetStatus(set, DEC_Invalid_operation);
    return 0;
}

// ---- Arithmetic ----

decNumber* decNumberAdd(decNumber* res, const decNumber* lhs, const decNumber* rhs, decContext* set) {
    return addOp(res, lhs, rhs, false, set);
}

decNumber* decNumberSubtract(decNumber* res, const decNumber* lhs, const decNumber* rhs,
                             decContext* set) {
    return addOp(res, lhs, rhs, true, set);
}

decNumber* decNumberMultiply(decNumber* res, const decNumber* lhs, const decNumber* rhs,
                             decContext* set) {
    if (!checkContext(res, set)) return res;
    uint32_t status = 0;
    const bool neg = decNumberIsNegative(lhs) != decNumberIsNegative(rhs);
    if (decNumberIsSpecial(lhs) || decNumberIsSpecial(rhs)) {
        if (!propagateNaN(res, lhs, rhs, set, status)) {
            // The test for special values comes first because an infinity also has a zero
            // coefficient and would otherwise be taken for the zero.
            if ((!decNumberIsSpecial(lhs) && isZeroCoefficient(lhs)) ||
                (!decNumberIsSpecial(rhs) && isZeroCoefficient(rhs))) {
                setInvalid(res, status);  // infinity times zero
            } else {
                setSpecial(res, uint8_t(DECINF | (neg ? DECNEG : 0)));
            }
        }
        raise(set, status);
        return res;
    }
    const int32_t nl = digitsOf(lhs), nr = digitsOf(rhs);
    // A product never has more digits than its factors together: 99 x 99 = 9801 uses all four.
    const int64_t len = int64_t(nl) + nr;
    Work work(len + 1);
    if (!work.ok()) {
        setInvalid(res, status, DEC_Insufficient_storage);
        raise(set, status);
        return res;
    }
    uint8_t* d = work.data();
    memset(d, 0, size_t(len));
    const uint8_t* a = lhs->lsu();
    const uint8_t* b = rhs->lsu();
    // Schoolbook multiplication, adding one shifted row for each digit of lhs. A zero digit adds
    // nothing, so its row is skipped.
    for (int32_t i = 0; i < nl; ++i) {
        unsigned ai = a[i];
        if (ai == 0) continue;
        unsigned carry = 0;
        uint8_t* row = d + i;
        for (int32_t j = 0; j < nr; ++j) {
            // At most 9 + 9 x 9 + 9 = 99, so the carry is always a single digit.
            unsigned t = row[j] + ai * b[j] + carry;
            carry = t / 10;
            row[j] = uint8_t(t - carry * 10);
        }
        // The sum of the rows so far is less than 10^(i + 1 + nr), so the carry stays inside the
        // cleared len digits.
        for (int64_t k = nr; carry != 0; ++k) {
            unsigned t = row[k] + carry;
            carry = t / 10;
            row[k] = uint8_t(t - carry * 10);
        }
    }
    // The exponents are added in 64 bits, so a sum outside the 32-bit range reaches finish intact
    // and becomes an overflow or underflow. A zero coefficient also ends here and gives a signed
    // zero.
    finish(res, neg, d, int32_t(len), int64_t(lhs->exponent) + rhs->exponent, false, set, status);
    raise(set, status);
    return res;
}

decNumber* decNumberDivide(decNumber* res, const decNumber* lhs, const decNumber* rhs, decContext* set) {
    if (!checkContext(res, set)) return res;
    uint32_t status = 0;
    const bool neg = decNumberIsNegative(lhs) != decNumberIsNegative(rhs);
    const int32_t p = set->digits;
    if (decNumberIsSpecial(lhs) || decNumberIsSpecial(rhs)) {
        if (!propagateNaN(res, lhs, rhs, set, status)) {
            if (decNumberIsInfinite(lhs) && decNumberIsInfinite(rhs)) {
                setInvalid(res, status);
            } else if (decNumberIsInfinite(lhs)) {
                setSpecial(res, uint8_t(DECINF | (neg ? DECNEG : 0)));
            } else {
                // Finite over infinity: a zero as small as the range allows.
                uint8_t zero = 0;
                writeFinite(res, neg, &zero, 1, int64_t(set->emin) - (p - 1), 0);
                status |= DEC_Clamped;
            }
        }
        raise(set, status);
        return res;
    }
    // Dividing by zero is settled before the dividend's exponent matters: 0/0 is undefined and
    // gives a NaN, while any other finite dividend gives a signed infinity.
    if (isZeroCoefficient(rhs)) {
        if (isZeroCoefficient(lhs)) {
            setInvalid(res, status, DEC_Division_undefined);
        } else {
            setSpecial(res, uint8_t(DECINF | (neg ? DECNEG : 0)));
            status |= DEC_Division_by_zero;
        }
        raise(set, status);
        return res;
    }
    const int64_t ideal = int64_t(lhs->exponent) - rhs->exponent;
    if (isZeroCoefficient(lhs)) {
        uint8_t zero = 0;
        finish(res, neg, &zero, 1, ideal, false, set, status);
        raise(set, status);
        return res;
    }
    // Long division over the dividend's digits followed by zeros, one quotient digit per step,
    // until precision + 1 significant digits exist or the division came out exact.
    const int32_t nl = digitsOf(lhs), nr = digitsOf(rhs);
    const uint8_t* divisor = rhs->lsu();
    // After each step the remainder is less than the divisor, so it has at most nr digits, and
    // bringing down the next digit makes it at most nr + 1.
    Work remWork(int64_t(nr) + 2);
    // Holds the p + 1 quotient digits and the one digit that rounding in finish may add.
    Work quotWork(int64_t(p) + 2);
    if (!remWork.ok() || !quotWork.ok()) {
        setInvalid(res, status, DEC_Insufficient_storage);
        raise(set, status);
        return res;
    }
    uint8_t* rem = remWork.data();  // least significant digit first
    int32_t remLength = 0;          // 0 stands for a zero remainder
    uint8_t* q = quotWork.data();   // most significant digit first
    int32_t qLength = 0;
    int64_t consumed = 0;
    const int64_t limit = int64_t(p) + 1;
    for (;;) {
        // Past the last digit of the dividend, zeros are brought down; the exponent accounts for
        // them through `consumed`.
        uint8_t next = consumed < nl ? lhs->lsu()[nl - 1 - consumed] : 0;
        ++consumed;
        // A zero brought down onto a zero remainder is not stored, so the remainder never has a
        // leading zero. The comparison below depends on this, since it takes the longer number to
        // be the larger.
        if (remLength > 0 || next != 0) {
            memmove(rem + 1, rem, size_t(remLength));
            rem[0] = next;
            ++remLength;
        }
        uint8_t digit = 0;
        // Subtracts the divisor until it no longer fits; the number of subtractions is the
        // quotient digit. The remainder was below the divisor before the new digit came down, so
        // there are at most nine.
        for (;;) {
            // rem >= divisor?
            int order = remLength > nr ? 1 : remLength < nr ? -1 : 0;
            for (int32_t k = remLength - 1; k >= 0 && order == 0; --k) {
                if (rem[k] != divisor[k]) order = rem[k] > divisor[k] ? 1 : -1;
            }
            if (order < 0) break;
            int borrow = 0;
            for (int32_t k = 0; k < remLength; ++k) {
                int s = rem[k] - (k < nr ? divisor[k] : 0) - borrow;
                borrow = s < 0;
                rem[k] = uint8_t(borrow ? s + 10 : s);
            }
            while (remLength > 0 && rem[remLength - 1] == 0) --remLength;
            ++digit;
        }
        // Leading zeros of the quotient are not stored, so qLength counts significant digits only.
        if (digit != 0 || qLength > 0) q[qLength++] = digit;
        // A zero remainder ends the division only once all the dividend's digits are used: in 1001
        // / 1 the remainder is already zero after the first digit.
        if (qLength == limit || (remLength == 0 && consumed >= nl)) break;
    }
    bool sticky = remLength > 0;
    // When the quotient is full before the dividend is used up, the digits not yet brought down
    // also belong to the discarded part.
    for (int64_t k = consumed; k < nl && !sticky; ++k) sticky = lhs->lsu()[nl - 1 - k] != 0;
    // For 1/3 at precision 3, five digits are consumed to obtain 3333, so the exponent is 0 + (1 -
    // 5) - 0 = -4. finish drops one digit and leaves 333E-3, which is 0.333.
    int64_t exponent = int64_t(lhs->exponent) + (nl - consumed) - rhs->exponent;
    // Reverse into least-significant-first order for finish.
    for (int32_t a = 0, b = qLength - 1; a < b; ++a, --b) {
        uint8_t t = q[a];
        q[a] = q[b];
        q[b] = t;
    }
    int32_t n = qLength;
    if (!sticky) {
        // Exact: drop trailing zeros back toward the ideal exponent.
        int32_t z = 0;
        while (z < n - 1 && q[z] == 0 && exponent + z < ideal) ++z;
        if (z > 0) {
            memmove(q, q + z, size_t(n - z));
            n -= z;
            exponent += z;
        }
    }
    finish(res, neg, q, n, exponent, sticky, set, status);
    raise(set, status);
    return res;
}

decNumber* decNumberCompare(decNumber* res, const decNumber* lhs, const decNumber* rhs, decContext* set) {
    if (!checkContext(res, set)) return res;
    uint32_t status = 0;
    // A NaN operand makes the result a NaN, so a caller has to test for that before reading the
    // result as -1, 0 or 1.
    if (!propagateNaN(res, lhs, rhs, set, status)) {
        int c = compareValues(lhs, rhs);
        decNumberFromInt32(res, c < 0 ? 1 : c);
        if (c < 0) res->bits = DECNEG;
    }
    raise(set, status);
    return res;
}

decNumber* decNumberQuantize(decNumber* res, const decNumber* lhs, const decNumber* rhs, decContext* set) {
    return quantizeOp(res, lhs, rhs, false, set);
}

decNumber* decNumberRescale(decNumber* res, const decNumber* lhs, const decNumber* rhs, decContext* set) {
    return quantizeOp(res, lhs, rhs, true, set);
}

decNumber* decNumberReduce(decNumber* res, const decNumber* dn, decContext* set) {
    if (!checkContext(res, set)) return res;
    uint32_t status = 0;
    if (propagateNaN(res, dn, nullptr, set, status)) {
        raise(set, status);
        return res;
    }
    if (decNumberIsInfinite(dn)) {
        setSpecial(res, dn->bits & (DECINF | DECNEG));
        return res;
    }
    // Rounding comes first, since it can create trailing zeros of its own: at precision 3, 1.9999
    // becomes 2.00 and then 2.
    finishCopy(res, dn, decNumberIsNegative(dn), set, status);
    // Rounding may have overflowed to an infinity, or scratch storage may have run out and left a
    // NaN; neither has zeros to remove.
    if (!decNumberIsSpecial(res)) {
        if (isZeroCoefficient(res)) {
            res->exponent = 0;
        } else {
            const int64_t etop = set->clamp ? int64_t(set->emax) - (set->digits - 1) : int64_t(set->emax);
            // Each zero removed raises the exponent by one, so 1200 becomes 12E+2. The loop stops
            // at etop to keep the exponent in the range finish has set, and always leaves one
            // digit.
            int32_t z = 0;
            while (z < res->digits - 1 && res->lsu()[z] == 0 && res->exponent + int64_t(z) < etop) ++z;
            if (z > 0) {
                memmove(res->lsu(), res->lsu() + z, size_t(res->digits - z));
                res->digits -= z;
                res->exponent += z;
            }
        }
    }
    raise(set, status);
    return res;
}

decNumber* decNumberToIntegralValue(decNumber* res, const decNumber* dn, decContext* set) {
    return toIntegralOp(res, dn, set, false);
}

decNumber* decNumberToIntegralExact(decNumber* res, const decNumber* dn, decContext* set) {
    return toIntegralOp(res, dn, set, true);
}

decNumber* decNumberPlus(decNumber* res, const decNumber* dn, decContext* set) {
    decNumberBuffer<1> zero;
    // Computes 0 + dn, which needs the buffer to start as a positive zero. Giving that zero the
    // exponent of dn keeps the sum from being written at a lower exponent: 1E+3 stays as it is
    // instead of gaining zeros. A result of -0 turns into +0, except when rounding towards
    // negative infinity.
    if (!decNumberIsSpecial(dn)) zero.get()->exponent = dn->exponent;
    return addOp(res, zero.get(), dn, false, set);
}

decNumber* decNumberMinus(decNumber* res, const decNumber* dn, decContext* set) {
    decNumberBuffer<1> zero;
    if (!decNumberIsSpecial(dn)) zero.get()->exponent = dn->exponent;
    // Computes 0 - dn under the same exponent rule as decNumberPlus. Negating +0 thus gives +0,
    // except when rounding towards negative infinity.
    return addOp(res, zero.get(), dn, true, set);
}

decNumber* decNumberAbs(decNumber* res, const decNumber* dn, decContext* set) {
    // NaNs take the other path; both keep a NaN's sign, as addOp passes it on unchanged. Sending
    // -0 through the subtraction gives +0 in every rounding mode, which plus would not do.
    if (decNumberIsNegative(dn) && !decNumberIsNaN(dn)) return decNumberMinus(res, dn, set);
    return decNumberPlus(res, dn, set);
}

// ---- Without a context ----

decNumber* decNumberCopy(decNumber* dest, const decNumber* src) {
    if (dest != src) {
        dest->digits = src->digits;
        dest->exponent = src->exponent;
        dest->bits = src->bits;
        // Copies all the stored digits without rounding, so dest must have room for src->digits of
        // them.
        memmove(dest->lsu(), src->lsu(), size_t(src->digits));
    }
    return dest;
}

decNumber* decNumberZero(decNumber* dn) {
    setSpecial(dn, 0);
    return dn;
}

decNumber* decNumberTrim(decNumber* dn) {
    if (decNumberIsSpecial(dn)) return dn;
    if (isZeroCoefficient(dn)) {
        dn->exponent = 0;
        return dn;
    }
    int32_t z = 0;
    const bool positive = dn->exponent > 0;
    while (z < dn->digits - 1 && dn->lsu()[z] == 0 && (positive || dn->exponent + z < 0)) ++z;
    if (z > 0) {
        memmove(dn->lsu(), dn->lsu() + z, size_t(dn->digits - z));
        dn->digits -= z;
        dn->exponent += z;
    }
    return dn;
}

ORV_NAMESPACE_END
