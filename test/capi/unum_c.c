/* The unum_ functions as a C program calls them: opening by style, formatting under the output
   buffer rules, parsing with positions and errors, exact decimal text, symbols, attributes and
   text attributes, and NULL or invalid arguments. Each function returns 0 when every check
   holds, else the number of the first failed one. */
#include <math.h>
#include <string.h>

#include "unum.h"

int unum_c_open(void);
int unum_c_buffers(void);
int unum_c_parse(void);
int unum_c_settings(void);
int unum_c_arguments(void);

/* Compares a NUL-terminated UTF-16 text with single-byte text, unit by unit. A shorter s fails at
   its NUL inside the loop, and a longer one fails at the last test, so equality includes the
   length. The cast through unsigned char keeps a byte such as 0xA4 at 0x00A4 where plain char is
   signed. Units above 0xFF cannot be matched here and are compared by hand. */
static int sameText(const UChar* s, const char* expected) {
    size_t i;
    for (i = 0; expected[i] != 0; ++i) {
        if (s[i] != (UChar)(unsigned char)expected[i]) return 0;
    }
    return s[i] == 0;
}

/* Widens each byte to one unit and adds the NUL, so the byte 0xA4 in a pattern becomes U+00A4, the
   currency sign. There is no capacity argument: out must have room for strlen(s) + 1 units. */
static void toUChars(const char* s, UChar* out) {
    size_t i;
    for (i = 0; s[i] != 0; ++i) out[i] = (UChar)(unsigned char)s[i];
    out[i] = 0;
}

/* The status stays inside, so callers learn of a failure only through a NULL result. The pattern
   may have at most 63 characters, since p also holds the NUL. The caller closes the returned
   format. */
static UNumberFormat* openPattern(const char* pattern, const char* locale) {
    UChar p[64];
    UErrorCode status = U_OK;
    toUChars(pattern, p);
    return unum_open(UNUM_PATTERN_DECIMAL, p, -1, locale, NULL, &status);
}

/* One call of unum_open and its outcome. A NULL formatted marks a row where opening must fail and
   give no format. */
typedef struct OpenCase {
    UNumberFormatStyle style;
    const char* pattern; /* for style 0 */
    const char* locale;
    UErrorCode status;
    const char* formatted; /* 1234.5 formatted, when opened */
} OpenCase;

/* The row index is part of the failure number, 10 * row + check, so inserting a row shifts the
   numbers of those after it. With eleven rows the highest is 104, below the 201 to 204 of the
   single checks. */
static const OpenCase kOpen[] = {
    {UNUM_DECIMAL, NULL, "en", U_OK, "1,234.5"},
    {UNUM_DECIMAL, NULL, "de", U_OK, "1.234,5"},
    {UNUM_PERCENT, NULL, "en", U_OK, "123,450%"},
    {UNUM_SCIENTIFIC, NULL, "en", U_OK, "1.2345E3"},
    {UNUM_PATTERN_DECIMAL, "#,##0.00;(#,##0.00)", "en", U_OK, "1,234.50"},
    {UNUM_CURRENCY, NULL, "en", U_ERR_UNSUPPORTED, NULL},
    {UNUM_CURRENCY_PLURAL, NULL, "en", U_ERR_UNSUPPORTED, NULL},
    {UNUM_SPELLOUT, NULL, "en", U_ERR_UNSUPPORTED, NULL},
    {UNUM_PATTERN_RULEBASED, NULL, "en", U_ERR_UNSUPPORTED, NULL},
    {(UNumberFormatStyle)-1, NULL, "en", U_ERR_ILLEGAL_ARGUMENT, NULL},
    {(UNumberFormatStyle)40, NULL, "en", U_ERR_UNSUPPORTED, NULL},
};

