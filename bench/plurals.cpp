// Plural selection as formatters use it: one select per formatted number. The rule sets with
// the most rules (ar, cy) on integers, on short decimals, and on decimals with known visible
// fraction digits; en as the common case; and building the rules of a locale. One iteration
// selects one number, so the time per iteration is the cost per call.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "plurrule.h"

namespace {

std::unique_ptr<orv::PluralRules> rulesFor(const char* locale) {
    UErrorCode status = U_OK;
    return std::unique_ptr<orv::PluralRules>(orv::PluralRules::forLocale(orv::Locale(locale), status));
}

const std::vector<double>& integers() {
    static const std::vector<double> v = [] {
        std::mt19937 random(7);
        std::vector<double> out;
        for (int i = 0; i < 1024; ++i) out.push_back(double(random() % (i % 2 ? 200 : 1000000)));
        return out;
    }();
    return v;
}

// Amounts with one or two decimals, as prices and measurements are.
const std::vector<double>& decimals() {
    static const std::vector<double> v = [] {
        std::mt19937 random(11);
        std::vector<double> out;
        for (int i = 0; i < 1024; ++i) out.push_back(double(random() % 100000) / (i % 2 ? 10.0 : 100.0));
        return out;
    }();
    return v;
}

void selectDoubles(benchmark::State& state, const char* locale, const std::vector<double>& values) {
    std::unique_ptr<orv::PluralRules> rules = rulesFor(locale);
    size_t i = 0;
    for (auto _ : state) {
        orv::UnicodeString keyword = rules->select(values[i++ & 1023]);
        benchmark::DoNotOptimize(keyword);
    }
}

void BM_SelectArabicIntegers(benchmark::State& state) { selectDoubles(state, "ar", integers()); }
void BM_SelectArabicDecimals(benchmark::State& state) { selectDoubles(state, "ar", decimals()); }
void BM_SelectWelshIntegers(benchmark::State& state) { selectDoubles(state, "cy", integers()); }
void BM_SelectWelshDecimals(benchmark::State& state) { selectDoubles(state, "cy", decimals()); }
void BM_SelectEnglishIntegers(benchmark::State& state) { selectDoubles(state, "en", integers()); }
void BM_SelectRussianDecimals(benchmark::State& state) { selectDoubles(state, "ru", decimals()); }

// What a formatter passes: the value with the fraction digits it shows.
void BM_SelectArabicVisibleDigits(benchmark::State& state) {
    std::unique_ptr<orv::PluralRules> rules = rulesFor("ar");
    const std::vector<double>& values = decimals();
    size_t i = 0;
    for (auto _ : state) {
        orv::UnicodeString keyword = rules->select(values[i & 1023], int32_t(i & 1) + 1);
        ++i;
        benchmark::DoNotOptimize(keyword);
    }
}

// Doubles whose shortest form has 16 or 17 digits take the slower general conversion.
void BM_SelectArabicLongDecimals(benchmark::State& state) {
    std::unique_ptr<orv::PluralRules> rules = rulesFor("ar");
    std::vector<double> values;
    for (int i = 0; i < 1024; ++i) values.push_back(0.1 * i + 0.2);
    size_t i = 0;
    for (auto _ : state) {
        orv::UnicodeString keyword = rules->select(values[i++ & 1023]);
        benchmark::DoNotOptimize(keyword);
    }
}

void BM_ForLocaleArabic(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<orv::PluralRules> rules = rulesFor("ar");
        benchmark::DoNotOptimize(rules.get());
    }
}

}  // namespace

BENCHMARK(BM_SelectArabicIntegers);
BENCHMARK(BM_SelectArabicDecimals);
BENCHMARK(BM_SelectWelshIntegers);
BENCHMARK(BM_SelectWelshDecimals);
BENCHMARK(BM_SelectEnglishIntegers);
BENCHMARK(BM_SelectRussianDecimals);
BENCHMARK(BM_SelectArabicVisibleDigits);
BENCHMARK(BM_SelectArabicLongDecimals);
BENCHMARK(BM_ForLocaleArabic);
