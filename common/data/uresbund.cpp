// Resource bundles over the bundle format (resdata.h).
//
// Design: a process-wide cache maps "package/locale" to an immutable BundleEntry (the item's
// bytes, validated once, plus its parent link); a second map remembers, for each requested
// locale, which entry the fallback walk ended at and with which warning, so that an open after
// the first one is one hash lookup. Items are loaded and validated outside the cache mutex and
// published under it with a re-check (the loser discards its copy); failures are not cached.
// The parent link of an entry is set once, before any handle that may walk it exists, through
// an atomic flag. Handles (UResourceBundle) are small records: the entry holding the resource,
// the entry the lookup started from (valid locale), the resource word and its key path from the
// top of its bundle, which is what fallback lookups in the parents follow.
#include "ures.h"

#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "cmemory.h"
#include "resdata.h"
#include "ucln.h"
#include "udata.h"
#include "uloc.h"
#include "umutex.h"

ORV_NAMESPACE_BEGIN

namespace {

// resolveAlias refuses depth 25 and above, so depths 0 to 24 pass, which is 25 aliases nested in
// each other. Two aliases met at separate components of one path do not add up, because step hands
// each of them the same depth.
const int32_t kMaxAliasDepth = 25;
// Bounds the nested opens made for parents and for "%%ALIAS" bundles together. The depth starts at
// 0 and 33 is refused, so a cycle in the data ends as U_ERR_INVALID_FORMAT instead of endless
// recursion.
const int32_t kMaxChainDepth = 32;
const char kRoot[] = "root";

// One loaded bundle. It is owned by gEntries from publication until bundleCleanup, while handles,
// Resolved records and parent links hold plain pointers to it. After publication nothing changes
// but the parent link and its flag, which is why lookups read the data without the mutex.
struct BundleEntry {
    std::string package;  // "" for the default package
    std::string locale;   // the name it was opened under
    ResourceData data;
    void* map = nullptr;
    size_t mapLength = 0;
    std::string parentName;  // from %%Parent, else empty
    std::string aliasTo;     // from %%ALIAS, else empty
    bool isRoot = false;
    // Tells "not linked yet" from "linked, but there is no parent", since parent is null in both
    // cases. The release store in ensureChain pairs with the acquire load there, so a thread that
    // sees true also sees the parent pointer.
    std::atomic<bool> chainReady{false};
    const BundleEntry* parent = nullptr;  // written once, before chainReady

