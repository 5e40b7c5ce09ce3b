// The registry and the static registry operations of Transliterator (see transreg.h). One
// mutex guards the registry; the registry is made on first use and freed by clean-up.
#include "transreg.h"

#include "anytrans.h"
#include "brktrans.h"
#include "casetrn.h"
#include "cpdtrans.h"
#include "esctrn.h"
#include "name2uni.h"
#include "nortrans.h"
#include "titletrn.h"
#include "uni2name.h"
#include "unesctrn.h"
#include "nultrans.h"
#include "orvutility.h"
#include "rbt.h"
#include "rbt_data.h"
#include "rbt_pars.h"
#include "remtrans.h"
#include "strenum.h"
#include "tridpars.h"
#include "ucasemap.h"
#include "ucln_in.h"
#include "umutex.h"
#include "ures.h"
#include "uinvchar.h"
#include "uscript.h"

// Turns transliterator IDs into transliterators and answers queries about which sources, targets
// and variants are listed. Data rules, aliases, prototypes and factories are stored as entries
// under case-folded IDs, beside a separate listing of visible IDs. A lookup either builds an
// object at once or hands back a TransliteratorAlias, which createBasicInstance resolves after
// releasing the lock. Rule text is parsed in that unlocked stage, and reget then stores the result
// in the entry, so later lookups skip the parse. The public Transliterator functions take
// gRegistryMutex and call ensureRegistry before using the shared registry, whose own methods do no
// locking.
ORV_NAMESPACE_BEGIN

class TransliteratorEntry : public UMemory {
public:
    // The type decides which fields are read: both RULES types use stringArg and direction,
    // PROTOTYPE uses prototype, RBT_DATA uses data, COMPOUND_RBT uses stringArg, dataVector and
    // compoundFilter, ALIAS uses stringArg and compoundFilter, and FACTORY uses factory and
    // context. The RULES types are temporary, since reget changes them to one of the others after
    // the parse.
    enum Type { RULES_FORWARD, RULES_REVERSE, PROTOTYPE, RBT_DATA, COMPOUND_RBT, ALIAS, FACTORY };
    Type entryType = ALIAS;
    // Holds rule text, the ID an alias stands for, or the ID blocks of a compound, depending on
    // entryType. In a compound, each 0xFFFF marks the place of one element of dataVector.
    UnicodeString stringArg;
    UTransDirection direction = UTRANS_FORWARD;
    UnicodeSet* compoundFilter = nullptr;
    Transliterator* prototype = nullptr;
    TransliterationRuleData* data = nullptr;
    std::vector<TransliterationRuleData*> dataVector;
    Transliterator::Factory factory = nullptr;
    Transliterator::Token context{};

    // The entry owns its prototype, rule data and filter, so deleting or replacing an entry frees
    // them.
    ~TransliteratorEntry() { clear(); }
    // The pointers are reset as well as freed because reget clears a live entry and then refills
    // it; a stale pointer would be freed again by the destructor. The type, stringArg and
    // direction are left as they were, so the caller has to set what the new type needs.
    void clear() {
        delete prototype;
        prototype = nullptr;
        delete data;
        data = nullptr;
        for (TransliterationRuleData* d : dataVector) delete d;
        dataVector.clear();
        delete compoundFilter;
        compoundFilter = nullptr;
    }
};

// ---- aliases ----

TransliteratorAlias::TransliteratorAlias(const UnicodeString& aliasID, const UnicodeSet* compoundFilter)
    : aliasesOrRules_(aliasID),
      compoundFilter_(compoundFilter != nullptr ? compoundFilter->clone() : nullptr),
      direction_(UTRANS_FORWARD),
      type_(SIMPLE) {}

// Takes over the transliterators in adopted, but clones the filter, which stays with the caller.
// The blocks in idBlocks are separated by 0xFFFF, and create puts one adopted pass at each
// separator.
TransliteratorAlias::TransliteratorAlias(const UnicodeString& ID, const UnicodeString& idBlocks,
                                         std::vector<Transliterator*>& adopted, const UnicodeSet* compoundFilter)
    : ID_(ID),
      aliasesOrRules_(idBlocks),
      transes_(adopted),
      compoundFilter_(compoundFilter != nullptr ? compoundFilter->clone() : nullptr),
      direction_(UTRANS_FORWARD),
      type_(COMPOUND) {
    // Emptying the caller's vector completes the transfer, so that only this alias deletes the
    // passes.
    adopted.clear();
}

// Keeps the rules unparsed. Such an alias is resolved through parse and the registry's reget,
// while create returns null for it.
TransliteratorAlias::TransliteratorAlias(const UnicodeString& theID, const UnicodeString& rules,
                                         UTransDirection dir)
    : ID_(theID), aliasesOrRules_(rules), compoundFilter_(nullptr), direction_(dir), type_(RULES) {}

// Passes that create has handed over are null by now, so this frees just those still held, for
// example after a block failed to build.
TransliteratorAlias::~TransliteratorAlias() {
    for (Transliterator* t : transes_) delete t;
    delete compoundFilter_;
}

// Meant for a RULES alias, because for the other types the stored text is IDs, not rules. The
// results stay in the parser until reget takes them.
void TransliteratorAlias::parse(TransliteratorParser& parser, UParseError& parseError, UErrorCode& status) const {
    parser.parse(aliasesOrRules_, direction_, parseError, status);
}

