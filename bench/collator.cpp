// Collator objects: ucol_open by locale once the data is loaded (the bundles stay cached, so
// this is the cost of reading the record), ucol_safeClone into a caller buffer and onto the
// heap, and sorting a million lines: in process (sort keys, then a sort of the keys) beside the
// C library's strxfrm under en_US.UTF-8, and as commands, `orv sort` beside `sort` with
// LC_ALL=en_US.UTF-8 on the same file. The peers run only where the locale is installed
// (Debian: locales, with en_US.UTF-8 generated); each pair reports orv's time over the peer's.
#include <benchmark/benchmark.h>

#include <locale.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "sortkey.h"
#include "ucol.h"
#include "ustring.h"

namespace {

// Times the making of collator objects, then sorts the same million generated lines in two ways:
// inside the process by sort keys, and through shell commands on a temporary file. lines() and
// millionLineFile() build their data on first use and keep it, so the benchmarks on both sides get
// the same input. The command benchmarks depend on order: the orv run leaves its time in
// gOrvSortSeconds, and the peer run, registered after it, divides that by its own time.
void BM_OpenByLocale(benchmark::State& state) {
    static const char* const kLocales[] = {"root", "en_US", "de_CH@collation=nosuchtype", "sv", "de@collation=phonebook",
                                           "zh"};
    const char* loc = kLocales[state.range(0)];
    UErrorCode status = U_OK;
    ucol_close(ucol_open(loc, &status));  // the first open loads the bundles
    for (auto _ : state) {
        // Cleared on each pass, so that a warning or error from one open does not reach the next.
        status = U_OK;
        UCollator* c = ucol_open(loc, &status);
        benchmark::DoNotOptimize(c);
        ucol_close(c);
    }
    state.SetLabel(loc);
}
// The range must match kLocales, whose six entries have indexes 0 to 5.
BENCHMARK(BM_OpenByLocale)->DenseRange(0, 5);

void BM_SafeClone(benchmark::State& state) {
    UErrorCode status = U_OK;
    UCollator* c = ucol_open("root", &status);
    ucol_setAttribute(c, COLL_STRENGTH, COLL_SECONDARY, &status);
    // The clone is built inside this memory, so the buffer needs an object's alignment, which a
    // plain byte array does not promise.
    alignas(8) static uint8_t buffer[COLL_SAFECLONE_BUFFERSIZE];
    const bool heap = state.range(0) == 1;
    for (auto _ : state) {
        // Passed by pointer, so the call may write to it; it is set again for each clone.
        int32_t size = sizeof buffer;
        status = U_OK;
        UCollator* clone = ucol_safeClone(c, heap ? nullptr : buffer, heap ? nullptr : &size, &status);
        benchmark::DoNotOptimize(clone);
        ucol_close(clone);
    }
    ucol_close(c);
    state.SetLabel(heap ? "heap" : "caller buffer");
}
BENCHMARK(BM_SafeClone)->Arg(0)->Arg(1);

// A million lines of mixed-case Latin words with accents, digits and punctuation (UTF-8).
const std::vector<std::string>& lines() {
    static std::vector<std::string> all = [] {
        static const char* const kPieces[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "k", "l", "m", "n", "o",
                                              "p", "r", "s", "t", "u", "w", "z", "A", "B", "E", "M", "S", "\xC3\xA9",
                                              "\xC3\xBC", "\xC3\xB6", "\xC3\x9F", "\xC3\xA7", "0", "1", "7", " ", "-"};
        // The fixed seed yields the same lines on every run.
        std::mt19937 random(42);
        std::vector<std::string> v(1000000);
        for (std::string& s : v) {
            // 3 to 18 pieces per line. Some pieces take two bytes, so the byte length can be
            // greater.
            int n = 3 + (int)(random() % 16);
            for (int i = 0; i < n; ++i) s += kPieces[random() % (sizeof kPieces / sizeof kPieces[0])];
        }
        return v;
    }();
    return all;
}

// Locates one sort key inside a shared byte array and remembers which input line it came from.
// Offsets are used instead of pointers because the array may move as it grows.
struct Keyed {
    uint32_t offset, length, line;
};

void BM_SortMillionByKeys(benchmark::State& state) {
    UErrorCode status = U_OK;
    UCollator* c = ucol_open("en_US", &status);
    const auto& input = lines();
    std::vector<std::u16string> texts;
    for (const std::string& s : input) {
        // As many units as the UTF-8 has bytes are enough, plus one for a terminator. The
        // conversion happens before the timed loop.
        std::u16string t(s.size() + 1, u'\0');
        int32_t n = 0;
        status = U_OK;
        u_strFromUTF8((UChar*)&t[0], (int32_t)t.size(), &n, s.data(), (int32_t)s.size(), &status);
        t.resize((size_t)n);
        texts.push_back(std::move(t));
    }
    for (auto _ : state) {
        std::vector<uint8_t> arena;
        // Sets aside 24 bytes per line, 24 MB for the million; if the keys need more, the vector
        // grows.
        arena.reserve(texts.size() * 24);
        std::vector<Keyed> keys(texts.size());
        uint8_t key[512];
        for (size_t i = 0; i < texts.size(); ++i) {
            int32_t n = ucol_getSortKey(c, (const UChar*)texts[i].data(), (int32_t)texts[i].size(), key, sizeof key);
            // The returned length is what the key needs and may exceed the buffer. With 600
            // reported for 512 bytes, the insert below would read past the end of key.
            if (n > (int32_t)sizeof key) n = (int32_t)sizeof key;
            keys[i] = {(uint32_t)arena.size(), (uint32_t)n, (uint32_t)i};
            arena.insert(arena.end(), key, key + n);
        }
        std::sort(keys.begin(), keys.end(), [&](const Keyed& a, const Keyed& b) {
            // The key length counts the terminating zero, which is copied into the arena with the
            // key and tells strcmp where to stop.
            return strcmp((const char*)arena.data() + a.offset, (const char*)arena.data() + b.offset) < 0;
        });
        benchmark::DoNotOptimize(keys.data());
    }
    ucol_close(c);
}
BENCHMARK(BM_SortMillionByKeys)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_PeerSortMillionByStrxfrm(benchmark::State& state) {
    if (setlocale(LC_COLLATE, "en_US.UTF-8") == nullptr) {
        state.SkipWithError("en_US.UTF-8 is not installed");
        return;
    }
    const auto& input = lines();
    for (auto _ : state) {
        std::vector<std::string> keys(input.size());
        for (size_t i = 0; i < input.size(); ++i) {
            // With size 0, strxfrm writes nothing and only reports the length. The second call
            // then fills a string of that size plus a terminator, which the last resize drops.
            // Both calls are timed.
            size_t n = strxfrm(nullptr, input[i].c_str(), 0);
            keys[i].resize(n + 1);
            strxfrm(&keys[i][0], input[i].c_str(), n + 1);
            keys[i].resize(n);
        }
        std::vector<uint32_t> order(input.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = (uint32_t)i;
        // Sorts line numbers, not the keys. std::string compares chars as unsigned bytes, the
        // order strxfrm keys need.
        std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
        benchmark::DoNotOptimize(order.data());
    }
    // The locale is process-wide, so it is put back for the benchmarks that follow.
    setlocale(LC_COLLATE, "C");
}
BENCHMARK(BM_PeerSortMillionByStrxfrm)->Unit(benchmark::kMillisecond)->Iterations(2);

// ---- the commands ----

std::string selfDir() {
    char path[4096];
    // readlink does not terminate its result; one byte is held back for the zero written below.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    path[n] = 0;
    std::string s(path);
    return s.substr(0, s.rfind('/'));
}

const std::string& millionLineFile() {
    static std::string path = [] {
        // The process id keeps runs at the same time from writing to one file.
        std::string p = "/tmp/orv_bench_collator_" + std::to_string(getpid()) + ".txt";
        std::FILE* f = std::fopen(p.c_str(), "wb");
        // An empty path tells callers that there is no file. It is kept like a good one, so the
        // creation is not tried again.
        if (f == nullptr) return std::string();
        for (const std::string& s : lines()) {
            std::fwrite(s.data(), 1, s.size(), f);
            std::fputc('\n', f);
        }
        std::fclose(f);
        std::atexit([] { std::remove(millionLineFile().c_str()); });
        return p;
    }();
    return path;
}

double runSeconds(const std::string& command) {
    auto start = std::chrono::steady_clock::now();
    int rc = std::system(command.c_str());
    auto stop = std::chrono::steady_clock::now();
    // Any nonzero result from the command becomes -1, which callers test before using the time.
    return rc == 0 ? std::chrono::duration<double>(stop - start).count() : -1;
}

// Time of the latest successful orv pass; 0 means there was none, and the peer then reports no
// ratio.
double gOrvSortSeconds = 0;

void BM_OrvSortCommand(benchmark::State& state) {
    const std::string orv = selfDir() + "/../bin/orv";
    if (access(orv.c_str(), X_OK) != 0 || millionLineFile().empty()) {
        state.SkipWithError("no orv binary beside the benchmarks, or no temporary file");
        return;
    }
    const std::string command = orv + " sort -l en_US " + millionLineFile() + " > /dev/null";
    for (auto _ : state) {
        double s = runSeconds(command);
        if (s < 0) {
            state.SkipWithError("orv sort failed");
            return;
        }
        state.SetIterationTime(s);
        gOrvSortSeconds = s;
    }
}
// Manual time, because the work is done in a child process; each pass supplies its own wall-clock
// seconds, shell start included.
BENCHMARK(BM_OrvSortCommand)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PeerSortCommand(benchmark::State& state) {
    if (setlocale(LC_COLLATE, "en_US.UTF-8") == nullptr || millionLineFile().empty()) {
        state.SkipWithError("en_US.UTF-8 is not installed");
        return;
    }
    // The call above only tests that the locale exists. The sort command gets it from LC_ALL on
    // its own command line.
    setlocale(LC_COLLATE, "C");
    const std::string command = "LC_ALL=en_US.UTF-8 sort " + millionLineFile() + " > /dev/null";
    double last = 0;
    for (auto _ : state) {
        last = runSeconds(command);
        if (last < 0) {
            state.SkipWithError("sort failed");
            return;
        }
        state.SetIterationTime(last);
    }
    // Compares the last pass of each side: 1.5 s for orv and 3.0 s for the peer give 0.5, and
    // below 1 means orv is faster.
    if (gOrvSortSeconds > 0 && last > 0) state.counters["orv/peer"] = gOrvSortSeconds / last;
}
BENCHMARK(BM_PeerSortCommand)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