    ~BundleEntry() { DataSource::unmap(map, mapLength); }
};

// The remembered end of a fallback walk. The entry is borrowed from gEntries, so many requested
// names may share one entry, and bundleCleanup must delete entries through gEntries alone.
struct Resolved {
    BundleEntry* entry;
    UErrorCode warning;
};

// Guards both maps and the writing of parent links. It is held for short map operations and not
// while a bundle is loaded or a chain is walked.
UMutex gBundleMutex;
// Created together with gResolved under the mutex when the first bundle is published, and reset
// together with it by bundleCleanup. A null pointer means that nothing is cached yet.
std::unordered_map<std::string, BundleEntry*>* gEntries = nullptr;
std::unordered_map<std::string, Resolved>* gResolved = nullptr;

// Empties the cache. Every handle, string, vector and binary taken from it points into entries
// deleted here, so none may be used afterwards. A later open builds new maps.
UBool bundleCleanup() {
    std::unordered_map<std::string, BundleEntry*>* entries;
    std::unordered_map<std::string, Resolved>* resolved;
    {
        // The maps are detached under the lock and destroyed after it is released, so the
        // unmapping done by the entry destructors does not hold up other users of the mutex.
        Mutex lock(&gBundleMutex);
        entries = gEntries;
        resolved = gResolved;
        gEntries = nullptr;
        gResolved = nullptr;
    }
    if (entries != nullptr) {
        for (auto& e : *entries) delete e.second;
        delete entries;
    }
    delete resolved;
    return true;
}

bool isDefaultPackage(const char* package) {
    return package == nullptr || *package == 0 || strcmp(package, ORV_DATA_PACKAGE_NAME) == 0;
}

// Package and locale names become file names under ORV_DATA_DIR, so neither may hold a "/".
bool badName(const char* name) { return strchr(name, '/') != nullptr; }

// Joins the two parts with "/", so the default package and "de" give "/de", while package "p" and
// "de" give "p/de". The split stays unambiguous because package names with a "/" are rejected
// before they get here.
std::string cacheKey(const std::string& package, const std::string& locale) {
    std::string key = package;
    key += '/';
    key += locale;
    return key;
}

// A top-level string of the bundle as ASCII (the special keys hold locale names).
std::string topString(const ResourceData& data, const char* key) {
    // A missing key or a value that is not a string leaves s null and gives "", which callers take
    // as "no such entry".
    int32_t length = 0;
    const UChar* s = data.getString(data.findInTable(data.root(), key, nullptr), &length);
    std::string out;
    if (s != nullptr) {
        for (int32_t i = 0; i < length; ++i) {
            // One unusable character voids the whole name instead of shortening it, since a cut
            // name could select another bundle. A "/" is refused because the name becomes part of
            // an item path.
            if (s[i] == 0 || s[i] > 0x7E || s[i] == '/') return std::string();
            out += char(s[i]);
        }
    }
    return out;
}

// The entry for exactly this bundle, loading it on first use; null with U_ERR_MISSING_RESOURCE
// when the package has no such bundle.
BundleEntry* loadEntry(const std::string& package, const std::string& locale, UErrorCode& status) {
    if (U_FAILURE(status)) {
        return nullptr;
    }
    const std::string key = cacheKey(package, locale);
    {
        Mutex lock(&gBundleMutex);
        if (gEntries != nullptr) {
            auto it = gEntries->find(key);
            if (it != gEntries->end()) return it->second;
        }
    }
    std::string item = package.empty() ? locale + ".res" : package + "/" + locale + ".res";
    // The name may come from the caller or from an alias in the data, so it is checked here, at
    // the one point where it turns into an item name.
    if (!DataSource::isSafeName(item.c_str())) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    BundleEntry* entry = new BundleEntry;
    bool found = false, invalid = false;
    // The first pass lets the source consider an override and the second does not. The second pass
    // runs when the first finds nothing or finds data that init rejects. Errors other than a
    // missing item or bad data end the load at once.
    for (int pass = 0; pass < 2 && !found; ++pass) {
        DataSource source;
        UErrorCode local = U_OK;
        if (!source.find(item.c_str(), pass == 0, local)) {
            if (local != U_ERR_MISSING_RESOURCE) {
                delete entry;
                status = local;
                return nullptr;
            }
            continue;
        }
        if (!entry->data.init(source.bytes(), source.length(), local)) {
            if (local == U_ERR_MEMORY_ALLOCATION) {
                delete entry;
                status = local;
                return nullptr;
            }
            invalid = true;  // a bad override gives way to the embedded item
            continue;
        }
        // The entry takes over the mapping, because its data points into those bytes for as long
        // as the entry lives. ~BundleEntry unmaps it.
        source.detach(&entry->map, &entry->mapLength);
        found = true;
    }
    if (!found) {
        delete entry;
        // Data that was found but rejected is reported as malformed. Calling it missing would make
        // the fallback walk pass over it silently and serve the parent's data.
        status = invalid ? U_ERR_INVALID_FORMAT : U_ERR_MISSING_RESOURCE;
        return nullptr;
    }
    entry->package = package;
    entry->locale = locale;
    // The fields are filled in before the entry is published, because other threads may read it
    // without a lock as soon as it is in the map. The parent link is left to ensureChain, so an
    // entry taken straight from loadEntry may not be linked yet.
    entry->isRoot = locale == kRoot;
    entry->parentName = topString(entry->data, "%%Parent");
    entry->aliasTo = topString(entry->data, "%%ALIAS");
    BundleEntry* result = entry;
    {
        Mutex lock(&gBundleMutex);
        if (gEntries == nullptr) {
            gEntries = new std::unordered_map<std::string, BundleEntry*>;
            gResolved = new std::unordered_map<std::string, Resolved>;
        }
        // The mutex was released during loading, so another thread may have added the same key
        // meanwhile. emplace then keeps the older entry. That one has to win, since handles may
        // already point to it.
        auto inserted = gEntries->emplace(key, entry);
        if (!inserted.second) {
            result = inserted.first->second;  // another thread published first
        }
    }
    if (result != entry) {
        // Deleted after the lock is gone. No other thread has seen this copy.
        delete entry;
    }
    ucln_common_registerCleanup(UCLN_COMMON_BUNDLE, bundleCleanup);
    return result;
}

// The locale cut at its last "_", or the root.
std::string truncated(const std::string& locale) {
    // "sr_Latn_RS" gives "sr_Latn", then "sr", then "root". A "_" in first place would leave an
    // empty name, so that case goes to the root too. "root" maps to itself, so a loop over this
    // function needs its own stop at the root.
    const size_t cut = locale.rfind('_');
    return cut == std::string::npos || cut == 0 ? std::string(kRoot) : locale.substr(0, cut);
}

BundleEntry* openWithFallback(const std::string& package, const std::string& requested, UErrorCode* warning,
                              int32_t depth, UErrorCode& status);

// Links the entry to its parent (once); the whole chain above it is ready afterwards.
void ensureChain(BundleEntry* entry, int32_t depth, UErrorCode& status) {
    if (U_FAILURE(status) || entry->chainReady.load(std::memory_order_acquire)) {
        return;
    }
    if (depth > kMaxChainDepth) {
        status = U_ERR_INVALID_FORMAT;  // a %%Parent cycle
        return;
    }
    const BundleEntry* parent = nullptr;
    if (!entry->isRoot) {
        // An explicit parent wins over cutting the name, so a bundle can inherit from a locale its
        // own name does not suggest.
        const std::string name = entry->parentName.empty() ? truncated(entry->locale) : entry->parentName;
        UErrorCode warning = U_OK, local = U_OK;
        // Opening the parent links the parent's own chain first, so once this entry is marked
        // ready everything above it is ready too. It must happen before the lock below is taken,
        // because openWithFallback and loadEntry lock the same mutex.
        parent = openWithFallback(entry->package, name, &warning, depth + 1, local);
        if (local == U_ERR_MISSING_RESOURCE) {
            parent = nullptr;  // a package without a root: the chain ends here
        } else if (U_FAILURE(local)) {
            status = local;
            return;
        }
        // An entry that is its own parent would make a walk over the parents endless.
        if (parent == entry) {
            status = U_ERR_INVALID_FORMAT;
            return;
        }
    }
    Mutex lock(&gBundleMutex);
    // Checked again under the lock, since two threads may have worked out the parent at the same
    // time. The link is written once and readers may already follow it, so the later thread leaves
    // it alone.
    if (!entry->chainReady.load(std::memory_order_relaxed)) {
        // The link has to be stored before the flag, or a reader could see the flag set and still
        // find a null parent.
        entry->parent = parent;
        entry->chainReady.store(true, std::memory_order_release);
    }
}

BundleEntry* openWithFallback(const std::string& package, const std::string& requested, UErrorCode* warning,
                              int32_t depth, UErrorCode& status) {
    if (U_FAILURE(status)) {
        return nullptr;
    }
    if (depth > kMaxChainDepth) {
        status = U_ERR_INVALID_FORMAT;
        return nullptr;
    }
    // Keywords do not select a bundle: "de@collation=phonebook" opens "de". Without an "@", find
    // returns npos and substr keeps the whole name.
    std::string name = requested.substr(0, requested.find('@'));
    if (name.empty()) {
        name = kRoot;
    }
    // Built from the name as requested, before it may be normalised below. The result for "de-ch"
    // is therefore remembered under "de-ch" and the next such request is a direct hit.
    const std::string key = cacheKey(package, name);
    {
        Mutex lock(&gBundleMutex);
        if (gResolved != nullptr) {
            auto it = gResolved->find(key);
            if (it != gResolved->end()) {
                *warning = it->second.warning;
                return it->second.entry;
            }
        }
    }
    // The walk for "de-ch" when only "de" exists: "de-ch" misses, its normal form "de_CH" misses,
    // and the cut form "de" loads, which gives U_WARN_USING_FALLBACK. Had "de" been missing too,
    // "root" would give U_WARN_USING_DEFAULT.
    std::string current = name;
    bool normalised = false;
    for (;;) {
        UErrorCode local = U_OK;
        BundleEntry* entry = loadEntry(package, current, local);
        if (entry == nullptr && local == U_ERR_MISSING_RESOURCE && !normalised) {
            // Not there as written: retry once with the ID's normal form ("de-ch" -> "de_CH").
            // Only on a miss, since bundle names such as "supplementalData" are not locale IDs.
            normalised = true;
            char base[ULOC_FULLNAME_CAPACITY];
            UErrorCode s = U_OK;
            const int32_t n = uloc_getBaseName(name.c_str(), base, sizeof base, &s);
            // A truncated or unchanged result gives no new name to try, so the walk goes on to
            // cutting. A "/" is refused because the name would become part of an item path.
            if (U_SUCCESS(s) && s != U_WARN_STRING_NOT_TERMINATED && n > 0 && name != base &&
                strchr(base, '/') == nullptr) {
                // name is replaced as well as current, so finding the normal form counts as an
                // exact match and carries no warning.
                current = name = base;
                continue;
            }
        }
        if (entry != nullptr) {
            // Asking for the root by name matches exactly and gives U_OK. U_WARN_USING_DEFAULT is
            // kept for requests that merely ended there.
            UErrorCode found = current == name ? U_OK : entry->isRoot ? U_WARN_USING_DEFAULT : U_WARN_USING_FALLBACK;
            if (!entry->aliasTo.empty()) {
                UErrorCode aliasWarning = U_OK;
                // The target replaces the entry altogether, so the alias bundle itself gets no
                // parent link here. The recursive call has already linked the target. A warning
                // from the walk to the alias takes precedence over one from opening the target.
                entry = openWithFallback(package, entry->aliasTo, &aliasWarning, depth + 1, status);
                if (found == U_OK) found = aliasWarning;
            } else {
                ensureChain(entry, depth, status);
            }
            if (U_FAILURE(status)) {
                return nullptr;
            }
            *warning = found;
            Mutex lock(&gBundleMutex);
            // Remembers the result for later opens. If another thread was faster, emplace keeps
            // its record.
            if (gResolved != nullptr) gResolved->emplace(key, Resolved{entry, found});
            return entry;
        }
        if (local != U_ERR_MISSING_RESOURCE) {
            status = local;
            return nullptr;
        }
        // The last stop. truncated would return "root" again from here, so without this test the
        // loop would not end in a package that has no root.
        if (current == kRoot) {
            status = U_ERR_MISSING_RESOURCE;
            return nullptr;
        }
        current = truncated(current);
    }
}

// A key path as the record of where a resource sits in its bundle, with inline storage since
// most paths are short and every lookup builds one.
class KeyPath {
public:
    KeyPath() { buffer_[0] = 0; }
    KeyPath(const KeyPath& other) : KeyPath() { assign(other.data_, other.length_); }
    KeyPath& operator=(const KeyPath& other) {
        if (this != &other) assign(other.data_, other.length_);
        return *this;
    }
    ~KeyPath() {
        if (data_ != buffer_) uprv_free(data_);
    }
    const char* c_str() const { return data_; }
    size_t length() const { return length_; }
    void clear() {
        length_ = 0;
        data_[0] = 0;
    }
    // Empties the path first and then appends without a separator. A buffer that has grown is kept
    // for reuse.
    bool assign(const char* s, size_t n) {
        clear();
        return append(s, n, false);
    }
    /** Appends "/" (unless empty) and the component; false when memory runs out. */
    bool append(const char* s, size_t n, bool separator = true) {
        // Room for the separator and the final NUL besides the text. With 70 characters held and 9
        // to add, 81 bytes are needed, so the inline 80 do not suffice and the path moves to a
        // block of 160.
        const size_t need = length_ + n + 2;
        if (need > capacity_) {
            size_t cap = capacity_ * 2 > need ? capacity_ * 2 : need;
            char* grown = static_cast<char*>(uprv_malloc(cap));
            // The old text and length are untouched at this point, so the path is still valid
            // after a failed append.
            if (grown == nullptr) return false;
            // The text is copied before the old block is freed, and buffer_ itself must not be
            // freed.
            memcpy(grown, data_, length_ + 1);
            if (data_ != buffer_) uprv_free(data_);
            data_ = grown;
            capacity_ = cap;
        }
        if (separator && length_ != 0) data_[length_++] = '/';
        memcpy(data_ + length_, s, n);
        length_ += n;
        data_[length_] = 0;
        return true;
    }
    // Writes the digits from the end of the array backwards: 205 fills places 15, 14 and 13 with
    // 5, 0 and 2 and appends the three characters from place 13. The do-while makes 0 give "0".
    // The index must not be negative.
    bool appendIndex(int32_t index) {
        char digits[16];
        int n = 0;
        do {
            digits[15 - n++] = char('0' + index % 10);
            index /= 10;
        } while (index != 0);
        return append(digits + 16 - n, size_t(n));
    }

private:
    char buffer_[80];
    char* data_ = buffer_;
    size_t length_ = 0;
    size_t capacity_ = sizeof buffer_;
};

// Where a resource was found.
struct Location {
    const BundleEntry* entry = nullptr;  // holds the resource: the actual locale
    // Decides where locale-relative aliases start. It is carried unchanged up the parent chain, so
    // an alias found in "root" during a lookup for "de" is read from "de" first.
    const BundleEntry* valid = nullptr;  // where the lookup started: the valid locale
    Resource res = RES_NONE;
    // The key and position under which the item was reached. For the top of a bundle they stay
    // null and -1, and array items have a null key.
    const char* key = nullptr;
    int32_t index = -1;
    // False for handles from ures_openDirect. Locations derived from the handle inherit it, so
    // neither later lookups nor aliases climb to a parent.
    bool fallback = true;
    KeyPath path;
};

bool lookupPath(const Location& from, const char* keyPath, int32_t depth, Location& out, UErrorCode& status);

// Looks `path` up from the top of `start` and then each of its parents; the first bundle that
// has it wins (*foundIn, when given, gets that bundle, which an alias may have left).
bool lookupInChain(const BundleEntry* start, const BundleEntry* valid, bool fallback, const char* path,
                   int32_t depth, Location& out, UErrorCode& status, const BundleEntry** foundIn = nullptr) {
    // Without fallback the loop runs once. That also matters for entries taken straight from
    // loadEntry, whose parent link may not be set.
    for (const BundleEntry* e = start; e != nullptr; e = fallback ? e->parent : nullptr) {
        Location top;
        top.entry = e;
        top.valid = valid;
        top.res = e->data.root();
        top.fallback = fallback;
        if (lookupPath(top, path, depth, out, status)) {
            if (foundIn != nullptr) *foundIn = e;
            return true;
        }
        // An absent path moves the walk on to the parent, but an error stops it. Otherwise
        // malformed data in a child would be hidden by the parent's value.
        if (U_FAILURE(status)) {
            return false;
        }
    }
    return false;
}

// Replaces the alias at `at` by what it points to. Missing target: false, status untouched.
bool resolveAlias(Location& at, int32_t depth, UErrorCode& status) {
    // An alias met while following this one arrives here with depth + 1, so a cycle climbs to the
    // limit and ends.
    if (depth >= kMaxAliasDepth) {
        status = U_ERR_INVALID_FORMAT;  // too long a chain, or a cycle
        return false;
    }
    AliasTarget target;
    if (!parseAliasPath(at.entry->data.getAliasPath(at.res), &target)) {
        status = U_ERR_INVALID_FORMAT;
        return false;
    }
    const BundleEntry* base;
    // Starting from the valid locale, not from the bundle holding the alias, gives the child's
    // data priority. For a lookup begun in "de", the alias "a/b" stored in "root" tries a/b in
    // "de" before it tries "root".
    if (target.locale == nullptr) {
        base = at.valid;
    } else {
        const std::string package = target.package == nullptr ? at.entry->package
                                                               : std::string(target.package, target.packageLength);
        const std::string locale(target.locale, target.localeLength);
        if (package.find('/') != std::string::npos || locale.find('@') != std::string::npos) {
            status = U_ERR_INVALID_FORMAT;
            return false;
        }
        UErrorCode local = U_OK, warning = U_OK;
        // Both calls report into local, so a missing target bundle can be told from a real error.
        // The fallback warning is dropped, since reaching data through an alias does not make the
        // caller's own lookup a fallback.
        base = at.fallback ? openWithFallback(package, locale, &warning, 0, local) : loadEntry(package, locale, local);
        // Reported as an absent item, not as an error, so a chain walk further out can still try
        // the next parent.
        if (local == U_ERR_MISSING_RESOURCE) {
            return false;
        }
        if (U_FAILURE(local)) {
            status = local;
            return false;
        }
    }
    const char* key = at.key;
    const int32_t index = at.index;
    Location result;
    // The result is built in a separate Location, so `at` still describes the alias when the
    // target is not found.
    if (!lookupInChain(base, base, at.fallback, target.path, depth + 1, result, status)) {
        return false;
    }
    // The resource keeps the key and index it was reached under.
    at.entry = result.entry;
    // An alias naming a locale makes that locale the new starting point, so relative aliases
    // further down are read from there. A relative alias keeps the old one.
    at.valid = target.locale == nullptr ? at.valid : base;
    at.res = result.res;
    at.key = key;
    at.index = index;
    // The path is now the one inside the target bundle. Later fallback lookups from this place
    // follow the parents of at.entry, where the path of the alias itself would mean nothing.
    at.path = result.path;
    return true;
}

bool parseIndex(const char* s, size_t n, int32_t* index) {
    // Nine digits give at most 999999999, which fits an int32_t, so the sum below cannot overflow.
    // Leading zeros are accepted: "007" is index 7.
    if (n == 0 || n > 9) return false;
    int32_t v = 0;
    for (size_t i = 0; i < n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    *index = v;
    return true;
}

// Steps from `cur` into its item `key` (exact key, or decimal index of an array).
bool step(Location& cur, const char* key, size_t keyLength, int32_t depth, UErrorCode& status) {
    const ResourceData& data = cur.entry->data;
    Resource r = RES_NONE;
    const char* foundKey = nullptr;
    int32_t index = -1;
    const int32_t kind = ResourceData::kind(cur.res);
    if (kind == RES_KIND_TABLE) {
        char small[64];
        std::string large;
        const char* k = key;
        // findInTable takes a NUL-terminated key, while a component in the middle of "a/b/c" ends
        // at a "/". It is copied in that case, on the stack when it fits in 64 bytes with its NUL.
        // The last component is used in place.
        if (key[keyLength] != 0) {
            if (keyLength < sizeof small) {
                memcpy(small, key, keyLength);
                small[keyLength] = 0;
                k = small;
            } else {
                large.assign(key, keyLength);
                k = large.c_str();
            }
        }
        r = data.findInTable(cur.res, k, &index);
        // Fetches the key as stored in the bundle. cur.key outlives this call, so it must not
        // point to the caller's string or to the local copy.
        if (r != RES_NONE) data.itemAt(cur.res, index, &foundKey);
    } else if (kind == RES_KIND_ARRAY) {
        if (parseIndex(key, keyLength, &index)) r = data.itemAt(cur.res, index, nullptr);
    }
    if (r == RES_NONE) {
        return false;
    }
    // The path is extended before an alias is followed. resolveAlias then replaces it with the
    // path in the target bundle.
    if (!(foundKey != nullptr ? cur.path.append(foundKey, keyLength) : cur.path.appendIndex(index))) {
        status = U_ERR_MEMORY_ALLOCATION;
        return false;
    }
    cur.res = r;
    cur.key = foundKey;
    cur.index = index;
    // Resolving at once means that the caller goes on with a real resource, so later components
    // are looked up in the target and not in the alias.
    if (ResourceData::kind(r) == RES_KIND_ALIAS) {
        return resolveAlias(cur, depth, status);
    }
    return true;
}

// Follows `keyPath` from `from` within its bundle (aliases may lead elsewhere). Missing: false
// with the status untouched.
bool lookupPath(const Location& from, const char* keyPath, int32_t depth, Location& out, UErrorCode& status) {
    if (U_FAILURE(status)) {
        return false;
    }
    // An empty path leaves this copy as the result and succeeds, so it names the starting resource
    // itself. On failure, out may have been moved part of the way and must not be used.
    out = from;
    const char* p = keyPath;
    while (*p != 0) {
        // The rest as one key first, since keys may contain "/".
        const char* slash = strchr(p, '/');
        // For the rest "x/y" in a table with a key "x/y", the whole rest is taken as one
        // component. Otherwise the step goes to "x" and the loop tries "y" there. The test is
        // repeated at each level, against the resource reached so far.
        if (slash != nullptr && ResourceData::kind(out.res) == RES_KIND_TABLE &&
            out.entry->data.findInTable(out.res, p, nullptr) != RES_NONE) {
            slash = nullptr;
        }
        const size_t n = slash == nullptr ? strlen(p) : size_t(slash - p);
        // An empty component, as in "/a" or "a//b", matches nothing.
        if (n == 0 || !step(out, p, n, depth, status)) {
            return false;
        }
        p += n;
        if (*p == '/' && *++p == 0) {
            return false;  // a trailing "/" names nothing
        }
    }
    return true;
}

// The warning for a resource that a parent of `from`'s bundle provided.
UErrorCode fallbackWarning(const BundleEntry* provider) {
    return provider->isRoot ? U_WARN_USING_DEFAULT : U_WARN_USING_FALLBACK;
}

}  // namespace

ORV_NAMESPACE_END

struct UResourceBundle : public orv::UMemory {
    orv::Location loc;
    int32_t iterator = 0;
};

using orv::Location;

namespace {

// The common entry check. The status is tested before the handle, so in a series of calls sharing
// one status the first error stays and a null handle that resulted from it is not reported on top.
bool entered(const UResourceBundle* resB, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return false;
    }
    if (resB == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return false;
    }
    return true;
}

// Called once a lookup has succeeded, which is what leaves a fill-in unchanged on failure. The
// lookups build loc as a local copy, so fillIn may even be the handle that was searched.
UResourceBundle* deliver(const Location& loc, UResourceBundle* fillIn, UErrorCode* status) {
    UResourceBundle* out = fillIn != nullptr ? fillIn : new UResourceBundle;
    if (out == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    out->loc = loc;
    out->iterator = 0;
    return out;
}

// NULL, "" and the default package's own name all become "", so they share one cache entry per
// locale.
std::string packageOf(const char* packageName) {
    return orv::isDefaultPackage(packageName) ? std::string() : std::string(packageName);
}

// Looks `key` up below `resB`, then (withFallback) the same path in the parents.
bool find(const UResourceBundle* resB, const char* key, bool withFallback, Location& out, UErrorCode* status) {
    if (!entered(resB, status)) {
        return false;
    }
    if (key == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return false;
    }
    // lookupPath would accept an empty path and return the table itself, so it is turned away
    // here.
    if (*key == 0) {
        *status = U_ERR_MISSING_RESOURCE;
        return false;
    }
    const Location& from = resB->loc;
    const int32_t kind = orv::ResourceData::kind(from.res);
    // Reading below a string or an integer is a wrong use of the handle, so it is reported as a
    // type mismatch and not as a missing key.
    if (kind != orv::RES_KIND_TABLE && kind != orv::RES_KIND_ARRAY) {
        *status = U_ERR_RESOURCE_TYPE_MISMATCH;
        return false;
    }
    UErrorCode local = U_OK;
    if (orv::lookupPath(from, key, 0, out, local)) {
        return true;
    }
    if (U_FAILURE(local)) {
        *status = local;
        return false;
    }
    if (withFallback && from.fallback && from.entry->parent != nullptr) {
        // The parents are searched from the top, so the place of this table has to be put in
        // front: a table at "a/b" and key "c" give "a/b/c". The search starts above from.entry,
        // which is the bundle the path belongs to.
        orv::KeyPath full = from.path;
        if (!full.append(key, strlen(key))) {
            *status = U_ERR_MEMORY_ALLOCATION;
            return false;
        }
        const orv::BundleEntry* provider = nullptr;
        // The warning depends on the parent in which the path was found, not on out.entry, because
        // an alias there may have led to another bundle.
        if (orv::lookupInChain(from.entry->parent, from.valid, true, full.c_str(), 0, out, local, &provider)) {
            *status = orv::fallbackWarning(provider);
            return true;
        }
        if (U_FAILURE(local)) {
            *status = local;
            return false;
        }
    }
    *status = U_ERR_MISSING_RESOURCE;
    return false;
}

// The index counterpart of find: no fallback to parents, but an alias at that index is still
// followed.
bool itemAt(const UResourceBundle* resB, int32_t index, Location& out, UErrorCode* status) {
    if (!entered(resB, status)) {
        return false;
    }
    const Location& from = resB->loc;
    const orv::ResourceData& data = from.entry->data;
    const int32_t kind = orv::ResourceData::kind(from.res);
    // A single value acts as a list of one, itself, so generic iteration works on it without a
    // special case.
    if (kind != orv::RES_KIND_TABLE && kind != orv::RES_KIND_ARRAY) {
        if (index != 0) {
            *status = U_ERR_INDEX_OUT_OF_BOUNDS;
            return false;
        }
        out = from;
        return true;
    }
    const char* key = nullptr;
    const orv::Resource r = data.itemAt(from.res, index, &key);
    if (r == orv::RES_NONE) {
        *status = U_ERR_INDEX_OUT_OF_BOUNDS;
        return false;
    }
    out = from;
    // Records the step in the path, by key for a table and by number for an array, so a fallback
    // lookup below the item can repeat it in a parent.
    const bool ok = key != nullptr ? out.path.append(key, strlen(key)) : out.path.appendIndex(index);
    if (!ok) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return false;
    }
    out.res = r;
    out.key = key;
    out.index = index;
    if (orv::ResourceData::kind(r) == orv::RES_KIND_ALIAS) {
        UErrorCode local = U_OK;
        // The index itself was valid, so an alias without a target is a missing resource and not
        // an index error.
        if (!orv::resolveAlias(out, 0, local)) {
            *status = U_FAILURE(local) ? local : U_ERR_MISSING_RESOURCE;
            return false;
        }
    }
    return true;
}

const UChar* stringOf(const Location& loc, int32_t* len, UErrorCode* status) {
    const UChar* s = loc.entry->data.getString(loc.res, len);
    if (s == nullptr) {
        *status = U_ERR_RESOURCE_TYPE_MISMATCH;
    }
    return s;
}

// Collects errors and the fallback warning in locals. The caller's status changes only when there
// is something to report, so an earlier warning in it survives an exact match.
UResourceBundle* openTop(const char* packageName, const char* locale, bool fallback, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    if ((packageName != nullptr && orv::badName(packageName)) || (locale != nullptr && orv::badName(locale))) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    const std::string package = packageOf(packageName);
    // NULL is the default locale, "" the root.
    const char* requested = locale != nullptr ? locale : uloc_getDefault();
    const std::string name = requested == nullptr ? std::string() : std::string(requested);
    UErrorCode warning = U_OK, local = U_OK;
    orv::BundleEntry* entry;
    if (fallback) {
        entry = orv::openWithFallback(package, name, &warning, 0, local);
    } else {
        // loadEntry takes names literally, so the keyword part is cut and "" is turned into the
        // root here. openWithFallback does both itself.
        std::string exact = name.substr(0, name.find('@'));
        entry = orv::loadEntry(package, exact.empty() ? std::string(orv::kRoot) : exact, local);
    }
    if (entry == nullptr) {
        *status = local;
        return nullptr;
    }
    Location loc;
    loc.entry = entry;
    // At the top the valid and the actual locale are the same. They part when a later lookup finds
    // its item in a parent or through an alias.
    loc.valid = entry;
    loc.res = entry->data.root();
    loc.fallback = fallback;
    UResourceBundle* out = deliver(loc, nullptr, status);
    if (out != nullptr && warning != U_OK) {
        *status = warning;
    }
    return out;
}

}  // namespace

