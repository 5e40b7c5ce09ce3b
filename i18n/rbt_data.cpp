// Rule data ownership and copying.
#include "rbt_data.h"

#include "cmemory.h"

// Copies and frees a compiled rule block together with the functors behind its placeholder
// characters. The copy clones each functor, so that its match state is separate from the source's.
ORV_NAMESPACE_BEGIN

TransliterationRuleData::TransliterationRuleData(UErrorCode& status)
    : ruleSet(status), functors(nullptr), ownsFunctors(TRUE), placeholderBase(0), placeholderCount(0) {}

TransliterationRuleData::TransliterationRuleData(const TransliterationRuleData& other)
    : UMemory(other),
      ruleSet(other.ruleSet),
      variableNames(other.variableNames),
      functors(nullptr),
      ownsFunctors(TRUE),
      placeholderBase(other.placeholderBase),
      placeholderCount(other.placeholderCount) {
    if (other.functors != nullptr && placeholderCount > 0) {
        functors = static_cast<UnicodeFunctor**>(uprv_malloc(sizeof(UnicodeFunctor*) * size_t(placeholderCount)));
        if (functors != nullptr) {
            int32_t i = 0;
            for (; i < placeholderCount; ++i) {
                functors[i] = other.functors[i] != nullptr ? other.functors[i]->clone() : nullptr;
                if (other.functors[i] != nullptr && functors[i] == nullptr) break;
            }
            // A clone failed at index i: the clones before it are deleted and the count becomes 0,
            // so that lookup finds no placeholder instead of reading a null table.
            if (i < placeholderCount) {
                for (int32_t j = 0; j < i; ++j) delete functors[j];
                uprv_free(functors);
                functors = nullptr;
                placeholderCount = 0;
            } else {
                // A functor can contain placeholders itself, for instance a quantifier around a
                // set, so each clone must look them up in this copy and not in the source.
                for (int32_t j = 0; j < placeholderCount; ++j) {
                    if (functors[j] != nullptr) functors[j]->setData(this);
                }
            }
        } else {
            placeholderCount = 0;
        }
    }
    ruleSet.setData(this);
}

TransliterationRuleData::~TransliterationRuleData() {
    if (ownsFunctors && functors != nullptr) {
        for (int32_t i = 0; i < placeholderCount; ++i) delete functors[i];
    }
    // The pointer table is this block's own, even where the functors in it belong to another
    // block.
    uprv_free(functors);
}

ORV_NAMESPACE_END
