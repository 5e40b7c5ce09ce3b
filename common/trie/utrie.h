// The classic trie: a build object (UNewTrie) that maps every code point to a 32-bit value,
// and a read-only serialised form (UTrie) looked up by UTF-16 code unit.
//
// Lookup arithmetic of the serialised form, fixed because collation images embed it and read
// it directly:
//   - the index is an array of 16-bit entries, one per block of 32 code units; the value of
//     BMP code unit c is data[(index[c >> 5] << 2) + (c & 0x1F)];
//   - lead surrogate code units are looked up like any other unit. A lead whose 1024
//     supplementary code points carry data holds a value from which getFoldingOffset extracts
//     an index position ("folding offset"); the trail unit t then reads
//     data[(index[offset + ((t & 0x3FF) >> 5)] << 2) + (t & 0x1F)];
//   - data block 0 holds the initial value; in a Latin-1-linear trie the values of U+0000 to
//     U+00FF follow it in order, at data + 32.
//
// Serialised layout (little-endian, 4-byte aligned, every length counted in entries):
//   offset  0  4 bytes  "OTRI"
//           4  uint16   header size in bytes (24)
//           6  uint8    format version (1)
//           7  uint8    flags: 0x01 32-bit values (else 16-bit), 0x02 Latin-1 linear
//           8  uint32   index length: 2048 BMP entries plus 32 per folded lead surrogate
//          12  uint32   data length: a multiple of 4, at most 262,144
//          16  uint32   initial value (the value of unset code points)
//          20  uint32   total size in bytes (header + index + data)
//          24  index, then the data (uint32 or uint16 entries)
// utrie_unserialize checks every field and every index entry against the data length, so a
// lookup through a trie it accepted never leaves the data; folding offsets that do not name a
// folded block read the initial value.
//
// The build object stores one 32-entry data block per 32 code points, shared copy-on-write
// (index entries <= 0 name shared blocks, block 0 being the all-initial block); serialising
// folds the supplementary blocks behind their lead surrogates on a private copy and compacts
// identical and overlapping blocks, so a build trie can be serialised repeatedly and modified
// afterwards.
#ifndef UTRIE_H
#define UTRIE_H

#include "utypes.h"

#define UTRIE_SHIFT 5
#define UTRIE_DATA_BLOCK_LENGTH 32
#define UTRIE_MASK 0x1F
/** Index entries hold data offsets divided by 4. */
#define UTRIE_INDEX_SHIFT 2
#define UTRIE_DATA_GRANULARITY 4
/** Index entries for the BMP; folded blocks of 32 entries follow them. */
#define UTRIE_BMP_INDEX_LENGTH (0x10000 >> UTRIE_SHIFT)
#define UTRIE_SURROGATE_BLOCK_COUNT (0x400 >> UTRIE_SHIFT)
/** Build-time index length: one entry per block of the whole code space. */
#define UTRIE_MAX_INDEX_LENGTH (0x110000 >> UTRIE_SHIFT)
/** The largest serialised data array that 16-bit index entries can address. */
#define UTRIE_MAX_DATA_LENGTH (0x10000 << UTRIE_INDEX_SHIFT)
/** The largest build-time data array utrie_open accepts. */
#define UTRIE_MAX_BUILD_TIME_DATA_LENGTH (0x110000 + 0x10000)
#define UTRIE_HEADER_LENGTH 24

/** Build-time block storage, shared with the utrie2 builder. Private. */
typedef struct UTrieBlocks {
    int32_t* index;         /* per 32 code points: data offset; > 0 owned block, <= 0 shared */
    uint32_t* data;
    int32_t dataLength;     /* entries in use */
    int32_t dataCapacity;   /* entries allocated */
    int32_t dataLimit;      /* entries allowed */
    uint32_t initialValue;
    UBool ownsData;
} UTrieBlocks;

/** A build trie. Fields are private; it lives in caller storage when opened with fillIn. */
typedef struct UNewTrie {
    UTrieBlocks blocks;
    uint32_t leadUnitValue;
    UBool isLatin1Linear;
    UBool isAllocated;
} UNewTrie;