// Builds the real transliterator of a SIMPLE or COMPOUND alias. It must run without gRegistryMutex
// held, since createInstance looks up further IDs and that path takes the same mutex. A COMPOUND
// alias can be used once only, because its passes move into the result.
Transliterator* TransliteratorAlias::create(UParseError& parseError, UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    Transliterator* t = nullptr;
    if (type_ == SIMPLE) {
        t = Transliterator::createInstance(aliasesOrRules_, UTRANS_FORWARD, parseError, status);
        // The alias keeps its own filter and deletes it later, so the new transliterator gets a
        // clone.
        if (t != nullptr && compoundFilter_ != nullptr) t->adoptFilter(compoundFilter_->clone());
        return t;
    }
    if (type_ != COMPOUND) return nullptr;
    std::vector<Transliterator*> list;
    size_t nextPass = 0;
    // Counts the rule passes alone, taken before they are moved out. With text A, marker, B and
    // one pass, the list ends up with three parts but passCount is 1.
    const int32_t passCount = int32_t(transes_.size());
    int32_t blockStart = 0;
    // Interleaves ID blocks and rule passes. For the text A, 0xFFFF, B with one pass, the first
    // round adds A and then the pass, and the second finds no marker, adds B and stops. An empty
    // block, as between two adjacent markers, adds nothing, so two passes can follow each other
    // directly.
    for (;;) {
        const int32_t marker = aliasesOrRules_.indexOf(UChar(0xFFFF), blockStart);
        const int32_t blockLimit = marker < 0 ? aliasesOrRules_.length() : marker;
        if (blockLimit > blockStart) {
            UnicodeString block(aliasesOrRules_, blockStart, blockLimit - blockStart);
            Transliterator* part = Transliterator::createInstance(block, UTRANS_FORWARD, parseError, status);
            if (part == nullptr) break;
            list.push_back(part);
        }
        // The test comes after the block is added, so that text behind the last marker is still
        // used.
        if (marker < 0) break;
        if (nextPass < transes_.size()) {
            list.push_back(transes_[nextPass]);
            // Nulling the slot hands the pass to the list; otherwise both the list's owner and the
            // alias destructor would delete it.
            transes_[nextPass++] = nullptr;
        }
        blockStart = marker + 1;
    }
    // Passes left over when there are fewer markers than passes go at the end, in order.
    while (U_SUCCESS(status) && nextPass < transes_.size()) {
        list.push_back(transes_[nextPass]);
        transes_[nextPass++] = nullptr;
    }
    if (U_SUCCESS(status)) {
        CompoundTransliterator* compound = new CompoundTransliterator(list, passCount, parseError, status);
        if (compound == nullptr) {
            status = U_ERR_MEMORY_ALLOCATION;
        } else if (U_SUCCESS(status)) {
            // The compound takes the ID that was asked for, in place of one derived from its
            // parts.
            compound->setID(ID_);
            if (compoundFilter_ != nullptr) compound->adoptFilter(compoundFilter_->clone());
            return compound;
        } else {
            delete compound;
            return nullptr;
        }
    }
    // Reached when a part failed or the compound could not be allocated, so the list still owns
    // its parts. Passes not yet moved into it are freed by the alias destructor.
    for (Transliterator* each : list) delete each;
    return nullptr;
}

// ---- the registry ----

UnicodeString TransliteratorRegistry::key(const UnicodeString& s) {
    // Folding a copy makes lookups ignore case, so Latin-Greek and LATIN-greek reach the same
    // entry, while the caller's spelling remains available for display.
    UnicodeString k(s);
    k.foldCase(U_FOLD_CASE_DEFAULT);
    return k;
}

TransliteratorRegistry::TransliteratorRegistry(UErrorCode&) {}

TransliteratorRegistry::~TransliteratorRegistry() {
    // Deleting an entry also frees the prototype, rule data and filter it owns.
    for (auto& e : registry_) delete e.second;
}

namespace {

// The names a source or target falls back to, in order: the name, its truncations at the
// last "_" (a locale: "ru_RU", then "ru"), then the script it names ("ru" names Cyrillic,
// "Grek" Greek) when that is another name.
std::vector<UnicodeString> fallbackNames(const UnicodeString& name) {
    std::vector<UnicodeString> names{name};
    // Each round cuts the name added last, so zh_Hant_TW gives zh_Hant and then zh. Requiring cut
    // to be above 0 ends the loop at a leading underscore and keeps an empty name out of the list.
    for (int32_t cut = name.lastIndexOf(UChar(0x5F)); cut > 0; cut = names.back().lastIndexOf(UChar(0x5F))) {
        names.push_back(UnicodeString(name, 0, cut));
    }
    // The script lookup needs a char string, so names with characters outside the invariant set
    // skip it. The limit of 60 leaves room in the 64-char buffer for the terminating NUL.
    if (name.isEmpty() || name.length() > 60 || !uprv_isInvariantUString(name.getBuffer(), name.length())) {
        return names;
    }
    char buffer[64];
    name.extract(0, name.length(), buffer, int32_t(sizeof(buffer)), UnicodeString::kInvariant);
    UScriptCode codes[10];
    UErrorCode ec = U_OK;
    // Where a name maps to several scripts, only the first code is used. A failed lookup is not an
    // error for the caller: the names gathered so far are returned.
    const int32_t n = uscript_getCode(buffer, codes, 10, &ec);
    if (U_SUCCESS(ec) && n > 0 && uscript_getName(codes[0]) != nullptr) {
        const UnicodeString script(uscript_getName(codes[0]), -1, UnicodeString::kInvariant);
        UBool seen = FALSE;
        // The comparison ignores case, as the registry keys do, so a name that already is the
        // script's name, such as latin, does not cause a second lookup of the same key.
        for (const UnicodeString& s : names) seen = seen || s.caseCompare(script, U_FOLD_CASE_DEFAULT) == 0;
        if (!seen) names.push_back(script);
    }
    return names;
}

}  // namespace

