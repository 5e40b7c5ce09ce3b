// Services: named registries of factories that answer lookups through keys with a fallback
// chain. Collators, number formats and calendars each keep one (see servloc.h for the locale
// flavour); applications add their own objects and factories to them at run time.
//
// A lookup (getKey) walks the key's fallback chain: at each step every factory is asked, the
// most recently registered first; the first object made wins. Nothing found anywhere goes to
// handleDefault. What a factory made is kept in a cache, keyed by the key's descriptor when the
// lookup began, and every later lookup for that descriptor gets a copy of it (cloneInstance).
// Any registration change empties the cache and the table of visible IDs.
//
// Threads: every method may be called from any thread. The service's own mutex guards its
// lists and caches and is never held while a factory, cloneInstance, handleDefault or a
// listener runs, so these may call back into the service (a factory may pass a request on to
// the factories behind it with createFromFactoriesAfter). A factory stays alive while any
// lookup still uses it, even if it is unregistered meanwhile. Results cached by a lookup that
// overlapped a registration change are dropped, never published.
#ifndef SERV_H
#define SERV_H

#include <atomic>

#include "umutex.h"
#include "unistr.h"

struct UHashtable;

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class Locale;
class ORVService;
class UVector;

/** Identifies a registration: the registered factory's address, opaque to callers. */
typedef const void* URegistryKey;

/**
 * What a lookup asks for: an ID, how it reads in canonical form, and the sequence of IDs to
 * try (the current ID moves along it by fallback). The plain key has a chain of one ID.
 */
class ORV_COMMON_API ORVServiceKey : public UObject {
public:
    explicit ORVServiceKey(const UnicodeString& id);
    virtual ~ORVServiceKey() override;

    /** The ID as given. */
    virtual const UnicodeString& getID() const;
    /** Sets result to the ID in canonical form (the plain key: as given) and returns it. */
    virtual UnicodeString& canonicalID(UnicodeString& result) const;
    /** Sets result to the ID of the current fallback step. */
    virtual UnicodeString& currentID(UnicodeString& result) const;
    /** Sets result to prefix + "/" + currentID: what the cache is keyed by. */
    virtual UnicodeString& currentDescriptor(UnicodeString& result) const;
    /** Sets result to the part of the descriptor that qualifies the ID ("" here). */
    virtual UnicodeString& prefix(UnicodeString& result) const;
    /** Moves to the next ID of the chain; false (and no change) at its end. */
    virtual UBool fallback();
    /** True when a lookup with this key would reach `id` (here: id is the canonical ID). */
    virtual UBool isFallbackOf(const UnicodeString& id) const;

    /** Keeps the part of a descriptor before its first "/" (all of it when there is none). */
    static UnicodeString& parsePrefix(UnicodeString& descriptor);
    /** Keeps the part of a descriptor after its first "/" (all of it when there is none). */
    static UnicodeString& parseSuffix(UnicodeString& descriptor);

    ORV_DECLARE_RTTI

private:
    const UnicodeString id_;
};

/**
 * Makes objects for keys. Called without the service's lock, possibly from several threads at
 * once, hence const: a factory that builds state lazily synchronises it itself.
 */
class ORV_COMMON_API ORVServiceFactory : public UObject {
public:
    virtual ~ORVServiceFactory() override;

    /**
     * A new object for the key's current ID, owned by the caller, or null when this factory
     * does not serve it. A failure status stops the whole lookup.
     */
    virtual UObject* create(const ORVServiceKey& key, const ORVService* service, UErrorCode& status) const = 0;

    /**
     * Adds the IDs this factory makes visible to `result` (addVisibleID) and removes those it
     * hides (removeVisibleID). Factories are called oldest first, so newer ones prevail.
     */
    virtual void updateVisibleIDs(UHashtable& result, UErrorCode& status) const = 0;