ORV_CAPI UResourceBundle* ures_open(const char* packageName, const char* locale, UErrorCode* status) {
    return openTop(packageName, locale, true, status);
}

ORV_CAPI UResourceBundle* ures_openDirect(const char* packageName, const char* locale, UErrorCode* status) {
    return openTop(packageName, locale, false, status);
}

ORV_CAPI UResourceBundle* ures_clone(const UResourceBundle* resB, UErrorCode* status) {
    if (!entered(resB, status)) {
        return nullptr;
    }
    UResourceBundle* out = deliver(resB->loc, nullptr, status);
    if (out != nullptr) out->iterator = resB->iterator;
    return out;
}

ORV_CAPI void ures_close(UResourceBundle* resB) { delete resB; }

// The two integer kinds of the data format are one type to callers, and ures_getInt accepts both.
ORV_CAPI UResType ures_getType(const UResourceBundle* resB) {
    if (resB == nullptr) {
        return URES_NONE;
    }
    switch (orv::ResourceData::kind(resB->loc.res)) {
        case orv::RES_KIND_STRING: return URES_STRING;
        case orv::RES_KIND_TABLE: return URES_TABLE;
        case orv::RES_KIND_ARRAY: return URES_ARRAY;
        case orv::RES_KIND_INT:
        case orv::RES_KIND_INT32: return URES_INT;
        case orv::RES_KIND_INT_VECTOR: return URES_INT_VECTOR;
        case orv::RES_KIND_BINARY: return URES_BINARY;
        case orv::RES_KIND_ALIAS: return URES_ALIAS;
        default: return URES_NONE;
    }
}

