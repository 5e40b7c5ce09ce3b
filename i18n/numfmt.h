// NumberFormat: the abstract number formatter. It holds the settings every number format
// shares (grouping, digit limits, integer-only parsing, leniency, currency) and turns a
// Formattable into a call of the subclass's format for its kind of number (32-bit, 64-bit,
// double or decimal number); a CurrencyAmount is formatted in its own currency.
//
// The factory (createInstance and friends) makes a DecimalFormat from the locale's pattern for
// a style. Applications may register their own factories (NumberFormatFactory); once one is
// registered, requests go through a locale service that tries the registered factories, newest
// first, before the data.
//
// The base's iterator forms of format for plain numbers are not supported (a subclass such as
// DecimalFormat supplies them); its decimal-number forms format the number's double.
#ifndef NUMFMT_H
#define NUMFMT_H

#include "digitlst.h"
#include "format.h"
#include "serv.h"
#include "stringpiece.h"
#include "unum.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class NumberFormatFactory;
class StringEnumeration;

class ORV_I18N_API NumberFormat : public Format {
public:
    /** The number-format field identifiers reported to field positions. */
    enum EAlignmentFields {
        kIntegerField = 0,
        kFractionField = 1,
        kDecimalSeparatorField = 2,
        kExponentSymbolField = 3,
        kExponentSignField = 4,
        kExponentField = 5,
        kGroupingSeparatorField = 6,
        kCurrencyField = 7,
        kPercentField = 8,
        kPermillField = 9,
        kSignField = 10,
        INTEGER_FIELD = kIntegerField,
        FRACTION_FIELD = kFractionField
    };

    ~NumberFormat() override;

    /** Same class and equal shared settings. */
    UBool operator==(const Format& other) const override;

    /**
     * Formats a numeric Formattable (a decimal number attached to it first, then kLong, kInt64,
     * kDouble) or a CurrencyAmount (in its own currency); anything else U_ERR_INVALID_FORMAT.
     */
    UnicodeString& format(const Formattable& obj, UnicodeString& appendTo, FieldPosition& pos,
                          UErrorCode& status) const override;
    UnicodeString& format(const Formattable& obj, UnicodeString& appendTo, FieldPositionIterator* posIter,
                          UErrorCode& status) const override;
    /** parse() from pos. */
    void parseObject(const UnicodeString& source, Formattable& result, ParsePosition& pos) const override;

    virtual UnicodeString& format(double number, UnicodeString& appendTo, FieldPosition& pos) const = 0;
    /** U_ERR_UNSUPPORTED here. */
    virtual UnicodeString& format(double number, UnicodeString& appendTo, FieldPositionIterator* posIter,
                                  UErrorCode& status) const;
    virtual UnicodeString& format(int32_t number, UnicodeString& appendTo, FieldPosition& pos) const = 0;
    /** U_ERR_UNSUPPORTED here. */
    virtual UnicodeString& format(int32_t number, UnicodeString& appendTo, FieldPositionIterator* posIter,
                                  UErrorCode& status) const;
    /** The 32-bit form when the value fits, else the double form. */
    virtual UnicodeString& format(int64_t number, UnicodeString& appendTo, FieldPosition& pos) const;
    /** U_ERR_UNSUPPORTED here. */
    virtual UnicodeString& format(int64_t number, UnicodeString& appendTo, FieldPositionIterator* posIter,
                                  UErrorCode& status) const;
    /** Decimal text; U_ERR_UNSUPPORTED here. */
    virtual UnicodeString& format(const StringPiece& number, UnicodeString& appendTo,
                                  FieldPositionIterator* posIter, UErrorCode& status) const;
    /** The number's double here. */
    virtual UnicodeString& format(const DigitList& number, UnicodeString& appendTo,
                                  FieldPositionIterator* posIter, UErrorCode& status) const;
    virtual UnicodeString& format(const DigitList& number, UnicodeString& appendTo, FieldPosition& pos,
                                  UErrorCode& status) const;

    /**
     * Parses a number at pos.getIndex(); success moves the index past it, failure leaves the
     * index and sets the error index.
     */
    virtual void parse(const UnicodeString& text, Formattable& result, ParsePosition& pos) const = 0;
    /** parse() of the whole text from its start; nothing parsed is U_ERR_INVALID_FORMAT. */
    virtual void parse(const UnicodeString& text, Formattable& result, UErrorCode& status) const;
    /**
     * parse(), then the number wrapped with the effective currency into a CurrencyAmount
     * (kObject). When the amount cannot be built the index goes back and the error index is set.
     */
    virtual void parseCurrency(const UnicodeString& text, Formattable& result, ParsePosition& pos) const;

    // Convenience forms without field positions.
    UnicodeString& format(double number, UnicodeString& appendTo) const;
    UnicodeString& format(int32_t number, UnicodeString& appendTo) const;
    UnicodeString& format(int64_t number, UnicodeString& appendTo) const;

    UBool isParseIntegerOnly() const { return fParseIntegerOnly; }
    virtual void setParseIntegerOnly(UBool value);
    virtual void setLenient(UBool enable);
    virtual UBool isLenient() const;
    UBool isGroupingUsed() const { return fGroupingUsed; }
    virtual void setGroupingUsed(UBool newValue);

