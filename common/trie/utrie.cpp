// The classic trie: builder, serialiser (folding and compaction) and the bounds-checked reader.
// The layout is described in utrie.h.
#include "utrie.h"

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

// Builds a trie over all code points in memory, writes it as a compact byte image and reads such
// an image in place. The setters fill a copy-on-write block store; utrie_serialize copies that
// store, folds the supplementary blocks into index stretches reached through lead surrogate
// values, compacts the data and writes header, index and data. utrie_unserialize checks the header
// and index before pointing a UTrie into the caller's bytes, and utrie_enum walks the result. The
// folding function and getFoldingOffset must agree: the value stored for a lead surrogate has to
// yield the index offset that buildLayout handed out.
constexpr uint8_t kMagic[4] = {'O', 'T', 'R', 'I'};
constexpr uint8_t kVersion = 1;
constexpr uint8_t kFlag32Bit = 0x01;
constexpr uint8_t kFlagLatin1Linear = 0x02;
constexpr int32_t kLatin1Blocks = 0x100 >> UTRIE_SHIFT;

// Bytes are stored least significant first, whatever the byte order of the machine.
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

// The serialised form before it is written out.
struct Layout {
    // Each entry is a position in data shifted right by UTRIE_INDEX_SHIFT, which is why blocks may
    // only start at multiples of the granularity.
    std::vector<uint16_t> index;
    std::vector<uint32_t> data;
};

// Folds the supplementary blocks of `work` behind their lead surrogates (calling the folding
// function on `original`, whose values are the same), then compacts. Throws std::bad_alloc.
UErrorCode buildLayout(UNewTrie* original, UTrieBlocks& work, UNewTrieGetFoldedValue* fold,
                       bool reduceTo16Bits, Layout& out) {
    // Index entries of the folded blocks, as build-time data offsets.
    std::vector<int32_t> folded;
    // Keyed by the 32 block offsets of one lead surrogate's 1024 code points, so leads that use
    // the same blocks share one index stretch.
    std::map<std::array<int32_t, UTRIE_SURROGATE_BLOCK_COUNT>, int32_t> foldedAt;
    for (UChar32 lead = 0xD800; lead <= 0xDBFF; ++lead) {
        // Each lead covers 0x400 code points: 0xD801 gives 0x10400.
        UChar32 start = 0x10000 + ((lead - 0xD800) << 10);
        std::array<int32_t, UTRIE_SURROGATE_BLOCK_COUNT> key;
        bool allZero = true;
        for (int32_t i = 0; i < UTRIE_SURROGATE_BLOCK_COUNT; ++i) {
            key[size_t(i)] = tb::blockOffset(work, (start >> UTRIE_SHIFT) + i);
            if (key[size_t(i)] != 0) allZero = false;
        }
        // Nothing was written under this lead, so it keeps its lead unit value and the folding
        // function is not called.
        if (allZero) continue;
        auto it = foldedAt.find(key);
        // Offsets count index entries. The first new stretch starts at 2048, right behind the BMP
        // entries, and the next one at 2080. The highest possible offset is below 0x10000, so it
        // also survives the reduction to 16 bits.
        int32_t offset = it != foldedAt.end() ? it->second : UTRIE_BMP_INDEX_LENGTH + int32_t(folded.size());
        uint32_t value = fold(original, start, offset);
        // Zero means that the lead needs no supplementary data. Its blocks are not appended, and
        // the next new stretch reuses the offset.
        if (value == 0) continue;
        // Only the working copy gets the folded value, so the builder can still be changed and
        // serialised again.
        if (!tb::set(work, lead, value)) return U_ERR_MEMORY_ALLOCATION;
        if (it == foldedAt.end()) {
            foldedAt.emplace(key, offset);
            folded.insert(folded.end(), key.begin(), key.end());
        }
    }

    // Values are masked before compaction, so blocks that differ only in their upper 16 bits
    // become one in the 16-bit form.
    const uint32_t mask = reduceTo16Bits ? 0xFFFF : 0xFFFFFFFF;
    uint32_t values[UTRIE_DATA_BLOCK_LENGTH];
    // The returned pointer refers to the one shared buffer, so it is valid only until the next
    // call.
    auto maskedBlock = [&](int32_t offset) -> const uint32_t* {
        for (int32_t i = 0; i < UTRIE_DATA_BLOCK_LENGTH; ++i) values[i] = work.data[offset + i] & mask;
        return values;
    };
    tb::Compactor compactor;
    // Block 0 goes first so that position 0 holds the initial values, which the first entry of
    // moved relies on.
    compactor.appendFixed(maskedBlock(0));
    out.index.assign(size_t(UTRIE_BMP_INDEX_LENGTH) + folded.size(), 0);
    int32_t firstBlock = 0;
    if (original->isLatin1Linear) {
        // Latin-1 stays in order right after block 0, whatever its blocks share.
        for (int32_t b = 0; b < kLatin1Blocks; ++b) {
            // The eight blocks land at 32, 64 and so on up to 256, the exact prefix that
            // utrie_unserialize demands. An identical block is not merged here, since that would
            // break the linear order.
            out.index[size_t(b)] = uint16_t(compactor.appendFixed(maskedBlock(tb::blockOffset(work, b))) >> UTRIE_INDEX_SHIFT);
        }
        firstBlock = kLatin1Blocks;
    }
    // Maps build-time offsets to final positions, so a block shared by many index entries is
    // masked and hashed only once.
    std::map<int32_t, int32_t> moved = {{0, 0}};
    auto place = [&](int32_t offset) -> int32_t {
        auto it = moved.find(offset);
        if (it != moved.end()) return it->second;
        int32_t pos = compactor.place(maskedBlock(offset));
        moved.emplace(offset, pos);
        return pos;
    };
    // Positions stay 32 bits wide until the data length has been checked; narrowing them earlier
    // could cut off high bits unnoticed.
    std::vector<int32_t> positions(out.index.size(), 0);
    for (int32_t b = firstBlock; b < UTRIE_BMP_INDEX_LENGTH; ++b) positions[size_t(b)] = place(tb::blockOffset(work, b));
    // The order of folded must be kept, because the offsets given to the folding function refer to
    // it.
    for (size_t i = 0; i < folded.size(); ++i) positions[UTRIE_BMP_INDEX_LENGTH + i] = place(folded[i]);
    if (int64_t(compactor.data().size()) > UTRIE_MAX_DATA_LENGTH) return U_ERR_INDEX_OUT_OF_BOUNDS;
    for (size_t i = size_t(firstBlock); i < positions.size(); ++i) {
        out.index[i] = uint16_t(positions[i] >> UTRIE_INDEX_SHIFT);
    }
    out.data = compactor.data();
    return U_OK;
}

}  // namespace

