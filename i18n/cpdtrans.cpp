// A chain of transliterators (see cpdtrans.h).
#include "cpdtrans.h"

#include "tridpars.h"

// Runs several transliterators as one and owns them all through trans_. Components come in either
// as clones or as pointers taken over by init and adoptTransliterators, and the maximum context
// length is then worked out from them. A clone that fails empties the whole chain instead of
// leaving part of it, and clone() recognises that by comparing sizes. handleTransliterate passes
// the text down the chain, while toRules and the set methods combine what the components report.
ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(CompoundTransliterator)

const char16_t CompoundTransliterator::PASS_STRING[] = u"%Pass";

// Puts a semicolon between IDs but not after the last, so two components "A" and "B" give "A;B".
// An empty chain gives an empty ID.
UnicodeString CompoundTransliterator::joinIDs(const std::vector<Transliterator*>& list) {
    UnicodeString id;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) id.append(UChar(0x3B));
        id.append(list[i]->getID());
    }
    return id;
}

CompoundTransliterator::CompoundTransliterator(Transliterator* const transliterators[], int32_t count,
                                               UnicodeFilter* adoptedFilter)
    : Transliterator(UnicodeString(), adoptedFilter), numAnonymousRBTs_(0) {
    for (int32_t i = 0; i < count; ++i) {
        Transliterator* t = transliterators[i]->clone();
        if (t == nullptr) {
            // A shortened chain would silently do a different conversion, so the clones made so
            // far are dropped. The joined ID then comes out empty as well.
            freeTransliterators();
            break;
        }
        trans_.push_back(t);
    }
    setID(joinIDs(trans_));
    computeMaximumContextLength();
}

CompoundTransliterator::CompoundTransliterator(const UnicodeString& id, UTransDirection dir,
                                               UnicodeFilter* adoptedFilter, UParseError&, UErrorCode& status)
    : Transliterator(id, adoptedFilter), numAnonymousRBTs_(0) {
    if (U_FAILURE(status)) return;
    UnicodeString canonID;
    std::vector<TransliteratorIDParser::SingleID*> ids;
    UnicodeSet* globalFilter = nullptr;
    if (!TransliteratorIDParser::parseCompoundID(id, dir, canonID, ids, globalFilter)) {
        status = U_ERR_INVALID_ID;
        return;
    }
    std::vector<Transliterator*> list;
    TransliteratorIDParser::instantiateList(ids, list, status);
    init(list, UTRANS_FORWARD, FALSE, status);
    // A filter written in the ID is installed last, after the base constructor has already been
    // given adoptedFilter.
    if (globalFilter != nullptr) {
        adoptFilter(globalFilter);
    }
}

CompoundTransliterator::CompoundTransliterator(std::vector<Transliterator*>& list, UParseError&, UErrorCode& status)
    : Transliterator(UnicodeString(), nullptr), numAnonymousRBTs_(0) {
    init(list, UTRANS_FORWARD, FALSE, status);
}

CompoundTransliterator::CompoundTransliterator(std::vector<Transliterator*>& list, int32_t anonymousRBTs,
                                               UParseError&, UErrorCode& status)
    : Transliterator(UnicodeString(), nullptr), numAnonymousRBTs_(anonymousRBTs) {
    init(list, UTRANS_FORWARD, FALSE, status);
}

CompoundTransliterator::CompoundTransliterator(const CompoundTransliterator& other)
    : Transliterator(other), numAnonymousRBTs_(other.numAnonymousRBTs_) {
    for (Transliterator* t : other.trans_) {
        Transliterator* copy = t->clone();
        if (copy == nullptr) {
            freeTransliterators();
            break;
        }
        trans_.push_back(copy);
    }
}

CompoundTransliterator& CompoundTransliterator::operator=(const CompoundTransliterator& other) {
    if (this == &other) return *this;
    Transliterator::operator=(other);
    // The old components go only after the self-assignment test, since other.trans_ would
    // otherwise be emptied before it is copied. If a clone fails, this object is left with no
    // components.
    freeTransliterators();
    for (Transliterator* t : other.trans_) {
        Transliterator* copy = t->clone();
        if (copy == nullptr) {
            freeTransliterators();
            break;
        }
        trans_.push_back(copy);
    }
    numAnonymousRBTs_ = other.numAnonymousRBTs_;
    return *this;
}

CompoundTransliterator::~CompoundTransliterator() { freeTransliterators(); }

void CompoundTransliterator::freeTransliterators() {
    for (Transliterator* t : trans_) delete t;
    trans_.clear();
}

CompoundTransliterator* CompoundTransliterator::clone() const {
    CompoundTransliterator* copy = new CompoundTransliterator(*this);
    // The copy constructor cannot report failure, so a size that differs from this chain's is the
    // sign that a component could not be cloned. A chain that is empty to begin with still copies
    // normally.
    if (copy != nullptr && copy->trans_.size() != trans_.size()) {
        delete copy;
        return nullptr;
    }
    return copy;
}

// Takes ownership of the pointers in list and leaves it empty on both paths. On a failure status
// they are deleted here, so the caller must not free them in either case.
void CompoundTransliterator::init(std::vector<Transliterator*>& list, UTransDirection direction,
                                  UBool fixReverseID, UErrorCode& status) {
    if (U_FAILURE(status)) {
        for (Transliterator* t : list) delete t;
        list.clear();
        return;
    }
    const size_t count = list.size();
    trans_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // In reverse the last entry comes first: with three entries, slots 0, 1 and 2 take entries
        // 2, 1 and 0.
        trans_[i] = list[direction == UTRANS_FORWARD ? i : count - 1 - i];
    }
    list.clear();
    if (direction == UTRANS_REVERSE && fixReverseID) setID(joinIDs(trans_));
    computeMaximumContextLength();
}

