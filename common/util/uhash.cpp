// The hash table of uhash.h: entries in insertion order, an open-addressing index over them.
//
// Invariants: used <= capacity; the slot count is a power of two >= 2 * capacity, so every
// probe sequence meets an empty slot; a slot refers to an entry index, and a removed entry keeps
// its slot (its negative hashcode never matches, so it acts as a tombstone) until the next
// rebuild. Rebuilds happen only on inserting a new key: when the entry array is full, or when
// a shrinking table has become sparse. Storage may be absent (capacity 0) after a shrinking table became empty; the next
// insertion allocates it again.
#include "uhash.h"

#include <string.h>

#include "cmemory.h"
#include "ucase.h"
#include "unistr.h"
#include "ustrcase.h"
#include "utf16.h"

namespace {

constexpr int32_t kDefaultCapacity = 8;
constexpr int32_t kMinimumSlots = 16;
constexpr int32_t kMaximumCapacity = 1 << 28;  // keeps the slot count within int32_t
constexpr int32_t kRemoved = -1;

int32_t maskHash(int32_t h) { return h & 0x7FFFFFFF; }

int32_t slotCountFor(int32_t capacity) {
    int32_t n = kMinimumSlots;
    while (n < 2 * capacity) n *= 2;
    return n;
}

int32_t shiftFor(int32_t slotCount) {
    int32_t log2 = 0;
    while ((1 << log2) < slotCount) ++log2;
    return 32 - log2;
}

int32_t slotCount(const UHashtable* t) { return t->capacity == 0 ? 0 : 1 << (32 - t->slotShift); }

// Fibonacci hashing: the high bits of the product depend on every bit of the hash.
uint32_t startSlot(const UHashtable* t, int32_t h) {
    return (uint32_t(h) * 2654435769u) >> t->slotShift;
}

UElement pointerElement(const void* p) {
    UElement e;
    e.pointer = const_cast<void*>(p);
    return e;
}

UElement integerElement(int32_t i) {
    UElement e;
    e.pointer = nullptr;
    e.integer = i;
    return e;
}

/**
 * The slot holding key's entry, or the empty slot where it would go. *entry is the entry index,
 * or -1 when absent. Requires storage.
 */
uint32_t findSlot(const UHashtable* t, UElement key, int32_t h, int32_t* entry) {
    uint32_t mask = uint32_t(slotCount(t)) - 1;
    for (uint32_t i = startSlot(t, h);; i = (i + 1) & mask) {
        int32_t e = t->slots[i];
        if (e < 0) {
            *entry = -1;
            return i;
        }
        const UHashElement& el = t->elements[e];
        if (el.hashcode == h && t->keyComparator(key, el.key)) {
            *entry = e;
            return i;
        }
    }
}

int32_t findEntry(const UHashtable* t, UElement key) {
    if (t == nullptr || t->count == 0) return -1;
    int32_t entry;
    findSlot(t, key, maskHash(t->keyHasher(key)), &entry);
    return entry;
}

void deleteKey(const UHashtable* t, UElement key) {
    if (t->keyDeleter != nullptr && key.pointer != nullptr) t->keyDeleter(key.pointer);
}

void deleteValue(const UHashtable* t, UElement value) {
    if (t->valueDeleter != nullptr && value.pointer != nullptr) t->valueDeleter(value.pointer);
}

/** What put and remove hand back: never a value that the table has deleted. */
UElement handBack(const UHashtable* t, UElement value) {
    return t->valueDeleter != nullptr ? integerElement(0) : value;
}

/** Refills the index from the live entries, in order, after compacting them to the front. */
void reindex(UHashtable* t, bool compact) {
    int32_t n = slotCount(t);
    memset(t->slots, 0xFF, size_t(n) * sizeof(int32_t));  // all -1
    uint32_t mask = uint32_t(n) - 1;
    int32_t kept = 0;
    for (int32_t e = 0; e < t->used; ++e) {
        if (t->elements[e].hashcode < 0) continue;
        int32_t target = compact ? kept++ : e;
        if (target != e) t->elements[target] = t->elements[e];
        uint32_t i = startSlot(t, t->elements[target].hashcode);
        while (t->slots[i] >= 0) i = (i + 1) & mask;
        t->slots[i] = target;
    }
    if (compact) t->used = kept;
}

void releaseStorage(UHashtable* t) {
    uprv_free(t->elements);
    uprv_free(t->slots);
    t->elements = nullptr;
    t->slots = nullptr;
    t->used = t->capacity = 0;
    t->slotShift = 32;
}

/** Moves the table to fresh storage for newCapacity entries; false (unchanged) on failure. */
bool reallocate(UHashtable* t, int32_t newCapacity) {
    int32_t n = slotCountFor(newCapacity);
    UHashElement* elements =
        static_cast<UHashElement*>(uprv_malloc(size_t(newCapacity) * sizeof(UHashElement)));
    int32_t* slots = static_cast<int32_t*>(uprv_malloc(size_t(n) * sizeof(int32_t)));
    if (elements == nullptr || slots == nullptr) {
        uprv_free(elements);
        uprv_free(slots);
        return false;
    }
    int32_t kept = 0;
    for (int32_t e = 0; e < t->used; ++e) {
        if (t->elements[e].hashcode >= 0) elements[kept++] = t->elements[e];
    }
    uprv_free(t->elements);
    uprv_free(t->slots);
    t->elements = elements;
    t->slots = slots;
    t->used = kept;
    t->capacity = newCapacity;
    t->slotShift = shiftFor(n);
    reindex(t, false);
    return true;
}

/**
 * Makes room for one more entry in a full (or absent) entry array: compacts in place when that
 * frees enough, else resizes by the policy. Sets the status and changes nothing on failure.
 */
/** The capacity a rebuild aims at: room for twice the live entries, at least the initial size. */
int32_t targetCapacity(const UHashtable* t) {
    int32_t live = t->count + 1;
    int32_t want = live > kMaximumCapacity / 2 ? kMaximumCapacity : 2 * live;
    return want < t->initialCapacity ? t->initialCapacity : want;
}

/** Under U_GROW_AND_SHRINK, a rebuild moves to a smaller block only below a quarter. */
bool shrinks(const UHashtable* t, int32_t want) { return want < t->capacity / 4; }

bool makeRoom(UHashtable* t, UErrorCode* status) {
    int32_t live = t->count + 1;
    int32_t want = targetCapacity(t);
    int32_t newCapacity;
    switch (t->resizePolicy) {
    case U_FIXED:
        if (t->capacity == 0) {
            newCapacity = t->initialCapacity;
        } else if (live <= t->capacity) {
            newCapacity = t->capacity;
        } else {
            *status = U_ERR_NO_SPACE_AVAILABLE;
            return false;
        }
        break;
    case U_GROW:
        newCapacity = want > t->capacity ? want : t->capacity;
        break;
    default:  // U_GROW_AND_SHRINK: shrink only well below the capacity, to avoid churn
        newCapacity = (want <= t->capacity && !shrinks(t, want)) ? t->capacity : want;
        break;
    }
    if (live > kMaximumCapacity) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return false;
    }
    if (newCapacity == t->capacity && t->count < t->capacity) {
        reindex(t, true);  // enough removed entries to reuse: no allocation
        return true;
    }
    if (!reallocate(t, newCapacity)) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return false;
    }
    return true;
}

