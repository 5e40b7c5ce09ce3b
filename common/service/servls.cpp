// ORVLocaleService: lookups by Locale, registrations for locales, and the enumeration of the
// visible IDs. The fallback locale is read at every key creation; when it differs from the one
// the cached results were found with, the cache is emptied first.
#include "servloc.h"

#include "locutil.h"
#include "uhash.h"
#include "uvector.h"

// Turns a Locale into its ID string, wraps that in a LocaleKey and hands the key to the base
// service's getKey, then turns the ID that served the request back into a Locale. Registration
// takes the opposite direction: the object is wrapped in a SimpleLocaleKeyFactory, which goes to
// registerFactory. The enumeration holds its own list of IDs and compares the service's timestamp
// with the one it stored before it answers. It keeps a bare pointer to the service, so the service
// must outlive it.
ORV_NAMESPACE_BEGIN

namespace {

// The visible IDs as they were when it was made (or last reset); a registration change
// afterwards is reported as U_ERR_ENUM_OUT_OF_SYNC.
class ServiceEnumeration : public StringEnumeration {
public:
    // The status is local because getAvailableLocales has no way to report an error; a caller sees
    // any failure as null.
    static ServiceEnumeration* create(const ORVLocaleService* service) {
        UErrorCode status = U_OK;
        ServiceEnumeration* result = new ServiceEnumeration(service, status);
        if (result != nullptr && U_SUCCESS(status)) result->load(status);
        if (result != nullptr && U_FAILURE(status)) {
            delete result;
            result = nullptr;
        }
        return result;
    }

    // Copies the ID strings instead of reading the service again, so the clone lists the same IDs
    // even when registrations have changed since.
    virtual StringEnumeration* clone() const override {
        UErrorCode status = U_OK;
        ServiceEnumeration* copy = new ServiceEnumeration(service_, status);
        if (copy == nullptr) return nullptr;
        for (int32_t i = 0; i < ids_.size() && U_SUCCESS(status); ++i) {
            UnicodeString* id = new UnicodeString(*static_cast<const UnicodeString*>(ids_.elementAt(i)));
            if (id == nullptr || id->isBogus()) {
                delete id;
                status = U_ERR_MEMORY_ALLOCATION;
                break;
            }
            copy->ids_.adoptElement(id, status);
        }
        if (U_FAILURE(status)) {
            delete copy;
            return nullptr;
        }
        // Position and timestamp travel with the list: after two of five IDs were handed out, the
        // clone goes on with the third, and a clone of an outdated enumeration is outdated too.
        copy->pos_ = pos_;
        copy->timestamp_ = timestamp_;
        return copy;
    }

    // Counts the whole list, however far the iteration has moved.
    virtual int32_t count(UErrorCode& status) const override {
        return upToDate(status) ? ids_.size() : 0;
    }

    virtual const UnicodeString* snext(UErrorCode& status) override {
        // The timestamp is checked before the end of the list, so an outdated enumeration gives an
        // error there too. A null with status still successful means the end. The string returned
        // stays the property of ids_.
        if (!upToDate(status) || pos_ >= ids_.size()) return nullptr;
        return static_cast<const UnicodeString*>(ids_.elementAt(pos_++));
    }

    // Locale IDs are ASCII but not all invariant ("@", "="), so this does not go through the
    // invariant conversion of the base class.
    virtual const char* next(int32_t* resultLength, UErrorCode& status) override {
        // Zeroed first, so that the end of the list and every failure leave a length of 0.
        if (resultLength != nullptr) *resultLength = 0;
        const UnicodeString* id = snext(status);
        if (id == nullptr) return nullptr;
        // One more than the length, for the closing NUL. The buffer is used again by the following
        // call, so a caller must copy text it wants to keep.
        ensureCharsCapacity(id->length() + 1, status);
        if (U_FAILURE(status)) return nullptr;
        for (int32_t i = 0; i < id->length(); ++i) chars[i] = char(id->charAt(i));
        chars[id->length()] = 0;
        if (resultLength != nullptr) *resultLength = id->length();
        return chars;
    }

    virtual void reset(UErrorCode& status) override {
        if (U_FAILURE(status)) return;
        load(status);
    }

    ORV_DECLARE_RTTI

private:
    // The deleter makes ids_ the owner of its strings. The list starts empty; create fills it with
    // load, while clone fills it by hand.
    ServiceEnumeration(const ORVLocaleService* service, UErrorCode& status)
        : service_(service), ids_(uhash_deleteUnicodeString, nullptr, status), pos_(0), timestamp_(0) {}

    void load(UErrorCode& status) {
        // The timestamp first: a change while the IDs are read then shows as out of sync.
        timestamp_ = service_->getTimestamp();
        service_->getVisibleIDs(ids_, status);
        pos_ = 0;
    }

    UBool upToDate(UErrorCode& status) const {
        if (U_FAILURE(status)) return FALSE;
        if (timestamp_ != service_->getTimestamp()) {
            status = U_ERR_ENUM_OUT_OF_SYNC;
            return FALSE;
        }
        return TRUE;
    }

    const ORVLocaleService* service_;
    UVector ids_;
    int32_t pos_;
    int32_t timestamp_;
};

ORV_DEFINE_RTTI(ServiceEnumeration)

}  // namespace

ORVLocaleService::ORVLocaleService() : ORVService() { fallbackID_.setToBogus(); }

ORVLocaleService::ORVLocaleService(const UnicodeString& name) : ORVService(name) { fallbackID_.setToBogus(); }

ORVLocaleService::~ORVLocaleService() {}

UObject* ORVLocaleService::get(const Locale& locale, UErrorCode& status) const {
    return get(locale, LocaleKey::KIND_ANY, nullptr, status);
}