ORV_CAPI UNewTrie* utrie_open(UNewTrie* fillIn, uint32_t* aliasData, int32_t maxDataLength,
                              uint32_t initialValue, uint32_t leadUnitValue, UBool latin1Linear) {
    // One block is the minimum because block 0 always exists. A limit of 32 is enough only when
    // leadUnitValue equals initialValue; otherwise the lead surrogates need a second block and the
    // call fails.
    if (maxDataLength < UTRIE_DATA_BLOCK_LENGTH || maxDataLength > UTRIE_MAX_BUILD_TIME_DATA_LENGTH) {
        return nullptr;
    }
    UNewTrie* trie = fillIn;
    if (trie == nullptr) {
        trie = static_cast<UNewTrie*>(uprv_malloc(sizeof(UNewTrie)));
        if (trie == nullptr) return nullptr;
    }
    // Whatever fillIn held is overwritten without being released, so a trie still open in it must
    // be closed first.
    memset(trie, 0, sizeof *trie);
    trie->isAllocated = fillIn == nullptr;
    trie->isLatin1Linear = latin1Linear != 0;
    trie->leadUnitValue = leadUnitValue;
    if (!tb::init(trie->blocks, aliasData, maxDataLength, initialValue) ||
        !tb::setRange(trie->blocks, 0xD800, 0xDC00, leadUnitValue, true)) {
        // Frees the structure only if it was allocated here; the caller's own structure is left
        // released.
        utrie_close(trie);
        return nullptr;
    }
    return trie;
}