/**
 * A shrinking table holding few entries for its size: the next insertion rebuilds it into a
 * smaller block (exactly when makeRoom would shrink, so a rebuild never leaves it sparse).
 */
bool isSparse(const UHashtable* t) {
    return t->resizePolicy == U_GROW_AND_SHRINK && shrinks(t, targetCapacity(t));
}

/** After the last entry went away: forget the removed entries, or the storage itself. */
void becameEmpty(UHashtable* t) {
    if (t->resizePolicy == U_GROW_AND_SHRINK && t->capacity > t->initialCapacity) {
        releaseStorage(t);
    } else if (t->capacity > 0) {
        t->used = 0;
        memset(t->slots, 0xFF, size_t(slotCount(t)) * sizeof(int32_t));
    }
}

UElement removeEntry(UHashtable* t, int32_t e) {
    UHashElement old = t->elements[e];
    t->elements[e].hashcode = kRemoved;
    t->elements[e].key = integerElement(0);
    t->elements[e].value = integerElement(0);
    if (--t->count == 0) becameEmpty(t);
    // The table is consistent before any deleter runs.
    deleteKey(t, old.key);
    deleteValue(t, old.value);
    return handBack(t, old.value);
}

UElement removeKey(UHashtable* t, UElement key) {
    int32_t e = findEntry(t, key);
    return e < 0 ? integerElement(0) : removeEntry(t, e);
}

