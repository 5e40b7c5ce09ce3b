// Key and type data: the bundle is read once into an arena (strings and sorted arrays), built
// outside any lock and published under the global mutex with a re-check; a failed load is not
// kept, so the next call tries again.
//
// Per key three sorted tables: -u- type -> legacy value (what forLanguageTag writes), legacy
// value or -u- type, lower case -> -u- type (what toLanguageTag reads; where two types claim
// the same legacy value, the type of that very name wins, then a non-deprecated one), and
// deprecated type -> preferred type.
#include "lockeytype.h"

#include <string.h>

#include <algorithm>
#include <atomic>

#include "cmemory.h"
#include "locparse.h"
#include "locstatics.h"
#include "uinvchar.h"
#include "umutex.h"
#include "ures.h"

// Translates locale keys and their types between the -u- and legacy forms, using tables read from
// the keyTypeData bundle. load fills one KeyEntry per key through loadKey, placing strings and
// arrays in the Table's Arena, and getTable publishes the finished Table in gTable. A query first
// finds its KeyEntry with findKey, then maps the value through canonicalType, whose searches
// depend on sorted tables with lower-case keys. Strings handed out point into the arena, so they
// last until clean-up deletes the Table.
ORV_NAMESPACE_BEGIN

namespace {

// Allocations that live and die together.
class Arena {
public:
    // With nothing left in it, an empty arena gets its first chunk on the first allocation of a
    // non-zero size.
    Arena() : chunks_(nullptr), free_(nullptr), left_(0) {}
    ~Arena() {
        while (chunks_ != nullptr) {
            Chunk* next = chunks_->next;
            uprv_free(chunks_);
            chunks_ = next;
        }
    }
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    // Hands out the next piece of the current chunk. The memory is not initialised and is released
    // only with the whole arena, and no destructors are run, so it suits plain structs and
    // characters.
    void* allocate(size_t size, UErrorCode& status) {
        if (U_FAILURE(status)) return nullptr;
        // Rounding up to a multiple of 8 keeps the next piece aligned for pointers: 13 becomes 16,
        // and 16 stays 16.
        size = (size + 7) & ~size_t(7);
        if (size > left_) {
            // A request larger than the usual chunk gets a chunk of its own size. Whatever was
            // left in the previous chunk is not used again.
            const size_t body = size > kChunk ? size : kChunk;
            Chunk* c = static_cast<Chunk*>(uprv_malloc(sizeof(Chunk) + body));
            if (c == nullptr) {
                status = U_ERR_MEMORY_ALLOCATION;
                return nullptr;
            }
            c->next = chunks_;
            chunks_ = c;
            // The usable bytes start right after the header.
            free_ = reinterpret_cast<char*>(c + 1);
            left_ = body;
        }
        void* p = free_;
        free_ += size;
        left_ -= size;
        return p;
    }

    // A bundle string as plain characters (optionally lower case); non-ASCII is malformed data.
    const char* string(const UChar* s, int32_t length, bool lower, UErrorCode& status) {
        if (U_FAILURE(status)) return nullptr;
        if (s == nullptr || length < 0 || !uprv_isInvariantUString(s, length)) {
            status = U_ERR_INVALID_FORMAT;
            return nullptr;
        }
        char* out = static_cast<char*>(allocate(size_t(length) + 1, status));
        if (out == nullptr) return nullptr;
        u_UCharsToChars(s, out, length);
        out[length] = 0;
        if (lower) {
            for (int32_t i = 0; i < length; ++i) out[i] = locAsciiLower(out[i]);
        }
        return out;
    }

