// VTIMEZONE reading and writing of one zone with a long history (America/New_York: about 240
// transitions since 1883, written as some 130 components), and offset queries of a rule-based
// zone assembled from the compiled zone's own rules beside the compiled zone itself, over
// instants of the last 150 years and over present-day ones (which both answer from their final
// rules); compare BM_RuleBasedOffset/N with BM_CompiledOffset/N for the ratio.
#include <benchmark/benchmark.h>

#include <vector>

#include "rbtz.h"
#include "timezone.h"
#include "vtzone.h"

namespace {

const char16_t kZone[] = u"America/New_York";
const int kSteps = 4093;

orv::RuleBasedTimeZone* ruleBasedCopy(const orv::BasicTimeZone& zone) {
    UErrorCode status = U_OK;
    const int32_t n = zone.countTransitionRules(status);
    std::vector<const orv::TimeZoneRule*> rules(n > 0 ? n : 1);
    const orv::InitialTimeZoneRule* initial = nullptr;
    int32_t count = n;
    zone.getTimeZoneRules(initial, rules.data(), count, status);
    orv::UnicodeString id;
    orv::RuleBasedTimeZone* rbtz = new orv::RuleBasedTimeZone(zone.getID(id), initial->clone());
    for (int32_t i = 0; i < count; ++i) rbtz->addTransitionRule(rules[i]->clone(), status);
    rbtz->complete(status);
    return rbtz;
}

void BM_WriteWholeHistory(benchmark::State& state) {
    orv::VTimeZone* zone = orv::VTimeZone::createVTimeZoneByID(kZone);
    orv::UnicodeString text;
    for (auto _ : state) {
        UErrorCode status = U_OK;
        zone->write(text, status);
        benchmark::DoNotOptimize(text.length());
    }
    state.counters["units"] = text.length();
    delete zone;
}
BENCHMARK(BM_WriteWholeHistory);

void BM_ReadWholeHistory(benchmark::State& state) {
    orv::VTimeZone* zone = orv::VTimeZone::createVTimeZoneByID(kZone);
    orv::UnicodeString text;
    UErrorCode status = U_OK;
    zone->write(text, status);
    delete zone;
    for (auto _ : state) {
        status = U_OK;
        orv::VTimeZone* read = orv::VTimeZone::createVTimeZone(text, status);
        benchmark::DoNotOptimize(read);
        delete read;
    }
    if (U_FAILURE(status)) state.SkipWithError(u_errorName(status));
}
BENCHMARK(BM_ReadWholeHistory);

// Instants: arg 0 spreads them over 1875-2025, arg 1 over 2021 only.
double instant(int64_t range, int i) {
    const double start = range == 0 ? -2997907200000.0 : 1609459200000.0;
    const double span = range == 0 ? 4733510400000.0 : 31536000000.0;
    return start + span * (double)(i % kSteps) / kSteps;
}

void BM_CompiledOffset(benchmark::State& state) {
    orv::TimeZone* zone = orv::TimeZone::createTimeZone(kZone);
    int i = 0;
    for (auto _ : state) {
        UErrorCode status = U_OK;
        int32_t raw, dst;
        zone->getOffset(instant(state.range(0), i++), FALSE, raw, dst, status);
        benchmark::DoNotOptimize(raw + dst);
    }
    delete zone;
}
BENCHMARK(BM_CompiledOffset)->Arg(0)->Arg(1);

void BM_RuleBasedOffset(benchmark::State& state) {
    orv::BasicTimeZone* compiled = static_cast<orv::BasicTimeZone*>(orv::TimeZone::createTimeZone(kZone));
    orv::RuleBasedTimeZone* zone = ruleBasedCopy(*compiled);
    delete compiled;
    int i = 0;
    for (auto _ : state) {
        UErrorCode status = U_OK;
        int32_t raw, dst;
        zone->getOffset(instant(state.range(0), i++), FALSE, raw, dst, status);
        benchmark::DoNotOptimize(raw + dst);
    }
    delete zone;
}
BENCHMARK(BM_RuleBasedOffset)->Arg(0)->Arg(1);

}  // namespace
