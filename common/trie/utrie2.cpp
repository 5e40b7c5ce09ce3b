// The general code-point trie: building on the shared block store, freezing (highStart,
// compaction, the three-part index), serialisation and the bounds-checked reader. The layout
// is described in utrie2.h.
#include "utrie2.h"

#include <string.h>

#include <array>
#include <map>
#include <new>
#include <type_traits>
#include <vector>

#include "cmemory.h"
#include "trieblocks.h"

namespace tb = orv::trieblocks;

namespace {

constexpr uint8_t kMagic[4] = {'O', 'T', 'R', '2'};
constexpr uint8_t kVersion = 1;
// Build-time block number of U+10000; with 32 code points per block, 0x10000 / 32 = 2048. The
// highStart scan stops here, so highStart cannot drop into the BMP.
constexpr int32_t kSuppBlockStart = 0x10000 >> UTRIE2_SHIFT_2;
// Build-time data may hold every code point's own value plus repeat blocks.
constexpr int32_t kBuildDataLimit = UTRIE_MAX_BUILD_TIME_DATA_LENGTH;

// The four helpers go byte by byte, lowest byte first, so header fields have one fixed layout and
// need no alignment.
inline void put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
inline uint32_t get16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
inline uint32_t get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Two bytes per index entry, rounded up to a multiple of 4 so that 32-bit data after the index is
// aligned: 2049 entries take 4098 bytes and are padded to 4100.
inline int32_t indexBytes(int32_t indexLength) { return (2 * indexLength + 3) & ~3; }

// Keeps a failure that is already recorded, so the first one is what the caller sees.
bool fail(UErrorCode* pErrorCode, UErrorCode code) {
    if (U_SUCCESS(*pErrorCode)) *pErrorCode = code;
    return false;
}

// Points the read fields of a trie at validated frozen bytes.
void attach(UTrie2* trie, const uint8_t* p, int32_t length) {
    // The index and data pointers refer straight into p, so p must be 4-byte aligned and must
    // outlive the trie. Ownership is not touched here; adoptCopy sets it for the copies it makes.
    const bool is32 = p[7] == 1;
    trie->indexLength = int32_t(get32(p + 8));
    trie->dataLength = int32_t(get32(p + 12));
    trie->highStart = UChar32(get32(p + 16));
    trie->highValue = get32(p + 20);
    trie->errorValue = get32(p + 24);
    trie->initialValue = get32(p + 28);
    trie->index = reinterpret_cast<const uint16_t*>(p + UTRIE2_HEADER_LENGTH);
    const void* data = p + UTRIE2_HEADER_LENGTH + indexBytes(trie->indexLength);
    trie->data16 = is32 ? nullptr : static_cast<const uint16_t*>(data);
    trie->data32 = is32 ? static_cast<const uint32_t*>(data) : nullptr;
    trie->memory = p;
    trie->memoryLength = length;
}

// Checks a frozen form; returns its size in bytes, or 0 when it is not well formed.
int32_t validate(const uint8_t* p, int32_t length) {
    // The length test comes first because the other tests read the header bytes.
    if (length < UTRIE2_HEADER_LENGTH || memcmp(p, kMagic, 4) != 0 || get16(p + 4) != UTRIE2_HEADER_LENGTH ||
        p[6] != kVersion || p[7] > 1) {
        return 0;
    }
    const uint32_t indexLength = get32(p + 8);
    const uint32_t dataLength = get32(p + 12);
    const uint32_t highStart = get32(p + 16);
    // highStart must fall on a 2048 boundary because each supplementary index entry covers 2048
    // code points. 0x10000 means that no supplementary index is stored.
    if (highStart < 0x10000 || highStart > 0x110000 || (highStart & 0x7FF) != 0) return 0;
    const uint32_t suppLength = (highStart - 0x10000) >> UTRIE2_SHIFT_1;
    const uint32_t blocksStart = UTRIE2_BMP_INDEX_LENGTH + suppLength;
    // The lower bound is tested before the subtraction, which is unsigned and would wrap. The last
    // condition makes supplementary entries and index blocks appear together or not at all.
    if (indexLength < blocksStart || indexLength > 0xFFFF ||
        (indexLength - blocksStart) % UTRIE2_INDEX_1_BLOCK_LENGTH != 0 ||
        (suppLength > 0) != (indexLength > blocksStart)) {
        return 0;
    }
    if (dataLength < UTRIE2_DATA_BLOCK_LENGTH || dataLength > UTRIE2_MAX_DATA_LENGTH || dataLength % 4 != 0) {
        return 0;
    }
    // Both lengths are already range checked at this point. Bytes beyond size are allowed, so a
    // trie can sit at the front of a larger buffer.
    const uint32_t size = UTRIE2_HEADER_LENGTH + uint32_t(indexBytes(int32_t(indexLength))) + dataLength * (p[7] == 1 ? 4 : 2);
    if (size > uint32_t(length)) return 0;
    const uint8_t* index = p + UTRIE2_HEADER_LENGTH;
    // Tests that the whole data block fits, not just its first entry, since a lookup adds the low
    // bits of the code point to the block start. With a shift of 2, 32-entry blocks and 64 data
    // entries, entry 8 passes (32 + 32 = 64) and entry 9 fails (36 + 32 = 68).
    auto dataEntryOk = [&](uint32_t i) {
        return (get16(index + 2 * i) << UTRIE2_INDEX_SHIFT) + UTRIE2_DATA_BLOCK_LENGTH <= dataLength;
    };
    for (uint32_t i = 0; i < UTRIE2_BMP_INDEX_LENGTH; ++i) {
        if (!dataEntryOk(i)) return 0;
    }
    // Supplementary entries hold plain index positions, not shifted data offsets. Each must name a
    // full block inside the block area, whose entries the next loop checks as data offsets.
    for (uint32_t i = UTRIE2_BMP_INDEX_LENGTH; i < blocksStart; ++i) {
        uint32_t block = get16(index + 2 * i);
        if (block < blocksStart || block + UTRIE2_INDEX_1_BLOCK_LENGTH > indexLength) return 0;
    }
    for (uint32_t i = blocksStart; i < indexLength; ++i) {
        if (!dataEntryOk(i)) return 0;
    }
    return int32_t(size);
}

// The frozen bytes of a building trie; U_OK or the failure. Throws std::bad_alloc.
UErrorCode buildFrozen(const UTrieBlocks& b, uint32_t errorValue, bool is16, std::vector<uint8_t>& out) {
    // Stored values are checked later, block by block, but errorValue exists only in the header
    // and has to be tested on its own.
    if (is16 && (b.initialValue > 0xFFFF || errorValue > 0xFFFF)) return U_ERR_ILLEGAL_ARGUMENT;
    // highStart: the start of the 2048-aligned tail that holds only the value of U+10FFFF.
    const uint32_t highValue = tb::get(b, 0x10FFFF);
    UChar32 highStart = 0x110000;
    // Walks down from the last block while all values equal highValue. Readers answer from
    // highValue at or above highStart, so that tail needs neither index nor data.
    for (int32_t block = tb::kIndexLength - 1; block >= kSuppBlockStart; --block) {
        const uint32_t* values = b.data + tb::blockOffset(b, block);
        bool uniform = true;
        for (int32_t i = 0; i < UTRIE2_DATA_BLOCK_LENGTH && uniform; ++i) uniform = values[i] == highValue;
        if (!uniform) break;
        highStart = block << UTRIE2_SHIFT_2;
    }
    // Rounds up, never down, so no differing value falls into the tail: 0x10320 becomes 0x10800.
    // The code points in between are stored normally although they equal highValue.
    highStart = (highStart + 0x7FF) & ~0x7FF;
    // Blocks in the tail never pass through check, so the value they stand for is tested here.
    if (is16 && highValue > 0xFFFF) return U_ERR_ILLEGAL_ARGUMENT;

    bool tooWide = false;
    // Records an oversized value instead of returning, because place needs the pointer; the flag
    // is read once all blocks have been placed.
    auto check = [&](int32_t offset) -> const uint32_t* {
        const uint32_t* values = b.data + offset;
        if (is16) {
            for (int32_t i = 0; i < UTRIE2_DATA_BLOCK_LENGTH; ++i) tooWide |= values[i] > 0xFFFF;
        }
        return values;
    };
    tb::Compactor compactor;
    // Block 0, the all-initial block, goes in first so that it stays at position 0. The map is
    // seeded to match, and every index entry sharing it resolves without another placement.
    compactor.appendFixed(check(0));
    std::map<int32_t, int32_t> moved = {{0, 0}};
    // Build blocks shared through one offset are compacted once, then answered from the map. The
    // positions are later shifted right for the index, so they must be multiples of the index
    // granularity.
    auto place = [&](int32_t block) -> int32_t {
        int32_t offset = tb::blockOffset(b, block);
        auto it = moved.find(offset);
        if (it != moved.end()) return it->second;
        int32_t pos = compactor.place(check(offset));
        moved.emplace(offset, pos);
        return pos;
    };
    std::vector<int32_t> bmp(UTRIE2_BMP_INDEX_LENGTH);
    for (int32_t block = 0; block < UTRIE2_BMP_INDEX_LENGTH; ++block) bmp[size_t(block)] = place(block);
    const int32_t suppLength = (highStart - 0x10000) >> UTRIE2_SHIFT_1;
    std::vector<int32_t> suppBlockOf(static_cast<size_t>(suppLength));
    std::map<std::array<int32_t, UTRIE2_INDEX_1_BLOCK_LENGTH>, int32_t> blockNumbers;
    std::vector<std::array<int32_t, UTRIE2_INDEX_1_BLOCK_LENGTH>> blocks;
    // Groups of 2048 code points with identical data positions share one index block. If only
    // U+1FFFF is set, highStart is 0x20000 and there are 32 groups: the 31 unset ones share one
    // block and the last gets its own, so two blocks are written.
    for (int32_t r = 0; r < suppLength; ++r) {
        std::array<int32_t, UTRIE2_INDEX_1_BLOCK_LENGTH> positions;
        for (int32_t j = 0; j < UTRIE2_INDEX_1_BLOCK_LENGTH; ++j) {
            positions[size_t(j)] = place(kSuppBlockStart + r * UTRIE2_INDEX_1_BLOCK_LENGTH + j);
        }
        auto it = blockNumbers.find(positions);
        if (it == blockNumbers.end()) {
            it = blockNumbers.emplace(positions, int32_t(blocks.size())).first;
            blocks.push_back(positions);
        }
        suppBlockOf[size_t(r)] = it->second;
    }
    if (tooWide) return U_ERR_ILLEGAL_ARGUMENT;
    // A 16-bit index entry, shifted, cannot address positions beyond this limit.
    if (int64_t(compactor.data().size()) > UTRIE2_MAX_DATA_LENGTH) return U_ERR_INDEX_OUT_OF_BOUNDS;

    const int32_t blocksStart = UTRIE2_BMP_INDEX_LENGTH + suppLength;
    // Block positions are written as 16-bit values. They fit, since there are at most 512 groups
    // of 64 entries, 32,768 block entries in all.
    const int32_t indexLength = blocksStart + int32_t(blocks.size()) * UTRIE2_INDEX_1_BLOCK_LENGTH;
    const int32_t dataLength = int32_t(compactor.data().size());
    const int32_t width = is16 ? 2 : 4;
    // Zero filling also gives the padding after an odd-length index a fixed value, so equal tries
    // produce equal bytes.
    out.assign(size_t(UTRIE2_HEADER_LENGTH + indexBytes(indexLength) + width * dataLength), 0);
    uint8_t* p = out.data();
    memcpy(p, kMagic, 4);
    put16(p + 4, UTRIE2_HEADER_LENGTH);
    p[6] = kVersion;
    p[7] = is16 ? 0 : 1;
    put32(p + 8, uint32_t(indexLength));
    put32(p + 12, uint32_t(dataLength));
    put32(p + 16, uint32_t(highStart));
    put32(p + 20, highValue);
    put32(p + 24, errorValue);
    put32(p + 28, b.initialValue);
    uint8_t* index = p + UTRIE2_HEADER_LENGTH;
    // BMP entries lead directly to data, one step fewer than supplementary code points, which go
    // through an index block.
    for (int32_t i = 0; i < UTRIE2_BMP_INDEX_LENGTH; ++i) put16(index + 2 * i, uint32_t(bmp[size_t(i)]) >> UTRIE2_INDEX_SHIFT);
    for (int32_t r = 0; r < suppLength; ++r) {
        // blocksStart is added so that readers can use the entry as an absolute index position.
        put16(index + 2 * (UTRIE2_BMP_INDEX_LENGTH + r),
              uint32_t(blocksStart + suppBlockOf[size_t(r)] * UTRIE2_INDEX_1_BLOCK_LENGTH));
    }
    for (size_t k = 0; k < blocks.size(); ++k) {
        for (int32_t j = 0; j < UTRIE2_INDEX_1_BLOCK_LENGTH; ++j) {
            put16(index + 2 * (blocksStart + int32_t(k) * UTRIE2_INDEX_1_BLOCK_LENGTH + j),
                  uint32_t(blocks[k][size_t(j)]) >> UTRIE2_INDEX_SHIFT);
        }
    }
    uint8_t* data = index + indexBytes(indexLength);
    for (int32_t i = 0; i < dataLength; ++i) {
        if (is16) {
            put16(data + 2 * i, compactor.data()[size_t(i)]);
        } else {
            put32(data + 4 * i, compactor.data()[size_t(i)]);
        }
    }
    return U_OK;
}

UTrie2* newTrie() {
    UTrie2* trie = static_cast<UTrie2*>(uprv_malloc(sizeof(UTrie2)));
    // Zeroing leaves building and memory null and ownsMemory false, which is what the other
    // functions test to tell the trie's state.
    if (trie != nullptr) memset(trie, 0, sizeof *trie);
    return trie;
}

// Takes a copy of frozen bytes into memory the trie owns.
bool adoptCopy(UTrie2* trie, const void* bytes, int32_t length) {
    // The trie is modified only after the allocation succeeds, so a failure leaves a building trie
    // usable. A block store it already has is left for the caller to release.
    void* memory = uprv_malloc(size_t(length));
    if (memory == nullptr) return false;
    memcpy(memory, bytes, size_t(length));
    attach(trie, static_cast<const uint8_t*>(memory), length);
    trie->ownsMemory = TRUE;
    return true;
}

}  // namespace

