// Cost of a time scale conversion each way: a range check and one multiplication or one
// rounded division. Values sweep a window so that the branch predictor sees both signs.
#include <benchmark/benchmark.h>

#include "utmscale.h"

namespace {

void BM_FromInt64(benchmark::State& state) {
    const UDateTimeScale scale = UDateTimeScale(state.range(0));
    int64_t value = -1000;
    for (auto _ : state) {
        UErrorCode status = U_OK;
        benchmark::DoNotOptimize(utmscale_fromInt64(value, scale, &status));
        value = value < 1000 ? value + 7 : -1000;
    }
}
BENCHMARK(BM_FromInt64)->Arg(TIMESCALE_MS_1970)->Arg(TIMESCALE_DAYS_1899);

void BM_ToInt64(benchmark::State& state) {
    const UDateTimeScale scale = UDateTimeScale(state.range(0));
    // Around the 1970 epoch and around universal zero, both rounding directions.
    const int64_t centres[2] = {621355968000000000, 0};
    int64_t delta = -100000;
    int which = 0;
    for (auto _ : state) {
        UErrorCode status = U_OK;
        benchmark::DoNotOptimize(utmscale_toInt64(centres[which] + delta, scale, &status));
        delta = delta < 100000 ? delta + 4999 : -100000;
        which ^= 1;
    }
}
BENCHMARK(BM_ToInt64)->Arg(TIMESCALE_MS_1970)->Arg(TIMESCALE_DAYS_1899)->Arg(TIMESCALE_TICKS_0001);

// A whole scale-to-scale change, as the command-line tool does it.
void BM_MillisecondsToSeconds(benchmark::State& state) {
    int64_t value = 1600000000000;
    for (auto _ : state) {
        UErrorCode status = U_OK;
        const int64_t universal = utmscale_fromInt64(value, TIMESCALE_MS_1970, &status);
        benchmark::DoNotOptimize(utmscale_toInt64(universal, TIMESCALE_SECONDS_1970, &status));
        ++value;
    }
}
BENCHMARK(BM_MillisecondsToSeconds);

}  // namespace