int unum_c_open(void) {
    size_t row;
    UParseError pe;
    UErrorCode status = U_OK;
    UChar bad[16];
    UNumberFormat* f;
    for (row = 0; row < sizeof kOpen / sizeof kOpen[0]; ++row) {
        const OpenCase* c = &kOpen[row];
        UChar p[64], out[32];
        status = U_OK;
        /* p is filled just for rows with a pattern; the others pass NULL below, so the unset array
           is never read. */
        if (c->pattern != NULL) toUChars(c->pattern, p);
        f = unum_open(c->style, c->pattern != NULL ? p : NULL, -1, c->locale, NULL, &status);
        if (status != c->status) return (int)(10 * row + 1);
        /* A refused style must also return no handle, so there is nothing to close before the next
           row. */
        if (c->formatted == NULL) {
            if (f != NULL) return (int)(10 * row + 2);
            continue;
        }
        if (f == NULL) return (int)(10 * row + 3);
        unum_formatDouble(f, 1234.5, out, 32, NULL, &status);
        /* The text is already in out, so the format can be closed before the checks and a failing
           row leaves nothing open. */
        unum_close(f);
        if (status != U_OK || !sameText(out, c->formatted)) return (int)(10 * row + 4);
    }
    /* A bad pattern reports its error and fills the record. */
    toUChars("#,##0E0", bad);
    /* The last table row leaves a failure in status, and with it the next open would do nothing. */
    status = U_OK;
    /* Zeroing the record first means that an offset of 5 can come only from the call. In "#,##0E0"
       index 5 is the E, which may not follow a grouped integer part. */
    memset(&pe, 0, sizeof pe);
    f = unum_open(UNUM_PATTERN_DECIMAL, bad, -1, "en", &pe, &status);
    if (f != NULL || status != U_ERR_MALFORMED_EXPONENTIAL_PATTERN || pe.offset != 5) return 201;
    /* Locale IDs and clones. */
    status = U_OK;
    f = unum_open(UNUM_DECIMAL, NULL, 0, "de_AT", NULL, &status);
    if (f == NULL || strcmp(unum_getLocaleByType(f, ULOC_VALID_LOCALE, &status), "de_AT") != 0) return 202;
    {
        /* The original is closed before the copy is used, so the copy must not depend on it. 1234
           then gives five units: 1, U+00A0, 2, 3, 4. */
        UNumberFormat* copy = unum_clone(f, &status);
        UChar out[16];
        unum_close(f);
        /* de_AT groups with a no-break space. */
        if (copy == NULL || unum_format(copy, 1234, out, 16, NULL, &status) != 5 || out[1] != 0xA0) {
            return 203;
        }
        unum_close(copy);
    }
    if (unum_countAvailable() < 100 || unum_getAvailable(0) == NULL || unum_getAvailable(-1) != NULL) return 204;
    return 0;
}

/* One capacity for the same seven-unit text, with the status it must produce. */
typedef struct BufferCase {
    int32_t capacity;
    UErrorCode status;
    int terminated; /* the text, NUL-terminated, is in the buffer */
} BufferCase;

/* "1,234.5" is 7 units long. */
static const BufferCase kBuffers[] = {
    {0, U_ERR_BUFFER_OVERFLOW, 0},
    {3, U_ERR_BUFFER_OVERFLOW, 0},
    {7, U_WARN_STRING_NOT_TERMINATED, 0},
    {8, U_OK, 1},
    {-1, U_ERR_ILLEGAL_ARGUMENT, 0},
};

/* One English format serves all the checks, so status has to be set back to U_OK after each
   expected failure before the next successful call. */
