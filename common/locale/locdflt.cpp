// The default locale. Every locale ever made the default is kept (in a list, one object per
// distinct name) until u_cleanup, so that references from getDefault() and pointers from
// uloc_getDefault() stay valid when another thread changes the default. The list and the
// current default are guarded by their own mutex; the locale from the environment is built
// outside it (canonicalisation may read data) and published with a re-check.
#include <stdlib.h>
#include <string.h>

#include "loccanon.h"
#include "locid.h"
#include "locstatics.h"
#include "umutex.h"

ORV_NAMESPACE_BEGIN

namespace {

struct DefaultEntry : public UMemory {
    explicit DefaultEntry(const Locale& l) : locale(l), next(nullptr) {}
    Locale locale;
    DefaultEntry* next;
};

UMutex gDefaultLocaleMutex;
DefaultEntry* gDefaultList = nullptr;    // every default so far
const Locale* gDefaultLocale = nullptr;  // the current one, in the list

// The last resort when even a list entry cannot be allocated.
const Locale& fallbackLocale() {
    static const Locale posix("en_US_POSIX");
    return posix;
}

// Under the lock: makes `l` the default, reusing an entry of the same name.
const Locale* publishLocked(const Locale& l, bool onlyIfUnset) {
    if (onlyIfUnset && gDefaultLocale != nullptr) return gDefaultLocale;
    for (DefaultEntry* e = gDefaultList; e != nullptr; e = e->next) {
        if (e->locale == l) return gDefaultLocale = &e->locale;
    }
    DefaultEntry* e = new DefaultEntry(l);
    if (e == nullptr || e->locale.isBogus()) {
        delete e;
        return nullptr;
    }
    if (gDefaultList == nullptr) locale_registerCleanup();
    e->next = gDefaultList;
    gDefaultList = e;
    return gDefaultLocale = &e->locale;
}

Locale localeFromEnvironment() {
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* name : names) {
        const char* value = getenv(name);
        if (value == nullptr || *value == 0) continue;
        Locale l = Locale::createCanonical(value);
        // A value that is no locale name is as good as none, but stops the search like POSIX.
        return l.isBogus() ? fallbackLocale() : l;
    }
    return fallbackLocale();
}

const Locale& resetToEnvironment(bool onlyIfUnset) {
    const Locale fromEnvironment = localeFromEnvironment();
    Mutex lock(&gDefaultLocaleMutex);
    const Locale* published = publishLocked(fromEnvironment, onlyIfUnset);
    return published != nullptr ? *published : fallbackLocale();
}

}  // namespace

void defaultLocale_cleanup() {
    Mutex lock(&gDefaultLocaleMutex);
    while (gDefaultList != nullptr) {
        DefaultEntry* next = gDefaultList->next;
        delete gDefaultList;
        gDefaultList = next;
    }
    gDefaultLocale = nullptr;
}

const Locale& Locale::getDefault() {
    {
        Mutex lock(&gDefaultLocaleMutex);
        if (gDefaultLocale != nullptr) return *gDefaultLocale;
    }
    return resetToEnvironment(true);
}

void Locale::setDefault(const Locale& newLocale, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    if (newLocale.isBogus()) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    Mutex lock(&gDefaultLocaleMutex);
    if (publishLocked(newLocale, false) == nullptr) status = U_ERR_MEMORY_ALLOCATION;
}

ORV_NAMESPACE_END

ORV_CAPI const char* uloc_getDefault(void) { return orv::Locale::getDefault().getName(); }

ORV_CAPI void uloc_setDefault(const char* localeID, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return;
    if (localeID == nullptr) {
        orv::resetToEnvironment(false);
        return;
    }
    orv::LocaleID id;
    if (!orv::canonicalizeLocaleID(localeID, -1, id, *status)) return;
    orv::LocaleBuffer name;
    id.appendName(name, *status);
    if (U_FAILURE(*status)) return;
    const orv::Locale l = orv::Locale::createFromName(name.data());
    orv::Locale::setDefault(l, *status);
}
