// The service core: keys, the simple factory, and the registry with its caches.
//
// Factories live in FactoryRef holders counted by reference: the registry holds one
// reference, and each lookup takes one on every factory of the snapshot it works from, so an
// unregistration during a lookup only deletes the factory when the lookup lets go of it.
// Cached results are CacheEntry records, counted the same way so that a hit can be cloned
// outside the lock while a registration empties the cache. Two counters order the races:
// timestamp_ (registrations) validates the visible-ID table, cacheStamp_ (any emptying of the
// cache) keeps a lookup that overlapped one from publishing what it found.
#include "serv.h"

#include "locid.h"
#include "uhash.h"
#include "uvector.h"

// Finds service objects by key: getKey tries the cache, then asks the factories of a snapshot,
// newest first, at the key's ID and at each of its fallbacks, and caches a clone of what it finds.
// Registering, unregistering and resetting change the factory list under lock_, raise both
// counters and detach the cache and the ID table; closing those tables and telling the listeners
// wait until the lock is released. withIDMap builds the visible-ID table on demand for
// getVisibleIDs and getDisplayName. Factories and listeners are called without lock_ held, so they
// can call back into the service.
ORV_NAMESPACE_BEGIN

// ---- keys ----

ORV_DEFINE_RTTI(ORVServiceKey)

ORVServiceKey::ORVServiceKey(const UnicodeString& id) : id_(id) {}

ORVServiceKey::~ORVServiceKey() {}

const UnicodeString& ORVServiceKey::getID() const { return id_; }

UnicodeString& ORVServiceKey::canonicalID(UnicodeString& result) const { return result = id_; }

UnicodeString& ORVServiceKey::currentID(UnicodeString& result) const { return canonicalID(result); }

// This text is the cache key in getKey. A base key for "en" gives "/en": the slash is there even
// with an empty prefix, so parseSuffix can recover the ID. A bogus ID makes the whole descriptor
// bogus, which getKey reports as a memory failure.
UnicodeString& ORVServiceKey::currentDescriptor(UnicodeString& result) const {
    UnicodeString id;
    currentID(id);
    prefix(result);
    result.append(UChar(0x2F)).append(id);
    if (id.isBogus()) result.setToBogus();
    return result;
}

UnicodeString& ORVServiceKey::prefix(UnicodeString& result) const { return result.remove(); }

// A base key has no fallbacks, so the loop in getKey runs once. An override must move the key to
// its next ID before returning true and must return false in the end, or that loop does not stop.
UBool ORVServiceKey::fallback() { return FALSE; }

UBool ORVServiceKey::isFallbackOf(const UnicodeString& id) const {
    UnicodeString canonical;
    return id == canonicalID(canonical);
}

// Cuts at the first slash, in place: "a/b/c" becomes "a" here and "b/c" in parseSuffix. Without a
// slash both leave the text as it is.
UnicodeString& ORVServiceKey::parsePrefix(UnicodeString& descriptor) {
    const int32_t slash = descriptor.indexOf(UChar(0x2F));
    if (slash >= 0) descriptor.truncate(slash);
    return descriptor;
}

UnicodeString& ORVServiceKey::parseSuffix(UnicodeString& descriptor) {
    const int32_t slash = descriptor.indexOf(UChar(0x2F));
    if (slash >= 0) descriptor.remove(0, slash + 1);
    return descriptor;
}

// ---- factories ----

ORVServiceFactory::ORVServiceFactory() {}

ORVServiceFactory::~ORVServiceFactory() {}

// The table takes over the copied key and frees it with its key deleter. The value is the bare
// address of this factory, neither owned nor counted, so a reader must pass it through findLocked
// before using it.
void ORVServiceFactory::addVisibleID(UHashtable& result, const UnicodeString& id, UErrorCode& status) const {
    if (U_FAILURE(status)) return;
    UnicodeString* key = new UnicodeString(id);
    if (key == nullptr || key->isBogus()) {
        delete key;
        status = U_ERR_MEMORY_ALLOCATION;
        return;
    }
    uhash_put(&result, key, const_cast<ORVServiceFactory*>(this), &status);
}

