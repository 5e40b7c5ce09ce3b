// The general code-point trie for property tables: 16- or 32-bit values for every code point,
// built with set/setRange, then frozen into a compact read-only form that can be serialised and
// read back in place.
//
// A frozen trie is one block of memory, which is also its serialised form (little-endian,
// 4-byte aligned):
//   offset  0  4 bytes  "OTR2"
//           4  uint16   header size in bytes (32)
//           6  uint8    format version (1)
//           7  uint8    value width: 0 16-bit, 1 32-bit
//           8  uint32   index length (entries)
//          12  uint32   data length (entries, a multiple of 4, at most 262,144)
//          16  uint32   highStart: every code point from here to U+10FFFF has highValue
//          20  uint32   highValue
//          24  uint32   errorValue (the value of out-of-range code points)
//          28  uint32   initialValue (the value of unset code points)
//          32  the index (uint16), zero-padded to a multiple of 4 bytes, then the data
// The index has three parts:
//   [0, 2048)         one entry per 32 BMP code points: data offset / 4;
//   [2048, 2048 + n)  n = (highStart - 0x10000) / 2048, one entry per 2048 supplementary code
//                     points: the index position of a 64-entry block of the third part;
//   the rest          64-entry blocks, one entry per 32 code points: data offset / 4.
// A BMP lookup therefore costs two array reads, a supplementary one three (with a compare
// against highStart, which usually removes the planes beyond the last assigned character).
// utrie2_openFromSerialized checks every entry, so lookups through it never leave the data.
#ifndef UTRIE2_H
#define UTRIE2_H

#include "utrie.h"

typedef enum UTrie2ValueBits {
    UTRIE2_16_VALUE_BITS = 0,
    UTRIE2_32_VALUE_BITS = 1,
    UTRIE2_COUNT_VALUE_BITS = 2
} UTrie2ValueBits;

#define UTRIE2_SHIFT_2 5
#define UTRIE2_DATA_BLOCK_LENGTH 32
#define UTRIE2_DATA_MASK 0x1F
#define UTRIE2_INDEX_SHIFT 2
#define UTRIE2_BMP_INDEX_LENGTH 2048
/** Supplementary code points per entry of the second index part. */
#define UTRIE2_SHIFT_1 11
#define UTRIE2_INDEX_1_BLOCK_LENGTH 64
#define UTRIE2_HEADER_LENGTH 32
#define UTRIE2_MAX_DATA_LENGTH (0x10000 << UTRIE2_INDEX_SHIFT)

/** A trie being built or frozen. Read fields are valid only when frozen; the rest is private. */
typedef struct UTrie2 {
    const uint16_t* index;
    const uint16_t* data16;  /* frozen 16-bit tries, else NULL */
    const uint32_t* data32;  /* frozen 32-bit tries, else NULL */
    int32_t indexLength;
    int32_t dataLength;
    UChar32 highStart;
    uint32_t highValue;
    uint32_t errorValue;
    uint32_t initialValue;
    /* private */
    const void* memory;      /* the frozen bytes */
    int32_t memoryLength;
    UBool ownsMemory;
    UTrieBlocks* building;   /* non-NULL until frozen */
} UTrie2;

/** A trie in which every code point has initialValue; errorValue answers out-of-range ones. */
ORV_CAPI UTrie2* utrie2_open(uint32_t initialValue, uint32_t errorValue, UErrorCode* pErrorCode);
/** A deep copy, building or frozen (a copy of an aliasing trie owns its bytes). */
ORV_CAPI UTrie2* utrie2_clone(const UTrie2* other, UErrorCode* pErrorCode);
/** Frees the trie; serialised data it aliases stays the caller's. NULL is ignored. */
ORV_CAPI void utrie2_close(UTrie2* trie);

/** The value of c, building or frozen; errorValue for c outside 0..0x10FFFF. */
ORV_CAPI uint32_t utrie2_get32(const UTrie2* trie, UChar32 c);
/**
 * Sets one code point. U_ERR_NO_WRITE_PERMISSION once frozen, U_ERR_ILLEGAL_ARGUMENT for c
 * outside 0..0x10FFFF, U_ERR_MEMORY_ALLOCATION when the data cannot grow.
 */
