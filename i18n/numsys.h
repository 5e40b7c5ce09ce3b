// NumberingSystem: the digits a locale writes numbers with. A numeric system has a radix and
// its digits, zero to radix-1, as its description ("latn": "0123456789"); an algorithmic one
// (Roman numerals, Hebrew letters) names the rule set of a rule-based format instead, as
// "[locale/]group/ruleset" or a bare rule-set name.
//
// Systems come from the package bundle "numberingSystems" (table numberingSystems/NAME with
// desc, radix and algorithmic); a locale chooses one by its "numbers" keyword or, without it,
// by NumberElements/default of its data.
#ifndef NUMSYS_H
#define NUMSYS_H

#include "locid.h"
#include "unistr.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API NumberingSystem : public UObject {
public:
    /** Longest name kept (longer names are cut). */
    static constexpr int32_t kMaxNameLength = 8;

    /** "latn": radix 10, not algorithmic, "0123456789". */
    NumberingSystem();
    NumberingSystem(const NumberingSystem& other);
    NumberingSystem& operator=(const NumberingSystem& other);
    ~NumberingSystem() override;

    /**
     * The locale's system: by its "numbers" keyword, else by NumberElements/default of its data.
     * When neither names one, a "latn" system with U_WARN_USING_FALLBACK (which also replaces
     * the failure of the default's look-up). A keyword naming no system: null with the failure
     * of createInstanceByName. Null at once on a failed status.
     */
    static NumberingSystem* createInstance(const Locale& locale, UErrorCode& status);
    /** The default locale's system. */
    static NumberingSystem* createInstance(UErrorCode& status);
    /**
     * A system from its parts, named "". A radix below 2, or a numeric system whose description
     * is not exactly `radix` code points of the Basic Multilingual Plane, is
     * U_ERR_ILLEGAL_ARGUMENT with null.
     */
    static NumberingSystem* createInstance(int32_t radix, UBool isAlgorithmic, const UnicodeString& description,
                                           UErrorCode& status);
    /**
     * The system of that name in the data ("arab", "thai", "roman"); a name that is not there
     * (or NULL) is U_ERR_UNSUPPORTED with null.
     */
    static NumberingSystem* createInstanceByName(const char* name, UErrorCode& status);

    int32_t getRadix() const { return fRadix; }
    const char* getName() const { return fName; }
    UBool isAlgorithmic() const { return fAlgorithmic; }
    /** The digits (numeric) or the rule-set reference (algorithmic). */
    virtual UnicodeString getDescription() const;

    void setRadix(int32_t radix) { fRadix = radix; }
    void setAlgorithmic(UBool algorithmic) { fAlgorithmic = algorithmic; }
    /** Copies at most kMaxNameLength characters; NULL makes the name empty. */
    void setName(const char* name);
    void setDesc(const UnicodeString& description) { fDesc = description; }

    ORV_DECLARE_RTTI

private:
    UnicodeString fDesc;
    int32_t fRadix;
    UBool fAlgorithmic;
    char fName[kMaxNameLength + 1];
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
