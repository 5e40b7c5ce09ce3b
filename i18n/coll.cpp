// Collator: the base class's forwarding methods, the factory functions, the installed-locale
// list and the registry (a locale service whose default factory opens the collation data).
//
// The registry and the installed list are built on first use and published under the global
// mutex; clean-up slot 17 frees both. Until something is registered there is no service at all,
// and every request goes straight to the data.
#include "coll.h"

#include <string.h>

#include <atomic>

#include "cbuffer.h"
#include "locutil.h"
#include "servloc.h"
#include "tblcoll.h"
#include "ucln_in.h"
#include "ucol_imp.h"
#include "uhash.h"
#include "umutex.h"
#include "uniset.h"
#include "ures.h"
#include "ustring.h"

// Creates collators, lists the installed locales and routes requests through an optional registry.
// createInstance asks the service if one is published; without one, or when it yields nothing,
// makeInstance opens the data. Only registerInstance and registerFactory build the service,
// through getService; the other entry points look with existingService and so never create it. The
// service and the installed list sit in atomic pointers, loaded with acquire and stored with
// release under the mutex once fully built. The C functions at the end wrap the static methods.
ORV_NAMESPACE_BEGIN

/* ---- the base class -------------------------------------------------------------------------- */

Collator::Collator() = default;
Collator::Collator(const Collator& other) : UObject(other) {}
// The base class has no fields of its own, so there is nothing to copy; a subclass must assign its
// own state.
Collator& Collator::operator=(const Collator&) { return *this; }
Collator::~Collator() = default;

UBool Collator::operator==(const Collator& other) const { return this == &other; }
UBool Collator::operator!=(const Collator& other) const { return !operator==(other); }

// The overloads without a status forward to the virtual ones with a local status and drop it, so a
// caller cannot tell a failure from an ordinary result. The cast relies on both enumerations using
// the same values for less, equal and greater.
Collator::EComparisonResult Collator::compare(const UnicodeString& source, const UnicodeString& target) const {
    UErrorCode status = U_OK;
    return (EComparisonResult)compare(source, target, status);
}

Collator::EComparisonResult Collator::compare(const UnicodeString& source, const UnicodeString& target,
                                              int32_t length) const {
    UErrorCode status = U_OK;
    return (EComparisonResult)compare(source, target, length, status);
}

Collator::EComparisonResult Collator::compare(const UChar* source, int32_t sourceLength, const UChar* target,
                                              int32_t targetLength) const {
    UErrorCode status = U_OK;
    return (EComparisonResult)compare(source, sourceLength, target, targetLength, status);
}

UCollationResult Collator::compare(UCharIterator&, UCharIterator&, UErrorCode& status) const {
    // An earlier failure is left in place, so the caller sees the first error and not this one.
    // The other unsupported operations of the base class do the same.
    if (U_SUCCESS(status)) status = U_ERR_UNSUPPORTED;
    return COLL_EQUAL;
}

UCollationResult Collator::compareUTF8(const StringPiece& source, const StringPiece& target,
                                       UErrorCode& status) const {
    if (U_FAILURE(status)) return COLL_EQUAL;
    // A StringPiece may have null data, so an empty literal stands in for it. Both texts are
    // converted in full before the comparison, which costs two temporary strings; a subclass can
    // override this to avoid them.
    UnicodeString s = UnicodeString::fromUTF8(source.data() != nullptr ? source.data() : "", source.length());
    UnicodeString t = UnicodeString::fromUTF8(target.data() != nullptr ? target.data() : "", target.length());
    if (s.isBogus() || t.isBogus()) {
        status = U_ERR_MEMORY_ALLOCATION;
        return COLL_EQUAL;
    }
    return compare(s, t, status);
}

int32_t Collator::getReorderCodes(int32_t*, int32_t, UErrorCode& status) const {
    if (U_SUCCESS(status)) status = U_ERR_UNSUPPORTED;
    return 0;
}

