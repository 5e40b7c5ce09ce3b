// Normalisation throughput in MB/s of UTF-16 source: already-normalised text (ASCII and Latin
// with accents, which the quick-check fast path handles), text that needs work (decomposed
// Latin, Greek and Hangul to compose; precomposed text to decompose), the checks alone, and the
// FCD normalising iterator that collation reads through.
#include <benchmark/benchmark.h>

#include "normalizer2.h"
#include "unorm.h"

using orv::Normalizer2;
using orv::Normalizer2Factory;
using orv::UnicodeString;

namespace {

// The escapes are resolved once, then whole pieces are appended, so no sequence is cut and the
// result may pass the requested length by less than one piece. The piece must not be empty, or the
// loop would not end.
UnicodeString repeat(const char* escaped, int32_t units) {
    UnicodeString piece = UnicodeString(escaped).unescape(), s;
    while (s.length() < units) s.append(piece);
    return s;
}

// 262144 UTF-16 units, or 512 KB. The decomposed texts come out longer, as é turns into two units.
const int32_t kUnits = 256 * 1024;

// Each text is a function-local static, built on first use and then shared by all benchmarks that
// read it.
const UnicodeString& asciiText() {
    static const UnicodeString s = repeat("The quick brown fox jumps over the lazy dog; 0123456789. ", kUnits);
    return s;
}
// NFC French and German: Latin-1 letters with accents.
const UnicodeString& latinNfc() {
    static const UnicodeString s =
        repeat("L'\\u00E9t\\u00E9 \\u00E0 Z\\u00FCrich, na\\u00EFve fa\\u00E7ade, cr\\u00E8me br\\u00FBl\\u00E9e, "
               "Stra\\u00DFe \\u00F6ffnet \\u00FCber M\\u00E4rz. ",
               kUnits);
    return s;
}
// Derived from the composed text, so both directions work on the same content.
const UnicodeString& latinNfd() {
    static const UnicodeString s = [] {
        UErrorCode status = U_OK;
        return Normalizer2::getNFDInstance(status)->normalize(latinNfc(), status);
    }();
    return s;
}
// Decomposed text of several scripts: Latin with stacked marks, Greek, Hangul jamo.
const UnicodeString& mixedNfd() {
    static const UnicodeString s = [] {
        UErrorCode status = U_OK;
        // The pieces decompose to different depths: U+1F04 becomes alpha and two marks, and the
        // syllable U+D55C becomes the three jamo U+1112, U+1161 and U+11AB.
        UnicodeString mixed = repeat("Vi\\u1EC7t Nam \\u1EA0\\u0300 \\u1F04\\u03BB\\u03C6\\u03B1 \\uD55C\\uAD6D\\uC5B4 "
                                     "caf\\u00E9 \\u00C5ngstr\\u00F6m ",
                                     kUnits);
        return Normalizer2::getNFDInstance(status)->normalize(mixed, status);
    }();
    return s;
}
// Composed from mixedNfd, so the text is certain to be in NFC whatever form the escapes above were
// written in.
const UnicodeString& mixedNfc() {
    static const UnicodeString s = [] {
        UErrorCode status = U_OK;
        return Normalizer2::getNFCInstance(status)->normalize(mixedNfd(), status);
    }();
    return s;
}

// The destination is declared outside the loop so that its storage can be reused from one
// iteration to the next.
void runNormalize(benchmark::State& state, const Normalizer2* n, const UnicodeString& text) {
    UnicodeString dest;
    for (auto _ : state) {
        UErrorCode status = U_OK;
        n->normalize(text, dest, status);
        benchmark::DoNotOptimize(dest.getBuffer());
    }
    // Throughput counts the source at two bytes a unit, not the output. Widening the iteration
    // count first keeps the product in 64 bits: 5000 iterations over 512 KB already pass the
    // 32-bit range.
    state.SetBytesProcessed(int64_t(state.iterations()) * text.length() * 2);
}

// The byte count assumes the whole text is read. That holds for a text that passes, whereas a
// check that fails could stop early.
void runIsNormalized(benchmark::State& state, const Normalizer2* n, const UnicodeString& text) {
    for (auto _ : state) {
        UErrorCode status = U_OK;
        benchmark::DoNotOptimize(n->isNormalized(text, status));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.length() * 2);
}

const Normalizer2* nfc() {
    UErrorCode status = U_OK;
    return Normalizer2::getNFCInstance(status);
}
const Normalizer2* nfd() {
    UErrorCode status = U_OK;
    return Normalizer2::getNFDInstance(status);
}
// FCD accepts composed and decomposed letters alike, provided that their marks would come out in
// canonical order, so the composed Latin text passes.
const Normalizer2* fcd() {
    UErrorCode status = U_OK;
    return Normalizer2Factory::getFCDInstance(status);
}

// The arguments here and below are evaluated before the runner enters its loop, so building a text
// is never timed.
void BM_NfcAscii(benchmark::State& state) { runNormalize(state, nfc(), asciiText()); }
void BM_NfcLatinNormalized(benchmark::State& state) { runNormalize(state, nfc(), latinNfc()); }
void BM_NfdLatinNormalized(benchmark::State& state) { runNormalize(state, nfd(), latinNfd()); }
void BM_NfcMixedNormalized(benchmark::State& state) { runNormalize(state, nfc(), mixedNfc()); }
// From here the source is in the opposite form to the target, so the text has to be rewritten.
void BM_NfcOfDecomposedLatin(benchmark::State& state) { runNormalize(state, nfc(), latinNfd()); }
void BM_NfdOfPrecomposedLatin(benchmark::State& state) { runNormalize(state, nfd(), latinNfc()); }
void BM_NfcOfDecomposedMixed(benchmark::State& state) { runNormalize(state, nfc(), mixedNfd()); }
void BM_NfdOfPrecomposedMixed(benchmark::State& state) { runNormalize(state, nfd(), mixedNfc()); }
void BM_IsNfcLatin(benchmark::State& state) { runIsNormalized(state, nfc(), latinNfc()); }
void BM_IsFcdLatin(benchmark::State& state) { runIsNormalized(state, fcd(), latinNfc()); }

// Opening, attaching and closing the iterator are timed too, but are spread over the whole text in
// each iteration.
void BM_FcdIteratorLatin(benchmark::State& state) {
    const UnicodeString& text = latinNfc();
    for (auto _ : state) {
        UErrorCode status = U_OK;
        // Caller-supplied memory of the size the library asks for, so that opening the iterator
        // need not allocate.
        char memory[UNORM_ITER_SIZE];
        UCharIterator source;
        uiter_setString(&source, text.getBuffer(), text.length());
        UNormIterator* uni = unorm_openIter(memory, sizeof memory, &status);
        UCharIterator* it = unorm_setIter(uni, &source, UNORM_FCD, &status);
        int32_t sum = 0;
        // The iterator signals its end with a negative value, so the test is against zero and
        // U+0000 would not stop it. No unit here exceeds 0xFC, so the sum stays near 66 million at
        // most and fits in 32 bits.
        for (UChar32 c; (c = it->next(it)) >= 0;) sum += c;
        benchmark::DoNotOptimize(sum);
        unorm_closeIter(uni);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.length() * 2);
}

// Registration stores only the function, so a text is not built until a benchmark that needs it
// runs.
BENCHMARK(BM_NfcAscii);
BENCHMARK(BM_NfcLatinNormalized);
BENCHMARK(BM_NfdLatinNormalized);
BENCHMARK(BM_NfcMixedNormalized);
BENCHMARK(BM_NfcOfDecomposedLatin);
BENCHMARK(BM_NfdOfPrecomposedLatin);
BENCHMARK(BM_NfcOfDecomposedMixed);
BENCHMARK(BM_NfdOfPrecomposedMixed);
BENCHMARK(BM_IsNfcLatin);
BENCHMARK(BM_IsFcdLatin);
BENCHMARK(BM_FcdIteratorLatin);

}  // namespace