/**
 * Folding callback of utrie_serialize, called for each lead surrogate whose 1024
 * supplementary code points (from start) are not all in block 0. offset is the index
 * position at which their 32 index entries will stand. Returns the value the lead unit gets
 * (it must let the read side's getFoldingOffset recover offset), or 0 to keep the lead
 * unit's own value and drop the block.
 */
typedef uint32_t UNewTrieGetFoldedValue(UNewTrie* trie, UChar32 start, int32_t offset);

/**
 * Opens a build trie. fillIn: caller storage for the object, or NULL to allocate it.
 * aliasData: caller storage for the data array of maxDataLength entries, or NULL (the array
 * then grows on demand up to maxDataLength). maxDataLength must hold block 0 (and the Latin-1
 * blocks when latin1Linear) and be at most UTRIE_MAX_BUILD_TIME_DATA_LENGTH. Every code point
 * starts with initialValue, the lead surrogates U+D800..U+DBFF with leadUnitValue.
 * Returns NULL on bad arguments or allocation failure.
 */
ORV_CAPI UNewTrie* utrie_open(UNewTrie* fillIn, uint32_t* aliasData, int32_t maxDataLength,
                              uint32_t initialValue, uint32_t leadUnitValue, UBool latin1Linear);
/** A deep copy of other (same arguments as utrie_open; aliasData needs aliasDataLength entries). */
ORV_CAPI UNewTrie* utrie_clone(UNewTrie* fillIn, const UNewTrie* other, uint32_t* aliasData,
                               int32_t aliasDataLength);
/** Frees what utrie_open or utrie_clone allocated; NULL is ignored. */
ORV_CAPI void utrie_close(UNewTrie* trie);

/**
 * The value of c. pInBlockZero (may be NULL) is set when c's block is block 0, that is when
 * all 32 code points of the block still have the initial value. Out-of-range c: 0, in block 0.
 */
ORV_CAPI uint32_t utrie_get32(UNewTrie* trie, UChar32 c, UBool* pInBlockZero);
/** Sets c's value; FALSE when c is out of range or the data array is full. */
ORV_CAPI UBool utrie_set32(UNewTrie* trie, UChar32 c, uint32_t value);
/**
 * Sets [start, limit) to value; with overwrite FALSE only code points that still have the
 * initial value change. FALSE on a bad range (start < 0, limit > 0x110000, start > limit)
 * or when the data array is full (the range may then be partly set).
 */
ORV_CAPI UBool utrie_setRange32(UNewTrie* trie, UChar32 start, UChar32 limit, uint32_t value,
                                UBool overwrite);
/**
 * The build data array and its length in *pLength. Changing a value changes it for every code
 * point whose block shares that entry (block 0 included), which suits value-to-value rewrites.
 */
ORV_CAPI uint32_t* utrie_getData(UNewTrie* trie, int32_t* pLength);

/**
 * Writes the serialised form into data (capacity bytes, 4-byte aligned) and returns its size in
 * bytes; capacity 0 preflights (U_ERR_BUFFER_OVERFLOW with the size). getFoldedValue NULL uses
 * utrie_defaultGetFoldedValue. reduceTo16Bits keeps the low 16 bits of every value.
 * Errors: U_ERR_ILLEGAL_ARGUMENT (NULL trie, negative capacity, NULL or misaligned data with a
 * positive capacity), U_ERR_INDEX_OUT_OF_BOUNDS (more distinct data than 16-bit index entries
 * address), U_ERR_MEMORY_ALLOCATION, U_ERR_BUFFER_OVERFLOW. The trie is not changed.
 */
ORV_CAPI int32_t utrie_serialize(UNewTrie* trie, void* data, int32_t capacity,
                                 UNewTrieGetFoldedValue* getFoldedValue, UBool reduceTo16Bits,
                                 UErrorCode* pErrorCode);
