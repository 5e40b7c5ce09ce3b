// Arbitrary-precision decimal numbers: value = (-1)^sign x coefficient x 10^exponent, plus the
// special values +-Infinity, quiet NaN and signalling NaN (each NaN with an optional integer
// payload), with the operations of general decimal arithmetic rounded under a decContext.
//
// Representation: a 12-byte header (digit count, exponent, flag bits) immediately followed in
// memory by the coefficient, one decimal digit (0..9) per byte, least significant digit first.
// One byte per digit keeps digit access (what formatting does most) a plain index and lets the
// owner of the storage decide where it lives: decNumberBuffer<N> puts a number with room for N
// digits on the stack or inside an object, and any block of decNumberSize(N) bytes serves.
// The coefficient of a finite number has no leading zeros except for the single digit of a
// zero; an infinity has the single digit 0; a NaN's digits are its payload (0 for none).
//
// Operation contract (as for every function below taking a decContext): the result `res` must
// have room for set->digits digits (a NaN payload and every rounded result fit in that), and it
// may be the same object as an operand. Operands may hold more digits than the precision; they
// are then rounded as part of the operation. Conditions are raised on the context (never
// cleared) and nothing is ever thrown or trapped by signal. Exact intermediate results are
// formed in working storage bounded by the operands' digits plus the precision (never by the
// distance between exponents); if that storage cannot be allocated the result is a NaN with
// DEC_Insufficient_storage raised.
#ifndef DECNUMBER_H
#define DECNUMBER_H

#include <stddef.h>

#include "decContext.h"

ORV_NAMESPACE_BEGIN

/** Flag bits of decNumber::bits. */
enum : uint8_t {
    DECNEG = 0x80,   // sign (also on zeros, infinities and NaNs)
    DECINF = 0x40,   // infinity
    DECNAN = 0x20,   // quiet NaN
    DECSNAN = 0x10,  // signalling NaN
    DECSPECIAL = DECINF | DECNAN | DECSNAN
};

struct decNumber {
    int32_t digits;    // coefficient digits, >= 1
    int32_t exponent;  // of the least significant digit; 0 for specials
    uint8_t bits;      // DECNEG | one of DECINF, DECNAN, DECSNAN or none
    uint8_t reserved[3];

    /** The coefficient, least significant digit first (the bytes after the header). */
    uint8_t* lsu() { return reinterpret_cast<uint8_t*>(this) + sizeof(decNumber); }
    const uint8_t* lsu() const { return reinterpret_cast<const uint8_t*>(this) + sizeof(decNumber); }
};
static_assert(sizeof(decNumber) == 12, "the coefficient follows a 12-byte header");

/** Bytes of storage for a number with room for `digits` digits. */
constexpr size_t decNumberSize(int32_t digits) { return sizeof(decNumber) + size_t(digits); }

/** Storage for a number with room for N digits; starts as zero. */
template <int32_t N>
struct decNumberBuffer {
    decNumber number;
    uint8_t coefficient[N];

    decNumberBuffer() : number{1, 0, 0, {0, 0, 0}} { coefficient[0] = 0; }
    decNumberBuffer(const decNumberBuffer&) = delete;
    decNumberBuffer& operator=(const decNumberBuffer&) = delete;
    decNumber* get() { return &number; }
    const decNumber* get() const { return &number; }
    static constexpr int32_t capacity() { return N; }
};

/**
 * Room for decNumberToString/ToEngString of a number with `digits` digits, NUL included:
 * sign, digits, a point, up to five leading or two padding zeros, and "E-1999999999".
 */
constexpr int32_t decNumberStringSize(int32_t digits) { return digits + 20; }

// ---- Conversions ----

/**
 * Reads a NUL-terminated numeric string: [sign] (digits [. [digits]] | . digits) [E [sign]
 * digits], or [sign] Inf / Infinity, or [sign] NaN / sNaN followed by optional payload digits
 * (letters in any case, no spaces). More digits than the precision are rounded; exponents
 * beyond the range overflow or underflow as results do. Anything else raises
 * DEC_Conversion_syntax and gives a quiet NaN.
 */
ORV_I18N_API decNumber* decNumberFromString(decNumber* res, const char* text, decContext* set);
/** The same over exactly `length` bytes (a NUL inside them is a syntax error). */
ORV_I18N_API decNumber* decNumberFromChars(decNumber* res, const char* text, size_t length,
                                           decContext* set);

/**
 * Writes the scientific string form ("123.45", "1.2E+7", "-0.000001", "1E-7", "-Infinity",
 * "NaN12") with a NUL; `out` needs decNumberStringSize(dn->digits) bytes. Returns `out`.
 */
ORV_I18N_API char* decNumberToString(const decNumber* dn, char* out);
/** The engineering form: as scientific, but every exponent shown is a multiple of three. */
ORV_I18N_API char* decNumberToEngString(const decNumber* dn, char* out);

