// Double to DigitList to decimal text, as a formatter does it (shortest digits, rounding to
// three fraction digits, scientific string), beside the C library's "%.17g", which prints
// 17 digits without choosing the shortest. One iteration converts one double, so the time
// per iteration is the cost per number.
#include <benchmark/benchmark.h>

#include <math.h>
#include <stdio.h>

#include <random>
#include <vector>

#include "digitlst.h"

namespace {

// A mix of what formatting sees: amounts with two decimals, integers, and doubles of every
// magnitude with full significands.
const std::vector<double>& inputs() {
    static const std::vector<double> values = [] {
        std::mt19937_64 random(42);
        std::vector<double> v;
        for (int i = 0; i < 1024; ++i) {
            switch (i % 3) {
            case 0: v.push_back(double(random() % 10000000) / 100.0); break;
            case 1: v.push_back(double(random() % 1000000000)); break;
            default: {
                std::uniform_real_distribution<double> exponent(-20.0, 20.0);
                v.push_back((1.0 + double(random() % 1000000) / 1e6) * pow(10.0, exponent(random)));
            }
            }
        }
        return v;
    }();
    return values;
}

void BM_DigitListRoundedString(benchmark::State& state) {
    const std::vector<double>& values = inputs();
    size_t i = 0;
    char buffer[64];
    for (auto _ : state) {
        orv::DigitList d;
        d.set(values[i++ & 1023]);
        d.roundFixedPoint(3);
        UErrorCode status = U_OK;
        benchmark::DoNotOptimize(d.getDecimal(buffer, sizeof buffer, status));
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_DigitListRoundedString);

void BM_DigitListShortestString(benchmark::State& state) {
    const std::vector<double>& values = inputs();
    size_t i = 0;
    char buffer[64];
    for (auto _ : state) {
        orv::DigitList d;
        d.setShortest(values[i++ & 1023]);
        UErrorCode status = U_OK;
        benchmark::DoNotOptimize(d.getDecimal(buffer, sizeof buffer, status));
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_DigitListShortestString);

void BM_Snprintf17g(benchmark::State& state) {
    const std::vector<double>& values = inputs();
    size_t i = 0;
    char buffer[64];
    for (auto _ : state) {
        benchmark::DoNotOptimize(snprintf(buffer, sizeof buffer, "%.17g", values[i++ & 1023]));
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_Snprintf17g);

// The way back: decimal text (as parsing gathers it) to a double.
void BM_DigitListTextToDouble(benchmark::State& state) {
    const std::vector<double>& values = inputs();
    std::vector<orv::DigitList> lists(1024);
    std::vector<std::vector<char>> texts(1024);
    for (size_t k = 0; k < 1024; ++k) {
        lists[k].set(values[k]);
        char buffer[64];
        UErrorCode status = U_OK;
        int32_t n = lists[k].getDecimal(buffer, sizeof buffer, status);
        texts[k].assign(buffer, buffer + n + 1);
    }
    size_t i = 0;
    for (auto _ : state) {
        orv::DigitList d;
        UErrorCode status = U_OK;
        d.set(texts[i++ & 1023].data(), -1, status);
        benchmark::DoNotOptimize(d.getDouble());
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_DigitListTextToDouble);

}  // namespace