void Collator::setReorderCodes(const int32_t*, int32_t, UErrorCode& status) {
    if (U_SUCCESS(status)) status = U_ERR_UNSUPPORTED;
}

UnicodeSet* Collator::getTailoredSet(UErrorCode& status) const {
    if (U_FAILURE(status)) return nullptr;
    // The base class cannot know what is tailored, so it answers with the whole code point range.
    // The caller owns the set.
    UnicodeSet* all = new UnicodeSet(0, 0x10FFFF);
    if (all == nullptr) status = U_ERR_MEMORY_ALLOCATION;
    return all;
}

void Collator::setLocales(const Locale&, const Locale&, const Locale&) {}

UBool Collator::greater(const UnicodeString& source, const UnicodeString& target) const {
    UErrorCode status = U_OK;
    return compare(source, target, status) == COLL_GREATER;
}

UBool Collator::greaterOrEqual(const UnicodeString& source, const UnicodeString& target) const {
    UErrorCode status = U_OK;
    return compare(source, target, status) != COLL_LESS;
}

UBool Collator::equals(const UnicodeString& source, const UnicodeString& target) const {
    UErrorCode status = U_OK;
    return compare(source, target, status) == COLL_EQUAL;
}

int32_t Collator::getBound(const uint8_t* source, int32_t sourceLength, UColBoundMode boundType,
                           uint32_t noOfLevels, uint8_t* result, int32_t resultLength, UErrorCode& status) {
    return ucol_getBound(source, sourceLength, boundType, noOfLevels, result, resultLength, &status);
}

int32_t Collator::getEquivalentReorderCodes(int32_t, int32_t*, int32_t, UErrorCode& status) {
    if (U_SUCCESS(status)) status = U_ERR_UNSUPPORTED;
    return 0;
}

CollatorFactory::~CollatorFactory() = default;
UBool CollatorFactory::visible() const { return TRUE; }
UnicodeString& CollatorFactory::getDisplayName(const Locale& objectLocale, const Locale& displayLocale,
                                               UnicodeString& result) {
    return LocaleUtility::getDisplayName(objectLocale, displayLocale, result);
}

/* ---- the installed list ---------------------------------------------------------------------- */

