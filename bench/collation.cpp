// Root collation against the C library's (strcoll and strxfrm in en_US.UTF-8, which
// `scripts/bootstrap bench` generates): comparing neighbouring words, making one sort key, and
// sorting a million strings by comparison and by keys. The words are the wamerican list
// (/usr/share/dict/words), shuffled; without it, words built from a fixed set of Latin letters.
// The key benchmarks report the average key length in bytes ("key_bytes").
#include <benchmark/benchmark.h>
#include <locale.h>
#include <string.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "sortkey.h"
#include "ucol_imp.h"
#include "ustring.h"

namespace {

// Holds the text that the benchmarks here share, in UTF-16 for the collator and in UTF-8 for the C
// library. load() fills it once, through corpus(), before the first timed loop, and the two
// encodings stay parallel by index, so both libraries work on the same words in the same order. It
// also sets the process-wide collation locale that strcoll and strxfrm read, and records in peer
// whether that worked; the C library benchmarks skip themselves when it did not.
struct Corpus {
    std::vector<std::u16string> words16;
    std::vector<std::string> words8;
    std::vector<std::u16string> million16;
    std::vector<std::string> million8;
    bool peer = false;
};

std::u16string toUTF16(const std::string& s) {
    // UTF-16 needs no more units than UTF-8 has bytes: a two-byte letter becomes one unit and a
    // four-byte character two. The extra unit leaves room for a terminator.
    std::u16string out(s.size() + 1, u'\0');
    int32_t n = 0;
    UErrorCode status = U_OK;
    u_strFromUTF8((UChar*)&out[0], (int32_t)out.size(), &n, s.data(), (int32_t)s.size(), &status);
    // Cuts the buffer to the converted length. A failed conversion gives an empty string, which
    // still takes its place in the list and keeps the indexes parallel.
    out.resize(U_SUCCESS(status) ? (size_t)n : 0);
    return out;
}

Corpus load() {
    Corpus c;
    std::ifstream in("/usr/share/dict/words");
    std::string line;
    // If the file cannot be opened, the first getline fails and words8 stays empty, which leads to
    // the generated words below.
    while (std::getline(in, line)) {
        if (!line.empty()) c.words8.push_back(line);
    }
    if (c.words8.empty()) {
        // Strings rather than chars, because the accented letters take two bytes each in UTF-8.
        const char* const letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "l", "m", "n", "o", "p", "r", "s",
                                       "t", "u", "v", "\xC3\xA0", "\xC3\xA9", "\xC3\xA8", "\xC3\xAA", "\xC3\xA7",
                                       "\xC3\xB4", "A", "E", "S"};
        // A fixed seed gives the same words on every run, so results can be compared between runs.
        std::mt19937 gen(7);
        for (int i = 0; i < 100000; ++i) {
            std::string w;
            // gen() % 8 is 0 to 7, so a word has 3 to 10 letters.
            for (int n = 3 + (int)(gen() % 8); n > 0; --n) w += letters[gen() % (sizeof letters / sizeof *letters)];
            c.words8.push_back(w);
        }
    }
    std::mt19937 gen(1);
    std::shuffle(c.words8.begin(), c.words8.end(), gen);
    for (const std::string& w : c.words8) c.words16.push_back(toUTF16(w));
    const char* const suffixes[] = {"", "s", "ed", "ing", "er", "est", "ly", "ness", "ful", "less"};
    for (size_t i = 0; c.million8.size() < 1000000; ++i) {
        const std::string& w = c.words8[i % c.words8.size()];
        // The quotient counts full passes through the list and picks the suffix for the pass. With
        // 100000 words, entries 0 to 99999 stay bare, the next 100000 get "s", and the last 100000
        // get "less". A longer list reaches a million before all suffixes are used; a shorter one
        // starts again at the first suffix.
        c.million8.push_back(w + suffixes[(i / c.words8.size()) % 10]);
    }
    for (const std::string& w : c.million8) c.million16.push_back(toUTF16(w));
    // Changes only the collation category, but for the whole process.
    c.peer = setlocale(LC_COLLATE, "en_US.UTF-8") != nullptr;
    return c;
}

const Corpus& corpus() {
    static Corpus c = load();
    return c;
}

const UCollator* root() {
    UErrorCode status = U_OK;
    return ucol_initUCA(&status);
}

void BM_ucol_strcoll(benchmark::State& state) {
    const Corpus& c = corpus();
    const UCollator* coll = root();
    // n is the last index, the only one without a right neighbour. Wrapping there keeps i + 1 in
    // range: 100000 words give n = 99999, and i runs from 0 to 99998. The list must hold at least
    // two words.
    size_t i = 0, n = c.words16.size() - 1;
    for (auto _ : state) {
        const std::u16string &a = c.words16[i], &b = c.words16[i + 1];
        benchmark::DoNotOptimize(ucol_strcoll(coll, (const UChar*)a.data(), (int32_t)a.size(), (const UChar*)b.data(),
                                              (int32_t)b.size()));
        if (++i == n) i = 0;
    }
}
BENCHMARK(BM_ucol_strcoll);

void BM_glibc_strcoll(benchmark::State& state) {
    const Corpus& c = corpus();
    if (!c.peer) {
        state.SkipWithError("en_US.UTF-8 is not available");
        return;
    }
    size_t i = 0, n = c.words8.size() - 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(strcoll(c.words8[i].c_str(), c.words8[i + 1].c_str()));
        if (++i == n) i = 0;
    }
}
BENCHMARK(BM_glibc_strcoll);

