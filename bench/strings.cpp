// String hot paths: UTF-8 <-> UTF-16 conversion (ASCII fast path against mixed text, with
// iconv as the system's reference), UnicodeString copies (inline vs heap, next to
// std::u16string, to judge plain copying against sharing), appends, search and comparison.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <random>
#include <string>
#include <vector>

#include "unistr.h"
#include "ustring.h"
#include "utf.h"

using orv::UnicodeString;

namespace {

// 1 MiB of UTF-8: kind 0 ASCII, 1 Latin text with accents, 2 CJK, 3 mixed with emoji.
const std::string& utf8Text(int kind) {
    // One slot per kind, filled on first use; an empty string means not built yet. kind indexes
    // the array directly, so it must be 0 to 3.
    static std::string texts[4];
    std::string& t = texts[kind];
    if (t.empty()) {
        std::mt19937 rng(uint32_t(kind) + 1);
        while (t.size() < (1u << 20)) {
            UChar32 c;
            // A percentage that picks the character class. Kind 0 draws it too but does not use
            // it.
            uint32_t r = rng() % 100;
            switch (kind) {
            // Printable ASCII, U+0020 to U+007E, one byte each.
            case 0: c = 0x20 + UChar32(rng() % 0x5f); break;
            // Nine in ten are a to z; the rest are U+00E0 to U+00FE, two bytes each.
            case 1: c = r < 90 ? 0x61 + UChar32(rng() % 26) : 0xe0 + UChar32(rng() % 0x1f); break;
            // One in ten is a space; the rest are U+4E00 to U+9DFF, three bytes each.
            case 2: c = r < 10 ? 0x20 : 0x4e00 + UChar32(rng() % 0x5000); break;
            // 60% ASCII letters, 35% Cyrillic U+0430 to U+044F, and 5% U+1F600 to U+1F63F, which
            // take four bytes in UTF-8 and a surrogate pair in UTF-16. This mix keeps switching
            // between sequence lengths.
            default: c = r < 60 ? 0x61 + UChar32(rng() % 26) : r < 95 ? 0x430 + UChar32(rng() % 32) : 0x1f600 + UChar32(rng() % 64); break;
            }
            // The macro does not check bounds; four bytes is the longest UTF-8 sequence, so any c
            // chosen above fits.
            uint8_t buf[4];
            int32_t n = 0;
            U8_APPEND_UNSAFE(buf, n, c);
            t.append(reinterpret_cast<char*>(buf), size_t(n));
        }
    }
    return t;
}

void BM_UTF8ToUTF16(benchmark::State& state) {
    const std::string& in = utf8Text(int(state.range(0)));
    // UTF-16 never needs more units than UTF-8 needs bytes: one to three bytes become one unit,
    // four become two. The extra unit leaves room for the terminator.
    std::vector<UChar> out(in.size() + 1);
    for (auto _ : state) {
        UErrorCode status = U_OK;
        int32_t n = 0;
        u_strFromUTF8(out.data(), int32_t(out.size()), &n, in.data(), int32_t(in.size()), &status);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
}
BENCHMARK(BM_UTF8ToUTF16)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->ArgName("ascii_latin_cjk_mixed");

void BM_UTF8ToUTF16_Iconv(benchmark::State& state) {
    const std::string& in = utf8Text(int(state.range(0)));
    std::vector<UChar> out(in.size() + 1);
    // Naming the byte order keeps iconv from writing a byte order mark.
    iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
    for (auto _ : state) {
        // iconv advances the pointers and lowers the counts, so all four are set again in each
        // iteration. The cast only satisfies its signature; the input is not written.
        char* src = const_cast<char*>(in.data());
        char* dst = reinterpret_cast<char*>(out.data());
        size_t inLeft = in.size(), outLeft = out.size() * 2;
        iconv(cd, &src, &inLeft, &dst, &outLeft);
        benchmark::DoNotOptimize(outLeft);
    }
    iconv_close(cd);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
}
BENCHMARK(BM_UTF8ToUTF16_Iconv)->Arg(0)->Arg(3)->ArgName("ascii_mixed");

void BM_UTF16ToUTF8(benchmark::State& state) {
    const std::string& in8 = utf8Text(int(state.range(0)));
    UnicodeString in = UnicodeString::fromUTF8(in8);
    // The input was made from in8, so converting back needs exactly its size, plus one for the
    // terminator.
    std::string out(in8.size() + 1, '\0');
    for (auto _ : state) {
        UErrorCode status = U_OK;
        int32_t n = 0;
        u_strToUTF8(&out[0], int32_t(out.size()), &n, in.getBuffer(), in.length(), &status);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in8.size()));
}
BENCHMARK(BM_UTF16ToUTF8)->Arg(0)->Arg(3)->ArgName("ascii_mixed");

// Copies: plain copying is the design; the inline buffer makes short copies allocation-free.
void BM_CopyUnicodeString(benchmark::State& state) {
    UnicodeString s(int32_t(state.range(0)), UChar32(0x61), int32_t(state.range(0)));
    for (auto _ : state) {
        UnicodeString copy(s);
        benchmark::DoNotOptimize(copy.getBuffer());
    }
}
BENCHMARK(BM_CopyUnicodeString)->Arg(8)->Arg(19)->Arg(20)->Arg(64)->Arg(1024);

// Uses the same lengths as BM_CopyUnicodeString, so the results can be read in pairs.
void BM_CopyU16String(benchmark::State& state) {
    std::u16string s(size_t(state.range(0)), u'a');
    for (auto _ : state) {
        std::u16string copy(s);
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_CopyU16String)->Arg(8)->Arg(19)->Arg(20)->Arg(64)->Arg(1024);

void BM_AppendUnits(benchmark::State& state) {
    for (auto _ : state) {
        // Starts empty in each iteration, so the cost of growing the buffer is part of the result.
        UnicodeString s;
        for (int i = 0; i < 1000; ++i) s.append(UChar(0x61 + i % 26));
        benchmark::DoNotOptimize(s.length());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 1000);
}
BENCHMARK(BM_AppendUnits);

void BM_IndexOf(benchmark::State& state) {
    UnicodeString hay = UnicodeString::fromUTF8(utf8Text(1).substr(0, 65536));
    // Placed at the very end, so that finding it means going through the whole text before it.
    hay.append(UnicodeString(u"needle"));
    UnicodeString needle(u"needle");
    for (auto _ : state) benchmark::DoNotOptimize(hay.indexOf(needle));
    state.SetBytesProcessed(int64_t(state.iterations()) * hay.length() * 2);
}
BENCHMARK(BM_IndexOf);

void BM_Compare(benchmark::State& state) {
    UnicodeString a = UnicodeString::fromUTF8(utf8Text(3).substr(0, 4096));
    // b is a with one unit more. The two differ only past the end of a, so a comparison has to run
    // through all of a before the length decides.
    UnicodeString b(a);
    b.append(UChar(0x41));
    const bool codePoint = state.range(0) != 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(codePoint ? a.compareCodePointOrder(b) : a.compare(b));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * a.length() * 2);
}
BENCHMARK(BM_Compare)->Arg(0)->Arg(1)->ArgName("codepoint");

}  // namespace
