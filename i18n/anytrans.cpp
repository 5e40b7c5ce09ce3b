// Script pivoting (see anytrans.h).
#include "anytrans.h"

#include <vector>

#include "transreg.h"
#include "ucasemap.h"
#include "tridpars.h"
#include "uinvchar.h"
#include "utf16.h"

// Transliterates text of mixed scripts by handing each stretch of one script to a transliterator
// chosen for it. handleTransliterate walks the runs that ScriptRunIterator cuts, gets the
// transliterator for each from getTransliterator and narrows the position to the run before the
// call, then carries changes of length over to the limits still in use. The cache in each instance
// is guarded by cacheMutex. Separately, registerIDs enters the Any- transforms in the registry,
// first collecting target and variant pairs and then registering them.
ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(AnyTransliterator)

namespace {

// Script runs of [textStart, textLimit): each run starts where the previous one ended, first
// extended back over Common and Inherited characters, then forwards over them and over the
// characters of one script.
class ScriptRunIterator {
public:
    ScriptRunIterator(const Replaceable& text, int32_t start, int32_t limit)
        : text_(text), textStart_(start), textLimit_(limit), limit(start) {}

    // Because start backs up over neutral characters that the previous run already took,
    // neighbouring runs overlap: in "ab, " followed by Greek letters, the first run is 0 to 4 and
    // the second starts at 2. scriptCode stays USCRIPT_INVALID_CODE when a run holds only neutral
    // characters.
    UBool next() {
        scriptCode = USCRIPT_INVALID_CODE;
        start = limit;
        if (start == textLimit_) return FALSE;
        while (start > textStart_) {
            const UChar32 ch = text_.char32At(start - 1);
            if (!isNeutral(ch)) break;
            start -= U16_LENGTH(ch);
        }
        while (limit < textLimit_) {
            const UChar32 ch = text_.char32At(limit);
            UErrorCode ec = U_OK;
            const UScriptCode s = uscript_getScript(ch, &ec);
            if (s != USCRIPT_COMMON && s != USCRIPT_INHERITED) {
                if (scriptCode == USCRIPT_INVALID_CODE) {
                    scriptCode = s;
                } else if (s != scriptCode) {
                    break;
                }
            }
            limit += U16_LENGTH(ch);
        }
        return TRUE;
    }

    // Must follow a change of length inside the current run, so that the next run starts at the
    // shifted text. start needs no change, as next() derives it from limit.
    void adjustLimit(int32_t delta) {
        limit += delta;
        textLimit_ += delta;
    }

    static UBool isNeutral(UChar32 ch) {
        UErrorCode ec = U_OK;
        const UScriptCode s = uscript_getScript(ch, &ec);
        return s == USCRIPT_COMMON || s == USCRIPT_INHERITED;
    }

    UScriptCode scriptCode = USCRIPT_INVALID_CODE;
    int32_t start = 0;

private:
    const Replaceable& text_;
    int32_t textStart_;
    int32_t textLimit_;

public:
    int32_t limit;
};

// The one script a name stands for, or USCRIPT_INVALID_CODE.
UScriptCode scriptOfName(const UnicodeString& name) {
    if (name.isEmpty() || name.length() > 60 || !uprv_isInvariantUString(name.getBuffer(), name.length())) {
        return USCRIPT_INVALID_CODE;
    }
    char buffer[64];
    name.extract(0, name.length(), buffer, int32_t(sizeof(buffer)), UnicodeString::kInvariant);
    UScriptCode codes[10];
    UErrorCode ec = U_OK;
    const int32_t n = uscript_getCode(buffer, codes, 10, &ec);
    // A name that yields several codes is refused, since runs are compared with a single target
    // script.
    return (U_SUCCESS(ec) && n == 1) ? codes[0] : USCRIPT_INVALID_CODE;
}

}  // namespace

AnyTransliterator::AnyTransliterator(const UnicodeString& id, const UnicodeString& theTarget,
                                     const UnicodeString& theVariant, UScriptCode theTargetScript)
    : Transliterator(id, nullptr), target(theTarget), targetScript(theTargetScript) {
    // The variant becomes part of the name, as in Greek/UNGEGN, so getTransliterator can append
    // target whole to a source name.
    if (!theVariant.isEmpty()) target.append(UChar(0x2F)).append(theVariant);
}

// The cache isn't copied: its entries have a single owner, so a copy starts empty and makes its
// own.
AnyTransliterator::AnyTransliterator(const AnyTransliterator& o)
    : Transliterator(o), target(o.target), targetScript(o.targetScript) {}

AnyTransliterator::~AnyTransliterator() = default;

AnyTransliterator* AnyTransliterator::clone() const { return new AnyTransliterator(*this); }

