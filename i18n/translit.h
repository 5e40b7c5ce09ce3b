// Transliterator: the base of every transliterator. A concrete class writes handleTransliterate
// for one run of text; the base drives it. filteredTransliterate cuts the span into runs of
// characters the filter accepts, and in incremental mode feeds each run one code point at a
// time against a rollback copy kept past the end of the text, so that incremental results
// equal whole-text results even when a component holds text back. The incremental state lives
// in the caller's text and UTransPosition, so one object serves many texts.
#ifndef TRANSLIT_H
#define TRANSLIT_H

#include "locid.h"
#include "parseerr.h"
#include "rep.h"
#include "unifilt.h"
#include "uniset.h"
#include "unistr.h"
#include "utrans.h"

ORV_NAMESPACE_BEGIN

class StringEnumeration;
class TransliteratorParser;

class ORV_I18N_API Transliterator : public UObject {
public:
    /** The context handed back to a factory. */
    union Token {
        int32_t integer;
        void* pointer;
    };
    /** Makes a transliterator for ID, or null. */
    typedef Transliterator* (*Factory)(const UnicodeString& ID, Token context);

    ~Transliterator() override;

    /** A deep copy (filter included), or null; the base cannot be copied and returns null. */
    virtual Transliterator* clone() const;

    /** Transliterates [start, limit); returns the new limit, or -1 for a bad range. */
    virtual int32_t transliterate(Replaceable& text, int32_t start, int32_t limit) const;
    virtual void transliterate(Replaceable& text) const;
    /**
     * Incremental: inserts insertion at index.limit, then transliterates what can be made
     * final. A broken position invariant is U_ERR_ILLEGAL_ARGUMENT.
     */
    virtual void transliterate(Replaceable& text, UTransPosition& index, const UnicodeString& insertion,
                               UErrorCode& status) const;
    virtual void transliterate(Replaceable& text, UTransPosition& index, UChar32 insertion,
                               UErrorCode& status) const;
    virtual void transliterate(Replaceable& text, UTransPosition& index, UErrorCode& status) const;
    /** Completes pending incremental input; a broken position does nothing. */
    virtual void finishTransliteration(Replaceable& text, UTransPosition& index) const;
    /** The driver over filter runs, without rollback (what compound components run). */
    virtual void filteredTransliterate(Replaceable& text, UTransPosition& index, UBool incremental) const;

    virtual const UnicodeString& getID() const;
    /** "::ID;" for the base; rule-based classes give their rules. */
    virtual UnicodeString& toRules(UnicodeString& result, UBool escapeUnprintable) const;
    /** The characters this transliterator may produce. */
    virtual UnicodeSet& getTargetSet(UnicodeSet& result) const;
    /** The characters it may change, limited by the filter. */
    UnicodeSet& getSourceSet(UnicodeSet& result) const;

    const UnicodeFilter* getFilter() const { return filter_; }
    UnicodeFilter* orphanFilter();
    void adoptFilter(UnicodeFilter* adoptedFilter);
    int32_t getMaximumContextLength() const { return maximumContextLength_; }

    /** Components of a compound; 0 for any other transliterator. */
    int32_t countElements() const;
    /** Component index of a compound; this for index 0 otherwise. */
    const Transliterator& getElement(int32_t index, UErrorCode& status) const;

    /** The transliterator of this ID in the reverse direction. */
    Transliterator* createInverse(UErrorCode& status) const;

    static Transliterator* createInstance(const UnicodeString& ID, UTransDirection dir, UParseError& parseError,
                                          UErrorCode& status);
    static Transliterator* createInstance(const UnicodeString& ID, UTransDirection dir, UErrorCode& status);
    /** A transliterator from rule text, named ID. */
    static Transliterator* createFromRules(const UnicodeString& ID, const UnicodeString& rules,
                                           UTransDirection dir, UParseError& parseError, UErrorCode& status);

    /** The display name of ID in locale, from the transliterator bundle, else source-target/variant. */
    static UnicodeString& getDisplayName(const UnicodeString& ID, const Locale& inLocale, UnicodeString& result);
    static UnicodeString& getDisplayName(const UnicodeString& ID, UnicodeString& result);

    // Registry operations (transreg.cpp).
    static void registerInstance(Transliterator* adoptedObj);
    static void registerFactory(const UnicodeString& id, Factory factory, Token context);
    static void registerAlias(const UnicodeString& aliasID, const UnicodeString& realID);
    static void unregister(const UnicodeString& ID);
    static int32_t countAvailableIDs();
    /** The index-th visible ID (the first for an index out of range); valid until the next call on this thread. */
    static const UnicodeString& getAvailableID(int32_t index);
    static StringEnumeration* getAvailableIDs(UErrorCode& status);
    static int32_t countAvailableSources();
    static UnicodeString& getAvailableSource(int32_t index, UnicodeString& result);
    static int32_t countAvailableTargets(const UnicodeString& source);
    static UnicodeString& getAvailableTarget(int32_t index, const UnicodeString& source, UnicodeString& result);
    static int32_t countAvailableVariants(const UnicodeString& source, const UnicodeString& target);
    static UnicodeString& getAvailableVariant(int32_t index, const UnicodeString& source,
                                              const UnicodeString& target, UnicodeString& result);

    /** Registry lookup of a basic ID (no filter, no compound); canonicalID, if given, names the result. */
    static Transliterator* createBasicInstance(const UnicodeString& id, const UnicodeString* canonicalID);

    static Token integerToken(int32_t i) { Token t; t.integer = i; return t; }
    static Token pointerToken(void* p) { Token t; t.pointer = p; return t; }

    static UClassID getStaticClassID();
    UClassID getDynamicClassID() const override = 0;

    /** Sets the ID; the buffer stays NUL-terminated for the C interface. */
    void setID(const UnicodeString& id);

    /** The rollback driver under every public entry point. */
    virtual void filteredTransliterate(Replaceable& text, UTransPosition& index, UBool incremental,
                                       UBool rollback) const;

protected:
    Transliterator(const UnicodeString& ID, UnicodeFilter* adoptedFilter);
    Transliterator(const Transliterator& other);
    Transliterator& operator=(const Transliterator& other);

    /** Transliterates [start, limit) of one run; see the class overview. */
    virtual void handleTransliterate(Replaceable& text, UTransPosition& pos, UBool incremental) const = 0;
    virtual void handleGetSourceSet(UnicodeSet& result) const;
    void setMaximumContextLength(int32_t maxContextLength) { maximumContextLength_ = maxContextLength; }

    friend class CompoundTransliterator;

private:
    static UBool positionIsValid(const UTransPosition& index, int32_t length);

    UnicodeString ID_;
    UnicodeFilter* filter_;
    int32_t maximumContextLength_;
};

ORV_NAMESPACE_END

#endif
