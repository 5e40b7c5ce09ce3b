// Throughput of string case mapping and case-insensitive comparison over ASCII text and over
// mixed text (Latin with accents, Greek with final sigma, Cyrillic, German sharp s, CJK and
// supplementary letters). Bytes are counted as UTF-16 source bytes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ustrcase.h"

namespace {

// Appends whole pieces, so the result can exceed units by less than one piece and never ends
// inside a surrogate pair. The piece must not be empty, or the loop would not end.
std::u16string repeat(const std::u16string& piece, size_t units) {
    std::u16string s;
    while (s.size() < units) s += piece;
    return s;
}

const std::u16string& asciiText() {
    static const std::u16string s =
        repeat(u"The Quick Brown Fox Jumps Over The Lazy Dog, 1234567890 times; SHOUTING and whispering. ", 64 * 1024);
    return s;
}

const std::u16string& mixedText() {
    // The sample holds letters whose mapping changes the length (sharp s to SS, the fi ligature
    // U+FB01 to FI), a word-final sigma, whose lowercase depends on its neighbours, and the pair
    // U+10400/U+10428, which takes two units each.
    static const std::u16string s = repeat(
        u"Stra\u00DFe M\u00DCNCHEN \u00C9t\u00E9 \u0391\u0398\u0397\u039D\u0391\u03A3 \u03BB\u03CC\u03B3\u03BF\u03C2 "
        u"\u041C\u041E\u0421\u041A\u0412\u0410 \u043F\u0440\u0438\u0432\u0435\u0442 \u0130stanbul \u6771\u4EAC "
        u"\U00010400\U00010428 \uFB01ne ",
        64 * 1024);
    return s;
}

// The common shape that lets runMapping time all three operations. The wrappers below fill in the
// argument that differs: a locale for lower and upper, an options word for folding.
typedef int32_t MapFunction(UChar*, int32_t, const UChar*, int32_t, UErrorCode*);

int32_t lower(UChar* d, int32_t c, const UChar* s, int32_t n, UErrorCode* e) { return u_strToLower(d, c, s, n, "", e); }
int32_t upper(UChar* d, int32_t c, const UChar* s, int32_t n, UErrorCode* e) { return u_strToUpper(d, c, s, n, "", e); }
int32_t fold(UChar* d, int32_t c, const UChar* s, int32_t n, UErrorCode* e) { return u_strFoldCase(d, c, s, n, 0, e); }

void runMapping(benchmark::State& state, MapFunction* f, const std::u16string& text) {
    // Full case mapping turns one UTF-16 unit into at most three, and one more leaves room for the
    // terminating NUL, so no mapping here runs out of space.
    std::vector<UChar> out(text.size() * 3 + 1);
    const UChar* src = reinterpret_cast<const UChar*>(text.data());
    for (auto _ : state) {
        UErrorCode status = U_OK;
        benchmark::DoNotOptimize(f(out.data(), int32_t(out.size()), src, int32_t(text.size()), &status));
        // Makes the compiler treat the contents of out as observed, so the writes count as needed
        // work.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size() * sizeof(UChar)));
}

// The text is an argument, so it is built before runMapping enters its timed loop.
void BM_ToLowerAscii(benchmark::State& state) { runMapping(state, lower, asciiText()); }
void BM_ToLowerMixed(benchmark::State& state) { runMapping(state, lower, mixedText()); }
void BM_ToUpperAscii(benchmark::State& state) { runMapping(state, upper, asciiText()); }
void BM_ToUpperMixed(benchmark::State& state) { runMapping(state, upper, mixedText()); }
void BM_FoldCaseAscii(benchmark::State& state) { runMapping(state, fold, asciiText()); }
void BM_FoldCaseMixed(benchmark::State& state) { runMapping(state, fold, mixedText()); }

// Compares the text with its uppercase form, so that every code point is folded on both sides.
void runCompare(benchmark::State& state, const std::u16string& text) {
    std::vector<UChar> other(text.size() * 3 + 1);
    UErrorCode status = U_OK;
    // Done once, outside the timing. n is the real length of the uppercase form, which can exceed
    // that of the source, as SS does for one sharp s.
    int32_t n = u_strToUpper(other.data(), int32_t(other.size()), reinterpret_cast<const UChar*>(text.data()),
                             int32_t(text.size()), "", &status);
    for (auto _ : state) {
        status = U_OK;
        // Both sides fold to the same text (sharp s and SS both become ss), so the comparison has
        // to run to the end instead of stopping at an early difference.
        benchmark::DoNotOptimize(u_strCaseCompare(reinterpret_cast<const UChar*>(text.data()), int32_t(text.size()),
                                                  other.data(), n, 0, &status));
    }
    // Counts the bytes of text alone, not those of the uppercase side, although both are read.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size() * sizeof(UChar)));
}

void BM_CaseCompareAscii(benchmark::State& state) { runCompare(state, asciiText()); }
void BM_CaseCompareMixed(benchmark::State& state) { runCompare(state, mixedText()); }

}  // namespace

// Registration order is the order in which the benchmarks run and are reported.
BENCHMARK(BM_ToLowerAscii);
BENCHMARK(BM_ToLowerMixed);
BENCHMARK(BM_ToUpperAscii);
BENCHMARK(BM_ToUpperMixed);
BENCHMARK(BM_FoldCaseAscii);
BENCHMARK(BM_FoldCaseMixed);
BENCHMARK(BM_CaseCompareAscii);
BENCHMARK(BM_CaseCompareMixed);