ORV_CAPI int32_t ures_getSize(const UResourceBundle* resB) {
    return resB == nullptr ? 0 : resB->loc.entry->data.count(resB->loc.res);
}

ORV_CAPI const char* ures_getKey(const UResourceBundle* resB) { return resB == nullptr ? nullptr : resB->loc.key; }

ORV_CAPI const char* ures_getLocaleByType(const UResourceBundle* resB, ULocDataLocaleType type, UErrorCode* status) {
    if (!entered(resB, status)) {
        return nullptr;
    }
    switch (type) {
        case ULOC_ACTUAL_LOCALE: return resB->loc.entry->locale.c_str();
        case ULOC_VALID_LOCALE: return resB->loc.valid->locale.c_str();
        default: *status = U_ERR_ILLEGAL_ARGUMENT; return nullptr;
    }
}

ORV_CAPI const char* ures_getLocale(const UResourceBundle* resB, UErrorCode* status) {
    return ures_getLocaleByType(resB, ULOC_ACTUAL_LOCALE, status);
}

ORV_CAPI const UChar* ures_getString(const UResourceBundle* resB, int32_t* len, UErrorCode* status) {
    if (!entered(resB, status)) {
        return nullptr;
    }
    return stringOf(resB->loc, len, status);
}

ORV_CAPI int32_t ures_getInt(const UResourceBundle* resB, UErrorCode* status) {
    if (!entered(resB, status)) {
        return 0;
    }
    const int32_t kind = orv::ResourceData::kind(resB->loc.res);
    // The kind is tested beforehand because any int32_t is a legal value, so getInt's result could
    // not signal a mismatch. The vector and binary getters use a null pointer for that.
    if (kind != orv::RES_KIND_INT && kind != orv::RES_KIND_INT32) {
        *status = U_ERR_RESOURCE_TYPE_MISMATCH;
        return 0;
    }
    return resB->loc.entry->data.getInt(resB->loc.res);
}

