// Zone offsets and calendar fields against the C library: TimeZone::getOffset for a zone with
// daylight rules (America/New_York, present-day instants, answered by its final rule) and
// Calendar::setTime + get of every field, each beside localtime_r with TZ set to the same zone.
// The instants step through a year so that both sides see standard and daylight time; the
// peer of the field benchmark is the same localtime_r call, which also computes the fields.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <time.h>


#include "gregocal.h"
#include "timezone.h"

namespace {

const char kZone[] = "America/New_York";
const double kStart = 1609459200000.0;  // 2021-01-01T00:00Z
const double kStep = 3600000.0 * 7 + 1234;  // about a third of a day, drifting through the hours
const int kSteps = 1251;                  // a year's worth

void BM_TimeZoneGetOffset(benchmark::State& state) {
    orv::TimeZone* zone = orv::TimeZone::createTimeZone(orv::UnicodeString(kZone));
    int i = 0;
    for (auto _ : state) {
        UErrorCode status = U_OK;
        int32_t raw, dst;
        zone->getOffset(kStart + kStep * (i++ % kSteps), FALSE, raw, dst, status);
        benchmark::DoNotOptimize(raw + dst);
    }
    delete zone;
}
BENCHMARK(BM_TimeZoneGetOffset);

void BM_LocaltimeOffset(benchmark::State& state) {
    setenv("TZ", kZone, 1);
    tzset();
    int i = 0;
    for (auto _ : state) {
        time_t t = (time_t)((kStart + kStep * (i++ % kSteps)) / 1000);
        struct tm tm;
        localtime_r(&t, &tm);
        benchmark::DoNotOptimize(tm.tm_gmtoff);
    }
}
BENCHMARK(BM_LocaltimeOffset);

void BM_CalendarAllFields(benchmark::State& state) {
    UErrorCode status = U_OK;
    orv::GregorianCalendar cal(orv::TimeZone::createTimeZone(orv::UnicodeString(kZone)), orv::Locale("en_US"),
                               status);
    int i = 0;
    for (auto _ : state) {
        status = U_OK;
        cal.setTime(kStart + kStep * (i++ % kSteps), status);
        int32_t sum = 0;
        for (int f = 0; f < UCAL_FIELD_COUNT; ++f) sum += cal.get((UCalendarDateFields)f, status);
        benchmark::DoNotOptimize(sum);
    }
    if (U_FAILURE(status)) state.SkipWithError(u_errorName(status));
}
BENCHMARK(BM_CalendarAllFields);

}  // namespace