    /** Sets result to the name of `id` in `locale`, or to bogus when the ID is not visible here. */
    virtual UnicodeString& getDisplayName(const UnicodeString& id, const Locale& locale,
                                          UnicodeString& result) const = 0;

protected:
    ORVServiceFactory();

    /** Maps id to this factory in a visible-ID table. */
    void addVisibleID(UHashtable& result, const UnicodeString& id, UErrorCode& status) const;
    /** Removes id from a visible-ID table. */
    static void removeVisibleID(UHashtable& result, const UnicodeString& id);
};

/** One object for one ID: lookups whose current ID equals the ID get a clone of it. */
class ORV_COMMON_API ORVSimpleFactory : public ORVServiceFactory {
public:
    /** Adopts instanceToAdopt (null: the factory makes nothing). */
    ORVSimpleFactory(UObject* instanceToAdopt, const UnicodeString& id, UBool visible = TRUE);
    virtual ~ORVSimpleFactory() override;

    virtual UObject* create(const ORVServiceKey& key, const ORVService* service, UErrorCode& status) const override;
    virtual void updateVisibleIDs(UHashtable& result, UErrorCode& status) const override;
    /** The ID itself when visible, else bogus. */
    virtual UnicodeString& getDisplayName(const UnicodeString& id, const Locale& locale,
                                          UnicodeString& result) const override;

    ORV_DECLARE_RTTI

protected:
    UObject* instance_;
    const UnicodeString id_;
    const UBool visible_;
};

/** Told after every change of a service's registrations, on the thread that made it. */
class ORV_COMMON_API ServiceListener : public UObject {
public:
    virtual ~ServiceListener() override;
    virtual void serviceChanged(const ORVService& service) const = 0;
};

class ORV_COMMON_API ORVService : public UObject {
public:
    ORVService();
    explicit ORVService(const UnicodeString& name);
    /** Deletes the factories and the cache. No lookup may be running. */
    virtual ~ORVService() override;

    /** Sets result to the service's name and returns it. */
    UnicodeString& getName(UnicodeString& result) const;

    /** Lookup by an ID, through createKey. */
    UObject* get(const UnicodeString& descriptor, UErrorCode& status) const;
    /** The same, also setting *actualReturn (when not null) to the ID that was served. */
    UObject* get(const UnicodeString& descriptor, UnicodeString* actualReturn, UErrorCode& status) const;
    UObject* getKey(ORVServiceKey& key, UErrorCode& status) const;
    /**
     * The lookup. Returns a new object (the caller owns it) or null. *actualReturn (when not
     * null) becomes the current ID of the step where the object was found (handleDefault sets
     * it as it sees fit). The key is moved along its chain.
     */
    virtual UObject* getKey(ORVServiceKey& key, UnicodeString* actualReturn, UErrorCode& status) const;

    /**
     * For a factory that declines a request in its create: asks the factories registered
     * before `factory` (those a lookup tries after it) for the key's current ID only. Not
     * cached. An unregistered factory is U_ERR_ILLEGAL_ARGUMENT.
     */
    UObject* createFromFactoriesAfter(const ORVServiceKey& key, const ORVServiceFactory* factory,
                                      UErrorCode& status) const;

    /**
     * Registers an object for an ID (its canonical form, through createKey), visible. The
     * object is adopted: on failure it is deleted. Returns the registration, or null.
     */
    URegistryKey registerInstance(UObject* objToAdopt, const UnicodeString& id, UErrorCode& status);
    virtual URegistryKey registerInstance(UObject* objToAdopt, const UnicodeString& id, UBool visible,
                                          UErrorCode& status);
    /**
     * Adds a factory in front of the others. Adopted: on failure (null included) it is deleted.
     * The registration key is the factory's address.
     */
    virtual URegistryKey registerFactory(ORVServiceFactory* factoryToAdopt, UErrorCode& status);
    /** Removes and deletes a registration; false (status unchanged) when the key is not one. */
    virtual UBool unregister(URegistryKey rkey, UErrorCode& status);
    /** Removes every factory, then calls reInitializeFactories. */
    virtual void reset();

