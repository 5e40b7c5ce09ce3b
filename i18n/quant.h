// Quantifier: repetition of a matcher (*, +, ?), greedy and without backtracking.
#ifndef QUANT_H
#define QUANT_H

#include "unifunct.h"
#include "unimatch.h"

// Declares a matcher that wraps another functor and repeats it, so that a repeated element can
// stand in a rule wherever a plain matcher can.
ORV_NAMESPACE_BEGIN

class Quantifier : public UnicodeFunctor, public UnicodeMatcher {
public:
    // As maxCount this means no upper limit: toPattern tests for exactly this value to write * or
    // + instead of a number.
    enum { MAX = 0x7FFFFFFF };
    /** Adopts adoptMatcher; matches it between minCount and maxCount times. */
    Quantifier(UnicodeFunctor* adoptMatcher, uint32_t minCount, uint32_t maxCount);
    Quantifier(const Quantifier& o);
    ~Quantifier() override;

    Quantifier* clone() const override;
    UnicodeMatcher* toMatcher() const override;
    void setData(const TransliterationRuleData* d) override;

    UMatchDegree matches(const Replaceable& text, int32_t& offset, int32_t limit, UBool incremental) override;
    UnicodeString& toPattern(UnicodeString& result, UBool escapeUnprintable = FALSE) const override;
    UBool matchesIndexValue(uint8_t v) const override;
    void addMatchSetTo(UnicodeSet& toUnionTo) const override;

    ORV_DECLARE_RTTI

private:
    UnicodeFunctor* matcher;  // owned
    uint32_t minCount;
    uint32_t maxCount;
};

ORV_NAMESPACE_END

#endif