ORV_CAPI UTrie2* utrie2_open(uint32_t initialValue, uint32_t errorValue, UErrorCode* pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) return nullptr;
    UTrie2* trie = newTrie();
    UTrieBlocks* blocks = static_cast<UTrieBlocks*>(uprv_malloc(sizeof(UTrieBlocks)));
    // init runs only when both allocations succeeded; on failure either pointer may still be null
    // when freed.
    if (trie == nullptr || blocks == nullptr || !tb::init(*blocks, nullptr, kBuildDataLimit, initialValue)) {
        uprv_free(trie);
        uprv_free(blocks);
        *pErrorCode = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    // A non-null building marks the trie as modifiable. The index and data pointers stay null
    // until freezing.
    trie->building = blocks;
    trie->initialValue = initialValue;
    trie->errorValue = errorValue;
    trie->highStart = 0x110000;
    return trie;
}

ORV_CAPI UTrie2* utrie2_clone(const UTrie2* other, UErrorCode* pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) return nullptr;
    if (other == nullptr || (other->building == nullptr && other->memory == nullptr)) {
        *pErrorCode = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    UTrie2* trie = newTrie();
    if (trie == nullptr) {
        *pErrorCode = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    if (other->building != nullptr) {
        *trie = *other;
        // The structure copy above also copied the pointer to other's block store. It is replaced
        // at once, because closing the clone would otherwise release storage that other still
        // uses.
        trie->building = static_cast<UTrieBlocks*>(uprv_malloc(sizeof(UTrieBlocks)));
        if (trie->building == nullptr ||
            !tb::copy(*trie->building, *other->building, nullptr, 0, other->building->dataLimit)) {
            uprv_free(trie->building);
            uprv_free(trie);
            *pErrorCode = U_ERR_MEMORY_ALLOCATION;
            return nullptr;
        }
    } else if (!adoptCopy(trie, other->memory, other->memoryLength)) {
        uprv_free(trie);
        *pErrorCode = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    return trie;
}

ORV_CAPI void utrie2_close(UTrie2* trie) {
    if (trie == nullptr) return;
    if (trie->building != nullptr) {
        tb::release(*trie->building);
        uprv_free(trie->building);
    }
    // A trie from utrie2_openFromSerialized does not own its bytes, so they stay with the caller.
    if (trie->ownsMemory) uprv_free(const_cast<void*>(trie->memory));
    uprv_free(trie);
}

ORV_CAPI uint32_t utrie2_get32(const UTrie2* trie, UChar32 c) {
    if (trie == nullptr) return 0;
    if (c < 0 || c > 0x10FFFF) return trie->errorValue;
    // Tested before the data pointers, which are both null while building and would select the
    // 16-bit lookup.
    if (trie->building != nullptr) return tb::get(*trie->building, c);
    return trie->data32 != nullptr ? utrie2_get32FromCodePoint(trie, c) : utrie2_get16FromCodePoint(trie, c);
}

ORV_CAPI void utrie2_set32(UTrie2* trie, UChar32 c, uint32_t value, UErrorCode* pErrorCode) {
    utrie2_setRange32(trie, c, c, value, TRUE, pErrorCode);
}

ORV_CAPI void utrie2_setRange32(UTrie2* trie, UChar32 start, UChar32 end, uint32_t value, UBool overwrite,
                                UErrorCode* pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) return;
    if (trie == nullptr || start < 0 || end > 0x10FFFF || start > end) {
        fail(pErrorCode, U_ERR_ILLEGAL_ARGUMENT);
    } else if (trie->building == nullptr) {
        fail(pErrorCode, U_ERR_NO_WRITE_PERMISSION);
    } else if (!tb::setRange(*trie->building, start, end + 1, value, overwrite != 0)) {
        fail(pErrorCode, U_ERR_MEMORY_ALLOCATION);
    }
}

ORV_CAPI void utrie2_freeze(UTrie2* trie, UTrie2ValueBits valueBits, UErrorCode* pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) return;
    if (trie == nullptr || (valueBits != UTRIE2_16_VALUE_BITS && valueBits != UTRIE2_32_VALUE_BITS)) {
        fail(pErrorCode, U_ERR_ILLEGAL_ARGUMENT);
        return;
    }
    // Freezing again with the same width does nothing; a different width is an error, because the
    // build data is gone.
    if (trie->building == nullptr) {
        if (utrie2_getValueBits(trie) != valueBits) fail(pErrorCode, U_ERR_INVALID_STATE);
        return;
    }
    std::vector<uint8_t> bytes;
    UErrorCode status;
    // The containers in buildFrozen can throw; catching here keeps the exception from crossing the
    // C interface.
    try {
        status = buildFrozen(*trie->building, trie->errorValue, valueBits == UTRIE2_16_VALUE_BITS, bytes);
    } catch (const std::bad_alloc&) {
        status = U_ERR_MEMORY_ALLOCATION;
    }
    if (U_SUCCESS(status) && !adoptCopy(trie, bytes.data(), int32_t(bytes.size()))) status = U_ERR_MEMORY_ALLOCATION;
    if (U_FAILURE(status)) {
        fail(pErrorCode, status);
        return;
    }
    // The build data is released only once the frozen copy is in place, so after any failure the
    // trie can still be read, changed and frozen again. Clearing building is what switches it to
    // frozen.
    tb::release(*trie->building);
    uprv_free(trie->building);
    trie->building = nullptr;
}

