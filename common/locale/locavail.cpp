// The installed locales: the keys of InstalledLocales in the default package's res_index,
// read once into one block (names and Locale objects), published under the global mutex with
// a re-check, kept until u_cleanup. A failed load is not kept.
#include <atomic>
#include <new>
#include <string.h>

#include "locid.h"
#include "locstatics.h"
#include "umutex.h"

ORV_NAMESPACE_BEGIN

namespace {

// Owns the whole list: names[i] points into pool and locales[i] is built from that same string, so
// one delete releases everything.
struct AvailableList : public UMemory {
    int32_t count = 0;
    const char** names = nullptr;
    Locale* locales = nullptr;
    char* pool = nullptr;
    // The Locale objects were built in raw memory, so their destructors are called by hand before
    // the block is freed. count limits this to the ones that were constructed, and a partly filled
    // list can be deleted too.
    ~AvailableList() {
        for (int32_t i = 0; locales != nullptr && i < count; ++i) locales[i].~Locale();
        uprv_free(locales);
        uprv_free(names);
        uprv_free(pool);
    }
};

// Read without the lock once published (kept until clean-up).
std::atomic<AvailableList*> gAvailable{nullptr};

AvailableList* load(UErrorCode& status) {
    const UResourceBundle* table = locale_getDataTable(INSTALLED_LOCALES, status);
    if (table == nullptr) return nullptr;
    const int32_t n = ures_getSize(table);
    AvailableList* list = new AvailableList;
    if (list == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    // First the keys' total size, then one pool for all of them.
    UResourceBundle* item = nullptr;
    // Each key counts with its NUL: "de" and "en_US" give 3 + 6 = 9, and the second name then
    // starts at offset 3 of the pool.
    size_t total = 0;
    for (int32_t i = 0; i < n && U_SUCCESS(status); ++i) {
        item = ures_getByIndex(table, i, item, &status);
        const char* key = ures_getKey(item);
        if (U_SUCCESS(status) && key == nullptr) status = U_ERR_INVALID_FORMAT;
        if (U_SUCCESS(status)) total += strlen(key) + 1;
    }
    // The extra byte here and the extra element below keep the requests above zero for an empty
    // table, so null can only mean that memory ran out.
    list->pool = static_cast<char*>(uprv_malloc(total + 1));
    list->names = static_cast<const char**>(uprv_malloc(sizeof(char*) * size_t(n + 1)));
    list->locales = static_cast<Locale*>(uprv_malloc(sizeof(Locale) * size_t(n + 1)));
    if (U_SUCCESS(status) && (list->pool == nullptr || list->names == nullptr || list->locales == nullptr)) {
        status = U_ERR_MEMORY_ALLOCATION;
    }
    char* p = list->pool;
    for (int32_t i = 0; i < n && U_SUCCESS(status); ++i) {
        item = ures_getByIndex(table, i, item, &status);
        const char* key = ures_getKey(item);
        if (U_FAILURE(status) || key == nullptr) break;
        const size_t length = strlen(key);
        memcpy(p, key, length + 1);
        list->names[i] = p;
        p += length + 1;
        new (&list->locales[i]) Locale(list->names[i]);
        // Raised only after the Locale exists, because the destructor relies on it.
        list->count = i + 1;
    }
    ures_close(item);
    if (U_FAILURE(status)) {
        delete list;
        return nullptr;
    }
    return list;
}

// Loading happens without the lock, so two threads may both build a list; the first to store wins
// and the other deletes its own. The acquire load pairs with the release store, so a reader that
// sees the pointer also sees the finished contents.
const AvailableList* getList(UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    if (const AvailableList* published = gAvailable.load(std::memory_order_acquire)) return published;
    AvailableList* built = load(status);
    if (built == nullptr) return nullptr;
    locale_registerCleanup();  // outside the lock: the registry takes it itself
    Mutex lock;
    if (gAvailable.load(std::memory_order_relaxed) == nullptr) {
        gAvailable.store(built, std::memory_order_release);
    } else {
        delete built;
    }
    return gAvailable.load(std::memory_order_relaxed);
}

}  // namespace

// Pointers handed out earlier dangle after this; a later call loads a new list.
void availableLocales_cleanup() {
    AvailableList* list;
    {
        Mutex lock;
        list = gAvailable.exchange(nullptr);
    }
    delete list;
}

// Errors are not reported: a failed load looks like an empty list with a null array, and the next
// call tries again.
const Locale* Locale::getAvailableLocales(int32_t& count) {
    UErrorCode status = U_OK;
    const AvailableList* list = getList(status);
    count = list != nullptr ? list->count : 0;
    return list != nullptr ? list->locales : nullptr;
}

ORV_NAMESPACE_END

ORV_CAPI int32_t uloc_countAvailable(void) {
    UErrorCode status = U_OK;
    const orv::AvailableList* list = orv::getList(status);
    return list != nullptr ? list->count : 0;
}

// The string stays owned by the list; an index outside 0 to count - 1 gives null.
ORV_CAPI const char* uloc_getAvailable(int32_t n) {
    UErrorCode status = U_OK;
    const orv::AvailableList* list = orv::getList(status);
    return list != nullptr && n >= 0 && n < list->count ? list->names[n] : nullptr;
}
