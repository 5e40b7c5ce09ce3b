// The shared root collator, loaded from the data item "ucadata"; the root's script tables
// (which reorder codes own which primary lead bytes); opening a collator by locale from the
// bundles of the collation package, and the keyword queries over those bundles.
//
// Opening borrows from the data: a prebuilt image, the rule text and the root rules point into
// the bundles, which stay loaded until u_cleanup; only the locale names are copied.
#include <string.h>

#include <atomic>
#include <utility>

#include "cmemory.h"
#include "ucln_in.h"
#include "ucol_imp.h"
#include "uchar.h"
#include "udata.h"
#include "uinvchar.h"
#include "uloc.h"
#include "ulist.h"
#include "umutex.h"
#include "ures.h"
#include "ustring.h"

namespace {

// Published once with a release store, so a thread that gets a non-null pointer from an acquire
// load also sees the finished tables behind it. gRootData is set under the same lock and keeps the
// memory those tables lie in.
std::atomic<UCollator*> gRoot{nullptr};
UDataMemory* gRootData = nullptr;

// The size test comes first: 20 bytes cover the structure up to the end of dataVersion, so the
// fields compared after it are present. Major and minor data version must equal the library's
// Unicode version, since the weights are made for one character repertoire.
UBool isAcceptableUCA(void*, const char*, const char*, const UDataInfo* info) {
    UVersionInfo unicode;
    u_getUnicodeVersion(unicode);
    return info->size >= 20 && info->isBigEndian == U_IS_BIG_ENDIAN && info->charsetFamily == U_CHARSET_FAMILY &&
           memcmp(info->dataFormat, "UCol", 4) == 0 && info->formatVersion[0] == 3 &&
           info->dataVersion[0] == unicode[0] && info->dataVersion[1] == unicode[1];
}

void clearOpenCache();

UBool ucol_res_cleanup() {
    // The order matters: cached collators refer to the root, and the root's tables lie in
    // gRootData. Closing from the users down to the data leaves nothing pointing at freed memory.
    clearOpenCache();  // its collators fall back to the root
    UCollator* root = gRoot.exchange(nullptr);
    ucol_close(root);
    udata_close(gRootData);
    gRootData = nullptr;
    return TRUE;
}

// The image that holds the script tables: the root's.
const UCATableHeader* scriptImage(const UCollator* coll) {
    // A tailoring's own image is not consulted: the walk follows UCA until a collator has none,
    // and that one is the root.
    if (coll == nullptr) return nullptr;
    while (coll->UCA != nullptr) coll = coll->UCA;
    return coll->image;
}

// Looks up `key` in a script table and copies the values found (a single one, or a counted
// list in the data area) into dest. `pairs`: the table is (key, value) pairs sorted by key;
// otherwise one value per key from 0 on.
template <typename T>
int32_t lookupScriptTable(const UCATableHeader* image, uint32_t offset, bool pairs, int32_t key, T* dest,
                          int32_t capacity) {
    // An offset of 0 means the image has no such table. A null dest is accepted only with capacity
    // 0.
    if (image == nullptr || offset == 0 || capacity < 0 || (dest == nullptr && capacity > 0)) return 0;
    const uint16_t* t = (const uint16_t*)((const uint8_t*)image + offset);
    // The layout is in 16-bit units: entry count, data size, the entries, then the data area. A
    // pair entry takes two units, so with n = 3 the data starts at entries + 6, and without pairs
    // at entries + 3.
    int32_t n = t[0];
    int32_t dataSize = t[1];
    const uint16_t* entries = t + 2;
    const uint16_t* data = entries + (pairs ? 2 * n : n);
    uint16_t value;
    if (pairs) {
        // Finds the first entry whose key is not below the wanted one. Stored keys are unsigned,
        // so a negative key ends at lo = 0 and fails the equality test after the loop.
        int32_t lo = 0, hi = n;
        while (lo < hi) {
            int32_t mid = (lo + hi) / 2;
            if (entries[2 * mid] < key) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        if (lo >= n || entries[2 * lo] != key) return 0;
        value = entries[2 * lo + 1];
    } else {
        if (key < 0 || key >= n) return 0;
        value = entries[key];
    }
    // The top bit marks a single value stored in place of a list position: 0x8005 yields the one
    // result 5. Without that bit the value is an index into the data area.
    if ((value & 0x8000) != 0) {
        if (capacity < 1) return 0;
        dest[0] = (T)(value & 0x7FFF);
        return 1;
    }
    if (value >= dataSize) return 0;
    // The unit at the index is the count and the values follow it. The count is cut to what the
    // data area holds: with dataSize 10, value 7 and a stored count of 5, only 10 - 7 - 1 = 2
    // values are read. It is then cut to the caller's capacity, so the return value is the number
    // written, not the number available.
    int32_t count = data[value];
    if (count > dataSize - value - 1) count = dataSize - value - 1;
    if (count > capacity) count = capacity;
    for (int32_t i = 0; i < count; ++i) dest[i] = (T)data[value + 1 + i];
    return count;
}

}  // namespace

// Loads outside the lock, so two threads may both build a root. The first to reach the locked
// block publishes its own; the other finds gRoot set, closes its copy and returns the published
// one. Callers share the result and must not close it.
ORV_CAPI UCollator* ucol_initUCA(UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    UCollator* root = gRoot.load(std::memory_order_acquire);
    if (root != nullptr) return root;
    UDataMemory* data = udata_openChoice(UCOL_DATA_PACKAGE, UCA_DATA_TYPE, UCA_DATA_NAME, isAcceptableUCA, nullptr, status);
    if (U_FAILURE(*status)) {
        udata_close(data);
        return nullptr;
    }
    UCollator* result = ucol_initFromBinary((const uint8_t*)udata_getMemory(data), udata_getLength(data), nullptr,
                                            nullptr, status);
    uprv_uca_initImplicitConstants(status);
    // One test covers both calls above. The collator is closed before the data because its tables
    // point into it.
    if (U_FAILURE(*status)) {
        ucol_close(result);
        udata_close(data);
        return nullptr;
    }
    // The clean-up registry takes the global mutex itself.
    ucln_i18n_registerCleanup(UCLN_I18N_UCOL_RES, ucol_res_cleanup);
    {
        orv::Mutex lock;
        // A relaxed load is enough here, because the competing store is made under this same
        // mutex.
        root = gRoot.load(std::memory_order_relaxed);
        if (root == nullptr) {
            gRootData = data;
            gRoot.store(result, std::memory_order_release);
            root = result;
            // Clearing both locals hands ownership to the globals and turns the two closes after
            // the block into no-ops for the winning thread.
            result = nullptr;
            data = nullptr;
        }
    }
    ucol_close(result);
    udata_close(data);
    return root;
}

// Only forgets the pointers and closes neither the collator nor the data. The next ucol_initUCA
// loads the root again.
ORV_CAPI void ucol_forgetUCA(void) {
    orv::Mutex lock;
    gRoot.store(nullptr, std::memory_order_release);
    gRootData = nullptr;
}

// Searches by key, since reorder codes are sparse: the table is sorted pairs. An unknown code
// gives 0.
ORV_CAPI int32_t ucol_getLeadBytesForReorderCode(const UCollator* coll, int reorderCode, uint16_t* dest,
                                                 int32_t destCapacity) {
    const UCATableHeader* image = scriptImage(coll);
    if (image == nullptr) return 0;
    return lookupScriptTable(image, image->scriptToLeadByteOffset, true, reorderCode, dest, destCapacity);
}

// The inverse table is indexed directly by the lead byte, so a byte outside its range gives 0
// instead of a search.
ORV_CAPI int32_t ucol_getReorderCodesForLeadByte(const UCollator* coll, int leadByte, int16_t* dest,
                                                 int32_t destCapacity) {
    const UCATableHeader* image = scriptImage(coll);
    if (image == nullptr) return 0;
    return lookupScriptTable(image, image->leadByteToScriptOffset, false, leadByte, dest, destCapacity);
}

// Compares without regard to ASCII case, independent of the C locale. The position in kGroups is
// added to COLL_REORDER_CODE_FIRST, so the array must stay in the order of those constants:
// "currency" has index 3 and gives COLL_REORDER_CODE_FIRST + 3. An unknown name gives -1.
ORV_CAPI int32_t ucol_findReorderingEntry(const char* name) {
    static const char* const kGroups[] = {"SPACE", "PUNCT", "SYMBOL", "CURRENCY", "DIGIT"};
    if (name == nullptr) return -1;
    char upper[32];
    int32_t length = 0;
    for (; name[length] != 0; ++length) {
        // At most 31 characters fit beside the terminator. A longer name cannot match a group, so
        // it is refused rather than cut.
        if (length == 31) return -1;
        char c = name[length];
        upper[length] = c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c;
    }
    upper[length] = 0;
    for (int32_t i = 0; i < 5; ++i) {
        if (strcmp(upper, kGroups[i]) == 0) return COLL_REORDER_CODE_FIRST + i;
    }
    return -1;
}

/* ---- opening by locale ----------------------------------------------------------------------- */

namespace {

// Closes the bundles of one open on every path.
struct Bundles {
    UResourceBundle* locale = nullptr;
    UResourceBundle* collations = nullptr;
    UResourceBundle* element = nullptr;
    UResourceBundle* item = nullptr;
    ~Bundles() {
        ures_close(item);
        ures_close(element);
        ures_close(collations);
        ures_close(locale);
    }
};

// A null name gives null without an error, so callers must test the status and not the pointer to
// notice a failed allocation. With a failed status it does nothing, which lets several copies run
// in a row with one test at the end.
char* copyName(const char* name, UErrorCode* status) {
    if (U_FAILURE(*status) || name == nullptr) return nullptr;
    size_t n = strlen(name) + 1;
    char* copy = (char*)uprv_malloc(n);
    if (copy == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    memcpy(copy, name, n);
    return copy;
}

// The set is exactly Unicode's Pattern_White_Space, the characters that rule syntax ignores
// between tokens. Empty text also gives true.
bool onlyWhiteSpace(const UChar* s, int32_t length) {
    for (int32_t i = 0; i < length; ++i) {
        UChar c = s[i];
        if (!(c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0x200E || c == 0x200F || c == 0x2028 ||
              c == 0x2029)) {
            return false;
        }
    }
    return true;
}

// A collator from the rule text of the data, built by the tailoring builder. Rules that set
// nothing give the root's tables and options directly, which is what building them would give.
// A record over the root's tables and options, falling back to the root: a copy of the root's
// own record (already checked), which is much cheaper than reading the image again.
UCollator* openOverRoot(const UCollator* root, UErrorCode* status) {
    UErrorCode local = U_OK;
    UCollator* result = ucol_safeClone(root, nullptr, nullptr, &local);
    if (U_FAILURE(local)) {
        *status = local;
        return nullptr;
    }
    // This link makes the clone a tailoring of the root: scriptImage steps over it to reach the
    // root's image.
    result->UCA = root;
    result->hasRealData = FALSE;
    return result;
}

// Both attribute arguments are COLL_DEFAULT, so this call forces no normalization mode or strength
// on the rules. The parse position in error is dropped and only the status reaches the caller.
UCollator* openFromRules(const UCollator* root, const UChar* rules, int32_t length, UErrorCode* status) {
    if (onlyWhiteSpace(rules, length)) return openOverRoot(root, status);
    UParseError error;
    return ucol_openRules(rules, length, COLL_DEFAULT, COLL_DEFAULT, &error, status);
}

// A prebuilt image holds weights that fit one particular root, so it is usable only if the builder
// version, the root version and the Unicode version all agree. Only the first byte of the image's
// own version is compared. On a mismatch openElement builds from the rules instead.
bool sameVersions(const UCATableHeader* h, const UCATableHeader* root) {
    return h->version[0] == UCOL_BUILDER_VERSION &&
           memcmp(h->rootVersion, root->rootVersion, sizeof(UVersionInfo)) == 0 &&
           memcmp(h->unicodeVersion, root->unicodeVersion, sizeof(UVersionInfo)) == 0;
}

// Reads the collation element: its prebuilt image, else its rules.
UCollator* openElement(const UCollator* root, Bundles& b, const UChar* rules, int32_t rulesLength,
                       UErrorCode* status) {
    UErrorCode local = U_OK;
    b.item = ures_getByKey(b.element, "%%CollationBin", b.item, &local);
    // Only a missing image leads to the rules. Other errors in reading it end the open, so damaged
    // data is not hidden behind a slow build.
    if (local == U_ERR_MISSING_RESOURCE) return openFromRules(root, rules, rulesLength, status);
    int32_t length = 0;
    const uint8_t* bin = U_SUCCESS(local) ? ures_getBinary(b.item, &length, &local) : nullptr;
    if (U_FAILURE(local)) {
        *status = local;
        return nullptr;
    }
    // Both tests must precede sameVersions, which reads the bytes through a UCATableHeader
    // pointer: the block must hold a whole header and start on a 4-byte boundary.
    if (length < UCOL_HEADER_SIZE || ((uintptr_t)bin & 3) != 0) {
        *status = U_ERR_INVALID_FORMAT;
        return nullptr;
    }
    if (!sameVersions((const UCATableHeader*)bin, root->image)) {
        UCollator* result = openFromRules(root, rules, rulesLength, status);
        // Set after the build succeeded, so the caller learns that the shipped image was passed
        // over while still getting a usable collator.
        if (result != nullptr) *status = U_WARN_DIFFERENT_UCA_VERSION;
        return result;
    }
    UCollator* result = ucol_initFromBinary(bin, length, root, nullptr, status);
    if (result == nullptr) return nullptr;
    local = U_OK;
    // Reuses the bundle object that served the image, so Bundles has one item to close. The image
    // pointer does not depend on it, since it points into the loaded data.
    b.item = ures_getByKey(b.element, "%%ReorderCodes", b.item, &local);
    int32_t count = 0;
    const int32_t* codes = U_SUCCESS(local) ? ures_getIntVector(b.item, &count, &local) : nullptr;
    if (U_SUCCESS(local) && count > 0) {
        // The collator keeps its own copy of the data's codes as defaults, apart from the order
        // set active below, so a later change of the active order leaves the defaults as they
        // were.
        int32_t* defaults = (int32_t*)uprv_malloc(sizeof(int32_t) * (size_t)count);
        if (defaults == nullptr) {
            ucol_close(result);
            *status = U_ERR_MEMORY_ALLOCATION;
            return nullptr;
        }
        memcpy(defaults, codes, sizeof(int32_t) * (size_t)count);
        result->defaultReorderCodes = defaults;
        result->defaultReorderCodesLength = count;
        result->freeDefaultReorderCodesOnClose = TRUE;
        ucol_setReorderCodes(result, codes, count, status);
    } else if (local != U_ERR_MISSING_RESOURCE && U_FAILURE(local)) {
        *status = local;
    }
    // Catches a failed ucol_setReorderCodes as well as a read error other than a missing resource.
    // Closing the collator also releases the defaults attached above.
    if (U_FAILURE(*status)) {
        ucol_close(result);
        return nullptr;
    }
    return result;
}

// The base name without keywords, or "" on failure.
void baseNameOf(const char* loc, char* out, int32_t capacity) {
    UErrorCode status = U_OK;
    uloc_getBaseName(loc, out, capacity, &status);
    // A result that fills the buffer without a terminator counts as failure too, because the
    // caller passes out to strcmp.
    if (U_FAILURE(status) || status == U_WARN_STRING_NOT_TERMINATED) out[0] = 0;
}

}  // namespace

namespace {

// Collators opened by locale, kept as templates that later opens of the same locale ID clone:
// reading a tailoring's image and building its fast-path table cost far more than a copy. The
// data cannot change before u_cleanup, which empties the cache (with the root, slot 19). A
// small table, replaced round-robin: locale IDs come from callers and may be many.
constexpr int32_t kOpenCacheSize = 32;

// Each slot owns its key and its template. The warning of the first open is stored as well, so
// that a later hit reports the same fallback or default as the open that filled the slot.
struct CachedOpen {
    char* id = nullptr;
    UCollator* collator = nullptr;
    UErrorCode warning = U_OK;
};

// Guards the whole table and gOpenCacheNext, the slot that is overwritten next.
UMutex gOpenCacheMutex;
CachedOpen gOpenCache[kOpenCacheSize];
int32_t gOpenCacheNext = 0;

void clearOpenCache() {
    orv::Mutex lock(&gOpenCacheMutex);
    for (CachedOpen& e : gOpenCache) {
        uprv_free(e.id);
        ucol_close(e.collator);
        // Resetting the slot removes the freed pointers, so a later lookup sees it as empty.
        e = CachedOpen();
    }
    gOpenCacheNext = 0;
}

// A copy of an opened collator with its locale names; NULL (status set) when memory runs out.
UCollator* copyOpened(const UCollator* source, UErrorCode* status) {
    UErrorCode local = U_OK;
    UCollator* copy = ucol_safeClone(source, nullptr, nullptr, &local);
    if (U_FAILURE(local)) {
        *status = local;
        return nullptr;
    }
    // Each copy gets its own name strings, so a template and its clones can be closed in either
    // order. If one allocation fails, the remaining names become null and the clone can still be
    // closed as usual.
    UErrorCode names = U_OK;
    copy->requestedLocale = copyName(source->requestedLocale, &names);
    copy->validLocale = copyName(source->validLocale, &names);
    copy->actualLocale = copyName(source->actualLocale, &names);
    if (U_FAILURE(names)) {
        ucol_close(copy);
        *status = names;
        return nullptr;
    }
    return copy;
}

UCollator* openUncached(const char* loc, UErrorCode* status);

}  // namespace

// A hit returns a clone of the cached template. A miss opens the collator without holding the lock
// and then stores a second copy, so the caller's object is never the cached one and may be changed
// freely.
ORV_CAPI UCollator* ucol_open_internal(const char* loc, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    // The default locale is looked up now: it may change between calls.
    const char* id = loc != nullptr ? loc : uloc_getDefault();
    {
        orv::Mutex lock(&gOpenCacheMutex);
        for (const CachedOpen& e : gOpenCache) {
            if (e.id != nullptr && strcmp(e.id, id) == 0) {
                // Cloned while the lock is held: otherwise another thread could displace this slot
                // and close the template during the copy.
                UCollator* copy = copyOpened(e.collator, status);
                if (copy != nullptr && *status == U_OK) *status = e.warning;
                return copy;
            }
        }
    }
    UErrorCode local = U_OK;
    UCollator* result = openUncached(loc, &local);
    if (result == nullptr) {
        *status = local;
        return nullptr;
    }
    // Caching has its own status. Running out of memory here only means that the locale is not
    // kept; the finished collator is still returned.
    UErrorCode cacheStatus = U_OK;
    char* key = copyName(id, &cacheStatus);
    UCollator* kept = key != nullptr ? copyOpened(result, &cacheStatus) : nullptr;
    if (kept != nullptr) {
        orv::Mutex lock(&gOpenCacheMutex);
        // Two threads that miss the same ID at once may both store it. That costs only a slot,
        // because a lookup stops at the first match. The index wraps from 31 to 0.
        CachedOpen& slot = gOpenCache[gOpenCacheNext];
        gOpenCacheNext = (gOpenCacheNext + 1) % kOpenCacheSize;
        // The swaps leave the displaced key and template in the locals, ready to be freed after
        // the lock is released.
        std::swap(slot.id, key);
        std::swap(slot.collator, kept);
        slot.warning = local;
    }
    // What was displaced (or could not be kept) is freed outside the lock.
    uprv_free(key);
    ucol_close(kept);
    if (*status == U_OK) *status = local;
    return result;
}

namespace {

// Resolves the collation type first, then finds its element along the locale's parents, builds the
// collator and finally attaches the borrowed rules and the copied names. Bundles closes whatever
// was opened on each return.
UCollator* openUncached(const char* loc, UErrorCode* status) {
    const UCollator* root = ucol_initUCA(status);
    if (U_FAILURE(*status)) return nullptr;
    Bundles b;
    UErrorCode bundleStatus = U_OK;
    b.locale = ures_open(UCOL_DATA_PACKAGE, loc, &bundleStatus);
    b.collations = ures_getByKeyWithFallback(b.locale, "collations", nullptr, &bundleStatus);
    // One test serves both calls, as the lookup does nothing once the open has failed.
    if (U_FAILURE(bundleStatus)) {
        *status = bundleStatus;
        return nullptr;
    }
    char keyword[256];
    UErrorCode local = U_OK;
    int32_t n = uloc_getKeywordValue(loc, "collation", keyword, (int32_t)sizeof keyword, &local);
    // A value that fills the buffer has no room for its terminator, so it is rejected as an
    // illegal argument just like an overflow.
    if (U_FAILURE(local) || n >= (int32_t)sizeof keyword) {
        *status = U_FAILURE(local) && local != U_ERR_BUFFER_OVERFLOW ? local : U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    // Without a keyword, or with "default", the type comes from the data: if the "default" string
    // reads "standard", the element looked up below is "standard". A missing or overlong string
    // there is an internal error, not the caller's.
    if (n == 0 || strcmp(keyword, "default") == 0) {
        local = U_OK;
        int32_t length = 0;
        const UChar* name = ures_getStringByKeyWithFallback(b.collations, "default", &length, &local);
        if (U_FAILURE(local) || length <= 0 || length >= (int32_t)sizeof keyword) {
            *status = U_ERR_INTERNAL;
            return nullptr;
        }
        u_UCharsToChars(name, keyword, length);
        keyword[length] = 0;
    } else {
        // "@collation=phonebk" names a type by its -u- form.
        const char* legacy = uloc_toLegacyType("collation", keyword);
        // An unknown type gives no legacy name and keeps its spelling, so the lookup below decides
        // whether it exists.
        if (legacy != nullptr && strlen(legacy) < sizeof keyword) strcpy(keyword, legacy);
    }

    UCollator* result = nullptr;
    const UChar* rules = nullptr;
    int32_t rulesLength = 0;
    UErrorCode warning = U_OK;
    local = U_OK;
    b.element = ures_getByKeyWithFallback(b.collations, keyword, nullptr, &local);
    if (local == U_ERR_MISSING_RESOURCE) {
        // A type that no bundle has: the root order, reported as the root's.
        warning = U_WARN_USING_DEFAULT;
        // Replacing the locale bundle and clearing the element makes valid and actual both come
        // out as the root's name further down.
        ures_close(b.locale);
        b.locale = ures_open(UCOL_DATA_PACKAGE, "root", status);
        ures_close(b.element);
        b.element = nullptr;
        if (U_FAILURE(*status)) return nullptr;
        result = openOverRoot(root, status);
        if (result == nullptr) return nullptr;
    } else if (U_FAILURE(local)) {
        *status = local;
        return nullptr;
    } else {
        local = U_OK;
        // The rule text is required even when a prebuilt image exists: it is what openElement
        // falls back on and what the collator reports as its rules.
        rules = ures_getStringByKey(b.element, "Sequence", &rulesLength, &local);
        if (U_FAILURE(local)) {
            *status = local == U_ERR_MISSING_RESOURCE ? U_ERR_INVALID_FORMAT : local;
            return nullptr;
        }
        result = openElement(root, b, rules, rulesLength, status);
        if (result == nullptr) return nullptr;
    }
    // The data's rule text, borrowed, replaces the builder's copy.
    if (result->freeRulesOnClose) uprv_free(const_cast<UChar*>(result->rules));
    result->rules = rules;
    result->rulesLength = rulesLength;
    result->freeRulesOnClose = FALSE;
    local = U_OK;
    result->ucaRules = ures_getStringByKeyWithFallback(b.locale, "UCARules", nullptr, &local);
    // The root rules are optional, so a failed lookup does not fail the open.
    if (U_FAILURE(local)) result->ucaRules = nullptr;

    UErrorCode nameStatus = U_OK;
    // The locale bundle tells which locale's data was found, the element which bundle holds the
    // rules. The two differ when, say, "de" has a bundle but inherits its collation from "root":
    // valid is "de" and actual is "root".
    const char* valid = ures_getLocaleByType(b.locale, ULOC_ACTUAL_LOCALE, &nameStatus);
    const char* actual =
        b.element != nullptr ? ures_getLocaleByType(b.element, ULOC_ACTUAL_LOCALE, &nameStatus) : valid;
    const char* requested = loc != nullptr ? loc : valid;
    UErrorCode copyStatus = U_OK;
    result->requestedLocale = copyName(requested, &copyStatus);
    result->validLocale = copyName(valid, &copyStatus);
    result->actualLocale = copyName(actual, &copyStatus);
    if (U_FAILURE(copyStatus)) {
        ucol_close(result);
        *status = copyStatus;
        return nullptr;
    }
    // Where the data came from: the locale itself, a parent, or the root.
    if (warning == U_OK && actual != nullptr) {
        char base[ULOC_FULLNAME_CAPACITY];
        baseNameOf(loc, base, (int32_t)sizeof base);
        // For "de_DE", actual "root" gives the default warning and actual "de" the fallback
        // warning; actual "de_DE" gives none. Asking for the root itself, by name or by an empty
        // ID, is no fallback and stays silent.
        if (strcmp(actual, "root") == 0 && strcmp(base, "root") != 0 && base[0] != 0) {
            warning = U_WARN_USING_DEFAULT;
        } else if (strcmp(actual, base) != 0 && strcmp(actual, "root") != 0) {
            warning = U_WARN_USING_FALLBACK;
        }
    }
    // Applied only over U_OK, so the different-version warning from openElement is not
    // overwritten.
    if (warning != U_OK && U_SUCCESS(*status) && *status == U_OK) *status = warning;
    return result;
}

}  // namespace

/* ---- keywords -------------------------------------------------------------------------------- */

ORV_CAPI UEnumeration* ucol_getKeywords(UErrorCode* status) {
    // Static because the enumeration refers to these strings after the function has returned.
    static const char* const kKeywords[] = {"collation"};
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    return uenum_openCharStringsEnumeration(kKeywords, 1, status);
}

ORV_CAPI UEnumeration* ucol_getKeywordValues(const char* keyword, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    if (keyword == nullptr || strcmp(keyword, "collation") != 0) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    return ures_getKeywordValues(UCOL_DATA_PACKAGE, "collations", status);
}

// Collects type names from the locale up to the root, then puts the default first. The key and the
// commonly-used flag are ignored, so the same full list is returned whatever they are.
ORV_CAPI UEnumeration* ucol_getKeywordValuesForLocale(const char* /*key*/, const char* locale,
                                                      UBool /*commonlyUsed*/, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    char current[ULOC_FULLNAME_CAPACITY];
    uloc_getBaseName(locale, current, (int32_t)sizeof current, status);
    if (U_FAILURE(*status)) return nullptr;
    // The walk below uses strcmp and strrchr on current, so a name without a terminator is
    // refused.
    if (*status == U_WARN_STRING_NOT_TERMINATED) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    if (current[0] == 0) strcpy(current, "root");
    UList* values = ulist_createEmptyList(status);
    if (values == nullptr) return nullptr;
    char* defaultType = nullptr;
    // At most one step per "_" and one for a %%Parent: a bound against cycles in the data.
    for (int32_t steps = 0; steps < 32; ++steps) {
        UErrorCode local = U_OK;
        UResourceBundle* bundle = ures_openDirect(UCOL_DATA_PACKAGE, current, &local);
        // A locale without its own bundle is skipped and the walk goes on with its parent. Only
        // errors met inside an opened bundle reach the caller.
        if (U_SUCCESS(local)) {
            UResourceBundle* table = ures_getByKey(bundle, "collations", nullptr, &local);
            while (U_SUCCESS(local) && ures_hasNext(table)) {
                UResourceBundle* item = ures_getNextResource(table, nullptr, &local);
                const char* key = U_SUCCESS(local) ? ures_getKey(item) : nullptr;
                if (key != nullptr && strcmp(key, "default") == 0) {
                    // The walk starts at the most specific locale, so the first default found is
                    // the one in force and those of the parents are ignored.
                    if (defaultType == nullptr && ures_getType(item) == URES_STRING) {
                        int32_t length = 0;
                        const UChar* s = ures_getString(item, &length, &local);
                        defaultType = U_SUCCESS(local) ? (char*)uprv_malloc((size_t)length + 1) : nullptr;
                        if (defaultType != nullptr) {
                            u_UCharsToChars(s, defaultType, length);
                            defaultType[length] = 0;
                        } else if (U_SUCCESS(local)) {
                            local = U_ERR_MEMORY_ALLOCATION;
                        }
                    }
                } else if (key != nullptr && strncmp(key, "private-", 8) != 0 &&
                           !ulist_containsString(values, key, -1)) {
                    // The name is copied because the key belongs to item, which is closed next.
                    // TRUE makes the list the owner of the copy. The test above keeps a type that
                    // both child and parent define from appearing twice.
                    ulist_addItemEndList(values, copyName(key, &local), TRUE, &local);
                }
                ures_close(item);
            }
            ures_close(table);
            // A bundle with no "collations" table is normal and must not end the walk.
            if (local == U_ERR_MISSING_RESOURCE) local = U_OK;
            if (U_FAILURE(local)) *status = local;
        }
        char parent[ULOC_FULLNAME_CAPACITY] = "";
        if (U_SUCCESS(*status) && bundle != nullptr && strcmp(current, "root") != 0) {
            UErrorCode ps = U_OK;
            int32_t length = 0;
            // An explicit parent takes precedence over cutting the name, for locales whose data
            // does not inherit by truncation.
            const UChar* p = ures_getStringByKey(bundle, "%%Parent", &length, &ps);
            if (U_SUCCESS(ps) && length > 0 && length < (int32_t)sizeof parent) {
                u_UCharsToChars(p, parent, length);
                parent[length] = 0;
            }
        }
        ures_close(bundle);
        if (U_FAILURE(*status) || strcmp(current, "root") == 0) break;
        if (parent[0] == 0) {
            // Cuts one subtag per step: "sr_Latn_RS" becomes "sr_Latn", then "sr", and a name
            // without "_" goes to "root", where the loop ends.
            char* cut = strrchr(current, '_');
            if (cut != nullptr) {
                *cut = 0;
                strcpy(parent, current);
            } else {
                strcpy(parent, "root");
            }
        }
        strcpy(current, parent);
    }
    if (U_SUCCESS(*status) && defaultType != nullptr) {
        // The default leads; as a plain value it may also have been collected already.
        UList* ordered = ulist_createEmptyList(status);
        if (ordered != nullptr) {
            ulist_addItemEndList(ordered, defaultType, TRUE, status);
            // The new list owns the string now; clearing the pointer keeps the uprv_free below
            // from freeing it again.
            defaultType = nullptr;
            ulist_resetList(values);
            for (const char* v; U_SUCCESS(*status) && (v = (const char*)ulist_getNext(values)) != nullptr;) {
                // Names are copied again because the old list frees its own strings when it is
                // deleted. The check drops the default if it was also collected as an ordinary
                // type.
                if (!ulist_containsString(ordered, v, -1)) ulist_addItemEndList(ordered, copyName(v, status), TRUE, status);
            }
            ulist_deleteList(values);
            values = ordered;
        }
    }
    uprv_free(defaultType);
    if (U_FAILURE(*status)) {
        ulist_deleteList(values);
        return nullptr;
    }
    return ulist_openStringEnumeration(values, status);
}

ORV_CAPI int32_t ucol_getFunctionalEquivalent(char* result, int32_t resultCapacity, const char* keyword,
                                              const char* locale, UBool* isAvailable, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return 0;
    // TRUE asks for the keyword to be left out of the result when its value is the default for
    // that locale.
    return ures_getFunctionalEquivalent(result, resultCapacity, UCOL_DATA_PACKAGE, "collations", keyword, locale,
                                        isAvailable, TRUE, status);
}