namespace {

// Once published, a list is not changed again, so readers use it without a lock. It owns the
// locales array.
struct InstalledList {
    Locale* locales = nullptr;
    int32_t count = 0;
};

std::atomic<InstalledList*> gInstalled{nullptr};
std::atomic<ORVLocaleService*> gService{nullptr};

// Each pointer is swapped for null before its object is deleted, so a later request finds nothing
// and builds afresh. Locale arrays and names handed out by getAvailableLocales or
// ucol_getAvailable end here.
UBool collator_cleanup() {
    ORVLocaleService* service = gService.exchange(nullptr);
    delete service;
    InstalledList* list = gInstalled.exchange(nullptr);
    if (list != nullptr) {
        delete[] list->locales;
        delete list;
    }
    return TRUE;
}

// Builds the list outside the mutex, so that resource loading never happens under the lock; two
// threads may therefore both build one, and the loser discards its copy below. A list that is
// already published is returned even when status holds a failure.
const InstalledList* installedList(UErrorCode& status) {
    InstalledList* list = gInstalled.load(std::memory_order_acquire);
    if (list != nullptr || U_FAILURE(status)) return list;
    UResourceBundle* index = ures_openDirect(UCOL_DATA_PACKAGE, "res_index", &status);
    UResourceBundle* table = ures_getByKey(index, "InstalledLocales", nullptr, &status);
    int32_t n = U_SUCCESS(status) ? ures_getSize(table) : 0;
    InstalledList* built = U_SUCCESS(status) ? new InstalledList : nullptr;
    // The array has at least one element, so an empty table still gives a non-null pointer and
    // null can stand for a failed allocation. If built is null, locales is null too, and the next
    // line covers both cases.
    Locale* locales = built != nullptr ? new Locale[n > 0 ? n : 1] : nullptr;
    if (U_SUCCESS(status) && locales == nullptr) status = U_ERR_MEMORY_ALLOCATION;
    int32_t count = 0;
    while (U_SUCCESS(status) && ures_hasNext(table)) {
        UResourceBundle* item = ures_getNextResource(table, nullptr, &status);
        // The locale ID is the key of each table item, not its value. The test against n keeps the
        // writes inside the array.
        if (U_SUCCESS(status) && count < n) locales[count++] = Locale(ures_getKey(item));
        ures_close(item);
    }
    ures_close(table);
    ures_close(index);
    // Nothing has been published yet, so a failure leaves gInstalled null and the next call tries
    // again.
    if (U_FAILURE(status)) {
        delete[] locales;
        delete built;
        return nullptr;
    }
    built->locales = locales;
    built->count = count;
    // The clean-up is registered before the list is published, so no other thread can see a list
    // that has no clean-up behind it.
    ucln_i18n_registerCleanup(UCLN_I18N_COLLATOR, collator_cleanup);
    {
        Mutex lock;
        // The pointer is loaded again under the lock because another thread may have published
        // since the first check. Relaxed order is enough here, as the mutex already orders this
        // load after the other thread's store.
        list = gInstalled.load(std::memory_order_relaxed);
        if (list == nullptr) {
            gInstalled.store(built, std::memory_order_release);
            return built;
        }
    }
    delete[] built->locales;
    delete built;
    return list;
}

// The installed list as an enumeration (the list outlives it until clean-up).
class CollationLocaleListEnumeration : public StringEnumeration {
public:
    // The constructor has no way to report an error; if the list cannot be had, list_ stays null
    // and the enumeration is simply empty.
    CollationLocaleListEnumeration() {
        UErrorCode status = U_OK;
        list_ = installedList(status);
    }
    StringEnumeration* clone() const override {
        CollationLocaleListEnumeration* copy = new CollationLocaleListEnumeration();
        // Only the position has to be copied, since the constructor fetches the same shared list.
        // The clone then advances independently of the original.
        if (copy != nullptr) copy->index_ = index_;
        return copy;
    }
    int32_t count(UErrorCode& status) const override {
        return U_SUCCESS(status) && list_ != nullptr ? list_->count : 0;
    }
    const char* next(int32_t* resultLength, UErrorCode& status) override {
        // A failure, a lacking list and the end of the list all give null with length 0. The
        // status is not changed, so it still tells a failure from the end.
        if (U_FAILURE(status) || list_ == nullptr || index_ >= list_->count) {
            if (resultLength != nullptr) *resultLength = 0;
            return nullptr;
        }
        // The name belongs to the shared list and not to this enumeration, so it outlives both the
        // next call and the enumeration itself.
        const char* name = list_->locales[index_++].getName();
        if (resultLength != nullptr) *resultLength = (int32_t)strlen(name);
        return name;
    }
    // Goes through next and so shares index_ with it: mixing the two calls moves through one
    // sequence.
    const UnicodeString* snext(UErrorCode& status) override {
        int32_t length = 0;
        const char* name = next(&length, status);
        return name != nullptr ? setChars(name, length, status) : nullptr;
    }
    void reset(UErrorCode&) override { index_ = 0; }
    ORV_DECLARE_RTTI

private:
    const InstalledList* list_ = nullptr;
    int32_t index_ = 0;
};

ORV_DEFINE_RTTI(CollationLocaleListEnumeration)

/* ---- the registry ---------------------------------------------------------------------------- */

// The default factory: every installed collation locale, opened from the data. It opens the
// requested locale itself, not the step of the fallback chain that it serves: the data falls
// back on its own, and only the requested ID still carries the keywords ("@collation=...").
class ORVCollatorFactory : public ORVResourceBundleFactory {
public:
    ORVCollatorFactory() : ORVResourceBundleFactory(UCOL_DATA_PACKAGE) {}

