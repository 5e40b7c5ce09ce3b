// The context of decimal arithmetic: the precision results are rounded to, the exponent range,
// the rounding mode, the conditions that trap and the sticky status flags that operations raise.
//
// A context is a plain struct that the caller owns and passes to every operation; operations
// only ever add flags to `status` (they never clear them), so a caller clears the flags it
// wants to test before the operations it wants to watch. A raised condition whose bit is also
// in `traps` is reported to `trapHandler` when one is set; the library never raises signals
// or throws, so with no handler a trap changes nothing beyond the flag.
#ifndef DECCONTEXT_H
#define DECCONTEXT_H

#include "utypes.h"

ORV_NAMESPACE_BEGIN

/** Rounding modes; keep the order, the values are stored in contexts. */
enum decRounding {
    DEC_ROUND_CEILING,    // toward +infinity
    DEC_ROUND_UP,         // away from zero
    DEC_ROUND_HALF_UP,    // to nearest, ties away from zero
    DEC_ROUND_HALF_EVEN,  // to nearest, ties to an even digit
    DEC_ROUND_HALF_DOWN,  // to nearest, ties toward zero
    DEC_ROUND_DOWN,       // toward zero (truncate)
    DEC_ROUND_FLOOR,      // toward -infinity
    DEC_ROUND_05UP,       // toward zero, unless that leaves a last digit of 0 or 5: then away
    DEC_ROUND_MAX         // one past the last mode
};

/** Condition bits of `status` and `traps`. */
enum : uint32_t {
    DEC_Conversion_syntax = 0x00000001,    // a string is not a number
    DEC_Division_by_zero = 0x00000002,     // a finite non-zero number divided by zero
    DEC_Division_impossible = 0x00000004,  // an integer quotient does not fit the precision
    DEC_Division_undefined = 0x00000008,   // zero divided by zero
    DEC_Insufficient_storage = 0x00000010, // working storage could not be allocated
    DEC_Inexact = 0x00000020,              // non-zero digits were discarded
    DEC_Invalid_context = 0x00000040,      // the context itself is out of range
    DEC_Invalid_operation = 0x00000080,    // e.g. infinity minus infinity, a signalling NaN
    DEC_Overflow = 0x00000200,             // the exponent exceeded emax after rounding
    DEC_Clamped = 0x00000400,              // the exponent was altered to fit the range
    DEC_Rounded = 0x00000800,              // digits were discarded (zero or not)
    DEC_Subnormal = 0x00001000,            // the result's adjusted exponent is below emin
    DEC_Underflow = 0x00002000             // a subnormal result is also inexact
};

/** The conditions that the IEEE 754 "invalid operation" covers. */
constexpr uint32_t DEC_IEEE_754_Invalid_operation =
    DEC_Conversion_syntax | DEC_Division_impossible | DEC_Division_undefined |
    DEC_Insufficient_storage | DEC_Invalid_context | DEC_Invalid_operation;
/** Conditions whose results are errors rather than information. */
constexpr uint32_t DEC_Errors = DEC_IEEE_754_Invalid_operation | DEC_Division_by_zero | DEC_Overflow;
/** Conditions that only inform (the result is still the correctly rounded value). */
constexpr uint32_t DEC_Information = DEC_Clamped | DEC_Rounded | DEC_Inexact | DEC_Subnormal | DEC_Underflow;
/** Every condition bit. */
constexpr uint32_t DEC_All_conditions = DEC_Errors | DEC_Information;

/** Limits of the context fields. */
constexpr int32_t DEC_MAX_DIGITS = 999999999;
constexpr int32_t DEC_MAX_EMAX = 999999999;
constexpr int32_t DEC_MIN_EMIN = -999999999;

/** Kinds of default context for decContextDefault. */
enum : int32_t {
    DEC_INIT_BASE = 0,         // 9 digits, exponents +-999999999, half-up, error traps on
    DEC_INIT_DECIMAL32 = 32,   // the IEEE 754 interchange formats: no traps, half-even, clamp on
    DEC_INIT_DECIMAL64 = 64,
    DEC_INIT_DECIMAL128 = 128
};

struct decContext;
/** Called with the conditions just raised that are also in `traps`. */
typedef void decTrapHandler(decContext* context, uint32_t trapped);

struct decContext {
    int32_t digits;             // precision, 1 to DEC_MAX_DIGITS
    int32_t emax;               // largest adjusted exponent, 0 to DEC_MAX_EMAX
    int32_t emin;               // smallest normal adjusted exponent, DEC_MIN_EMIN to 0
    decRounding round;          // rounding mode
    uint32_t traps;             // conditions reported to trapHandler
    uint32_t status;            // sticky flags of the conditions raised so far
    uint8_t clamp;              // 1: exponents limited to emax - digits + 1 (IEEE formats)
    decTrapHandler* trapHandler;  // may be null
};

/**
 * Fills `context` with the defaults of `kind` (one of DEC_INIT_*); an unknown kind gives the
 * base defaults with DEC_Invalid_context raised. Returns `context`.
 */
ORV_I18N_API decContext* decContextDefault(decContext* context, int32_t kind);

/** True when every field lies in its range (operations refuse other contexts). */
ORV_I18N_API UBool decContextIsValid(const decContext* context);

ORV_I18N_API decRounding decContextGetRounding(const decContext* context);
/** Sets the rounding mode; a value outside the enumeration is ignored. */
ORV_I18N_API decContext* decContextSetRounding(decContext* context, decRounding mode);

ORV_I18N_API uint32_t decContextGetStatus(const decContext* context);
/** The flags of `mask` that are set. */
ORV_I18N_API uint32_t decContextTestStatus(const decContext* context, uint32_t mask);
/** Clears the flags of `mask`. */
ORV_I18N_API decContext* decContextClearStatus(decContext* context, uint32_t mask);
/**
 * Raises conditions: adds them to the status, then calls the trap handler (if any) with those
 * of them that are trapped. Every operation reports its conditions through here.
 */
ORV_I18N_API decContext* decContextSetStatus(decContext* context, uint32_t conditions);

/**
 * The name of the most serious condition in `status` ("Invalid operation", "Inexact", ...);
 * "No status" when no condition bit is set.
 */
ORV_I18N_API const char* decContextStatusToString(uint32_t status);

ORV_NAMESPACE_END

#endif