ORV_CAPI UNewTrie* utrie_clone(UNewTrie* fillIn, const UNewTrie* other, uint32_t* aliasData,
                               int32_t aliasDataLength) {
    if (other == nullptr || other->blocks.index == nullptr) return nullptr;
    UNewTrie* trie = fillIn;
    if (trie == nullptr) {
        trie = static_cast<UNewTrie*>(uprv_malloc(sizeof(UNewTrie)));
        if (trie == nullptr) return nullptr;
    }
    memset(trie, 0, sizeof *trie);
    trie->isAllocated = fillIn == nullptr;
    trie->isLatin1Linear = other->isLatin1Linear;
    trie->leadUnitValue = other->leadUnitValue;
    // The clone inherits the data limit of the source, except with aliasData, where the length of
    // that array becomes the limit. An array shorter than the data in use makes the call fail.
    if (!tb::copy(trie->blocks, other->blocks, aliasData, aliasDataLength, other->blocks.dataLimit)) {
        utrie_close(trie);
        return nullptr;
    }
    return trie;
}

ORV_CAPI void utrie_close(UNewTrie* trie) {
    if (trie == nullptr) return;
    tb::release(trie->blocks);
    if (trie->isAllocated) uprv_free(trie);
}

ORV_CAPI uint32_t utrie_get32(UNewTrie* trie, UChar32 c, UBool* pInBlockZero) {
    if (trie == nullptr || c < 0 || c > 0x10FFFF) {
        if (pInBlockZero != nullptr) *pInBlockZero = TRUE;
        return 0;
    }
    // Only an entry that points at block 0 counts. A block with its own copy or a repeat block
    // reports FALSE even if it holds nothing but initial values.
    if (pInBlockZero != nullptr) *pInBlockZero = trie->blocks.index[c >> UTRIE_SHIFT] == 0;
    return tb::get(trie->blocks, c);
}

ORV_CAPI UBool utrie_set32(UNewTrie* trie, UChar32 c, uint32_t value) {
    if (trie == nullptr || c < 0 || c > 0x10FFFF) return FALSE;
    return tb::set(trie->blocks, c, value);
}

ORV_CAPI UBool utrie_setRange32(UNewTrie* trie, UChar32 start, UChar32 limit, uint32_t value,
                                UBool overwrite) {
    // limit is exclusive, so 0x110000 is allowed. An empty range passes and succeeds without a
    // change.
    if (trie == nullptr || start < 0 || limit > 0x110000 || start > limit) return FALSE;
    return tb::setRange(trie->blocks, start, limit, value, overwrite != 0);
}

ORV_CAPI uint32_t* utrie_getData(UNewTrie* trie, int32_t* pLength) {
    if (trie == nullptr) {
        if (pLength != nullptr) *pLength = 0;
        return nullptr;
    }
    if (pLength != nullptr) *pLength = trie->blocks.dataLength;
    // The pointer can become stale with the next set or range call, because growing the data may
    // move it.
    return trie->blocks.data;
}

// Returns the offset as soon as one of the 1024 code points differs from the initial value. A
// result of 0 is unambiguous because buildLayout never passes an offset below 2048.
ORV_CAPI uint32_t utrie_defaultGetFoldedValue(UNewTrie* trie, UChar32 start, int32_t offset) {
    uint32_t initial = trie->blocks.initialValue;
    for (UChar32 c = start; c < start + 0x400;) {
        UBool inBlockZero = FALSE;
        uint32_t value = utrie_get32(trie, c, &inBlockZero);
        if (inBlockZero) {
            // A whole block can be skipped because c is at a block start here: the flag is the
            // same throughout a block, so it changes only at a boundary.
            c += UTRIE_DATA_BLOCK_LENGTH;
        } else if (value != initial) {
            return uint32_t(offset);
        } else {
            ++c;
        }
    }
    return 0;
}