int unum_c_buffers(void) {
    size_t row;
    UErrorCode status = U_OK;
    UNumberFormat* f = unum_open(UNUM_DECIMAL, NULL, 0, "en", NULL, &status);
    UFieldPosition fp;
    UChar out[32];
    char dec[40];
    int32_t n;
    if (f == NULL) return 1;
    for (row = 0; row < sizeof kBuffers / sizeof kBuffers[0]; ++row) {
        const BufferCase* c = &kBuffers[row];
        UChar buffer[16];
        int32_t length;
        status = U_OK;
        /* Index 7 is the first unit after the text. With capacity 7 the marker must survive, while
           with capacity 8 the NUL replaces it. */
        buffer[7] = 0x7777;
        /* Capacity 0 goes with a NULL buffer, the preflight call. The row with -1 passes a real
           buffer, so the capacity is the one bad argument there. */
        length = unum_formatDouble(f, 1234.5, c->capacity == 0 ? NULL : buffer, c->capacity, NULL, &status);
        if (status != c->status) return (int)(10 * row + 2);
        /* The full length 7 comes back even when the capacity is 0 or 3, so a caller can allocate
           and call again. A bad argument gives -1, which cannot be mistaken for an empty result. */
        if (c->status == U_ERR_ILLEGAL_ARGUMENT ? length != -1 : length != 7) return (int)(10 * row + 3);
        if (c->terminated && !sameText(buffer, "1,234.5")) return (int)(10 * row + 4);
        if (c->status == U_WARN_STRING_NOT_TERMINATED && buffer[7] != 0x7777) return (int)(10 * row + 5);
    }
    /* A NULL buffer with a positive capacity; an incoming failure is kept and nothing done. */
    status = U_OK;
    if (unum_format(f, 5, NULL, 4, NULL, &status) != -1 || status != U_ERR_ILLEGAL_ARGUMENT) return 100;
    /* The arguments of the next call are valid, so its -1 can come only from the failure already
       in status. */
    status = U_ERR_INVALID_STATE;
    if (unum_format(f, 5, out, 16, NULL, &status) != -1 || status != U_ERR_INVALID_STATE) return 101;
    /* The field position's field in, indices out. */
    status = U_OK;
    fp.field = 1; /* the fraction */
    fp.beginIndex = fp.endIndex = -1;
    unum_formatDouble(f, 1234.5, out, 16, &fp, &status);
    /* In "1,234.5" the fraction digit is at index 6, and the end index 7 is exclusive. */
    if (status != U_OK || fp.beginIndex != 6 || fp.endIndex != 7) return 102;
    /* 64-bit and decimal-text numbers. */
    n = unum_formatInt64(f, -9007199254740993LL, out, 32, NULL, &status);
    /* The magnitude is 2^53 + 1, which a double cannot hold, so a detour through double would
       change the last digit. The 22 units are a minus sign, 16 digits and 5 separators. */
    if (status != U_OK || n != 22 || !sameText(out, "-9,007,199,254,740,993")) return 103;
    n = unum_formatDecimal(f, "12345678901234567890.5", -1, out, 16, NULL, &status);
    /* The full length is 20 integer digits, 6 separators, the decimal point and one fraction
       digit, 28 in all, against a capacity of 16. */
    if (status != U_ERR_BUFFER_OVERFLOW || n != 28) return 104;
    status = U_OK;
    /* Length 3 ends the number before the x. The same kind of character inside the length is a
       syntax error, as the next call shows. */
    n = unum_formatDecimal(f, "1.5x", 3, out, 16, NULL, &status);
    if (status != U_OK || n != 3 || !sameText(out, "1.5")) return 105;
    n = unum_formatDecimal(f, "x", -1, out, 16, NULL, &status);
    if (status != U_ERR_DECIMAL_NUMBER_SYNTAX || n != -1) return 106;
    /* Decimal text out of parsing, under the same rules. */
    {
        UChar text[40];
        int32_t pos = 0;
        toUChars("12345678901234567890.5", text);
        status = U_OK;
        /* Twenty-one significant digits are more than a double keeps, so the text can come back
           unchanged only if the parsed value stays decimal. */
        n = unum_parseDecimal(f, text, -1, &pos, dec, 40, &status);
        if (status != U_OK || n != 22 || strcmp(dec, "12345678901234567890.5") != 0 || pos != 22) return 107;
        pos = 0;
        /* The fill makes a stray terminator visible: with capacity 22 the result takes indices 0
           to 21, and dec[22] must still be 'x'. */
        memset(dec, 'x', sizeof dec);
        n = unum_parseDecimal(f, text, -1, &pos, dec, 22, &status);
        if (status != U_WARN_STRING_NOT_TERMINATED || n != 22 || dec[22] != 'x') return 108;
        status = U_OK;
        /* The position is both input and output. Left at 22 by the previous parse, it would start
           this one at the end of the text. */
        pos = 0;
        n = unum_parseDecimal(f, text, -1, &pos, dec, 4, &status);
        if (status != U_ERR_BUFFER_OVERFLOW || n != 22) return 109;
        status = U_OK;
        n = unum_parseDecimal(f, text, -1, NULL, NULL, 4, &status);
        if (status != U_ERR_ILLEGAL_ARGUMENT) return 110;
    }
    unum_close(f);
    return 0;
}

