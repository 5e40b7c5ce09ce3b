// TransliteratorRegistry: the process-wide map from IDs to ways of making transliterators —
// prototypes to clone, factories, aliases to other IDs, and rule texts that are parsed on
// first use and then kept as compiled rule data shared by every instance. Keys are canonical
// source-target/variant IDs compared without case. Building that can recurse into the
// registry (aliases, rule parsing) happens outside the registry lock: the lookup hands back a
// TransliteratorAlias, the caller completes it, and reget stores the parsed rules.
#ifndef TRANSREG_H
#define TRANSREG_H

#include <map>
#include <vector>

#include "translit.h"

ORV_NAMESPACE_BEGIN

class TransliterationRuleData;
class TransliteratorEntry;

/** What a lookup returns when the work must be finished outside the registry lock. */
class TransliteratorAlias : public UMemory {
public:
    enum AliasType { SIMPLE, COMPOUND, RULES };
    /** Simple: instantiate aliasID, adopt a clone of the filter. */
    TransliteratorAlias(const UnicodeString& aliasID, const UnicodeSet* compoundFilter);
    /** Compound: idBlocks holds U+FFFF where each pass goes; the passes are adopted. */
    TransliteratorAlias(const UnicodeString& ID, const UnicodeString& idBlocks,
                        std::vector<Transliterator*>& adoptedTransliterators, const UnicodeSet* compoundFilter);
    /** Rules to parse. */
    TransliteratorAlias(const UnicodeString& theID, const UnicodeString& rules, UTransDirection dir);
    ~TransliteratorAlias();

    Transliterator* create(UParseError& parseError, UErrorCode& status);
    UBool isRuleBased() const { return type_ == RULES; }
    void parse(TransliteratorParser& parser, UParseError& parseError, UErrorCode& status) const;

private:
    UnicodeString ID_;
    UnicodeString aliasesOrRules_;
    std::vector<Transliterator*> transes_;
    UnicodeSet* compoundFilter_;
    UTransDirection direction_;
    AliasType type_;
};

class TransliteratorRegistry : public UMemory {
public:
    explicit TransliteratorRegistry(UErrorCode& status);
    ~TransliteratorRegistry();

    /** Looks ID up; either a transliterator or (when building must leave the lock) an alias. */
    Transliterator* get(const UnicodeString& ID, TransliteratorAlias*& aliasReturn, UErrorCode& status);
    /** Stores what parser compiled for ID's rules, then instantiates the entry again. */
    Transliterator* reget(const UnicodeString& ID, TransliteratorParser& parser, TransliteratorAlias*& aliasReturn,
                          UErrorCode& status);

    void put(Transliterator* adoptedProto, UBool visible, UErrorCode& status);
    void put(const UnicodeString& ID, Transliterator::Factory factory, Transliterator::Token context,
             UBool visible, UErrorCode& status);
    void put(const UnicodeString& ID, const UnicodeString& rules, UTransDirection dir, UBool visible,
             UErrorCode& status);
    void put(const UnicodeString& ID, const UnicodeString& alias, UBool visible, UErrorCode& status);
    void remove(const UnicodeString& ID);

    int32_t countAvailableIDs() const;
    const UnicodeString& getAvailableID(int32_t index) const;
    StringEnumeration* getAvailableIDs() const;
    int32_t countAvailableSources() const;
    UnicodeString& getAvailableSource(int32_t index, UnicodeString& result) const;
    int32_t countAvailableTargets(const UnicodeString& source) const;
    UnicodeString& getAvailableTarget(int32_t index, const UnicodeString& source, UnicodeString& result) const;
    int32_t countAvailableVariants(const UnicodeString& source, const UnicodeString& target) const;
    UnicodeString& getAvailableVariant(int32_t index, const UnicodeString& source, const UnicodeString& target,
                                       UnicodeString& result) const;

private:
    struct Targets {
        UnicodeString name;
        std::vector<UnicodeString> variants;  // the empty variant first
    };
    struct Sources {
        UnicodeString name;
        std::map<UnicodeString, Targets> targets;  // by folded target
    };

    TransliteratorEntry* find(const UnicodeString& ID);
    TransliteratorEntry* findSTV(const UnicodeString& source, const UnicodeString& target,
                                 const UnicodeString& variant);
    void registerEntry(const UnicodeString& ID, TransliteratorEntry* adopted, UBool visible);
    void registerSTV(const UnicodeString& source, const UnicodeString& target, const UnicodeString& variant);
    void removeSTV(const UnicodeString& source, const UnicodeString& target, const UnicodeString& variant);
    Transliterator* instantiateEntry(const UnicodeString& ID, TransliteratorEntry* entry,
                                     TransliteratorAlias*& aliasReturn, UErrorCode& status);
    static UnicodeString key(const UnicodeString& s);

    std::map<UnicodeString, TransliteratorEntry*> registry_;  // by folded canonical ID
    std::map<UnicodeString, Sources> targetsBySource_;        // by folded source
    std::vector<UnicodeString> availableIDs_;

    friend class TransliteratorRegistryEnumeration;
};

ORV_NAMESPACE_END

#endif
