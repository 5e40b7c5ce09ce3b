// Converter throughput over a 16 KiB text: the native UTF-8 and UTF-16 paths, and the iconv
// path for a single-byte (windows-1252) and a multi-byte (Shift_JIS) charset, each way.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ucnv.h"
#include "unistr.h"

namespace {

// Repeats the whole unit until the text has at least 8192 UTF-16 units (16 KiB). The 29-unit Latin
// sample is repeated 283 times and gives 8207 units. An empty sample would never reach the size.
std::vector<UChar> sampleText(const char* utf8Unit) {
    orv::UnicodeString unit = orv::UnicodeString::fromUTF8(utf8Unit);
    std::vector<UChar> text;
    while (text.size() < 16384 / sizeof(UChar)) {
        text.insert(text.end(), unit.getBuffer(), unit.getBuffer() + unit.length());
    }
    return text;
}

// Encodes the sample with the same converter first, so the timed loop decodes bytes that are valid
// in that charset.
void toUnicode(benchmark::State& state, const char* charset, const char* sample) {
    UErrorCode status = U_OK;
    UConverter* cnv = ucnv_open(charset, &status);
    const std::vector<UChar> text = sampleText(sample);
    // Four bytes per unit is ample for the charsets used here: UTF-8 needs at most three per
    // UTF-16 unit, the others at most two.
    std::string bytes(text.size() * 4, '\0');
    // The conversion runs before the resize and returns the length without the terminator, so the
    // string is cut to exactly the encoded bytes.
    bytes.resize(size_t(ucnv_fromUChars(cnv, &bytes[0], int32_t(bytes.size()), text.data(), int32_t(text.size()), &status)));
    // In these charsets a byte yields at most one UTF-16 unit, so the byte count plus one for the
    // NUL is enough.
    std::vector<UChar> out(bytes.size() + 1);
    for (auto _ : state) {
        UErrorCode st = U_OK;
        benchmark::DoNotOptimize(ucnv_toUChars(cnv, out.data(), int32_t(out.size()), bytes.data(), int32_t(bytes.size()), &st));
    }
    // Counts charset bytes, while fromUnicode counts UTF-16 bytes; each direction is measured by
    // its input. For windows-1252 the same 8207-unit text is 8207 bytes here and 16414 there, so
    // compare the two rates with that in mind.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    ucnv_close(cnv);
}

void fromUnicode(benchmark::State& state, const char* charset, const char* sample) {
    UErrorCode status = U_OK;
    UConverter* cnv = ucnv_open(charset, &status);
    const std::vector<UChar> text = sampleText(sample);
    std::string out(text.size() * 4, '\0');
    for (auto _ : state) {
        UErrorCode st = U_OK;
        benchmark::DoNotOptimize(ucnv_fromUChars(cnv, &out[0], int32_t(out.size()), text.data(), int32_t(text.size()), &st));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size() * sizeof(UChar)));
    ucnv_close(cnv);
}

// All characters of this sample exist in windows-1252, including the euro sign, so that conversion
// needs no substitution.
const char kLatin[] = "Der Zürcher Käse kostet 12 € ";
// Kanji and kana take two bytes in Shift_JIS and the ASCII part one, so the converter meets both
// lengths.
const char kJapanese[] = "日本語のテキスト、かな漢字 abc ";

void BM_ToUnicodeUTF8(benchmark::State& s) { toUnicode(s, "UTF-8", kLatin); }
void BM_ToUnicodeUTF16LE(benchmark::State& s) { toUnicode(s, "UTF-16LE", kJapanese); }
void BM_ToUnicodeWindows1252(benchmark::State& s) { toUnicode(s, "windows-1252", kLatin); }
void BM_ToUnicodeShiftJIS(benchmark::State& s) { toUnicode(s, "Shift_JIS", kJapanese); }
void BM_FromUnicodeUTF8(benchmark::State& s) { fromUnicode(s, "UTF-8", kLatin); }
void BM_FromUnicodeWindows1252(benchmark::State& s) { fromUnicode(s, "windows-1252", kLatin); }
void BM_FromUnicodeShiftJIS(benchmark::State& s) { fromUnicode(s, "Shift_JIS", kJapanese); }
BENCHMARK(BM_ToUnicodeUTF8);
BENCHMARK(BM_ToUnicodeUTF16LE);
BENCHMARK(BM_ToUnicodeWindows1252);
BENCHMARK(BM_ToUnicodeShiftJIS);
BENCHMARK(BM_FromUnicodeUTF8);
BENCHMARK(BM_FromUnicodeWindows1252);
BENCHMARK(BM_FromUnicodeShiftJIS);

// The conversion benchmarks open their converter outside the loop, so this cost does not show in
// their figures.
void BM_OpenClose(benchmark::State& state) {
    for (auto _ : state) {
        UErrorCode status = U_OK;
        UConverter* cnv = ucnv_open("windows-1252", &status);
        ucnv_close(cnv);
    }
}
BENCHMARK(BM_OpenClose);

}  // namespace