ORV_CAPI uint32_t ures_getUInt(const UResourceBundle* resB, UErrorCode* status) {
    // The cast keeps the bits, so a stored -1 reads as 4294967295. A failure gives 0, which is
    // also a valid value, so callers must look at the status.
    return uint32_t(ures_getInt(resB, status));
}

ORV_CAPI const int32_t* ures_getIntVector(const UResourceBundle* resB, int32_t* len, UErrorCode* status) {
    if (!entered(resB, status)) {
        return nullptr;
    }
    int32_t n = 0;
    const int32_t* v = resB->loc.entry->data.getIntVector(resB->loc.res, &n);
    if (v == nullptr) {
        *status = U_ERR_RESOURCE_TYPE_MISMATCH;
        return nullptr;
    }
    if (len != nullptr) *len = n;
    return v;
}

ORV_CAPI const uint8_t* ures_getBinary(const UResourceBundle* resB, int32_t* len, UErrorCode* status) {
    if (!entered(resB, status)) {
        return nullptr;
    }
    int32_t n = 0;
    const uint8_t* b = resB->loc.entry->data.getBinary(resB->loc.res, &n);
    if (b == nullptr) {
        *status = U_ERR_RESOURCE_TYPE_MISMATCH;
        return nullptr;
    }
    if (len != nullptr) *len = n;
    return b;
}

