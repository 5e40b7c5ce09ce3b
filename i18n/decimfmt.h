// DecimalFormat: the pattern-driven number formatter.
//
// A pattern such as "#,##0.00;(#,##0.00)" sets the digit counts, grouping, affixes,
// multiplier, padding, rounding increment and notation (applyPattern; toPattern writes the
// settings back as a pattern). Affixes are kept twice: as affix patterns, literal text in which
// a quote marks the special items (quote + "%", U+2030, "-", "+", one to three U+00A4, or a
// second quote), and as the affix strings expanded from them with the current symbols and
// currency. Expansion happens when settings change, never per call, so formatting only appends
// prepared strings around the digits.
//
// Formatting converts every kind of number to a DigitList (doubles to 15 significant digits),
// multiplies, rounds in decimal arithmetic by the rounding mode, and writes the digits with the
// symbols' localized digits, grouping, decimal separator and exponent, reporting each piece
// to a field-position handler. Numbers of up to 40 digits never touch the heap.
//
// Currency: "¤" shows the currency's symbol, "¤¤" its ISO code, "¤¤¤" its plural name once the
// format knows plural rules; a currency format takes the currency's fraction digits and
// rounding increment from the currency data.
#ifndef DECIMFMT_H
#define DECIMFMT_H

#include "dcfmtsym.h"
#include "fphdlimp.h"
#include "numfmt.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API DecimalFormat : public NumberFormat {
public:
    enum ERoundingMode {
        kRoundCeiling = 0,
        kRoundFloor = 1,
        kRoundDown = 2,
        kRoundUp = 3,
        kRoundHalfEven = 4,
        kRoundHalfDown = 5,
        kRoundHalfUp = 6,
        kRoundUnnecessary = 7
    };
    enum EPadPosition { kPadBeforePrefix = 0, kPadAfterPrefix = 1, kPadBeforeSuffix = 2, kPadAfterSuffix = 3 };

    /** Integer digits a double can need; the cap of the integer-digit setters. */
    static constexpr int32_t kDoubleIntegerDigits = 309;
    /** The cap of the fraction-digit setters. */
    static constexpr int32_t kDoubleFractionDigits = 340;
    /** Integer digits above this in scientific notation mean one. */
    static constexpr int32_t kMaxScientificIntegerDigits = 8;

    /** The default locale's decimal pattern and symbols. */
    explicit DecimalFormat(UErrorCode& status);
    /** The pattern with the default locale's symbols. */
    DecimalFormat(const UnicodeString& pattern, UErrorCode& status);
    /** Adopts `symbolsToAdopt` (null: the default locale's). */
    DecimalFormat(const UnicodeString& pattern, DecimalFormatSymbols* symbolsToAdopt, UErrorCode& status);
    DecimalFormat(const UnicodeString& pattern, DecimalFormatSymbols* symbolsToAdopt, UParseError& parseError,
                  UErrorCode& status);
    DecimalFormat(const UnicodeString& pattern, const DecimalFormatSymbols& symbols, UErrorCode& status);
    /** For the factory: adopts the symbols and records the style. */
    DecimalFormat(const UnicodeString& pattern, DecimalFormatSymbols* symbolsToAdopt, UNumberFormatStyle style,
                  UErrorCode& status);
    DecimalFormat(const DecimalFormat& source);
    DecimalFormat& operator=(const DecimalFormat& rhs);
    ~DecimalFormat() override;

    Format* clone() const override;
    /**
     * Equal shared settings, affixes (patterns where both have them, else strings), rounding
     * increment, multiplier, grouping sizes, decimal-separator and scientific settings,
     * symbols, significant digits and currency sign count. Rounding mode, padding and the
     * exponent-sign flag take no part.
     */
    UBool operator==(const Format& other) const override;

    using NumberFormat::format;
    UnicodeString& format(double number, UnicodeString& appendTo, FieldPosition& pos) const override;
    UnicodeString& format(double number, UnicodeString& appendTo, FieldPositionIterator* posIter,
                          UErrorCode& status) const override;
    UnicodeString& format(int32_t number, UnicodeString& appendTo, FieldPosition& pos) const override;
    UnicodeString& format(int32_t number, UnicodeString& appendTo, FieldPositionIterator* posIter,
                          UErrorCode& status) const override;
    UnicodeString& format(int64_t number, UnicodeString& appendTo, FieldPosition& pos) const override;
    UnicodeString& format(int64_t number, UnicodeString& appendTo, FieldPositionIterator* posIter,
                          UErrorCode& status) const override;
    /** Decimal text (bad text: U_ERR_DECIMAL_NUMBER_SYNTAX, nothing appended). */
    UnicodeString& format(const StringPiece& number, UnicodeString& appendTo, FieldPositionIterator* posIter,
                          UErrorCode& status) const override;
    UnicodeString& format(const DigitList& number, UnicodeString& appendTo, FieldPositionIterator* posIter,
                          UErrorCode& status) const override;
    UnicodeString& format(const DigitList& number, UnicodeString& appendTo, FieldPosition& pos,
                          UErrorCode& status) const override;

    /**
     * Reads a number in this format's own form: a positive or negative prefix, digits (the
     * symbols' digits or any Unicode decimal digit) with grouping separators, a decimal
     * separator (unless integers only), an exponent, and the matching suffix; infinity and NaN
     * by their symbols. The result is divided by the multiplier and keeps every digit read.
     * Strict (the default): the affixes must match and grouping separators must stand where
     * the pattern's grouping puts them. Lenient: affixes are optional, white space is skipped
     * and look-alike separators and dashes are accepted more widely. Success moves the index
     * past the number and its suffix; failure leaves it and sets the error index.
     */
    void parse(const UnicodeString& text, Formattable& result, ParsePosition& parsePosition) const override;
    using NumberFormat::parse;

    // ---- symbols ----
    const DecimalFormatSymbols* getDecimalFormatSymbols() const { return fSymbols; }
    /** Takes the symbols (null is ignored); re-derives the currency when its symbols changed. */
    virtual void adoptDecimalFormatSymbols(DecimalFormatSymbols* symbolsToAdopt);
    virtual void setDecimalFormatSymbols(const DecimalFormatSymbols& symbols);

    // ---- affixes (each setter drops the matching affix pattern) ----
    UnicodeString& getPositivePrefix(UnicodeString& result) const { return result = fPositivePrefix; }
    virtual void setPositivePrefix(const UnicodeString& newValue);
    UnicodeString& getNegativePrefix(UnicodeString& result) const { return result = fNegativePrefix; }
    virtual void setNegativePrefix(const UnicodeString& newValue);
    UnicodeString& getPositiveSuffix(UnicodeString& result) const { return result = fPositiveSuffix; }
    virtual void setPositiveSuffix(const UnicodeString& newValue);
    UnicodeString& getNegativeSuffix(UnicodeString& result) const { return result = fNegativeSuffix; }
    virtual void setNegativeSuffix(const UnicodeString& newValue);

    // ---- multiplier, rounding ----
    int32_t getMultiplier() const;
    /** 0 or 1 removes the multiplier. */
    virtual void setMultiplier(int32_t newValue);
    /** The increment, 0.0 when none. */
    virtual double getRoundingIncrement() const;
    /** A value <= 0 removes the increment; others are kept to 15 significant digits. */
    virtual void setRoundingIncrement(double newValue);
    virtual ERoundingMode getRoundingMode() const { return fRoundingMode; }
    virtual void setRoundingMode(ERoundingMode roundingMode) { fRoundingMode = roundingMode; }

    // ---- padding ----
    virtual int32_t getFormatWidth() const { return fFormatWidth; }
    /** Negative becomes 0 (no padding). */
    virtual void setFormatWidth(int32_t width) { fFormatWidth = width > 0 ? width : 0; }
    virtual UnicodeString getPadCharacterString() const { return UnicodeString(fPad); }
    /** The first code point (U+0020 for the empty string). */
    virtual void setPadCharacter(const UnicodeString& padChar);
    virtual EPadPosition getPadPosition() const { return fPadPosition; }
    virtual void setPadPosition(EPadPosition padPos) { fPadPosition = padPos; }

    // ---- scientific notation ----
    virtual UBool isScientificNotation() const { return fUseExponentialNotation; }
    virtual void setScientificNotation(UBool useScientific) { fUseExponentialNotation = useScientific; }
    virtual int8_t getMinimumExponentDigits() const { return fMinExponentDigits; }
    /** 1 for n <= 0. */
    virtual void setMinimumExponentDigits(int8_t minExpDig) { fMinExponentDigits = minExpDig > 0 ? minExpDig : 1; }
    virtual UBool isExponentSignAlwaysShown() const { return fExponentSignAlwaysShown; }
    virtual void setExponentSignAlwaysShown(UBool expSignAlways) { fExponentSignAlwaysShown = expSignAlways; }

    // ---- grouping and separators ----
    int32_t getGroupingSize() const { return fGroupingSize; }
    virtual void setGroupingSize(int32_t newValue) { fGroupingSize = newValue; }
    int32_t getSecondaryGroupingSize() const { return fGroupingSize2; }
    virtual void setSecondaryGroupingSize(int32_t newValue) { fGroupingSize2 = newValue; }
    UBool isDecimalSeparatorAlwaysShown() const { return fDecimalSeparatorAlwaysShown; }
    virtual void setDecimalSeparatorAlwaysShown(UBool newValue) { fDecimalSeparatorAlwaysShown = newValue; }

    // ---- significant digits ----
    UBool areSignificantDigitsUsed() const { return fUseSignificantDigits; }
    void setSignificantDigitsUsed(UBool useSignificantDigits) { fUseSignificantDigits = useSignificantDigits; }
    int32_t getMinimumSignificantDigits() const { return fMinSignificantDigits; }
    /** max(n, 1), raising the maximum to it when needed. */
    void setMinimumSignificantDigits(int32_t min);
    int32_t getMaximumSignificantDigits() const { return fMaxSignificantDigits; }
    /** max(n, 1), lowering the minimum to it when needed. */
    void setMaximumSignificantDigits(int32_t max);

    // ---- digit limits (capped at 309 integer and 340 fraction digits first) ----
    void setMaximumIntegerDigits(int32_t newValue) override;
    void setMinimumIntegerDigits(int32_t newValue) override;
    void setMaximumFractionDigits(int32_t newValue) override;
    void setMinimumFractionDigits(int32_t newValue) override;

    // ---- patterns ----
    virtual UnicodeString& toPattern(UnicodeString& result) const;
    virtual UnicodeString& toLocalizedPattern(UnicodeString& result) const;
    /** On an error the status and parseError tell where; the settings are then partly updated. */
    virtual void applyPattern(const UnicodeString& pattern, UParseError& parseError, UErrorCode& status);
    virtual void applyPattern(const UnicodeString& pattern, UErrorCode& status);
    virtual void applyLocalizedPattern(const UnicodeString& pattern, UParseError& parseError, UErrorCode& status);
    virtual void applyLocalizedPattern(const UnicodeString& pattern, UErrorCode& status);

    // ---- currency ----
    /** Stores the currency and, for a currency pattern, takes its digits and rounding. */
    void setCurrency(const UChar* theCurrency, UErrorCode& ec) override;
    virtual void setCurrency(const UChar* theCurrency);
    /** The currency, else the first three units of the symbols' international currency symbol. */
    void getEffectiveCurrency(UChar* result, UErrorCode& ec) const override;
    /** 0 none, 1 symbol, 2 ISO code, 3 plural name: the most U+00A4 in a row of the pattern. */
    int32_t getCurrencySignCount() const { return fCurrencySignCount; }
    UNumberFormatStyle getStyle() const { return fStyle; }

    ORV_DECLARE_RTTI