ORV_CAPI void utrie2_set32(UTrie2* trie, UChar32 c, uint32_t value, UErrorCode* pErrorCode);
/** Sets [start, end] (end inclusive); with overwrite FALSE only code points still initial. */
ORV_CAPI void utrie2_setRange32(UTrie2* trie, UChar32 start, UChar32 end, uint32_t value,
                                UBool overwrite, UErrorCode* pErrorCode);
/**
 * Compacts the trie into its read-only form with 16- or 32-bit values. A 16-bit trie needs
 * every value (initial and error values included) below 0x10000, else U_ERR_ILLEGAL_ARGUMENT
 * and the trie stays as it was. Freezing again with the same width does nothing; with another,
 * U_ERR_INVALID_STATE. U_ERR_INDEX_OUT_OF_BOUNDS when the distinct data exceed
 * UTRIE2_MAX_DATA_LENGTH.
 */
ORV_CAPI void utrie2_freeze(UTrie2* trie, UTrie2ValueBits valueBits, UErrorCode* pErrorCode);
ORV_CAPI UBool utrie2_isFrozen(const UTrie2* trie);
ORV_CAPI UTrie2ValueBits utrie2_getValueBits(const UTrie2* trie);

/**
 * Copies the frozen form into data (4-byte aligned) and returns its size in bytes; capacity 0
 * preflights (U_ERR_BUFFER_OVERFLOW). U_ERR_INVALID_STATE when not frozen.
 */
ORV_CAPI int32_t utrie2_serialize(const UTrie2* trie, void* data, int32_t capacity, UErrorCode* pErrorCode);
/**
 * A frozen trie reading the serialised bytes in place (they must outlive it). valueBits must
 * match the data's width. *pActualLength (may be NULL) receives the bytes used.
 * U_ERR_ILLEGAL_ARGUMENT for NULL or misaligned data, a negative length or a bad valueBits;
 * U_ERR_INVALID_FORMAT for anything not a well-formed trie within length bytes.
 */
ORV_CAPI UTrie2* utrie2_openFromSerialized(UTrie2ValueBits valueBits, const void* data, int32_t length,
                                           int32_t* pActualLength, UErrorCode* pErrorCode);

/** Maps a value before ranges are compared and reported; NULL means the identity. */
typedef uint32_t UTrie2EnumValue(const void* context, uint32_t value);
/** Receives [start, end] (inclusive) with one mapped value; returns FALSE to stop. */
typedef UBool UTrie2EnumRange(const void* context, UChar32 start, UChar32 end, uint32_t value);
/** Reports U+0000..U+10FFFF as maximal ranges of equal mapped values, in order. */
ORV_CAPI void utrie2_enum(const UTrie2* trie, UTrie2EnumValue* enumValue, UTrie2EnumRange* enumRange,
                          const void* context);

/* Lookups on frozen tries of the matching width. */

static inline int32_t utrie2_bmpDataIndex(const UTrie2* trie, uint32_t c) {
    return ((int32_t)trie->index[c >> UTRIE2_SHIFT_2] << UTRIE2_INDEX_SHIFT) + (int32_t)(c & UTRIE2_DATA_MASK);
}

/** c in 0x10000..highStart-1. */
static inline int32_t utrie2_suppDataIndex(const UTrie2* trie, uint32_t c) {
    int32_t i1 = trie->index[UTRIE2_BMP_INDEX_LENGTH + (int32_t)((c - 0x10000) >> UTRIE2_SHIFT_1)];
    return ((int32_t)trie->index[i1 + (int32_t)((c >> UTRIE2_SHIFT_2) & (UTRIE2_INDEX_1_BLOCK_LENGTH - 1))]
            << UTRIE2_INDEX_SHIFT) +
           (int32_t)(c & UTRIE2_DATA_MASK);
}

