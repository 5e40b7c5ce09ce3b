/*
 * Opens resource tables on first use, keeps their handles in one slot per table and answers string
 * lookups from them. A lookup goes through the table getter, which reads an atomic slot without
 * locking and opens a bundle only when that slot is empty. The clean-up empties the slots, so a
 * later request opens the data again; it must not run while another thread still uses a handle it
 * closes.
 */
#include "locstatics.h"

#include <atomic>

#include "uinvchar.h"
#include "ucln.h"
#include "umutex.h"

ORV_NAMESPACE_BEGIN

namespace {

struct TableInfo {
    const char* bundle;
    const char* key;  // null: the bundle's top table
};
// Indexed by LocaleDataTable, so the rows must keep the enum's order: ALIAS_TERRITORY is 3 and
// selects "territory" in localeAliases.
const TableInfo kTables[LOCALE_DATA_TABLE_COUNT] = {
    {"likelySubtags", nullptr}, {"localeAliases", "language"},  {"localeAliases", "script"},
    {"localeAliases", "territory"}, {"localeAliases", "variant"}, {"res_index", "InstalledLocales"},
};

UResourceBundle* gBundles[LOCALE_DATA_TABLE_COUNT];
// Read without the lock once published (the handles stay until clean-up).
std::atomic<UResourceBundle*> gTables[LOCALE_DATA_TABLE_COUNT];

UBool locale_cleanup() {
    availableLocales_cleanup();
    keyTypeData_cleanup();
    defaultLocale_cleanup();
    UResourceBundle* bundles[LOCALE_DATA_TABLE_COUNT];
    UResourceBundle* tables[LOCALE_DATA_TABLE_COUNT];
    {
        // The handles are taken out under the lock and closed after its release, so no ures_close
        // runs while the mutex is held.
        Mutex lock;
        for (int i = 0; i < LOCALE_DATA_TABLE_COUNT; ++i) {
            bundles[i] = gBundles[i];
            tables[i] = gTables[i].exchange(nullptr);
            gBundles[i] = nullptr;
        }
    }
    for (int i = 0; i < LOCALE_DATA_TABLE_COUNT; ++i) {
        // A row without a key has the same handle in both arrays; the test keeps it from being
        // closed twice.
        if (tables[i] != bundles[i]) ures_close(tables[i]);
        ures_close(bundles[i]);
    }
    return true;
}

}  // namespace

void locale_registerCleanup() { ucln_common_registerCleanup(UCLN_COMMON_LOCALE, locale_cleanup); }

const UResourceBundle* locale_getDataTable(LocaleDataTable which, UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    if (which < 0 || which >= LOCALE_DATA_TABLE_COUNT) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    if (UResourceBundle* published = gTables[which].load(std::memory_order_acquire)) return published;
    const TableInfo& info = kTables[which];
    // A local status keeps warnings from the opening calls away from the caller, whose status
    // changes only on failure.
    UErrorCode local = U_OK;
    UResourceBundle* bundle = ures_openDirect(nullptr, info.bundle, &local);
    UResourceBundle* table = info.key == nullptr ? bundle : ures_getByKey(bundle, info.key, nullptr, &local);
    if (U_FAILURE(local)) {
        if (table != bundle) ures_close(table);
        ures_close(bundle);
        status = local;
        return nullptr;
    }
    // Registered before publishing: the registry takes the global mutex itself.
    locale_registerCleanup();
    Mutex lock;
    // Two threads can arrive here with handles of their own. The mutex orders them, so a relaxed
    // load is enough for the second to see the first one's table.
    if (gTables[which].load(std::memory_order_relaxed) == nullptr) {
        gBundles[which] = bundle;
        gTables[which].store(table, std::memory_order_release);
        return table;
    }
    // Another thread published first.
    if (table != bundle) ures_close(table);
    ures_close(bundle);
    return gTables[which].load(std::memory_order_relaxed);
}

bool locale_lookupString(LocaleDataTable which, const char* key, LocaleBuffer& out, UErrorCode& status) {
    const UResourceBundle* table = locale_getDataTable(which, status);
    if (table == nullptr) return false;
    UErrorCode local = U_OK;
    int32_t length = 0;
    const UChar* s = ures_getStringByKey(table, key, &length, &local);
    // A missing key is an ordinary outcome: the caller's status and the contents of `out` stay as
    // they were.
    if (local == U_ERR_MISSING_RESOURCE) return false;
    if (U_FAILURE(local)) {
        status = local;
        return false;
    }
    if (!uprv_isInvariantUString(s, length)) {
        status = U_ERR_INVALID_FORMAT;
        return false;
    }
    out.clear();
    for (int32_t i = 0; i < length; ++i) out.append(char(s[i]), status);
    return U_SUCCESS(status);
}

ORV_NAMESPACE_END