ORV_CAPI UBool utrie2_isFrozen(const UTrie2* trie) { return trie != nullptr && trie->building == nullptr; }

ORV_CAPI UTrie2ValueBits utrie2_getValueBits(const UTrie2* trie) {
    // The count value stands for "no width yet" and matches neither real width.
    if (trie == nullptr || trie->building != nullptr) return UTRIE2_COUNT_VALUE_BITS;
    return trie->data32 != nullptr ? UTRIE2_32_VALUE_BITS : UTRIE2_16_VALUE_BITS;
}

ORV_CAPI int32_t utrie2_serialize(const UTrie2* trie, void* data, int32_t capacity, UErrorCode* pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) return 0;
    if (trie == nullptr || capacity < 0 ||
        (capacity > 0 && (data == nullptr || (reinterpret_cast<uintptr_t>(data) & 3) != 0))) {
        fail(pErrorCode, U_ERR_ILLEGAL_ARGUMENT);
        return 0;
    }
    if (trie->building != nullptr) {
        fail(pErrorCode, U_ERR_INVALID_STATE);
        return 0;
    }
    // Recomputed from the lengths with the same formula that buildFrozen and validate use, so it
    // covers header, padded index and data exactly.
    const int32_t size = UTRIE2_HEADER_LENGTH + indexBytes(trie->indexLength) +
                         trie->dataLength * (trie->data32 != nullptr ? 4 : 2);
    // Capacity 0 with null data arrives here and returns the size needed. Past this point data is
    // non-null, because size includes the header.
    if (capacity < size) {
        fail(pErrorCode, U_ERR_BUFFER_OVERFLOW);
        return size;
    }
    memcpy(data, trie->memory, size_t(size));
    return size;
}