ORV_CAPI UResourceBundle* ures_getByKey(const UResourceBundle* resB, const char* key, UResourceBundle* fillIn,
                                        UErrorCode* status) {
    // Results go into a local Location first, so fillIn is not touched when the lookup fails.
    Location loc;
    if (!find(resB, key, false, loc, status)) {
        return fillIn;
    }
    return deliver(loc, fillIn, status);
}

ORV_CAPI UResourceBundle* ures_getByKeyWithFallback(const UResourceBundle* resB, const char* key,
                                                    UResourceBundle* fillIn, UErrorCode* status) {
    Location loc;
    if (!find(resB, key, true, loc, status)) {
        return fillIn;
    }
    return deliver(loc, fillIn, status);
}

ORV_CAPI UResourceBundle* ures_getByIndex(const UResourceBundle* resB, int32_t index, UResourceBundle* fillIn,
                                          UErrorCode* status) {
    Location loc;
    if (!itemAt(resB, index, loc, status)) {
        return fillIn;
    }
    return deliver(loc, fillIn, status);
}

ORV_CAPI const UChar* ures_getStringByKey(const UResourceBundle* resB, const char* key, int32_t* len,
                                          UErrorCode* status) {
    Location loc;
    return find(resB, key, false, loc, status) ? stringOf(loc, len, status) : nullptr;
}

ORV_CAPI const UChar* ures_getStringByKeyWithFallback(const UResourceBundle* resB, const char* key, int32_t* len,
                                                      UErrorCode* status) {
    Location loc;
    return find(resB, key, true, loc, status) ? stringOf(loc, len, status) : nullptr;
}

ORV_CAPI const UChar* ures_getStringByIndex(const UResourceBundle* resB, int32_t index, int32_t* len,
                                            UErrorCode* status) {
    Location loc;
    return itemAt(resB, index, loc, status) ? stringOf(loc, len, status) : nullptr;
}

ORV_CAPI UBool ures_hasNext(const UResourceBundle* resB) {
    return resB != nullptr && resB->iterator < ures_getSize(resB);
}

ORV_CAPI void ures_resetIterator(UResourceBundle* resB) {
    if (resB != nullptr) resB->iterator = 0;
}

// Use a separate handle for fillIn. With resB itself, the item would replace the table being
// iterated and set its position back to 0.
ORV_CAPI UResourceBundle* ures_getNextResource(UResourceBundle* resB, UResourceBundle* fillIn, UErrorCode* status) {
    if (!entered(resB, status)) {
        return fillIn;
    }
    if (!ures_hasNext(resB)) {
        *status = U_ERR_INDEX_OUT_OF_BOUNDS;
        return fillIn;
    }
    // The position moves on before the item is read, so an item that fails, such as an alias
    // without a target, does not hold the iteration in place.
    return ures_getByIndex(resB, resB->iterator++, fillIn, status);
}

ORV_CAPI const UChar* ures_getNextString(UResourceBundle* resB, int32_t* len, const char** key, UErrorCode* status) {
    if (!entered(resB, status)) {
        return nullptr;
    }
    if (!ures_hasNext(resB)) {
        *status = U_ERR_INDEX_OUT_OF_BOUNDS;
        return nullptr;
    }
    Location loc;
    if (!itemAt(resB, resB->iterator++, loc, status)) {
        return nullptr;
    }
    // Set before the value is read, so the key is known even when the item turns out not to be a
    // string. For array items it is NULL.
    if (key != nullptr) *key = loc.key;
    return stringOf(loc, len, status);
}

/* ---- lists of names ---- */


struct UResourceNames {
    int32_t count;
    char** names;  // followed by the strings, in the same allocation
};