static inline uint16_t utrie2_get16FromCodePoint(const UTrie2* trie, UChar32 c) {
    if ((uint32_t)c <= 0xFFFF) return trie->data16[utrie2_bmpDataIndex(trie, (uint32_t)c)];
    if ((uint32_t)c > 0x10FFFF) return (uint16_t)trie->errorValue;
    if (c >= trie->highStart) return (uint16_t)trie->highValue;
    return trie->data16[utrie2_suppDataIndex(trie, (uint32_t)c)];
}

static inline uint32_t utrie2_get32FromCodePoint(const UTrie2* trie, UChar32 c) {
    if ((uint32_t)c <= 0xFFFF) return trie->data32[utrie2_bmpDataIndex(trie, (uint32_t)c)];
    if ((uint32_t)c > 0x10FFFF) return trie->errorValue;
    if (c >= trie->highStart) return trie->highValue;
    return trie->data32[utrie2_suppDataIndex(trie, (uint32_t)c)];
}

/** Supplementary code point c (0x10000..0x10FFFF). */
static inline uint16_t utrie2_get16FromSupplementary(const UTrie2* trie, UChar32 c) {
    return c >= trie->highStart ? (uint16_t)trie->highValue : trie->data16[utrie2_suppDataIndex(trie, (uint32_t)c)];
}
static inline uint32_t utrie2_get32FromSupplementary(const UTrie2* trie, UChar32 c) {
    return c >= trie->highStart ? trie->highValue : trie->data32[utrie2_suppDataIndex(trie, (uint32_t)c)];
}

#define UTRIE2_GET16(trie, c) utrie2_get16FromCodePoint((trie), (c))
#define UTRIE2_GET32(trie, c) utrie2_get32FromCodePoint((trie), (c))

/**
 * Reads the code point at src (src < limit), advancing src past it, and looks it up. A lead
 * surrogate followed by a trail before limit is one supplementary code point; an unpaired
 * surrogate stands for itself.
 */
#define UTRIE2_U16_NEXT_(trie, src, limit, c, result, bits)                                    \
    do {                                                                                        \
        (c) = *(src)++;                                                                         \
        if (((c) & 0xFC00) == 0xD800 && (src) != (limit) && ((*(src)) & 0xFC00) == 0xDC00) {    \
            (c) = (((UChar32)(c) - 0xD800) << 10) + ((UChar32)(*(src)++) - 0xDC00) + 0x10000;   \
            (result) = utrie2_get##bits##FromSupplementary((trie), (c));                        \
        } else {                                                                                \
            (result) = (trie)->data##bits[utrie2_bmpDataIndex((trie), (uint32_t)(c))];          \
        }                                                                                       \
    } while (0)
#define UTRIE2_U16_NEXT16(trie, src, limit, c, result) UTRIE2_U16_NEXT_(trie, src, limit, c, result, 16)
#define UTRIE2_U16_NEXT32(trie, src, limit, c, result) UTRIE2_U16_NEXT_(trie, src, limit, c, result, 32)

/** Reads the code point before src (start < src), moving src back to its start. */
#define UTRIE2_U16_PREV_(trie, start, src, c, result, bits)                                     \
    do {                                                                                        \
        (c) = *--(src);                                                                         \
        if (((c) & 0xFC00) == 0xDC00 && (src) != (start) && ((*((src) - 1)) & 0xFC00) == 0xD800) { \
            --(src);                                                                            \
            (c) = (((UChar32)(*(src)) - 0xD800) << 10) + ((UChar32)(c) - 0xDC00) + 0x10000;     \
            (result) = utrie2_get##bits##FromSupplementary((trie), (c));                        \
        } else {                                                                                \
            (result) = (trie)->data##bits[utrie2_bmpDataIndex((trie), (uint32_t)(c))];          \
        }                                                                                       \
    } while (0)
#define UTRIE2_U16_PREV16(trie, start, src, c, result) UTRIE2_U16_PREV_(trie, start, src, c, result, 16)
#define UTRIE2_U16_PREV32(trie, start, src, c, result) UTRIE2_U16_PREV_(trie, start, src, c, result, 32)

#endif
