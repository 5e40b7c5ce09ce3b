/* The C interface of number formats: a UNumberFormat handle is a NumberFormat object (numfmt.h;
   in practice a DecimalFormat) behind an opaque pointer. Each function checks the status and
   its arguments, calls the object and finishes through the common output-buffer rules: the
   full length is always returned (on failure -1 from the formatting functions, 0 from the
   others); capacity 0 preflights; a result that fills the buffer exactly is not terminated
   (U_WARN_STRING_NOT_TERMINATED); a longer one is U_ERR_BUFFER_OVERFLOW; a negative capacity,
   or a NULL buffer with a positive one, is U_ERR_ILLEGAL_ARGUMENT. Text arguments with length
   -1 are NUL-terminated. A NULL handle is U_ERR_ILLEGAL_ARGUMENT.

   Parsing starts at *parsePos (0 when parsePos is NULL). On success *parsePos becomes the index
   after the number; on failure the status becomes U_ERR_PARSE and *parsePos the error index. */
#ifndef UNUM_H
#define UNUM_H

#include "fieldpos.h"
#include "parseerr.h"
#include "ulocdatatype.h"
#include "utypes.h"

/** Format styles: the same numbers in C and C++. */
typedef enum UNumberFormatStyle {
    UNUM_PATTERN_DECIMAL = 0,
    UNUM_DECIMAL = 1,
    UNUM_CURRENCY = 2,
    UNUM_PERCENT = 3,
    UNUM_SCIENTIFIC = 4,
    UNUM_SPELLOUT = 5,
    UNUM_ORDINAL = 6,
    UNUM_DURATION = 7,
    UNUM_NUMBERING_SYSTEM = 8,
    UNUM_PATTERN_RULEBASED = 9,
    UNUM_CURRENCY_ISO = 10,
    UNUM_CURRENCY_PLURAL = 11,
    UNUM_FORMAT_STYLE_COUNT = 12,
    UNUM_DEFAULT = UNUM_DECIMAL,
    UNUM_IGNORE = UNUM_PATTERN_DECIMAL
} UNumberFormatStyle;

/** Rounding modes (the values of UNUM_ROUNDING_MODE). */
typedef enum UNumberFormatRoundingMode {
    UNUM_ROUND_CEILING = 0,
    UNUM_ROUND_FLOOR = 1,
    UNUM_ROUND_DOWN = 2,
    UNUM_ROUND_UP = 3,
    UNUM_ROUND_HALFEVEN = 4,
    UNUM_ROUND_HALFDOWN = 5,
    UNUM_ROUND_HALFUP = 6,
    UNUM_ROUND_UNNECESSARY = 7
} UNumberFormatRoundingMode;

/** Where padding goes (the values of UNUM_PADDING_POSITION). */
typedef enum UNumberFormatPadPosition {
    UNUM_PAD_BEFORE_PREFIX = 0,
    UNUM_PAD_AFTER_PREFIX = 1,
    UNUM_PAD_BEFORE_SUFFIX = 2,
    UNUM_PAD_AFTER_SUFFIX = 3
} UNumberFormatPadPosition;

/** Numeric settings of a format. */
typedef enum UNumberFormatAttribute {
    UNUM_PARSE_INT_ONLY = 0,
    UNUM_GROUPING_USED = 1,
    UNUM_DECIMAL_ALWAYS_SHOWN = 2,
    UNUM_MAX_INTEGER_DIGITS = 3,
    UNUM_MIN_INTEGER_DIGITS = 4,
    /** Set: minimum and maximum; get: the minimum. */
    UNUM_INTEGER_DIGITS = 5,
    UNUM_MAX_FRACTION_DIGITS = 6,
    UNUM_MIN_FRACTION_DIGITS = 7,
    /** Set: minimum and maximum; get: the minimum. */
    UNUM_FRACTION_DIGITS = 8,
    UNUM_MULTIPLIER = 9,
    UNUM_GROUPING_SIZE = 10,
    UNUM_ROUNDING_MODE = 11,
    /** A double attribute (unum_getDoubleAttribute / unum_setDoubleAttribute). */
    UNUM_ROUNDING_INCREMENT = 12,
    UNUM_FORMAT_WIDTH = 13,
    UNUM_PADDING_POSITION = 14,
    UNUM_SECONDARY_GROUPING_SIZE = 15,
    UNUM_SIGNIFICANT_DIGITS_USED = 16,
    UNUM_MIN_SIGNIFICANT_DIGITS = 17,
    UNUM_MAX_SIGNIFICANT_DIGITS = 18,
    /** Any number format, not only decimal ones. */
    UNUM_LENIENT_PARSE = 19
} UNumberFormatAttribute;

