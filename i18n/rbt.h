// RuleBasedTransliterator: runs one compiled rule block. The data is either owned (made from
// rules for this object) or shared with every other instance of a registered ID; shared data
// holds per-match state, so work on it is serialized by one mutex, taken once per outermost
// call on a given text (nested calls from function rules on the same text go through).
#ifndef RBT_H
#define RBT_H

#include "translit.h"

ORV_NAMESPACE_BEGIN

class TransliterationRuleData;

class ORV_I18N_API RuleBasedTransliterator : public Transliterator {
public:
    /** Parses rules that must make exactly one rule block (U_ERR_INVALID_RULE_BASED_SYNTAX otherwise). */
    RuleBasedTransliterator(const UnicodeString& id, const UnicodeString& rules, UTransDirection direction,
                            UnicodeFilter* adoptedFilter, UParseError& parseError, UErrorCode& status);
    RuleBasedTransliterator(const UnicodeString& id, const UnicodeString& rules, UTransDirection direction,
                            UnicodeFilter* adoptedFilter, UErrorCode& status);
    /** Over data; owns it when isDataAdopted. */
    RuleBasedTransliterator(const UnicodeString& id, TransliterationRuleData* data, UBool isDataAdopted);
    /** Over shared data (not owned). */
    RuleBasedTransliterator(const UnicodeString& id, const TransliterationRuleData* theData,
                            UnicodeFilter* adoptedFilter = nullptr);
    RuleBasedTransliterator(const RuleBasedTransliterator& other);
    ~RuleBasedTransliterator() override;

    RuleBasedTransliterator* clone() const override;
    UnicodeString& toRules(UnicodeString& result, UBool escapeUnprintable) const override;
    UnicodeSet& getTargetSet(UnicodeSet& result) const override;

    ORV_DECLARE_RTTI

protected:
    void handleTransliterate(Replaceable& text, UTransPosition& offset, UBool isIncremental) const override;
    void handleGetSourceSet(UnicodeSet& result) const override;

private:
    void parseRules(const UnicodeString& rules, UTransDirection direction, UParseError& parseError,
                    UErrorCode& status);

    TransliterationRuleData* fData;
    UBool isDataOwned;
};

ORV_NAMESPACE_END

#endif