// Looks up exactly one combination, with no fallback. STVtoID puts the parts into the same form
// that registerEntry uses for its keys, so both sides must keep building keys in this way.
TransliteratorEntry* TransliteratorRegistry::findSTV(const UnicodeString& source, const UnicodeString& target,
                                                     const UnicodeString& variant) {
    UnicodeString id;
    TransliteratorIDParser::STVtoID(source, target, variant, id);
    auto it = registry_.find(key(id));
    return it == registry_.end() ? nullptr : it->second;
}

// Tries the exact ID first, then the fallback names. For source ru_RU, target Latin and variant
// BGN the order is ru_RU, ru and Cyrillic to Latin with BGN, then the same three without a
// variant. The first hit wins, and null means that no combination is registered.
TransliteratorEntry* TransliteratorRegistry::find(const UnicodeString& ID) {
    UnicodeString source, target, variant;
    UBool sawSource;
    TransliteratorIDParser::IDtoSTV(ID, source, target, variant, sawSource);
    TransliteratorEntry* entry = findSTV(source, target, variant);
    if (entry != nullptr) return entry;
    // Then the fallback names: with the variant first, then without it, the target's names
    // outside, the source's inside.
    const std::vector<UnicodeString> sources = fallbackNames(source);
    const std::vector<UnicodeString> targets = fallbackNames(target);
    // Pass 0 keeps the variant and pass 1 drops it. Without a variant both would try the same IDs,
    // so the loop starts at 1.
    for (int pass = variant.isEmpty() ? 1 : 0; pass < 2; ++pass) {
        const UnicodeString& v = pass == 0 ? variant : UnicodeString();
        for (const UnicodeString& t : targets) {
            for (const UnicodeString& s : sources) {
                // This exact combination was already tried before the loops.
                if (s == source && t == target && v == variant) continue;
                entry = findSTV(s, t, v);
                if (entry != nullptr) return entry;
            }
        }
    }
    return nullptr;
}

// Gives one of three results: a transliterator, null with aliasReturn set, or null with neither.
// The last, with no error in status, means that the ID is unknown. The caller owns whatever comes
// back and has to resolve an alias after releasing the lock.
Transliterator* TransliteratorRegistry::get(const UnicodeString& ID, TransliteratorAlias*& aliasReturn,
                                            UErrorCode& status) {
    TransliteratorEntry* entry = find(ID);
    return entry == nullptr ? nullptr : instantiateEntry(ID, entry, aliasReturn, status);
}

// Second step for rule entries, called with the parser that has just read their text. The entry is
// looked up afresh because the lock was free during the parse: it may have been removed, or
// another thread may have stored its own result already. In the latter case the entry is used as
// it stands and this parser's output is not taken.
Transliterator* TransliteratorRegistry::reget(const UnicodeString& ID, TransliteratorParser& parser,
                                              TransliteratorAlias*& aliasReturn, UErrorCode& status) {
    TransliteratorEntry* entry = find(ID);
    if (entry == nullptr) return nullptr;
    if (entry->entryType == TransliteratorEntry::RULES_FORWARD ||
        entry->entryType == TransliteratorEntry::RULES_REVERSE) {
        std::vector<UnicodeString>& idBlocks = parser.idBlocks();
        std::vector<TransliterationRuleData*>& dataBlocks = parser.dataBlocks();
        // Drops what the entry owned before its type changes. The assignments below then move
        // ownership from the parser to the entry.
        entry->clear();
        // Rules that yield neither ID blocks nor data change nothing in the text, so the entry
        // becomes an alias of Any-Null.
        if (idBlocks.empty() && dataBlocks.empty()) {
            entry->entryType = TransliteratorEntry::ALIAS;
            entry->stringArg = UnicodeString(u"Any-Null");
        } else if (idBlocks.empty() && dataBlocks.size() == 1) {
            entry->entryType = TransliteratorEntry::RBT_DATA;
            entry->data = dataBlocks[0];
            // Clearing the parser's list gives up its claim on the data, which the entry now owns.
            dataBlocks.clear();
        } else if (idBlocks.size() == 1 && dataBlocks.empty()) {
            entry->entryType = TransliteratorEntry::ALIAS;
            entry->stringArg = idBlocks[0];
            entry->compoundFilter = parser.orphanCompoundFilter();
        } else {
            entry->entryType = TransliteratorEntry::COMPOUND_RBT;
            entry->compoundFilter = parser.orphanCompoundFilter();
            entry->stringArg.remove();
            const size_t limit = idBlocks.size() > dataBlocks.size() ? idBlocks.size() : dataBlocks.size();
            size_t nextData = 0;
            // Writes the blocks in the form that TransliteratorAlias::create reads. ID blocks NFD
            // and NFC with one data block give NFD, 0xFFFF, NFC: the first round appends NFD and
            // the marker, the second only NFC. The number of markers equals the size of
            // dataVector.
            for (size_t i = 0; i < limit; ++i) {
                if (i < idBlocks.size() && !idBlocks[i].isEmpty()) entry->stringArg.append(idBlocks[i]);
                if (nextData < dataBlocks.size()) {
                    entry->dataVector.push_back(dataBlocks[nextData]);
                    // Each block belongs to the entry from here on, so the parser's pointer is
                    // nulled.
                    dataBlocks[nextData++] = nullptr;
                    entry->stringArg.append(UChar(0xFFFF));
                }
            }
            dataBlocks.clear();
        }
    }
    return instantiateEntry(ID, entry, aliasReturn, status);
}