/** Text settings of a format. */
typedef enum UNumberFormatTextAttribute {
    UNUM_POSITIVE_PREFIX = 0,
    UNUM_POSITIVE_SUFFIX = 1,
    UNUM_NEGATIVE_PREFIX = 2,
    UNUM_NEGATIVE_SUFFIX = 3,
    /** Set: the first code unit of the value. */
    UNUM_PADDING_CHARACTER = 4,
    UNUM_CURRENCY_CODE = 5,
    /** Rule-based formats only. */
    UNUM_DEFAULT_RULESET = 6,
    /** Rule-based formats only (get). */
    UNUM_PUBLIC_RULESETS = 7
} UNumberFormatTextAttribute;

/** The symbols of a decimal format; the same numbers as DecimalFormatSymbols' selector. */
typedef enum UNumberFormatSymbol {
    UNUM_DECIMAL_SEPARATOR_SYMBOL = 0,
    UNUM_GROUPING_SEPARATOR_SYMBOL = 1,
    UNUM_PATTERN_SEPARATOR_SYMBOL = 2,
    UNUM_PERCENT_SYMBOL = 3,
    UNUM_ZERO_DIGIT_SYMBOL = 4,
    UNUM_DIGIT_SYMBOL = 5,
    UNUM_MINUS_SIGN_SYMBOL = 6,
    UNUM_PLUS_SIGN_SYMBOL = 7,
    UNUM_CURRENCY_SYMBOL = 8,
    UNUM_INTL_CURRENCY_SYMBOL = 9,
    UNUM_MONETARY_SEPARATOR_SYMBOL = 10,
    UNUM_EXPONENTIAL_SYMBOL = 11,
    UNUM_PERMILL_SYMBOL = 12,
    UNUM_PAD_ESCAPE_SYMBOL = 13,
    UNUM_INFINITY_SYMBOL = 14,
    UNUM_NAN_SYMBOL = 15,
    UNUM_SIGNIFICANT_DIGIT_SYMBOL = 16,
    UNUM_MONETARY_GROUPING_SEPARATOR_SYMBOL = 17,
    UNUM_ONE_DIGIT_SYMBOL = 18,
    UNUM_TWO_DIGIT_SYMBOL = 19,
    UNUM_THREE_DIGIT_SYMBOL = 20,
    UNUM_FOUR_DIGIT_SYMBOL = 21,
    UNUM_FIVE_DIGIT_SYMBOL = 22,
    UNUM_SIX_DIGIT_SYMBOL = 23,
    UNUM_SEVEN_DIGIT_SYMBOL = 24,
    UNUM_EIGHT_DIGIT_SYMBOL = 25,
    UNUM_NINE_DIGIT_SYMBOL = 26,
    UNUM_FORMAT_SYMBOL_COUNT = 27
} UNumberFormatSymbol;

typedef struct UNumberFormat UNumberFormat;

/**
 * A format of a style for `locale` (NULL: the default locale). UNUM_PATTERN_DECIMAL builds one
 * from `pattern` (a bad pattern reports its error and fills *parseErr when given); the styles
 * decimal, percent and scientific come from the locale's data. Currency styles and rule-based
 * (spelled-out) styles are U_ERR_UNSUPPORTED in this build; a style outside the enumeration is
 * U_ERR_UNSUPPORTED above it and U_ERR_ILLEGAL_ARGUMENT below 0.
 */
ORV_CAPI UNumberFormat* unum_open(UNumberFormatStyle style, const UChar* pattern, int32_t patternLength,
                                  const char* locale, UParseError* parseErr, UErrorCode* status);
/** Deletes the format; NULL is allowed. */
ORV_CAPI void unum_close(UNumberFormat* fmt);
/** An independent copy. */
ORV_CAPI UNumberFormat* unum_clone(const UNumberFormat* fmt, UErrorCode* status);
/** The valid or actual locale of the format's data (NULL when not known). */
ORV_CAPI const char* unum_getLocaleByType(const UNumberFormat* fmt, ULocDataLocaleType type, UErrorCode* status);
/** The installed locales. */
ORV_CAPI int32_t unum_countAvailable(void);
/** Installed locale n, or NULL when n is out of range. */
ORV_CAPI const char* unum_getAvailable(int32_t localeIndex);

/**
 * Formats into result. `pos` (optional) names a field on entry and receives its begin and end
 * indices.
 */
ORV_CAPI int32_t unum_format(const UNumberFormat* fmt, int32_t number, UChar* result, int32_t resultLength,
                             UFieldPosition* pos, UErrorCode* status);
ORV_CAPI int32_t unum_formatInt64(const UNumberFormat* fmt, int64_t number, UChar* result, int32_t resultLength,
                                  UFieldPosition* pos, UErrorCode* status);