ORV_CAPI UTrie2* utrie2_openFromSerialized(UTrie2ValueBits valueBits, const void* data, int32_t length,
                                           int32_t* pActualLength, UErrorCode* pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) return nullptr;
    if (data == nullptr || length < 0 || (reinterpret_cast<uintptr_t>(data) & 3) != 0 ||
        (valueBits != UTRIE2_16_VALUE_BITS && valueBits != UTRIE2_32_VALUE_BITS)) {
        fail(pErrorCode, U_ERR_ILLEGAL_ARGUMENT);
        return nullptr;
    }
    const uint8_t* p = static_cast<const uint8_t*>(data);
    int32_t size = validate(p, length);
    // The width byte is read only after validate has accepted the header. A well-formed trie of
    // the other width is rejected as a format error.
    if (size == 0 || p[7] != (valueBits == UTRIE2_32_VALUE_BITS ? 1 : 0)) {
        fail(pErrorCode, U_ERR_INVALID_FORMAT);
        return nullptr;
    }
    UTrie2* trie = newTrie();
    if (trie == nullptr) {
        fail(pErrorCode, U_ERR_MEMORY_ALLOCATION);
        return nullptr;
    }
    // Passing size instead of length leaves trailing bytes out of memoryLength, so a clone copies
    // just the trie. The data is used in place and must outlive it.
    attach(trie, p, size);
    if (pActualLength != nullptr) *pActualLength = size;
    return trie;
}