// Returns an object for RBT_DATA, PROTOTYPE and FACTORY entries. For the other types it returns
// null and sets aliasReturn, because finishing them means parsing or creating other IDs, which
// must wait until the lock is released.
Transliterator* TransliteratorRegistry::instantiateEntry(const UnicodeString& ID, TransliteratorEntry* entry,
                                                         TransliteratorAlias*& aliasReturn, UErrorCode& status) {
    Transliterator* t = nullptr;
    switch (entry->entryType) {
        case TransliteratorEntry::RBT_DATA:
            t = new RuleBasedTransliterator(ID, entry->data);
            break;
        case TransliteratorEntry::PROTOTYPE:
            // The prototype stays in the registry, and each request gets its own clone.
            t = entry->prototype->clone();
            break;
        case TransliteratorEntry::ALIAS:
            aliasReturn = new TransliteratorAlias(entry->stringArg, entry->compoundFilter);
            if (aliasReturn == nullptr) status = U_ERR_MEMORY_ALLOCATION;
            return nullptr;
        case TransliteratorEntry::FACTORY:
            t = entry->factory(ID, entry->context);
            break;
        case TransliteratorEntry::COMPOUND_RBT: {
            // Makes one transliterator per data block, named with PASS_STRING and a number from 1,
            // in the order of the markers in stringArg. The alias constructor takes them over and
            // empties this vector.
            std::vector<Transliterator*> passes;
            int32_t passNumber = 1;
            for (TransliterationRuleData* data : entry->dataVector) {
                UnicodeString passID(CompoundTransliterator::PASS_STRING);
                ORV_Utility::appendNumber(passID, passNumber++);
                Transliterator* pass = new RuleBasedTransliterator(passID, data);
                if (pass == nullptr) {
                    for (Transliterator* p : passes) delete p;
                    status = U_ERR_MEMORY_ALLOCATION;
                    return nullptr;
                }
                passes.push_back(pass);
            }
            aliasReturn = new TransliteratorAlias(ID, entry->stringArg, passes, entry->compoundFilter);
            if (aliasReturn == nullptr) {
                for (Transliterator* p : passes) delete p;
                status = U_ERR_MEMORY_ALLOCATION;
            }
            return nullptr;
        }
        case TransliteratorEntry::RULES_FORWARD:
        case TransliteratorEntry::RULES_REVERSE:
            aliasReturn = new TransliteratorAlias(ID, entry->stringArg, entry->direction);
            if (aliasReturn == nullptr) status = U_ERR_MEMORY_ALLOCATION;
            return nullptr;
    }
    // Also covers a factory or a clone that returned null, which is therefore reported as a memory
    // error.
    if (t == nullptr) status = U_ERR_MEMORY_ALLOCATION;
    return t;
}

// Adds a visible ID to the source, target and variant listing, keyed by folded names. The spelling
// registered first is kept for display, and a variant already present in another case is not added
// again.
void TransliteratorRegistry::registerSTV(const UnicodeString& source, const UnicodeString& target,
                                         const UnicodeString& variant) {
    Sources& sources = targetsBySource_[key(source)];
    if (sources.name.isEmpty()) sources.name = source;
    Targets& targets = sources.targets[key(target)];
    if (targets.name.isEmpty()) targets.name = target;
    for (const UnicodeString& v : targets.variants) {
        if (v.caseCompare(variant, U_FOLD_CASE_DEFAULT) == 0) return;
    }
    if (variant.isEmpty()) {
        // The empty variant goes to the front, so a listing that holds BGN becomes empty, BGN, and
        // index 0 is the plain form whenever there is one.
        targets.variants.insert(targets.variants.begin(), variant);
    } else {
        targets.variants.push_back(variant);
    }
}

// Takes one variant out of the listing and ignores names that are not there. It leaves registry_
// alone, so an ID that is merely hidden can still be created.
void TransliteratorRegistry::removeSTV(const UnicodeString& source, const UnicodeString& target,
                                       const UnicodeString& variant) {
    auto s = targetsBySource_.find(key(source));
    if (s == targetsBySource_.end()) return;
    auto t = s->second.targets.find(key(target));
    if (t == s->second.targets.end()) return;
    std::vector<UnicodeString>& variants = t->second.variants;
    for (size_t i = 0; i < variants.size(); ++i) {
        if (variants[i].caseCompare(variant, U_FOLD_CASE_DEFAULT) == 0) {
            variants.erase(variants.begin() + int32_t(i));
            break;
        }
    }
    // Empty levels are pruned from the inside out, so the source and target counts include only
    // names that still have a listed variant.
    if (variants.empty()) s->second.targets.erase(t);
    if (s->second.targets.empty()) targetsBySource_.erase(s);
}

