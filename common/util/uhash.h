// Hash tables from UElement keys to UElement values, with caller-supplied hashing, equality and
// optional key and value deleters.
//
// Design: an insertion-ordered array of entries plus an open-addressing index of int32_t slots
// (linear probing, a power of two at least twice the entry capacity). A key's slot is chosen
// from the high bits of (hash * 2654435769), so weak hash functions (identity on integers,
// short strings) still spread. Removing an entry only marks it removed: entries never move
// except when the table is rebuilt, which happens only while inserting a new key, when the entry
// array is full or the table has become sparse (the rebuild compacts removed entries and
// resizes by the policy), and in uhash_removeAll. Consequently:
//  - iteration (uhash_nextElement, positions from UHASH_FIRST) visits entries in insertion
//    order, and removing the entry just returned, or any other, during an iteration is safe;
//  - inserting a new key during an iteration invalidates the position;
//  - a table shrinks at the next insertion after many removals (policy U_GROW_AND_SHRINK),
//    and releases its storage at once when removals leave it empty.
//
// Ownership: with a key deleter the table owns the keys passed to the put functions, with a
// value deleter the values. Each owned object is deleted exactly once: when its entry is
// removed, replaced or the table closed, and also when a put fails (allocation failure or an
// incoming failure status) or stores a null value. A value that the table deletes is never
// handed back: put and remove return the previous value only when there is no value deleter.
//
// Null values are not stored: putting a null pointer or a 0 integer removes the key, so that
// get returning null (or 0) means exactly "absent".
//
// Hashing is deterministic (no per-process seed): a multiplicative hash over the code units,
// four per step, with a final avalanche, giving a non-negative value that is the same in every
// run and on every platform. The string hashes agree with each other on the same sequence of unit values
// (uhash_hashUChars, uhash_hashUCharsN, and uhash_hashChars for bytes taken unsigned).
#ifndef UHASH_H
#define UHASH_H

#include "uelement.h"
#include "utypes.h"

/** One entry. hashcode is the key's hash masked to 31 bits; negative marks a removed entry. */
typedef struct UHashElement {
    int32_t hashcode;
    UElement value;
    UElement key;
} UHashElement;

typedef enum UHashResizePolicy {
    U_GROW,            /* grows as needed, never shrinks */
    U_GROW_AND_SHRINK, /* grows and shrinks (the default) */
    U_FIXED            /* keeps the capacity given at open: a put beyond it reports U_ERR_NO_SPACE_AVAILABLE */
} UHashResizePolicy;

/**
 * The table. Declared here so that it can live on the stack (uhash_init); its members are
 * private to the implementation.
 */
typedef struct UHashtable {
    UHashElement* elements; /* `used` entries in insertion order, room for `capacity` */
    int32_t* slots;         /* open-addressing index into elements; -1 = empty */
    int32_t used;
    int32_t capacity;
    int32_t count;          /* live entries */
    int32_t slotShift;      /* 32 - log2(slot count) */
    int32_t initialCapacity;
    UHashFunction keyHasher;
    UKeyComparator keyComparator;
    UValueComparator valueComparator;
    UObjectDeleter keyDeleter;
    UObjectDeleter valueDeleter;
    int8_t resizePolicy;
    UBool allocated; /* the struct itself came from uhash_open* */
} UHashtable;

/** Position before the first element, for uhash_nextElement. */
#define UHASH_FIRST (-1)

/**
 * Opens a table. keyHash and keyComp are required (null: U_ERR_ILLEGAL_ARGUMENT); valueComp
 * may be null (it is needed only by uhash_equals). Returns null on failure.
 */
ORV_CAPI UHashtable* uhash_open(UHashFunction keyHash, UKeyComparator keyComp,
                                UValueComparator valueComp, UErrorCode* status);
/** As uhash_open, with room for `size` entries before the first resize (negative: illegal). */
ORV_CAPI UHashtable* uhash_openSize(UHashFunction keyHash, UKeyComparator keyComp,
                                    UValueComparator valueComp, int32_t size, UErrorCode* status);
/**
 * Initialises a caller-owned table (typically on the stack). Returns fillinResult, or null on
 * failure; in both cases uhash_close may be called on it afterwards.
 */
ORV_CAPI UHashtable* uhash_init(UHashtable* fillinResult, UHashFunction keyHash,
                                UKeyComparator keyComp, UValueComparator valueComp,
                                UErrorCode* status);
ORV_CAPI UHashtable* uhash_initSize(UHashtable* fillinResult, UHashFunction keyHash,
                                    UKeyComparator keyComp, UValueComparator valueComp,
                                    int32_t size, UErrorCode* status);
/** Deletes owned keys and values and frees the table (only its storage, after uhash_init). */
ORV_CAPI void uhash_close(UHashtable* hash);

/** Each setter returns the previous function. A new hasher re-indexes the entries. */
ORV_CAPI UHashFunction uhash_setKeyHasher(UHashtable* hash, UHashFunction fn);
ORV_CAPI UKeyComparator uhash_setKeyComparator(UHashtable* hash, UKeyComparator fn);
ORV_CAPI UValueComparator uhash_setValueComparator(UHashtable* hash, UValueComparator fn);
ORV_CAPI UObjectDeleter uhash_setKeyDeleter(UHashtable* hash, UObjectDeleter fn);
ORV_CAPI UObjectDeleter uhash_setValueDeleter(UHashtable* hash, UObjectDeleter fn);
ORV_CAPI void uhash_setResizePolicy(UHashtable* hash, enum UHashResizePolicy policy);

