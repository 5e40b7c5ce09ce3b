// Trie lookups (the hot path of collation and property lookups), and the cost of building:
// serialising a classic trie and freezing a general one, both from random ranges.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "utrie.h"
#include "utrie2.h"

namespace {

// Three parallel vectors: index i in each describes one range, half-open as [starts[i],
// limits[i]), with the value to store for it. An entry must be added to all three together, since
// the builders index all of them by the size of starts.
struct Ranges {
    std::vector<int32_t> starts, limits;
    std::vector<uint32_t> values;
};

// Built once, on the first call, from a fixed seed, so both builders work on the same 3000 ranges
// and every run sees the same data. The ranges may overlap, and their order then matters, because
// the later one overwrites the earlier.
const Ranges& ranges() {
    static const Ranges r = [] {
        Ranges out;
        std::mt19937 rng(1);
        for (int i = 0; i < 3000; ++i) {
            // About a quarter of the ranges start in 0x10000..0x3FFFF and the rest below 0xD800.
            // The limit is start + 1 to start + 200, so no range is empty.
            int32_t start = rng() % 4 == 0 ? 0x10000 + int32_t(rng() % 0x30000) : int32_t(rng() % 0xD800);
            out.starts.push_back(start);
            out.limits.push_back(start + 1 + int32_t(rng() % 200));
            // Values stay at or below 0xFFFE, which lets the UTrie2 benchmarks freeze to 16-bit
            // values without losing bits.
            out.values.push_back(rng() % 0xFFFF);
        }
        return out;
    }();
    return r;
}

// Text of mostly BMP code units (Latin, CJK, Hangul) with some surrogate pairs.
std::vector<UChar> text(bool withSupplementary) {
    // A fixed seed gives the same text in each run. The size is tested before a character is
    // added, so a final surrogate pair can make the length 100001.
    std::mt19937 rng(2);
    std::vector<UChar> t;
    while (t.size() < 100000) {
        uint32_t kind = rng() % 10;
        if (kind < 4) {
            t.push_back(UChar(0x20 + rng() % 0x5F));
        } else if (kind < 7) {
            // CJK from 0x4E00 to 0x9DFF, chosen for three kinds in ten.
            t.push_back(UChar(0x4E00 + rng() % 0x5000));
        } else if (kind < 9 || !withSupplementary) {
            // Without supplementary characters the tenth kind also becomes Hangul, so the text
            // holds no surrogates and each unit can be looked up alone as a whole code point.
            t.push_back(UChar(0xAC00 + rng() % 0x2000));
        } else {
            uint32_t c = 0x10000 + rng() % 0x30000;
            // 0xD7C0 is 0xD800 - (0x10000 >> 10), which folds the subtraction of 0x10000 into the
            // constant. For c = 0x1F600, c >> 10 is 0x7D, giving lead 0xD83D, and the low ten bits
            // 0x200 give trail 0xDE00.
            t.push_back(UChar(0xD7C0 + (c >> 10)));
            t.push_back(UChar(0xDC00 | (c & 0x3FF)));
        }
    }
    return t;
}

// The caller owns the result and must release it with utrie_close.
UNewTrie* buildTrie() {
    const Ranges& r = ranges();
    UNewTrie* trie = utrie_open(nullptr, nullptr, UTRIE_MAX_DATA_LENGTH, 0, 0, TRUE);
    for (size_t i = 0; i < r.starts.size(); ++i) utrie_setRange32(trie, r.starts[i], r.limits[i], r.values[i], TRUE);
    return trie;
}

UTrie2* buildTrie2() {
    const Ranges& r = ranges();
    UErrorCode status = U_OK;
    UTrie2* trie = utrie2_open(0, 0, &status);
    for (size_t i = 0; i < r.starts.size(); ++i) {
        // This call takes an inclusive end, unlike utrie_setRange32 above, hence the - 1: a range
        // with start 0x100 and limit 0x101 covers just 0x100.
        utrie2_setRange32(trie, r.starts[i], r.limits[i] - 1, r.values[i], TRUE, &status);
    }
    return trie;
}

void BM_UTrieGet32FromLead(benchmark::State& state) {
    UNewTrie* trie = buildTrie();
    UErrorCode status = U_OK;
    // Sizing call: a null buffer of capacity 0 yields the length needed in bytes. Dividing by 4
    // turns it into uint32_t elements, which also keep the 32-bit trie data aligned.
    std::vector<uint32_t> bytes(size_t(utrie_serialize(trie, nullptr, 0, nullptr, FALSE, &status)) / 4);
    // Cleared so that nothing the sizing call left in status can make the real call return early.
    status = U_OK;
    utrie_serialize(trie, bytes.data(), int32_t(bytes.size() * 4), nullptr, FALSE, &status);
    UTrie read;
    utrie_unserialize(&read, bytes.data(), int32_t(bytes.size() * 4), &status);
    std::vector<UChar> t = text(false);
    for (auto _ : state) {
        uint32_t sum = 0;
        for (UChar c : t) sum += UTRIE_GET32_FROM_LEAD(&read, c);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(t.size()));
    utrie_close(trie);
}
BENCHMARK(BM_UTrieGet32FromLead);

void BM_UTrie2Get16(benchmark::State& state) {
    UTrie2* trie = buildTrie2();
    UErrorCode status = U_OK;
    // UTRIE2_GET16 works only on a frozen trie with 16-bit values, so this must come before the
    // loop.
    utrie2_freeze(trie, UTRIE2_16_VALUE_BITS, &status);
    std::vector<UChar> t = text(false);
    for (auto _ : state) {
        uint32_t sum = 0;
        for (UChar c : t) sum += UTRIE2_GET16(trie, c);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(t.size()));
    utrie2_close(trie);
}
BENCHMARK(BM_UTrie2Get16);

void BM_UTrie2U16Next16(benchmark::State& state) {
    UTrie2* trie = buildTrie2();
    UErrorCode status = U_OK;
    utrie2_freeze(trie, UTRIE2_16_VALUE_BITS, &status);
    std::vector<UChar> t = text(true);
    for (auto _ : state) {
        uint32_t sum = 0;
        const UChar* src = t.data();
        const UChar* limit = src + t.size();
        while (src < limit) {
            UChar32 c;
            uint16_t v;
            // Advances src by one unit, or by two for a surrogate pair, and sets both c and v. The
            // item count below is still in UTF-16 units, so a pair counts as two.
            UTRIE2_U16_NEXT16(trie, src, limit, c, v);
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(t.size()));
    utrie2_close(trie);
}
BENCHMARK(BM_UTrie2U16Next16);

void BM_UTrieBuildAndSerialize(benchmark::State& state) {
    for (auto _ : state) {
        UNewTrie* trie = buildTrie();
        UErrorCode status = U_OK;
        // With capacity 0 nothing is written out: the time covers setting the ranges and working
        // out the serialised size. The trie is built anew in each pass because serialising
        // compacts it.
        benchmark::DoNotOptimize(utrie_serialize(trie, nullptr, 0, nullptr, FALSE, &status));
        utrie_close(trie);
    }
}
BENCHMARK(BM_UTrieBuildAndSerialize)->Unit(benchmark::kMillisecond);

void BM_UTrie2BuildAndFreeze(benchmark::State& state) {
    for (auto _ : state) {
        // A fresh trie is needed for each pass, since freezing is one-way, so the building is part
        // of the measured time.
        UTrie2* trie = buildTrie2();
        UErrorCode status = U_OK;
        utrie2_freeze(trie, UTRIE2_16_VALUE_BITS, &status);
        benchmark::DoNotOptimize(trie->dataLength);
        utrie2_close(trie);
    }
}
BENCHMARK(BM_UTrie2BuildAndFreeze)->Unit(benchmark::kMillisecond);

}  // namespace
