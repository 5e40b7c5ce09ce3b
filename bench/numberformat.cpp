// The C interface in a loop, as a C program formats and reads numbers: unum_formatDouble and
// unum_parseDouble with the decimal formats of en and de, beside the C library's snprintf
// ("%.3f", the same three fraction digits; no grouping) and strtod. One iteration handles one
// number. The parse inputs are the formatted texts, so both sides read what they wrote.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "unum.h"

namespace {

const double kDoubles[] = {1234567.891, 0.5, 42.0, 98765.432, 3.142, 100.0, 7.0e6, 0.01};
const char* const kLocales[] = {"en", "de"};

UNumberFormat* open(int64_t locale) {
    UErrorCode status = U_OK;
    return unum_open(UNUM_DECIMAL, nullptr, 0, kLocales[locale], nullptr, &status);
}

void BM_UnumFormatDouble(benchmark::State& state) {
    UNumberFormat* f = open(state.range(0));
    UChar buffer[64];
    size_t i = 0;
    for (auto _ : state) {
        UErrorCode status = U_OK;
        benchmark::DoNotOptimize(unum_formatDouble(f, kDoubles[i++ & 7], buffer, 64, nullptr, &status));
    }
    unum_close(f);
    state.SetLabel(kLocales[state.range(0)]);
}
BENCHMARK(BM_UnumFormatDouble)->Arg(0)->Arg(1);

void BM_SnprintfDouble(benchmark::State& state) {
    char buffer[64];
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(snprintf(buffer, sizeof buffer, "%.3f", kDoubles[i++ & 7]));
}
BENCHMARK(BM_SnprintfDouble);

void BM_UnumParseDouble(benchmark::State& state) {
    UNumberFormat* f = open(state.range(0));
    std::vector<std::vector<UChar>> texts;
    for (double d : kDoubles) {
        UChar buffer[64];
        UErrorCode status = U_OK;
        int32_t n = unum_formatDouble(f, d, buffer, 64, nullptr, &status);
        texts.emplace_back(buffer, buffer + n + 1);
    }
    size_t i = 0;
    for (auto _ : state) {
        UErrorCode status = U_OK;
        benchmark::DoNotOptimize(unum_parseDouble(f, texts[i++ & 7].data(), -1, nullptr, &status));
    }
    unum_close(f);
    state.SetLabel(kLocales[state.range(0)]);
}
BENCHMARK(BM_UnumParseDouble)->Arg(0)->Arg(1);

void BM_Strtod(benchmark::State& state) {
    std::vector<std::string> texts;
    for (double d : kDoubles) {
        char buffer[64];
        snprintf(buffer, sizeof buffer, "%.3f", d);
        texts.emplace_back(buffer);
    }
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(strtod(texts[i++ & 7].c_str(), nullptr));
}
BENCHMARK(BM_Strtod);

}  // namespace
