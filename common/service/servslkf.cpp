// SimpleLocaleKeyFactory: one registered object for one locale ID.
#include "servloc.h"

#include "locutil.h"

// Each request passes a series of checks (key type, kind, coverage, ID), and only a key that
// passes them all gets a clone; the original stays with the factory. A refusal is null with status
// unchanged, which keeps it apart from a failed clone.
ORV_NAMESPACE_BEGIN

namespace {

// Lets the ID be normalised in the initialiser list, as id_ is const.
UnicodeString normalised(const UnicodeString& id) {
    UnicodeString result;
    return LocaleUtility::canonicalLocaleString(&id, result);
}

UnicodeString nameOf(const Locale& locale) {
    UnicodeString result;
    return LocaleUtility::initNameFromLocale(locale, result);
}

}  // namespace

ORV_DEFINE_RTTI(SimpleLocaleKeyFactory)

SimpleLocaleKeyFactory::SimpleLocaleKeyFactory(UObject* objToAdopt, const UnicodeString& localeID, int32_t kind,
                                               int32_t coverage)
    : LocaleKeyFactory(coverage), obj_(objToAdopt), id_(normalised(localeID)), kind_(kind) {}

SimpleLocaleKeyFactory::SimpleLocaleKeyFactory(UObject* objToAdopt, const Locale& locale, int32_t kind,
                                               int32_t coverage)
    : LocaleKeyFactory(coverage), obj_(objToAdopt), id_(nameOf(locale)), kind_(kind) {}

SimpleLocaleKeyFactory::~SimpleLocaleKeyFactory() { delete obj_; }

UObject* SimpleLocaleKeyFactory::create(const ORVServiceKey& key, const ORVService* service,
                                        UErrorCode& status) const {
    if (U_FAILURE(status) || obj_ == nullptr || service == nullptr || id_.isBogus()) return nullptr;
    const LocaleKey* lkey = dynamic_cast<const LocaleKey*>(&key);
    if (lkey == nullptr) return nullptr;
    // A factory of kind 2 serves only keys of kind 2, not those of KIND_ANY; a factory of KIND_ANY
    // serves every key.
    if (kind_ != LocaleKey::KIND_ANY && kind_ != lkey->kind()) return nullptr;
    // With EXACT_ID, an object for "de" answers a request for "de" but not one for "de_CH" that
    // falls back to it.
    if ((coverage_ & EXACT_ID) != 0 && !isFirstStep(*lkey)) return nullptr;
    UnicodeString current;
    if (lkey->currentID(current) != id_) return nullptr;
    UObject* result = service->cloneInstance(obj_);
    if (result == nullptr) status = U_ERR_MEMORY_ALLOCATION;
    return result;
}

void SimpleLocaleKeyFactory::updateVisibleIDs(UHashtable& result, UErrorCode& status) const {
    if (id_.isBogus()) return;
    if ((coverage_ & INVISIBLE) == 0) {
        addVisibleID(result, id_, status);
    } else {
        removeVisibleID(result, id_);
    }
}

ORV_NAMESPACE_END