// The cache owns the result and its entries are never replaced or removed, so the pointer holds
// for the life of this object. Null tells the caller to leave the run as it is.
Transliterator* AnyTransliterator::getTransliterator(UScriptCode source) const {
    if (source == targetScript || source == USCRIPT_INVALID_CODE) return nullptr;
    {
        Mutex lock(&cacheMutex);
        auto it = cache.find(source);
        if (it != cache.end()) return it->second.get();
    }
    // Made outside the cache lock: creation takes the registry lock.
    const UnicodeString sourceName(uscript_getName(source), -1, UnicodeString::kInvariant);
    UnicodeString id(sourceName);
    id.append(UChar(0x2D)).append(target);
    UErrorCode ec = U_OK;
    Transliterator* t = Transliterator::createInstance(id, UTRANS_FORWARD, ec);
    if (U_FAILURE(ec) || t == nullptr) {
        delete t;
        // Through Latin, the script most transforms lead to and from.
        id = sourceName;
        // For Cyrillic and the target Greek/UNGEGN this gives Cyrillic-Latin;Latin-Greek/UNGEGN.
        id.append(UnicodeString(u"-Latin;Latin-")).append(target);
        ec = U_OK;
        t = Transliterator::createInstance(id, UTRANS_FORWARD, ec);
        if (U_FAILURE(ec)) {
            delete t;
            t = nullptr;
        }
    }
    Mutex lock(&cacheMutex);
    auto it = cache.find(source);
    if (it != cache.end()) {
        // Another thread made it meanwhile: keep the first.
        delete t;
        return it->second.get();
    }
    // A null t is stored too, so a source with no path to the target isn't tried again for each
    // run.
    cache[source].reset(t);
    return t;
}

void AnyTransliterator::handleTransliterate(Replaceable& text, UTransPosition& pos, UBool isIncremental) const {
    const int32_t allStart = pos.start;
    int32_t allLimit = pos.limit;
    // The walk covers the context as well, so a run cut by pos.start or pos.limit still gets its
    // script from the letters around it.
    ScriptRunIterator it(text, pos.contextStart, pos.contextLimit);
    while (it.next()) {
        if (it.limit <= allStart) continue;  // a run of the ante context
        Transliterator* t = getTransliterator(it.scriptCode);
        if (t == nullptr) {
            pos.start = it.limit;
            continue;
        }
        // Only the run that reaches the end can still grow with further input; earlier runs are
        // finished in full.
        const UBool incremental = isIncremental && it.limit >= allLimit;
        pos.start = allStart > it.start ? allStart : it.start;
        pos.limit = allLimit < it.limit ? allLimit : it.limit;
        // With a run limit of 5 and allLimit 9, a replacement that adds two units returns
        // pos.limit 7; delta is 2, and the limits become 7 and 11.
        const int32_t limit = pos.limit;
        t->filteredTransliterate(text, pos, incremental);
        const int32_t delta = pos.limit - limit;
        allLimit += delta;
        it.adjustLimit(delta);
        if (it.limit >= allLimit) break;
    }
    // pos.limit was narrowed to single runs, so the whole limit is put back. A skipped run may
    // reach into the context after it and leave pos.start too far on, hence the clamp.
    pos.limit = allLimit;
    if (pos.start > pos.limit) pos.start = pos.limit;
}

void AnyTransliterator::registerIDs(TransliteratorRegistry& registry, UErrorCode& status) {
    struct Pending {
        UnicodeString target, variant;
        UScriptCode script;
    };
    std::vector<Pending> pending;
    std::vector<UnicodeString> seenTargets;
    UnicodeString source, targetName, variant;
    const int32_t sourceCount = registry.countAvailableSources();
    for (int32_t s = 0; s < sourceCount; ++s) {
        registry.getAvailableSource(s, source);
        if (source.caseCompare(UnicodeString(u"Any"), U_FOLD_CASE_DEFAULT) == 0) continue;
        const int32_t targetCount = registry.countAvailableTargets(source);
        for (int32_t t = 0; t < targetCount; ++t) {
            registry.getAvailableTarget(t, source, targetName);
            const UScriptCode script = scriptOfName(targetName);
            if (script == USCRIPT_INVALID_CODE) continue;
            // Each target-variant pair once, whichever sources have it: a target whose first
            // source has only variants must still get its plain Any-target.
            const int32_t variantCount = registry.countAvailableVariants(source, targetName);
            for (int32_t v = 0; v < variantCount; ++v) {
                registry.getAvailableVariant(v, source, targetName, variant);
                UnicodeString key(targetName);
                // The slash goes in even for an empty variant, so the plain target has a key of
                // its own, such as Latin/.
                key.append(UChar(0x2F)).append(variant);
                UBool seen = FALSE;
                for (const UnicodeString& done : seenTargets) seen = seen || done == key;
                if (seen) continue;
                seenTargets.push_back(key);
                pending.push_back({targetName, variant, script});
            }
        }
    }
    // Registered after the walk: each registration changes what is being walked.
    for (const Pending& p : pending) {
        UnicodeString id;
        TransliteratorIDParser::STVtoID(UnicodeString(u"Any"), p.target, p.variant, id);
        AnyTransliterator* t = new AnyTransliterator(id, p.target, p.variant, p.script);
        if (t == nullptr) {
            status = U_ERR_MEMORY_ALLOCATION;
            return;
        }
        registry.put(t, TRUE, status);
        TransliteratorIDParser::registerSpecialInverse(p.target, UnicodeString(u"Null"), FALSE, status);
    }
}

ORV_NAMESPACE_END