    // Copies the characters as they are, without changing case, and adds the NUL.
    const char* copy(const char* s, int32_t length, UErrorCode& status) {
        char* out = static_cast<char*>(allocate(size_t(length) + 1, status));
        if (out == nullptr) return nullptr;
        memcpy(out, s, size_t(length));
        out[length] = 0;
        return out;
    }

private:
    struct Chunk {
        Chunk* next;
        // Pads the header to two pointers, so that the body after it starts on a multiple of 8
        // with 4-byte pointers as well.
        void* align;
    };
    static const size_t kChunk = 32768;
    Chunk* chunks_;
    char* free_;
    size_t left_;
};

// One row of a sorted table, looked up by key with findPair. Both strings belong to the arena.
struct Pair {
    const char* key;
    const char* value;
    int32_t rank;  // for the legacy table: lower wins among equal keys
};

// Bits for the kinds of value that follow a pattern instead of being listed; a key may combine
// several in KeyEntry::special.
enum Special : uint32_t {
    CODEPOINTS = 1,
    REORDER_CODE = 2,
    RG_KEY_VALUE = 4,
    SCRIPT_CODE = 8,
    SUBDIVISION_CODE = 16,
    PRIVATE_USE = 32,
};

// Everything known about one key. loadKey must set every field, since the arena supplies raw
// memory.
struct KeyEntry {
    const char* bcp;
    const char* legacy;  // lower case
    Pair* byBcp;
    int32_t byBcpCount;
    Pair* byLegacy;
    int32_t byLegacyCount;
    Pair* preferred;
    int32_t preferredCount;
    uint32_t special;
};

// Deleting a Table frees its arena and with it the entries, pairs and strings. byLegacy holds
// pointers into keys, ordered by legacy name.
struct Table : public UMemory {
    Arena arena;
    KeyEntry* keys = nullptr;  // by -u- key
    KeyEntry** byLegacy = nullptr;
    int32_t count = 0;
};

// Read without the lock once published (kept until clean-up).
std::atomic<Table*> gTable{nullptr};

// Compares `length` characters of `s`, lower-cased, with the NUL-terminated lower-case `t`.
int compareLower(const char* s, int32_t length, const char* t) {
    // The order must agree with the strcmp order used for sorting, hence the unsigned characters.
    // A shorter string sorts first: "lat" against "latn" gives -1, "latnx" against "latn" gives 1,
    // and "LATN" equals "latn".
    for (int32_t i = 0; i < length; ++i) {
        const unsigned char a = uint8_t(locAsciiLower(s[i])), b = uint8_t(t[i]);
        if (b == 0 || a != b) return b == 0 ? 1 : (a < b ? -1 : 1);
    }
    return t[length] == 0 ? 0 : -1;
}

// Binary search over the half-open range lo to hi. The pairs must be sorted by key and free of
// duplicates, as sortUnique leaves them; a count of 0 finds nothing.
const Pair* findPair(const Pair* pairs, int32_t count, const char* s, int32_t length) {
    int32_t lo = 0, hi = count;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        const int c = compareLower(s, length, pairs[mid].key);
        if (c == 0) return &pairs[mid];
        if (c < 0) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return nullptr;
}

// Among equal keys the lowest rank sorts first, which is the one sortUnique keeps.
bool pairLess(const Pair& a, const Pair& b) {
    const int c = strcmp(a.key, b.key);
    return c < 0 || (c == 0 && a.rank < b.rank);
}

// Sorts and keeps the best of equal keys.
int32_t sortUnique(Pair* pairs, int32_t count) {
    // The sort is stable, so of two pairs with equal key and rank the one added first wins, and
    // the result follows the order of the data.
    std::stable_sort(pairs, pairs + count, pairLess);
    int32_t n = 0;
    for (int32_t i = 0; i < count; ++i) {
        // Compacts in place. n never passes i, so no pair is overwritten before it has been read.
        if (n == 0 || strcmp(pairs[n - 1].key, pairs[i].key) != 0) pairs[n++] = pairs[i];
    }
    return n;
}

// An unknown name yields 0 and so adds no bit: newer data with further kinds still loads.
uint32_t specialOf(const char* name) {
    static const struct {
        const char* name;
        uint32_t bit;
    } kinds[] = {{"CODEPOINTS", CODEPOINTS},     {"REORDER_CODE", REORDER_CODE},
                 {"RG_KEY_VALUE", RG_KEY_VALUE}, {"SCRIPT_CODE", SCRIPT_CODE},
                 {"SUBDIVISION_CODE", SUBDIVISION_CODE}, {"PRIVATE_USE", PRIVATE_USE}};
    for (const auto& k : kinds) {
        if (strcmp(k.name, name) == 0) return k.bit;
    }
    return 0;
}

// Reads one key's table: legacy, types, preferred, special.
void loadKey(UResourceBundle* key, Table& t, KeyEntry& e, UErrorCode& status) {
    int32_t length = 0;
    const char* name = ures_getKey(key);
    if (name == nullptr) {
        status = U_ERR_INVALID_FORMAT;
        return;
    }
    e.bcp = t.arena.copy(name, int32_t(strlen(name)), status);
    const UChar* legacy = ures_getStringByKey(key, "legacy", &length, &status);
    e.legacy = t.arena.string(legacy, length, true, status);

    // The "preferred" table may be absent. Its own status keeps that from failing the whole load;
    // the count is then 0.
    UErrorCode optional = U_OK;
    UResourceBundle* preferred = ures_getByKey(key, "preferred", nullptr, &optional);
    const int32_t preferredCount = U_SUCCESS(optional) ? ures_getSize(preferred) : 0;
    UResourceBundle* types = ures_getByKey(key, "types", nullptr, &status);
    const int32_t typeCount = U_SUCCESS(status) ? ures_getSize(types) : 0;

    // Each type gives one bcp entry and one legacy entry per legacy value plus its own name.
    int32_t legacyCapacity = typeCount;
    for (int32_t i = 0; i < typeCount && U_SUCCESS(status); ++i) {
        const UChar* aliases = ures_getStringByIndex(types, i, &length, &status);
        for (int32_t j = 0; j < length && aliases != nullptr; ++j) legacyCapacity += aliases[j] == ' ';
        legacyCapacity += length > 0;
    }
    // The extra element keeps the request above zero bytes, so an empty table still gets a real
    // pointer.
    e.byBcp = static_cast<Pair*>(t.arena.allocate(sizeof(Pair) * size_t(typeCount + 1), status));
    e.byLegacy = static_cast<Pair*>(t.arena.allocate(sizeof(Pair) * size_t(legacyCapacity + 1), status));
    e.preferred = static_cast<Pair*>(t.arena.allocate(sizeof(Pair) * size_t(preferredCount + 1), status));
    for (int32_t i = 0; i < preferredCount && U_SUCCESS(status); ++i) {
        const char* from = nullptr;
        const UChar* to = ures_getNextString(preferred, &length, &from, &status);
        if (U_FAILURE(status) || from == nullptr) break;
        e.preferred[i] = Pair{t.arena.copy(from, int32_t(strlen(from)), status), t.arena.string(to, length, true, status), 0};
    }
    e.preferredCount = preferredCount;
    // Must be done before the types are read, as the loop below searches this table to tell which
    // types are deprecated.
    if (U_SUCCESS(status)) e.preferredCount = sortUnique(e.preferred, preferredCount);

    int32_t legacyCount = 0;
    // The second pass goes by the iterator, which also yields each type's name, and has to start
    // from the first entry.
    ures_resetIterator(types);
    for (int32_t i = 0; i < typeCount && U_SUCCESS(status); ++i) {
        const char* typeName = nullptr;
        const UChar* aliases = ures_getNextString(types, &length, &typeName, &status);
        if (U_FAILURE(status) || typeName == nullptr) break;
        const char* bcp = t.arena.copy(typeName, int32_t(strlen(typeName)), status);
        const bool deprecated = findPair(e.preferred, e.preferredCount, typeName, int32_t(strlen(typeName))) != nullptr;
        // The first legacy value is the one to write; without any, the type itself.
        int32_t firstEnd = 0;
        while (firstEnd < length && aliases[firstEnd] != ' ') ++firstEnd;
        // Case is kept here because this string is output, whereas the search keys of the legacy
        // table are lowered.
        const char* written = length > 0 ? t.arena.string(aliases, firstEnd, false, status) : bcp;
        e.byBcp[i] = Pair{bcp, written, 0};
        // Ranks run from 0 for a current type's own name, 1 for a current type's legacy value, 2
        // for a deprecated type's own name, to 3 for its legacy values. A current type thus wins
        // over a deprecated one even where the deprecated type has that very name.
        e.byLegacy[legacyCount++] = Pair{bcp, bcp, deprecated ? 2 : 0};
        for (int32_t start = 0; start < length && U_SUCCESS(status);) {
            int32_t end = start;
            while (end < length && aliases[end] != ' ') ++end;
            // Doubled or trailing spaces give an empty piece, which is skipped; the capacity
            // counted them, so it may be larger than needed but not smaller.
            if (end > start) {
                e.byLegacy[legacyCount++] = Pair{t.arena.string(aliases + start, end - start, true, status), bcp,
                                                 deprecated ? 3 : 1};
            }
            start = end + 1;
        }
    }
    e.byBcpCount = typeCount;
    e.byLegacyCount = legacyCount;
    if (U_SUCCESS(status)) {
        e.byBcpCount = sortUnique(e.byBcp, typeCount);
        e.byLegacyCount = sortUnique(e.byLegacy, legacyCount);
    }

    // Status is reset because a missing "preferred" table may have left an error in it; "special"
    // is just as optional.
    optional = U_OK;
    UResourceBundle* special = ures_getByKey(key, "special", nullptr, &optional);
    e.special = 0;
    for (int32_t i = 0; U_SUCCESS(optional) && i < ures_getSize(special) && U_SUCCESS(status); ++i) {
        const UChar* s = ures_getStringByIndex(special, i, &length, &status);
        const char* kind = t.arena.string(s, length, false, status);
        if (kind != nullptr) e.special |= specialOf(kind);
    }
    ures_close(special);
    ures_close(types);
    ures_close(preferred);
}

bool legacyLess(const KeyEntry* a, const KeyEntry* b) { return strcmp(a->legacy, b->legacy) < 0; }
bool bcpLess(const KeyEntry& a, const KeyEntry& b) { return strcmp(a.bcp, b.bcp) < 0; }

// Builds a complete Table or returns null with the status set. A failure at any key discards the
// whole table, so no partly filled entry is ever published.
Table* load(UErrorCode& status) {
    UResourceBundle* bundle = ures_openDirect(nullptr, "keyTypeData", &status);
    UResourceBundle* keys = ures_getByKey(bundle, "keys", nullptr, &status);
    Table* t = U_SUCCESS(status) ? new Table : nullptr;
    if (t == nullptr && U_SUCCESS(status)) status = U_ERR_MEMORY_ALLOCATION;
    if (U_SUCCESS(status)) {
        t->count = ures_getSize(keys);
        t->keys = static_cast<KeyEntry*>(t->arena.allocate(sizeof(KeyEntry) * size_t(t->count + 1), status));
        t->byLegacy = static_cast<KeyEntry**>(t->arena.allocate(sizeof(KeyEntry*) * size_t(t->count + 1), status));
        UResourceBundle* key = nullptr;
        for (int32_t i = 0; i < t->count && U_SUCCESS(status); ++i) {
            // Passes the previous bundle back in to be refilled, which is why one close after the
            // loop is enough.
            key = ures_getByIndex(keys, i, key, &status);
            if (U_SUCCESS(status)) loadKey(key, *t, t->keys[i], status);
        }
        ures_close(key);
    }
    ures_close(keys);
    ures_close(bundle);
    if (U_FAILURE(status)) {
        delete t;
        return nullptr;
    }
    // The entries have to be in their final places before byLegacy takes their addresses. Sorting
    // them afterwards would leave those pointers at the wrong keys.
    std::sort(t->keys, t->keys + t->count, bcpLess);
    for (int32_t i = 0; i < t->count; ++i) t->byLegacy[i] = &t->keys[i];
    std::sort(t->byLegacy, t->byLegacy + t->count, legacyLess);
    return t;
}

const Table* getTable(UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    // The acquire load pairs with the release store below, so a thread that sees the pointer also
    // sees the finished tables behind it.
    if (const Table* published = gTable.load(std::memory_order_acquire)) return published;
    Table* built = load(status);
    if (built == nullptr) return nullptr;
    locale_registerCleanup();  // outside the lock: the registry takes it itself
    Mutex lock;
    // Two threads may both have built a table. The first to get here publishes; the other deletes
    // its own and returns the published one, which callers may already be using.
    if (gTable.load(std::memory_order_relaxed) == nullptr) {
        gTable.store(built, std::memory_order_release);
    } else {
        delete built;
    }
    return gTable.load(std::memory_order_relaxed);
}

// The key's entry, given in either form.
const KeyEntry* findKey(const char* key, int32_t length, UErrorCode& status) {
    // A null result covers both a failed load, with the status set, and an unknown key, with the
    // status unchanged.
    const Table* t = getTable(status);
    if (t == nullptr || key == nullptr) return nullptr;
    if (length < 0) length = int32_t(strlen(key));
    int32_t lo = 0, hi = t->count;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        const int c = compareLower(key, length, t->keys[mid].bcp);
        if (c == 0) return &t->keys[mid];
        if (c < 0) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    // Only a name that is no -u- key is tried as a legacy name, so the -u- reading wins if a name
    // exists in both forms.
    lo = 0, hi = t->count;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        const int c = compareLower(key, length, t->byLegacy[mid]->legacy);
        if (c == 0) return t->byLegacy[mid];
        if (c < 0) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return nullptr;
}

// The -u- type named by a value (legacy or -u-), with deprecated types replaced.
const char* canonicalType(const KeyEntry& e, const char* value, int32_t length) {
    // This table holds each type's own name beside its legacy values, so a single search accepts
    // both forms.
    const Pair* p = findPair(e.byLegacy, e.byLegacyCount, value, length);
    if (p == nullptr) return nullptr;
    const Pair* preferred = findPair(e.preferred, e.preferredCount, p->value, int32_t(strlen(p->value)));
    // The replacement is made once; the preferred type is not looked up again.
    return preferred != nullptr ? preferred->value : p->value;
}

bool isHex(char c) { return locIsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Accepts a region at the start of s, two letters or three digits, and reports how much it takes:
// 2 for "gbeng", 3 for "419zzzz". What follows is left to the caller.
bool regionPrefix(const char* s, int32_t length, int32_t* regionLength) {
    if (length >= 2 && locIsAlpha(s[0]) && locIsAlpha(s[1])) {
        *regionLength = 2;
        return true;
    }
    if (length >= 3 && locIsDigit(s[0]) && locIsDigit(s[1]) && locIsDigit(s[2])) {
        *regionLength = 3;
        return true;
    }
    return false;
}

bool subtagIsSpecial(uint32_t kinds, const char* s, int32_t n) {
    // Starting from n > 0 makes an empty subtag fail every test.
    bool alnum = n > 0, alpha = n > 0, hex = n > 0;
    for (int32_t i = 0; i < n; ++i) {
        alnum &= locIsAlnum(s[i]);
        alpha &= locIsAlpha(s[i]);
        hex &= isHex(s[i]);
    }
    if ((kinds & CODEPOINTS) && hex && n >= 4 && n <= 6) return true;
    if ((kinds & (REORDER_CODE | SCRIPT_CODE)) && alpha && n == 4) return true;
    if ((kinds & PRIVATE_USE) && alnum && n >= 3 && n <= 8) return true;
    int32_t region = 0;
    // Needs exactly a region followed by "zzzz" in any case: "uszzzz" has 2 + 4 = 6 characters.
    if ((kinds & RG_KEY_VALUE) && alnum && regionPrefix(s, n, &region) && n == region + 4 &&
        compareLower(s + region, 4, "zzzz") == 0) {
        return true;
    }
    // One to four characters must follow the region, so "gbeng" passes with three and "gb" alone
    // does not.
    if ((kinds & SUBDIVISION_CODE) && alnum && regionPrefix(s, n, &region) && n > region && n <= region + 4) {
        return true;
    }
    return false;
}

}  // namespace

void keyTypeData_cleanup() {
    Table* t;
    {
        Mutex lock;
        // The pointer is taken out under the lock and the table deleted after it is released.
        // Strings returned earlier dangle from then on, so no other thread may still be using
        // them.
        t = gTable.exchange(nullptr);
    }
    delete t;
}

void KeyTypeData::cleanup() { keyTypeData_cleanup(); }

const char* KeyTypeData::bcpKey(const char* key, int32_t length, UErrorCode& status) {
    const KeyEntry* e = findKey(key, length, status);
    return e != nullptr ? e->bcp : nullptr;
}

const char* KeyTypeData::legacyKey(const char* key, int32_t length, UErrorCode& status) {
    const KeyEntry* e = findKey(key, length, status);
    return e != nullptr ? e->legacy : nullptr;
}

// Accepts a legacy value or a -u- type in any case and returns the preferred -u- type. Null means
// an unknown key or value, or a failed load, which only the status tells apart.
const char* KeyTypeData::bcpType(const char* key, int32_t keyLength, const char* value, int32_t length,
                                 UErrorCode& status) {
    const KeyEntry* e = findKey(key, keyLength, status);
    if (e == nullptr || value == nullptr) return nullptr;
    return canonicalType(*e, value, length < 0 ? int32_t(strlen(value)) : length);
}

// Goes through the -u- type and back, so every alias of a type ends at the same legacy value, the
// first one listed for it.
const char* KeyTypeData::legacyType(const char* key, int32_t keyLength, const char* value, int32_t length,
                                    UErrorCode& status) {
    const KeyEntry* e = findKey(key, keyLength, status);
    if (e == nullptr || value == nullptr) return nullptr;
    const char* type = canonicalType(*e, value, length < 0 ? int32_t(strlen(value)) : length);
    if (type == nullptr) return nullptr;
    const Pair* p = findPair(e->byBcp, e->byBcpCount, type, int32_t(strlen(type)));
    return p != nullptr ? p->value : nullptr;
}

bool KeyTypeData::isSpecialType(const char* key, int32_t keyLength, const char* value, int32_t length,
                                 UErrorCode& status) {
    const KeyEntry* e = findKey(key, keyLength, status);
    // A key without special kinds is refused even when each subtag is a listed type; those are the
    // business of bcpType and legacyType.
    if (e == nullptr || e->special == 0 || value == nullptr) return false;
    if (length < 0) length = int32_t(strlen(value));
    if (length == 0) return false;
    // Every subtag must be a listed type or of a special kind.
    for (int32_t start = 0; start <= length;) {
        int32_t end = start;
        while (end < length && value[end] != '-' && value[end] != '_') ++end;
        if (end == start) return false;
        // Listed types are tried first, so a value may mix them with patterned subtags.
        if (findPair(e->byLegacy, e->byLegacyCount, value + start, end - start) == nullptr &&
            !subtagIsSpecial(e->special, value + start, end - start)) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

ORV_NAMESPACE_END