void ORVServiceFactory::removeVisibleID(UHashtable& result, const UnicodeString& id) { uhash_remove(&result, &id); }

ORV_DEFINE_RTTI(ORVSimpleFactory)

ORVSimpleFactory::ORVSimpleFactory(UObject* instanceToAdopt, const UnicodeString& id, UBool visible)
    : instance_(instanceToAdopt), id_(id), visible_(visible) {}

ORVSimpleFactory::~ORVSimpleFactory() { delete instance_; }

// A null result without an error means that this factory does not answer, and the lookup goes on.
// The comparison uses the key's current ID, so a factory for "de" refuses a key at "de_CH" and
// accepts it once it has fallen back to "de". The caller gets a clone, and instance_ stays with
// the factory.
UObject* ORVSimpleFactory::create(const ORVServiceKey& key, const ORVService* service, UErrorCode& status) const {
    if (U_FAILURE(status) || instance_ == nullptr || service == nullptr) return nullptr;
    UnicodeString current;
    if (key.currentID(current) != id_) return nullptr;
    UObject* result = service->cloneInstance(instance_);
    if (result == nullptr) status = U_ERR_MEMORY_ALLOCATION;
    return result;
}

void ORVSimpleFactory::updateVisibleIDs(UHashtable& result, UErrorCode& status) const {
    if (visible_) {
        addVisibleID(result, id_, status);
    } else {
        // A hidden registration also hides the same ID of older factories, because withIDMap lets
        // those add their IDs first.
        removeVisibleID(result, id_);
    }
}

UnicodeString& ORVSimpleFactory::getDisplayName(const UnicodeString& id, const Locale&, UnicodeString& result) const {
    if (visible_ && id == id_) {
        result = id_;
    } else {
        result.setToBogus();
    }
    return result;
}

ServiceListener::~ServiceListener() {}

// ---- the registry ----

struct ORVService::FactoryRef : public UMemory {
    explicit FactoryRef(ORVServiceFactory* f) : factory(f), refs(1) {}
    // Relaxed order is enough because the callers retain while holding lock_, when the registry's
    // own reference keeps the count above zero.
    void retain() { refs.fetch_add(1, std::memory_order_relaxed); }
    static void release(FactoryRef* ref) {
        // fetch_sub returns the count before the subtraction, so 1 marks the last holder. The
        // acq_rel order makes the other holders' work on the factory visible before it is deleted.
        if (ref != nullptr && ref->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            delete ref->factory;
            delete ref;
        }
    }
    ORVServiceFactory* factory;
    std::atomic<int32_t> refs;
};

// The factories as they were when a lookup began, newest first, each retained.
class ORVService::Snapshot {
public:
    Snapshot() = default;
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    // The methods that use a snapshot declare it before their locked block, so these releases,
    // which may delete a factory, happen after lock_ is released.
    ~Snapshot() {
        for (int32_t i = 0; i < count; ++i) FactoryRef::release(refs[i]);
        if (refs != inlineRefs) uprv_free(refs);
    }
    int32_t indexOf(const void* factory) const {
        for (int32_t i = 0; i < count; ++i) {
            if (refs[i]->factory == factory) return i;
        }
        return -1;
    }

    enum { kInline = 8 };
    FactoryRef* inlineRefs[kInline];
    FactoryRef** refs = inlineRefs;
    int32_t count = 0;
    int32_t timestamp = 0;
    int32_t cacheStamp = 0;
};