/**
 * Default folding: offset (which a folded block's position always exceeds 2047, so it is never
 * 0) when any of the 1024 values differs from the initial value, else 0. The lead unit's own
 * value is replaced, so tries with meaningful lead-unit values pass their own callbacks.
 */
ORV_CAPI uint32_t utrie_defaultGetFoldedValue(UNewTrie* trie, UChar32 start, int32_t offset);

/* ---- read side ---------------------------------------------------------------------------- */

/** Extracts the folding offset from a lead surrogate's value; 0 means no supplementary data. */
typedef int32_t UTrieGetFoldingOffset(uint32_t data);

/** A serialised trie read in place. Fields may be read directly; getFoldingOffset may be set. */
typedef struct UTrie {
    const uint16_t* index;
    const uint32_t* data32;  /* 32-bit tries, else NULL */
    const uint16_t* data16;  /* 16-bit tries, else NULL */
    UTrieGetFoldingOffset* getFoldingOffset;
    int32_t indexLength;
    int32_t dataLength;
    uint32_t initialValue;
    UBool isLatin1Linear;
} UTrie;

/** The low 24 bits of the lead unit's value. */
ORV_CAPI int32_t utrie_defaultGetFoldingOffset(uint32_t data);

/**
 * Reads a serialised trie of at most length bytes at data (4-byte aligned; it must outlive the
 * UTrie) and returns its size in bytes, or 0 on failure: U_ERR_ILLEGAL_ARGUMENT for a NULL trie
 * or data, negative length or misaligned data; U_ERR_INVALID_FORMAT for anything else that is
 * not a well-formed trie within length bytes. Sets getFoldingOffset to the default.
 */
ORV_CAPI int32_t utrie_unserialize(UTrie* trie, const void* data, int32_t length,
                                   UErrorCode* pErrorCode);

/** Maps a value before ranges are compared and reported; NULL means the identity. */
typedef uint32_t UTrieEnumValue(const void* context, uint32_t value);
/** Receives [start, limit) with one (mapped) value; returns FALSE to stop. */
typedef UBool UTrieEnumRange(const void* context, UChar32 start, UChar32 limit, uint32_t value);

/**
 * Reports U+0000..U+10FFFF as maximal ranges of equal mapped values, in order. Lead surrogate
 * code points report their lead-unit values; supplementary code points come through folding.
 */
ORV_CAPI void utrie_enum(const UTrie* trie, UTrieEnumValue* enumValue, UTrieEnumRange* enumRange,
                         const void* context);

/* Lookups. The trie must come from utrie_unserialize with the matching value width. */

static inline int32_t utrie_unitDataIndex(const UTrie* trie, uint32_t unit) {
    return ((int32_t)trie->index[unit >> UTRIE_SHIFT] << UTRIE_INDEX_SHIFT) + (int32_t)(unit & UTRIE_MASK);
}

/** Data position for trail unit t in the folded block at offset; -1 if offset names none. */
static inline int32_t utrie_trailDataIndex(const UTrie* trie, int32_t offset, uint32_t t) {
    if (offset < UTRIE_BMP_INDEX_LENGTH || offset > trie->indexLength - UTRIE_SURROGATE_BLOCK_COUNT) {
        return -1;
    }
    return ((int32_t)trie->index[offset + (int32_t)((t & 0x3FF) >> UTRIE_SHIFT)] << UTRIE_INDEX_SHIFT) +
           (int32_t)(t & UTRIE_MASK);
}

static inline uint32_t utrie_get32FromOffsetTrail(const UTrie* trie, int32_t offset, uint32_t t) {
    int32_t i = utrie_trailDataIndex(trie, offset, t);
    return i < 0 ? trie->initialValue : trie->data32[i];
}

static inline uint32_t utrie_get16FromOffsetTrail(const UTrie* trie, int32_t offset, uint32_t t) {
    int32_t i = utrie_trailDataIndex(trie, offset, t);
    return i < 0 ? trie->initialValue : trie->data16[i];
}

