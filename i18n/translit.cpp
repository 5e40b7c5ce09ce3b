// The base transliterator: entry points, the filter-run and rollback driver, creation from IDs
// and rules, and display names. See translit.h for the design.
#include "translit.h"

#include <memory>
#include <vector>

#include "cpdtrans.h"
#include "nultrans.h"
#include "orvutility.h"
#include "rbt.h"
#include "rbt_data.h"
#include "rbt_pars.h"
#include "tridpars.h"
#include "uinvchar.h"
#include "ures.h"
#include "utf16.h"

// Leads the public transliterate and finishTransliteration calls into one driver,
// filteredTransliterate, which picks out runs of text and hands them to the subclass's
// handleTransliterate. Progress travels only in the caller's UTransPosition: start marks how far
// the text is final, and the limits follow every change in length. The creation functions turn an
// ID or rule text into a single object or a compound of several, and report failure by a null
// result together with a failed status. Display names need no object, just an ID and a resource
// bundle.
ORV_NAMESPACE_BEGIN

UClassID Transliterator::getStaticClassID() {
    // Only the address matters: it is unique to this class for the life of the process, and the
    // value is not read.
    static char classID = 0;
    return static_cast<UClassID>(&classID);
}

Transliterator::Transliterator(const UnicodeString& ID, UnicodeFilter* adoptedFilter)
    : filter_(adoptedFilter), maximumContextLength_(0) {
    setID(ID);
}

// The destructor deletes filter_, so a copy needs a clone of its own; a shared pointer would be
// deleted twice.
Transliterator::Transliterator(const Transliterator& other)
    : UObject(other), filter_(nullptr), maximumContextLength_(other.maximumContextLength_) {
    setID(other.ID_);
    if (other.filter_ != nullptr) filter_ = other.filter_->clone();
}

Transliterator& Transliterator::operator=(const Transliterator& other) {
    if (this == &other) return *this;
    setID(other.ID_);
    maximumContextLength_ = other.maximumContextLength_;
    adoptFilter(other.filter_ != nullptr ? other.filter_->clone() : nullptr);
    return *this;
}

Transliterator::~Transliterator() { delete filter_; }

Transliterator* Transliterator::clone() const { return nullptr; }

void Transliterator::setID(const UnicodeString& id) {
    ID_ = id;
    // Keeps a NUL behind the characters so that the C interface can hand them out as they are.
    const int32_t length = ID_.length();
    ID_.append(UChar(0));
    ID_.truncate(length);
}

const UnicodeString& Transliterator::getID() const { return ID_; }

// Ownership passes to the caller, and this object goes on without a filter.
UnicodeFilter* Transliterator::orphanFilter() {
    UnicodeFilter* result = filter_;
    filter_ = nullptr;
    return result;
}

void Transliterator::adoptFilter(UnicodeFilter* adoptedFilter) {
    // Adopting the filter already held must do nothing, or the delete below would leave filter_
    // pointing at freed memory.
    if (adoptedFilter == filter_) return;
    delete filter_;
    filter_ = adoptedFilter;
}

// The driver relies on this whole chain: it reads text between start and limit without further
// checks, and places its rollback copy at the end of the text, beyond contextLimit.
UBool Transliterator::positionIsValid(const UTransPosition& index, int32_t length) {
    return 0 <= index.contextStart && index.contextStart <= index.start && index.start <= index.limit &&
           index.limit <= index.contextLimit && index.contextLimit <= length;
}

int32_t Transliterator::transliterate(Replaceable& text, int32_t start, int32_t limit) const {
    if (start < 0 || limit < start || text.length() < limit) return -1;
    // The context is the span itself, so characters outside [start, limit) are not offered as
    // context.
    UTransPosition pos{start, limit, start, limit};
    filteredTransliterate(text, pos, FALSE, TRUE);
    return pos.limit;
}

void Transliterator::transliterate(Replaceable& text) const { transliterate(text, 0, text.length()); }