// Stores an entry under its normalised ID and takes ownership of it, deleting any entry it
// replaces. The three structures are updated together here: registry_ for lookup, and
// availableIDs_ and targetsBySource_ for listing visible IDs.
void TransliteratorRegistry::registerEntry(const UnicodeString& ID, TransliteratorEntry* adopted, UBool visible) {
    UnicodeString source, target, variant, id;
    UBool sawSource;
    TransliteratorIDParser::IDtoSTV(ID, source, target, variant, sawSource);
    TransliteratorIDParser::STVtoID(source, target, variant, id);
    const UnicodeString k = key(id);
    auto it = registry_.find(k);
    if (it != registry_.end()) {
        delete it->second;
        it->second = adopted;
    } else {
        registry_[k] = adopted;
    }
    auto listed = availableIDs_.begin();
    for (; listed != availableIDs_.end(); ++listed) {
        if (listed->caseCompare(id, U_FOLD_CASE_DEFAULT) == 0) break;
    }
    if (visible) {
        registerSTV(source, target, variant);
        // An ID that is registered again keeps its old place and spelling in the list.
        if (listed == availableIDs_.end()) availableIDs_.push_back(id);
    } else {
        // Registering an ID again as invisible also withdraws an earlier visible listing.
        removeSTV(source, target, variant);
        if (listed != availableIDs_.end()) availableIDs_.erase(listed);
    }
}

// Adopts the prototype, even when it fails, and registers it under the prototype's own ID. An
// error already in status does not stop it, which ensureRegistry relies on.
void TransliteratorRegistry::put(Transliterator* adoptedProto, UBool visible, UErrorCode& status) {
    TransliteratorEntry* entry = new TransliteratorEntry();
    if (entry == nullptr) {
        delete adoptedProto;
        status = U_ERR_MEMORY_ALLOCATION;
        return;
    }
    entry->entryType = TransliteratorEntry::PROTOTYPE;
    entry->prototype = adoptedProto;
    registerEntry(adoptedProto->getID(), entry, visible);
}

void TransliteratorRegistry::put(const UnicodeString& ID, Transliterator::Factory factory,
                                 Transliterator::Token context, UBool visible, UErrorCode& status) {
    TransliteratorEntry* entry = new TransliteratorEntry();
    if (entry == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return;
    }
    entry->entryType = TransliteratorEntry::FACTORY;
    entry->factory = factory;
    entry->context = context;
    registerEntry(ID, entry, visible);
}

void TransliteratorRegistry::put(const UnicodeString& ID, const UnicodeString& rules, UTransDirection dir,
                                 UBool visible, UErrorCode& status) {
    TransliteratorEntry* entry = new TransliteratorEntry();
    if (entry == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return;
    }
    // The rules are stored unparsed, so errors in them show up when the ID is first created, not
    // here.
    entry->entryType = dir == UTRANS_FORWARD ? TransliteratorEntry::RULES_FORWARD : TransliteratorEntry::RULES_REVERSE;
    entry->stringArg = rules;
    entry->direction = dir;
    registerEntry(ID, entry, visible);
}

void TransliteratorRegistry::put(const UnicodeString& ID, const UnicodeString& alias, UBool visible,
                                 UErrorCode& status) {
    TransliteratorEntry* entry = new TransliteratorEntry();
    if (entry == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return;
    }
    entry->entryType = TransliteratorEntry::ALIAS;
    entry->stringArg = alias;
    registerEntry(ID, entry, visible);
}

// Removes the exact ID only. No fallback is used, so removing ru_RU-Latin does not touch ru-Latin.
// An unknown ID is ignored.
void TransliteratorRegistry::remove(const UnicodeString& ID) {
    UnicodeString source, target, variant, id;
    UBool sawSource;
    TransliteratorIDParser::IDtoSTV(ID, source, target, variant, sawSource);
    TransliteratorIDParser::STVtoID(source, target, variant, id);
    auto it = registry_.find(key(id));
    if (it != registry_.end()) {
        delete it->second;
        registry_.erase(it);
    }
    removeSTV(source, target, variant);
    for (auto listed = availableIDs_.begin(); listed != availableIDs_.end(); ++listed) {
        if (listed->caseCompare(id, U_FOLD_CASE_DEFAULT) == 0) {
            availableIDs_.erase(listed);
            break;
        }
    }
}

int32_t TransliteratorRegistry::countAvailableIDs() const { return int32_t(availableIDs_.size()); }

// An index out of range gives the first ID, and an empty list gives an empty string. The reference
// points into the list, so callers copy it while they hold the lock.
const UnicodeString& TransliteratorRegistry::getAvailableID(int32_t index) const {
    static const UnicodeString empty;
    if (availableIDs_.empty()) return empty;
    if (index < 0 || index >= int32_t(availableIDs_.size())) index = 0;
    return availableIDs_[size_t(index)];
}

int32_t TransliteratorRegistry::countAvailableSources() const { return int32_t(targetsBySource_.size()); }

