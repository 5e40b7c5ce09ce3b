// Internal: the shapes of the generated property tables (gen_uprops.py writes them into the
// build tree as uprops_data.cpp and uprops_layout.h) and the helpers that read them.
//
// Every code point has a property row: kRowWords 32-bit words into which all enumerated fields
// are packed (the general category in the low bits of word 0), plus the number of its set of
// binary properties (kBinaryWords words of bits in kBinarySets). Few distinct rows exist
// (about 5000), so a three-stage trie maps code points to row numbers:
//   BMP:            data[(index[c >> 5] << 5) | (c & 31)]
//   supplementary:  s2 = index[2048 + (c >> 11) - 32];  data[(index[s2 + ((c >> 5) & 63)] << 5) | (c & 31)]
// Data blocks numbered below uniformBlocks hold one value 32 times, and stage-2 blocks that
// start below uniformStage2Limit point 64 times at one uniform data block; range enumeration
// uses both to step over large runs without reading every value.
#ifndef UPROPS_IMPL_H
#define UPROPS_IMPL_H

#include "uchar.h"

ORV_NAMESPACE_BEGIN
namespace uprops {

constexpr int32_t kBmpIndexLength = 0x10000 >> 5;
constexpr int32_t kStage1Length = (0x110000 - 0x10000) >> 11;

template <typename T>
struct Trie {
    const uint16_t* index;
    const T* data;
    int32_t uniformBlocks;
    int32_t uniformStage2Limit;
    uint32_t outOfRangeValue;  // what values outside 0..0x10FFFF read as (an unassigned one)

    /** The data block of c, which must be in 0..0x10FFFF. */
    uint32_t block(UChar32 c) const {
        if (c < 0x10000) return index[c >> 5];
        int32_t s2 = index[kBmpIndexLength + (c >> 11) - 32];
        return index[s2 + ((c >> 5) & 63)];
    }
    /** The value for c; values outside 0..0x10FFFF read as an unassigned code point. */
    uint32_t get(UChar32 c) const {
        if (static_cast<uint32_t>(c) < 0x10000) return data[(index[c >> 5] << 5) | (c & 31)];
        if (static_cast<uint32_t>(c) > 0x10FFFF) return outOfRangeValue;
        return data[(block(c) << 5) | (c & 31)];
    }
};

/** Where a field lives: word number, bit position, mask after shifting. */
struct FieldSpec {
    uint8_t word;
    uint8_t shift;
    uint32_t mask;
};

/** Code points [first, last] named prefix + hex (prefix null: Hangul syllables). */
struct AlgorithmicNameRange {
    UChar32 first;
    UChar32 last;
    const char* prefix;
};

/** A name alias; kind: 0 correction, 1 control, 2 alternate, 3 figment, 4 abbreviation. */
struct NameAlias {
    UChar32 code;
    uint8_t kind;
    const char* name;
};

/** A property and its names (a run of NUL-terminated names in kPropertyNamePool, ending in an
    empty one) with its values kValueNames[firstValue .. firstValue + valueCount), sorted by
    value. */
struct PropertyNameEntry {
    int32_t property;
    uint32_t names;
    uint16_t firstValue;
    uint16_t valueCount;
};

struct ValueNameEntry {
    int32_t value;
    uint32_t names;
};

/** The property row of c (any value; outside 0..0x10FFFF an unassigned code point's). */
const uint32_t* rowOf(UChar32 c);
/** Whether the Script_Extensions of the row include script. */
bool scxContains(const uint32_t* row, int32_t script);

extern const Trie<uint16_t> kRowTrie;
extern const uint32_t kRows[];
extern const int32_t kRowCount;
extern const uint32_t kBinarySets[];
extern const FieldSpec kBinaryFields[];
extern const int32_t kBinaryFieldCount;
extern const double kNumericValues[];
extern const int32_t kNumericValueCount;
extern const uint8_t kScxScripts[];
extern const uint16_t kScxOffsets[];
extern const int32_t kScxSetCount;
extern const uint32_t kMirrorPairs[];
extern const int32_t kMirrorPairCount;
extern const uint32_t kBracketPairs[];
extern const int32_t kBracketPairCount;
extern const uint8_t kAges[];
extern const int32_t kAgeCount;
extern const uint8_t kUnicodeVersion[4];

extern const uint8_t kNameWords[];
extern const uint32_t kNameWordOffsets[];
extern const uint16_t kNameGroups[];
extern const uint32_t kNameGroupOffsets[];
extern const uint8_t kNameBody[];
extern const int32_t kNameWordCount;
extern const int32_t kStoredNameCount;
extern const int32_t kNameGroupCount;
extern const int32_t kNameBodyLength;
extern const int32_t kOneByteWords;
extern const AlgorithmicNameRange kAlgorithmicNames[];
extern const int32_t kAlgorithmicNameCount;
extern const char* const kJamoLead[];
extern const char* const kJamoVowel[];
extern const char* const kJamoTrail[];
extern const NameAlias kNameAliases[];
extern const int32_t kNameAliasCount;
extern const uint8_t kNameCharRanges[];
extern const int32_t kNameCharRangeCount;
extern const int32_t kMaxNameLength;

extern const char kPropertyNamePool[];
extern const PropertyNameEntry kPropertyNames[];
extern const int32_t kPropertyNameCount;
extern const ValueNameEntry kValueNames[];

}  // namespace uprops
ORV_NAMESPACE_END

#endif
