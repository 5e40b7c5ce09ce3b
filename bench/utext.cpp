// Text access throughput: walking code points through UText (the inline macros and the
// functions, forwards and backwards) over each provider, random seeks, and UCharIterator;
// a plain U16_NEXT loop over the same buffer gives the ceiling. The text is mostly Latin
// with some CJK and emoji, about 64 KiB as UTF-16; rates are per code point.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "uiter.h"
#include "unistr.h"
#include "ustring.h"
#include "utext.h"
#include "utf16.h"

using orv::UnicodeString;

namespace {

// The values serve twice: as the benchmark argument in state.range(0) and as the index into
// kNames. DenseRange(kUChars, kUTF8) steps through them one by one, so a new provider needs a
// value inside that range and a label at the same position.
enum Provider { kUChars, kString, kReplaceable, kUTF8 };
const char* const kNames[] = {"UTF-16 buffer", "UnicodeString", "Replaceable", "UTF-8"};

struct Corpus {
    std::u16string units;
    std::string utf8;
    UnicodeString str;
    int64_t points = 0;
    Corpus() {
        const char16_t* words[] = {u"text ", u"access ", u"\u00e9t\u00e9 ", u"\u6587\u5b57 ",
                                   u"\U0001F600 ", u"na\u00efve ", u"chunk "};
        // The fixed seed makes the generator yield the same word sequence on each run, so results
        // from different runs measure the same text.
        std::mt19937 rng(3);
        while (units.size() < 32768) units += words[rng() % 7];
        str = UnicodeString(reinterpret_cast<const UChar*>(units.data()), int32_t(units.size()));
        str.toUTF8String(utf8);
        points = str.countChar32();
    }
};

// Built on the first call and kept until the program ends, so the UText and iterator objects can
// point straight into its buffers.
const Corpus& corpus() {
    static const Corpus c;
    return c;
}

// Three providers read the shared const corpus. Replaceable takes a non-const string, hence the
// caller's copy, which must outlive the returned UText. The null first argument makes the library
// allocate the UText, so the caller has to close it.
UText* open(Provider p, UnicodeString& copy, UErrorCode* status) {
    const Corpus& c = corpus();
    switch (p) {
    case kUChars:
        return utext_openUChars(nullptr, reinterpret_cast<const UChar*>(c.units.data()),
                                int64_t(c.units.size()), status);
    case kString: return utext_openConstUnicodeString(nullptr, &c.str, status);
    case kReplaceable: return utext_openReplaceable(nullptr, &copy, status);
    case kUTF8: return utext_openUTF8(nullptr, c.utf8.data(), int64_t(c.utf8.size()), status);
    }
    return nullptr;
}

template <typename Body>
void run(benchmark::State& state, Body body) {
    // Opening, copying and closing stay outside the timed loop. The body gets the same UText on
    // each iteration and must therefore set its own start index, since the previous pass left it
    // at one end of the text.
    Provider p = Provider(state.range(0));
    state.SetLabel(kNames[p]);
    UnicodeString copy(corpus().str);
    UErrorCode status = U_OK;
    UText* ut = open(p, copy, &status);
    for (auto _ : state) benchmark::DoNotOptimize(body(ut));
    utext_close(ut);
    state.SetItemsProcessed(int64_t(state.iterations()) * corpus().points);
}

void BM_NextMacro(benchmark::State& state) {
    run(state, [](UText* ut) {
        int64_t sum = 0;
        UTEXT_SETNATIVEINDEX(ut, 0);
        // The loop stops at the negative sentinel returned at the end of the text. Returning the
        // sum gives DoNotOptimize a value that depends on each code point read.
        for (UChar32 c; (c = UTEXT_NEXT32(ut)) >= 0;) sum += c;
        return sum;
    });
}
BENCHMARK(BM_NextMacro)->DenseRange(kUChars, kUTF8);

void BM_NextFunction(benchmark::State& state) {
    run(state, [](UText* ut) {
        int64_t sum = 0;
        utext_setNativeIndex(ut, 0);
        for (UChar32 c; (c = utext_next32(ut)) >= 0;) sum += c;
        return sum;
    });
}
BENCHMARK(BM_NextFunction)->DenseRange(kUChars, kUTF8);

void BM_PreviousMacro(benchmark::State& state) {
    run(state, [](UText* ut) {
        int64_t sum = 0;
        // Native length counts UTF-8 bytes for that provider and 16-bit units for the others, so
        // it marks the end in whichever unit the index uses.
        utext_setNativeIndex(ut, utext_nativeLength(ut));
        for (UChar32 c; (c = UTEXT_PREVIOUS32(ut)) >= 0;) sum += c;
        return sum;
    });
}
BENCHMARK(BM_PreviousMacro)->DenseRange(kUChars, kUTF8);

// Seeks to random native indexes, reading one code point at each (rate per seek).
void BM_RandomSeek(benchmark::State& state) {
    Provider p = Provider(state.range(0));
    state.SetLabel(kNames[p]);
    UnicodeString copy(corpus().str);
    UErrorCode status = U_OK;
    UText* ut = open(p, copy, &status);
    int64_t length = utext_nativeLength(ut);
    std::mt19937 rng(9);
    std::vector<int64_t> targets(4096);
    // Drawn before timing starts, so the generator's cost is not measured. The remainder keeps
    // targets within 0 to length - 1; a target may fall inside a multi-unit character.
    for (int64_t& t : targets) t = int64_t(rng() % uint32_t(length));
    for (auto _ : state) {
        int64_t sum = 0;
        for (int64_t t : targets) sum += utext_next32From(ut, t);
        benchmark::DoNotOptimize(sum);
    }
    utext_close(ut);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(targets.size()));
}
BENCHMARK(BM_RandomSeek)->DenseRange(kUChars, kUTF8);

void BM_UCharIteratorNext32(benchmark::State& state) {
    bool utf8 = state.range(0) != 0;
    state.SetLabel(utf8 ? "UTF-8" : "UTF-16 buffer");
    const Corpus& c = corpus();
    UCharIterator iter;
    for (auto _ : state) {
        // The iterator is set up again on each pass to return to the start, so one set-up per pass
        // is part of the measured time.
        if (utf8) uiter_setUTF8(&iter, c.utf8.data(), int32_t(c.utf8.size()));
        else uiter_setString(&iter, reinterpret_cast<const UChar*>(c.units.data()), int32_t(c.units.size()));
        int64_t sum = 0;
        for (UChar32 ch; (ch = uiter_next32(&iter)) >= 0;) sum += ch;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * c.points);
}
BENCHMARK(BM_UCharIteratorNext32)->Arg(0)->Arg(1);

void BM_PlainU16Next(benchmark::State& state) {
    const Corpus& c = corpus();
    const UChar* s = reinterpret_cast<const UChar*>(c.units.data());
    int32_t n = int32_t(c.units.size());
    for (auto _ : state) {
        int64_t sum = 0;
        for (int32_t i = 0; i < n;) {
            UChar32 ch;
            // The macro advances i itself, by one unit or by two for a surrogate pair, which is
            // why the for header has no step.
            U16_NEXT(s, i, n, ch);
            sum += ch;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * c.points);
}
BENCHMARK(BM_PlainU16Next);

}  // namespace