void Transliterator::transliterate(Replaceable& text, UTransPosition& index, const UnicodeString& insertion,
                                   UErrorCode& status) const {
    if (U_FAILURE(status)) return;
    if (!positionIsValid(index, text.length())) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    if (!insertion.isEmpty()) {
        // The new text goes in before any trailing context. Both limits grow by its length, which
        // keeps limit at or below contextLimit.
        text.handleReplaceBetween(index.limit, index.limit, insertion);
        index.limit += insertion.length();
        index.contextLimit += insertion.length();
    }
    // A lead surrogate at the end waits for its trail: transliterating it alone would split
    // the code point.
    if (index.limit > 0 && U16_IS_LEAD(text.charAt(index.limit - 1))) return;
    filteredTransliterate(text, index, TRUE, TRUE);
}

void Transliterator::transliterate(Replaceable& text, UTransPosition& index, UChar32 insertion,
                                   UErrorCode& status) const {
    transliterate(text, index, UnicodeString(insertion), status);
}

void Transliterator::transliterate(Replaceable& text, UTransPosition& index, UErrorCode& status) const {
    transliterate(text, index, UnicodeString(), status);
}

void Transliterator::finishTransliteration(Replaceable& text, UTransPosition& index) const {
    if (!positionIsValid(index, text.length())) return;
    // With incremental off, the driver moves start up to limit even where the subclass would have
    // waited for more text.
    filteredTransliterate(text, index, FALSE, TRUE);
}

void Transliterator::filteredTransliterate(Replaceable& text, UTransPosition& index, UBool incremental) const {
    filteredTransliterate(text, index, incremental, FALSE);
}

void Transliterator::filteredTransliterate(Replaceable& text, UTransPosition& index, UBool incremental,
                                           UBool rollback) const {
    if (filter_ == nullptr && !rollback) {
        handleTransliterate(text, index, incremental);
        return;
    }
    // index.limit is lent to each run in turn, so the end of the whole span is kept here and
    // adjusted as runs change length.
    int32_t globalLimit = index.limit;
    for (;;) {
        if (filter_ != nullptr) {
            UChar32 c;
            // With a filter for small letters and the text "12ab3", start moves to 2 and limit to
            // 4, giving the run "ab". On the next round start skips "3", both reach 5 and the loop
            // ends.
            while (index.start < globalLimit && !filter_->contains(c = text.char32At(index.start))) {
                index.start += U16_LENGTH(c);
            }
            index.limit = index.start;
            while (index.limit < globalLimit && filter_->contains(c = text.char32At(index.limit))) {
                index.limit += U16_LENGTH(c);
            }
        }
        if (index.start == index.limit) break;

        // A run followed by excluded text must be completed now, whatever the caller's mode.
        const UBool isIncrementalRun = index.limit < globalLimit ? FALSE : incremental;
        int32_t delta;
        if (rollback && isIncrementalRun) {
            const int32_t runStart = index.start;
            int32_t runLimit = index.limit;
            const int32_t runLength = runLimit - runStart;
            // The copy sits past contextLimit, where the subclass does not look. It keeps the
            // run's original characters for the case that a pass changes some of them and then
            // blocks.
            int32_t rollbackOrigin = text.length();
            text.copy(runStart, runLimit, rollbackOrigin);

            // Text before passStart is committed. From there to passLimit lies the input being
            // tried, uncommittedLength units long, and rollbackStart is where the same input
            // begins in the copy. These four must move together.
            int32_t passStart = runStart;
            int32_t rollbackStart = rollbackOrigin;
            int32_t passLimit = index.start;
            int32_t uncommittedLength = 0;
            int32_t totalDelta = 0;
            for (;;) {
                // After the last code point this reads just past the run. The index is still valid
                // because the copy, which is not empty, lies at or after it.
                const int32_t charLength = U16_LENGTH(text.char32At(passLimit));
                passLimit += charLength;
                if (passLimit > runLimit) break;
                uncommittedLength += charLength;
                index.limit = passLimit;
                handleTransliterate(text, index, TRUE);
                delta = index.limit - passLimit;
                if (index.start != index.limit) {
                    // The pass blocked: put the uncommitted input back as it was and retry
                    // with one more code point.
                    const int32_t rs = rollbackStart + delta - (index.limit - passStart);
                    // rs is the copy's position after this deletion. Take "ab" with its copy at 2,
                    // and a pass that turned "a" into "xy" and blocked: the text is "xybab", delta
                    // is 1, index.limit is 2, and rs is 2 + 1 - 2 = 1. Deleting "xy" leaves "bab",
                    // and copying the "a" at 1 to the front gives "abab" again.
                    text.handleReplaceBetween(passStart, index.limit, UnicodeString());
                    text.copy(rs, rs + uncommittedLength, passStart);
                    index.start = passStart;
                    index.limit = passLimit;
                    // Undoes the pass's own shift of contextLimit, since the text has its old
                    // length again.
                    index.contextLimit -= delta;
                } else {
                    passStart = passLimit = index.start;
                    // The copy moved by delta, and the committed input in it is now skipped. Had
                    // "a" become "xy" without blocking, rollbackStart would go from 2 to 2 + 1 + 1
                    // = 4, where "b" stands in "xybab".
                    rollbackStart += delta + uncommittedLength;
                    uncommittedLength = 0;
                    runLimit += delta;
                    totalDelta += delta;
                }
            }
            rollbackOrigin += totalDelta;
            globalLimit += totalDelta;
            // The copy moved by the sum of all committed changes. It must go before returning,
            // since it is not part of the caller's text. Input still blocked stays between start
            // and limit in its original form for the next call.
            text.handleReplaceBetween(rollbackOrigin, rollbackOrigin + runLength, UnicodeString());
            index.start = passStart;
        } else {
            const int32_t limit = index.limit;
            handleTransliterate(text, index, isIncrementalRun);
            delta = index.limit - limit;
            // Nothing may stay pending in a completed run; otherwise the next round would pick up
            // the same characters again.
            if (!isIncrementalRun && index.start != index.limit) index.start = index.limit;
            globalLimit += delta;
        }
        if (filter_ == nullptr || isIncrementalRun) break;
    }
    // Gives the caller back the end of the whole span, including excluded text after the last run.
    index.limit = globalLimit;
}

