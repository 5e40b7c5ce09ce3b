// Zone metadata; see zonemeta.h.
//
// The canonical-ID cache maps a "Names" entry (NUL-terminated inside the zone data) to its
// canonical ID (inside the zone data or "timezoneTypes"); neither side is copied. The region
// cache remembers, per region, whether exactly one canonical location zone lies there.
#include "zonemeta.h"

#include <string.h>

#include "cmemory.h"
#include "putil.h"
#include "timezone.h"
#include "ucln_in.h"
#include "uhash.h"
#include "umutex.h"
#include "ures.h"

// Resolves a zone ID to its canonical CLDR ID, and tells which region a zone lies in and whether
// it is the one canonical location zone there. ID resolution tries the cache, then the type and
// alias tables of "timezoneTypes", then the zone data's own link, and stores the outcome.
// getSingleCountry starts from the region that getCanonicalCountry gives and counts the zones in
// it. Both caches are opened on first use and share one mutex, which is held while a cache is
// read, opened or filled, but not during the resource lookups or the zone count.
ORV_NAMESPACE_BEGIN

namespace {

UMutex gZoneMetaMutex;
UHashtable* gCanonicalIDCache = nullptr;  // const UChar* -> const UChar*
UHashtable* gSingleRegionCache = nullptr;  // region chars (owned) -> 1 single zone, 2 more

// Longest ID accepted, in UTF-16 units. Key buffers add one char for the terminator, so an ID of
// 128 units fills 129 chars.
const int32_t kMaxIDLength = 128;
const char16_t kWorld[] = u"001";

// Nulling the pointers lets a later call open fresh caches. No lock is taken, so nothing else may
// use the caches while this runs.
UBool zoneMeta_cleanup() {
    uhash_close(gCanonicalIDCache);
    gCanonicalIDCache = nullptr;
    uhash_close(gSingleRegionCache);
    gSingleRegionCache = nullptr;
    return TRUE;
}

/** The resource key of a zone ID: invariant characters with "/" as ":". */
UBool makeKey(const UnicodeString& id, char* key, int32_t capacity) {
    // An ID as long as the capacity is refused too, since the loop below needs the terminating NUL
    // to stop.
    if (id.length() >= capacity) return FALSE;
    id.extract(0, id.length(), key, capacity, US_INV);
    // "Europe/Paris" becomes "Europe:Paris".
    for (char* p = key; *p; ++p) {
        if (*p == '/') *p = ':';
    }
    return TRUE;
}

// Walks table, "timezone", key with one status for the whole chain, so a miss at any level ends as
// null. The string belongs to the loaded data, not to the entry, and so outlives the closes.
const UChar* lookupType(const UResourceBundle* types, const char* table, const char* key) {
    UErrorCode status = U_OK;
    UResourceBundle* t = ures_getByKey(types, table, nullptr, &status);
    UResourceBundle* tz = ures_getByKey(t, "timezone", nullptr, &status);
    UResourceBundle* entry = ures_getByKey(tz, key, nullptr, &status);
    const UChar* value = nullptr;
    if (U_SUCCESS(status)) value = ures_getString(entry, nullptr, &status);
    ures_close(entry);
    ures_close(tz);
    ures_close(t);
    return U_SUCCESS(status) ? value : nullptr;
}

// Only the presence of the entry matters, so its value is not read.
UBool hasType(const UResourceBundle* types, const char* key) {
    UErrorCode status = U_OK;
    UResourceBundle* t = ures_getByKey(types, "typeMap", nullptr, &status);
    UResourceBundle* tz = ures_getByKey(t, "timezone", nullptr, &status);
    UResourceBundle* entry = ures_getByKey(tz, key, nullptr, &status);
    ures_close(entry);
    ures_close(tz);
    ures_close(t);
    return U_SUCCESS(status);
}

}  // namespace