UElement put(UHashtable* t, UElement key, UElement value, UErrorCode* status) {
    if (status == nullptr || t == nullptr) {
        if (status != nullptr && U_SUCCESS(*status)) *status = U_ERR_ILLEGAL_ARGUMENT;
        return integerElement(0);
    }
    if (U_FAILURE(*status)) {  // the table adopts what it is given, even now
        deleteKey(t, key);
        deleteValue(t, value);
        return integerElement(0);
    }
    if (value.pointer == nullptr) {
        int32_t e = findEntry(t, key);
        if (e < 0) {
            deleteKey(t, key);
            return integerElement(0);
        }
        bool sameKey = t->elements[e].key.pointer == key.pointer;
        UElement old = removeEntry(t, e);
        if (!sameKey) deleteKey(t, key);
        return old;
    }
    int32_t h = maskHash(t->keyHasher(key));
    int32_t e = -1;
    uint32_t slot = 0;
    if (t->capacity > 0) slot = findSlot(t, key, h, &e);
    if (e >= 0) {
        UHashElement old = t->elements[e];
        t->elements[e].key = key;
        t->elements[e].value = value;
        if (old.key.pointer != key.pointer) deleteKey(t, old.key);
        if (old.value.pointer != value.pointer) deleteValue(t, old.value);
        return handBack(t, old.value);
    }
    if (t->used == t->capacity) {
        if (!makeRoom(t, status)) {
            deleteKey(t, key);
            deleteValue(t, value);
            return integerElement(0);
        }
        slot = findSlot(t, key, h, &e);
    } else if (isSparse(t)) {
        UErrorCode ignored = U_OK;  // shrinking is optional: without memory, keep the room we have
        if (makeRoom(t, &ignored)) slot = findSlot(t, key, h, &e);
    }
    UHashElement& el = t->elements[t->used];
    el.hashcode = h;
    el.key = key;
    el.value = value;
    t->slots[slot] = t->used++;
    ++t->count;
    return integerElement(0);
}

UHashtable* init(UHashtable* t, UHashFunction keyHash, UKeyComparator keyComp,
                 UValueComparator valueComp, int32_t size, UErrorCode* status) {
    memset(t, 0, sizeof *t);
    t->slotShift = 32;
    t->keyHasher = keyHash;
    t->keyComparator = keyComp;
    t->valueComparator = valueComp;
    t->resizePolicy = U_GROW_AND_SHRINK;
    if (keyHash == nullptr || keyComp == nullptr || size < 0) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    if (size > kMaximumCapacity) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    t->initialCapacity = size > 0 ? size : kDefaultCapacity;
    if (!reallocate(t, t->initialCapacity)) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    return t;
}