/* One parse from start. On failure position is the error index and value is not compared. */
typedef struct ParseCase {
    const char* pattern;
    const char* text;
    int32_t start;
    int lenient;
    UErrorCode status;
    int32_t position; /* the new index, or the error index */
    double value;
} ParseCase;

/* In "1,23.5" the group has two digits, so strict parsing stops at index 4, the point, while
   lenient parsing takes all 6 units as 123.5. A start of 9 in a two-unit text fails and leaves the
   index at 9. "12" under "0%" fails at 2, where the percent sign is due. */
static const ParseCase kParse[] = {
    {"#,##0.###", "1,234.5", 0, 0, U_OK, 7, 1234.5},
    {"#,##0.###", "ab1,234", 2, 0, U_OK, 7, 1234},
    {"#,##0.###", "1,23.5", 0, 0, U_ERR_PARSE, 4, 0},
    {"#,##0.###", "1,23.5", 0, 1, U_OK, 6, 123.5},
    {"#,##0.###", "x", 0, 0, U_ERR_PARSE, 0, 0},
    {"#,##0.###", "12", 9, 0, U_ERR_PARSE, 9, 0},
    {"0%", "12", 0, 0, U_ERR_PARSE, 2, 0},
    {"0%", "12%", 0, 0, U_OK, 3, 0.12},
    {"#;(#)", "(7)", 0, 0, U_OK, 3, -7},
};

int unum_c_parse(void) {
    size_t row;
    UErrorCode status = U_OK;
    UNumberFormat* f;
    UChar text[32], iso[4];
    int32_t pos;
    for (row = 0; row < sizeof kParse / sizeof kParse[0]; ++row) {
        const ParseCase* c = &kParse[row];
        double value;
        /* A new format for each row keeps the lenient setting of one row from reaching the next. */
        f = openPattern(c->pattern, "en");
        if (f == NULL) return (int)(10 * row + 1);
        unum_setAttribute(f, UNUM_LENIENT_PARSE, c->lenient);
        toUChars(c->text, text);
        pos = c->start;
        status = U_OK;
        value = unum_parseDouble(f, text, -1, &pos, &status);
        unum_close(f);
        if (status != c->status) return (int)(10 * row + 2);
        if (pos != c->position) return (int)(10 * row + 3);
        /* The tolerance allows for binary rounding in values such as 0.12, which no double
           represents exactly. */
        if (c->status == U_OK && fabs(value - c->value) > 1e-12) return (int)(10 * row + 4);
    }
    f = openPattern("#,##0", "en");
    if (f == NULL) return 100;
    /* 32- and 64-bit results: out of range saturates with U_ERR_INVALID_FORMAT. */
    toUChars("3,000,000,000", text);
    status = U_OK;
    /* 3,000,000,000 is above the 32-bit maximum 2147483647 and is clamped to it; the 64-bit call
       below reads the same text without an error. */
    if (unum_parse(f, text, -1, NULL, &status) != 2147483647 || status != U_ERR_INVALID_FORMAT) return 101;
    status = U_OK;
    if (unum_parseInt64(f, text, -1, NULL, &status) != 3000000000LL || status != U_OK) return 102;
    /* Explicit length: only that much text is read. */
    if (unum_parse(f, text, 1, NULL, &status) != 3 || status != U_OK) return 103;
    /* The currency form: the amount and the format's effective currency. */
    unum_setTextAttribute(f, UNUM_CURRENCY_CODE, (const UChar[]){'E', 'U', 'R', 0}, -1, &status);
    toUChars("42", text);
    pos = 0;
    /* Neither the pattern nor the text "42" names a currency, so EUR in iso has to come from the
       attribute set above. */
    if (unum_parseDoubleCurrency(f, text, -1, &pos, iso, &status) != 42 || status != U_OK || pos != 2 ||
        !sameText(iso, "EUR")) {
        return 104;
    }
    toUChars("x", text);
    pos = 0;
    unum_parseDoubleCurrency(f, text, -1, &pos, iso, &status);
    /* After a failed parse iso must be empty, not still hold the EUR of the previous call. */
    if (status != U_ERR_PARSE || pos != 0 || iso[0] != 0) return 105;
    unum_close(f);

    /* A currency pattern: an amount in its own currency, and the same text read back with it. */
    f = openPattern("\xA4#,##0.00", "en");
    if (f == NULL) return 110;
    {
        UChar eur[4] = {'E', 'U', 'R', 0};
        UChar out[16];
        status = U_OK;
        /* The euro sign U+20AC is outside the range sameText can compare, so it is tested alone
           and the comparison starts at the second unit. */
        if (unum_formatDoubleCurrency(f, 3.5, eur, out, 16, NULL, &status) != 5 || out[0] != 0x20AC ||
            !sameText(out + 1, "3.50")) {
            return 111;
        }
        /* The format's own currency is set to EUR before the text is read back. Here the length 3
           is given explicitly, while the earlier call used -1 with a terminated array. */
        unum_setTextAttribute(f, UNUM_CURRENCY_CODE, eur, 3, &status);
        pos = 0;
        if (unum_parseDoubleCurrency(f, out, -1, &pos, iso, &status) != 3.5 || status != U_OK || pos != 5 ||
            !sameText(iso, "EUR")) {
            return 112;
        }
        if (unum_formatDoubleCurrency(f, 1, NULL, out, 16, NULL, &status) != -1 || status != U_ERR_ILLEGAL_ARGUMENT) {
            return 113;
        }
    }
    unum_close(f);
    return 0;
}