namespace {

// Owns a private clone of a result, together with the ID at which the key stood when a factory
// answered. Neither changes after construction, so a thread holding a reference can read the entry
// without the lock.
struct CacheEntry : public UMemory {
    CacheEntry(UObject* obj, const UnicodeString& actual) : instance(obj), actualID(actual), refs(1) {}
    ~CacheEntry() { delete instance; }
    UObject* instance;
    const UnicodeString actualID;
    std::atomic<int32_t> refs;
};

// Takes void* so that it can be the cache's value deleter. An entry that a lookup still holds
// outlives the closing of the table. Null is accepted, which cacheResult needs after handing its
// entry over.
void releaseEntry(void* p) {
    CacheEntry* entry = static_cast<CacheEntry*>(p);
    if (entry != nullptr && entry->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete entry;
}

UHashtable* openStringTable(UErrorCode& status) {
    UHashtable* table = uhash_open(uhash_hashUnicodeString, uhash_compareUnicodeString, nullptr, &status);
    if (table != nullptr) uhash_setKeyDeleter(table, uhash_deleteUnicodeString);
    return table;
}

int8_t compareStrings(UElement a, UElement b) {
    return static_cast<const UnicodeString*>(a.pointer)->compare(*static_cast<const UnicodeString*>(b.pointer));
}

}  // namespace

ORVService::ORVService() : ORVService(UnicodeString()) {}

ORVService::ORVService(const UnicodeString& name)
    : name_(name),
      factories_(nullptr),
      cache_(nullptr),
      idMap_(nullptr),
      idMapStamp_(-1),
      listeners_(nullptr),
      timestamp_(0),
      cacheStamp_(0) {}

// Takes no lock, so no other thread may be using the service any more. The factory list has no
// deleter, hence the release of each holder by hand; of the listeners only the list is deleted, as
// the service does not own them.
ORVService::~ORVService() {
    if (factories_ != nullptr) {
        for (int32_t i = 0; i < factories_->size(); ++i) {
            FactoryRef::release(static_cast<FactoryRef*>(factories_->elementAt(i)));
        }
        delete factories_;
    }
    uhash_close(cache_);
    uhash_close(idMap_);
    delete listeners_;
}

UnicodeString& ORVService::getName(UnicodeString& result) const { return result = name_; }

// The caller holds lock_, so that the list and both counters belong to the same moment. On failure
// count stays 0 and no factory is retained.
UBool ORVService::takeSnapshot(Snapshot& snapshot, UErrorCode& status) const {
    const int32_t count = factories_ == nullptr ? 0 : factories_->size();
    if (count > Snapshot::kInline) {
        snapshot.refs = static_cast<FactoryRef**>(uprv_malloc(sizeof(FactoryRef*) * size_t(count)));
        if (snapshot.refs == nullptr) {
            snapshot.refs = snapshot.inlineRefs;
            status = U_ERR_MEMORY_ALLOCATION;
            return FALSE;
        }
    }
    for (int32_t i = 0; i < count; ++i) {
        FactoryRef* ref = static_cast<FactoryRef*>(factories_->elementAt(i));
        ref->retain();
        snapshot.refs[i] = ref;
    }
    snapshot.count = count;
    snapshot.timestamp = timestamp_.load(std::memory_order_relaxed);
    snapshot.cacheStamp = cacheStamp_.load(std::memory_order_relaxed);
    return TRUE;
}

// The caller holds lock_ and closes the returned tables after releasing it, because closing the
// cache can run destructors of cached objects. The stamp rises even when there is no cache yet,
// since a running lookup may be about to create one.
void ORVService::detachCachesLocked(UHashtable*& oldCache, UHashtable*& oldIDMap) {
    cacheStamp_.fetch_add(1, std::memory_order_acq_rel);
    oldCache = cache_;
    oldIDMap = idMap_;
    cache_ = nullptr;
    idMap_ = nullptr;
}

// Leaves timestamp_ and the ID table alone, because the set of factories has not changed. Raising
// the stamp stops a lookup already under way from storing a result found before the clearing.
void ORVService::clearServiceCache() const {
    UHashtable* oldCache;
    {
        Mutex lock(&lock_);
        cacheStamp_.fetch_add(1, std::memory_order_acq_rel);
        oldCache = cache_;
        cache_ = nullptr;
    }
    uhash_close(oldCache);
}

// The caller holds lock_. Only addresses are compared and the argument is not dereferenced, so an
// address from an outdated ID table can be passed in; it gives null when that factory is gone.
ORVService::FactoryRef* ORVService::findLocked(const void* factory) const {
    if (factories_ == nullptr || factory == nullptr) return nullptr;
    for (int32_t i = 0; i < factories_->size(); ++i) {
        FactoryRef* ref = static_cast<FactoryRef*>(factories_->elementAt(i));
        if (ref->factory == factory) return ref;
    }
    return nullptr;
}

UObject* ORVService::get(const UnicodeString& descriptor, UErrorCode& status) const {
    return get(descriptor, nullptr, status);
}

UObject* ORVService::get(const UnicodeString& descriptor, UnicodeString* actualReturn, UErrorCode& status) const {
    if (U_FAILURE(status)) return nullptr;
    ORVServiceKey* key = createKey(&descriptor, status);
    if (key == nullptr) {
        if (U_SUCCESS(status)) status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    UObject* result = getKey(*key, actualReturn, status);
    delete key;
    return result;
}

UObject* ORVService::getKey(ORVServiceKey& key, UErrorCode& status) const { return getKey(key, nullptr, status); }

UObject* ORVService::getKey(ORVServiceKey& key, UnicodeString* actualReturn, UErrorCode& status) const {
    if (U_FAILURE(status)) return nullptr;
    // isDefault() takes lock_ itself, so it comes before the locked block below. Without
    // factories, handleDefault answers and nothing is cached.
    if (isDefault()) return handleDefault(key, actualReturn, status);

    // Taken before the loop because fallback() changes the key. When a request for "de_CH" is
    // answered at "de", the result is stored under the descriptor of "de_CH", and the next such
    // request is a direct hit with "de" as its actual ID.
    UnicodeString descriptor;
    key.currentDescriptor(descriptor);
    if (descriptor.isBogus()) {
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    Snapshot snapshot;
    CacheEntry* hit = nullptr;
    {
        Mutex lock(&lock_);
        if (cache_ != nullptr) {
            hit = static_cast<CacheEntry*>(uhash_get(cache_, &descriptor));
            // The reference must be taken under the lock: after it, a registration could close the
            // cache and delete the entry while it is being cloned.
            if (hit != nullptr) hit->refs.fetch_add(1, std::memory_order_relaxed);
        }
        if (hit == nullptr && !takeSnapshot(snapshot, status)) return nullptr;
    }
    if (hit != nullptr) {
        UObject* result = cloneInstance(hit->instance);
        if (result == nullptr) {
            status = U_ERR_MEMORY_ALLOCATION;
        } else if (actualReturn != nullptr) {
            *actualReturn = hit->actualID;
        }
        releaseEntry(hit);
        return result;
    }

    UnicodeString currentID;
    // The whole list is tried at one ID before the key falls back, so an older factory that
    // answers "de_CH" wins over a newer one that answers only "de".
    do {
        for (int32_t i = 0; i < snapshot.count; ++i) {
            UObject* made = snapshot.refs[i]->factory->create(key, this, status);
            if (U_FAILURE(status)) {
                delete made;
                return nullptr;
            }
            if (made != nullptr) {
                key.currentID(currentID);
                cacheResult(descriptor, made, currentID, snapshot);
                if (actualReturn != nullptr) *actualReturn = currentID;
                return made;
            }
        }
    } while (key.fallback());
    return handleDefault(key, actualReturn, status);
}

// Failures here are not reported: the caller already has its object, and without an entry the next
// lookup just asks the factories again.
void ORVService::cacheResult(const UnicodeString& descriptor, const UObject* instance, const UnicodeString& actualID,
                             const Snapshot& snapshot) const {
    // The cache keeps its own copy: the caller's object is theirs to change.
    UObject* copy = cloneInstance(instance);
    if (copy == nullptr) return;
    CacheEntry* entry = new CacheEntry(copy, actualID);
    UnicodeString* key = new UnicodeString(descriptor);
    if (entry == nullptr || key == nullptr || key->isBogus()) {
        if (entry != nullptr) {
            releaseEntry(entry);
        } else {
            delete copy;
        }
        delete key;
        return;
    }
    {
        Mutex lock(&lock_);
        // If the snapshot was taken at stamp 4 and a registration has since raised it to 5, the
        // result may come from a factory that is no longer the right one, so it is not stored.
        if (snapshot.cacheStamp == cacheStamp_.load(std::memory_order_relaxed)) {
            UErrorCode local = U_OK;
            if (cache_ == nullptr) {
                cache_ = openStringTable(local);
                if (cache_ != nullptr) uhash_setValueDeleter(cache_, releaseEntry);
            }
            if (cache_ != nullptr) {
                // The table deletes the key and releases the entry itself when the put fails.
                uhash_put(cache_, key, entry, &local);
                key = nullptr;
                entry = nullptr;
            }
        }
    }
    delete key;
    releaseEntry(entry);
}

// Asks only the factories older than the given one: if that is at index 0 of three, indexes 1 and
// 2 are tried. The key is const and stays at its current ID, and the result is not cached. Null
// without an error means that none answered; a factory that is not registered is an illegal
// argument.
UObject* ORVService::createFromFactoriesAfter(const ORVServiceKey& key, const ORVServiceFactory* factory,
                                              UErrorCode& status) const {
    if (U_FAILURE(status)) return nullptr;
    Snapshot snapshot;
    {
        Mutex lock(&lock_);
        if (!takeSnapshot(snapshot, status)) return nullptr;
    }
    const int32_t index = snapshot.indexOf(factory);
    if (index < 0) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    for (int32_t i = index + 1; i < snapshot.count; ++i) {
        UObject* made = snapshot.refs[i]->factory->create(key, this, status);
        if (U_FAILURE(status)) {
            delete made;
            return nullptr;
        }
        if (made != nullptr) return made;
    }
    return nullptr;
}

URegistryKey ORVService::registerInstance(UObject* objToAdopt, const UnicodeString& id, UErrorCode& status) {
    return registerInstance(objToAdopt, id, TRUE, status);
}

// The object is adopted on failure too: the early exits delete it, and later ones leave that to
// createSimpleFactory or registerFactory. The factory gets the canonical ID because
// ORVSimpleFactory::create compares it with the key's current ID, which for a base key is the
// canonical one.
URegistryKey ORVService::registerInstance(UObject* objToAdopt, const UnicodeString& id, UBool visible,
                                          UErrorCode& status) {
    if (U_SUCCESS(status) && objToAdopt == nullptr) status = U_ERR_ILLEGAL_ARGUMENT;
    ORVServiceKey* key = createKey(&id, status);
    if (U_FAILURE(status) || key == nullptr) {
        if (U_SUCCESS(status)) status = U_ERR_ILLEGAL_ARGUMENT;
        delete key;
        delete objToAdopt;
        return nullptr;
    }
    UnicodeString canonical;
    key->canonicalID(canonical);
    delete key;
    if (canonical.isBogus()) {
        status = U_ERR_MEMORY_ALLOCATION;
        delete objToAdopt;
        return nullptr;
    }
    ORVServiceFactory* factory = createSimpleFactory(objToAdopt, canonical, visible, status);
    if (factory == nullptr) {
        if (U_SUCCESS(status)) status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    return registerFactory(factory, status);
}

ORVServiceFactory* ORVService::createSimpleFactory(UObject* objToAdopt, const UnicodeString& id, UBool visible,
                                                   UErrorCode& status) {
    if (U_FAILURE(status)) {
        delete objToAdopt;
        return nullptr;
    }
    ORVServiceFactory* factory = new ORVSimpleFactory(objToAdopt, id, visible);
    if (factory == nullptr) {
        delete objToAdopt;
        status = U_ERR_MEMORY_ALLOCATION;
    }
    return factory;
}

// Takes over the factory even when it fails. On success the factory's address is the registry key
// that unregister searches for.
URegistryKey ORVService::registerFactory(ORVServiceFactory* factoryToAdopt, UErrorCode& status) {
    if (U_FAILURE(status)) {
        delete factoryToAdopt;
        return nullptr;
    }
    if (factoryToAdopt == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    FactoryRef* ref = new FactoryRef(factoryToAdopt);
    if (ref == nullptr) {
        delete factoryToAdopt;
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    UHashtable* oldCache = nullptr;
    UHashtable* oldIDMap = nullptr;
    {
        Mutex lock(&lock_);
        if (factories_ == nullptr) {
            factories_ = new UVector(status);
            if (factories_ == nullptr) {
                status = U_ERR_MEMORY_ALLOCATION;
            } else if (U_FAILURE(status)) {
                delete factories_;
                factories_ = nullptr;
            }
        }
        // Index 0 keeps the list newest first. Lookup order, createFromFactoriesAfter and
        // withIDMap all depend on it: a later registration overrides an earlier one for the same
        // ID.
        if (factories_ != nullptr) factories_->insertElementAt(ref, 0, status);
        if (U_SUCCESS(status)) {
            timestamp_.fetch_add(1, std::memory_order_acq_rel);
            detachCachesLocked(oldCache, oldIDMap);
        }
    }
    uhash_close(oldCache);
    uhash_close(oldIDMap);
    if (U_FAILURE(status)) {
        // The registry did not take the holder, so this drops its only reference and deletes the
        // factory with it.
        FactoryRef::release(ref);
        return nullptr;
    }
    notifyListeners();
    return factoryToAdopt;
}

// An unknown key gives FALSE and leaves status unchanged. A factory in the snapshot of a running
// lookup stays alive after the release here, until that lookup ends.
UBool ORVService::unregister(URegistryKey rkey, UErrorCode& status) {
    if (U_FAILURE(status) || rkey == nullptr) return FALSE;
    FactoryRef* removed = nullptr;
    UHashtable* oldCache = nullptr;
    UHashtable* oldIDMap = nullptr;
    {
        Mutex lock(&lock_);
        if (factories_ != nullptr) {
            for (int32_t i = 0; i < factories_->size(); ++i) {
                if (static_cast<FactoryRef*>(factories_->elementAt(i))->factory == rkey) {
                    removed = static_cast<FactoryRef*>(factories_->orphanElementAt(i));
                    break;
                }
            }
        }
        if (removed != nullptr) {
            timestamp_.fetch_add(1, std::memory_order_acq_rel);
            detachCachesLocked(oldCache, oldIDMap);
        }
    }
    if (removed == nullptr) return FALSE;
    uhash_close(oldCache);
    uhash_close(oldIDMap);
    FactoryRef::release(removed);
    notifyListeners();
    return TRUE;
}

void ORVService::reset() {
    UVector* old;
    UHashtable* oldCache = nullptr;
    UHashtable* oldIDMap = nullptr;
    {
        Mutex lock(&lock_);
        old = factories_;
        factories_ = nullptr;
        timestamp_.fetch_add(1, std::memory_order_acq_rel);
        detachCachesLocked(oldCache, oldIDMap);
    }
    uhash_close(oldCache);
    uhash_close(oldIDMap);
    if (old != nullptr) {
        for (int32_t i = 0; i < old->size(); ++i) FactoryRef::release(static_cast<FactoryRef*>(old->elementAt(i)));
        delete old;
    }
    // Called without the lock so that an override can use registerFactory, which takes it. Each
    // registration made there also notifies the listeners, ahead of the notice below.
    reInitializeFactories();
    notifyListeners();
}

void ORVService::reInitializeFactories() {}

UBool ORVService::isDefault() const { return countFactories() == 0; }

int32_t ORVService::countFactories() const {
    Mutex lock(&lock_);
    return factories_ == nullptr ? 0 : factories_->size();
}

UObject* ORVService::handleDefault(const ORVServiceKey&, UnicodeString*, UErrorCode&) const { return nullptr; }

ORVServiceKey* ORVService::createKey(const UnicodeString* id, UErrorCode& status) const {
    if (U_FAILURE(status) || id == nullptr) return nullptr;
    ORVServiceKey* key = new ORVServiceKey(*id);
    if (key == nullptr) status = U_ERR_MEMORY_ALLOCATION;
    return key;
}

// Runs fn on a visible-ID table while holding lock_, so fn must not call anything that takes that
// lock. A table whose stamp equals timestamp_ is reused, otherwise one is built from a snapshot.
// When that fails, status is set and fn is not called.
template <typename Fn>
void ORVService::withIDMap(UErrorCode& status, Fn fn) const {
    if (U_FAILURE(status)) return;
    Snapshot snapshot;
    {
        Mutex lock(&lock_);
        if (idMap_ != nullptr && idMapStamp_ == timestamp_.load(std::memory_order_relaxed)) {
            fn(*idMap_);
            return;
        }
        if (!takeSnapshot(snapshot, status)) return;
    }
    // Built outside the lock: factories may read data or call back into the service.
    UHashtable* map = openStringTable(status);
    // Goes from the oldest factory to the newest, for three factories 2, 1, 0, so that the newest
    // has the last word on an ID that it adds or removes.
    for (int32_t i = snapshot.count - 1; i >= 0 && U_SUCCESS(status); --i) {
        snapshot.refs[i]->factory->updateVisibleIDs(*map, status);
    }
    if (U_FAILURE(status)) {
        uhash_close(map);
        return;
    }
    UHashtable* toClose = map;
    {
        Mutex lock(&lock_);
        // If a registration came in during the build, the new table is outdated: it serves this
        // one call and is closed below, as toClose still points to it. Otherwise it is published,
        // and toClose becomes the table it replaces, such as one that another thread built at the
        // same time.
        if (snapshot.timestamp == timestamp_.load(std::memory_order_relaxed)) {
            toClose = idMap_;
            idMap_ = map;
            idMapStamp_ = snapshot.timestamp;
        }
        // Still under the lock, because once the table is published another thread could detach
        // and close it.
        fn(*map);
    }
    uhash_close(toClose);
}

UVector& ORVService::getVisibleIDs(UVector& result, UErrorCode& status) const {
    return getVisibleIDs(result, nullptr, status);
}

// The result list owns its strings and loses its former content. IDs are copied under the lock and
// matched against the key after it, then sorted, so the order of the hash table does not show.
UVector& ORVService::getVisibleIDs(UVector& result, const UnicodeString* matchID, UErrorCode& status) const {
    result.removeAllElements();
    result.setDeleter(uhash_deleteUnicodeString);
    if (U_FAILURE(status)) return result;
    ORVServiceKey* matchKey = matchID != nullptr ? createKey(matchID, status) : nullptr;
    UVector all(uhash_deleteUnicodeString, nullptr, status);
    withIDMap(status, [&](UHashtable& map) {
        int32_t pos = UHASH_FIRST;
        while (const UHashElement* e = uhash_nextElement(&map, &pos)) {
            UnicodeString* copy = new UnicodeString(*static_cast<const UnicodeString*>(e->key.pointer));
            if (copy == nullptr || copy->isBogus()) {
                delete copy;
                if (U_SUCCESS(status)) status = U_ERR_MEMORY_ALLOCATION;
                return;
            }
            all.adoptElement(copy, status);
            if (U_FAILURE(status)) return;
        }
    });
    while (U_SUCCESS(status) && !all.isEmpty()) {
        UnicodeString* id = static_cast<UnicodeString*>(all.orphanElementAt(all.size() - 1));
        if (matchKey == nullptr || matchKey->isFallbackOf(*id)) {
            result.adoptElement(id, status);
        } else {
            delete id;
        }
    }
    delete matchKey;
    result.sort(compareStrings, status);
    // A failure gives an empty list, not a partial one.
    if (U_FAILURE(status)) result.removeAllElements();
    return result;
}

UnicodeString& ORVService::getDisplayName(const UnicodeString& id, UnicodeString& result) const {
    return getDisplayName(id, result, Locale::getDefault());
}

// Tries the ID as given, then each fallback of its key. The first one in the table whose factory
// is still registered supplies the name; if there is none, result stays bogus.
UnicodeString& ORVService::getDisplayName(const UnicodeString& id, UnicodeString& result, const Locale& locale) const {
    result.setToBogus();
    UErrorCode status = U_OK;
    // The candidates (the ID, then its fallbacks) are worked out before taking the lock.
    UVector candidates(uhash_deleteUnicodeString, nullptr, status);
    UnicodeString* first = new UnicodeString(id);
    candidates.adoptElement(first, status);
    if (first == nullptr) status = U_ERR_MEMORY_ALLOCATION;
    ORVServiceKey* key = createKey(&id, status);
    if (key != nullptr) {
        while (U_SUCCESS(status) && key->fallback()) {
            UnicodeString* next = new UnicodeString();
            if (next == nullptr) {
                status = U_ERR_MEMORY_ALLOCATION;
                break;
            }
            key->currentID(*next);
            candidates.adoptElement(next, status);
        }
        delete key;
    }
    if (U_FAILURE(status)) return result;

    FactoryRef* found = nullptr;
    const UnicodeString* foundID = nullptr;
    withIDMap(status, [&](UHashtable& map) {
        for (int32_t i = 0; i < candidates.size() && found == nullptr; ++i) {
            const UnicodeString* candidate = static_cast<const UnicodeString*>(candidates.elementAt(i));
            // The table can be older than the registry when a registration overtook its building,
            // so the address is checked against the current list before it is used.
            found = findLocked(uhash_get(&map, candidate));
            if (found != nullptr) {
                // Retained under the lock, so that an unregistration cannot delete the factory
                // while it works out the name below.
                found->retain();
                foundID = candidate;
            }
        }
    });
    if (found != nullptr) {
        found->factory->getDisplayName(*foundID, locale, result);
        FactoryRef::release(found);
    }
    return result;
}

// The service keeps only the pointer, so the caller must keep the listener alive until it is
// removed. Adding one that is already in the list changes nothing, and it is told once per change.
void ORVService::addListener(const ServiceListener* listener, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    if (listener == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    Mutex lock(&lock_);
    if (listeners_ == nullptr) {
        listeners_ = new UVector(status);
        if (listeners_ == nullptr) {
            status = U_ERR_MEMORY_ALLOCATION;
            return;
        }
        if (U_FAILURE(status)) {
            delete listeners_;
            listeners_ = nullptr;
            return;
        }
    }
    if (!listeners_->contains(const_cast<ServiceListener*>(listener))) {
        listeners_->addElement(const_cast<ServiceListener*>(listener), status);
    }
}

void ORVService::removeListener(const ServiceListener* listener) {
    Mutex lock(&lock_);
    if (listeners_ != nullptr) listeners_->removeElement(const_cast<ServiceListener*>(listener));
}

// Works from a copy of the list made under the lock and calls the listeners after releasing it. A
// callback can therefore add or remove listeners or use the service; its changes to the list count
// from the next notification.
void ORVService::notifyListeners() {
    UErrorCode status = U_OK;
    UVector current(status);
    {
        Mutex lock(&lock_);
        if (listeners_ == nullptr) return;
        for (int32_t i = 0; i < listeners_->size(); ++i) current.addElement(listeners_->elementAt(i), status);
    }
    for (int32_t i = 0; i < current.size(); ++i) {
        static_cast<const ServiceListener*>(current.elementAt(i))->serviceChanged(*this);
    }
}

ORV_NAMESPACE_END