ORV_CAPI int32_t unum_formatDouble(const UNumberFormat* fmt, double number, UChar* result, int32_t resultLength,
                                   UFieldPosition* pos, UErrorCode* status);
/** A decimal number given as text, formatted exactly (bad text: U_ERR_DECIMAL_NUMBER_SYNTAX). */
ORV_CAPI int32_t unum_formatDecimal(const UNumberFormat* fmt, const char* number, int32_t length, UChar* result,
                                    int32_t resultLength, UFieldPosition* pos, UErrorCode* status);
/** An amount in the currency `currency` (an ISO 4217 code, NUL-terminated). */
ORV_CAPI int32_t unum_formatDoubleCurrency(const UNumberFormat* fmt, double number, UChar* currency, UChar* result,
                                           int32_t resultLength, UFieldPosition* pos, UErrorCode* status);

/** Parses and converts to 32 bits (out of range: U_ERR_INVALID_FORMAT and the nearest bound). */
ORV_CAPI int32_t unum_parse(const UNumberFormat* fmt, const UChar* text, int32_t textLength, int32_t* parsePos,
                            UErrorCode* status);
ORV_CAPI int64_t unum_parseInt64(const UNumberFormat* fmt, const UChar* text, int32_t textLength,
                                 int32_t* parsePos, UErrorCode* status);
ORV_CAPI double unum_parseDouble(const UNumberFormat* fmt, const UChar* text, int32_t textLength, int32_t* parsePos,
                                 UErrorCode* status);
/**
 * Parses and writes the exact decimal text of the number ("12345678901234567890.5") into
 * outBuf (invariant characters) under the output rules; returns its length.
 */
ORV_CAPI int32_t unum_parseDecimal(const UNumberFormat* fmt, const UChar* text, int32_t textLength,
                                   int32_t* parsePos, char* outBuf, int32_t outBufLength, UErrorCode* status);
/**
 * Parses an amount and its currency: the currency's ISO code goes to currency (four units,
 * NUL-terminated; empty when none is known).
 */
ORV_CAPI double unum_parseDoubleCurrency(const UNumberFormat* fmt, const UChar* text, int32_t textLength,
                                         int32_t* parsePos, UChar* currency, UErrorCode* status);

/**
 * Applies a pattern (localized: written with the format's own symbols). NULL status and
 * parseError are allowed. A format that is not decimal is U_ERR_UNSUPPORTED.
 */
ORV_CAPI void unum_applyPattern(UNumberFormat* fmt, UBool localized, const UChar* pattern, int32_t patternLength,
                                UParseError* parseError, UErrorCode* status);
/** The format's pattern (localized: with its own symbols). */
ORV_CAPI int32_t unum_toPattern(const UNumberFormat* fmt, UBool isPatternLocalized, UChar* result,
                                int32_t resultLength, UErrorCode* status);

/** A symbol of a decimal format; a symbol outside the enumeration is U_ERR_ILLEGAL_ARGUMENT. */
ORV_CAPI int32_t unum_getSymbol(const UNumberFormat* fmt, UNumberFormatSymbol symbol, UChar* buffer, int32_t size,
                                UErrorCode* status);
/**
 * Sets a symbol of a decimal format (NULL value or length < -1: U_ERR_ILLEGAL_ARGUMENT). A zero
 * digit of one code point with digit value 0 also sets the nine digits after it.
 */
ORV_CAPI void unum_setSymbol(UNumberFormat* fmt, UNumberFormatSymbol symbol, const UChar* value, int32_t length,
                             UErrorCode* status);

/** A numeric attribute; -1 for an unknown one or one the format lacks. */
ORV_CAPI int32_t unum_getAttribute(const UNumberFormat* fmt, UNumberFormatAttribute attr);
/** Sets a numeric attribute; unknown attributes and out-of-range modes and positions are ignored. */
ORV_CAPI void unum_setAttribute(UNumberFormat* fmt, UNumberFormatAttribute attr, int32_t newValue);
/** Only UNUM_ROUNDING_INCREMENT; -1.0 for others. */
ORV_CAPI double unum_getDoubleAttribute(const UNumberFormat* fmt, UNumberFormatAttribute attr);
ORV_CAPI void unum_setDoubleAttribute(UNumberFormat* fmt, UNumberFormatAttribute attr, double newValue);
/** A text attribute; one the format does not have is U_ERR_UNSUPPORTED. */
ORV_CAPI int32_t unum_getTextAttribute(const UNumberFormat* fmt, UNumberFormatTextAttribute tag, UChar* result,
                                       int32_t resultLength, UErrorCode* status);
ORV_CAPI void unum_setTextAttribute(UNumberFormat* fmt, UNumberFormatTextAttribute tag, const UChar* newValue,
                                    int32_t newValueLength, UErrorCode* status);

#endif
