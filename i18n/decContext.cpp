// Context defaults, validation and the one path through which every condition is raised.
#include "decContext.h"

ORV_NAMESPACE_BEGIN

decContext* decContextDefault(decContext* context, int32_t kind) {
    // Every field is set before the switch because the default branch raises a condition, which
    // reads status, traps and trapHandler. DEC_Invalid_context is among the traps set here, but
    // the handler is null, so only the flag results.
    context->digits = 9;
    context->emax = DEC_MAX_EMAX;
    context->emin = DEC_MIN_EMIN;
    context->round = DEC_ROUND_HALF_UP;
    context->traps = DEC_Errors;
    context->status = 0;
    context->clamp = 0;
    context->trapHandler = nullptr;
    switch (kind) {
    case DEC_INIT_BASE:
        break;
    case DEC_INIT_DECIMAL32:
    case DEC_INIT_DECIMAL64:
    case DEC_INIT_DECIMAL128: {
        // digits = 9 * k / 32 - 2 and emax = 3 * 2^(k/16 + 3) for k = 32, 64, 128.
        const int32_t digits[] = {7, 16, 34};
        const int32_t emax[] = {96, 384, 6144};
        int i = kind == DEC_INIT_DECIMAL32 ? 0 : kind == DEC_INIT_DECIMAL64 ? 1 : 2;
        context->digits = digits[i];
        context->emax = emax[i];
        // Gives -95, -383 and -6143 for the three formats.
        context->emin = 1 - emax[i];
        context->round = DEC_ROUND_HALF_EVEN;
        context->traps = 0;
        context->clamp = 1;
        break;
    }
    default:
        decContextSetStatus(context, DEC_Invalid_context);
        break;
    }
    return context;
}

UBool decContextIsValid(const decContext* context) {
    // The traps, status and trapHandler fields are not examined, as they have no range to keep;
    // clamp is unsigned, so its upper bound is enough.
    return context->digits >= 1 && context->digits <= DEC_MAX_DIGITS && context->emax >= 0 &&
           context->emax <= DEC_MAX_EMAX && context->emin <= 0 && context->emin >= DEC_MIN_EMIN &&
           context->round >= DEC_ROUND_CEILING && context->round < DEC_ROUND_MAX &&
           context->clamp <= 1;
}

decRounding decContextGetRounding(const decContext* context) { return context->round; }

decContext* decContextSetRounding(decContext* context, decRounding mode) {
    if (mode >= DEC_ROUND_CEILING && mode < DEC_ROUND_MAX) context->round = mode;
    return context;
}

uint32_t decContextGetStatus(const decContext* context) { return context->status; }

uint32_t decContextTestStatus(const decContext* context, uint32_t mask) {
    return context->status & mask;
}

decContext* decContextClearStatus(decContext* context, uint32_t mask) {
    context->status &= ~mask;
    return context;
}

decContext* decContextSetStatus(decContext* context, uint32_t conditions) {
    // The flag is stored first so that the handler finds it in status. Only the conditions passed
    // in are matched with traps: raising DEC_Overflow | DEC_Inexact (0x220) under DEC_Errors hands
    // the handler 0x200, and a flag that was already set is reported again when it is raised
    // again.
    context->status |= conditions;
    uint32_t trapped = conditions & context->traps;
    if (trapped != 0 && context->trapHandler != nullptr) context->trapHandler(context, trapped);
    return context;
}

const char* decContextStatusToString(uint32_t status) {
    // Most serious first.
    static const struct {
        uint32_t bit;
        const char* name;
    } kNames[] = {
        {DEC_Insufficient_storage, "Insufficient storage"},
        {DEC_Invalid_context, "Invalid context"},
        {DEC_Conversion_syntax, "Conversion syntax"},
        {DEC_Division_undefined, "Division undefined"},
        {DEC_Division_impossible, "Division impossible"},
        {DEC_Invalid_operation, "Invalid operation"},
        {DEC_Division_by_zero, "Division by zero"},
        {DEC_Overflow, "Overflow"},
        {DEC_Underflow, "Underflow"},
        {DEC_Subnormal, "Subnormal"},
        {DEC_Inexact, "Inexact"},
        {DEC_Rounded, "Rounded"},
        {DEC_Clamped, "Clamped"},
    };
    // The table order decides, not the bit values: DEC_Inexact | DEC_Rounded gives "Inexact", and
    // adding DEC_Overflow gives "Overflow". The result is a string literal, so the caller must not
    // free it.
    for (const auto& n : kNames) {
        if (status & n.bit) return n.name;
    }
    return "No status";
}

ORV_NAMESPACE_END
