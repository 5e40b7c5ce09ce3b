// Resource-bundle costs after the first open (the cache is warm): opening with fallback,
// keyed string lookups with and without fallback, a key path, and an alias. Uses the test
// bundles of the build tree (build/test-data/bundle, beside this program's build/bench)
// through ORV_DATA_DIR.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "ures.h"

namespace {

// Times lookups in the test package named here. The constructor of gSetup runs before main and
// points the library at the data, which has to happen before the first ures_open. Apart from the
// benchmark that measures opening itself, bundles are opened ahead of the timed loop and closed
// after it, so the loop holds only the lookup.
const char kPkg[] = "orvdt48l-test";

// Derives the data directory from the program's own path: /x/build/bench/prog is cut to
// /x/build/bench, then to /x/build, giving /x/build/test-data/bundle.
struct Setup {
    Setup() {
        char exe[4096];
        // readlink adds no terminator, so the string is built from the returned length. On failure
        // the directory is ".", which has no slash to cut at and stays relative to the working
        // directory.
        const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        std::string dir = n > 0 ? std::string(exe, size_t(n)) : std::string(".");
        dir = dir.substr(0, dir.rfind('/'));  // build/bench
        dir = dir.substr(0, dir.rfind('/'));  // build
        // The last argument, 1, replaces any value already in the environment.
        setenv("ORV_DATA_DIR", (dir + "/test-data/bundle").c_str(), 1);
    }
};
const Setup gSetup;

void BM_OpenCached(benchmark::State& state) {
    for (auto _ : state) {
        UErrorCode status = U_OK;
        UResourceBundle* b = ures_open(kPkg, "de_CH_1901", &status);
        benchmark::DoNotOptimize(b);
        ures_close(b);
    }
}
BENCHMARK(BM_OpenCached);

void BM_StringByKey(benchmark::State& state) {
    UErrorCode status = U_OK;
    UResourceBundle* b = ures_open(kPkg, "root", &status);
    UResourceBundle* types = ures_getByKey(b, "types", nullptr, &status);
    for (auto _ : state) {
        int32_t n = 0;
        benchmark::DoNotOptimize(ures_getStringByKey(types, "str", &n, &status));
    }
    // One status serves the opens and the lookups, so an error in any of them is still here after
    // the loop.
    if (U_FAILURE(status)) state.SkipWithError(u_errorName(status));
    ures_close(types);
    ures_close(b);
}
BENCHMARK(BM_StringByKey);

void BM_StringByKeyWithFallbackToRoot(benchmark::State& state) {
    UErrorCode status = U_OK;
    UResourceBundle* b = ures_open(kPkg, "de_CH", &status);
    for (auto _ : state) {
        // Fresh on each pass, so that a warning or error from one lookup does not carry into the
        // next.
        UErrorCode s = U_OK;
        int32_t n = 0;
        benchmark::DoNotOptimize(ures_getStringByKeyWithFallback(b, "onlyRoot", &n, &s));
    }
    ures_close(b);
}
BENCHMARK(BM_StringByKeyWithFallbackToRoot);

void BM_KeyPath(benchmark::State& state) {
    UErrorCode status = U_OK;
    UResourceBundle* b = ures_open(kPkg, "de", &status);
    for (auto _ : state) {
        UErrorCode s = U_OK;
        int32_t n = 0;
        // The slashes separate nested keys, so one call goes down four levels.
        benchmark::DoNotOptimize(ures_getStringByKeyWithFallback(b, "NumberElements/latn/symbols/decimal", &n, &s));
    }
    ures_close(b);
}
BENCHMARK(BM_KeyPath);

void BM_GetByKeyFillIn(benchmark::State& state) {
    UErrorCode status = U_OK;
    UResourceBundle* b = ures_open(kPkg, "root", &status);
    UResourceBundle* fill = ures_getByKey(b, "types", nullptr, &status);
    for (auto _ : state) {
        // Passing the previous result as the fill-in reuses that object, so a single close after
        // the loop is enough.
        fill = ures_getByKey(b, "types", fill, &status);
        benchmark::DoNotOptimize(fill);
    }
    ures_close(fill);
    ures_close(b);
}
BENCHMARK(BM_GetByKeyFillIn);

void BM_AliasAcrossLocales(benchmark::State& state) {
    UErrorCode status = U_OK;
    UResourceBundle* b = ures_open(kPkg, "root", &status);
    for (auto _ : state) {
        UErrorCode s = U_OK;
        int32_t n = 0;
        benchmark::DoNotOptimize(ures_getStringByKey(b, "toOtherLocale", &n, &s));
    }
    ures_close(b);
}
BENCHMARK(BM_AliasAcrossLocales);

}  // namespace
