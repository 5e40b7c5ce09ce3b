// Character property lookups: u_charType over mixed text (ASCII, Latin-1, Greek, CJK, Arabic,
// supplementary emoji), a binary property, names in both directions, and the range
// enumeration that building a set for \p{L} performs.
#include <benchmark/benchmark.h>

#include <vector>

#include "uchar.h"
#include "uscript.h"

namespace {

// Twenty code points repeated 500 times give 10000, the same count as the ASCII benchmark uses.
// They are stored already decoded, so no UTF-16 handling is timed.
std::vector<UChar32> mixedText() {
    const UChar32 pieces[] = {0x48, 0x65, 0x6C, 0x6C, 0x6F, 0x20, 0xE9, 0x3B1, 0x3B2, 0x4E2D,
                              0x6587, 0x627, 0x644, 0x1F600, 0x31, 0x2C, 0x20, 0x10400, 0xAC00, 0x2014};
    std::vector<UChar32> text;
    for (int i = 0; i < 500; ++i) text.insert(text.end(), std::begin(pieces), std::end(pieces));
    return text;
}

void BM_CharTypeMixed(benchmark::State& state) {
    std::vector<UChar32> text = mixedText();
    for (auto _ : state) {
        int32_t sum = 0;
        for (UChar32 c : text) sum += u_charType(c);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CharTypeMixed);

void BM_CharTypeAscii(benchmark::State& state) {
    std::vector<UChar32> text;
    // Cycles through the 95 printable ASCII characters, 0x20 to 0x7E.
    for (int i = 0; i < 10000; ++i) text.push_back(0x20 + i % 95);
    for (auto _ : state) {
        int32_t sum = 0;
        // Summing the results makes each lookup count towards a value that is used.
        for (UChar32 c : text) sum += u_charType(c);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CharTypeAscii);

void BM_BinaryPropertyMixed(benchmark::State& state) {
    std::vector<UChar32> text = mixedText();
    for (auto _ : state) {
        int32_t sum = 0;
        // The property result is 0 or 1, so the sum is the number of alphabetic code points.
        for (UChar32 c : text) sum += u_hasBinaryProperty(c, UCHAR_ALPHABETIC);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_BinaryPropertyMixed);

void BM_CharName(benchmark::State& state) {
    char buffer[128];
    UChar32 c = 0;
    for (auto _ : state) {
        UErrorCode status = U_OK;
        // Walks 0x20 to 0x301F and wraps: c = 0x3000 gives 0x20 again. The extended choice also
        // yields a bracketed label for code points with no regular name, such as controls.
        benchmark::DoNotOptimize(u_charName(0x20 + c % 0x3000, U_EXTENDED_CHAR_NAME, buffer, 128, &status));
        ++c;
    }
}
BENCHMARK(BM_CharName);

void BM_CharFromName(benchmark::State& state) {
    // The Hangul and CJK names follow from the code point by rule, the ordinary names need a table
    // search, and the last is a form that only the extended name choice accepts. The reported time
    // is an average over these.
    const char* names[] = {"LATIN SMALL LETTER A", "GREEK CAPITAL LETTER OMEGA", "HANGUL SYLLABLE GAG",
                           "CJK UNIFIED IDEOGRAPH-4E00", "SNOWMAN", "<control-0009>"};
    UErrorCode warm = U_OK;
    u_charFromName(U_EXTENDED_CHAR_NAME, names[0], &warm);  // builds the lookup index
    size_t i = 0;
    for (auto _ : state) {
        UErrorCode status = U_OK;
        // The 6 must match the number of entries in names, or the index would leave the array or
        // skip some.
        benchmark::DoNotOptimize(u_charFromName(U_EXTENDED_CHAR_NAME, names[i++ % 6], &status));
    }
}
BENCHMARK(BM_CharFromName);

// Counts the ranges reported by the enumeration. The callback type passes context as const, but
// both callers hand in a plain int32_t, so casting the const away and writing is valid. Returning
// TRUE asks for the enumeration to go on.
UBool countRange(const void* context, UChar32, UChar32, int32_t) {
    ++*static_cast<int32_t*>(const_cast<void*>(context));
    return TRUE;
}

void BM_LetterRanges(benchmark::State& state) {
    for (auto _ : state) {
        // Starts from zero in each pass, so the count is for one enumeration.
        int32_t ranges = 0;
        UErrorCode status = U_OK;
        // The mask form matches several categories in one enumeration: U_GC_L_MASK combines the
        // bits of Lu, Ll, Lt, Lm and Lo.
        uprv_enumPropertyValueRanges(UCHAR_GENERAL_CATEGORY_MASK, static_cast<int32_t>(U_GC_L_MASK),
                                     countRange, &ranges, &status);
        benchmark::DoNotOptimize(ranges);
    }
}
BENCHMARK(BM_LetterRanges);

void BM_ScriptRanges(benchmark::State& state) {
    for (auto _ : state) {
        int32_t ranges = 0;
        UErrorCode status = U_OK;
        // Here the value is a single script code to be equal to, not a set of bits as in
        // BM_LetterRanges.
        uprv_enumPropertyValueRanges(UCHAR_SCRIPT, USCRIPT_LATIN, countRange, &ranges, &status);
        benchmark::DoNotOptimize(ranges);
    }
}
BENCHMARK(BM_ScriptRanges);

}  // namespace