/** Number of entries. */
ORV_CAPI int32_t uhash_count(const UHashtable* hash);

/* Lookup: the value, or null/0 when the key is absent. The i-forms take integer keys. */
ORV_CAPI void* uhash_get(const UHashtable* hash, const void* key);
ORV_CAPI int32_t uhash_geti(const UHashtable* hash, const void* key);
ORV_CAPI void* uhash_iget(const UHashtable* hash, int32_t key);
ORV_CAPI int32_t uhash_igeti(const UHashtable* hash, int32_t key);
ORV_CAPI UBool uhash_containsKey(const UHashtable* hash, const void* key);
ORV_CAPI UBool uhash_icontainsKey(const UHashtable* hash, int32_t key);
/** The entry of a key, or null. Valid until the table is next changed. */
ORV_CAPI const UHashElement* uhash_find(const UHashtable* hash, const void* key);

/*
 * Insertion. An existing key's entry takes the new key and value (the old ones are deleted
 * when owned and different). Returns the previous value (null/0 when there was none or when
 * the table owns values). A null/0 value removes the key.
 */
ORV_CAPI void* uhash_put(UHashtable* hash, void* key, void* value, UErrorCode* status);
ORV_CAPI int32_t uhash_puti(UHashtable* hash, void* key, int32_t value, UErrorCode* status);
ORV_CAPI void* uhash_iput(UHashtable* hash, int32_t key, void* value, UErrorCode* status);
ORV_CAPI int32_t uhash_iputi(UHashtable* hash, int32_t key, int32_t value, UErrorCode* status);

/* Removal. Returns the removed value when the table does not own values, else null/0. */
ORV_CAPI void* uhash_remove(UHashtable* hash, const void* key);
ORV_CAPI int32_t uhash_removei(UHashtable* hash, const void* key);
ORV_CAPI void* uhash_iremove(UHashtable* hash, int32_t key);
ORV_CAPI int32_t uhash_iremovei(UHashtable* hash, int32_t key);
/** Removes an entry returned by uhash_find or uhash_nextElement; returns as uhash_remove. */
ORV_CAPI void* uhash_removeElement(UHashtable* hash, const UHashElement* e);
ORV_CAPI void uhash_removeAll(UHashtable* hash);

/**
 * Iteration: set *pos = UHASH_FIRST, then call until null. Entries come in insertion order.
 */
ORV_CAPI const UHashElement* uhash_nextElement(const UHashtable* hash, int32_t* pos);

/**
 * True when both tables hold the same keys with equal values: they must use the same key
 * hasher and comparator, and a value comparator (the same one), else they are not equal.
 */
ORV_CAPI UBool uhash_equals(const UHashtable* hash1, const UHashtable* hash2);

/* Hashing and equality of common key kinds. Null pointers hash to 0 and equal only null. */

/** NUL-terminated UChar strings. */
ORV_CAPI int32_t uhash_hashUChars(const UElement key);
ORV_CAPI UBool uhash_compareUChars(const UElement key1, const UElement key2);
/** `length` units of str (-1: up to the NUL); the same value as uhash_hashUChars. */
ORV_CAPI int32_t uhash_hashUCharsN(const UChar* str, int32_t length);
/** NUL-terminated char strings, bytes taken unsigned. */
ORV_CAPI int32_t uhash_hashChars(const UElement key);
ORV_CAPI UBool uhash_compareChars(const UElement key1, const UElement key2);
ORV_CAPI int32_t uhash_hashCharsN(const char* str, int32_t length);
/** char strings with ASCII letters compared without case. */
ORV_CAPI int32_t uhash_hashIChars(const UElement key);
ORV_CAPI UBool uhash_compareIChars(const UElement key1, const UElement key2);
/** Integer keys. */
ORV_CAPI int32_t uhash_hashLong(const UElement key);
ORV_CAPI UBool uhash_compareLong(const UElement key1, const UElement key2);

/**
 * UnicodeString* keys: by code units (the hash of the units, as uhash_hashUCharsN), and without
 * case by full case folding (the hash of the folded units). A bogus string hashes to 0 and
 * equals only another bogus string.
 */
ORV_CAPI int32_t uhash_hashUnicodeString(const UElement key);
ORV_CAPI UBool uhash_compareUnicodeString(const UElement key1, const UElement key2);
ORV_CAPI int32_t uhash_hashCaselessUnicodeString(const UElement key);
ORV_CAPI UBool uhash_compareCaselessUnicodeString(const UElement key1, const UElement key2);
/** Deleter of UnicodeString* keys and values. */
ORV_CAPI void uhash_deleteUnicodeString(void* obj);

/** Deleters: uprv_free for blocks, uhash_close for nested tables. */
ORV_CAPI void uhash_freeBlock(void* obj);
ORV_CAPI void uhash_deleteHashtable(void* obj);

#endif
