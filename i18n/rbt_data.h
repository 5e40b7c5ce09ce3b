// TransliterationRuleData: one compiled rule block — the rule set, the variable table it was
// written with, and the functors (sets, segments, quantifiers, functions) that its
// placeholder characters stand for. Placeholders of one rule text are shared by all its
// blocks and owned by the first.
#ifndef RBT_DATA_H
#define RBT_DATA_H

#include <map>

#include "rbt_set.h"
#include "unifunct.h"
#include "unimatch.h"
#include "unirepl.h"

ORV_NAMESPACE_BEGIN

class ORV_I18N_API TransliterationRuleData : public UMemory {
public:
    explicit TransliterationRuleData(UErrorCode& status);
    /** Deep copy: clones the functors (owning them) and points every rule at the copy. */
    TransliterationRuleData(const TransliterationRuleData& other);
    ~TransliterationRuleData();

    /** The functor of placeholder c, or null when c stands for itself. */
    UnicodeFunctor* lookup(UChar32 c) const {
        const int32_t i = c - placeholderBase;
        return (i >= 0 && i < placeholderCount) ? functors[i] : nullptr;
    }
    UnicodeMatcher* lookupMatcher(UChar32 c) const {
        UnicodeFunctor* f = lookup(c);
        return f != nullptr ? f->toMatcher() : nullptr;
    }
    UnicodeReplacer* lookupReplacer(UChar32 c) const {
        UnicodeFunctor* f = lookup(c);
        return f != nullptr ? f->toReplacer() : nullptr;
    }

    TransliterationRuleSet ruleSet;
    std::map<UnicodeString, UnicodeString> variableNames;
    UnicodeFunctor** functors;
    UBool ownsFunctors;
    UChar placeholderBase;
    int32_t placeholderCount;

private:
    TransliterationRuleData& operator=(const TransliterationRuleData&) = delete;
};

ORV_NAMESPACE_END

#endif
