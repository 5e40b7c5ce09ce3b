// Services keyed by locale. A LocaleKey holds the requested locale ID and walks its fallback
// chain: the ID (with its keywords), its parents by truncation, then a fallback locale (the
// default locale, for ORVLocaleService) and its parents, then the root (""). Keys may carry a
// kind (a style, a calendar type...) that qualifies the descriptor, so that objects of several
// kinds share one cache without meeting.
//
// Factories: LocaleKeyFactory serves the IDs it lists in getSupportedIDs and makes objects in
// handleCreate; SimpleLocaleKeyFactory holds one object for one ID; ORVResourceBundleFactory
// lists the locales installed in a data package (its res_index's InstalledLocales).
#ifndef SERVLOC_H
#define SERVLOC_H

#include "locid.h"
#include "serv.h"
#include "strenum.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_COMMON_API LocaleKey : public ORVServiceKey {
public:
    enum { KIND_ANY = -1 };

    /**
     * A key for primaryID (normalised here) falling back to canonicalFallbackID (normalised
     * already; null for none). Null when primaryID is null; U_ERR_ILLEGAL_ARGUMENT when it is
     * no locale ID.
     */
    static LocaleKey* createWithCanonicalFallback(const UnicodeString* primaryID,
                                                  const UnicodeString* canonicalFallbackID, UErrorCode& status);
    static LocaleKey* createWithCanonicalFallback(const UnicodeString* primaryID,
                                                  const UnicodeString* canonicalFallbackID, int32_t kind,
                                                  UErrorCode& status);

    /** primaryID as given, its normalised form, the fallback ID (or null) and the kind. */
    LocaleKey(const UnicodeString& primaryID, const UnicodeString& canonicalPrimaryID,
              const UnicodeString* canonicalFallbackID, int32_t kind);
    virtual ~LocaleKey() override;

    /** The kind in decimal; "" for KIND_ANY. */
    virtual UnicodeString& prefix(UnicodeString& result) const override;
    virtual int32_t kind() const;
    /** The normalised primary ID. */
    virtual UnicodeString& canonicalID(UnicodeString& result) const override;
    virtual UnicodeString& currentID(UnicodeString& result) const override;
    /** The fallback ID (bogus when there is none). */
    const UnicodeString& fallbackID() const { return fallbackID_; }
    /** The locale of the normalised primary ID. */
    virtual Locale& canonicalLocale(Locale& result) const;
    /** The locale of the current ID (bogus once the chain is exhausted). */
    virtual Locale& currentLocale(Locale& result) const;
    virtual UBool fallback() override;
    /** True for the primary ID and the IDs under it ("de_CH" for a key of "de"). */
    virtual UBool isFallbackOf(const UnicodeString& id) const override;

    ORV_DECLARE_RTTI

private:
    const int32_t kind_;
    const UnicodeString primaryID_;
    const UnicodeString fallbackID_;  // bogus: none
    UnicodeString currentID_;         // bogus: past the end
    UBool onFallbackChain_;
};

/** A factory for locale keys. Coverage: VISIBLE or INVISIBLE, optionally with EXACT_ID. */
class ORV_COMMON_API LocaleKeyFactory : public ORVServiceFactory {
public:
    enum {
        VISIBLE = 0,
        /** The factory's IDs are hidden from the visible IDs (and have no display names). */
        INVISIBLE = 1,
        /** Serve a request only at its first step: not when it arrives there by fallback. */
        EXACT_ID = 2
    };

    virtual ~LocaleKeyFactory() override;

    /** handlesKey, then handleCreate for the key's current locale and kind. */
    virtual UObject* create(const ORVServiceKey& key, const ORVService* service, UErrorCode& status) const override;
    /** Shows (or with INVISIBLE hides) every supported ID. */
    virtual void updateVisibleIDs(UHashtable& result, UErrorCode& status) const override;
    /** The display name of the ID's locale (LocaleUtility::getDisplayName); bogus when invisible. */
    virtual UnicodeString& getDisplayName(const UnicodeString& id, const Locale& locale,
                                          UnicodeString& result) const override;

    /** True when the key's current ID is supported (and, with EXACT_ID, the first step). */
    virtual UBool handlesKey(const ORVServiceKey& key, UErrorCode& status) const;
    /**
     * The supported IDs: a table keyed by UnicodeString* (normalised IDs, uhash_hashUnicodeString
     * and uhash_compareUnicodeString), values non-null, owned by the factory and unchanged for
     * its lifetime once returned; null when there are none or on failure. None here.
     */
    virtual const UHashtable* getSupportedIDs(UErrorCode& status) const;

    int32_t getCoverage() const { return coverage_; }

    ORV_DECLARE_RTTI

protected:
    explicit LocaleKeyFactory(int32_t coverage);
    LocaleKeyFactory(int32_t coverage, const UnicodeString& name);

    /** The object for a locale and kind, or null (none here). */
    virtual UObject* handleCreate(const Locale& locale, int32_t kind, const ORVService* service,
                                  UErrorCode& status) const;
    /** True when a locale key is at its first step (for EXACT_ID). */
    static UBool isFirstStep(const LocaleKey& key);

