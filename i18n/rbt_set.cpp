// Rule bins and the per-position rule loop (see rbt_set.h).
#include "rbt_set.h"

#include "rbt_rule.h"
#include "rep.h"
#include "uniset.h"
#include "utf16.h"

// Keeps rules in source order and chooses the ones to try at a position by the low byte of the
// character there. addRule collects rules, freeze sorts them into 256 bins and looks for masked
// ones, and transliterate tries one bin in order until a rule matches or needs more text. The bins
// point to rules that the source list owns, so adding a rule empties them and calls for another
// freeze.
ORV_NAMESPACE_BEGIN

TransliterationRuleSet::TransliterationRuleSet(UErrorCode&) : frozen(FALSE), maxContextLength(0) {
    for (int32_t& i : index) i = 0;
}

TransliterationRuleSet::TransliterationRuleSet(const TransliterationRuleSet& other)
    : UMemory(other), frozen(FALSE), maxContextLength(other.maxContextLength) {
    for (int32_t& i : index) i = 0;
    for (TransliterationRule* r : other.ruleVector) {
        TransliterationRule* copy = r->clone();
        // A failed clone ends the copy early, and the size test below then leaves the short set
        // unfrozen.
        if (copy == nullptr) break;
        ruleVector.push_back(copy);
    }
    if (other.frozen && ruleVector.size() == other.ruleVector.size()) {
        UParseError p;
        UErrorCode status = U_OK;
        freeze(p, status);
    }
}

TransliterationRuleSet::~TransliterationRuleSet() {
    for (TransliterationRule* r : ruleVector) delete r;
}

void TransliterationRuleSet::setData(const TransliterationRuleData* d) {
    for (TransliterationRule* r : ruleVector) r->setData(d);
}

void TransliterationRuleSet::addRule(TransliterationRule* adoptedRule, UErrorCode& status) {
    if (U_FAILURE(status)) {
        delete adoptedRule;
        return;
    }
    ruleVector.push_back(adoptedRule);
    const int32_t len = adoptedRule->getContextLength();
    if (len > maxContextLength) maxContextLength = len;
    rules.clear();
    frozen = FALSE;
}

namespace {

void copyContext(UChar* dest, const UnicodeString& text) {
    // One slot is kept for the terminating zero, so longer rule text is cut to U_PARSE_CONTEXT_LEN
    // - 1 units.
    const int32_t n = text.length() < U_PARSE_CONTEXT_LEN - 1 ? text.length() : U_PARSE_CONTEXT_LEN - 1;
    text.extract(0, n, dest);
    dest[n] = 0;
}

}  // namespace

void TransliterationRuleSet::freeze(UParseError& parseError, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    const int32_t n = int32_t(ruleVector.size());
    std::vector<int16_t> indexValue(static_cast<size_t>(n));
    for (int32_t j = 0; j < n; ++j) indexValue[size_t(j)] = ruleVector[size_t(j)]->getIndexValue();
    std::vector<TransliterationRule*> binned;
    // Bin x runs from index[x] up to but not including index[x + 1], and scanning j upwards keeps
    // source order inside it. Keys starting with U+0061 and U+0161 both land in bin 0x61.
    for (int32_t x = 0; x < 256; ++x) {
        index[x] = int32_t(binned.size());
        for (int32_t j = 0; j < n; ++j) {
            if (indexValue[size_t(j)] >= 0) {
                if (indexValue[size_t(j)] == x) binned.push_back(ruleVector[size_t(j)]);
            } else if (ruleVector[size_t(j)]->matchesIndexValue(uint8_t(x))) {
                // A rule whose key starts with a set goes into every bin it can match.
                binned.push_back(ruleVector[size_t(j)]);
            }
        }
    }
    // The extra entry closes bin 255, so index[x + 1] holds for each x.
    index[256] = int32_t(binned.size());
    rules.swap(binned);
    frozen = TRUE;

    // Masking needs agreement at the key start, so such pairs meet in a bin and need no comparison
    // across bins. The first pair found ends the search.
    for (int32_t x = 0; x < 256; ++x) {
        for (int32_t j = index[x]; j < index[x + 1] - 1; ++j) {
            const TransliterationRule* r1 = rules[size_t(j)];
            for (int32_t k = j + 1; k < index[x + 1]; ++k) {
                const TransliterationRule* r2 = rules[size_t(k)];
                if (r1->masks(*r2)) {
                    parseError.line = -1;
                    parseError.offset = -1;
                    UnicodeString text1, text2;
                    r1->toRule(text1, FALSE);
                    r2->toRule(text2, FALSE);
                    copyContext(parseError.preContext, text1);
                    copyContext(parseError.postContext, text2);
                    status = U_ERR_RULE_MASK;
                    return;
                }
            }
        }
    }
}

UBool TransliterationRuleSet::transliterate(Replaceable& text, UTransPosition& pos, UBool incremental) {
    const int32_t indexByte = text.char32At(pos.start) & 0xFF;
    if (frozen) {
        for (int32_t i = index[indexByte]; i < index[indexByte + 1]; ++i) {
            switch (rules[size_t(i)]->matchAndReplace(text, pos, incremental)) {
                case U_MATCH: return TRUE;
                // pos.start stays put, so the same character can be tried again once more text has
                // come.
                case U_PARTIAL_MATCH: return FALSE;
                default: break;
            }
        }
    }
    // No rule matched, or the set is not frozen: the character stays as it is and is passed over,
    // by two units for a surrogate pair.
    pos.start += U16_LENGTH(text.char32At(pos.start));
    return TRUE;
}

UnicodeString& TransliterationRuleSet::toRules(UnicodeString& ruleSource, UBool escapeUnprintable) const {
    ruleSource.remove();
    for (size_t i = 0; i < ruleVector.size(); ++i) {
        if (i != 0) ruleSource.append(UChar(0x0A));
        ruleVector[i]->toRule(ruleSource, escapeUnprintable);
    }
    return ruleSource;
}

UnicodeSet& TransliterationRuleSet::getSourceTargetSet(UnicodeSet& result, UBool getTarget) const {
    result.clear();
    for (TransliterationRule* r : ruleVector) {
        if (getTarget) {
            r->addTargetSetTo(result);
        } else {
            r->addSourceSetTo(result);
        }
    }
    return result;
}

ORV_NAMESPACE_END
