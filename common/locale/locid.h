// Locale: a locale ID held in its normalised form with its parts ready to read. A Locale is a
// small value object; IDs up to ULOC_FULLNAME_CAPACITY - 1 characters live inside it, longer
// ones on the heap. An ID that does not parse, or a failed allocation, makes it bogus: a
// bogus Locale has the empty name and isBogus() is true.
#ifndef LOCID_H
#define LOCID_H

#include "cmemory.h"
#include "uloc.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class LocaleID;
class StringEnumeration;

class ORV_COMMON_API Locale : public UObject {
public:
    /** A copy of the default locale. */
    Locale();
    /**
     * A locale from its parts: `language` (may also be a whole ID when the other parts are
     * null), `country`, `variant` and `keywordsAndValues` ("key=value;key=value"). All null
     * gives the default locale.
     */
    Locale(const char* language, const char* country = nullptr, const char* variant = nullptr,
           const char* keywordsAndValues = nullptr);
    Locale(const Locale& other);
    Locale& operator=(const Locale& other);
    virtual ~Locale();

    /** Same name (and both bogus or both not). */
    bool operator==(const Locale& other) const;
    bool operator!=(const Locale& other) const { return !operator==(other); }

    /** A heap copy, or null when allocation fails. */
    Locale* clone() const;

    /** The default locale (see uloc_getDefault). The reference stays valid until u_cleanup. */
    static const Locale& getDefault();
    /** Makes a copy of `newLocale` the default; a bogus locale is U_ERR_ILLEGAL_ARGUMENT. */
    static void setDefault(const Locale& newLocale, UErrorCode& status);

    /** The locale of an ID (null: the default). */
    static Locale createFromName(const char* name);
    /** The locale of the canonical form of an ID (see uloc_canonicalize). */
    static Locale createCanonical(const char* name);

    static const Locale& getRoot();
    static const Locale& getEnglish();
    static const Locale& getFrench();
    static const Locale& getGerman();
    static const Locale& getItalian();
    static const Locale& getJapanese();
    static const Locale& getKorean();
    static const Locale& getChinese();
    static const Locale& getSimplifiedChinese();
    static const Locale& getTraditionalChinese();
    static const Locale& getUS();
    static const Locale& getUK();
    static const Locale& getCanada();
    static const Locale& getCanadaFrench();
    static const Locale& getFrance();
    static const Locale& getGermany();
    static const Locale& getItaly();
    static const Locale& getJapan();
    static const Locale& getKorea();
    static const Locale& getChina();
    static const Locale& getPRC();
    static const Locale& getTaiwan();

    /**
     * The locales installed in the data (see uloc_getAvailable), as an array owned by the
     * library until u_cleanup; null with a count of 0 when the list cannot be read.
     */
    static const Locale* getAvailableLocales(int32_t& count);

    const char* getLanguage() const { return language_; }
    const char* getScript() const { return script_; }
    const char* getCountry() const { return country_; }
    const char* getVariant() const { return baseName_ + variantBegin_; }
    /** The whole normalised ID, keywords included. */
    const char* getName() const { return fullName_; }
    /** The ID without keywords. */
    const char* getBaseName() const { return baseName_; }

    /** A keyword's value by the C buffer rules (see uloc_getKeywordValue). */
    int32_t getKeywordValue(const char* keywordName, char* buffer, int32_t capacity,
                            UErrorCode& status) const;
    /** Sets or (null or empty value) removes a keyword; bad syntax is U_ERR_ILLEGAL_ARGUMENT. */
    void setKeywordValue(const char* keywordName, const char* keywordValue, UErrorCode& status);
    /**
     * An enumeration of the keywords' keys, in sorted order; null when there are none (the
     * status unchanged) or on failure. The caller deletes it.
     */
    StringEnumeration* createKeywords(UErrorCode& status) const;
    /** The number of keywords. */
    int32_t countKeywords() const;
    /**
     * The key of the index-th keyword (in sorted order), copied by the C buffer rules; an
     * index outside 0..countKeywords()-1 is U_ERR_INDEX_OUT_OF_BOUNDS.
     */
    int32_t getKeywordAt(int32_t index, char* buffer, int32_t capacity, UErrorCode& status) const;

    UBool isBogus() const { return bogus_; }
    void setToBogus();

    /** A hash of the name, the same in every process. */
    int32_t hashCode() const;

    ORV_DECLARE_RTTI

private:
    enum Init { PLAIN, CANONICAL };
    void init(const char* id, Init how);
    void setFrom(const LocaleID& id);
    void freeNames();

    char language_[ULOC_LANG_CAPACITY];
    char script_[ULOC_SCRIPT_CAPACITY];
    char country_[ULOC_COUNTRY_CAPACITY];
    int32_t variantBegin_;  // the variant's offset in baseName_ (at its NUL when empty)
    char* fullName_;        // fullNameBuffer_ or the heap
    char* baseName_;        // fullName_ when there are no keywords, else the heap
    bool bogus_;
    char fullNameBuffer_[ULOC_FULLNAME_CAPACITY];
};

ORV_NAMESPACE_END
#endif

#endif