const UChar* ZoneMeta::getCanonicalCLDRID(const UnicodeString& tzid, UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    if (tzid.isBogus() || tzid.length() > kMaxIDLength) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    // The hash functions read up to a NUL, which tzid need not have; the copy supplies a
    // terminated buffer.
    UnicodeString terminated(tzid);
    const UChar* idBuffer = terminated.getTerminatedBuffer();
    {
        // The inner scope releases the lock before the slow lookups. Two threads may then resolve
        // the same ID at once, and both store the same answer.
        Mutex lock(&gZoneMetaMutex);
        if (gCanonicalIDCache != nullptr) {
            const UChar* cached = (const UChar*)uhash_get(gCanonicalIDCache, idBuffer);
            if (cached != nullptr) return cached;
        }
    }
    char key[kMaxIDLength + 1];
    if (!makeKey(tzid, key, (int32_t)sizeof key)) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    const UChar* systemID = TimeZone::findSystemID(tzid);
    const UChar* result = nullptr;
    UBool resultIsCanonical = FALSE;
    // Kept apart from the caller's status, so that a missing table entry is not reported as an
    // error while other routes remain.
    UErrorCode local = U_OK;
    UResourceBundle* types = ures_openDirect(nullptr, "timezoneTypes", &local);
    if (U_SUCCESS(local)) {
        // With a type of its own but no entry in the zone data, systemID is null, and the call
        // ends in the illegal-argument failure below.
        if (hasType(types, key)) {
            // Canonical itself.
            result = systemID;
            resultIsCanonical = TRUE;
        } else {
            result = lookupType(types, "typeAlias", key);
            if (result == nullptr) {
                // Follow the zone data's link to its zone, then that zone's alias if any.
                int32_t target = TimeZone::getAliasIndex(tzid);
                if (target >= 0) {
                    int32_t length = 0;
                    const UChar* targetID = TimeZone::getSystemID(target, &length);
                    if (targetID != nullptr) {
                        char targetKey[kMaxIDLength + 1];
                        UnicodeString targetString(TRUE, targetID, length);
                        const UChar* alias = makeKey(targetString, targetKey, (int32_t)sizeof targetKey)
                                                 ? lookupType(types, "typeAlias", targetKey)
                                                 : nullptr;
                        // Without an alias the link's target is itself the answer, and is then
                        // also cached as its own canonical ID.
                        result = alias != nullptr ? alias : targetID;
                        resultIsCanonical = alias == nullptr;
                    }
                }
            }
        }
    }
    ures_close(types);
    if (result == nullptr) {
        // If the data opened, the ID is simply unknown; otherwise the caller gets the reason the
        // data could not be opened.
        status = U_SUCCESS(local) ? U_ERR_ILLEGAL_ARGUMENT : local;
        return nullptr;
    }
    // The key must outlive this call, so it is systemID from the zone data and not the local
    // buffer. An ID absent from the zone data is resolved anew each time. Cache failures stay in
    // cacheStatus and do not spoil the result.
    if (systemID != nullptr) {
        Mutex lock(&gZoneMetaMutex);
        UErrorCode cacheStatus = U_OK;
        if (gCanonicalIDCache == nullptr) {
            gCanonicalIDCache = uhash_open(uhash_hashUChars, uhash_compareUChars, nullptr, &cacheStatus);
            if (U_SUCCESS(cacheStatus)) {
                ucln_i18n_registerCleanup(UCLN_I18N_ZONEMETA, zoneMeta_cleanup);
            } else {
                gCanonicalIDCache = nullptr;
            }
        }
        if (gCanonicalIDCache != nullptr) {
            uhash_put(gCanonicalIDCache, (void*)systemID, (void*)result, &cacheStatus);
            // Also maps the canonical ID to itself, so that a later query for it hits the cache
            // even if this one came in under a linked name.
            if (resultIsCanonical && U_SUCCESS(cacheStatus)) {
                uhash_put(gCanonicalIDCache, (void*)result, (void*)result, &cacheStatus);
            }
        }
    }
    return result;
}

// On failure the output is made bogus rather than empty, so it cannot pass for an ID.
UnicodeString& ZoneMeta::getCanonicalCLDRID(const UnicodeString& tzid, UnicodeString& systemID, UErrorCode& status) {
    const UChar* canonical = getCanonicalCLDRID(tzid, status);
    if (U_SUCCESS(status) && canonical != nullptr) {
        systemID.setTo(TRUE, canonical, -1);
    } else {
        systemID.setToBogus();
    }
    return systemID;
}

UnicodeString& ZoneMeta::getCanonicalCountry(const UnicodeString& tzid, UnicodeString& country) {
    int32_t length = 0;
    const UChar* region = TimeZone::getRegionOf(tzid, &length);
    if (region == nullptr || UnicodeString(TRUE, region, length) == UnicodeString(kWorld)) {
        country.remove();
    } else {
        country.setTo(TRUE, region, length);
    }
    return country;
}

UnicodeString& ZoneMeta::getSingleCountry(const UnicodeString& tzid, UnicodeString& country) {
    getCanonicalCountry(tzid, country);
    if (country.isEmpty()) return country;
    char region[8];
    // Leaves room for the terminator: regions of up to 7 characters are handled, longer ones give
    // an empty result.
    if (country.length() >= (int32_t)sizeof region) {
        country.remove();
        return country;
    }
    country.extract(0, country.length(), region, (int32_t)sizeof region, US_INV);
    int32_t kind = 0;
    {
        Mutex lock(&gZoneMetaMutex);
        // 0 means not cached yet, which is why the stored kinds start at 1.
        if (gSingleRegionCache != nullptr) kind = uhash_geti(gSingleRegionCache, region);
    }
    if (kind == 0) {
        UErrorCode status = U_OK;
        StringEnumeration* zones =
            TimeZone::createTimeZoneIDEnumeration(UCAL_ZONE_TYPE_CANONICAL_LOCATION, region, nullptr, status);
        const int32_t count = zones != nullptr ? zones->count(status) : 0;
        delete zones;
        // Returns before anything is cached, so a passing failure is not remembered and the next
        // call counts again.
        if (U_FAILURE(status)) {
            country.remove();
            return country;
        }
        // A count of 1 gives kind 1; 0 or 3 both give kind 2, as neither names a single zone.
        kind = count == 1 ? 1 : 2;
        Mutex lock(&gZoneMetaMutex);
        UErrorCode cacheStatus = U_OK;
        if (gSingleRegionCache == nullptr) {
            gSingleRegionCache = uhash_open(uhash_hashChars, uhash_compareChars, nullptr, &cacheStatus);
            if (U_SUCCESS(cacheStatus)) {
                uhash_setKeyDeleter(gSingleRegionCache, uprv_free);
                ucln_i18n_registerCleanup(UCLN_I18N_ZONEMETA, zoneMeta_cleanup);
            } else {
                gSingleRegionCache = nullptr;
            }
        }
        // Looks again because another thread may have added the region while the lock was released
        // for the count.
        if (gSingleRegionCache != nullptr && uhash_geti(gSingleRegionCache, region) == 0) {
            // The table keeps its key and frees it with uprv_free, so it needs a heap copy instead
            // of the stack buffer. If the copy fails, the answer is still returned, just not
            // cached.
            char* keyCopy = uprv_strdup(region);
            if (keyCopy != nullptr) uhash_puti(gSingleRegionCache, keyCopy, kind, &cacheStatus);
        }
    }
    if (kind != 1) country.remove();
    return country;
}

ORV_NAMESPACE_END
