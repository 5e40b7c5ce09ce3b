// Rule-based transliteration driver (see rbt.h).
#include "rbt.h"

#include <atomic>

#include "rbt_data.h"
#include "rbt_pars.h"
#include "umutex.h"

// Runs one compiled rule block over a text. Construction either parses rules into data of its own
// or takes data handed in; handleTransliterate then calls the rule set repeatedly until the span
// is used up, a call reports that it can't go on, or the call limit is reached. Shared data is
// worked on under one global mutex, while owned data, which a copy of the object duplicates, is
// used without a lock.
ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(RuleBasedTransliterator)

namespace {

UMutex gDataMutex;
// The text the holder of gDataMutex works on; nested calls on it must not lock again.
std::atomic<const Replaceable*> gLockedText{nullptr};

}  // namespace

// Leaves fData null on any failure, which the later methods test for. A text with IDs, with a
// global filter or with more than one block is refused, as this class holds just a single block.
void RuleBasedTransliterator::parseRules(const UnicodeString& rules, UTransDirection direction,
                                         UParseError& parseError, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    TransliteratorParser parser;
    parser.parse(rules, direction, parseError, status);
    if (U_FAILURE(status)) return;
    if (!parser.idBlocks().empty() || parser.compoundFilter() != nullptr || parser.dataBlocks().size() != 1) {
        status = U_ERR_INVALID_RULE_BASED_SYNTAX;
        return;
    }
    fData = parser.dataBlocks()[0];
    // Emptying the list hands the block over: the parser's destructor deletes the blocks still in
    // it.
    parser.dataBlocks().clear();
    setMaximumContextLength(fData->ruleSet.getMaximumContextLength());
}

RuleBasedTransliterator::RuleBasedTransliterator(const UnicodeString& id, const UnicodeString& rules,
                                                 UTransDirection direction, UnicodeFilter* adoptedFilter,
                                                 UParseError& parseError, UErrorCode& status)
    : Transliterator(id, adoptedFilter), fData(nullptr), isDataOwned(TRUE) {
    parseRules(rules, direction, parseError, status);
}

RuleBasedTransliterator::RuleBasedTransliterator(const UnicodeString& id, const UnicodeString& rules,
                                                 UTransDirection direction, UnicodeFilter* adoptedFilter,
                                                 UErrorCode& status)
    : Transliterator(id, adoptedFilter), fData(nullptr), isDataOwned(TRUE) {
    UParseError parseError;
    parseRules(rules, direction, parseError, status);
}

// data must not be null, since it is read at once. Without adoption the caller keeps ownership,
// and the data must outlive this object and its clones, which share the pointer.
RuleBasedTransliterator::RuleBasedTransliterator(const UnicodeString& id, TransliterationRuleData* data,
                                                 UBool isDataAdopted)
    : Transliterator(id, nullptr), fData(data), isDataOwned(isDataAdopted) {
    setMaximumContextLength(fData->ruleSet.getMaximumContextLength());
}

RuleBasedTransliterator::RuleBasedTransliterator(const UnicodeString& id, const TransliterationRuleData* theData,
                                                 UnicodeFilter* adoptedFilter)
    : Transliterator(id, adoptedFilter), fData(const_cast<TransliterationRuleData*>(theData)), isDataOwned(FALSE) {
    setMaximumContextLength(fData->ruleSet.getMaximumContextLength());
}

RuleBasedTransliterator::RuleBasedTransliterator(const RuleBasedTransliterator& other)
    : Transliterator(other), fData(other.fData), isDataOwned(other.isDataOwned) {
    // Owned data is copied, so that the copy's match state is its own; shared data stays shared.
    if (isDataOwned && other.fData != nullptr) fData = new TransliterationRuleData(*other.fData);
}

RuleBasedTransliterator::~RuleBasedTransliterator() {
    if (isDataOwned) delete fData;
}

// A null fData in the copy beside a non-null one here means that the rule data could not be
// allocated. Such a copy would leave all text unchanged, so null is returned instead.
RuleBasedTransliterator* RuleBasedTransliterator::clone() const {
    RuleBasedTransliterator* copy = new RuleBasedTransliterator(*this);
    if (copy != nullptr && copy->fData == nullptr && fData != nullptr) {
        delete copy;
        return nullptr;
    }
    return copy;
}

void RuleBasedTransliterator::handleTransliterate(Replaceable& text, UTransPosition& index,
                                                  UBool isIncremental) const {
    // Rules that keep inserting text before the cursor would loop for ever: give up after 16
    // rule-set calls per unit of the initial span.
    uint32_t loopCount = 0;
    // A span of 10 units gives a limit of 160. From 0x10000000 up, the shift by 4 would overflow
    // 32 bits, so the largest uint32_t is used.
    uint32_t loopLimit = uint32_t(index.limit - index.start);
    loopLimit = loopLimit >= 0x10000000 ? 0xFFFFFFFFu : loopLimit << 4;

    UBool locked = FALSE;
    // A function rule may run another transliterator on the same text while this thread holds the
    // mutex. Locking again would deadlock, so a call on the text already being worked on skips the
    // lock, and only the outermost call releases it.
    if (!isDataOwned && gLockedText.load() != &text) {
        umtx_lock(&gDataMutex);
        gLockedText.store(&text);
        locked = TRUE;
    }
    if (fData != nullptr) {
        while (index.start < index.limit && loopCount <= loopLimit &&
               fData->ruleSet.transliterate(text, index, isIncremental)) {
            ++loopCount;
        }
    }
    if (locked) {
        // Cleared while the mutex is still held; after the unlock the next holder may already have
        // stored its own text here.
        gLockedText.store(nullptr);
        umtx_unlock(&gDataMutex);
    }
}

UnicodeString& RuleBasedTransliterator::toRules(UnicodeString& rulesSource, UBool escapeUnprintable) const {
    if (fData == nullptr) return rulesSource.remove();
    fData->ruleSet.toRules(rulesSource, escapeUnprintable);
    if (getFilter() != nullptr) {
        // A filter given with the rules is written back as their global filter.
        UnicodeString pattern;
        getFilter()->toPattern(pattern, escapeUnprintable);
        // The filter goes in front because the parser accepts a forward global filter only as the
        // first statement.
        rulesSource.insert(0, UnicodeString(u"::").append(pattern).append(UnicodeString(u";\n")));
    }
    return rulesSource;
}

void RuleBasedTransliterator::handleGetSourceSet(UnicodeSet& result) const {
    if (fData == nullptr) {
        result.clear();
        return;
    }
    fData->ruleSet.getSourceTargetSet(result, FALSE);
}

UnicodeSet& RuleBasedTransliterator::getTargetSet(UnicodeSet& result) const {
    if (fData == nullptr) return result.clear();
    return fData->ruleSet.getSourceTargetSet(result, TRUE);
}

ORV_NAMESPACE_END
