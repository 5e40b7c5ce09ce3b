// Setting a time and reading every field, for each calendar system, beside the Gregorian
// calendar (the first line). Instants step through several years in UTC so that month
// lengths, leap years and, for the astronomical calendars, fresh cache keys all come up; the
// caches are warm after the first pass, which is how a formatter sees them. Each line reports
// its cost relative to the Gregorian figure in the counter "vsGregorian".
#include <benchmark/benchmark.h>

#include <chrono>

#include "calendar.h"
#include "simpletz.h"

namespace {

const double kStart = 1609459200000.0;      // 2021-01-01T00:00Z
const double kStep = 86400000.0 * 3 + 3600000.0 * 5 + 1234;  // a little over three days
const int kSteps = 2000;                    // about 17 years

const char* const kLocales[] = {
    "@calendar=gregorian", "@calendar=buddhist",      "@calendar=roc",      "@calendar=japanese",
    "@calendar=persian",   "@calendar=islamic-civil", "@calendar=islamic",  "@calendar=hebrew",
    "@calendar=indian",    "@calendar=coptic",        "@calendar=ethiopic", "@calendar=chinese",
};

double gGregorianNs = 0;  // ns per operation of the first benchmark, for the ratio

orv::Calendar* makeCalendar(const char* locale, UErrorCode& status) {
    return orv::Calendar::createInstance(new orv::SimpleTimeZone(0, orv::UnicodeString(u"UTC")),
                                         orv::Locale(locale), status);
}

void BM_SetTimeAllFields(benchmark::State& state) {
    const char* locale = kLocales[state.range(0)];
    UErrorCode status = U_OK;
    orv::Calendar* cal = makeCalendar(locale, status);
    if (cal == nullptr || U_FAILURE(status)) {
        delete cal;
        state.SkipWithError(u_errorName(status));
        return;
    }
    state.SetLabel(cal->getType());
    // One untimed pass fills the process-wide caches of the astronomical calendars.
    for (int i = 0; i < kSteps; ++i) {
        cal->setTime(kStart + kStep * i, status);
        (void)cal->get(UCAL_DATE, status);
    }
    int i = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        cal->setTime(kStart + kStep * (i++ % kSteps), status);
        int32_t sum = 0;
        for (int f = 0; f < UCAL_FIELD_COUNT; ++f) sum += cal->get((UCalendarDateFields)f, status);
        benchmark::DoNotOptimize(sum);
    }
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count() /
        (state.iterations() ? (double)state.iterations() : 1.0);
    if (state.range(0) == 0) gGregorianNs = ns;
    if (gGregorianNs > 0) state.counters["vsGregorian"] = ns / gGregorianNs;
    if (U_FAILURE(status)) state.SkipWithError(u_errorName(status));
    delete cal;
}
BENCHMARK(BM_SetTimeAllFields)->DenseRange(0, (int)(sizeof kLocales / sizeof kLocales[0]) - 1);

}  // namespace