    /** True while no factory is registered: lookups then go straight to handleDefault. */
    virtual UBool isDefault() const;
    int32_t countFactories() const;

    /**
     * Sets result (emptied first; it owns the strings it gets) to the visible IDs, sorted by
     * code units. With matchID, only the IDs that a key for matchID is a fallback of.
     */
    UVector& getVisibleIDs(UVector& result, UErrorCode& status) const;
    UVector& getVisibleIDs(UVector& result, const UnicodeString* matchID, UErrorCode& status) const;

    /**
     * The name of a visible ID (or of the first visible ID on its fallback chain) in the
     * default locale or the given one; bogus when no visible ID matches.
     */
    UnicodeString& getDisplayName(const UnicodeString& id, UnicodeString& result) const;
    UnicodeString& getDisplayName(const UnicodeString& id, UnicodeString& result, const Locale& locale) const;

    /** A key for an ID; null for a null ID. The plain service makes an ORVServiceKey. */
    virtual ORVServiceKey* createKey(const UnicodeString* id, UErrorCode& status) const;

    /** A copy of a cached object for the caller; null when it cannot be copied. */
    virtual UObject* cloneInstance(const UObject* instance) const = 0;

    /** Listeners are not owned; one must stay alive until it is removed. */
    void addListener(const ServiceListener* listener, UErrorCode& status);
    void removeListener(const ServiceListener* listener);

    /** Changes whenever the registrations change (enumerations use it to detect that). */
    int32_t getTimestamp() const { return timestamp_.load(std::memory_order_acquire); }

protected:
    /** The factory of registerInstance; the plain service makes an ORVSimpleFactory. */
    virtual ORVServiceFactory* createSimpleFactory(UObject* objToAdopt, const UnicodeString& id, UBool visible,
                                                   UErrorCode& status);
    /** Registers the service's own factories again after reset (none here). */
    virtual void reInitializeFactories();
    /** The answer when no factory serves the key (null here). */
    virtual UObject* handleDefault(const ORVServiceKey& key, UnicodeString* actualIDReturn,
                                   UErrorCode& status) const;
    /** Empties the result cache (when what lookups depend on changes outside the registry). */
    void clearServiceCache() const;

private:
    struct FactoryRef;
    class Snapshot;

    ORVService(const ORVService&) = delete;
    ORVService& operator=(const ORVService&) = delete;

    // Called with lock_ held.
    UBool takeSnapshot(Snapshot& snapshot, UErrorCode& status) const;
    // Invalidates the caches; the tables are handed back to be closed after unlocking, since
    // closing deletes cached objects, whose destructors must not run under the lock.
    void detachCachesLocked(UHashtable*& oldCache, UHashtable*& oldIDMap);
    FactoryRef* findLocked(const void* factory) const;
    // Publishes a result of a lookup that began at `snapshot`.
    void cacheResult(const UnicodeString& descriptor, const UObject* instance, const UnicodeString& actualID,
                     const Snapshot& snapshot) const;
    // Builds or reuses the visible-ID table and runs fn(table) under lock_.
    template <typename Fn>
    void withIDMap(UErrorCode& status, Fn fn) const;
    void notifyListeners();

    const UnicodeString name_;
    mutable UMutex lock_;
    UVector* factories_;             // FactoryRef*, newest first
    mutable UHashtable* cache_;      // descriptor -> cached result
    mutable UHashtable* idMap_;      // visible ID -> factory, valid for timestamp idMapStamp_
    mutable int32_t idMapStamp_;
    UVector* listeners_;
    std::atomic<int32_t> timestamp_;
    mutable std::atomic<int32_t> cacheStamp_;  // changes whenever the cache is emptied
};

ORV_NAMESPACE_END
#endif

#endif