void BM_ucol_getSortKey(benchmark::State& state) {
    const Corpus& c = corpus();
    const UCollator* coll = root();
    // Reused for each key, so the loop times key making without any allocation for the result.
    uint8_t key[1024];
    size_t i = 0, n = c.words16.size();
    int64_t bytes = 0;
    for (auto _ : state) {
        const std::u16string& w = c.words16[i];
        if (++i == n) i = 0;
        int32_t len = ucol_getSortKey(coll, (const UChar*)w.data(), (int32_t)w.size(), key, (int32_t)sizeof key);
        benchmark::DoNotOptimize(key);
        bytes += len;
    }
    // Total bytes over the number of passes, one key per pass; the length from ucol_getSortKey
    // includes the terminating zero.
    state.counters["key_bytes"] = (double)bytes / (double)state.iterations();
}
BENCHMARK(BM_ucol_getSortKey);

void BM_glibc_strxfrm(benchmark::State& state) {
    const Corpus& c = corpus();
    if (!c.peer) {
        state.SkipWithError("en_US.UTF-8 is not available");
        return;
    }
    char key[4096];
    size_t i = 0, n = c.words8.size();
    int64_t bytes = 0;
    for (auto _ : state) {
        // The key's length with its terminator, as ucol_getSortKey counts it.
        size_t len = strxfrm(key, c.words8[i].c_str(), sizeof key) + 1;
        if (++i == n) i = 0;
        benchmark::DoNotOptimize(key);
        bytes += (int64_t)len;
    }
    state.counters["key_bytes"] = (double)bytes / (double)state.iterations();
}
BENCHMARK(BM_glibc_strxfrm);

void BM_sort_ucol_strcoll(benchmark::State& state) {
    const Corpus& c = corpus();
    const UCollator* coll = root();
    for (auto _ : state) {
        state.PauseTiming();
        // Sorting pointers leaves the shared corpus in its shuffled order for later benchmarks and
        // keeps string moves out of the measurement. The list is filled while the timer is paused.
        std::vector<const std::u16string*> v;
        for (const auto& s : c.million16) v.push_back(&s);
        state.ResumeTiming();
        std::sort(v.begin(), v.end(), [coll](const std::u16string* a, const std::u16string* b) {
            // std::sort needs a strict order, so equal strings must yield false; hence < 0 and not
            // <= 0.
            return ucol_strcoll(coll, (const UChar*)a->data(), (int32_t)a->size(), (const UChar*)b->data(),
                                (int32_t)b->size()) < 0;
        });
        benchmark::DoNotOptimize(v.data());
    }
}
// A single pass, since each one sorts a million strings.
BENCHMARK(BM_sort_ucol_strcoll)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_sort_glibc_strcoll(benchmark::State& state) {
    const Corpus& c = corpus();
    if (!c.peer) {
        state.SkipWithError("en_US.UTF-8 is not available");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<const char*> v;
        for (const auto& s : c.million8) v.push_back(s.c_str());
        state.ResumeTiming();
        std::sort(v.begin(), v.end(), [](const char* a, const char* b) { return strcoll(a, b) < 0; });
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(BM_sort_glibc_strcoll)->Iterations(1)->Unit(benchmark::kMillisecond);

// Keys are made (timed) and sorted with strcmp.
void BM_sort_ucol_keys(benchmark::State& state) {
    const Corpus& c = corpus();
    const UCollator* coll = root();
    for (auto _ : state) {
        std::vector<std::string> keys;
        keys.reserve(c.million16.size());
        uint8_t key[1024];
        for (const auto& s : c.million16) {
            int32_t len = ucol_getSortKey(coll, (const UChar*)s.data(), (int32_t)s.size(), key, (int32_t)sizeof key);
            // len counts the terminating zero and std::string adds its own, so a result of 20 is
            // stored as 19 bytes.
            keys.emplace_back((const char*)key, (size_t)(len - 1));
        }
        std::vector<const char*> v;
        // Pointers are taken only after the last key is added; had the vector reallocated
        // afterwards, they could dangle.
        for (const auto& k : keys) v.push_back(k.c_str());
        // Sort keys hold no zero byte before the terminator, and strcmp compares bytes as
        // unsigned, so its order is the collation order.
        std::sort(v.begin(), v.end(), [](const char* a, const char* b) { return strcmp(a, b) < 0; });
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(BM_sort_ucol_keys)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_sort_glibc_strxfrm(benchmark::State& state) {
    const Corpus& c = corpus();
    if (!c.peer) {
        state.SkipWithError("en_US.UTF-8 is not available");
        return;
    }
    for (auto _ : state) {
        std::vector<std::string> keys;
        keys.reserve(c.million8.size());
        char key[4096];
        for (const auto& s : c.million8) {
            // Unlike ucol_getSortKey, strxfrm returns the length without the terminator, so
            // nothing is subtracted.
            size_t len = strxfrm(key, s.c_str(), sizeof key);
            keys.emplace_back(key, len < sizeof key ? len : sizeof key - 1);
        }
        std::vector<const char*> v;
        for (const auto& k : keys) v.push_back(k.c_str());
        std::sort(v.begin(), v.end(), [](const char* a, const char* b) { return strcmp(a, b) < 0; });
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(BM_sort_glibc_strxfrm)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