/* All steps but the last localized pattern work on one format, and settings carry over from step
   to step. Moving or dropping a line can therefore change the text expected further down. */
int unum_c_settings(void) {
    UErrorCode status = U_OK;
    UNumberFormat* f = unum_open(UNUM_DECIMAL, NULL, 0, "en", NULL, &status);
    UChar out[64], value[16];
    int32_t n;
    if (f == NULL) return 1;
    unum_setAttribute(f, UNUM_INTEGER_DIGITS, 3);
    if (unum_getAttribute(f, UNUM_MIN_INTEGER_DIGITS) != 3 || unum_getAttribute(f, UNUM_MAX_INTEGER_DIGITS) != 3) {
        return 2;
    }
    /* UNUM_INTEGER_DIGITS sets minimum and maximum together, so the maximum has to be raised after
       it. With a maximum of 1, the two integer digits of 12.31 below would not fit. */
    unum_setAttribute(f, UNUM_INTEGER_DIGITS, 1);
    unum_setAttribute(f, UNUM_MAX_INTEGER_DIGITS, 309);
    /* The increment is a double attribute and the multiplier an integer one. Each getter answers
       -1 for an attribute of the other kind, even when a value is set. */
    if (unum_getAttribute(f, UNUM_ROUNDING_INCREMENT) != -1) return 3;
    unum_setDoubleAttribute(f, UNUM_ROUNDING_INCREMENT, 0.5);
    if (unum_getDoubleAttribute(f, UNUM_ROUNDING_INCREMENT) != 0.5) return 4;
    if (unum_getDoubleAttribute(f, UNUM_MULTIPLIER) != -1.0) return 5;
    /* Zero switches the increment off. Left at 0.5, rounding up would turn 12.31 into 12.5. */
    unum_setDoubleAttribute(f, UNUM_ROUNDING_INCREMENT, 0);
    unum_setAttribute(f, UNUM_FRACTION_DIGITS, 2);
    unum_setAttribute(f, UNUM_ROUNDING_MODE, 99); /* ignored */
    if (unum_getAttribute(f, UNUM_ROUNDING_MODE) != UNUM_ROUND_HALFEVEN) return 6;
    unum_setAttribute(f, UNUM_ROUNDING_MODE, UNUM_ROUND_UP);
    unum_setAttribute(f, UNUM_MULTIPLIER, 10);
    unum_formatDouble(f, 1.231, out, 64, NULL, &status);
    /* 1.231 times 10 must be exactly 12.31 when it is rounded up to two fraction digits, because
       even a tiny excess would give 12.32. */
    if (status != U_OK || !sameText(out, "12.31")) return 7;
    /* Back to 1, or the 12.5 formatted below would come out as 125. */
    unum_setAttribute(f, UNUM_MULTIPLIER, 1);
    unum_setAttribute(f, UNUM_GROUPING_USED, 0);
    /* Switching grouping off must keep the size, so switching it on again restores groups of
       three. */
    if (unum_getAttribute(f, UNUM_GROUPING_USED) != 0 || unum_getAttribute(f, UNUM_GROUPING_SIZE) != 3) return 8;

    /* Symbols: the Arabic-Indic zero brings its nine digits. */
    value[0] = 0x0660;
    value[1] = 0;
    unum_setSymbol(f, UNUM_ZERO_DIGIT_SYMBOL, value, -1, &status);
    n = unum_formatDouble(f, 12.5, out, 64, NULL, &status);
    /* Two fraction digits are still in force, so 12.5 has five units, "12.50" in Arabic-Indic
       digits: index 2 is the separator and index 3 the digit five. */
    if (status != U_OK || n != 5 || out[0] != 0x0661 || out[1] != 0x0662 || out[3] != 0x0665) return 9;
    n = unum_getSymbol(f, UNUM_NINE_DIGIT_SYMBOL, out, 64, &status);
    if (status != U_OK || n != 1 || out[0] != 0x0669) return 10;
    n = unum_getSymbol(f, UNUM_DECIMAL_SEPARATOR_SYMBOL, out, 64, &status);
    if (n != 1 || !sameText(out, ".")) return 11;

    /* Text attributes. */
    toUChars("+", value);
    unum_setTextAttribute(f, UNUM_POSITIVE_PREFIX, value, -1, &status);
    n = unum_getTextAttribute(f, UNUM_POSITIVE_PREFIX, out, 64, &status);
    if (status != U_OK || n != 1 || !sameText(out, "+")) return 12;
    unum_getTextAttribute(f, UNUM_DEFAULT_RULESET, out, 64, &status);
    if (status != U_ERR_UNSUPPORTED) return 13;
    /* The unsupported attribute left a failure, which would make the following calls do nothing. */
    status = U_OK;
    toUChars("*x", value);
    unum_setTextAttribute(f, UNUM_PADDING_CHARACTER, value, -1, &status);
    n = unum_getTextAttribute(f, UNUM_PADDING_CHARACTER, out, 64, &status);
    /* Of the two units in "*x" the first becomes the padding character and the rest is dropped. */
    if (n != 1 || out[0] != '*') return 14;

    /* Patterns both ways; the localized form uses the format's symbols. */
    toUChars("#,##0.0#", value);
    /* Both the error record and the status may be NULL. Nothing is reported then, so reading the
       pattern back is what proves it was applied; the "+" prefix set earlier must be gone from it. */
    unum_applyPattern(f, FALSE, value, -1, NULL, NULL);
    n = unum_toPattern(f, FALSE, out, 64, &status);
    if (status != U_OK || !sameText(out, "#,##0.0#") || n != 8) return 15;
    {
        UNumberFormat* de = unum_open(UNUM_DECIMAL, NULL, 0, "de", NULL, &status);
        /* German symbols swap the roles: the point groups and the comma marks the decimals. */
        n = unum_toPattern(de, TRUE, out, 64, &status);
        unum_close(de);
        if (status != U_OK || !sameText(out, "#.##0,###")) return 16;
    }
    unum_close(f);
    return 0;
}

