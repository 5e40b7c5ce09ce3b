/*
 * Currencies: which currency a locale uses, a currency's display names in a locale, its default
 * fraction digits and rounding increment, and application registrations that override the
 * data for a region.
 *
 * Everything is read from the currency package "orvdt48l-curr": the per-locale bundles
 * (Currencies/ISO = [symbol, long name, optional [pattern, decimal, group]],
 * CurrencyPlurals/ISO/KEYWORD) with fallback along the locale's parents, and its
 * supplementalData bundle (CurrencyMeta/ISO = [digits, rounding], CurrencyMap/REGION = the
 * region's currencies, newest first), opened without fallback. Strings returned point into the
 * data and stay valid until u_cleanup.
 *
 * ISO codes are three UTF-16 units (upper case in the data; lookups upper-case them).
 */
#ifndef UCURR_H
#define UCURR_H

#include "utypes.h"

/** The forms of a currency's name that ucurr_getName returns. */
typedef enum UCurrNameStyle {
    UCURR_SYMBOL_NAME = 0, /* "$", "€" */
    UCURR_LONG_NAME = 1    /* "US Dollar" */
} UCurrNameStyle;

/** An opaque registration handle of ucurr_register. */
typedef const void* UCurrRegistryKey;

/**
 * The currency of a locale (NULL: the default locale):
 *  1. the value of its "currency" keyword, upper-cased;
 *  2. else a currency registered for its region and variant (ucurr_register);
 *  3. else the first legal-tender currency of its region in CurrencyMap (the EUR entry's
 *     successor for the variant PREEURO when the first one is EUR; EUR for the variant EURO).
 * Returns the code's length by the output-buffer rules. A locale without a region, or a region
 * without data, is U_ERR_MISSING_RESOURCE with 0; a warning of the data look-up
 * (fallback) is passed on.
 */
ORV_CAPI int32_t ucurr_forLocale(const char* locale, UChar* buff, int32_t buffCapacity, UErrorCode* ec);

/**
 * The symbol (UCURR_SYMBOL_NAME) or long name (UCURR_LONG_NAME) of `currency` in `locale`
 * (NULL: the default locale). Found in a parent locale: U_WARN_USING_FALLBACK, in the root:
 * U_WARN_USING_DEFAULT. Not found anywhere: `currency` itself with U_WARN_USING_DEFAULT.
 * A name that starts with "=" loses that mark; *isChoiceFormat (when not NULL) tells whether
 * the rest is a choice pattern (it is unless it starts with "=" too). Another style, a NULL
 * currency, or a locale ID too long for a full locale name: U_ERR_ILLEGAL_ARGUMENT and NULL.
 * *len (when not NULL) receives the name's length.
 */
ORV_CAPI const UChar* ucurr_getName(const UChar* currency, const char* locale, UCurrNameStyle nameStyle,
                                    UBool* isChoiceFormat, int32_t* len, UErrorCode* ec);

/**
 * The plural long name of `currency` for `pluralCount` ("one", "other", ...):
 * CurrencyPlurals/ISO/KEYWORD, else CurrencyPlurals/ISO/other, else the long name
 * (ucurr_getName). Warnings as for ucurr_getName; *isChoiceFormat is set false.
 */
ORV_CAPI const UChar* ucurr_getPluralName(const UChar* currency, const char* locale, UBool* isChoiceFormat,
                                          const char* pluralCount, int32_t* len, UErrorCode* ec);

/**
 * The currency's default number of fraction digits (CurrencyMeta, DEFAULT for a code without
 * an entry; 2 as the last resort). A NULL or empty code is U_ERR_ILLEGAL_ARGUMENT; malformed
 * metadata U_ERR_INVALID_FORMAT; both give the last-resort value.
 */
ORV_CAPI int32_t ucurr_getDefaultFractionDigits(const UChar* currency, UErrorCode* ec);

/**
 * The rounding increment of amounts in the currency (0.05 for an increment of 5 with 2
 * digits), or 0.0 when it rounds only to its fraction digits. Fraction digits above 9 are
 * U_ERR_INVALID_FORMAT with 0.0.
 */
ORV_CAPI double ucurr_getRoundingIncrement(const UChar* currency, UErrorCode* ec);

/**
 * Makes `isoCode` the currency of the region and variant of `locale` for ucurr_forLocale,
 * until unregistered; the newest registration wins. Returns the key, NULL for a NULL code or
 * on allocation failure (U_ERR_MEMORY_ALLOCATION).
 */
ORV_CAPI UCurrRegistryKey ucurr_register(const UChar* isoCode, const char* locale, UErrorCode* status);

/** Removes a registration; true when the key was registered. */
ORV_CAPI UBool ucurr_unregister(UCurrRegistryKey key, UErrorCode* status);

#endif