    const UnicodeString name_;
    const int32_t coverage_;
};

/** One object (adopted) for one locale ID, for one kind or all (KIND_ANY). */
class ORV_COMMON_API SimpleLocaleKeyFactory : public LocaleKeyFactory {
public:
    SimpleLocaleKeyFactory(UObject* objToAdopt, const UnicodeString& localeID, int32_t kind, int32_t coverage);
    SimpleLocaleKeyFactory(UObject* objToAdopt, const Locale& locale, int32_t kind, int32_t coverage);
    virtual ~SimpleLocaleKeyFactory() override;

    /** A clone of the object when the kind fits and the key's current ID is this ID. */
    virtual UObject* create(const ORVServiceKey& key, const ORVService* service, UErrorCode& status) const override;
    virtual void updateVisibleIDs(UHashtable& result, UErrorCode& status) const override;

    ORV_DECLARE_RTTI

private:
    UObject* obj_;
    const UnicodeString id_;
    const int32_t kind_;
};

/**
 * Serves the locales installed in a data package. getSupportedIDs reads them once (a failure
 * is reported and tried again next time, never kept). handleCreate opens the locale's bundle
 * of the package, a ResourceBundle; subclasses make their own objects instead.
 */
class ORV_COMMON_API ORVResourceBundleFactory : public LocaleKeyFactory {
public:
    /** The default package. */
    ORVResourceBundleFactory();
    /** A package by name (null or "": the default package). */
    explicit ORVResourceBundleFactory(const char* packageName, int32_t coverage = VISIBLE);
    explicit ORVResourceBundleFactory(const UnicodeString& bundleName, int32_t coverage = VISIBLE);
    virtual ~ORVResourceBundleFactory() override;

    virtual const UHashtable* getSupportedIDs(UErrorCode& status) const override;
    /** The package name ("" for the default package). */
    const char* getPackageName() const { return package_; }

    ORV_DECLARE_RTTI

protected:
    virtual UObject* handleCreate(const Locale& locale, int32_t kind, const ORVService* service,
                                  UErrorCode& status) const override;

private:
    enum { kPackageCapacity = 64 };
    char package_[kPackageCapacity];
    UBool badPackage_;
    mutable std::atomic<UHashtable*> supported_;
};

class ORV_COMMON_API ORVLocaleService : public ORVService {
public:
    ORVLocaleService();
    explicit ORVLocaleService(const UnicodeString& name);
    virtual ~ORVLocaleService() override;

    /**
     * Lookup by locale and kind (KIND_ANY when not given). *actualReturn (when not null)
     * becomes the locale that served the request (the root for ""; bogus when a
     * handleDefault result does not tell). A bogus locale is U_ERR_ILLEGAL_ARGUMENT.
     */
    UObject* get(const Locale& locale, UErrorCode& status) const;
    UObject* get(const Locale& locale, int32_t kind, UErrorCode& status) const;
    UObject* get(const Locale& locale, Locale* actualReturn, UErrorCode& status) const;
    UObject* get(const Locale& locale, int32_t kind, Locale* actualReturn, UErrorCode& status) const;

    using ORVService::registerInstance;
    /** Registers an object (adopted) for a locale, visible, for every kind or one. */
    URegistryKey registerInstance(UObject* objToAdopt, const Locale& locale, UErrorCode& status);
    URegistryKey registerInstance(UObject* objToAdopt, const Locale& locale, int32_t kind, UErrorCode& status);
    /** The same with a LocaleKeyFactory coverage (VISIBLE, INVISIBLE, | EXACT_ID). */
    virtual URegistryKey registerInstance(UObject* objToAdopt, const Locale& locale, int32_t kind,
                                          int32_t coverage, UErrorCode& status);

    /**
     * The visible IDs as locale IDs, sorted; owned by the caller. After a registration change
     * its next calls report U_ERR_ENUM_OUT_OF_SYNC until reset, which reads the IDs anew.
     */
    virtual StringEnumeration* getAvailableLocales() const;

    /** A LocaleKey of KIND_ANY with the fallback locale's ID. */
    virtual ORVServiceKey* createKey(const UnicodeString* id, UErrorCode& status) const override;
    virtual ORVServiceKey* createKey(const UnicodeString* id, int32_t kind, UErrorCode& status) const;

protected:
    /** A SimpleLocaleKeyFactory of KIND_ANY. */
    virtual ORVServiceFactory* createSimpleFactory(UObject* objToAdopt, const UnicodeString& id, UBool visible,
                                                   UErrorCode& status) override;
    /**
     * Sets result to the ID that keys fall back to after their own chain: the default
     * locale's. A change of it empties the cache, whose results depend on it.
     */
    virtual UnicodeString& validateFallbackLocale(UnicodeString& result) const;

private:
    mutable UMutex fallbackLock_;
    mutable UnicodeString fallbackID_;
};

ORV_NAMESPACE_END
#endif

#endif