    UObject* create(const ORVServiceKey& key, const ORVService*, UErrorCode& status) const override {
        // A null result with a successful status means that this factory does not serve the key.
        // The cast below needs a LocaleKey, which is what the service's createKey produces.
        if (!handlesKey(key, status)) return nullptr;
        Locale requested;
        static_cast<const LocaleKey&>(key).canonicalLocale(requested);
        return Collator::makeInstance(requested, status);
    }

    ORV_DECLARE_RTTI
};

ORV_DEFINE_RTTI(ORVCollatorFactory)

class ORVCollatorService : public ORVLocaleService {
public:
    // Registers the data factory straight away, so a new service already has one factory.
    // isDefault counts on exactly that.
    ORVCollatorService() : ORVLocaleService(UNICODE_STRING_SIMPLE("Collator")) {
        UErrorCode status = U_OK;
        registerFactory(new ORVCollatorFactory(), status);
    }

    // The cast holds only as long as the registered instances are Collators, which
    // Collator::registerInstance ensures by its parameter type.
    UObject* cloneInstance(const UObject* instance) const override {
        return static_cast<const Collator*>(instance)->clone();
    }

    UObject* getKey(ORVServiceKey& key, UnicodeString* actualReturn, UErrorCode& status) const override {
        UnicodeString actual;
        if (actualReturn == nullptr) actualReturn = &actual;
        Collator* result = static_cast<Collator*>(ORVLocaleService::getKey(key, actualReturn, status));
        // An empty ID means that no registered ID was matched, as when handleDefault made the
        // object; the locales that the collator recorded when its data was opened are then left
        // alone.
        if (result != nullptr && !actualReturn->isEmpty()) {
            Locale canonical, found;
            static_cast<LocaleKey&>(key).canonicalLocale(canonical);
            LocaleUtility::initLocaleFromName(*actualReturn, found);
            result->setLocales(canonical, found, found);
        }
        return result;
    }

    // One factory means that only the one from the constructor is present, so no application
    // registration is in force.
    UBool isDefault() const override { return countFactories() == 1; }

    // Keys fall back along their own chain to the root, not to the default locale: a locale
    // the data lacks gets the root order (through handleDefault) as it does without a registry,
    // rather than the default locale's tailoring.
    using ORVLocaleService::createKey;
    ORVServiceKey* createKey(const UnicodeString* id, int32_t kind, UErrorCode& status) const override {
        if (U_FAILURE(status) || id == nullptr) return nullptr;
        return LocaleKey::createWithCanonicalFallback(id, nullptr, kind, status);
    }

    ORV_DECLARE_RTTI

protected:
    UObject* handleDefault(const ORVServiceKey& key, UnicodeString* actualID, UErrorCode& status) const override {
        // Clearing the ID marks the object as coming from no registration; getKey and
        // createInstance both test for an empty name before they overwrite the collator's locales.
        if (actualID != nullptr) actualID->truncate(0);
        Locale locale;
        static_cast<const LocaleKey&>(key).canonicalLocale(locale);
        return Collator::makeInstance(locale, status);
    }
};

ORV_DEFINE_RTTI(ORVCollatorService)

// An application's factory, seen by the service as a locale-key factory.
class CFactory : public LocaleKeyFactory {
public:
    // Takes over the delegate at once, even if status already holds a failure: from here on,
    // deleting the CFactory deletes the delegate. The supported IDs are read just once, so a
    // delegate whose list changes later is not noticed.
    CFactory(CollatorFactory* delegate, UErrorCode& status)
        : LocaleKeyFactory(delegate->visible() ? VISIBLE : INVISIBLE), delegate_(delegate) {
        if (U_FAILURE(status)) return;
        ids_ = uhash_open(uhash_hashUnicodeString, uhash_compareUnicodeString, nullptr, &status);
        if (U_FAILURE(status)) return;
        // The table owns its keys, so each ID is copied to the heap before it is put in. The
        // delegate keeps its own array.
        uhash_setKeyDeleter(ids_, uhash_deleteUnicodeString);
        int32_t count = 0;
        const UnicodeString* ids = delegate->getSupportedIDs(count, status);
        for (int32_t i = 0; U_SUCCESS(status) && ids != nullptr && i < count; ++i) {
            UnicodeString* id = new UnicodeString(ids[i]);
            if (id == nullptr) {
                status = U_ERR_MEMORY_ALLOCATION;
                break;
            }
            uhash_put(ids_, id, (void*)this, &status);
        }
        if (U_FAILURE(status)) {
            // A list that could not be read in full is not kept.
            uhash_close(ids_);
            ids_ = nullptr;
        }
    }
    ~CFactory() override {
        delete delegate_;
        uhash_close(ids_);
    }

