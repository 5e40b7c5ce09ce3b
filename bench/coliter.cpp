// Collation element iteration over the root: Latin-1, mixed European and CJK text, forwards
// and backwards, reported per character (items = UTF-16 units).
#include <benchmark/benchmark.h>

#include <string>

#include "ucol_imp.h"
#include "ucoleitr.h"

namespace {

// Times a full walk over the collation elements of a text. The benchmark's argument selects one of
// three strings, which are built together on the first call of text(), and both directions share
// iterate(), which opens one iterator and reuses it for every pass.
std::u16string repeat(const std::u16string& s, size_t units) {
    std::u16string out;
    while (out.size() < units) out += s;
    return out;
}

const std::u16string& text(int kind) {
    static const std::u16string kLatin1 = repeat(u"The quick brown fox jumps over the lazy dog; caf\u00E9, na\u00EFve, \u00C5ngstr\u00F6m. ", 4096);
    static const std::u16string kEuropean = repeat(
        u"Stra\u00DFe \u017Ciemia \u0160koda \u00C6ble \u0396\u03C9\u03AE \u041C\u043E\u0441\u043A\u0432\u0430 "
        u"\u0130stanbul \u0163ar\u0103 ", 4096);
    static const std::u16string kCJK = repeat(u"\u65E5\u672C\u8A9E\u306E\u6587\u7AE0\u3068\u4E2D\u6587\u5B57\uD55C\uAD6D\uC5B4 ", 4096);
    // Any kind other than 0 or 1 selects the CJK text.
    return kind == 0 ? kLatin1 : kind == 1 ? kEuropean : kCJK;
}

void iterate(benchmark::State& state, bool backwards) {
    UErrorCode status = U_OK;
    const UCollator* root = ucol_initUCA(&status);
    const std::u16string& t = text((int)state.range(0));
    UCollationElements* e = ucol_openElements(root, (const UChar*)t.data(), (int32_t)t.size(), &status);
    for (auto _ : state) {
        // The previous pass left the iterator at one end of the text. After a reset, ucol_next
        // starts from the beginning and ucol_previous from the end.
        ucol_reset(e);
        // Unsigned, so that the sum may wrap without undefined behaviour.
        uint32_t sum = 0;
        int32_t ce;
        while ((ce = backwards ? ucol_previous(e, &status) : ucol_next(e, &status)) != COLL_NULLORDER) sum += (uint32_t)ce;
        benchmark::DoNotOptimize(sum);
    }
    ucol_closeElements(e);
    state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)t.size());
    // The inverted rate is seconds per UTF-16 unit, which the library prints with a suffix, such
    // as 5n for five nanoseconds.
    state.counters["ns/char"] = benchmark::Counter((double)t.size(), benchmark::Counter::kIsIterationInvariantRate |
                                                                         benchmark::Counter::kInvert);
}

void BM_Forward(benchmark::State& state) { iterate(state, false); }
void BM_Backward(benchmark::State& state) { iterate(state, true); }

}  // namespace

// 0: Latin-1, 1: mixed European, 2: CJK.
BENCHMARK(BM_Forward)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_Backward)->Arg(0)->Arg(1)->Arg(2);
