// DecimalFormatSymbols: the characters and strings a locale writes numbers with (separators,
// digits, signs, exponent, infinity, NaN, currency symbols) and the spacing rules around a
// currency symbol. Every decimal format owns one; it is a plain value, copied freely.
//
// Loading reads NumberElements/SYSTEM/symbols of the locale's main bundle for its numbering
// system, taking each key the system lacks from NumberElements/latn/symbols (everything with
// fallback along the locale's parents); the digits come from the numbering system itself when
// it is a decimal one. The currency symbols come from the currency package for the locale's
// currency, which may also bring its own pattern and monetary separators.
#ifndef DCFMTSYM_H
#define DCFMTSYM_H

#include "locid.h"
#include "uloc.h"
#include "ulocdatatype.h"
#include "unistr.h"

/** The kinds of currency-spacing string (before or after a currency symbol). */
typedef enum UCurrencySpacing {
    UNUM_CURRENCY_MATCH = 0,
    UNUM_CURRENCY_SURROUNDING_MATCH = 1,
    UNUM_CURRENCY_INSERT = 2,
    UNUM_CURRENCY_SPACING_COUNT = 3
} UCurrencySpacing;

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API DecimalFormatSymbols : public UObject {
public:
    /** The symbols; the numbers are those of the C interface's symbol selector. */
    enum ENumberFormatSymbol {
        kDecimalSeparatorSymbol = 0,
        kGroupingSeparatorSymbol = 1,
        kPatternSeparatorSymbol = 2,
        kPercentSymbol = 3,
        kZeroDigitSymbol = 4,
        kDigitSymbol = 5,
        kMinusSignSymbol = 6,
        kPlusSignSymbol = 7,
        kCurrencySymbol = 8,
        kIntlCurrencySymbol = 9,
        kMonetarySeparatorSymbol = 10,
        kExponentialSymbol = 11,
        kPerMillSymbol = 12,
        kPadEscapeSymbol = 13,
        kInfinitySymbol = 14,
        kNaNSymbol = 15,
        kSignificantDigitSymbol = 16,
        kMonetaryGroupingSeparatorSymbol = 17,
        kOneDigitSymbol = 18,
        kTwoDigitSymbol = 19,
        kThreeDigitSymbol = 20,
        kFourDigitSymbol = 21,
        kFiveDigitSymbol = 22,
        kSixDigitSymbol = 23,
        kSevenDigitSymbol = 24,
        kEightDigitSymbol = 25,
        kNineDigitSymbol = 26,
        kFormatSymbolCount = 27
    };

    /** The locale's symbols; a locale without number data is a failure. */
    DecimalFormatSymbols(const Locale& locale, UErrorCode& status);
    /**
     * The default locale's symbols; without number data, the built-in defaults with
     * U_WARN_USING_FALLBACK.
     */
    explicit DecimalFormatSymbols(UErrorCode& status);
    /** Copies everything but the currency pattern (a copy has none). */
    DecimalFormatSymbols(const DecimalFormatSymbols& other);
    DecimalFormatSymbols& operator=(const DecimalFormatSymbols& other);
    ~DecimalFormatSymbols() override;

    /** The 27 symbols, the six spacing strings, the locale and both locale IDs equal. */
    UBool operator==(const DecimalFormatSymbols& other) const;
    UBool operator!=(const DecimalFormatSymbols& other) const { return !operator==(other); }

    /** The symbol; an index outside the table gives the empty string. */
    const UnicodeString& getConstSymbol(ENumberFormatSymbol symbol) const {
        return (symbol >= 0 && symbol < kFormatSymbolCount) ? fSymbols[symbol] : fNoSymbol;
    }
    UnicodeString getSymbol(ENumberFormatSymbol symbol) const { return getConstSymbol(symbol); }
    /**
     * Sets one symbol (an index outside the table is ignored). A zero digit of exactly one code
     * point whose decimal digit value is 0 also sets the digits one to nine to the nine code
     * points after it.
     */
    void setSymbol(ENumberFormatSymbol symbol, const UnicodeString& value);

    /** The spacing string of that kind before or after a currency symbol (empty on failure). */
    const UnicodeString& getPatternForCurrencySpacing(UCurrencySpacing type, UBool beforeCurrency,
                                                      UErrorCode& status) const;
    void setPatternForCurrencySpacing(UCurrencySpacing type, UBool beforeCurrency, const UnicodeString& pattern);

    /** The locale the symbols were made for. */
    const Locale& getLocale() const { return fLocale; }
    /** The actual or valid locale of the data used. */
    Locale getLocale(ULocDataLocaleType type, UErrorCode& status) const;

    /**
     * The locale's currency's own format pattern from the currency data (NUL-terminated, in the
     * data), or null.
     */
    const UChar* getCurrencyPattern() const { return fCurrPattern; }

    ORV_DECLARE_RTTI

private:
    void initialize(const Locale& locale, UErrorCode& status, UBool useLastResortData);
    void initialize();  // the built-in defaults

    UnicodeString fSymbols[kFormatSymbolCount];
    UnicodeString fNoSymbol;
    Locale fLocale;
    UnicodeString fCurrencySpcBeforeSym[UNUM_CURRENCY_SPACING_COUNT];
    UnicodeString fCurrencySpcAfterSym[UNUM_CURRENCY_SPACING_COUNT];
    char actualLocale[ULOC_FULLNAME_CAPACITY];
    char validLocale[ULOC_FULLNAME_CAPACITY];
    const UChar* fCurrPattern;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
