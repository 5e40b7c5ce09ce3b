/*
 * Reads and writes a pair of locale IDs through pointers to the owner's arrays. Both getters
 * choose the array in getLocaleID, and both setters end in copyID, which bounds the length.
 */
#include "locbased.h"

#include <string.h>

ORV_NAMESPACE_BEGIN

namespace {

void copyID(char* dest, const char* id) {
    if (dest == nullptr || id == nullptr) return;
    size_t n = strlen(id);
    if (n >= ULOC_FULLNAME_CAPACITY) n = ULOC_FULLNAME_CAPACITY - 1;
    // memmove, since the ID may come from the same array, as when a getLocaleID result is passed
    // back in.
    memmove(dest, id, n);
    dest[n] = 0;
}

}  // namespace

Locale LocaleBased::getLocale(ULocDataLocaleType type, UErrorCode& status) const {
    const char* id = getLocaleID(type, status);
    // Null covers both an earlier failure and an unknown type.
    if (id == nullptr) {
        Locale bogus("");
        bogus.setToBogus();
        return bogus;
    }
    return Locale::createFromName(id);
}

const char* LocaleBased::getLocaleID(ULocDataLocaleType type, UErrorCode& status) const {
    if (U_FAILURE(status)) return nullptr;
    switch (type) {
        case ULOC_ACTUAL_LOCALE: return actual_;
        case ULOC_VALID_LOCALE: return valid_;
        default: status = U_ERR_ILLEGAL_ARGUMENT; return nullptr;
    }
}

void LocaleBased::setLocaleIDs(const char* validID, const char* actualID) {
    copyID(valid_, validID);
    copyID(actual_, actualID);
}

void LocaleBased::setLocaleIDs(const Locale& valid, const Locale& actual) {
    setLocaleIDs(valid.getName(), actual.getName());
}

ORV_NAMESPACE_END
