// LocaleKeyFactory: serves the IDs of its getSupportedIDs table, through handleCreate.
#include "servloc.h"

#include "locutil.h"
#include "uhash.h"

// Turns a step of a locale lookup into an object, and lists or hides the IDs concerned. create
// screens the key with handlesKey, then passes the locale of the current step to handleCreate.
// Both getSupportedIDs and handleCreate need overriding: with the defaults here nothing is made
// and no ID is listed.
ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(LocaleKeyFactory)

LocaleKeyFactory::LocaleKeyFactory(int32_t coverage) : coverage_(coverage) {}

LocaleKeyFactory::LocaleKeyFactory(int32_t coverage, const UnicodeString& name) : name_(name), coverage_(coverage) {}

LocaleKeyFactory::~LocaleKeyFactory() {}

// Compares by value: a key for "de_CH" passes until fallback moves it to "de", while its canonical
// ID stays "de_CH".
UBool LocaleKeyFactory::isFirstStep(const LocaleKey& key) {
    UnicodeString current, canonical;
    return key.currentID(current) == key.canonicalID(canonical);
}

UObject* LocaleKeyFactory::create(const ORVServiceKey& key, const ORVService* service, UErrorCode& status) const {
    if (!handlesKey(key, status)) return nullptr;
    const LocaleKey& lkey = static_cast<const LocaleKey&>(key);  // handlesKey checked the type
    Locale locale;
    lkey.currentLocale(locale);
    return handleCreate(locale, lkey.kind(), service, status);
}

UBool LocaleKeyFactory::handlesKey(const ORVServiceKey& key, UErrorCode& status) const {
    if (U_FAILURE(status)) return FALSE;
    const LocaleKey* lkey = dynamic_cast<const LocaleKey*>(&key);
    if (lkey == nullptr) return FALSE;
    // An EXACT_ID factory declines parents, so supporting "de" does not make it answer a request
    // for "de_CH".
    if ((coverage_ & EXACT_ID) != 0 && !isFirstStep(*lkey)) return FALSE;
    const UHashtable* supported = getSupportedIDs(status);
    if (supported == nullptr) return FALSE;
    UnicodeString id;
    lkey->currentID(id);
    // The current ID is bogus once the chain has ended. A table entry with a null value counts as
    // unsupported.
    return !id.isBogus() && uhash_get(supported, &id) != nullptr;
}

void LocaleKeyFactory::updateVisibleIDs(UHashtable& result, UErrorCode& status) const {
    const UHashtable* supported = getSupportedIDs(status);
    if (supported == nullptr) return;
    int32_t pos = UHASH_FIRST;
    while (const UHashElement* e = uhash_nextElement(supported, &pos)) {
        const UnicodeString& id = *static_cast<const UnicodeString*>(e->key.pointer);
        if ((coverage_ & INVISIBLE) == 0) {
            addVisibleID(result, id, status);
            if (U_FAILURE(status)) return;
        } else {
            // Factories run oldest first, so this also hides the ID when an older factory has
            // added it.
            removeVisibleID(result, id);
        }
    }
}

UnicodeString& LocaleKeyFactory::getDisplayName(const UnicodeString& id, const Locale& locale,
                                                UnicodeString& result) const {
    if ((coverage_ & INVISIBLE) != 0) {
        result.setToBogus();
        return result;
    }
    Locale named;
    LocaleUtility::initLocaleFromName(id, named);
    return LocaleUtility::getDisplayName(named, locale, result);
}

// Null declines the step, even for a supported ID, and the lookup goes on to older factories.
UObject* LocaleKeyFactory::handleCreate(const Locale&, int32_t, const ORVService*, UErrorCode&) const {
    return nullptr;
}

const UHashtable* LocaleKeyFactory::getSupportedIDs(UErrorCode&) const { return nullptr; }

ORV_NAMESPACE_END