namespace {

// An enumeration over a block of names, which it owns.
struct NamesCursor {
    UResourceNames* names;
    int32_t next;
};

// Frees the three allocations that make up an enumeration. The strings returned by namesNext lie
// in the names block and end with it.
void namesClose(UEnumeration* en) {
    NamesCursor* cursor = static_cast<NamesCursor*>(en->context);
    uprv_free(cursor->names);
    uprv_free(cursor);
    uprv_free(en);
}

int32_t namesCount(UEnumeration* en, UErrorCode* status) {
    return U_FAILURE(*status) ? 0 : static_cast<NamesCursor*>(en->context)->names->count;
}

const char* namesNext(UEnumeration* en, int32_t* resultLength, UErrorCode* status) {
    NamesCursor* cursor = static_cast<NamesCursor*>(en->context);
    // The end of the list gives null with length 0 and leaves the status alone. Running out of
    // names is not an error here.
    if (U_FAILURE(*status) || cursor->next >= cursor->names->count) {
        if (resultLength != nullptr) *resultLength = 0;
        return nullptr;
    }
    const char* name = cursor->names->names[cursor->next++];
    if (resultLength != nullptr) *resultLength = int32_t(strlen(name));
    return name;
}

void namesReset(UEnumeration* en, UErrorCode* status) {
    if (U_SUCCESS(*status)) static_cast<NamesCursor*>(en->context)->next = 0;
}

// Takes ownership of names in every case, failure included, so callers can pass the result of
// makeNames straight in. A null names means that makeNames failed and has already set the status.
UEnumeration* namesEnumeration(UResourceNames* names, UErrorCode* status) {
    if (names == nullptr || U_FAILURE(*status)) {
        uprv_free(names);
        return nullptr;
    }
    UEnumeration* en = static_cast<UEnumeration*>(uprv_malloc(sizeof(UEnumeration)));
    NamesCursor* cursor = static_cast<NamesCursor*>(uprv_malloc(sizeof(NamesCursor)));
    if (en == nullptr || cursor == nullptr) {
        uprv_free(en);
        uprv_free(cursor);
        uprv_free(names);
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    cursor->names = names;
    cursor->next = 0;
    en->baseContext = nullptr;
    en->context = cursor;
    en->close = namesClose;
    en->count = namesCount;
    en->uNext = uenum_unextDefault;
    en->next = namesNext;
    en->reset = namesReset;
    return en;
}

UResourceNames* makeNames(const std::vector<std::string>& names, UErrorCode* status) {
    // For "de" and "de_CH" with 8-byte pointers: 16 bytes for the header, 16 for two pointers and
    // 3 + 6 for the strings with their NULs, 41 in all. The loop below must add up exactly what
    // the copying loop writes.
    size_t bytes = sizeof(UResourceNames) + names.size() * sizeof(char*);
    for (const auto& n : names) bytes += n.size() + 1;
    UResourceNames* list = static_cast<UResourceNames*>(uprv_malloc(bytes));
    if (list == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    list->count = int32_t(names.size());
    // The pointers directly follow the header, whose size is a multiple of pointer alignment
    // because it holds a pointer itself. The text needs no alignment and comes last.
    list->names = reinterpret_cast<char**>(list + 1);
    char* text = reinterpret_cast<char*>(list->names + names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        list->names[i] = text;
        memcpy(text, names[i].c_str(), names[i].size() + 1);
        text += names[i].size() + 1;
    }
    return list;
}

// The keys of InstalledLocales in the package's res_index.
bool installedLocales(const std::string& package, std::vector<std::string>& out, UErrorCode& status) {
    // Loaded directly, without fallback: the index is not a locale, and cutting its name would
    // lead to an unrelated bundle.
    orv::BundleEntry* index = orv::loadEntry(package, "res_index", status);
    if (index == nullptr) {
        return false;
    }
    const orv::ResourceData& data = index->data;
    const orv::Resource table = data.findInTable(data.root(), "InstalledLocales", nullptr);
    // An index without this table is treated as malformed data, unlike a package without an index,
    // which is U_ERR_MISSING_RESOURCE from loadEntry.
    if (orv::ResourceData::kind(table) != orv::RES_KIND_TABLE) {
        status = U_ERR_INVALID_FORMAT;
        return false;
    }
    const int32_t n = data.count(table);
    for (int32_t i = 0; i < n; ++i) {
        const char* key = nullptr;
        data.itemAt(table, i, &key);
        out.push_back(key);
    }
    return true;
}

}  // namespace

ORV_CAPI UEnumeration* ures_openAvailableLocales(const char* packageName, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    if (packageName != nullptr && orv::badName(packageName)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    std::vector<std::string> names;
    if (!installedLocales(packageOf(packageName), names, *status)) {
        return nullptr;
    }
    return namesEnumeration(makeNames(names, status), status);
}

ORV_CAPI UEnumeration* ures_getKeywordValues(const char* packageName, const char* key, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    if (key == nullptr || (packageName != nullptr && orv::badName(packageName))) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    const std::string package = packageOf(packageName);
    std::vector<std::string> locales;
    UErrorCode local = U_OK;
    // A package without an index is accepted and leaves only the root to search. Other errors are
    // passed on.
    if (!installedLocales(package, locales, local) && local != U_ERR_MISSING_RESOURCE) {
        *status = local;
        return nullptr;
    }
    locales.push_back(orv::kRoot);
    // The set sorts the values in byte order and drops repeats, so a value found in several
    // locales, or a root that is listed as well as added, counts once.
    std::set<std::string> values;
    for (const std::string& locale : locales) {
        UErrorCode s = U_OK;
        // Each bundle is read on its own and no parent chain is needed, since the root and the
        // listed locales are visited separately.
        orv::BundleEntry* entry = orv::loadEntry(package, locale, s);
        if (s == U_ERR_MISSING_RESOURCE) {
            continue;  // listed but not built: nothing to report for it
        }
        if (U_FAILURE(s)) {
            *status = s;
            return nullptr;
        }
        const orv::ResourceData& data = entry->data;
        const orv::Resource table = data.findInTable(data.root(), key, nullptr);
        if (orv::ResourceData::kind(table) != orv::RES_KIND_TABLE) {
            continue;
        }
        for (int32_t i = 0, n = data.count(table); i < n; ++i) {
            const char* name = nullptr;
            const orv::Resource item = data.itemAt(table, i, &name);
            const int32_t kind = orv::ResourceData::kind(item);
            // An alias counts as a value without being followed, so its target is not checked
            // here.
            if ((kind == orv::RES_KIND_TABLE || kind == orv::RES_KIND_ALIAS) && strcmp(name, "default") != 0 &&
                strncmp(name, "private-", 8) != 0) {
                values.insert(name);
            }
        }
    }
    return namesEnumeration(makeNames(std::vector<std::string>(values.begin(), values.end()), status), status);
}

namespace {

// The value of `keyword` in a locale ID's "@k=v;k2=v2" part (keys compared without case).
std::string keywordValue(const char* locale, const char* keyword) {
    const char* at = strchr(locale, '@');
    if (at == nullptr) return std::string();
    const size_t kn = strlen(keyword);
    const char* p = at + 1;
    while (*p != 0) {
        const char* end = strchr(p, ';');
        if (end == nullptr) end = p + strlen(p);
        // The search for "=" stops at the end of this part, so a part without one cannot borrow
        // the "=" of the next.
        const char* eq = static_cast<const char*>(memchr(p, '=', size_t(end - p)));
        if (eq != nullptr && size_t(eq - p) == kn && strncasecmp(p, keyword, kn) == 0) {
            return std::string(eq + 1, end);
        }
        // Skips the ";" or stops on the final NUL, which ends the loop.
        p = *end == ';' ? end + 1 : end;
    }
    return std::string();
}

// The "default" string of the resName table in this bundle, or "".
std::string defaultIn(const orv::BundleEntry* e, const char* resName) {
    const orv::ResourceData& data = e->data;
    const orv::Resource table = data.findInTable(data.root(), resName, nullptr);
    int32_t n = 0;
    const UChar* s = data.getString(data.findInTable(table, "default", nullptr), &n);
    std::string out;
    for (int32_t i = 0; s != nullptr && i < n; ++i) {
        if (s[i] > 0x7E) return std::string();
        out += char(s[i]);
    }
    return out;
}

}  // namespace

ORV_CAPI int32_t ures_getFunctionalEquivalent(char* result, int32_t capacity, const char* packageName,
                                              const char* resName, const char* keyword, const char* locale,
                                              UBool* isAvailable, UBool omitDefault, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return 0;
    }
    if (capacity < 0 || (result == nullptr && capacity > 0) || resName == nullptr || keyword == nullptr ||
        *keyword == 0 || (packageName != nullptr && orv::badName(packageName)) ||
        (locale != nullptr && orv::badName(locale))) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    if (locale == nullptr) locale = "";
    const std::string package = packageOf(packageName);
    UErrorCode warning = U_OK;
    orv::BundleEntry* start = orv::openWithFallback(package, locale, &warning, 0, *status);
    if (start == nullptr) {
        return 0;
    }
    // The open carries no warning when the locale's own bundle was found, as written or in normal
    // form. A fallback to a parent or to the root gives false.
    if (isAvailable != nullptr) {
        *isAvailable = warning == U_OK;
    }
    std::string value = keywordValue(locale, keyword);
    // An empty value, as in "de@collation=", and the word "default" both ask for the default, so
    // they are treated as if the keyword were absent.
    const bool given = !value.empty() && value != "default";
    // The most specific default of the chain, and where it was set.
    std::string defaultValue;
    const orv::BundleEntry* defaultAt = nullptr;
    // Stops at the first bundle that sets a default, so a child's choice hides its parent's.
    for (const orv::BundleEntry* e = start; e != nullptr && defaultAt == nullptr; e = e->parent) {
        defaultValue = defaultIn(e, resName);
        if (!defaultValue.empty()) defaultAt = e;
    }
    if (!given) {
        if (defaultAt == nullptr) {
            *status = U_ERR_MISSING_RESOURCE;
            return 0;
        }
        value = defaultValue;
    }
    // The most specific bundle with data for the value; but when the value is the default,
    // a bundle that chose that default is a functional difference even without data of its own.
    const orv::BundleEntry* found = nullptr;
    bool passedDefault = false;
    for (const orv::BundleEntry* e = start; e != nullptr && found == nullptr; e = e->parent) {
        // Updated before the table is examined, so the bundle that sets the default counts as
        // passed itself. Say "de_AT" sets the default "phonebook" and the data is in "de". Without
        // a keyword the result is "de_AT", whose choice matters. With "@collation=phonebook" given
        // it is "de".
        passedDefault = passedDefault || e == defaultAt;
        const orv::ResourceData& data = e->data;
        const orv::Resource table = data.findInTable(data.root(), resName, nullptr);
        if (data.findInTable(table, value.c_str(), nullptr) != orv::RES_NONE) {
            found = !given && passedDefault ? defaultAt : e;
        }
    }
    if (found == nullptr) {
        *status = U_ERR_MISSING_RESOURCE;
        return 0;
    }
    std::string out = found->locale;
    // The default that applies at the result locale itself.
    std::string defaultThere;
    // Looked up from the result locale, not the requested one, since the keyword may be left out
    // only if the returned locale alone would select the same value.
    for (const orv::BundleEntry* e = found; e != nullptr && defaultThere.empty(); e = e->parent) {
        defaultThere = defaultIn(e, resName);
    }
    if (!(omitDefault && value == defaultThere)) {
        out += '@';
        out += keyword;
        out += '=';
        out += value;
    }
    const int32_t length = int32_t(out.size());
    // For "de_AT", length 5: capacity 6 holds it with the NUL, capacity 5 holds it without one and
    // gives a warning, and capacity 4 or 0 writes nothing and reports overflow. The full length is
    // returned in all three cases.
    if (length < capacity) {
        memcpy(result, out.c_str(), out.size() + 1);
        // Clears a warning left over from an earlier call, since this result is terminated.
        if (*status == U_WARN_STRING_NOT_TERMINATED) *status = U_OK;
    } else if (length == capacity) {
        memcpy(result, out.c_str(), out.size());
        *status = U_WARN_STRING_NOT_TERMINATED;
    } else {
        *status = U_ERR_BUFFER_OVERFLOW;
    }
    return length;
}

ORV_CAPI const UChar* ures_getTableStringWithFallback(const char* packageName, const char* locale,
                                                      const char* tableKey, const char* subTableKey,
                                                      const char* itemKey, int32_t* len, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) {
        return nullptr;
    }
    if (tableKey == nullptr || itemKey == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    // The calls below share this status and run without tests in between. After a failure each
    // later one returns at once, passing through the null or unchanged handle, so the two closes
    // at the end fit every outcome.
    UErrorCode local = U_OK;
    UResourceBundle* bundle = ures_open(packageName, locale, &local);
    UResourceBundle* table = ures_getByKeyWithFallback(bundle, tableKey, nullptr, &local);
    if (subTableKey != nullptr && *subTableKey != 0) {
        // The table handle is both source and fill-in. On success it becomes the subtable, and on
        // failure it stays as it was, so there is one handle to close either way.
        table = ures_getByKeyWithFallback(table, subTableKey, table, &local);
    }
    // The string lies in the cached bundle and not in the handle, so it stays valid after the
    // closes below.
    const UChar* s = ures_getStringByKeyWithFallback(table, itemKey, len, &local);
    ures_close(table);
    ures_close(bundle);
    if (U_FAILURE(local)) {
        *status = local;
        return nullptr;
    }
    // A lookup that succeeds in its own bundle leaves the status alone, so a fallback warning from
    // the open or an earlier level is still reported here. Without a warning the caller's status
    // is not touched.
    if (local != U_OK) *status = local;
    return s;
}