ORV_CAPI int32_t utrie_serialize(UNewTrie* trie, void* data, int32_t capacity,
                                 UNewTrieGetFoldedValue* getFoldedValue, UBool reduceTo16Bits,
                                 UErrorCode* pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) return 0;
    // Null data is accepted with a capacity of 0, which lets a caller ask for the size first.
    if (trie == nullptr || trie->blocks.index == nullptr || capacity < 0 ||
        (capacity > 0 && (data == nullptr || (reinterpret_cast<uintptr_t>(data) & 3) != 0))) {
        *pErrorCode = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    if (getFoldedValue == nullptr) getFoldedValue = utrie_defaultGetFoldedValue;
    UTrieBlocks work;
    // Folding may unshare the 32 blocks of the lead surrogates.
    if (!tb::copy(work, trie->blocks, nullptr, 0,
                  trie->blocks.dataLength + (UTRIE_SURROGATE_BLOCK_COUNT + 1) * UTRIE_DATA_BLOCK_LENGTH)) {
        *pErrorCode = U_ERR_MEMORY_ALLOCATION;
        return 0;
    }
    Layout layout;
    // Running out of memory is turned into a status so that the working copy is released on this
    // path too.
    UErrorCode status;
    try {
        status = buildLayout(trie, work, getFoldedValue, reduceTo16Bits != 0, layout);
    } catch (const std::bad_alloc&) {
        status = U_ERR_MEMORY_ALLOCATION;
    }
    tb::release(work);
    if (U_FAILURE(status)) {
        *pErrorCode = status;
        return 0;
    }
    const int32_t width = reduceTo16Bits ? 2 : 4;
    const int32_t indexLength = int32_t(layout.index.size());
    const int32_t dataLength = int32_t(layout.data.size());
    const int32_t size = UTRIE_HEADER_LENGTH + 2 * indexLength + width * dataLength;
    // Nothing has been written at this point. The caller gets the needed size, for instance the
    // header plus 4096 index bytes and 128 data bytes for 2048 entries and 32 values of 32 bits.
    if (capacity < size) {
        *pErrorCode = U_ERR_BUFFER_OVERFLOW;
        return size;
    }
    uint8_t* p = static_cast<uint8_t*>(data);
    memcpy(p, kMagic, 4);
    put16(p + 4, UTRIE_HEADER_LENGTH);
    p[6] = kVersion;
    p[7] = uint8_t((reduceTo16Bits ? 0 : kFlag32Bit) | (trie->isLatin1Linear ? kFlagLatin1Linear : 0));
    put32(p + 8, uint32_t(indexLength));
    put32(p + 12, uint32_t(dataLength));
    // Masked like the data, so the reader's initial value matches the stored values.
    put32(p + 16, trie->blocks.initialValue & (reduceTo16Bits ? 0xFFFF : 0xFFFFFFFF));
    put32(p + 20, uint32_t(size));
    p += UTRIE_HEADER_LENGTH;
    for (uint16_t v : layout.index) {
        put16(p, v);
        p += 2;
    }
    for (uint32_t v : layout.data) {
        if (reduceTo16Bits) {
            put16(p, v);
        } else {
            put32(p, v);
        }
        p += width;
    }
    return size;
}

// The counterpart of utrie_defaultGetFoldedValue: the low 24 bits are the offset and the top 8
// bits are ignored.
ORV_CAPI int32_t utrie_defaultGetFoldingOffset(uint32_t data) { return int32_t(data & 0xFFFFFF); }

