// FunctionReplacer: &ID( text ) in rule output — the inner output is produced, then passed
// through the named transliterator in place.
#ifndef FUNCREPL_H
#define FUNCREPL_H

#include "translit.h"
#include "unifunct.h"
#include "unirepl.h"

ORV_NAMESPACE_BEGIN

class FunctionReplacer : public UnicodeFunctor, public UnicodeReplacer {
public:
    /** Adopts both. */
    FunctionReplacer(Transliterator* adoptedTranslit, UnicodeFunctor* adoptedReplacer);
    FunctionReplacer(const FunctionReplacer& other);
    ~FunctionReplacer() override;

    FunctionReplacer* clone() const override;
    UnicodeReplacer* toReplacer() const override;
    void setData(const TransliterationRuleData* d) override;

    int32_t replace(Replaceable& text, int32_t start, int32_t limit, int32_t& cursor) override;
    UnicodeString& toReplacerPattern(UnicodeString& rule, UBool escapeUnprintable) const override;
    void addReplacementSetTo(UnicodeSet& toUnionTo) const override;

    ORV_DECLARE_RTTI

private:
    Transliterator* translit;
    UnicodeFunctor* replacer;
};

ORV_NAMESPACE_END

#endif