// Uses the longest context of any component, not the sum, and 0 for an empty chain. It has to run
// again whenever trans_ gets new components.
void CompoundTransliterator::computeMaximumContextLength() {
    int32_t max = 0;
    for (Transliterator* t : trans_) {
        if (t->getMaximumContextLength() > max) max = t->getMaximumContextLength();
    }
    setMaximumContextLength(max);
}

int32_t CompoundTransliterator::getCount() const { return int32_t(trans_.size()); }

const Transliterator& CompoundTransliterator::getTransliterator(int32_t index) const { return *trans_[index]; }

void CompoundTransliterator::adoptTransliterators(Transliterator* adopted[], int32_t count) {
    // The old components are deleted before the new ones are stored, so a pointer this chain
    // already owns must not be passed in. Only the pointers are taken over; the array stays with
    // the caller.
    freeTransliterators();
    for (int32_t i = 0; i < count; ++i) trans_.push_back(adopted[i]);
    computeMaximumContextLength();
    setID(joinIDs(trans_));
}

namespace {

// Starts the piece on a new line and makes sure it ends in a semicolon. Adding "::B" to "::A;"
// gives "::A;", a newline and "::B;".
void appendPiece(UnicodeString& result, const UnicodeString& piece) {
    if (result.length() > 0 && result.charAt(result.length() - 1) != 0x0A) result.append(UChar(0x0A));
    result.append(piece);
    if (result.length() > 0 && result.charAt(result.length() - 1) != 0x3B) result.append(UChar(0x3B));
}

}  // namespace

UnicodeString& CompoundTransliterator::toRules(UnicodeString& result, UBool escapeUnprintable) const {
    result.remove();
    // The filter of the whole chain is written as a leading "::" line, and only when the chain
    // holds anonymous rule blocks.
    if (numAnonymousRBTs_ >= 1 && getFilter() != nullptr) {
        UnicodeString pattern;
        result.append(UnicodeString(u"::")).append(getFilter()->toPattern(pattern, escapeUnprintable)).append(UChar(0x3B));
    }
    const UnicodeString pass(PASS_STRING);
    for (size_t i = 0; i < trans_.size(); ++i) {
        UnicodeString rule;
        if (trans_[i]->getID().startsWith(pass)) {
            trans_[i]->toRules(rule, escapeUnprintable);
            // Two anonymous blocks in a row would read back as a single block, so "::Null;" goes
            // between them to keep the passes apart.
            if (numAnonymousRBTs_ > 1 && i > 0 && trans_[i - 1]->getID().startsWith(pass)) {
                rule.insert(0, UnicodeString(u"::Null;"));
            }
        } else if (trans_[i]->getID().indexOf(UChar(0x3B)) >= 0) {
            // An ID with a semicolon in it names a nested chain, which writes out its own
            // components.
            trans_[i]->toRules(rule, escapeUnprintable);
        } else {
            // The qualified call bypasses the component's override, so a named component is
            // written in the base class form and not expanded into its own rules.
            trans_[i]->Transliterator::toRules(rule, escapeUnprintable);
        }
        appendPiece(result, rule);
    }
    return result;
}

// Gives the source set of the first component whose set is not empty; the components after it add
// nothing.
void CompoundTransliterator::handleGetSourceSet(UnicodeSet& result) const {
    result.clear();
    UnicodeSet set;
    for (Transliterator* t : trans_) {
        result.addAll(t->getSourceSet(set));
        if (!result.isEmpty()) break;
    }
}

// Joins the target sets of all components. Later components may rewrite what earlier ones produce,
// so the result can hold characters that never reach the final text.
UnicodeSet& CompoundTransliterator::getTargetSet(UnicodeSet& result) const {
    result.clear();
    UnicodeSet set;
    for (Transliterator* t : trans_) result.addAll(t->getTargetSet(set));
    return result;
}

void CompoundTransliterator::handleTransliterate(Replaceable& text, UTransPosition& index,
                                                 UBool incremental) const {
    // With no components the text passes unchanged, and moving start to limit marks it as done.
    if (trans_.empty()) {
        index.start = index.limit;
        return;
    }
    const int32_t compoundLimit = index.limit;
    const int32_t compoundStart = index.start;
    int32_t delta = 0;
    for (Transliterator* t : trans_) {
        // Each component starts again at the beginning of the span, because it works on the output
        // of the one before it.
        index.start = compoundStart;
        const int32_t limit = index.limit;
        // Nothing is left to process when the span is empty, for example when the previous
        // component made nothing final in incremental mode.
        if (index.start == index.limit) break;
        t->filteredTransliterate(text, index, incremental);
        // Outside incremental mode no more text will come, so a component that stopped early still
        // counts as having finished the span.
        if (!incremental && index.start != index.limit) index.start = index.limit;
        delta += index.limit - limit;
        // Hides the unfinished tail from the next component. Say the span is 0 to 10: the first
        // component shortens the text by 1 and stops at 6, so the second sees 0 to 6. If that one
        // adds 2 and finishes at 8, delta is 1.
        if (incremental) index.limit = index.start;
    }
    // Brings back the tail hidden along the way, adjusted for all length changes. In the example
    // above limit becomes 11 and start stays at 8, where the last component stopped.
    index.limit = compoundLimit + delta;
}

ORV_NAMESPACE_END
