// AnyTransliterator (Any-Latin, Any-Greek/UNGEGN, ...): cuts the text into script runs
// (Common and Inherited characters join the run around them) and sends each run through the
// transliterator from its script to the target, made on first need (script-target, or through
// Latin: script-Latin;Latin-target) and kept per instance. Runs already in the target script
// are left alone.
#ifndef ANYTRANS_H
#define ANYTRANS_H

#include <map>
#include <memory>

#include "translit.h"
#include "umutex.h"
#include "uscript.h"

ORV_NAMESPACE_BEGIN

class TransliteratorRegistry;

class ORV_I18N_API AnyTransliterator : public Transliterator {
public:
    /** id is Any-target[/variant]; target is target[/variant]. */
    AnyTransliterator(const UnicodeString& id, const UnicodeString& theTarget, const UnicodeString& theVariant,
                      UScriptCode theTargetScript);
    AnyTransliterator(const AnyTransliterator& o);
    ~AnyTransliterator() override;
    AnyTransliterator* clone() const override;

    /**
     * Registers Any-T/V for every target T of a source other than Any that names exactly one
     * script, with each of its variants V; T's special inverse becomes Null. Called last while
     * the registry is built.
     */
    static void registerIDs(TransliteratorRegistry& registry, UErrorCode& status);

    ORV_DECLARE_RTTI

protected:
    void handleTransliterate(Replaceable& text, UTransPosition& index, UBool incremental) const override;

private:
    Transliterator* getTransliterator(UScriptCode source) const;

    UnicodeString target;  // target[/variant]
    UScriptCode targetScript;
    mutable UMutex cacheMutex;
    mutable std::map<int32_t, std::unique_ptr<Transliterator>> cache;  // null entries: none to be had
};

ORV_NAMESPACE_END

#endif
