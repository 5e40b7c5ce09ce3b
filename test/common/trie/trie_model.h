// A plain array of every code point's value, and the fixed-seed random range operations that
// the trie tests apply to it and to the trie under test alike.
#ifndef TEST_TRIE_MODEL_H
#define TEST_TRIE_MODEL_H

#include <cstdint>
#include <random>
#include <vector>

struct RangeOp {
    int32_t start, limit;  // [start, limit)
    uint32_t value;
    bool overwrite;
};

class TrieModel {
public:
    explicit TrieModel(uint32_t initial) : initial_(initial), values_(0x110000, initial) {}

    void setRange(int32_t start, int32_t limit, uint32_t value, bool overwrite) {
        for (int32_t c = start; c < limit; ++c) {
            if (overwrite || values_[size_t(c)] == initial_) values_[size_t(c)] = value;
        }
    }
    uint32_t operator[](int32_t c) const { return values_[size_t(c)]; }
    uint32_t initial() const { return initial_; }
    // Whether any of the 1024 supplementary code points behind lead surrogate `lead` is set.
    bool leadHasData(int32_t lead) const {
        int32_t start = 0x10000 + ((lead - 0xD800) << 10);
        for (int32_t c = start; c < start + 0x400; ++c) {
            if (values_[size_t(c)] != initial_) return true;
        }
        return false;
    }

private:
    uint32_t initial_;
    std::vector<uint32_t> values_;
};

// Ranges spread over Latin-1, the BMP, the surrogates and a few supplementary planes, with
// lengths from a single code point to several blocks; values below maxValue.
inline std::vector<RangeOp> randomRanges(uint32_t seed, int count, uint32_t maxValue, uint32_t initial) {
    std::mt19937 rng(seed);
    const int32_t areas[][2] = {{0, 0x100},        {0x100, 0x3000},     {0x4E00, 0xA000},
                                {0xD800, 0xE000},  {0xF000, 0x10000},   {0x10000, 0x14000},
                                {0x1F000, 0x20000}, {0xE0000, 0xE0200}, {0x10F000, 0x110000}};
    std::vector<RangeOp> ops;
    for (int i = 0; i < count; ++i) {
        const auto& area = areas[rng() % (sizeof areas / sizeof areas[0])];
        int32_t start = area[0] + int32_t(rng() % uint32_t(area[1] - area[0]));
        static const int32_t lengths[] = {1, 1, 2, 7, 31, 32, 33, 64, 100, 700, 3000};
        int32_t limit = start + lengths[rng() % (sizeof lengths / sizeof lengths[0])];
        if (limit > area[1]) limit = area[1];
        uint32_t value = rng() % 8 == 0 ? initial : rng() % maxValue;
        ops.push_back({start, limit, value, rng() % 3 != 0});
    }
    return ops;
}

#endif
