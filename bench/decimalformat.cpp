// Decimal formatting against the C library: a double with "#,##0.00" (peer snprintf "%.2f",
// and "%'.2f" under en_US.UTF-8 for the grouped form) and a 64-bit integer with the locale's
// default decimal pattern (peer snprintf "%lld"). Each result is produced into a reused
// string, as a formatting loop would. Without an installed en_US.UTF-8, make one with
// `localedef -i en_US -f UTF-8 DIR/en_US.UTF-8` and run with LOCPATH=DIR.
#include <benchmark/benchmark.h>
#include <locale.h>
#include <stdio.h>

#include "decimfmt.h"
#include "ures.h"

namespace {

using orv::DecimalFormat;
using orv::DecimalFormatSymbols;
using orv::Locale;
using orv::UnicodeString;

const double kDoubles[] = {1234567.891, 0.5, 42.0, 98765.4321, 3.14159, 100.0, 7.0e6, 0.01};
const int64_t kLongs[] = {1234567, 42, 9876543210LL, -17, 100, 65536, 7000000, 1};

DecimalFormat* grouped() {
    UErrorCode status = U_OK;
    return new DecimalFormat(UnicodeString(u"#,##0.00"), new DecimalFormatSymbols(Locale("en_US"), status), status);
}

DecimalFormat* localeDefault() {
    UErrorCode status = U_OK;
    UResourceBundle* bundle = ures_open(nullptr, "en_US", &status);
    int32_t length = 0;
    const UChar* pattern =
        ures_getStringByKeyWithFallback(bundle, "NumberElements/latn/patterns/decimalFormat", &length, &status);
    UnicodeString p(pattern, length);
    ures_close(bundle);
    return new DecimalFormat(p, new DecimalFormatSymbols(Locale("en_US"), status), status);
}

void BM_FormatDouble(benchmark::State& state) {
    DecimalFormat* f = grouped();
    UnicodeString out;
    size_t i = 0;
    for (auto _ : state) {
        out.remove();
        f->format(kDoubles[i++ & 7], out);
        benchmark::DoNotOptimize(out.getBuffer());
    }
    delete f;
}
BENCHMARK(BM_FormatDouble);

void BM_SnprintfDouble(benchmark::State& state) {
    char buffer[64];
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(snprintf(buffer, sizeof buffer, "%.2f", kDoubles[i++ & 7]));
    }
}
BENCHMARK(BM_SnprintfDouble);

void BM_SnprintfDoubleGrouped(benchmark::State& state) {
    if (setlocale(LC_NUMERIC, "en_US.UTF-8") == nullptr) {
        state.SkipWithError("en_US.UTF-8 is not installed");
        return;
    }
    char buffer[64];
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(snprintf(buffer, sizeof buffer, "%'.2f", kDoubles[i++ & 7]));
    }
    setlocale(LC_NUMERIC, "C");
}
BENCHMARK(BM_SnprintfDoubleGrouped);

void BM_FormatInt64(benchmark::State& state) {
    DecimalFormat* f = localeDefault();
    UnicodeString out;
    size_t i = 0;
    for (auto _ : state) {
        out.remove();
        f->format(kLongs[i++ & 7], out);
        benchmark::DoNotOptimize(out.getBuffer());
    }
    delete f;
}
BENCHMARK(BM_FormatInt64);

void BM_SnprintfInt64(benchmark::State& state) {
    char buffer[64];
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(kLongs[i++ & 7])));
    }
}
BENCHMARK(BM_SnprintfInt64);

void BM_FormatDoubleWithFields(benchmark::State& state) {
    DecimalFormat* f = grouped();
    UnicodeString out;
    size_t i = 0;
    for (auto _ : state) {
        out.remove();
        UErrorCode status = U_OK;
        orv::FieldPositionIterator it;
        f->format(kDoubles[i++ & 7], out, &it, status);
        benchmark::DoNotOptimize(out.getBuffer());
    }
    delete f;
}
BENCHMARK(BM_FormatDoubleWithFields);

}  // namespace