// Copies nothing: the trie points into data, which must outlive it and stay unchanged. The trie is
// filled in only after all checks have passed, so a failed call leaves it as it was. Returns the
// size of the image, which may be less than length.
ORV_CAPI int32_t utrie_unserialize(UTrie* trie, const void* data, int32_t length, UErrorCode* pErrorCode) {
    if (pErrorCode == nullptr || U_FAILURE(*pErrorCode)) return 0;
    if (trie == nullptr || data == nullptr || length < 0 || (reinterpret_cast<uintptr_t>(data) & 3) != 0) {
        *pErrorCode = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    const uint8_t* p = static_cast<const uint8_t*>(data);
    auto invalid = [&]() {
        *pErrorCode = U_ERR_INVALID_FORMAT;
        return 0;
    };
    if (length < UTRIE_HEADER_LENGTH || memcmp(p, kMagic, 4) != 0 || get16(p + 4) != UTRIE_HEADER_LENGTH ||
        p[6] != kVersion || (p[7] & ~(kFlag32Bit | kFlagLatin1Linear)) != 0) {
        return invalid();
    }
    const bool is32 = (p[7] & kFlag32Bit) != 0;
    const bool latin1 = (p[7] & kFlagLatin1Linear) != 0;
    const uint32_t indexLength = get32(p + 8);
    const uint32_t dataLength = get32(p + 12);
    const uint32_t size = get32(p + 20);
    // These limits also keep the size computed below from overflowing. Supplementary entries come
    // in whole stretches of 32, one for each distinct folded lead.
    if (indexLength < UTRIE_BMP_INDEX_LENGTH || indexLength > UTRIE_MAX_INDEX_LENGTH ||
        (indexLength - UTRIE_BMP_INDEX_LENGTH) % UTRIE_SURROGATE_BLOCK_COUNT != 0 ||
        dataLength < uint32_t(latin1 ? UTRIE_DATA_BLOCK_LENGTH + 0x100 : UTRIE_DATA_BLOCK_LENGTH) ||
        dataLength > UTRIE_MAX_DATA_LENGTH || dataLength % UTRIE_DATA_GRANULARITY != 0) {
        return invalid();
    }
    const uint32_t expected = UTRIE_HEADER_LENGTH + 2 * indexLength + (is32 ? 4 : 2) * dataLength;
    if (size != expected || size > uint32_t(length)) return invalid();
    const uint16_t* index = reinterpret_cast<const uint16_t*>(p + UTRIE_HEADER_LENGTH);
    for (uint32_t i = 0; i < indexLength; ++i) {
        // Each entry must leave room for a full block, so a lookup needs no check against
        // dataLength. With 32 values, only entry 0 passes.
        if ((uint32_t(index[i]) << UTRIE_INDEX_SHIFT) + UTRIE_DATA_BLOCK_LENGTH > dataLength) return invalid();
    }
    if (latin1) {
        // Latin-1 linear means exactly this index prefix; readers go straight to data + 32.
        for (int32_t b = 0; b < kLatin1Blocks; ++b) {
            if (index[b] != uint32_t((b + 1) * UTRIE_DATA_BLOCK_LENGTH) >> UTRIE_INDEX_SHIFT) return invalid();
        }
    }
    const void* values = p + UTRIE_HEADER_LENGTH + 2 * indexLength;
    trie->index = index;
    // Exactly one of data32 and data16 is set, and utrie_enum picks the value width by that.
    trie->data32 = is32 ? static_cast<const uint32_t*>(values) : nullptr;
    trie->data16 = is32 ? nullptr : static_cast<const uint16_t*>(values);
    // Always reset to the default, so a different function has to be assigned after this call.
    trie->getFoldingOffset = utrie_defaultGetFoldingOffset;
    trie->indexLength = int32_t(indexLength);
    trie->dataLength = int32_t(dataLength);
    trie->initialValue = get32(p + 16);
    trie->isLatin1Linear = latin1;
    return int32_t(size);
}

ORV_CAPI void utrie_enum(const UTrie* trie, UTrieEnumValue* enumValue, UTrieEnumRange* enumRange,
                         const void* context) {
    if (trie == nullptr || enumRange == nullptr || trie->index == nullptr) return;
    auto map = [&](uint32_t v) { return enumValue != nullptr ? enumValue(context, v) : v; };
    auto report = [&](UChar32 start, UChar32 limit, uint32_t v) { return enumRange(context, start, limit, v) != 0; };
    // Written once for both value widths; T is uint16_t or uint32_t, depending on the pointer
    // passed in.
    auto run = [&](auto data) {
        using T = std::remove_const_t<std::remove_pointer_t<decltype(data)>>;
        // Stands in for supplementary blocks that have no folded data.
        std::array<T, UTRIE_DATA_BLOCK_LENGTH> initial;
        initial.fill(T(trie->initialValue));
        auto getBlock = [&](int32_t block, int64_t& id) -> const T* {
            int32_t offset;
            if (block < UTRIE_BMP_INDEX_LENGTH) {
                offset = int32_t(trie->index[block]) << UTRIE_INDEX_SHIFT;
            } else {
                // 0xD7C0 is 0xD800 minus the 64 steps of 0x400 that lie below 0x10000. Block 2048
                // gives 64 and so lead 0xD800; block 2080 gives 0xD801.
                uint32_t lead = 0xD7C0 + (uint32_t(block) >> (10 - UTRIE_SHIFT));
                int32_t fold = utrie_foldingOffset(trie, data[utrie_unitDataIndex(trie, lead)]);
                int32_t i = utrie_trailDataIndex(trie, fold, uint32_t(block) << UTRIE_SHIFT);
                if (i < 0) {
                    // No real offset is negative, so -1 identifies the initial block, and runs of
                    // it are skipped after the first scan.
                    id = -1;
                    return initial.data();
                }
                offset = i;
            }
            // Equal offsets mean equal content, as enumerate requires. Equal blocks at different
            // offsets are merely scanned again, and their ranges still join.
            id = offset;
            return data + offset;
        };
        tb::enumerate<T>(getBlock, map, report);
    };
    if (trie->data32 != nullptr) {
        run(trie->data32);
    } else if (trie->data16 != nullptr) {
        run(trie->data16);
    }
}
