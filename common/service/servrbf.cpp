// ORVResourceBundleFactory: the installed locales of a package as supported IDs. The table is
// read on first use and published with a compare-and-swap (a thread that loses the race closes
// its copy), so concurrent lookups need no lock; failures are not kept.
#include "servloc.h"

#include <string.h>

#include "locutil.h"
#include "resbund.h"
#include "uhash.h"
#include "ures.h"

// Answers which locales a package has and opens their bundles. The package name is fixed at
// construction; as constructors have no status, an unusable name is only remembered there and
// reported by getSupportedIDs. The inherited create consults the supported IDs before it calls
// handleCreate.
ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(ORVResourceBundleFactory)

ORVResourceBundleFactory::ORVResourceBundleFactory() : ORVResourceBundleFactory(static_cast<const char*>(nullptr)) {}

ORVResourceBundleFactory::ORVResourceBundleFactory(const char* packageName, int32_t coverage)
    : LocaleKeyFactory(coverage), badPackage_(FALSE), supported_(nullptr) {
    package_[0] = 0;
    if (packageName != nullptr) {
        const size_t length = strlen(packageName);
        // The buffer must also hold the NUL, so 63 characters fit and 64 do not. An overlong name
        // is refused, not cut, since a shortened one could name another package.
        if (length < sizeof(package_)) {
            memcpy(package_, packageName, length + 1);
        } else {
            badPackage_ = TRUE;
        }
    }
}

ORVResourceBundleFactory::ORVResourceBundleFactory(const UnicodeString& bundleName, int32_t coverage)
    : LocaleKeyFactory(coverage), badPackage_(FALSE), supported_(nullptr) {
    package_[0] = 0;
    if (bundleName.isBogus() || bundleName.length() >= int32_t(sizeof(package_))) {
        badPackage_ = TRUE;
        return;
    }
    for (int32_t i = 0; i < bundleName.length(); ++i) {
        const UChar c = bundleName.charAt(i);
        // A NUL would end the name early, and characters above 0x7F have no ASCII form.
        if (c == 0 || c > 0x7F) {
            badPackage_ = TRUE;
            package_[0] = 0;
            return;
        }
        package_[i] = char(c);
    }
    package_[bundleName.length()] = 0;
}

// The pointer is still null when the IDs were never read.
ORVResourceBundleFactory::~ORVResourceBundleFactory() { uhash_close(supported_.load(std::memory_order_acquire)); }

const UHashtable* ORVResourceBundleFactory::getSupportedIDs(UErrorCode& status) const {
    if (U_FAILURE(status)) return nullptr;
    // The acquire pairs with the exchange below, so a thread that sees the pointer also sees the
    // filled table.
    UHashtable* table = supported_.load(std::memory_order_acquire);
    if (table != nullptr) return table;
    if (badPackage_) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    UEnumeration* names = ures_openAvailableLocales(package_[0] != 0 ? package_ : nullptr, &status);
    table = uhash_open(uhash_hashUnicodeString, uhash_compareUnicodeString, nullptr, &status);
    // Only keys get a deleter: the values are this factory itself and must not be deleted with the
    // table.
    if (table != nullptr) uhash_setKeyDeleter(table, uhash_deleteUnicodeString);
    for (const char* name; U_SUCCESS(status) && (name = uenum_next(names, nullptr, &status)) != nullptr;) {
        UnicodeString listed;
        // The cast through uint8_t keeps bytes above 0x7F from being sign-extended: 0xE9 becomes
        // U+00E9, not U+FFE9.
        for (const char* p = name; *p != 0; ++p) listed.append(UChar(uint8_t(*p)));
        UnicodeString* id = new UnicodeString();
        if (id == nullptr) {
            status = U_ERR_MEMORY_ALLOCATION;
            break;
        }
        // Normalised the same way as the IDs of a key, otherwise the lookup would miss entries
        // that differ only in spelling.
        LocaleUtility::canonicalLocaleString(&listed, *id);
        if (id->isBogus() || id->isEmpty()) {
            delete id;  // not a locale name: nothing a key could reach
            continue;
        }
        // The value only has to be non-null, as the table serves as a set.
        uhash_put(table, id, const_cast<ORVResourceBundleFactory*>(this), &status);
    }
    uenum_close(names);
    if (U_FAILURE(status)) {
        uhash_close(table);
        return nullptr;
    }
    UHashtable* expected = nullptr;
    // On a lost race, expected receives the winner's table, so all threads return the same
    // pointer, which stays valid until the factory is destroyed.
    if (!supported_.compare_exchange_strong(expected, table, std::memory_order_acq_rel)) {
        uhash_close(table);
        table = expected;
    }
    return table;
}

// The kind is ignored: a locale has the same bundle for every kind.
UObject* ORVResourceBundleFactory::handleCreate(const Locale& locale, int32_t, const ORVService*,
                                                UErrorCode& status) const {
    if (U_FAILURE(status)) return nullptr;
    ResourceBundle* bundle = new ResourceBundle(package_[0] != 0 ? package_ : nullptr, locale, status);
    if (bundle == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
    } else if (U_FAILURE(status)) {
        delete bundle;
        bundle = nullptr;
    }
    return bundle;
}

ORV_NAMESPACE_END