UnicodeString& TransliteratorRegistry::getAvailableSource(int32_t index, UnicodeString& result) const {
    result.remove();
    // The container is walked because it has no access by position; the index counts down and the
    // name is returned when it reaches 0. A negative or too large index leaves the result empty.
    for (const auto& s : targetsBySource_) {
        if (index-- == 0) return result = s.second.name;
    }
    return result;
}

int32_t TransliteratorRegistry::countAvailableTargets(const UnicodeString& source) const {
    auto s = targetsBySource_.find(key(source));
    return s == targetsBySource_.end() ? 0 : int32_t(s->second.targets.size());
}

UnicodeString& TransliteratorRegistry::getAvailableTarget(int32_t index, const UnicodeString& source,
                                                          UnicodeString& result) const {
    result.remove();
    auto s = targetsBySource_.find(key(source));
    if (s == targetsBySource_.end()) return result;
    for (const auto& t : s->second.targets) {
        if (index-- == 0) return result = t.second.name;
    }
    return result;
}

int32_t TransliteratorRegistry::countAvailableVariants(const UnicodeString& source,
                                                       const UnicodeString& target) const {
    auto s = targetsBySource_.find(key(source));
    if (s == targetsBySource_.end()) return 0;
    auto t = s->second.targets.find(key(target));
    return t == s->second.targets.end() ? 0 : int32_t(t->second.variants.size());
}

// An empty result is ambiguous: it can be the plain form, whose variant is empty, or an unknown
// name or index. countAvailableVariants tells them apart.
UnicodeString& TransliteratorRegistry::getAvailableVariant(int32_t index, const UnicodeString& source,
                                                           const UnicodeString& target,
                                                           UnicodeString& result) const {
    result.remove();
    auto s = targetsBySource_.find(key(source));
    if (s == targetsBySource_.end()) return result;
    auto t = s->second.targets.find(key(target));
    if (t == s->second.targets.end() || index < 0 || index >= int32_t(t->second.variants.size())) return result;
    return result = t->second.variants[size_t(index)];
}

// ---- the process-wide registry ----

namespace {

UMutex gRegistryMutex;
TransliteratorRegistry* gRegistry = nullptr;

// Resetting the pointer lets ensureRegistry build a new registry if the library is used again
// after clean-up. The ID parser's own stored state is dropped at the same time.
UBool transliteratorCleanup() {
    delete gRegistry;
    gRegistry = nullptr;
    TransliteratorIDParser::cleanup();
    return TRUE;
}

// The rule-based IDs of the data: rules (parsed on first use) and aliases. Missing data leaves
// only the built-in transliterators.
void registerDataIDs(TransliteratorRegistry& registry, UErrorCode& status) {
    // Kept apart from the caller's status so that a problem in the data ends this loop without
    // making ensureRegistry fail.
    UErrorCode bundleStatus = U_OK;
    UResourceBundle* bundle = ures_open("orvdt48l-translit", "root", &bundleStatus);
    UResourceBundle* ids = ures_getByKey(bundle, "RuleBasedTransliteratorIDs", nullptr, &bundleStatus);
    UResourceBundle* entry = nullptr;
    UResourceBundle* kind = nullptr;
    while (U_SUCCESS(bundleStatus) && U_SUCCESS(status) && ures_hasNext(ids)) {
        // The handles entry and kind are passed back in to be reused in each round, so one close
        // for each after the loop is enough.
        entry = ures_getNextResource(ids, entry, &bundleStatus);
        if (U_FAILURE(bundleStatus)) break;
        const UnicodeString id(ures_getKey(entry), -1, UnicodeString::kInvariant);
        kind = ures_getByIndex(entry, 0, kind, &bundleStatus);
        const char* kindName = ures_getKey(kind);
        if (U_FAILURE(bundleStatus) || kindName == nullptr) break;
        int32_t length = 0;
        // The first letter of the key selects the kind: a for an alias, f for listed rules and i
        // for rules that can be created but are not listed. Other keys are skipped.
        if (kindName[0] == 'a') {
            const UChar* alias = ures_getString(kind, &length, &bundleStatus);
            if (U_SUCCESS(bundleStatus)) registry.put(id, UnicodeString(alias, length), TRUE, status);
        } else if (kindName[0] == 'f' || kindName[0] == 'i') {
            const UChar* rules = ures_getStringByKey(kind, "resource", &length, &bundleStatus);
            // The rule text is copied together with its length before the next call overwrites
            // length.
            const UnicodeString ruleText(rules, length);
            const UChar* direction = ures_getStringByKey(kind, "direction", &length, &bundleStatus);
            if (U_SUCCESS(bundleStatus)) {
                // Only the first letter counts: a direction starting with F is forward, and
                // anything else, an empty string included, is reverse.
                const UTransDirection dir = (length > 0 && direction[0] == u'F') ? UTRANS_FORWARD : UTRANS_REVERSE;
                registry.put(id, ruleText, dir, kindName[0] == 'f', status);
            }
        }
    }
    ures_close(kind);
    ures_close(entry);
    ures_close(ids);
    ures_close(bundle);
}

// Creates the registry and its built-in entries; called with gRegistryMutex held.
UBool ensureRegistry(UErrorCode& status) {
    // An existing registry is enough, whatever status says on entry.
    if (gRegistry != nullptr) return TRUE;
    if (U_FAILURE(status)) return FALSE;
    TransliteratorRegistry* registry = new TransliteratorRegistry(status);
    Transliterator* prototypes[] = {new NullTransliterator(),       new LowercaseTransliterator(),
                                    new UppercaseTransliterator(),  new TitlecaseTransliterator(),
                                    new UnicodeNameTransliterator(), new NameUnicodeTransliterator(),
                                    new BreakTransliterator()};
    const int32_t prototypeCount = int32_t(sizeof(prototypes) / sizeof(prototypes[0]));
    UBool allMade = registry != nullptr;
    // Checks the whole set first, so that a failed allocation can be undone in one place before
    // the registry owns any prototype.
    for (Transliterator* p : prototypes) allMade = allMade && p != nullptr;
    if (!allMade) {
        delete registry;
        for (Transliterator* p : prototypes) delete p;
        status = U_ERR_MEMORY_ALLOCATION;
        return FALSE;
    }
    // Data IDs come first, so a built-in registered below under the same ID replaces the data's
    // entry. The steps here work on the local registry: the public register functions would lock
    // gRegistryMutex a second time in the same thread.
    registerDataIDs(*registry, status);
    // The last prototype (word-break insertion) is for rules only, not listed.
    for (int32_t i = 0; i < prototypeCount; ++i) registry->put(prototypes[i], i + 1 < prototypeCount, status);
    registry->put(UnicodeString(u"Any-Remove"), RemoveTransliterator::create, Transliterator::integerToken(0), TRUE,
                  status);
    EscapeTransliterator::registerIDs(*registry, status);
    UnescapeTransliterator::registerIDs(*registry, status);
    NormalizationTransliterator::registerIDs(*registry, status);
    // Last: it reads what is registered.
    AnyTransliterator::registerIDs(*registry, status);
    TransliteratorIDParser::registerSpecialInverse(UnicodeString(u"Null"), UnicodeString(u"Null"), FALSE, status);
    TransliteratorIDParser::registerSpecialInverse(UnicodeString(u"Remove"), UnicodeString(u"Null"), FALSE, status);
    TransliteratorIDParser::registerSpecialInverse(UnicodeString(u"Upper"), UnicodeString(u"Lower"), TRUE, status);
    TransliteratorIDParser::registerSpecialInverse(UnicodeString(u"Title"), UnicodeString(u"Lower"), FALSE, status);
    if (U_FAILURE(status)) {
        delete registry;
        return FALSE;
    }
    // Published only when complete. After a failure gRegistry stays null, so the next call starts
    // again.
    gRegistry = registry;
    ucln_i18n_registerCleanup(UCLN_I18N_TRANSLITERATOR, transliteratorCleanup);
    return TRUE;
}

}  // namespace

