// PluralRules: the plural category ("one", "few", "other", ...) of a number, by a small rule
// language.
//
// A description is a list of rules "KEYWORD: CONDITION", separated by ";", tried in order; the
// first whose condition holds names the category, "other" when none does. Two dialects share
// the parser and may be mixed:
//
//  - The classic one: the variable n, "is", "in" (integers only), "within" (any value in the
//    range), "not", "mod", "and", "or", ranges "a..b". It keeps its own quirks: "n in 5" is
//    every integer from 5 on, the value is the signed number, and n mod m truncates n first.
//  - CLDR's (the locale data is written in it): the operands n, i, v, w, f, t, e (alias c) of
//    PluralOperands, "=" and "!=" (integers only), "%" for "mod", value lists "2..4,12,20..22"
//    (also after "in" and "within"), where a single value is just that value, and sample lists
//    after the condition, "@integer 1, 21~24, …" and "@decimal 0.0~1.5, 1c6, …". These
//    relations see n as the absolute value, as CLDR defines it.
//
// Operands are computed from a double's shortest decimal form (0.1 is "0.1", 1.0 is "1"), or
// from the visible fraction digits the caller knows (1.0 shown as "1.0" has v = 1), or from
// decimal text with its trailing zeros and a compact exponent ("1.50", "1.2c6").
//
// Samples: getSamples gives representative values per keyword. Where the rules carry sample
// lists, they are the listed values that select their keyword as plain doubles; elsewhere they
// come from a scan of the halves 0, 0.5, 1, ... A keyword is "limited" when its values form a
// known finite set, which getAllKeywordValues then returns whole.
#ifndef PLURRULE_H
#define PLURRULE_H

#include "locid.h"
#include "parseerr.h"
#include "strenum.h"
#include "unistr.h"
#include "upluralrules.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class RuleChain;

/**
 * A number as plural conditions read it (CLDR's operands):
 *   n  the absolute value                    i  its integer part
 *   v  the visible fraction digits            w  the same without trailing zeros
 *   f  those digits as an integer             t  the same without trailing zeros
 *   e  the exponent of compact notation ("1.2c3" is 1200 with e = 3; c in the rules is e)
 * "1.50" has n = 1.5, i = 1, v = 2, w = 1, f = 50, t = 5. f and t keep their last 18 digits
 * (enough for every modulus in the data); i and n are doubles, exact for every double input.
 */
class ORV_I18N_API PluralOperands : public UMemory {
public:
    /** Zero. */
    PluralOperands();
    /** From the shortest decimal form that reads back as `number`; NaN and infinities have no fraction. */
    explicit PluralOperands(double number);
    /**
     * `number` shown with `visibleFractionDigits` digits after the point: rounded half-even to
     * them when it has more, padded with zeros otherwise. A negative count is the shortest form.
     */
    PluralOperands(double number, int32_t visibleFractionDigits);
    /**
     * Decimal text "[-]DIGITS[.DIGITS][(c|e)DIGITS]" (c/e also in upper case), every digit
     * visible: "1.0" has v = 1. `length` -1: NUL-terminated. Anything else, or an exponent of
     * more than 9 digits, is U_ERR_DECIMAL_NUMBER_SYNTAX (a long text without room,
     * U_ERR_MEMORY_ALLOCATION), and the operands are zero.
     */
    PluralOperands(const char* text, int32_t length, UErrorCode& status);

    /** The signed value, the exponent applied. */
    double getSource() const { return fSource; }
    UBool isNegative() const { return fNegative; }
    double getN() const { return fN; }
    double getI() const { return fI; }
    int32_t getV() const { return fV; }
    int32_t getW() const { return fW; }
    int64_t getF() const { return fF; }
    int64_t getT() const { return fT; }
    int32_t getE() const { return fE; }

    UBool operator==(const PluralOperands& other) const;
    UBool operator!=(const PluralOperands& other) const { return !operator==(other); }

private:
    friend class PluralOperandsBuilder;
    friend class AndConstraint;
    void setDouble(double number, int32_t visibleFractionDigits);
    void setFromDouble(double number, int32_t visibleFractionDigits);
    /** Sets the derived fields below from fN and fI. */
    void setIntegerPart();

    double fSource;
    double fN;
    double fI;
    int64_t fF;
    int64_t fT;
    int32_t fV;
    int32_t fW;
    int32_t fE;
    UBool fNegative;
    // Derived, so that evaluation tests and divides integers: whether n has no fraction, and
    // i as an integer (-1 when it does not fit 63 bits).
    UBool fIntegral;
    int64_t fIntegerPart;
};

