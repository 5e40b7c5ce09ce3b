// Locale ID costs: parsing into a Locale, copying one, the C normalisation, canonicalisation
// through the alias data, likely subtags both ways, and BCP 47 tags both ways. The data tables
// are loaded before timing (first calls outside the loops).
#include <benchmark/benchmark.h>

#include "locid.h"
#include "uloc.h"

namespace {

// The object lives inside the loop body, so its destruction is timed along with the parsing.
void BM_LocaleFromName(benchmark::State& state) {
    for (auto _ : state) {
        orv::Locale l("de_DE@collation=phonebook;currency=EUR");
        benchmark::DoNotOptimize(l.getName());
    }
}
BENCHMARK(BM_LocaleFromName);

void BM_LocaleCopy(benchmark::State& state) {
    // Parsed once outside the loop, so that only the copy is timed.
    const orv::Locale source("sr_Latn_RS@calendar=gregorian");
    for (auto _ : state) {
        orv::Locale copy(source);
        benchmark::DoNotOptimize(copy.getName());
    }
}
BENCHMARK(BM_LocaleCopy);

// The signature shared by the plain ID functions, which lets one runner time them all.
typedef int32_t (*IDFunction)(const char*, char*, int32_t, UErrorCode*);

// Status is reset in each iteration because a call that receives a failing status returns at once,
// and the loop would then time nothing. The check after the loop sees the last call's status,
// which speaks for the others since the input never changes.
void runID(benchmark::State& state, IDFunction f, const char* id) {
    char buffer[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_OK;
    f(id, buffer, int32_t(sizeof buffer), &status);  // loads the data
    for (auto _ : state) {
        status = U_OK;
        benchmark::DoNotOptimize(f(id, buffer, int32_t(sizeof buffer), &status));
    }
    if (U_FAILURE(status)) state.SkipWithError(u_errorName(status));
}

// The hyphen, the lower-case region and the capital in the keyword give the normalisation
// something to change.
void BM_GetName(benchmark::State& state) { runID(state, uloc_getName, "de-ch@Collation=phonebook"); }
BENCHMARK(BM_GetName);

void BM_CanonicalizePlain(benchmark::State& state) { runID(state, uloc_canonicalize, "de_CH"); }
BENCHMARK(BM_CanonicalizePlain);

// "iw" is the old code for Hebrew, replaced by "he", so this ID needs an alias replacement where
// "de_CH" does not.
void BM_CanonicalizeAlias(benchmark::State& state) { runID(state, uloc_canonicalize, "iw_IL"); }
BENCHMARK(BM_CanonicalizeAlias);

// Adds the script, giving "zh_Hant_TW", which is the input of the opposite benchmark below.
void BM_AddLikelySubtags(benchmark::State& state) { runID(state, uloc_addLikelySubtags, "zh_TW"); }
BENCHMARK(BM_AddLikelySubtags);

void BM_MinimizeSubtags(benchmark::State& state) { runID(state, uloc_minimizeSubtags, "zh_Hant_TW"); }
BENCHMARK(BM_MinimizeSubtags);

// Has its own loop because the extra parsed-length argument does not fit IDFunction. The tag
// becomes "de_CH@calendar=gregorian;collation=phonebook".
void BM_ForLanguageTag(benchmark::State& state) {
    char buffer[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_OK;
    int32_t parsed = 0;
    const char* tag = "de-CH-u-ca-gregory-co-phonebk";
    uloc_forLanguageTag(tag, buffer, int32_t(sizeof buffer), &parsed, &status);
    for (auto _ : state) {
        status = U_OK;
        benchmark::DoNotOptimize(uloc_forLanguageTag(tag, buffer, int32_t(sizeof buffer), &parsed, &status));
    }
    if (U_FAILURE(status)) state.SkipWithError(u_errorName(status));
}
BENCHMARK(BM_ForLanguageTag);

void BM_ToLanguageTag(benchmark::State& state) {
    char buffer[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_OK;
    const char* id = "de_CH@calendar=gregorian;collation=phonebook";
    // An untimed first call, as in runID. The false argument asks for lenient rather than strict
    // conversion.
    uloc_toLanguageTag(id, buffer, int32_t(sizeof buffer), false, &status);
    for (auto _ : state) {
        status = U_OK;
        benchmark::DoNotOptimize(uloc_toLanguageTag(id, buffer, int32_t(sizeof buffer), false, &status));
    }
    if (U_FAILURE(status)) state.SkipWithError(u_errorName(status));
}
BENCHMARK(BM_ToLanguageTag);

void BM_GetDefault(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(uloc_getDefault());
}
BENCHMARK(BM_GetDefault);

}  // namespace