    int32_t getMaximumIntegerDigits() const { return fMaxIntegerDigits; }
    int32_t getMinimumIntegerDigits() const { return fMinIntegerDigits; }
    int32_t getMaximumFractionDigits() const { return fMaxFractionDigits; }
    int32_t getMinimumFractionDigits() const { return fMinFractionDigits; }
    /** Clamped to [0, 324]; a maximum below the minimum lowers the minimum. */
    virtual void setMaximumIntegerDigits(int32_t newValue);
    /** Clamped to [0, 127]; a minimum above the maximum raises the maximum. */
    virtual void setMinimumIntegerDigits(int32_t newValue);
    virtual void setMaximumFractionDigits(int32_t newValue);
    virtual void setMinimumFractionDigits(int32_t newValue);

    /** Stores the first three units of `theCurrency` (NULL clears it). */
    virtual void setCurrency(const UChar* theCurrency, UErrorCode& ec);
    /** The currency, NUL-terminated (empty when none). */
    const UChar* getCurrency() const { return fCurrency; }
    /** The currency, else the currency of the valid locale (or the default locale). */
    virtual void getEffectiveCurrency(UChar* result, UErrorCode& ec) const;

    // ---- the factory ----

    /** The default locale's decimal format. */
    static NumberFormat* createInstance(UErrorCode& status);
    static NumberFormat* createInstance(const Locale& inLocale, UErrorCode& status);
    /**
     * A format of `style` for the locale: a DecimalFormat from the locale's pattern for the
     * style (NumberElements/latn/patterns) and its symbols. A style outside the enumeration is
     * U_ERR_ILLEGAL_ARGUMENT; one the factory cannot make (isStyleSupported) U_ERR_UNSUPPORTED,
     * as is a locale whose numbering system is algorithmic. Without locale data: last-resort
     * patterns and symbols with U_WARN_USING_FALLBACK.
     */
    static NumberFormat* createInstance(const Locale& desiredLocale, UNumberFormatStyle style, UErrorCode& status);
    static NumberFormat* createCurrencyInstance(UErrorCode& status);
    static NumberFormat* createCurrencyInstance(const Locale& inLocale, UErrorCode& status);
    static NumberFormat* createPercentInstance(UErrorCode& status);
    static NumberFormat* createPercentInstance(const Locale& inLocale, UErrorCode& status);
    static NumberFormat* createScientificInstance(UErrorCode& status);
    static NumberFormat* createScientificInstance(const Locale& inLocale, UErrorCode& status);
    /** The styles the factory makes: decimal, percent and scientific in this build. */
    static UBool isStyleSupported(UNumberFormatStyle style);

    /**
     * Registers an application factory (adopted; deleted on failure) in front of the others.
     * Returns the key for unregister, or null with a failure.
     */
    static URegistryKey registerFactory(NumberFormatFactory* toAdopt, UErrorCode& status);
    /** Removes a registration; before any registration U_ERR_ILLEGAL_ARGUMENT and false. */
    static UBool unregister(URegistryKey key, UErrorCode& status);
    /** The locales the factories serve, sorted; owned by the caller (null on failure). */
    static StringEnumeration* getAvailableLocales();
    /** The installed locales, an array owned by the library. */
    static const Locale* getAvailableLocales(int32_t& count);

    /** The factory itself, without the registry: what the default factory answers. */
    static NumberFormat* makeInstance(const Locale& desiredLocale, UNumberFormatStyle style, UErrorCode& status);

protected:
    NumberFormat();
    NumberFormat(const NumberFormat& other);
    NumberFormat& operator=(const NumberFormat& other);

    /** A copy of this format with `iso` as its currency, for formatting an amount (null on failure). */
    NumberFormat* cloneForCurrency(const UChar* iso, UErrorCode& status) const;

    static constexpr int32_t kMaxDigitsSetting = 324;
    static constexpr int32_t kMaxMinimumDigits = 127;

private:
    UBool fGroupingUsed;
    int32_t fMaxIntegerDigits;
    int32_t fMinIntegerDigits;
    int32_t fMaxFractionDigits;
    int32_t fMinFractionDigits;
    UBool fParseIntegerOnly;
    UBool fLenient;
    UChar fCurrency[4];
};

/**
 * An application's source of number formats, registered with NumberFormat::registerFactory.
 * It serves the locale IDs it lists; createFormat may decline (null), and the request then
 * goes on to the factories registered before it and finally to the data.
 */
class ORV_I18N_API NumberFormatFactory : public UObject {
public:
    ~NumberFormatFactory() override;
    /** Whether the IDs show in getAvailableLocales. */
    virtual UBool visible() const = 0;
    /** The locale IDs served (owned by the factory, unchanged while it is registered). */
    virtual const UnicodeString* getSupportedIDs(int32_t& count, UErrorCode& status) const = 0;
    /** A new format for the locale and style (kind), or null to decline. */
    virtual NumberFormat* createFormat(const Locale& loc, UNumberFormatStyle formatType) = 0;
};

/** A factory for exactly one locale. */
class ORV_I18N_API SimpleNumberFormatFactory : public NumberFormatFactory {
public:
    explicit SimpleNumberFormatFactory(const Locale& locale, UBool visible = TRUE);
    ~SimpleNumberFormatFactory() override;
    UBool visible() const override { return _visible; }
    const UnicodeString* getSupportedIDs(int32_t& count, UErrorCode& status) const override;

protected:
    const UBool _visible;
    UnicodeString _id;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