/** Exact integers; the result needs room for 10 digits (19 for the 64-bit form). */
ORV_I18N_API decNumber* decNumberFromInt32(decNumber* res, int32_t value);
ORV_I18N_API decNumber* decNumberFromUInt32(decNumber* res, uint32_t value);
ORV_I18N_API decNumber* decNumberFromInt64(decNumber* res, int64_t value);
ORV_I18N_API decNumber* decNumberFromUInt64(decNumber* res, uint64_t value);

/**
 * The value as an integer when it is finite, has exponent 0 and fits the type (-0 gives 0);
 * otherwise 0 with DEC_Invalid_operation raised.
 */
ORV_I18N_API int32_t decNumberToInt32(const decNumber* dn, decContext* set);
ORV_I18N_API uint32_t decNumberToUInt32(const decNumber* dn, decContext* set);

// ---- Arithmetic (results rounded to the context) ----

ORV_I18N_API decNumber* decNumberAdd(decNumber* res, const decNumber* lhs, const decNumber* rhs,
                                     decContext* set);
ORV_I18N_API decNumber* decNumberSubtract(decNumber* res, const decNumber* lhs,
                                          const decNumber* rhs, decContext* set);
ORV_I18N_API decNumber* decNumberMultiply(decNumber* res, const decNumber* lhs,
                                          const decNumber* rhs, decContext* set);
/** Quotient to the precision; an exact quotient gets the exponent closest to lhs - rhs exponents. */
ORV_I18N_API decNumber* decNumberDivide(decNumber* res, const decNumber* lhs, const decNumber* rhs,
                                        decContext* set);
/** -1, 0 or 1 as a number (NaN when either operand is a NaN); 0 and -0 are equal. */
ORV_I18N_API decNumber* decNumberCompare(decNumber* res, const decNumber* lhs, const decNumber* rhs,
                                         decContext* set);
/**
 * lhs rounded (by the context's mode) or padded to the exponent of rhs. Invalid operation when
 * the coefficient would need more digits than the precision, when the target exponent lies
 * outside [emin - digits + 1, emax], or when exactly one operand is infinite.
 */
ORV_I18N_API decNumber* decNumberQuantize(decNumber* res, const decNumber* lhs,
                                          const decNumber* rhs, decContext* set);
/** As quantize, with the target exponent given as the integral value of rhs. */
ORV_I18N_API decNumber* decNumberRescale(decNumber* res, const decNumber* lhs, const decNumber* rhs,
                                         decContext* set);
/** Rounded to the precision, then every trailing zero removed (a zero becomes 0E+0). */
ORV_I18N_API decNumber* decNumberReduce(decNumber* res, const decNumber* dn, decContext* set);
/**
 * Rounded to an integer by the context's mode; a number with exponent >= 0 is returned as it
 * is. The Value form raises neither Inexact nor Rounded; the Exact form raises both as needed.
 */
ORV_I18N_API decNumber* decNumberToIntegralValue(decNumber* res, const decNumber* dn,
                                                 decContext* set);
ORV_I18N_API decNumber* decNumberToIntegralExact(decNumber* res, const decNumber* dn,
                                                 decContext* set);
/** 0 + dn, 0 - dn and |dn|, each rounded to the context (so they also round to precision). */
ORV_I18N_API decNumber* decNumberPlus(decNumber* res, const decNumber* dn, decContext* set);
ORV_I18N_API decNumber* decNumberMinus(decNumber* res, const decNumber* dn, decContext* set);
ORV_I18N_API decNumber* decNumberAbs(decNumber* res, const decNumber* dn, decContext* set);

// ---- Without a context ----

/** Exact copy; `dest` needs room for src->digits digits. */
ORV_I18N_API decNumber* decNumberCopy(decNumber* dest, const decNumber* src);
/** Sets +0 (exponent 0). */
ORV_I18N_API decNumber* decNumberZero(decNumber* dn);
/**
 * Removes trailing zeros that lie after the decimal point, and every trailing zero when the
 * exponent is positive, raising the exponent to match (the value is unchanged); a zero gets
 * exponent 0. Specials are left alone.
 */
ORV_I18N_API decNumber* decNumberTrim(decNumber* dn);

inline bool decNumberIsNegative(const decNumber* dn) { return (dn->bits & DECNEG) != 0; }
inline bool decNumberIsSpecial(const decNumber* dn) { return (dn->bits & DECSPECIAL) != 0; }
inline bool decNumberIsInfinite(const decNumber* dn) { return (dn->bits & DECINF) != 0; }
inline bool decNumberIsNaN(const decNumber* dn) { return (dn->bits & (DECNAN | DECSNAN)) != 0; }
inline bool decNumberIsQNaN(const decNumber* dn) { return (dn->bits & DECNAN) != 0; }
inline bool decNumberIsSNaN(const decNumber* dn) { return (dn->bits & DECSNAN) != 0; }
inline bool decNumberIsFinite(const decNumber* dn) { return !decNumberIsSpecial(dn); }
inline bool decNumberIsZero(const decNumber* dn) {
    return !decNumberIsSpecial(dn) && dn->digits == 1 && dn->lsu()[0] == 0;
}

ORV_NAMESPACE_END

#endif
