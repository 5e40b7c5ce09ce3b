// Greedy repetition (see quant.h).
#include "quant.h"

#include "orvutility.h"
#include "strmatch.h"
#include "utf16.h"
#include "unistr.h"

// Repeats one adopted matcher as often as it can and accepts the run once the minimum is reached;
// no repetition is given back afterwards to help what follows in a rule. The wrapped functor does
// the matching, takes the rule data and supplies the index and source sets, while the two counts
// decide how many rounds run and which suffix toPattern writes.
ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(Quantifier)

Quantifier::Quantifier(UnicodeFunctor* adoptMatcher, uint32_t _min, uint32_t _max)
    : matcher(adoptMatcher), minCount(_min), maxCount(_max) {}

Quantifier::Quantifier(const Quantifier& o)
    : UnicodeFunctor(o),
      UnicodeMatcher(o),
      matcher(o.matcher != nullptr ? o.matcher->clone() : nullptr),
      minCount(o.minCount),
      maxCount(o.maxCount) {}

Quantifier::~Quantifier() { delete matcher; }

// If the inner matcher can't be cloned, the copy holds a null matcher that the other methods would
// dereference, so the half-made copy is deleted and null returned.
Quantifier* Quantifier::clone() const {
    Quantifier* q = new Quantifier(*this);
    if (q != nullptr && q->matcher == nullptr && matcher != nullptr) {
        delete q;
        return nullptr;
    }
    return q;
}

UnicodeMatcher* Quantifier::toMatcher() const { return const_cast<Quantifier*>(this); }

void Quantifier::setData(const TransliterationRuleData* d) { matcher->setData(d); }

// On success offset ends after the last repetition; on a mismatch it goes back to start. With
// minCount 1 around a plain a, the text aab gives two rounds and moves offset by 2, while b gives
// count 0 and a mismatch.
UMatchDegree Quantifier::matches(const Replaceable& text, int32_t& offset, int32_t limit, UBool incremental) {
    const int32_t start = offset;
    uint32_t count = 0;
    UnicodeMatcher* inner = matcher->toMatcher();
    while (count < maxCount) {
        const int32_t pos = offset;
        const UMatchDegree m = inner->matches(text, offset, limit, incremental);
        if (m == U_MATCH) {
            ++count;
            // A zero-width match would repeat for ever: count it once.
            if (pos == offset) break;
        } else if (incremental && m == U_PARTIAL_MATCH) {
            return U_PARTIAL_MATCH;
        } else {
            break;
        }
    }
    // In incremental mode more text may still arrive at limit and lengthen the run, so even a
    // sufficient count is only a partial match.
    if (incremental && offset == limit) return U_PARTIAL_MATCH;
    if (count >= minCount) return U_MATCH;
    offset = start;
    return U_MISMATCH;
}

UnicodeString& Quantifier::toPattern(UnicodeString& result, UBool escapeUnprintable) const {
    result.remove();
    const StringMatcher* run = dynamic_cast<const StringMatcher*>(matcher);
    if (run != nullptr && run->isLiteralRun()) {
        // A run of several characters must come back as one operand: quote it whole.
        // Kept raw even when escaping: an escape would end the quote and split the operand.
        const UnicodeString& chars = run->literalText();
        result.append(UChar(0x27));
        for (int32_t i = 0; i < chars.length(); ++i) {
            result.append(chars.charAt(i));
            if (chars.charAt(i) == 0x27) result.append(UChar(0x27));
        }
        result.append(UChar(0x27));
    } else {
        matcher->toMatcher()->toPattern(result, escapeUnprintable);
    }
    if (minCount == 0) {
        if (maxCount == 1) return result.append(UChar(0x3F));
        if (maxCount == MAX) return result.append(UChar(0x2A));
    } else if (minCount == 1 && maxCount == MAX) {
        return result.append(UChar(0x2B));
    }
    result.append(UChar(0x7B));
    ORV_Utility::appendNumber(result, int32_t(minCount));
    result.append(UChar(0x2C));
    if (maxCount != MAX) ORV_Utility::appendNumber(result, int32_t(maxCount));
    return result.append(UChar(0x7D));
}

// With minCount 0 the repetition may match nothing, so the character found there can belong to
// whatever follows and every index value has to be accepted.
UBool Quantifier::matchesIndexValue(uint8_t v) const {
    return minCount == 0 || matcher->toMatcher()->matchesIndexValue(v);
}

void Quantifier::addMatchSetTo(UnicodeSet& toUnionTo) const {
    if (maxCount > 0) matcher->toMatcher()->addMatchSetTo(toUnionTo);
}

ORV_NAMESPACE_END