UHashtable* open(UHashFunction keyHash, UKeyComparator keyComp, UValueComparator valueComp,
                 int32_t size, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    UHashtable* t = static_cast<UHashtable*>(uprv_malloc(sizeof(UHashtable)));
    if (t == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    if (init(t, keyHash, keyComp, valueComp, size, status) == nullptr) {
        uprv_free(t);
        return nullptr;
    }
    t->allocated = true;
    return t;
}

// String hashing: four 16-bit units are packed into one 64-bit word per multiply (the chain of
// dependent multiplies is what bounds the speed), each step folds the high half back down, and
// the unit count and a final avalanche finish it. Bytes and UTF-16 units with the same values
// pack identically, so every string hash agrees on the same unit sequence.
constexpr uint64_t kHashSeed = 0x243F6A8885A308D3u;  // fixed: no per-process seed
constexpr uint64_t kHashMultiplier = 0x9E3779B97F4A7C15u;

uint64_t absorb(uint64_t h, uint64_t word) {
    h = (h ^ word) * kHashMultiplier;
    return h ^ (h >> 32);
}

int32_t finish(uint64_t h, uint64_t units) {
    h ^= units;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDu;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53u;
    h ^= h >> 33;
    return int32_t(h & 0x7FFFFFFF);
}

/** Hashes `length` units read by `unit(i)`. */
template <typename UnitAt>
int32_t hashUnits(uint64_t length, UnitAt unit) {
    uint64_t h = kHashSeed;
    uint64_t n = 0;
    for (; n + 4 <= length; n += 4) {
        h = absorb(h, uint64_t(unit(n)) | uint64_t(unit(n + 1)) << 16 |
                          uint64_t(unit(n + 2)) << 32 | uint64_t(unit(n + 3)) << 48);
    }
    if (n < length) {
        uint64_t word = 0;
        for (int shift = 0; n < length; ++n, shift += 16) word |= uint64_t(unit(n)) << shift;
        h = absorb(h, word);
    }
    return finish(h, length);
}

/** The same hash fed one unit at a time, for units produced on the fly. */
class UnitHasher {
public:
    void add(uint32_t unit) {
        word_ |= uint64_t(unit) << (16 * (n_ % 4));
        if (++n_ % 4 == 0) {
            h_ = absorb(h_, word_);
            word_ = 0;
        }
    }
    int32_t result() const { return finish(n_ % 4 != 0 ? absorb(h_, word_) : h_, n_); }

private:
    uint64_t h_ = kHashSeed;
    uint64_t word_ = 0;
    uint64_t n_ = 0;
};

uint64_t ucharsLength(const UChar* s) {
    const UChar* p = s;
    while (*p != 0) ++p;
    return uint64_t(p - s);
}

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c; }

}  // namespace

ORV_CAPI UHashtable* uhash_open(UHashFunction keyHash, UKeyComparator keyComp,
                                UValueComparator valueComp, UErrorCode* status) {
    return open(keyHash, keyComp, valueComp, 0, status);
}

ORV_CAPI UHashtable* uhash_openSize(UHashFunction keyHash, UKeyComparator keyComp,
                                    UValueComparator valueComp, int32_t size, UErrorCode* status) {
    return open(keyHash, keyComp, valueComp, size, status);
}

ORV_CAPI UHashtable* uhash_init(UHashtable* fillinResult, UHashFunction keyHash,
                                UKeyComparator keyComp, UValueComparator valueComp,
                                UErrorCode* status) {
    return uhash_initSize(fillinResult, keyHash, keyComp, valueComp, 0, status);
}