protected:
    virtual void setCurrencyInternally(const UChar* theCurrency, UErrorCode& ec);

private:
    // Where the marked items (currency, signs, percent) landed in an expanded affix, so that
    // formatting reports them without searching the text. Kept for affixes made from patterns.
    struct AffixFields {
        static constexpr int32_t kCapacity = 8;
        int32_t count = 0;
        int32_t id[kCapacity];
        int32_t start[kCapacity];
        int32_t limit[kCapacity];
    };
    enum { kPosPrefix, kPosSuffix, kNegPrefix, kNegSuffix };

    void init();
    void construct(UErrorCode& status, UParseError& parseErr, const UnicodeString* pattern,
                   DecimalFormatSymbols* symbolsToAdopt);
    void copyFrom(const DecimalFormat& rhs);

    // pattern
    void applyPattern(const UnicodeString& pattern, UBool localized, UParseError& parseError, UErrorCode& status);
    void applyPatternWithoutExpandAffix(const UnicodeString& pattern, UBool localized, UParseError& parseError,
                                        UErrorCode& status);
    UnicodeString& toPattern(UnicodeString& result, UBool localized) const;
    void appendAffixPattern(UnicodeString& appendTo, const UnicodeString* affixPattern,
                            const UnicodeString& expAffix, UBool localized) const;
    void appendAffixLiteral(UnicodeString& appendTo, const UnicodeString& text, UBool localized) const;

    // affixes
    void expandAffixes(const UnicodeString* pluralKeyword);
    void expandAffixAdjustWidth(const UnicodeString* pluralKeyword);
    void expandAffix(const UnicodeString& pattern, UnicodeString& affix, double number,
                     FieldPositionHandler& handler, UBool doFormat, const UnicodeString* pluralKeyword) const;
    void expandAffix(const UnicodeString* pattern, UnicodeString& affix, AffixFields& fields,
                     const UnicodeString* pluralKeyword);
    int32_t appendAffix(UnicodeString& appendTo, double number, FieldPositionHandler& handler, UBool isNegative,
                        UBool isPrefix) const;
    void setCurrencyForSymbols();

    // formatting
    UnicodeString& formatDouble(double number, UnicodeString& appendTo, FieldPositionHandler& handler,
                                UErrorCode& status) const;
    UnicodeString& formatInt64(int64_t number, UnicodeString& appendTo, FieldPositionHandler& handler,
                               UErrorCode& status) const;
    UnicodeString& formatDigits(const DigitList& number, UnicodeString& appendTo, FieldPositionHandler& handler,
                                UErrorCode& status) const;
    // Formats `adjusted`, which it multiplies and rounds in place.
    UnicodeString& formatAdjusted(DigitList& adjusted, UnicodeString& appendTo, FieldPositionHandler& handler,
                                  UErrorCode& status) const;
    UnicodeString& formatNaN(UnicodeString& appendTo, FieldPositionHandler& handler) const;
    void subformat(UnicodeString& appendTo, FieldPositionHandler& handler, DigitList& digits, UBool isInteger,
                   UBool isNegative, int32_t& prefixLen, int32_t& suffixLen) const;
    void addPadding(UnicodeString& appendTo, int32_t start, int32_t prefixLen, int32_t suffixLen,
                    int32_t& insertAt) const;
    int32_t precision() const;
    UBool isGroupingPosition(int32_t pos) const;

    // parsing (decimfmt_parse.cpp)
    UBool subparse(const UnicodeString& text, const UnicodeString& negPrefix, const UnicodeString& negSuffix,
                   const UnicodeString& posPrefix, const UnicodeString& posSuffix, ParsePosition& parsePosition,
                   DigitList& digits, UBool& infinity) const;
    UBool parseForCurrency(const UnicodeString& text, ParsePosition& parsePosition, DigitList& digits,
                           UBool& infinity) const;
    int32_t skipPadding(const UnicodeString& text, int32_t position) const;

    static void deleteAffixPattern(UnicodeString*& pattern);
    static UnicodeString* copyAffixPattern(const UnicodeString* pattern);

    AffixFields fAffixFields[4];

    UnicodeString fPositivePrefix;
    UnicodeString fPositiveSuffix;
    UnicodeString fNegativePrefix;
    UnicodeString fNegativeSuffix;
    UnicodeString* fPosPrefixPattern;
    UnicodeString* fPosSuffixPattern;
    UnicodeString* fNegPrefixPattern;
    UnicodeString* fNegSuffixPattern;

    DigitList* fMultiplier;
    DecimalFormatSymbols* fSymbols;

    UBool fUseSignificantDigits;
    int32_t fMinSignificantDigits;
    int32_t fMaxSignificantDigits;
    UBool fUseExponentialNotation;
    int8_t fMinExponentDigits;
    UBool fExponentSignAlwaysShown;
    UBool fDecimalSeparatorAlwaysShown;

    DigitList* fRoundingIncrement;
    ERoundingMode fRoundingMode;

    UChar32 fPad;
    int32_t fFormatWidth;
    EPadPosition fPadPosition;

    int32_t fGroupingSize;
    int32_t fGroupingSize2;

    UnicodeString fFormatPattern;
    UNumberFormatStyle fStyle;
    int32_t fCurrencySignCount;
    UChar32 fDigits[10];  // the symbols' digits, first code points
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
