// Function calls in rule output (see funcrepl.h).
#include "funcrepl.h"

ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(FunctionReplacer)

FunctionReplacer::FunctionReplacer(Transliterator* adoptedTranslit, UnicodeFunctor* adoptedReplacer)
    : translit(adoptedTranslit), replacer(adoptedReplacer) {}

// Deep copy, since each object deletes its own pair. Either inner clone may come back null, which
// clone() checks for.
FunctionReplacer::FunctionReplacer(const FunctionReplacer& other)
    : UnicodeFunctor(other),
      UnicodeReplacer(other),
      translit(other.translit->clone()),
      replacer(other.replacer->clone()) {}

FunctionReplacer::~FunctionReplacer() {
    delete translit;
    delete replacer;
}

FunctionReplacer* FunctionReplacer::clone() const {
    FunctionReplacer* copy = new FunctionReplacer(*this);
    // A copy lacking one half would crash in replace(), so it is dropped; its destructor copes
    // with the null member.
    if (copy != nullptr && (copy->translit == nullptr || copy->replacer == nullptr)) {
        delete copy;
        return nullptr;
    }
    return copy;
}

// Hands out this same object under its other interface, not a copy, so the pointer is valid only
// while this object lives.
UnicodeReplacer* FunctionReplacer::toReplacer() const { return const_cast<FunctionReplacer*>(this); }

void FunctionReplacer::setData(const TransliterationRuleData* d) { replacer->setData(d); }

int32_t FunctionReplacer::replace(Replaceable& text, int32_t start, int32_t limit, int32_t& cursor) {
    // The inner output fills [start, start + len) and is then transliterated in place, which may
    // change its length. If 3 units are written at 5 and the transliterator returns the limit 10,
    // the result is 5.
    const int32_t len = replacer->toReplacer()->replace(text, start, limit, cursor);
    const int32_t newLimit = translit->transliterate(text, start, start + len);
    return newLimit - start;
}

UnicodeString& FunctionReplacer::toReplacerPattern(UnicodeString& rule, UBool escapeUnprintable) const {
    UnicodeString str;
    rule.remove();
    rule.append(UChar(0x26)).append(translit->getID()).append(UnicodeString(u"( "));
    rule.append(replacer->toReplacer()->toReplacerPattern(str, escapeUnprintable));
    rule.append(UnicodeString(u" )"));
    return rule;
}

void FunctionReplacer::addReplacementSetTo(UnicodeSet& toUnionTo) const {
    UnicodeSet set;
    toUnionTo.addAll(translit->getTargetSet(set));
}

ORV_NAMESPACE_END