/* Each call has one bad argument and otherwise valid ones. Status is reset between them because a
   failure left over would stop the next call before it looked at its own argument. */
int unum_c_arguments(void) {
    UErrorCode status = U_OK;
    UChar out[8];
    char dec[8];
    UChar one[2] = {'1', 0};
    UNumberFormat* f = unum_open(UNUM_DECIMAL, NULL, 0, "en", NULL, &status);
    if (f == NULL) return 1;
    /* NULL handles. */
    if (unum_formatDouble(NULL, 1, out, 8, NULL, &status) != -1 || status != U_ERR_ILLEGAL_ARGUMENT) return 2;
    status = U_OK;
    if (unum_parse(NULL, one, -1, NULL, &status) != 0 || status != U_ERR_ILLEGAL_ARGUMENT) return 3;
    status = U_OK;
    if (unum_clone(NULL, &status) != NULL || status != U_ERR_ILLEGAL_ARGUMENT) return 4;
    status = U_OK;
    if (unum_getLocaleByType(NULL, ULOC_VALID_LOCALE, &status) != NULL || status != U_ERR_ILLEGAL_ARGUMENT) return 5;
    status = U_OK;
    if (unum_getLocaleByType(f, (ULocDataLocaleType)7, &status) != NULL || status != U_ERR_ILLEGAL_ARGUMENT) return 6;
    /* The attribute getters take no status, so -1 is their one sign of a NULL handle. */
    if (unum_getAttribute(NULL, UNUM_LENIENT_PARSE) != -1 || unum_getDoubleAttribute(NULL, UNUM_ROUNDING_INCREMENT) != -1.0) {
        return 7;
    }
    /* Neither call returns anything; the check is that both come back without touching the NULL
       handle. */
    unum_setAttribute(NULL, UNUM_LENIENT_PARSE, 1);
    unum_close(NULL);
    /* Symbols out of range, NULL values and bad lengths. */
    status = U_OK;
    /* The count is one past the last symbol, the smallest index that must be refused. */
    unum_getSymbol(f, UNUM_FORMAT_SYMBOL_COUNT, out, 8, &status);
    if (status != U_ERR_ILLEGAL_ARGUMENT) return 8;
    status = U_OK;
    unum_getSymbol(f, (UNumberFormatSymbol)-1, out, 8, &status);
    if (status != U_ERR_ILLEGAL_ARGUMENT) return 9;
    status = U_OK;
    unum_setSymbol(f, UNUM_PERCENT_SYMBOL, NULL, 1, &status);
    if (status != U_ERR_ILLEGAL_ARGUMENT) return 10;
    status = U_OK;
    /* -1 means NUL-terminated; other negative lengths such as -2 are errors. */
    unum_setSymbol(f, UNUM_PERCENT_SYMBOL, one, -2, &status);
    if (status != U_ERR_ILLEGAL_ARGUMENT) return 11;
    /* Parsing arguments. */
    status = U_OK;
    unum_parseDouble(f, NULL, 3, NULL, &status);
    if (status != U_ERR_ILLEGAL_ARGUMENT) return 12;
    status = U_OK;
    unum_parseDecimal(f, one, -1, NULL, dec, -1, &status);
    if (status != U_ERR_ILLEGAL_ARGUMENT) return 13;
    status = U_OK;
    unum_parseDoubleCurrency(f, one, -1, NULL, NULL, &status);
    if (status != U_ERR_ILLEGAL_ARGUMENT) return 14;
    status = U_OK;
    unum_formatDecimal(f, NULL, 2, out, 8, NULL, &status);
    if (status != U_ERR_ILLEGAL_ARGUMENT) return 15;
    /* An incoming failure is kept by every kind of function. */
    status = U_ERR_INVALID_STATE;
    if (unum_open(UNUM_DECIMAL, NULL, 0, "en", NULL, &status) != NULL || status != U_ERR_INVALID_STATE) return 16;
    if (unum_parse(f, one, -1, NULL, &status) != 0 || status != U_ERR_INVALID_STATE) return 17;
    if (unum_getSymbol(f, UNUM_PERCENT_SYMBOL, out, 8, &status) != 0 || status != U_ERR_INVALID_STATE) return 18;
    /* These two return nothing, so a kept status does not prove that they did nothing. The pattern
       read below does: it must still be the nine units "#,##0.###", without the 1 as prefix or
       pattern. */
    unum_setTextAttribute(f, UNUM_POSITIVE_PREFIX, one, -1, &status);
    unum_applyPattern(f, FALSE, one, -1, NULL, &status);
    if (status != U_ERR_INVALID_STATE) return 19;
    /* unum_toPattern would also refuse to work with the failure still set. */
    status = U_OK;
    {
        UChar pattern[16];
        if (unum_toPattern(f, FALSE, pattern, 16, &status) != 9 || !sameText(pattern, "#,##0.###")) return 20;
    }
    unum_close(f);
    return 0;
}