ORV_CAPI void utrie2_enum(const UTrie2* trie, UTrie2EnumValue* enumValue, UTrie2EnumRange* enumRange,
                          const void* context) {
    if (trie == nullptr || enumRange == nullptr) return;
    auto map = [&](uint32_t v) { return enumValue != nullptr ? enumValue(context, v) : v; };
    // The enumeration works with exclusive limits, while this callback receives the last code
    // point of the range.
    auto report = [&](UChar32 start, UChar32 limit, uint32_t v) { return enumRange(context, start, limit - 1, v) != 0; };
    if (trie->building != nullptr) {
        const UTrieBlocks& b = *trie->building;
        auto getBlock = [&](int32_t block, int64_t& id) -> const uint32_t* {
            // The id is the block's data offset, so equal ids mean the same 32 values.
            id = tb::blockOffset(b, block);
            return b.data + id;
        };
        tb::enumerate<uint32_t>(getBlock, map, report);
        return;
    }
    // Generic over the pointer type, so one body serves both widths; T is the element type without
    // const.
    auto run = [&](auto data) {
        using T = std::remove_const_t<std::remove_pointer_t<decltype(data)>>;
        // Nothing is stored for code points from highStart up, so one made-up block filled with
        // highValue stands in for each block there.
        std::array<T, UTRIE2_DATA_BLOCK_LENGTH> high;
        high.fill(T(trie->highValue));
        auto getBlock = [&](int32_t block, int64_t& id) -> const T* {
            UChar32 c = block << UTRIE2_SHIFT_2;
            if (c >= trie->highStart) {
                // Data offsets are not negative, so -1 cannot be confused with a stored block, and
                // all tail blocks share it.
                id = -1;
                return high.data();
            }
            int32_t offset = c < 0x10000 ? utrie2_bmpDataIndex(trie, uint32_t(c)) : utrie2_suppDataIndex(trie, uint32_t(c));
            id = offset;
            return data + offset;
        };
        tb::enumerate<T>(getBlock, map, report);
    };
    if (trie->data32 != nullptr) {
        run(trie->data32);
    } else {
        run(trie->data16);
    }
}
