// Currency look-ups over the currency package. The functions open bundles per call (the
// bundle cache makes that cheap) and keep nothing but the registration list, which is guarded
// by its own mutex and freed by the clean-up table.
#include "ucurr.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "cbuffer.h"
#include "cmemory.h"
#include "putil.h"
#include "ucln_in.h"
#include "uloc.h"
#include "umutex.h"
#include "ures.h"
#include "ustring.h"

using namespace orv;

namespace {

const char kCurrencyPackage[] = "orvdt48l-curr";
// Same layout as a CurrencyMeta vector, fraction digits first and rounding increment second, so
// callers can index what findMetaData returns even after a failure.
const int32_t kLastResortMeta[2] = {2, 0};
const UChar kEUR[] = {'E', 'U', 'R', 0};
constexpr int32_t kRegionCapacity = ULOC_FULLNAME_CAPACITY;

// ---- registrations ----

struct Registration {
    Registration* next;
    UChar iso[4];
    char id[kRegionCapacity];
};

// Guards gRegistrations and its nodes. ucurr_unregister may free a node from another thread, so no
// pointer into a node may be used once the lock is released.
UMutex gRegistryMutex;
Registration* gRegistrations = nullptr;

// Moves the head on before each free, so the list never points at released memory. Keys handed out
// earlier are dangling afterwards.
UBool cleanupCurrency() {
    Mutex lock(&gRegistryMutex);
    while (gRegistrations != nullptr) {
        Registration* r = gRegistrations;
        gRegistrations = r->next;
        uprv_free(r);
    }
    return TRUE;
}

// The ID that forLocale and registrations key on: the country, plus "_EURO" or "_PREEURO".
// Returns false when the locale ID cannot be read.
bool regionID(const char* locale, char* id, UErrorCode& status) {
    id[0] = 0;
    UErrorCode local = U_OK;
    char variant[kRegionCapacity];
    int32_t n = uloc_getCountry(locale, id, ULOC_COUNTRY_CAPACITY, &local);
    // Any trouble other than an illegal argument counts as having no country: the ID is emptied
    // and the result is still true. ucurr_forLocale then ends in U_ERR_MISSING_RESOURCE unless a
    // registration has the empty ID as well.
    if (U_FAILURE(local) || local == U_WARN_STRING_NOT_TERMINATED) {
        if (local == U_ERR_ILLEGAL_ARGUMENT) setFailure(status, U_ERR_ILLEGAL_ARGUMENT);
        id[0] = 0;
        return local != U_ERR_ILLEGAL_ARGUMENT;
    }
    id[n] = 0;
    local = U_OK;
    int32_t v = uloc_getVariant(locale, variant, sizeof variant, &local);
    if (U_SUCCESS(local) && v < int32_t(sizeof variant)) {
        variant[v] = 0;
        // Other variants are ignored: de_DE_POSIX gives DE, de_DE_PREEURO gives DE_PREEURO. With
        // just these two suffixes at most eight characters are appended, which the buffer holds
        // beside a country.
        if (strcmp(variant, "EURO") == 0 || strcmp(variant, "PREEURO") == 0) {
            strcat(id, "_");
            strcat(id, variant);
        }
    }
    return true;
}

const char* variantOf(const char* id) {
    const char* u = strchr(id, '_');
    return u != nullptr ? u + 1 : "";
}

// A code upper-cased into invariant characters; false when it is not three ASCII units.
bool codeKey(const UChar* iso, char key[4]) {
    if (iso == nullptr) return false;
    for (int i = 0; i < 3; ++i) {
        UChar c = iso[i];
        if (c == 0 || c >= 0x80) return false;
        key[i] = uprv_toupper(char(c));
    }
    key[3] = 0;
    return true;
}

// The metadata vector of a code (last resort on any problem, with the status set as the
// caller should see it).
const int32_t* findMetaData(const UChar* currency, UErrorCode& status) {
    if (currency == nullptr || currency[0] == 0) {
        setFailure(status, U_ERR_ILLEGAL_ARGUMENT);
        return kLastResortMeta;
    }
    UErrorCode local = U_OK;
    UResourceBundle* supplemental = ures_openDirect(kCurrencyPackage, "supplementalData", &local);
    UResourceBundle* meta = ures_getByKey(supplemental, "CurrencyMeta", nullptr, &local);
    if (U_FAILURE(local)) {
        ures_close(meta);
        ures_close(supplemental);
        setFailure(status, local);
        return kLastResortMeta;
    }
    char key[4];
    UErrorCode entryStatus = U_OK;
    UResourceBundle* entry = nullptr;
    // codeKey has to run first: after three non-zero units, currency[3] is still inside the
    // terminated string. A longer code such as USDX is not cut to USD but gets the DEFAULT entry.
    if (codeKey(currency, key) && currency[3] == 0) entry = ures_getByKey(meta, key, nullptr, &entryStatus);
    if (entry == nullptr) {
        entryStatus = U_OK;
        entry = ures_getByKey(meta, "DEFAULT", nullptr, &entryStatus);
    }
    int32_t length = 0;
    const int32_t* data = ures_getIntVector(entry, &length, &entryStatus);
    if (U_FAILURE(entryStatus) || length != 2) {
        // A wrong resource type and a vector of another length both mean malformed metadata, hence
        // U_ERR_INVALID_FORMAT; other failures pass through unchanged.
        setFailure(status, U_FAILURE(entryStatus) && entryStatus != U_ERR_RESOURCE_TYPE_MISMATCH ? entryStatus
                                                                                                : U_ERR_INVALID_FORMAT);
        data = kLastResortMeta;
    }
    ures_close(entry);
    ures_close(meta);
    ures_close(supplemental);
    return data;
}

// Merges the warning of a look-up into the caller's: a failure or a warning replaces a warning,
// except that U_WARN_USING_DEFAULT is not downgraded to U_WARN_USING_FALLBACK.
void mergeFallback(UErrorCode& status, UErrorCode lookup) {
    // Other codes, failures included, are dropped here, so callers must test the look-up for
    // failure themselves.
    if (lookup == U_WARN_USING_DEFAULT) {
        setWarning(status, U_WARN_USING_DEFAULT);
    } else if (lookup == U_WARN_USING_FALLBACK && status != U_WARN_USING_DEFAULT) {
        setWarning(status, U_WARN_USING_FALLBACK);
    }
}

// Copies a locale ID (NULL: the default) into a full-name buffer; false when it does not fit.
bool fullName(const char* locale, char* out) {
    if (locale == nullptr) locale = uloc_getDefault();
    size_t n = strnlen(locale, ULOC_FULLNAME_CAPACITY);
    if (n >= ULOC_FULLNAME_CAPACITY) return false;
    memcpy(out, locale, n + 1);
    return true;
}

}  // namespace