ORV_CAPI UHashtable* uhash_initSize(UHashtable* fillinResult, UHashFunction keyHash,
                                    UKeyComparator keyComp, UValueComparator valueComp,
                                    int32_t size, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    if (fillinResult == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    return init(fillinResult, keyHash, keyComp, valueComp, size, status);
}

ORV_CAPI void uhash_close(UHashtable* hash) {
    if (hash == nullptr) return;
    uhash_removeAll(hash);
    releaseStorage(hash);
    if (hash->allocated) uprv_free(hash);
}

ORV_CAPI UHashFunction uhash_setKeyHasher(UHashtable* hash, UHashFunction fn) {
    UHashFunction old = hash->keyHasher;
    if (fn == nullptr || fn == old) return old;
    hash->keyHasher = fn;
    for (int32_t e = 0; e < hash->used; ++e) {
        UHashElement& el = hash->elements[e];
        if (el.hashcode >= 0) el.hashcode = maskHash(fn(el.key));
    }
    if (hash->capacity > 0) reindex(hash, false);
    return old;
}

ORV_CAPI UKeyComparator uhash_setKeyComparator(UHashtable* hash, UKeyComparator fn) {
    UKeyComparator old = hash->keyComparator;
    if (fn != nullptr) hash->keyComparator = fn;
    return old;
}

ORV_CAPI UValueComparator uhash_setValueComparator(UHashtable* hash, UValueComparator fn) {
    UValueComparator old = hash->valueComparator;
    hash->valueComparator = fn;
    return old;
}

ORV_CAPI UObjectDeleter uhash_setKeyDeleter(UHashtable* hash, UObjectDeleter fn) {
    UObjectDeleter old = hash->keyDeleter;
    hash->keyDeleter = fn;
    return old;
}

ORV_CAPI UObjectDeleter uhash_setValueDeleter(UHashtable* hash, UObjectDeleter fn) {
    UObjectDeleter old = hash->valueDeleter;
    hash->valueDeleter = fn;
    return old;
}

ORV_CAPI void uhash_setResizePolicy(UHashtable* hash, enum UHashResizePolicy policy) {
    if (policy == U_GROW || policy == U_GROW_AND_SHRINK || policy == U_FIXED) {
        hash->resizePolicy = int8_t(policy);
    }
}

ORV_CAPI int32_t uhash_count(const UHashtable* hash) { return hash == nullptr ? 0 : hash->count; }

ORV_CAPI const UHashElement* uhash_find(const UHashtable* hash, const void* key) {
    int32_t e = findEntry(hash, pointerElement(key));
    return e < 0 ? nullptr : &hash->elements[e];
}

ORV_CAPI void* uhash_get(const UHashtable* hash, const void* key) {
    int32_t e = findEntry(hash, pointerElement(key));
    return e < 0 ? nullptr : hash->elements[e].value.pointer;
}

ORV_CAPI int32_t uhash_geti(const UHashtable* hash, const void* key) {
    int32_t e = findEntry(hash, pointerElement(key));
    return e < 0 ? 0 : hash->elements[e].value.integer;
}

ORV_CAPI void* uhash_iget(const UHashtable* hash, int32_t key) {
    int32_t e = findEntry(hash, integerElement(key));
    return e < 0 ? nullptr : hash->elements[e].value.pointer;
}

ORV_CAPI int32_t uhash_igeti(const UHashtable* hash, int32_t key) {
    int32_t e = findEntry(hash, integerElement(key));
    return e < 0 ? 0 : hash->elements[e].value.integer;
}

ORV_CAPI UBool uhash_containsKey(const UHashtable* hash, const void* key) {
    return findEntry(hash, pointerElement(key)) >= 0;
}

ORV_CAPI UBool uhash_icontainsKey(const UHashtable* hash, int32_t key) {
    return findEntry(hash, integerElement(key)) >= 0;
}

ORV_CAPI void* uhash_put(UHashtable* hash, void* key, void* value, UErrorCode* status) {
    return put(hash, pointerElement(key), pointerElement(value), status).pointer;
}

ORV_CAPI int32_t uhash_puti(UHashtable* hash, void* key, int32_t value, UErrorCode* status) {
    return put(hash, pointerElement(key), integerElement(value), status).integer;
}

ORV_CAPI void* uhash_iput(UHashtable* hash, int32_t key, void* value, UErrorCode* status) {
    return put(hash, integerElement(key), pointerElement(value), status).pointer;
}

ORV_CAPI int32_t uhash_iputi(UHashtable* hash, int32_t key, int32_t value, UErrorCode* status) {
    return put(hash, integerElement(key), integerElement(value), status).integer;
}

ORV_CAPI void* uhash_remove(UHashtable* hash, const void* key) {
    return removeKey(hash, pointerElement(key)).pointer;
}

ORV_CAPI int32_t uhash_removei(UHashtable* hash, const void* key) {
    return removeKey(hash, pointerElement(key)).integer;
}

ORV_CAPI void* uhash_iremove(UHashtable* hash, int32_t key) {
    return removeKey(hash, integerElement(key)).pointer;
}

ORV_CAPI int32_t uhash_iremovei(UHashtable* hash, int32_t key) {
    return removeKey(hash, integerElement(key)).integer;
}

ORV_CAPI void* uhash_removeElement(UHashtable* hash, const UHashElement* e) {
    if (hash == nullptr || e == nullptr || hash->elements == nullptr) return nullptr;
    // Only an entry of this table that is still live is removed.
    if (e < hash->elements || e >= hash->elements + hash->used) return nullptr;
    int32_t index = int32_t(e - hash->elements);
    if (hash->elements[index].hashcode < 0) return nullptr;
    return removeEntry(hash, index).pointer;
}

ORV_CAPI void uhash_removeAll(UHashtable* hash) {
    if (hash == nullptr) return;
    for (int32_t e = 0; e < hash->used; ++e) {
        UHashElement old = hash->elements[e];
        if (old.hashcode < 0) continue;
        hash->elements[e].hashcode = kRemoved;
        --hash->count;
        deleteKey(hash, old.key);
        deleteValue(hash, old.value);
    }
    hash->count = 0;
    becameEmpty(hash);
}

ORV_CAPI const UHashElement* uhash_nextElement(const UHashtable* hash, int32_t* pos) {
    if (hash == nullptr || pos == nullptr) return nullptr;
    for (int32_t e = *pos < UHASH_FIRST ? 0 : *pos + 1; e < hash->used; ++e) {
        if (hash->elements[e].hashcode >= 0) {
            *pos = e;
            return &hash->elements[e];
        }
    }
    return nullptr;
}

ORV_CAPI UBool uhash_equals(const UHashtable* hash1, const UHashtable* hash2) {
    if (hash1 == hash2) return true;
    if (hash1 == nullptr || hash2 == nullptr) return false;
    if (hash1->keyHasher != hash2->keyHasher || hash1->keyComparator != hash2->keyComparator ||
        hash1->valueComparator != hash2->valueComparator || hash1->valueComparator == nullptr) {
        return false;
    }
    if (hash1->count != hash2->count) return false;
    int32_t pos = UHASH_FIRST;
    for (const UHashElement* e; (e = uhash_nextElement(hash1, &pos)) != nullptr;) {
        int32_t other = findEntry(hash2, e->key);
        if (other < 0 || !hash1->valueComparator(e->value, hash2->elements[other].value)) {
            return false;
        }
    }
    return true;
}

ORV_CAPI int32_t uhash_hashUCharsN(const UChar* str, int32_t length) {
    if (str == nullptr) return 0;
    uint64_t n = length < 0 ? ucharsLength(str) : uint64_t(length);
    return hashUnits(n, [str](uint64_t i) { return uint32_t(str[i]); });
}

ORV_CAPI int32_t uhash_hashUChars(const UElement key) {
    return uhash_hashUCharsN(static_cast<const UChar*>(key.pointer), -1);
}

ORV_CAPI UBool uhash_compareUChars(const UElement key1, const UElement key2) {
    const UChar* a = static_cast<const UChar*>(key1.pointer);
    const UChar* b = static_cast<const UChar*>(key2.pointer);
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

ORV_CAPI int32_t uhash_hashCharsN(const char* str, int32_t length) {
    if (str == nullptr) return 0;
    uint64_t n = length < 0 ? strlen(str) : uint64_t(length);
    return hashUnits(n, [str](uint64_t i) { return uint32_t(uint8_t(str[i])); });
}

ORV_CAPI int32_t uhash_hashChars(const UElement key) {
    return uhash_hashCharsN(static_cast<const char*>(key.pointer), -1);
}

ORV_CAPI UBool uhash_compareChars(const UElement key1, const UElement key2) {
    const char* a = static_cast<const char*>(key1.pointer);
    const char* b = static_cast<const char*>(key2.pointer);
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    return strcmp(a, b) == 0;
}

ORV_CAPI int32_t uhash_hashIChars(const UElement key) {
    const char* s = static_cast<const char*>(key.pointer);
    if (s == nullptr) return 0;
    return hashUnits(strlen(s), [s](uint64_t i) { return uint32_t(uint8_t(asciiLower(s[i]))); });
}

ORV_CAPI UBool uhash_compareIChars(const UElement key1, const UElement key2) {
    const char* a = static_cast<const char*>(key1.pointer);
    const char* b = static_cast<const char*>(key2.pointer);
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    while (*a != 0 && asciiLower(*a) == asciiLower(*b)) {
        ++a;
        ++b;
    }
    return asciiLower(*a) == asciiLower(*b);
}

ORV_CAPI int32_t uhash_hashLong(const UElement key) { return key.integer; }

ORV_CAPI UBool uhash_compareLong(const UElement key1, const UElement key2) {
    return key1.integer == key2.integer;
}

ORV_CAPI void uhash_freeBlock(void* obj) { uprv_free(obj); }

ORV_CAPI void uhash_deleteHashtable(void* obj) { uhash_close(static_cast<UHashtable*>(obj)); }

ORV_CAPI int32_t uhash_hashUnicodeString(const UElement key) {
    const orv::UnicodeString* s = static_cast<const orv::UnicodeString*>(key.pointer);
    if (s == nullptr || s->isBogus()) return 0;
    return uhash_hashUCharsN(s->getBuffer(), s->length());
}

ORV_CAPI UBool uhash_compareUnicodeString(const UElement key1, const UElement key2) {
    const orv::UnicodeString* a = static_cast<const orv::UnicodeString*>(key1.pointer);
    const orv::UnicodeString* b = static_cast<const orv::UnicodeString*>(key2.pointer);
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    return *a == *b;
}

ORV_CAPI int32_t uhash_hashCaselessUnicodeString(const UElement key) {
    const orv::UnicodeString* s = static_cast<const orv::UnicodeString*>(key.pointer);
    if (s == nullptr || s->isBogus()) return 0;
    // Full folding is context-free, so folding code point by code point gives the folded string.
    // ASCII folds exactly to its lowercase; the fast path skips the case data for it (IDs and
    // keys are mostly ASCII, and the general lookup is several times slower).
    const UChar* units = s->getBuffer();
    int32_t length = s->length();
    UnitHasher hasher;
    for (int32_t i = 0; i < length;) {
        if (units[i] < 0x80) {
            hasher.add(uint8_t(asciiLower(char(units[i++]))));
            continue;
        }
        UChar32 c;
        U16_NEXT(units, i, length, c);
        const UChar* mapping = nullptr;
        int32_t r = ucase_toFullFolding(nullptr, c, &mapping, U_FOLD_CASE_DEFAULT);
        if (r >= 0 && r <= UCASE_MAX_STRING_LENGTH) {
            for (int32_t k = 0; k < r; ++k) hasher.add(mapping[k]);
            continue;
        }
        UChar32 folded = r < 0 ? ~r : r;
        if (folded <= 0xFFFF) {
            hasher.add(uint32_t(folded));
        } else {
            hasher.add(U16_LEAD(folded));
            hasher.add(U16_TRAIL(folded));
        }
    }
    return hasher.result();
}

ORV_CAPI UBool uhash_compareCaselessUnicodeString(const UElement key1, const UElement key2) {
    const orv::UnicodeString* a = static_cast<const orv::UnicodeString*>(key1.pointer);
    const orv::UnicodeString* b = static_cast<const orv::UnicodeString*>(key2.pointer);
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    if (a->isBogus() || b->isBogus()) return a->isBogus() && b->isBogus();
    // ASCII prefix: it folds one to one, so the foldings agree up to i exactly when the lowered
    // units do, and the rest is decided by the suffixes (folding is context-free).
    const UChar* x = a->getBuffer();
    const UChar* y = b->getBuffer();
    int32_t xLength = a->length(), yLength = b->length();
    int32_t i = 0;
    for (; i < xLength && i < yLength && x[i] < 0x80 && y[i] < 0x80; ++i) {
        if (asciiLower(char(x[i])) != asciiLower(char(y[i]))) return false;
    }
    if (i == xLength && i == yLength) return true;
    UErrorCode status = U_OK;
    return u_strCaseCompare(x + i, xLength - i, y + i, yLength - i, U_FOLD_CASE_DEFAULT, &status) == 0 &&
           U_SUCCESS(status);
}

ORV_CAPI void uhash_deleteUnicodeString(void* obj) { delete static_cast<orv::UnicodeString*>(obj); }