    const UHashtable* getSupportedIDs(UErrorCode& status) const override {
        return U_SUCCESS(status) ? ids_ : nullptr;
    }

    UnicodeString& getDisplayName(const UnicodeString& id, const Locale& locale,
                                  UnicodeString& result) const override {
        // A hidden factory answers with a bogus string instead of a name; Collator::getDisplayName
        // treats a bogus result as "no name" and falls back to the locale's ordinary one.
        if ((coverage_ & INVISIBLE) != 0) {
            result.setToBogus();
            return result;
        }
        Locale loc;
        LocaleUtility::initLocaleFromName(id, loc);
        return delegate_->getDisplayName(loc, locale, result);
    }

    ORV_DECLARE_RTTI

protected:
    UObject* handleCreate(const Locale& locale, int32_t, const ORVService*, UErrorCode& status) const override {
        if (U_FAILURE(status)) return nullptr;
        // The delegate is asked for a new collator on every call, and null from it means that it
        // has none for this locale.
        return delegate_->newCollator(locale);
    }

private:
    CollatorFactory* delegate_;
    UHashtable* ids_ = nullptr;
};

ORV_DEFINE_RTTI(CFactory)

ORVLocaleService* getService(UErrorCode& status) {
    ORVLocaleService* service = gService.load(std::memory_order_acquire);
    if (service != nullptr || U_FAILURE(status)) return service;
    // The service is constructed before the lock is taken, because its constructor registers a
    // factory and should not do so under the global mutex. As with the installed list, a thread
    // that loses the race deletes its copy and uses the published one.
    ORVLocaleService* built = new ORVCollatorService();
    if (built == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    ucln_i18n_registerCleanup(UCLN_I18N_COLLATOR, collator_cleanup);
    {
        Mutex lock;
        service = gService.load(std::memory_order_relaxed);
        if (service == nullptr) {
            gService.store(built, std::memory_order_release);
            return built;
        }
    }
    delete built;
    return service;
}

// Looks without creating. A null result is the usual state of a program that registers nothing,
// and callers then take the direct path to the data.
ORVLocaleService* existingService() { return gService.load(std::memory_order_acquire); }

}  // namespace

/* ---- factory functions ----------------------------------------------------------------------- */

Collator* Collator::makeInstance(const Locale& locale, UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    RuleBasedCollator* c = new RuleBasedCollator(locale, status);
    if (c == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    // The constructor reports failure only through status, so a half-opened object has to be
    // deleted here. The caller gets either null or a collator that opened successfully.
    if (U_FAILURE(status)) {
        delete c;
        return nullptr;
    }
    return c;
}

Collator* Collator::createInstance(UErrorCode& status) { return createInstance(Locale::getDefault(), status); }

Collator* Collator::createInstance(const Locale& locale, UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    ORVLocaleService* service = existingService();
    if (service == nullptr) return makeInstance(locale, status);
    Locale actual;
    Collator* result = static_cast<Collator*>(service->get(locale, LocaleKey::KIND_ANY, &actual, status));
    // The service may hand back an object and a failure together; the object is deleted so that a
    // failure always means null.
    if (U_FAILURE(status)) {
        delete result;
        return nullptr;
    }
    // A successful lookup without a result is no error: the data is opened directly, just as
    // without a service.
    if (result == nullptr) return makeInstance(locale, status);
    // Replaces the canonical locale that the service's getKey recorded as requested with the one
    // the caller passed. An empty actual name means that the data was used directly, and its own
    // record of the locales stands.
    if (!actual.isBogus() && actual.getName()[0] != 0) result->setLocales(locale, actual, actual);
    return result;
}

UCollator* Collator::createUCollator(const char* loc, UErrorCode* status) {
    // Null with an unchanged status tells ucol_open to open the data itself, so without a registry
    // no C++ object is built.
    if (status == nullptr || U_FAILURE(*status) || existingService() == nullptr) return nullptr;
    Locale locale(loc);
    Collator* c = createInstance(locale, *status);
    if (c == nullptr) return nullptr;
    UCollator* result = nullptr;
    // Only an object whose class is exactly RuleBasedCollator is taken to hold a usable record.
    // For another class result stays null without an error, and ucol_open goes on to the plain
    // data.
    if (c->getDynamicClassID() == RuleBasedCollator::getStaticClassID()) {
        RuleBasedCollator* rbc = static_cast<RuleBasedCollator*>(c);
        // A record that the object owns is detached, so that deleting the object below does not
        // take it along. A shared record is cloned instead, because the caller will close what it
        // gets.
        if (rbc->dataIsOwned_) {
            result = rbc->detachUCollator();
        } else if (rbc->ucollator_ != nullptr) {
            result = ucol_safeClone(rbc->ucollator_, nullptr, nullptr, status);
            // The clone is meant to be allocated here, so the warning that says so is cleared and
            // the caller sees plain success.
            if (*status == U_WARN_SAFECLONE_ALLOCATED) *status = U_OK;
        }
    }
    delete c;
    return result;
}

const Locale* Collator::getAvailableLocales(int32_t& count) {
    UErrorCode status = U_OK;
    const InstalledList* list = installedList(status);
    // On failure the count is 0 and the result null, so a loop over the count needs no separate
    // check.
    count = list != nullptr ? list->count : 0;
    return list != nullptr ? list->locales : nullptr;
}

StringEnumeration* Collator::getAvailableLocales() {
    ORVLocaleService* service = existingService();
    if (service != nullptr) return service->getAvailableLocales();
    return new CollationLocaleListEnumeration();
}

UnicodeString& Collator::getDisplayName(const Locale& objectLocale, const Locale& displayLocale,
                                        UnicodeString& name) {
    ORVLocaleService* service = existingService();
    if (service != nullptr) {
        UnicodeString id;
        LocaleUtility::initNameFromLocale(objectLocale, id);
        service->getDisplayName(id, name, displayLocale);
        // A bogus name means that the service had none to give; name is then filled from the
        // locale data below.
        if (!name.isBogus()) return name;
    }
    return LocaleUtility::getDisplayName(objectLocale, displayLocale, name);
}

UnicodeString& Collator::getDisplayName(const Locale& objectLocale, UnicodeString& name) {
    return getDisplayName(objectLocale, Locale::getDefault(), name);
}

StringEnumeration* Collator::getKeywords(UErrorCode& status) {
    return UStringEnumeration::fromUEnumeration(ucol_getKeywords(&status), status);
}

StringEnumeration* Collator::getKeywordValues(const char* keyword, UErrorCode& status) {
    return UStringEnumeration::fromUEnumeration(ucol_getKeywordValues(keyword, &status), status);
}

StringEnumeration* Collator::getKeywordValuesForLocale(const char* keyword, const Locale& locale,
                                                       UBool commonlyUsed, UErrorCode& status) {
    return UStringEnumeration::fromUEnumeration(
        ucol_getKeywordValuesForLocale(keyword, locale.getName(), commonlyUsed, &status), status);
}

Locale Collator::getFunctionalEquivalent(const char* keyword, const Locale& locale, UBool& isAvailable,
                                         UErrorCode& status) {
    char buffer[ULOC_FULLNAME_CAPACITY];
    ucol_getFunctionalEquivalent(buffer, (int32_t)sizeof buffer, keyword, locale.getName(), &isAvailable,
                                 &status);
    // A name that fills the buffer exactly comes back with only a warning and without its
    // terminating NUL. It cannot be read as a C string, so it is reported as an overflow.
    if (U_FAILURE(status) || status == U_WARN_STRING_NOT_TERMINATED) {
        if (U_SUCCESS(status)) status = U_ERR_BUFFER_OVERFLOW;
        return Locale::createFromName("");
    }
    return Locale::createFromName(buffer);
}

// Ownership passes on entry: every early return deletes the collator, and after that the service
// is responsible for it. The caller must not use or delete toAdopt after the call, whatever the
// result.
URegistryKey Collator::registerInstance(Collator* toAdopt, const Locale& locale, UErrorCode& status) {
    if (U_FAILURE(status)) {
        delete toAdopt;
        return nullptr;
    }
    ORVLocaleService* service = getService(status);
    if (service == nullptr) {
        delete toAdopt;
        return nullptr;
    }
    return service->registerInstance(toAdopt, locale, status);
}

URegistryKey Collator::registerFactory(CollatorFactory* toAdopt, UErrorCode& status) {
    if (U_FAILURE(status) || toAdopt == nullptr) {
        if (U_SUCCESS(status)) status = U_ERR_ILLEGAL_ARGUMENT;
        delete toAdopt;
        return nullptr;
    }
    // From here on f owns toAdopt, so the later error path deletes only f. If f itself could not
    // be allocated, nobody has taken toAdopt over and it is deleted directly.
    CFactory* f = new CFactory(toAdopt, status);
    if (f == nullptr) {
        delete toAdopt;
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    ORVLocaleService* service = getService(status);
    if (service == nullptr) {
        delete f;
        return nullptr;
    }
    return service->registerFactory(f, status);
}

UBool Collator::unregister(URegistryKey key, UErrorCode& status) {
    if (U_FAILURE(status)) return FALSE;
    // A key can only come from an existing service, so no service is created just to reject one.
    ORVLocaleService* service = existingService();
    if (service == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return FALSE;
    }
    return service->unregister(key, status);
}

ORV_NAMESPACE_END

/* ---- C interface ----------------------------------------------------------------------------- */

ORV_CAPI UCollator* ucol_open(const char* loc, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    UCollator* result = orv::Collator::createUCollator(loc, status);
    // Null with a successful status means that the registry has nothing to offer, and only then is
    // the data opened. A failure in the registry is returned and not hidden by a second attempt.
    if (result != nullptr || U_FAILURE(*status)) return result;
    return ucol_open_internal(loc, status);
}

ORV_CAPI int32_t ucol_countAvailable(void) {
    int32_t count = 0;
    orv::Collator::getAvailableLocales(count);
    return count;
}

ORV_CAPI const char* ucol_getAvailable(int32_t localeIndex) {
    int32_t count = 0;
    const orv::Locale* locales = orv::Collator::getAvailableLocales(count);
    // One test covers an unavailable list and an index outside 0 to count - 1. The returned name
    // belongs to the installed list and must not be freed.
    if (locales == nullptr || localeIndex < 0 || localeIndex >= count) return nullptr;
    return locales[localeIndex].getName();
}

ORV_CAPI UEnumeration* ucol_openAvailableLocales(UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    orv::StringEnumeration* e = orv::Collator::getAvailableLocales();
    if (e == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    return uenum_openFromStringEnumeration(e, status);
}

ORV_CAPI int32_t ucol_getDisplayName(const char* objLoc, const char* dispLoc, UChar* result, int32_t resultLength,
                                     UErrorCode* status) {
    orv::UCharOutput out(result, resultLength, status, orv::UCharOutput::kFormattedText);
    if (!out.isUsable()) return out.neutral();
    // The name is built in a local string because the lookup may turn it bogus on the way before
    // the fallback fills it; only the finished name reaches the caller's buffer.
    orv::UnicodeString name;
    orv::Collator::getDisplayName(orv::Locale(objLoc), orv::Locale(dispLoc), name);
    out.string().append(name);
    return out.finish();
}
