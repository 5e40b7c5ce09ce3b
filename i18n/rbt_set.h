// TransliterationRuleSet: the rules of one block, in source order and, once frozen, binned by
// the low byte of the first key character so that each position tries only the rules that
// can start there. Freezing also rejects a rule that an earlier one masks.
#ifndef RBT_SET_H
#define RBT_SET_H

#include <vector>

#include "parseerr.h"
#include "unistr.h"
#include "utrans.h"

ORV_NAMESPACE_BEGIN

class Replaceable;
class TransliterationRule;
class TransliterationRuleData;
class UnicodeSet;

class TransliterationRuleSet : public UMemory {
public:
    explicit TransliterationRuleSet(UErrorCode& status);
    TransliterationRuleSet(const TransliterationRuleSet& other);
    ~TransliterationRuleSet();

    void setData(const TransliterationRuleData* data);
    int32_t getMaximumContextLength() const { return maxContextLength; }
    /** Adopts the rule (deletes it on a failed status) and unfreezes the set. */
    void addRule(TransliterationRule* adoptedRule, UErrorCode& status);
    /** Builds the bins; a masked rule is U_ERR_RULE_MASK with both rules in parseError. */
    void freeze(UParseError& parseError, UErrorCode& status);
    /** Applies the first matching rule at pos.start; false on a partial match (wait for text). */
    UBool transliterate(Replaceable& text, UTransPosition& index, UBool incremental);
    UnicodeString& toRules(UnicodeString& result, UBool escapeUnprintable) const;
    UnicodeSet& getSourceTargetSet(UnicodeSet& result, UBool getTarget) const;

private:
    std::vector<TransliterationRule*> ruleVector;  // owned, source order
    std::vector<TransliterationRule*> rules;       // binned; empty until frozen
    UBool frozen;
    int32_t index[257];
    int32_t maxContextLength;

    TransliterationRuleSet& operator=(const TransliterationRuleSet&) = delete;
};

ORV_NAMESPACE_END

#endif