static inline int32_t utrie_foldingOffset(const UTrie* trie, uint32_t leadValue) {
    return trie->getFoldingOffset != NULL ? trie->getFoldingOffset(leadValue) : (int32_t)(leadValue & 0xFFFFFF);
}

static inline uint32_t utrie_get32FromPair(const UTrie* trie, uint32_t lead, uint32_t trail) {
    uint32_t v = trie->data32[utrie_unitDataIndex(trie, lead & 0xFFFF)];
    return utrie_get32FromOffsetTrail(trie, utrie_foldingOffset(trie, v), trail);
}

static inline uint32_t utrie_get16FromPair(const UTrie* trie, uint32_t lead, uint32_t trail) {
    uint32_t v = trie->data16[utrie_unitDataIndex(trie, lead & 0xFFFF)];
    return utrie_get16FromOffsetTrail(trie, utrie_foldingOffset(trie, v), trail);
}

/** Any code point; values outside 0..0x10FFFF read the initial value. */
static inline uint32_t utrie_get32FromCodePoint(const UTrie* trie, UChar32 c) {
    if ((uint32_t)c <= 0xFFFF) return trie->data32[utrie_unitDataIndex(trie, (uint32_t)c)];
    if ((uint32_t)c > 0x10FFFF) return trie->initialValue;
    return utrie_get32FromPair(trie, 0xD7C0 + ((uint32_t)c >> 10), (uint32_t)c & 0x3FF);
}

static inline uint32_t utrie_get16FromCodePoint(const UTrie* trie, UChar32 c) {
    if ((uint32_t)c <= 0xFFFF) return trie->data16[utrie_unitDataIndex(trie, (uint32_t)c)];
    if ((uint32_t)c > 0x10FFFF) return trie->initialValue;
    return utrie_get16FromPair(trie, 0xD7C0 + ((uint32_t)c >> 10), (uint32_t)c & 0x3FF);
}

/** The Latin-1 values U+0000..U+00FF, or NULL when the trie is not Latin-1 linear. */
static inline const uint32_t* utrie_getLatin1Data32(const UTrie* trie) {
    return trie->isLatin1Linear && trie->data32 != NULL ? trie->data32 + UTRIE_DATA_BLOCK_LENGTH : NULL;
}

/** Value of a UTF-16 code unit (a lead surrogate unit gives its lead-unit value). */
#define UTRIE_GET32_FROM_LEAD(trie, c) ((trie)->data32[utrie_unitDataIndex((trie), (uint16_t)(c))])
#define UTRIE_GET16_FROM_LEAD(trie, c) ((uint32_t)(trie)->data16[utrie_unitDataIndex((trie), (uint16_t)(c))])
/** Value of a BMP code point (the same lookup: lead surrogate code points share the units). */
#define UTRIE_GET32_FROM_BMP(trie, c) UTRIE_GET32_FROM_LEAD(trie, c)
#define UTRIE_GET16_FROM_BMP(trie, c) UTRIE_GET16_FROM_LEAD(trie, c)
/** Value of trail unit t in the folded block at offset (initial value for a bad offset). */
#define UTRIE_GET32_FROM_OFFSET_TRAIL(trie, offset, t) utrie_get32FromOffsetTrail((trie), (offset), (uint16_t)(t))
#define UTRIE_GET16_FROM_OFFSET_TRAIL(trie, offset, t) utrie_get16FromOffsetTrail((trie), (offset), (uint16_t)(t))
/** Value of the supplementary code point of a surrogate pair. */
#define UTRIE_GET32_FROM_PAIR(trie, lead, trail) utrie_get32FromPair((trie), (uint16_t)(lead), (uint16_t)(trail))
#define UTRIE_GET16_FROM_PAIR(trie, lead, trail) utrie_get16FromPair((trie), (uint16_t)(lead), (uint16_t)(trail))
/** Value of any code point. */
#define UTRIE_GET32(trie, c) utrie_get32FromCodePoint((trie), (c))
#define UTRIE_GET16(trie, c) utrie_get16FromCodePoint((trie), (c))

#endif
