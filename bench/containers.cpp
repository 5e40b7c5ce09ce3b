// Hash table and vector throughput: uhash put and get with char* and UnicodeString keys (exact
// and caseless), the same lookups through std::unordered_map<std::string, int> for scale, and
// appending to UVector and UVector32.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "uhash.h"
#include "unistr.h"
#include "uvector.h"

using orv::UnicodeString;

namespace {

// Times filling and reading the hash table with several kinds of key, and appending to the two
// vector types. The keys come from makeKeys(), directly or turned into UnicodeStrings by
// makeStrings(), before the timed loop starts. The put and append benchmarks build a new container
// on each pass, so growth and teardown count, while the string lookup benchmarks fill one table
// first and time only the reads. Each reports items as passes times the size argument.
std::vector<std::string> makeKeys(int n) {
    std::vector<std::string> keys;
    keys.reserve(size_t(n));
    // The factor makes the numbers differ in more than their last digits and keeps them distinct.
    // At 10000 keys the largest is 9999 * 7919 = 79182081, well within an int.
    for (int i = 0; i < n; ++i) keys.push_back("locale_key_" + std::to_string(i * 7919));
    return keys;
}

void BM_UhashPutChars(benchmark::State& state) {
    std::vector<std::string> keys = makeKeys(int(state.range(0)));
    for (auto _ : state) {
        UErrorCode status = U_OK;
        UHashtable* h = uhash_open(uhash_hashChars, uhash_compareChars, nullptr, &status);
        for (size_t i = 0; i < keys.size(); ++i) {
            // The table stores the pointer and has no key deleter, so keys must outlive it. Values
            // start at 1 because uhash_geti returns 0 for a key that is absent.
            uhash_puti(h, const_cast<char*>(keys[i].c_str()), int32_t(i + 1), &status);
        }
        // Reading the count keeps the filled table observable to the compiler.
        benchmark::DoNotOptimize(uhash_count(h));
        uhash_close(h);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_UhashPutChars)->Arg(100)->Arg(10000);

void BM_UhashGetChars(benchmark::State& state) {
    std::vector<std::string> keys = makeKeys(int(state.range(0)));
    std::vector<std::string> probes = keys;  // distinct pointers: lookups compare text
    UErrorCode status = U_OK;
    UHashtable* h = uhash_open(uhash_hashChars, uhash_compareChars, nullptr, &status);
    for (size_t i = 0; i < keys.size(); ++i) {
        uhash_puti(h, const_cast<char*>(keys[i].c_str()), int32_t(i + 1), &status);
    }
    for (auto _ : state) {
        int64_t sum = 0;
        for (const std::string& p : probes) sum += uhash_geti(h, p.c_str());
        benchmark::DoNotOptimize(sum);
    }
    uhash_close(h);
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_UhashGetChars)->Arg(100)->Arg(10000);

void BM_StdUnorderedMapGetString(benchmark::State& state) {
    std::vector<std::string> keys = makeKeys(int(state.range(0)));
    std::unordered_map<std::string, int> m;
    for (size_t i = 0; i < keys.size(); ++i) m[keys[i]] = int(i + 1);
    for (auto _ : state) {
        int64_t sum = 0;
        // find() is dereferenced without a check, which holds because the probes are the very keys
        // that were inserted.
        for (const std::string& p : keys) sum += m.find(p)->second;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_StdUnorderedMapGetString)->Arg(100)->Arg(10000);

std::vector<UnicodeString> makeStrings(int n) {
    std::vector<UnicodeString> strings;
    // -1 means the text ends at its zero byte. US_INV selects the invariant-character conversion,
    // which suits these keys of ASCII letters, digits and underscores.
    for (const std::string& k : makeKeys(n)) strings.emplace_back(k.c_str(), -1, US_INV);
    return strings;
}

void BM_UhashPutUnicodeString(benchmark::State& state) {
    std::vector<UnicodeString> keys = makeStrings(int(state.range(0)));
    for (auto _ : state) {
        UErrorCode status = U_OK;
        UHashtable* h = uhash_open(uhash_hashUnicodeString, uhash_compareUnicodeString, nullptr, &status);
        // With this deleter set, the table owns the strings allocated below, and uhash_close frees
        // them. Without it each pass would leak all its keys.
        uhash_setKeyDeleter(h, uhash_deleteUnicodeString);  // the usual ownership: copied keys
        for (size_t i = 0; i < keys.size(); ++i) uhash_puti(h, new UnicodeString(keys[i]), int32_t(i + 1), &status);
        benchmark::DoNotOptimize(uhash_count(h));
        uhash_close(h);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_UhashPutUnicodeString)->Arg(100)->Arg(10000);

// The parameter picks the matching pair of hash and compare functions. The two must agree: keys
// that compare equal without regard to case must also hash alike, or lookups would miss.
template <bool kCaseless>
void BM_UhashGetUnicodeString(benchmark::State& state) {
    std::vector<UnicodeString> keys = makeStrings(int(state.range(0)));
    std::vector<UnicodeString> probes = keys;
    if (kCaseless) {
        for (UnicodeString& p : probes) p.setCharAt(0, u'L');  // "Locale_key_...": differs in case
    }
    UErrorCode status = U_OK;
    UHashtable* h = kCaseless
        ? uhash_open(uhash_hashCaselessUnicodeString, uhash_compareCaselessUnicodeString, nullptr, &status)
        : uhash_open(uhash_hashUnicodeString, uhash_compareUnicodeString, nullptr, &status);
    // Stores the addresses of the vector's elements, so keys must not be resized while the table
    // is open. No deleter is set, since the vector owns them.
    for (size_t i = 0; i < keys.size(); ++i) uhash_puti(h, &keys[i], int32_t(i + 1), &status);
    for (auto _ : state) {
        int64_t sum = 0;
        for (const UnicodeString& p : probes) sum += uhash_geti(h, &p);
        benchmark::DoNotOptimize(sum);
    }
    // The first key was stored with value 1, and a miss gives 0. In the caseless form this shows
    // that "Locale_key_0" finds "locale_key_0".
    if (uhash_geti(h, &probes[0]) != 1) state.SkipWithError("lookup failed");
    uhash_close(h);
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK_TEMPLATE(BM_UhashGetUnicodeString, false)->Arg(100)->Arg(10000);
BENCHMARK_TEMPLATE(BM_UhashGetUnicodeString, true)->Arg(100)->Arg(10000);

void BM_UhashIntegerPutGet(benchmark::State& state) {
    int32_t n = int32_t(state.range(0));
    for (auto _ : state) {
        UErrorCode status = U_OK;
        UHashtable* h = uhash_open(uhash_hashLong, uhash_compareLong, nullptr, &status);
        // Multiples of 1024 have their low ten bits clear, so these keys differ only in higher
        // bits. Key 0 is among them, with value 1.
        for (int32_t i = 0; i < n; ++i) uhash_iputi(h, i * 1024, i + 1, &status);
        int64_t sum = 0;
        for (int32_t i = 0; i < n; ++i) sum += uhash_igeti(h, i * 1024);
        benchmark::DoNotOptimize(sum);
        uhash_close(h);
    }
    // Counts each integer once, although it is both stored and read, so an item here is a put and
    // a get together.
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_UhashIntegerPutGet)->Arg(10000);

void BM_UVectorAppend(benchmark::State& state) {
    int32_t n = int32_t(state.range(0));
    for (auto _ : state) {
        UErrorCode status = U_OK;
        orv::UVector v(status);
        // The vector's own address serves as a handy non-null pointer. It is only stored, and
        // without a deleter nothing tries to free it.
        for (int32_t i = 0; i < n; ++i) v.addElement(&v, status);
        benchmark::DoNotOptimize(v.size());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_UVectorAppend)->Arg(10000);

void BM_UVector32Push(benchmark::State& state) {
    int32_t n = int32_t(state.range(0));
    for (auto _ : state) {
        UErrorCode status = U_OK;
        // Made anew on each pass, so the time includes growing from the initial capacity to n
        // elements.
        orv::UVector32 v(status);
        for (int32_t i = 0; i < n; ++i) v.push(i, status);
        benchmark::DoNotOptimize(v.getBuffer());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_UVector32Push)->Arg(10000);

}  // namespace