class TransliteratorRegistryEnumeration : public StringEnumeration {
public:
    TransliteratorRegistryEnumeration() = default;
    // Does not create the registry: after clean-up the count is simply 0.
    int32_t count(UErrorCode& status) const override {
        if (U_FAILURE(status)) return 0;
        Mutex lock(&gRegistryMutex);
        return gRegistry == nullptr ? 0 : gRegistry->countAvailableIDs();
    }
    // Takes the lock for each step rather than for the whole enumeration, so the list can change
    // between calls. The ID is copied into unistr, and the pointer returned stays usable until the
    // next call overwrites it.
    const UnicodeString* snext(UErrorCode& status) override {
        if (U_FAILURE(status)) return nullptr;
        Mutex lock(&gRegistryMutex);
        const int32_t n = gRegistry == nullptr ? 0 : gRegistry->countAvailableIDs();
        // The position can pass the end only when the list has shrunk: at index_ 5 with 4 IDs left
        // the caller gets an error, while with 5 left it is the normal end. reset allows a fresh
        // start.
        if (index_ > n) {
            status = U_ERR_ENUM_OUT_OF_SYNC;
            return nullptr;
        }
        if (index_ == n) return nullptr;
        unistr = gRegistry->getAvailableID(index_++);
        return &unistr;
    }
    void reset(UErrorCode&) override { index_ = 0; }
    ORV_DECLARE_RTTI

private:
    int32_t index_ = 0;
};

ORV_DEFINE_RTTI(TransliteratorRegistryEnumeration)

StringEnumeration* TransliteratorRegistry::getAvailableIDs() const { return new TransliteratorRegistryEnumeration(); }

// Looks up an ID and resolves aliases until an object or nothing is left. Rules need two rounds or
// fewer here: parse and reget, then create if reget returned another alias. Errors are not passed
// on, so null stands for an unknown ID as well as for a failure.
Transliterator* Transliterator::createBasicInstance(const UnicodeString& id, const UnicodeString* canonicalID) {
    UParseError parseError;
    UErrorCode status = U_OK;
    TransliteratorAlias* alias = nullptr;
    Transliterator* t = nullptr;
    {
        // The lock ends with this block. Parsing and alias->create below can ask for other IDs and
        // so come back to this function, which would then block on its own mutex.
        Mutex lock(&gRegistryMutex);
        if (!ensureRegistry(status)) return nullptr;
        t = gRegistry->get(id, alias, status);
    }
    if (U_FAILURE(status)) {
        delete t;
        delete alias;
        return nullptr;
    }
    while (alias != nullptr) {
        if (alias->isRuleBased()) {
            TransliteratorParser parser;
            alias->parse(parser, parseError, status);
            delete alias;
            alias = nullptr;
            if (U_FAILURE(status)) break;
            // Held only to the end of this branch, so it is free again before the next round may
            // call create.
            Mutex lock(&gRegistryMutex);
            if (!ensureRegistry(status)) break;
            t = gRegistry->reget(id, parser, alias, status);
        } else {
            t = alias->create(parseError, status);
            delete alias;
            alias = nullptr;
        }
        if (U_FAILURE(status)) break;
    }
    // Not null only if reget set an alias together with an error.
    delete alias;
    if (U_FAILURE(status)) {
        delete t;
        return nullptr;
    }
    // The object may carry the name of a fallback or alias target, so the caller's canonical ID
    // replaces it.
    if (t != nullptr && canonicalID != nullptr) t->setID(*canonicalID);
    return t;
}

