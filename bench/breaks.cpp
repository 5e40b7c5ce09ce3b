// Boundary iteration throughput (bytes of UTF-16 per second): words and grapheme clusters over
// English prose and over mixed-script text with emoji, forwards and backwards; isBoundary at
// increasing offsets (the pattern of collation search); titlecasing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "brkiter.h"
#include "locid.h"
#include "ustrcase.h"

using orv::BreakIterator;
using orv::UnicodeString;

namespace {

// Times boundary analysis over two long texts, each built on first use and then shared by the
// benchmarks that need it. A benchmark gets its own iterator from make() before its timed loop, so
// creating one is not measured, and each timed pass covers the whole text. The walking benchmarks
// attach the text with setText() first, while the titling one hands text and iterator together to
// u_strToTitle. Results go to DoNotOptimize so that the compiler cannot drop the work.
UnicodeString repeat(const char16_t* piece, int32_t length) {
    // Only whole copies of the piece are appended, so the result may run past length: the 89-unit
    // English sentence needs 737 copies to reach 65536 and ends at 65593 units. The piece must not
    // be empty, or the loop would not end.
    UnicodeString s;
    while (s.length() < length) s.append(UnicodeString(piece));
    return s;
}

const UnicodeString& english() {
    static const UnicodeString s = repeat(
        u"The quick brown fox, who can't sit still, jumps over 3.14 lazy dogs (e.g. Rex and Fido). ", 1 << 16);
    return s;
}

const UnicodeString& mixed() {
    // The emoji family is eight UTF-16 units joined by U+200D but one grapheme cluster; the flag
    // pair and the e with its combining accent are one cluster each.
    static const UnicodeString s = repeat(
        u"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8 \u05E9\u05DC\u05D5\u05DD \u0928\u092E\u0938\u094D\u0924\u0947 "
        u"\U0001F468\u200D\U0001F469\u200D\U0001F467 \U0001F1E9\U0001F1EA caf\u0065\u0301 ",
        1 << 16);
    return s;
}

std::unique_ptr<BreakIterator> make(bool words) {
    UErrorCode status = U_OK;
    return std::unique_ptr<BreakIterator>(words ? BreakIterator::createWordInstance(orv::Locale::getEnglish(), status)
                                                : BreakIterator::createCharacterInstance(orv::Locale::getEnglish(), status));
}

void forward(benchmark::State& state, bool words, const UnicodeString& text) {
    auto bi = make(words);
    bi->setText(text);
    for (auto _ : state) {
        int32_t n = 0;
        // first() returns offset 0, so n counts the start of the text as well as its end.
        for (int32_t b = bi->first(); b != BreakIterator::DONE; b = bi->next()) ++n;
        benchmark::DoNotOptimize(n);
    }
    // length() counts 16-bit units, hence the factor 2. The cast makes the product 64-bit: at
    // 131186 bytes a pass, 32 bits would overflow after about 16,370 passes.
    state.SetBytesProcessed(int64_t(state.iterations()) * text.length() * 2);
}

void backward(benchmark::State& state, bool words, const UnicodeString& text) {
    auto bi = make(words);
    bi->setText(text);
    for (auto _ : state) {
        int32_t n = 0;
        for (int32_t b = bi->last(); b != BreakIterator::DONE; b = bi->previous()) ++n;
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.length() * 2);
}

void BM_WordsEnglish(benchmark::State& state) { forward(state, true, english()); }
void BM_WordsMixed(benchmark::State& state) { forward(state, true, mixed()); }
void BM_WordsEnglishBackward(benchmark::State& state) { backward(state, true, english()); }
void BM_WordStatusEnglish(benchmark::State& state) {
    auto bi = make(true);
    bi->setText(english());
    for (auto _ : state) {
        int32_t letters = 0;
        // The status belongs to the boundary just returned, so it is read before next() moves on.
        // The comparison adds 1 for a status of 200 or more, else 0.
        for (int32_t b = bi->first(); b != BreakIterator::DONE; b = bi->next()) letters += bi->getRuleStatus() >= 200;
        benchmark::DoNotOptimize(letters);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * english().length() * 2);
}
void BM_CharactersEnglish(benchmark::State& state) { forward(state, false, english()); }
void BM_CharactersMixed(benchmark::State& state) { forward(state, false, mixed()); }
void BM_CharactersMixedBackward(benchmark::State& state) { backward(state, false, mixed()); }

void BM_IsBoundaryEveryOffset(benchmark::State& state) {
    auto bi = make(true);
    const UnicodeString& text = english();
    bi->setText(text);
    for (auto _ : state) {
        int32_t n = 0;
        // Asks about offsets 0 to length - 1; the end of the text is left out.
        for (int32_t i = 0; i < text.length(); ++i) n += bi->isBoundary(i);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.length() * 2);
}

void BM_TitleEnglish(benchmark::State& state) {
    auto bi = make(true);
    const UnicodeString& text = english();
    // Allocated once outside the timed loop, with 16 units to spare beyond the source length.
    std::u16string out(size_t(text.length()) + 16, u'\0');
    for (auto _ : state) {
        UErrorCode status = U_OK;
        int32_t n = u_strToTitle(reinterpret_cast<UChar*>(&out[0]), int32_t(out.size()), text.getBuffer(), text.length(),
                                 reinterpret_cast<UBreakIterator*>(bi.get()), "en", &status);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.length() * 2);
}

BENCHMARK(BM_WordsEnglish);
BENCHMARK(BM_WordsMixed);
BENCHMARK(BM_WordsEnglishBackward);
BENCHMARK(BM_WordStatusEnglish);
BENCHMARK(BM_CharactersEnglish);
BENCHMARK(BM_CharactersMixed);
BENCHMARK(BM_CharactersMixedBackward);
BENCHMARK(BM_IsBoundaryEveryOffset);
BENCHMARK(BM_TitleEnglish);

}  // namespace