UnicodeString& Transliterator::toRules(UnicodeString& result, UBool escapeUnprintable) const {
    result.remove();
    result.append(UnicodeString(u"::"));
    if (escapeUnprintable) {
        // Steps by code point so that a surrogate pair is escaped or appended as one character.
        for (int32_t i = 0; i < ID_.length();) {
            const UChar32 c = ID_.char32At(i);
            if (!ORV_Utility::escapeUnprintable(result, c)) result.append(c);
            i += U16_LENGTH(c);
        }
    } else {
        result.append(ID_);
    }
    result.append(UChar(0x3B));
    return result;
}

void Transliterator::handleGetSourceSet(UnicodeSet& result) const { result.clear(); }

UnicodeSet& Transliterator::getTargetSet(UnicodeSet& result) const { return result.clear(); }

UnicodeSet& Transliterator::getSourceSet(UnicodeSet& result) const {
    // The subclass reports its set without regard to the filter, which is applied here. A filter
    // that is itself a UnicodeSet is intersected directly; any other kind first lists its matches
    // in a set.
    handleGetSourceSet(result);
    if (filter_ != nullptr) {
        const UnicodeSet* set = dynamic_cast<const UnicodeSet*>(filter_);
        if (set != nullptr) {
            result.retainAll(*set);
        } else {
            UnicodeSet matched;
            filter_->addMatchSetTo(matched);
            result.retainAll(matched);
        }
    }
    return result;
}

int32_t Transliterator::countElements() const {
    const CompoundTransliterator* compound = dynamic_cast<const CompoundTransliterator*>(this);
    return compound != nullptr ? compound->getCount() : 0;
}

const Transliterator& Transliterator::getElement(int32_t index, UErrorCode& status) const {
    if (U_FAILURE(status)) return *this;
    const CompoundTransliterator* compound = dynamic_cast<const CompoundTransliterator*>(this);
    // An object that is not a compound counts as its own single element here, although
    // countElements gives 0 for it.
    const int32_t count = compound != nullptr ? compound->getCount() : 1;
    if (index < 0 || index >= count) {
        status = U_ERR_INDEX_OUT_OF_BOUNDS;
        return *this;
    }
    return compound != nullptr ? compound->getTransliterator(index) : *this;
}

