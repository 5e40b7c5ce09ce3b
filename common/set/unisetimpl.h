// Internals shared by the UnicodeSet source files: the frozen lookup tables, the string
// tables used by span, and the pattern-writing helpers. Not installed for callers.
#ifndef UNISETIMPL_H
#define UNISETIMPL_H

#include "uniset.h"

ORV_NAMESPACE_BEGIN

/** The sentinel that ends every inversion list: one past U+10FFFF. */
constexpr UChar32 kSetHigh = 0x110000;

struct SetLookup;

/**
 * The non-empty strings of a set in one encoding, for span: units in one pool, each string
 * as (offset, length), once ordered by first unit and once by last unit, with bit tables of
 * the units strings start and end with, so that most positions are rejected with one test.
 * In UTF-8, strings with unpaired surrogates are left out (no well-formed text holds them).
 */
struct SetSpanData {
    struct Entry {
        int32_t offset;
        int32_t length;
    };
    bool utf8;
    int32_t count;
    int32_t maxLength;
    Entry* byFirst;
    Entry* byLast;
    void* pool;  // UChar or uint8_t units
    uint32_t firstBits[8];  // units below 0x100 that some string starts with
    uint32_t lastBits[8];   // units below 0x100 that some string ends with
    bool highFirst;         // some string starts with a unit >= 0x100
    bool highLast;          // some string ends with a unit >= 0x100

    /** Builds the table of set's strings; null on memory failure. */
    static SetSpanData* build(const UnicodeSet& set, bool utf8);
    /** The code point lookup of set (valid while set is unchanged). */
    static SetLookup lookupOf(const UnicodeSet& set);
    static void destroy(SetSpanData* data);
};

/** Lookup tables of a frozen set: one allocation, the BMP bitmaps after the struct. */
struct FrozenSetData {
    static constexpr int32_t kBmpBlocks = 1024;  // 64 code points each

    uint32_t ascii[4] = {0, 0, 0, 0};
    // Per BMP block: 0 none, 1 all, k >= 2 bitmaps[k - 2].
    uint16_t blocks[kBmpBlocks];
    uint64_t* bitmaps = nullptr;
    int32_t suppStart = 0;  // index of the first list boundary above U+FFFF
    SetSpanData* span16 = nullptr;
    SetSpanData* span8 = nullptr;

    bool lookupBmp(UChar32 c) const {
        uint16_t b = blocks[c >> 6];
        if (b < 2) return b != 0;
        return ((bitmaps[b - 2] >> (c & 63)) & 1) != 0;
    }

    static FrozenSetData* build(const UChar32* list, int32_t length);
    static void destroy(FrozenSetData* d);
};

/**
 * contains() without the virtual call, for loops over text (span): the frozen tables when
 * there are some, else a binary search of the list.
 */
struct SetLookup {
    const UChar32* list;
    int32_t length;
    const FrozenSetData* frozen;

    bool operator()(UChar32 c) const {
        if (frozen != nullptr) {
            if (uint32_t(c) < 0x80) return ((frozen->ascii[c >> 5] >> (c & 31)) & 1) != 0;
            if (uint32_t(c) <= 0xffff) return frozen->lookupBmp(c);
        }
        if (uint32_t(c) > 0x10ffff) return false;
        int32_t lo = frozen != nullptr ? frozen->suppStart : 0, hi = length - 1;
        if (c < list[lo]) return (lo & 1) != 0;
        while (hi - lo > 1) {
            int32_t mid = (lo + hi) >> 1;
            if (c < list[mid]) hi = mid; else lo = mid;
        }
        return (hi & 1) != 0;
    }
};


/** Appends c as a literal of a set pattern, escaped where it would read as syntax. */
void appendSetLiteralForPattern(UnicodeString& buf, UChar32 c, bool escapeUnprintable);
/** Appends s as a "{...}" string item. */
void appendSetString(UnicodeString& buf, const UnicodeString& s, bool escapeUnprintable);

ORV_NAMESPACE_END

#endif
