// Costs of the value and output plumbing that every formatting call pays: building and reading
// a Formattable, copying one that owns a string, decimal text of numbers, and filling a C
// caller's buffer through UCharOutput (a result that fits is produced in place; one that does
// not moves to the heap).
#include <benchmark/benchmark.h>

#include "cbuffer.h"
#include "fmtable.h"
#include "fphdlimp.h"

namespace {

using orv::Formattable;

void BM_ConstructAndGetDouble(benchmark::State& state) {
    for (auto _ : state) {
        Formattable f(int64_t(1234567));
        UErrorCode status = U_OK;
        benchmark::DoNotOptimize(f.getDouble(status));
    }
}
BENCHMARK(BM_ConstructAndGetDouble);

void BM_CopyString(benchmark::State& state) {
    const Formattable source(orv::UnicodeString(u"a string argument of a message"));
    for (auto _ : state) {
        Formattable copy(source);
        benchmark::DoNotOptimize(&copy);
    }
}
BENCHMARK(BM_CopyString);

void BM_DecimalNumberOfDouble(benchmark::State& state) {
    for (auto _ : state) {
        Formattable f(1234.5678);
        UErrorCode status = U_OK;
        benchmark::DoNotOptimize(f.getDecimalNumber(status).data());
    }
}
BENCHMARK(BM_DecimalNumberOfDouble);

void BM_SetDecimalNumber(benchmark::State& state) {
    for (auto _ : state) {
        UErrorCode status = U_OK;
        Formattable f(orv::StringPiece("12345678901234567890.125"), status);
        benchmark::DoNotOptimize(f.getType());
    }
}
BENCHMARK(BM_SetDecimalNumber);

// state.range(0) units of output into a 64-unit buffer.
void BM_UCharOutput(benchmark::State& state) {
    UChar buffer[64];
    const orv::UnicodeString piece(u"0123456789");
    const int32_t pieces = int32_t(state.range(0)) / 10;
    for (auto _ : state) {
        UErrorCode status = U_OK;
        orv::UCharOutput out(buffer, 64, &status, orv::UCharOutput::kFormattedText);
        for (int32_t i = 0; i < pieces; ++i) out.string().append(piece);
        benchmark::DoNotOptimize(out.finish());
    }
}
BENCHMARK(BM_UCharOutput)->Arg(20)->Arg(60)->Arg(200);

void BM_IteratorHandler(benchmark::State& state) {
    orv::FieldPositionIterator it;
    for (auto _ : state) {
        UErrorCode status = U_OK;
        {
            orv::FieldPositionIteratorHandler handler(&it, status);
            for (int32_t i = 0; i < 8; ++i) handler.addAttribute(i, i * 2, i * 2 + 1);
        }
        benchmark::DoNotOptimize(&it);
    }
}
BENCHMARK(BM_IteratorHandler);

}  // namespace