ORV_CAPI int32_t ucurr_forLocale(const char* locale, UChar* buff, int32_t buffCapacity, UErrorCode* ec) {
    if (!isUsableStatus(ec)) return 0;
    if (buffCapacity < 0 || (buff == nullptr && buffCapacity > 0)) {
        *ec = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    UErrorCode& status = *ec;

    char keyword[ULOC_FULLNAME_CAPACITY];
    UErrorCode local = U_OK;
    int32_t n = uloc_getKeywordValue(locale, "currency", keyword, sizeof keyword, &local);
    if (U_SUCCESS(local) && n > 0 && n < int32_t(sizeof keyword)) {
        UChar code[ULOC_FULLNAME_CAPACITY];
        // The value is upper-cased but not checked against the data: currency=eur gives EUR, and
        // an unknown code is returned just the same.
        for (int32_t i = 0; i < n; ++i) code[i] = UChar(uint8_t(uprv_toupper(keyword[i])));
        return UCharOutput::fill(code, n, buff, buffCapacity, ec);
    }

    char id[kRegionCapacity];
    if (!regionID(locale, id, status)) return 0;
    if (U_FAILURE(status)) return 0;

    {
        // Held until the output is filled, because the matching node could otherwise be freed
        // while its code is being read.
        Mutex lock(&gRegistryMutex);
        for (Registration* r = gRegistrations; r != nullptr; r = r->next) {
            if (strcmp(r->id, id) == 0) {
                UChar iso[4];
                u_memcpy(iso, r->iso, 4);
                return UCharOutput::fill(iso, u_strlen(iso), buff, buffCapacity, ec);
            }
        }
    }

    const char* variant = variantOf(id);
    char region[kRegionCapacity];
    strcpy(region, id);
    // CurrencyMap is keyed by the bare region, so DE_PREEURO is cut to DE in this copy; variant
    // points into id, which must stay whole.
    if (char* u = strchr(region, '_')) *u = 0;

    // From here on errors collect in local and reach the caller's status only after the three
    // bundles are closed, so no failure leaves a handle open.
    local = U_OK;
    UResourceBundle* supplemental = ures_openDirect(kCurrencyPackage, "supplementalData", &local);
    UResourceBundle* map = ures_getByKey(supplemental, "CurrencyMap", nullptr, &local);
    UResourceBundle* list = region[0] != 0 ? ures_getByKey(map, region, nullptr, &local) : nullptr;
    if (list == nullptr && U_SUCCESS(local)) local = U_ERR_MISSING_RESOURCE;
    const UChar* result = nullptr;
    int32_t resultLength = 0;
    if (U_SUCCESS(local)) {
        // The first legal tender: CLDR lists some codes that are not (yet) tender ahead of the
        // one in use.
        int32_t size = ures_getSize(list);
        int32_t first = -1, second = -1;
        // Notes the first two tender entries and stops there; second matters only for PREEURO. If
        // entry 0 is not tender and entries 1 and 2 are, first is 1 and second is 2.
        for (int32_t i = 0; i < size && second < 0; ++i) {
            UErrorCode itemStatus = U_OK;
            UResourceBundle* item = ures_getByIndex(list, i, nullptr, &itemStatus);
            UErrorCode tenderStatus = U_OK;
            int32_t tlen = 0;
            const UChar* tender = ures_getStringByKey(item, "tender", &tlen, &tenderStatus);
            // A missing "tender" key leaves tenderStatus failed and so means legal tender; only a
            // five-unit value starting with f, as in "false", rules an entry out.
            bool notTender = U_SUCCESS(tenderStatus) && tlen == 5 && tender[0] == 'f';
            ures_close(item);
            if (U_FAILURE(itemStatus) || notTender) continue;
            if (first < 0) first = i; else second = i;
        }
        // When no entry qualifies, the one at the head of the list still serves as the region's
        // currency.
        if (first < 0 && size > 0) first = 0;
        if (first < 0) {
            local = U_ERR_MISSING_RESOURCE;
        } else {
            UResourceBundle* item = ures_getByIndex(list, first, nullptr, &local);
            result = ures_getStringByKey(item, "id", &resultLength, &local);
            ures_close(item);
            // PREEURO steps back only if the current tender is EUR and another tender follows it:
            // EUR then DEM gives DEM. A region whose first tender is not EUR keeps that currency.
            if (U_SUCCESS(local) && strcmp(variant, "PREEURO") == 0 && resultLength == 3 &&
                u_memcmp(result, kEUR, 3) == 0 && second >= 0) {
                item = ures_getByIndex(list, second, nullptr, &local);
                result = ures_getStringByKey(item, "id", &resultLength, &local);
                ures_close(item);
            } else if (U_SUCCESS(local) && strcmp(variant, "EURO") == 0) {
                // Reached only after a successful look-up, so the EURO variant of a region without
                // data still fails instead of giving EUR.
                result = kEUR;
                resultLength = 3;
            }
        }
    }
    ures_close(list);
    ures_close(map);
    ures_close(supplemental);
    if (U_FAILURE(local)) {
        setFailure(status, local);
        return 0;
    }
    if (local != U_OK) setWarning(status, local);
    return UCharOutput::fill(result, resultLength, buff, buffCapacity, ec);
}

ORV_CAPI const UChar* ucurr_getName(const UChar* currency, const char* locale, UCurrNameStyle nameStyle,
                                  UBool* isChoiceFormat, int32_t* len, UErrorCode* ec) {
    if (!isUsableStatus(ec)) return nullptr;
    char loc[ULOC_FULLNAME_CAPACITY];
    if (currency == nullptr || (nameStyle != UCURR_SYMBOL_NAME && nameStyle != UCURR_LONG_NAME) ||
        !fullName(locale, loc)) {
        *ec = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    if (isChoiceFormat != nullptr) *isChoiceFormat = FALSE;

    char key[4];
    const UChar* name = nullptr;
    int32_t length = 0;
    UErrorCode local = U_OK;
    if (codeKey(currency, key)) {
        UResourceBundle* bundle = ures_open(kCurrencyPackage, loc, &local);
        UResourceBundle* table = ures_getByKeyWithFallback(bundle, "Currencies", nullptr, &local);
        // Kept apart from the status of opening the bundle, since each can carry its own warning.
        // Merging both reports a name inherited from the root even when the locale has a bundle.
        UErrorCode found = U_OK;
        UResourceBundle* entry = ures_getByKeyWithFallback(table, key, nullptr, &found);
        name = ures_getStringByIndex(entry, int32_t(nameStyle), &length, &found);
        ures_close(entry);
        ures_close(table);
        ures_close(bundle);
        if (U_FAILURE(local) || U_FAILURE(found)) {
            name = nullptr;
        } else {
            mergeFallback(*ec, local);
            mergeFallback(*ec, found);
        }
    }
    if (name == nullptr) {
        // This path returns the caller's own pointer, so the result lives only as long as that
        // string, unlike names from the data. The reported length stops at three units.
        setWarning(*ec, U_WARN_USING_DEFAULT);
        int32_t n = 0;
        while (n < 3 && currency[n] != 0) ++n;
        if (len != nullptr) *len = n;
        return currency;
    }
    if (length > 0 && name[0] == '=') {
        ++name;
        --length;
        // Looks at what follows the dropped mark: "=0#a|1#b" is a choice pattern, while "==x" is
        // the plain name "=x" and leaves the flag false.
        if (isChoiceFormat != nullptr) *isChoiceFormat = !(length > 0 && name[0] == '=');
    }
    if (len != nullptr) *len = length;
    return name;
}

ORV_CAPI const UChar* ucurr_getPluralName(const UChar* currency, const char* locale, UBool* isChoiceFormat,
                                        const char* pluralCount, int32_t* len, UErrorCode* ec) {
    if (!isUsableStatus(ec)) return nullptr;
    char loc[ULOC_FULLNAME_CAPACITY];
    if (currency == nullptr || !fullName(locale, loc)) {
        *ec = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    if (isChoiceFormat != nullptr) *isChoiceFormat = FALSE;
    char key[4];
    // The length limit keeps the path inside its buffer: 16 characters of "CurrencyPlurals/", 3 of
    // code, a slash and up to 31 of keyword make 51, plus the terminator. A null or longer keyword
    // goes straight to the long name.
    if (codeKey(currency, key) && pluralCount != nullptr && strlen(pluralCount) < 32) {
        char path[64];
        const char* keywords[2] = {pluralCount, "other"};
        // Each keyword is searched along the whole parent chain before the next one is tried, so
        // the requested keyword in a parent locale wins over "other" in the locale itself.
        for (const char* keyword : keywords) {
            snprintf(path, sizeof path, "CurrencyPlurals/%s/%s", key, keyword);
            UErrorCode local = U_OK;
            UResourceBundle* bundle = ures_open(kCurrencyPackage, loc, &local);
            int32_t length = 0;
            const UChar* name = ures_getStringByKeyWithFallback(bundle, path, &length, &local);
            UErrorCode opened = local;
            ures_close(bundle);
            if (U_SUCCESS(opened) && name != nullptr) {
                mergeFallback(*ec, opened);
                if (length > 0 && name[0] == '=') {
                    ++name;
                    --length;
                }
                if (len != nullptr) *len = length;
                return name;
            }
        }
    }
    // The nullptr leaves the caller's flag at the false set above, whatever the long name looks
    // like.
    return ucurr_getName(currency, loc, UCURR_LONG_NAME, nullptr, len, ec);
}

ORV_CAPI int32_t ucurr_getDefaultFractionDigits(const UChar* currency, UErrorCode* ec) {
    if (!isUsableStatus(ec)) return 0;
    // Indexing is valid after a failure too: the caller then gets 2 along with the error status.
    return findMetaData(currency, *ec)[0];
}

ORV_CAPI double ucurr_getRoundingIncrement(const UChar* currency, UErrorCode* ec) {
    if (!isUsableStatus(ec)) return 0.0;
    const int32_t* data = findMetaData(currency, *ec);
    if (U_FAILURE(*ec)) return 0.0;
    if (data[0] < 0 || data[0] > 9) {
        *ec = U_ERR_INVALID_FORMAT;
        return 0.0;
    }
    // An increment of 0 or 1 is no coarser than the last fraction digit and gives 0.0; 5 with 2
    // digits gives 5 / 100 = 0.05.
    if (data[1] < 2) return 0.0;
    return double(data[1]) / pow(10.0, data[0]);
}

ORV_CAPI UCurrRegistryKey ucurr_register(const UChar* isoCode, const char* locale, UErrorCode* status) {
    if (!isUsableStatus(status) || isoCode == nullptr) return nullptr;
    Registration* r = static_cast<Registration*>(uprv_malloc(sizeof(Registration)));
    if (r == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    if (!regionID(locale, r->id, *status) || U_FAILURE(*status)) {
        uprv_free(r);
        return nullptr;
    }
    int32_t n = 0;
    while (n < 3 && isoCode[n] != 0) {
        r->iso[n] = isoCode[n];
        ++n;
    }
    r->iso[n] = 0;
    // Done before the node is linked, so the clean-up is in place by the time the list holds
    // anything.
    ucln_i18n_registerCleanup(UCLN_I18N_CURRENCY, cleanupCurrency);
    Mutex lock(&gRegistryMutex);
    // Linking at the head lets ucurr_forLocale meet the newest registration first. The node's
    // address doubles as the key, and the list keeps ownership.
    r->next = gRegistrations;
    gRegistrations = r;
    return r;
}

ORV_CAPI UBool ucurr_unregister(UCurrRegistryKey key, UErrorCode* status) {
    if (!isUsableStatus(status) || key == nullptr) return FALSE;
    Mutex lock(&gRegistryMutex);
    // p walks the links rather than the nodes, so removing the head needs no special case. The key
    // is only compared by address, so one that is not on the list gives FALSE without being read.
    for (Registration** p = &gRegistrations; *p != nullptr; p = &(*p)->next) {
        if (*p == key) {
            Registration* r = *p;
            *p = r->next;
            uprv_free(r);
            return TRUE;
        }
    }
    return FALSE;
}