UObject* ORVLocaleService::get(const Locale& locale, int32_t kind, UErrorCode& status) const {
    return get(locale, kind, nullptr, status);
}

UObject* ORVLocaleService::get(const Locale& locale, Locale* actualReturn, UErrorCode& status) const {
    return get(locale, LocaleKey::KIND_ANY, actualReturn, status);
}

// The other get overloads end here. A null result without an error means that nothing served the
// request, and *actualReturn is then left as it was.
UObject* ORVLocaleService::get(const Locale& locale, int32_t kind, Locale* actualReturn, UErrorCode& status) const {
    if (U_FAILURE(status)) return nullptr;
    if (locale.isBogus()) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    UnicodeString id;
    LocaleUtility::initNameFromLocale(locale, id);
    ORVServiceKey* key = createKey(&id, kind, status);
    // The ID passed in is never null, so a null key without an error can only mean that memory ran
    // out.
    if (key == nullptr) {
        if (U_SUCCESS(status)) status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    UnicodeString actualID;
    actualID.setToBogus();  // stays so when a handleDefault does not tell
    // The actual ID is asked for only when the caller wants it. If "de_CH" is requested and an
    // object registered for "de" serves it, actualID becomes "de" and so does *actualReturn.
    UObject* result = getKey(*key, actualReturn != nullptr ? &actualID : nullptr, status);
    delete key;
    if (result != nullptr && actualReturn != nullptr) {
        if (actualID.isBogus()) {
            actualReturn->setToBogus();
        } else {
            LocaleUtility::initLocaleFromName(actualID, *actualReturn);
        }
    }
    return result;
}

// This overload and the next pass through the virtual one with a coverage, so a subclass that
// overrides that one sees these registrations as well.
URegistryKey ORVLocaleService::registerInstance(UObject* objToAdopt, const Locale& locale, UErrorCode& status) {
    return registerInstance(objToAdopt, locale, LocaleKey::KIND_ANY, LocaleKeyFactory::VISIBLE, status);
}

URegistryKey ORVLocaleService::registerInstance(UObject* objToAdopt, const Locale& locale, int32_t kind,
                                                UErrorCode& status) {
    return registerInstance(objToAdopt, locale, kind, LocaleKeyFactory::VISIBLE, status);
}

URegistryKey ORVLocaleService::registerInstance(UObject* objToAdopt, const Locale& locale, int32_t kind,
                                                int32_t coverage, UErrorCode& status) {
    // The object is adopted from the moment of the call: it is deleted on failure, even when
    // status had already failed on entry, and the caller must not touch it again.
    if (U_SUCCESS(status) && (objToAdopt == nullptr || locale.isBogus())) status = U_ERR_ILLEGAL_ARGUMENT;
    if (U_FAILURE(status)) {
        delete objToAdopt;
        return nullptr;
    }
    ORVServiceFactory* factory = new SimpleLocaleKeyFactory(objToAdopt, locale, kind, coverage);
    if (factory == nullptr) {
        delete objToAdopt;
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    // From here the factory owns the object, so nothing in this method deletes it any more.
    return registerFactory(factory, status);
}

ORVServiceFactory* ORVLocaleService::createSimpleFactory(UObject* objToAdopt, const UnicodeString& id,
                                                         UBool visible, UErrorCode& status) {
    if (U_FAILURE(status)) {
        delete objToAdopt;
        return nullptr;
    }
    // EXACT_ID is not set, so an object registered by ID also serves requests that reach that ID
    // by fallback.
    ORVServiceFactory* factory = new SimpleLocaleKeyFactory(
        objToAdopt, id, LocaleKey::KIND_ANY, visible ? LocaleKeyFactory::VISIBLE : LocaleKeyFactory::INVISIBLE);
    if (factory == nullptr) {
        delete objToAdopt;
        status = U_ERR_MEMORY_ALLOCATION;
    }
    return factory;
}

StringEnumeration* ORVLocaleService::getAvailableLocales() const { return ServiceEnumeration::create(this); }

ORVServiceKey* ORVLocaleService::createKey(const UnicodeString* id, UErrorCode& status) const {
    return createKey(id, LocaleKey::KIND_ANY, status);
}

ORVServiceKey* ORVLocaleService::createKey(const UnicodeString* id, int32_t kind, UErrorCode& status) const {
    // A null ID gives a null key without setting an error, so callers must check the pointer as
    // well as status.
    if (U_FAILURE(status) || id == nullptr) return nullptr;
    UnicodeString fallback;
    // Has to come before the key is used: a changed default locale empties the cache here, before
    // getKey can find results that belong to the old one.
    validateFallbackLocale(fallback);
    return LocaleKey::createWithCanonicalFallback(id, fallback.isBogus() ? nullptr : &fallback, kind, status);
}

// Called for each key, so a new default locale takes effect at the next lookup without any
// notification.
UnicodeString& ORVLocaleService::validateFallbackLocale(UnicodeString& result) const {
    LocaleUtility::initNameFromLocale(Locale::getDefault(), result);
    bool changed = false;
    {
        Mutex lock(&fallbackLock_);
        // fallbackID_ starts bogus, so the first real locale name counts as a change. The bogus
        // states are compared separately to tell "none" from an empty ID, which is the root.
        // Comparing and storing under one lock lets a single thread notice each change.
        if (fallbackID_.isBogus() != result.isBogus() || fallbackID_ != result) {
            fallbackID_ = result;
            changed = true;
        }
    }
    // Done after fallbackLock_ is released, so no lock taken while clearing is nested inside it.
    if (changed) clearServiceCache();
    return result;
}

ORV_NAMESPACE_END
