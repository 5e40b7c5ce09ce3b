// Build-time machinery shared by the classic trie (utrie) and the general trie (utrie2):
// the copy-on-write block store behind both builders, and the compactor that lays the blocks
// a serialised form references into one data array, sharing identical blocks and overlapping
// a new block with the tail of the array where their values agree.
#ifndef TRIEBLOCKS_H
#define TRIEBLOCKS_H

#include <unordered_map>
#include <vector>

#include "utrie.h"

ORV_NAMESPACE_BEGIN
namespace trieblocks {

constexpr int32_t kShift = UTRIE_SHIFT;
constexpr int32_t kBlockLength = UTRIE_DATA_BLOCK_LENGTH;
constexpr int32_t kMask = UTRIE_MASK;
constexpr int32_t kIndexLength = UTRIE_MAX_INDEX_LENGTH;

/** Sets up an empty store: every block is block 0, which holds initialValue. */
bool init(UTrieBlocks& b, uint32_t* aliasData, int32_t dataLimit, uint32_t initialValue);
/** A deep copy of src with its own index and data (aliasData when given, else allocated). */
bool copy(UTrieBlocks& dst, const UTrieBlocks& src, uint32_t* aliasData, int32_t aliasLength,
          int32_t dataLimit);
void release(UTrieBlocks& b);

inline int32_t blockOffset(const UTrieBlocks& b, int32_t block) {
    int32_t i = b.index[block];
    return i < 0 ? -i : i;
}
inline uint32_t get(const UTrieBlocks& b, UChar32 c) {
    return b.data[blockOffset(b, c >> kShift) + (c & kMask)];
}
/** c must be in 0..0x10FFFF. False when the data is full. */
bool set(UTrieBlocks& b, UChar32 c, uint32_t value);
/** [start, limit) within 0..0x110000. False when the data is full. */
bool setRange(UTrieBlocks& b, UChar32 start, UChar32 limit, uint32_t value, bool overwrite);

/**
 * Builds a compacted data array block by block. Positions are multiples of
 * UTRIE_DATA_GRANULARITY. Throws std::bad_alloc like the containers it uses.
 */
class Compactor {
public:
    /** Appends a block at the end without overlapping what precedes it. */
    int32_t appendFixed(const uint32_t* values);
    /** Places a block: an identical one already placed, else overlapped with the tail. */
    int32_t place(const uint32_t* values);
    const std::vector<uint32_t>& data() const { return data_; }
    /** Pads the array to a multiple of the granularity (it always is) and to at least n. */
    void padTo(int32_t n, uint32_t value);

private:
    static uint64_t hash(const uint32_t* values);
    int32_t find(const uint32_t* values, uint64_t h) const;
    void remember(int32_t pos, uint64_t h);

    std::vector<uint32_t> data_;
    std::unordered_multimap<uint64_t, int32_t> placed_;
};

/**
 * Reports U+0000..U+10FFFF as maximal ranges of equal mapped values. getBlock(block, id)
 * returns the 32 values of a block and an id that is equal for blocks of equal content, so
 * that runs of one uniform block are skipped without mapping each value again.
 * report(start, limit, value) returns false to stop.
 */
template <typename T, typename GetBlock, typename MapValue, typename Report>
void enumerate(GetBlock getBlock, MapValue mapValue, Report report) {
    int64_t prevId = -2;
    bool prevUniform = false;
    bool haveRaw = false;
    uint32_t prevRaw = 0, mapped = 0;
    UChar32 rangeStart = 0;
    uint32_t rangeValue = 0;
    for (int32_t block = 0; block < kIndexLength; ++block) {
        int64_t id = 0;
        const T* values = getBlock(block, id);
        if (id == prevId && prevUniform) continue;
        bool uniform = true;
        UChar32 c = block << kShift;
        for (int32_t i = 0; i < kBlockLength; ++i) {
            uint32_t raw = values[i];
            if (raw != values[0]) uniform = false;
            if (!haveRaw || raw != prevRaw) {
                prevRaw = raw;
                mapped = mapValue(raw);
                if (!haveRaw) rangeValue = mapped;
                haveRaw = true;
            }
            if (mapped != rangeValue) {
                if (!report(rangeStart, c + i, rangeValue)) return;
                rangeStart = c + i;
                rangeValue = mapped;
            }
        }
        prevId = id;
        prevUniform = uniform;
    }
    report(rangeStart, 0x110000, rangeValue);
}

}  // namespace trieblocks
ORV_NAMESPACE_END

#endif