Transliterator* Transliterator::createInverse(UErrorCode& status) const {
    UParseError parseError;
    // Starts again from the ID alone, so a filter set later through adoptFilter is not carried
    // over.
    return createInstance(ID_, UTRANS_REVERSE, parseError, status);
}

Transliterator* Transliterator::createInstance(const UnicodeString& ID, UTransDirection dir, UErrorCode& status) {
    UParseError parseError;
    return createInstance(ID, dir, parseError, status);
}

Transliterator* Transliterator::createInstance(const UnicodeString& ID, UTransDirection dir,
                                               UParseError& parseError, UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    UnicodeString canonicalID;
    std::vector<TransliteratorIDParser::SingleID*> ids;
    UnicodeSet* globalFilter = nullptr;
    if (!TransliteratorIDParser::parseCompoundID(ID, dir, canonicalID, ids, globalFilter)) {
        status = U_ERR_INVALID_ID;
        return nullptr;
    }
    // Owns the filter from here on, so that the early returns below free it; release hands it to
    // the result at the end.
    std::unique_ptr<UnicodeSet> filterOwner(globalFilter);
    std::vector<Transliterator*> list;
    TransliteratorIDParser::instantiateList(ids, list, status);
    if (U_FAILURE(status)) return nullptr;

    Transliterator* t = nullptr;
    // A semicolon in the canonical ID forces a compound even around a single component; without
    // one, the component itself is returned.
    if (list.size() <= 1 && canonicalID.indexOf(UChar(0x3B)) < 0) {
        t = list.empty() ? nullptr : list[0];
    } else {
        t = new CompoundTransliterator(list, parseError, status);
        if (t == nullptr || U_FAILURE(status)) {
            for (Transliterator* each : list) delete each;
            delete t;
            if (U_SUCCESS(status)) status = U_ERR_MEMORY_ALLOCATION;
            return nullptr;
        }
    }
    if (t == nullptr) {
        if (U_SUCCESS(status)) status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    // Replaces the ID the object was built with, so that getID gives the canonical form of what
    // was asked for.
    t->setID(canonicalID);
    if (globalFilter != nullptr) t->adoptFilter(filterOwner.release());
    return t;
}

Transliterator* Transliterator::createFromRules(const UnicodeString& ID, const UnicodeString& rules,
                                                UTransDirection dir, UParseError& parseError, UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    TransliteratorParser parser;
    parser.parse(rules, dir, parseError, status);
    if (U_FAILURE(status)) return nullptr;

    // The parser splits the rules into ID blocks and blocks of rule data. The branches below take,
    // in turn, no blocks, one data block, one ID block, and any mixture, which needs a compound.
    std::vector<UnicodeString>& idBlocks = parser.idBlocks();
    std::vector<TransliterationRuleData*>& dataBlocks = parser.dataBlocks();
    Transliterator* t = nullptr;
    if (idBlocks.empty() && dataBlocks.empty()) {
        t = new NullTransliterator();
    } else if (idBlocks.empty() && dataBlocks.size() == 1) {
        t = new RuleBasedTransliterator(ID, dataBlocks[0], TRUE);
        if (t != nullptr) {
            // The new transliterator now holds the data, so the parser's list must let go of it.
            dataBlocks.clear();
            // A global filter before plain rules still confines them.
            t->adoptFilter(parser.orphanCompoundFilter());
        }
    } else if (idBlocks.size() == 1 && dataBlocks.empty()) {
        UnicodeString id;
        // createInstance takes a global filter only as part of the ID text, so the pattern goes in
        // front: "[a-z]" and the block "A-B" give "[a-z];A-B".
        if (parser.compoundFilter() != nullptr) {
            UnicodeString pattern;
            parser.compoundFilter()->toPattern(pattern, FALSE);
            id.append(pattern).append(UChar(0x3B));
        }
        id.append(idBlocks[0]);
        // The direction was already given to the parser, so its ID blocks are created forward.
        t = createInstance(id, UTRANS_FORWARD, parseError, status);
        if (t != nullptr) t->setID(ID);
        if (U_FAILURE(status)) return nullptr;
    } else {
        std::vector<Transliterator*> list;
        int32_t passNumber = 1;
        const size_t blockCount = idBlocks.size() > dataBlocks.size() ? idBlocks.size() : dataBlocks.size();
        size_t nextData = 0;
        // ID block i comes before data block i, and an empty ID block only holds the place. The ID
        // blocks "" and "A-B" with one data block give two rounds: the first adds %Pass1, the
        // second adds A-B.
        for (size_t i = 0; i < blockCount && U_SUCCESS(status); ++i) {
            if (i < idBlocks.size() && !idBlocks[i].isEmpty()) {
                Transliterator* part = createInstance(idBlocks[i], UTRANS_FORWARD, parseError, status);
                // createInstance returns null only with a failed status, so this break leads to
                // the cleanup after the loop.
                if (part == nullptr) break;
                if (dynamic_cast<NullTransliterator*>(part) != nullptr) {
                    delete part;
                } else {
                    list.push_back(part);
                }
            }
            if (nextData < dataBlocks.size()) {
                UnicodeString passID(u"%Pass");
                ORV_Utility::appendNumber(passID, passNumber++);
                Transliterator* pass = new RuleBasedTransliterator(passID, dataBlocks[nextData], TRUE);
                if (pass == nullptr) {
                    status = U_ERR_MEMORY_ALLOCATION;
                    break;
                }
                // The pass has taken this block; the null keeps the parser from holding it as
                // well.
                dataBlocks[nextData++] = nullptr;
                list.push_back(pass);
            }
        }
        if (U_SUCCESS(status)) {
            // passNumber is one past the last pass made, so the count of rule passes is one less.
            CompoundTransliterator* compound =
                new CompoundTransliterator(list, passNumber - 1, parseError, status);
            if (compound != nullptr && U_SUCCESS(status)) {
                compound->setID(ID);
                compound->adoptFilter(parser.orphanCompoundFilter());
                return compound;
            }
            delete compound;
            if (U_SUCCESS(status)) status = U_ERR_MEMORY_ALLOCATION;
            return nullptr;
        }
        for (Transliterator* each : list) delete each;
        return nullptr;
    }
    if (t == nullptr && U_SUCCESS(status)) status = U_ERR_MEMORY_ALLOCATION;
    return t;
}

namespace {

// Limits how much of an ID goes into a lookup key. With the 11 characters of "%Translit%%" a key
// has at most 200, which fits the buffer in bundleString.
constexpr int32_t kMaxDisplayIDLength = 189;

// The string under key in bundle, or an empty string.
UnicodeString bundleString(UResourceBundle* bundle, const UnicodeString& key) {
    char keyBuffer[256];
    // A key of 255 characters still leaves room for the closing NUL. Longer keys, and keys with
    // characters outside the invariant set, count as not found, just like a failed lookup.
    if (key.length() >= int32_t(sizeof(keyBuffer)) || !uprv_isInvariantUString(key.getBuffer(), key.length())) {
        return UnicodeString();
    }
    key.extract(0, key.length(), keyBuffer, int32_t(sizeof(keyBuffer)), UnicodeString::kInvariant);
    UErrorCode status = U_OK;
    int32_t length = 0;
    const UChar* s = ures_getStringByKeyWithFallback(bundle, keyBuffer, &length, &status);
    if (U_FAILURE(status) || s == nullptr) return UnicodeString();
    return UnicodeString(s, length);
}

// The name pattern's "{0,choice,...}" selects by the argument count (always 2 here): this
// picks the "2#" alternative, or takes the pattern whole when it has no choice, and fills in
// {1} and {2}.
UBool formatNamePattern(const UnicodeString& pattern, const UnicodeString& source, const UnicodeString& target,
                        UnicodeString& result) {
    UnicodeString body = pattern;
    const int32_t choice = pattern.indexOf(UnicodeString(u"{0,choice,"));
    if (choice >= 0) {
        const int32_t two = pattern.indexOf(UnicodeString(u"2#"), choice);
        if (two < 0) return FALSE;
        int32_t depth = 0;
        int32_t end = two + 2;
        // Nested braces are counted so that only the choice's own closing brace, or a bar outside
        // braces, ends the alternative. For "{0,choice,0#|1#{1}|2#{1} to {2}}" the body is "{1} to
        // {2}", and with "Latin" and "Greek" the result is "Latin to Greek".
        for (; end < pattern.length(); ++end) {
            const UChar c = pattern.charAt(end);
            if (c == u'{') ++depth;
            if (c == u'}' && depth-- == 0) break;
            if (c == u'|' && depth == 0) break;
        }
        body = UnicodeString(pattern, two + 2, end - two - 2);
    }
    result.remove();
    for (int32_t i = 0; i < body.length(); ++i) {
        // Inserted names go straight to result and are not scanned again, so braces in a name do
        // no harm. Any other brace in the body makes the pattern unusable, and result may then
        // hold a partial text that the caller has to replace.
        if (body.charAt(i) == u'{' && i + 2 < body.length() && body.charAt(i + 2) == u'}' &&
            (body.charAt(i + 1) == u'1' || body.charAt(i + 1) == u'2')) {
            result.append(body.charAt(i + 1) == u'1' ? source : target);
            i += 2;
        } else if (body.charAt(i) == u'{' || body.charAt(i) == u'}') {
            return FALSE;
        } else {
            result.append(body.charAt(i));
        }
    }
    return TRUE;
}

}  // namespace

UnicodeString& Transliterator::getDisplayName(const UnicodeString& ID, UnicodeString& result) {
    return getDisplayName(ID, Locale::getDefault(), result);
}

UnicodeString& Transliterator::getDisplayName(const UnicodeString& ID, const Locale& inLocale,
                                              UnicodeString& result) {
    UnicodeString source, target, variant;
    UBool sawSource = FALSE;
    TransliteratorIDParser::IDtoSTV(ID, source, target, variant, sawSource);
    // Cleared only after the ID has been split, as the caller may pass the same string for both.
    result.remove();
    if (target.isEmpty()) return result;
    // With the slash in front, the variant can be appended as it stands, and an empty one adds
    // nothing: "Any", "Hex" and "C" give "Any-Hex/C".
    if (!variant.isEmpty()) variant.insert(0, UChar(0x2F));

    UnicodeString canonical = source;
    canonical.append(UChar(0x2D)).append(target).append(variant);

    UErrorCode status = U_OK;
    UResourceBundle* bundle = ures_open("orvdt48l-translit", inLocale.getName(), &status);
    if (U_SUCCESS(status) && bundle != nullptr) {
        if (uprv_isInvariantUString(canonical.getBuffer(), canonical.length())) {
            UnicodeString key(u"%Translit%%");
            key.append(canonical, 0, kMaxDisplayIDLength);
            // A name stored for the complete ID wins over one put together from its parts.
            UnicodeString name = bundleString(bundle, key);
            if (!name.isEmpty()) {
                ures_close(bundle);
                return result = name;
            }
        }
        const UnicodeString pattern = bundleString(bundle, UnicodeString(u"TransliteratorNamePattern"));
        if (!pattern.isEmpty()) {
            // Source and target are looked up separately, and a part without a localized name
            // keeps its raw form, so one missing entry does not spoil the whole name.
            UnicodeString localSource = bundleString(bundle, UnicodeString(u"%Translit%") + source);
            UnicodeString localTarget = bundleString(bundle, UnicodeString(u"%Translit%") + target);
            if (localSource.isEmpty()) localSource = source;
            if (localTarget.isEmpty()) localTarget = target;
            if (formatNamePattern(pattern, localSource, localTarget, result)) {
                result.append(variant);
                ures_close(bundle);
                return result;
            }
        }
    }
    // Reached when the bundle did not open or gave no usable name. The assignment below also
    // discards whatever a failed formatNamePattern left in result.
    if (bundle != nullptr) ures_close(bundle);
    return result = canonical;
}

ORV_NAMESPACE_END
