// The copy-on-write block store and the block compactor (see trieblocks.h).
#include "trieblocks.h"

#include <string.h>

#include "cmemory.h"

// Keeps values in 32-value blocks reached through an index with one entry per block of code
// points, and separately packs such blocks into a compact array. A positive index entry is the
// offset of a block that this entry alone owns and may write; zero or a negative entry is the
// negated offset of a shared block. Writes to single values go through writableBlock, which copies
// a shared block first, so block 0 keeps holding the initial value for the entries that still
// point at it. When the data runs out, the writers return false and leave what they have already
// written in place.
ORV_NAMESPACE_BEGIN
namespace trieblocks {

namespace {

// Doubling from a small start keeps a sparse build small; the limit caps it.
constexpr int32_t kInitialCapacity = 4096;

// The current capacity must be above zero, or the doubling would never end. Clamping to the limit
// still leaves enough room because needed was checked against it. With a capacity of 4096 and 4128
// needed, the new capacity is 8192 unless the limit is lower.
bool grow(UTrieBlocks& b, int32_t needed) {
    if (needed <= b.dataCapacity) return true;
    if (!b.ownsData || needed > b.dataLimit) return false;
    int64_t capacity = b.dataCapacity;
    while (capacity < needed) capacity *= 2;
    if (capacity > b.dataLimit) capacity = b.dataLimit;
    void* p = uprv_realloc(b.data, size_t(capacity) * sizeof(uint32_t));
    if (p == nullptr) return false;
    b.data = static_cast<uint32_t*>(p);
    b.dataCapacity = int32_t(capacity);
    return true;
}

// A new owned block holding a copy of the block at `from`; -1 when there is no room.
int32_t allocBlock(UTrieBlocks& b, int32_t from) {
    int32_t offset = b.dataLength;
    if (!grow(b, offset + kBlockLength)) return -1;
    // The source is passed as an offset, not a pointer, because grow may have moved the array.
    memcpy(b.data + offset, b.data + from, kBlockLength * sizeof(uint32_t));
    b.dataLength = offset + kBlockLength;
    return offset;
}

// The offset of an owned block for `block`, copying a shared one first.
int32_t writableBlock(UTrieBlocks& b, int32_t block) {
    int32_t i = b.index[block];
    // Zero counts as shared too, since block 0 must stay untouched.
    if (i > 0) return i;
    int32_t offset = allocBlock(b, -i);
    if (offset < 0) return -1;
    b.index[block] = offset;
    return offset;
}

// The offset must belong to an owned block. Without overwrite, a position explicitly set to the
// initial value cannot be told from an unset one, so it is filled as well.
void fill(UTrieBlocks& b, int32_t offset, int32_t from, int32_t to, uint32_t value, bool overwrite) {
    uint32_t* p = b.data + offset;
    for (int32_t i = from; i < to; ++i) {
        if (overwrite || p[i] == b.initialValue) p[i] = value;
    }
}

}  // namespace

bool init(UTrieBlocks& b, uint32_t* aliasData, int32_t dataLimit, uint32_t initialValue) {
    memset(&b, 0, sizeof b);
    b.index = static_cast<int32_t*>(uprv_malloc(kIndexLength * sizeof(int32_t)));
    if (b.index == nullptr) return false;
    memset(b.index, 0, kIndexLength * sizeof(int32_t));
    b.dataLimit = dataLimit;
    b.initialValue = initialValue;
    if (aliasData != nullptr) {
        b.data = aliasData;
        // A caller's array is never reallocated, so its whole length counts as capacity from the
        // start.
        b.dataCapacity = dataLimit;
        b.ownsData = false;
    } else {
        b.dataCapacity = dataLimit < kInitialCapacity ? dataLimit : kInitialCapacity;
        b.data = static_cast<uint32_t*>(uprv_malloc(size_t(b.dataCapacity) * sizeof(uint32_t)));
        b.ownsData = true;
        if (b.data == nullptr) {
            release(b);
            return false;
        }
    }
    // Needs a dataLimit of at least one block, as there is no check here; utrie_open enforces it.
    for (int32_t i = 0; i < kBlockLength; ++i) b.data[i] = initialValue;
    b.dataLength = kBlockLength;
    return true;
}

bool copy(UTrieBlocks& dst, const UTrieBlocks& src, uint32_t* aliasData, int32_t aliasLength,
          int32_t dataLimit) {
    memset(&dst, 0, sizeof dst);
    if (dataLimit < src.dataLength) return false;
    if (aliasData != nullptr && aliasLength < src.dataLength) return false;
    dst.index = static_cast<int32_t*>(uprv_malloc(kIndexLength * sizeof(int32_t)));
    if (dst.index == nullptr) return false;
    // Offsets and their signs stay valid because the data is copied to the same positions.
    memcpy(dst.index, src.index, kIndexLength * sizeof(int32_t));
    dst.initialValue = src.initialValue;
    dst.dataLength = src.dataLength;
    if (aliasData != nullptr) {
        dst.data = aliasData;
        dst.dataCapacity = dst.dataLimit = aliasLength;
        dst.ownsData = false;
    } else {
        dst.dataLimit = dataLimit;
        dst.dataCapacity = src.dataLength > kInitialCapacity ? src.dataLength : kInitialCapacity;
        if (dst.dataCapacity > dataLimit) dst.dataCapacity = dataLimit;
        dst.data = static_cast<uint32_t*>(uprv_malloc(size_t(dst.dataCapacity) * sizeof(uint32_t)));
        dst.ownsData = true;
        if (dst.data == nullptr) {
            release(dst);
            return false;
        }
    }
    memcpy(dst.data, src.data, size_t(src.dataLength) * sizeof(uint32_t));
    return true;
}

void release(UTrieBlocks& b) {
    uprv_free(b.index);
    if (b.ownsData) uprv_free(b.data);
    // A null index afterwards marks the store as released; utrie_clone and utrie_serialize test
    // for it.
    memset(&b, 0, sizeof b);
}

bool set(UTrieBlocks& b, UChar32 c, uint32_t value) {
    int32_t block = c >> kShift;
    int32_t i = b.index[block];
    // Writing the value already there must not unshare a block.
    if (b.data[(i < 0 ? -i : i) + (c & kMask)] == value) return true;
    int32_t offset = writableBlock(b, block);
    if (offset < 0) return false;
    b.data[offset + (c & kMask)] = value;
    return true;
}

bool setRange(UTrieBlocks& b, UChar32 start, UChar32 limit, uint32_t value, bool overwrite) {
    // Without overwrite the initial value can only replace itself.
    if (start >= limit || (!overwrite && value == b.initialValue)) return true;
    if ((start & kMask) != 0) {
        int32_t blockLimit = (start | kMask) + 1;
        int32_t end = limit < blockLimit ? limit : blockLimit;
        int32_t offset = writableBlock(b, start >> kShift);
        if (offset < 0) return false;
        // end can be the first position of the next block, which masks to 0, so the mask is
        // applied to end - 1. For start 0x25 and limit 0x50, end is 0x40 and positions 5 to 31 are
        // filled.
        fill(b, offset, start & kMask, ((end - 1) & kMask) + 1, value, overwrite);
        start = end;
    }
    // Whole blocks that end up uniform share one repeat block (or block 0 for the initial value).
    int32_t repeat = value == b.initialValue ? 0 : -1;
    for (; limit - start >= kBlockLength; start += kBlockLength) {
        int32_t block = start >> kShift;
        if (overwrite || b.index[block] == 0) {
            if (repeat < 0) {
                repeat = allocBlock(b, 0);
                if (repeat < 0) return false;
                for (int32_t i = 0; i < kBlockLength; ++i) b.data[repeat + i] = value;
            }
            // The minus sign marks the block as shared, so a later write copies it first. A block
            // this entry owned before stays in the data array unreferenced. For the initial value
            // the entry goes back to 0.
            b.index[block] = -repeat;
        } else {
            int32_t offset = writableBlock(b, block);
            if (offset < 0) return false;
            fill(b, offset, 0, kBlockLength, value, false);
        }
    }
    if (start < limit) {
        int32_t offset = writableBlock(b, start >> kShift);
        if (offset < 0) return false;
        fill(b, offset, 0, limit & kMask, value, overwrite);
    }
    return true;
}

// FNV-1a over whole 32-bit values. Equal hashes only nominate candidates; find compares the
// contents.
uint64_t Compactor::hash(const uint32_t* values) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (int32_t i = 0; i < kBlockLength; ++i) {
        h ^= values[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

int32_t Compactor::find(const uint32_t* values, uint64_t h) const {
    auto range = placed_.equal_range(h);
    for (auto it = range.first; it != range.second; ++it) {
        if (memcmp(data_.data() + it->second, values, kBlockLength * sizeof(uint32_t)) == 0) {
            return it->second;
        }
    }
    return -1;
}

void Compactor::remember(int32_t pos, uint64_t h) { placed_.emplace(h, pos); }

int32_t Compactor::appendFixed(const uint32_t* values) {
    int32_t pos = int32_t(data_.size());
    data_.insert(data_.end(), values, values + kBlockLength);
    uint64_t h = hash(values);
    // A duplicate is still appended, but only the first position is remembered.
    if (find(values, h) < 0) remember(pos, h);
    return pos;
}

// values must not point into data_, because a vector may not insert a range of its own elements.
int32_t Compactor::place(const uint32_t* values) {
    uint64_t h = hash(values);
    int32_t pos = find(values, h);
    if (pos >= 0) return pos;
    int32_t length = int32_t(data_.size());
    int32_t overlap = kBlockLength - UTRIE_DATA_GRANULARITY;
    // The longest overlap is tried first, so the first match adds the fewest values. If 16 values
    // overlap in an array of 64, the block lands at 48 and the array grows to 80. Without a match,
    // overlap ends at 0 and the whole block is appended.
    for (; overlap > 0; overlap -= UTRIE_DATA_GRANULARITY) {
        if (overlap <= length &&
            memcmp(data_.data() + length - overlap, values, size_t(overlap) * sizeof(uint32_t)) == 0) {
            break;
        }
    }
    pos = length - overlap;
    data_.insert(data_.end(), values + overlap, values + kBlockLength);
    remember(pos, h);
    return pos;
}

void Compactor::padTo(int32_t n, uint32_t value) {
    while (int32_t(data_.size()) < n || data_.size() % UTRIE_DATA_GRANULARITY != 0) data_.push_back(value);
}

}  // namespace trieblocks
ORV_NAMESPACE_END