class ORV_I18N_API PluralRules : public UObject {
public:
    /** Rules without any rule: every number is "other". */
    explicit PluralRules(UErrorCode& status);
    /** A deep copy of the rules; the samples are built again when asked for. */
    PluralRules(const PluralRules& other);
    ~PluralRules() override;
    PluralRules& operator=(const PluralRules& other);
    /** A copy, or null when memory runs out. */
    PluralRules* clone() const;

    /**
     * Parses a description (lower-cased first, by the root's rules). A malformed one is
     * U_ERR_ILLEGAL_CHARACTER (a character no token has) or U_ERR_UNEXPECTED_TOKEN, with null.
     */
    static PluralRules* createRules(const UnicodeString& description, UErrorCode& status);
    /** The same, with the offset of the failure (in the lower-cased text) and its context. */
    static PluralRules* createRules(const UnicodeString& description, UParseError& parseError, UErrorCode& status);
    /** The rules "other: n". */
    static PluralRules* createDefaultRules(UErrorCode& status);
    /**
     * The cardinal rules of the locale, from the bundle "plurals" (the locale, then its parents
     * by truncation); "other: n" when there are none. Only allocation failures fail.
     */
    static PluralRules* forLocale(const Locale& locale, UErrorCode& status);
    /** The rules of either type; a type outside UPluralType is U_ERR_ILLEGAL_ARGUMENT. */
    static PluralRules* forLocale(const Locale& locale, UPluralType type, UErrorCode& status);

    /** The keyword of the number; every rule is evaluated on its shortest decimal form. */
    UnicodeString select(int32_t number) const;
    UnicodeString select(double number) const;
    /** The keyword of the number as shown with that many fraction digits (see PluralOperands). */
    UnicodeString select(double number, int32_t visibleFractionDigits) const;
    UnicodeString select(const PluralOperands& number) const;

    /**
     * The keywords in rule order (each once), then "other" when no rule names it. Null with
     * U_ERR_MEMORY_ALLOCATION when memory runs out.
     */
    StringEnumeration* getKeywords(UErrorCode& status) const;
    /** True for "other" and for the keyword of every rule. */
    UBool isKeyword(const UnicodeString& keyword) const;
    /** "other". */
    UnicodeString getKeywordOther() const;

    /**
     * Up to `capacity` sample values of the keyword into dest; returns how many were written
     * (0 for a keyword these rules do not have). A negative capacity, or a null dest with a
     * positive capacity, is U_ERR_ILLEGAL_ARGUMENT with -1.
     */
    int32_t getSamples(const UnicodeString& keyword, double* dest, int32_t capacity, UErrorCode& status) const;
    /**
     * Every value of a limited keyword; -1 for one that is not limited. When they do not fit
     * in `capacity`, U_ERR_BUFFER_OVERFLOW with the number needed (dest left alone). Arguments
     * as getSamples.
     */
    int32_t getAllKeywordValues(const UnicodeString& keyword, double* dest, int32_t capacity,
                                UErrorCode& status) const;
    /** The keyword's single value when it has exactly one, else kNoUniqueValue. */
    double getUniqueKeywordValue(const UnicodeString& keyword) const;
    /** What getUniqueKeywordValue returns for a keyword without a single value. */
    static constexpr double kNoUniqueValue = -0.00123456777;

    /**
     * Equal when both have the same keywords and repeat limit, agree on every integer below
     * that limit (scanned in full up to 65536; beyond, at every value the conditions name and
     * its neighbours), and each agrees with the other's sample lists.
     */
    virtual UBool operator==(const PluralRules& other) const;
    UBool operator!=(const PluralRules& other) const { return !operator==(other); }

    ORV_DECLARE_RTTI

private:
    friend class PluralKeywordEnumeration;

    void adoptRules(RuleChain* rules);
    int32_t keywordIndex(const UnicodeString& keyword) const;
    /** Builds the samples once; false (with the status) when it cannot. Call under the lock. */
    UBool initSamples(UErrorCode& status) const;
    void clearSamples() const;
    int32_t copySamples(const UnicodeString& keyword, double* dest, int32_t capacity, UBool allValues,
                        UErrorCode& status) const;

    /** Sample values grouped by keyword (built on first use). */
    mutable double* mSamples;
    /** Per keyword in keyword order: the end index of its samples; the high bit marks limited. */
    mutable int32_t* mSampleInfo;
    mutable int32_t mSampleInfoCount;
    RuleChain* mRules;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