// Adopts the object in each case: it becomes the prototype that later requests clone, or is
// deleted when the registry cannot be made. The caller must not use or delete it afterwards.
void Transliterator::registerInstance(Transliterator* adoptedObj) {
    if (adoptedObj == nullptr) return;
    UErrorCode status = U_OK;
    Mutex lock(&gRegistryMutex);
    if (!ensureRegistry(status)) {
        delete adoptedObj;
        return;
    }
    gRegistry->put(adoptedObj, TRUE, status);
}

void Transliterator::registerFactory(const UnicodeString& id, Factory factory, Token context) {
    UErrorCode status = U_OK;
    Mutex lock(&gRegistryMutex);
    if (ensureRegistry(status)) gRegistry->put(id, factory, context, TRUE, status);
}

// Does not check realID. It is looked up when aliasID is created, so it may be registered later.
void Transliterator::registerAlias(const UnicodeString& aliasID, const UnicodeString& realID) {
    UErrorCode status = U_OK;
    Mutex lock(&gRegistryMutex);
    if (ensureRegistry(status)) gRegistry->put(aliasID, realID, TRUE, status);
}

void Transliterator::unregister(const UnicodeString& ID) {
    UErrorCode status = U_OK;
    Mutex lock(&gRegistryMutex);
    if (ensureRegistry(status)) gRegistry->remove(ID);
}

int32_t Transliterator::countAvailableIDs() {
    UErrorCode status = U_OK;
    Mutex lock(&gRegistryMutex);
    return ensureRegistry(status) ? gRegistry->countAvailableIDs() : 0;
}

// The reference stays valid, but its text changes with the next call on the same thread.
const UnicodeString& Transliterator::getAvailableID(int32_t index) {
    // A copy per thread: the registry's own list may change (and move) once the lock is gone.
    thread_local UnicodeString result;
    UErrorCode status = U_OK;
    Mutex lock(&gRegistryMutex);
    if (ensureRegistry(status)) {
        result = gRegistry->getAvailableID(index);
    } else {
        result.remove();
    }
    return result;
}

// The enumeration holds no lock and no copy of the list, only a position; it reads the registry at
// each step. The caller owns it.
StringEnumeration* Transliterator::getAvailableIDs(UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    StringEnumeration* result = nullptr;
    {
        Mutex lock(&gRegistryMutex);
        if (ensureRegistry(status)) result = gRegistry->getAvailableIDs();
    }
    if (U_SUCCESS(status) && result == nullptr) status = U_ERR_INTERNAL_TRANSLITERATOR;
    return result;
}

int32_t Transliterator::countAvailableSources() {
    UErrorCode status = U_OK;
    Mutex lock(&gRegistryMutex);
    return ensureRegistry(status) ? gRegistry->countAvailableSources() : 0;
}

// The name is copied into result while the lock is held, so it stays usable when the registry
// changes later. If the registry cannot be made, result is emptied, just as for a bad index.
UnicodeString& Transliterator::getAvailableSource(int32_t index, UnicodeString& result) {
    UErrorCode status = U_OK;
    Mutex lock(&gRegistryMutex);
    if (ensureRegistry(status)) return gRegistry->getAvailableSource(index, result);
    return result.remove();
}

int32_t Transliterator::countAvailableTargets(const UnicodeString& source) {
    UErrorCode status = U_OK;
    Mutex lock(&gRegistryMutex);
    return ensureRegistry(status) ? gRegistry->countAvailableTargets(source) : 0;
}

UnicodeString& Transliterator::getAvailableTarget(int32_t index, const UnicodeString& source,
                                                  UnicodeString& result) {
    UErrorCode status = U_OK;
    Mutex lock(&gRegistryMutex);
    if (ensureRegistry(status)) return gRegistry->getAvailableTarget(index, source, result);
    return result.remove();
}

// The count can be out of date once the lock is released. An index that has become too large then
// yields an empty string from getAvailableVariant.
int32_t Transliterator::countAvailableVariants(const UnicodeString& source, const UnicodeString& target) {
    UErrorCode status = U_OK;
    Mutex lock(&gRegistryMutex);
    return ensureRegistry(status) ? gRegistry->countAvailableVariants(source, target) : 0;
}

UnicodeString& Transliterator::getAvailableVariant(int32_t index, const UnicodeString& source,
                                                   const UnicodeString& target, UnicodeString& result) {
    UErrorCode status = U_OK;
    Mutex lock(&gRegistryMutex);
    if (ensureRegistry(status)) return gRegistry->getAvailableVariant(index, source, target, result);
    return result.remove();
}

ORV_NAMESPACE_END
