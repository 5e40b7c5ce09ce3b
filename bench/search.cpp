// Searching 1 MB of mixed European text for a six-letter word at primary strength: the
// collation-based string search and the Boyer-Moore search over collation elements, against
// memmem over a case-folded, accent-stripped UTF-8 copy of the text (what collation costs
// beyond plain byte search). "FoldAndMemmem" includes making that copy.
#include <benchmark/benchmark.h>
#include <string.h>

#include <random>
#include <string>

#include "colldata.h"
#include "normalizer2.h"
#include "uchar.h"
#include "ucol_sit.h"
#include "unistr.h"
#include "usearch.h"
#include "ustring.h"

namespace {

// The same content in two forms: text goes to the collation searches, folded to memmem. Their
// lengths differ in units and in bytes, so offsets in one mean nothing in the other.
struct Corpus {
    std::u16string text;
    std::string folded;  // UTF-8, NFD without marks, lower case
    std::u16string pattern = u"resume";
};

// The order of steps matters. NFD first splits an accented letter into base and mark, so U+00C9
// becomes E and U+0301; dropping the non-spacing marks leaves E, and case folding makes it e.
// Letters without a decomposition, such as U+00F8, keep their form.
std::string fold(const std::u16string& text) {
    UErrorCode status = U_OK;
    const orv::Normalizer2* nfd = orv::Normalizer2::getNFDInstance(status);
    orv::UnicodeString d;
    nfd->normalize(orv::UnicodeString((const UChar*)text.data(), (int32_t)text.size()), d, status);
    orv::UnicodeString stripped;
    // The step is taken in the body, by one or two units depending on the code point, so that
    // surrogate pairs are never split.
    for (int32_t i = 0; i < d.length();) {
        UChar32 c = d.char32At(i);
        if (u_charType(c) != U_NON_SPACING_MARK) stripped.append(c);
        i += U16_LENGTH(c);
    }
    stripped.foldCase();
    std::string out;
    stripped.toUTF8String(out);
    return out;
}

const Corpus& corpus() {
    static Corpus c = [] {
        Corpus k;
        // Besides filler, the list has words that contain the pattern once folded ("resumed", and
        // "presume" from its accented form) and near misses that share only some of its letters
        // ("rest", "Residenz", "museum"). Matches therefore far outnumber the planted words below.
        const char16_t* words[] = {u"Stra\u00DFe", u"K\u00F6ln", u"sch\u00F6ne", u"Gr\u00FC\u00DFe", u"caf\u00E9",
                                   u"cr\u00E8me", u"br\u00FBl\u00E9e", u"\u00E9t\u00E9", u"ni\u00F1o", u"a\u00F1o",
                                   u"coraz\u00F3n", u"\u00C5ngstr\u00F6m", u"sm\u00F8rrebr\u00F8d", u"\u017Bubr",
                                   u"\u0161kola", u"\u010Desk\u00FD", u"the", u"and", u"resumed", u"museum",
                                   u"pr\u00E9sum\u00E9", u"Residenz", u"rest", u"summer", u"Sommer", u"r\u00E9seau"};
        const size_t n = sizeof words / sizeof *words;
        std::mt19937 gen(42);
        while (k.text.size() < 512 * 1024) {  // 512 Ki UTF-16 units, about 1 MB
            // About one word in 400 is the pattern itself, half of them in accented capitals,
            // which match only if case and accents are ignored.
            if (gen() % 400 == 0) {
                k.text += (gen() % 2) ? u"R\u00C9SUM\u00C9" : u"resume";
            } else {
                k.text += words[gen() % n];
            }
            k.text += (gen() % 12 == 0) ? u".\n" : u" ";
        }
        // Made from the finished text, so both forms hold the same words.
        k.folded = fold(k.text);
        return k;
    }();
    return c;
}

// Opened on the first call and shared by both collation benchmarks, so neither of them may close
// it. S1 in the definition string selects primary strength, at which case and accents do not
// count.
UCollator* primaryCollator() {
    UErrorCode status = U_OK;
    static UCollator* coll = ucol_openFromShortString("LFR_S1", FALSE, nullptr, &status);
    return coll;
}

void BM_StringSearch(benchmark::State& state) {
    const Corpus& c = corpus();
    UErrorCode status = U_OK;
    UStringSearch* s = usearch_openFromCollator((const UChar*)c.pattern.data(), (int32_t)c.pattern.size(),
                                                (const UChar*)c.text.data(), (int32_t)c.text.size(), primaryCollator(),
                                                nullptr, &status);
    int64_t matches = 0;
    for (auto _ : state) {
        matches = 0;
        // usearch_first starts over from the beginning of the text, so one search object serves
        // all iterations and opening it stays out of the timing.
        for (int32_t m = usearch_first(s, &status); m != USEARCH_DONE; m = usearch_next(s, &status)) ++matches;
    }
    state.counters["matches"] = (double)matches;
    state.SetBytesProcessed(state.iterations() * (int64_t)c.text.size() * 2);
    usearch_close(s);
}
BENCHMARK(BM_StringSearch)->Unit(benchmark::kMillisecond);

void BM_BoyerMoore(benchmark::State& state) {
    const Corpus& c = corpus();
    UErrorCode status = U_OK;
    UCD* data = ucd_open(primaryCollator(), &status);
    BMS* bms = bms_open(data, (const UChar*)c.pattern.data(), (int32_t)c.pattern.size(), (const UChar*)c.text.data(),
                        (int32_t)c.text.size(), &status);
    int64_t matches = 0;
    for (auto _ : state) {
        matches = 0;
        int32_t start, end;
        // Each search resumes at the end of the last match, so matches do not overlap. start is
        // required by the call but not used.
        for (int32_t offset = 0; bms_search(bms, offset, &start, &end); offset = end) ++matches;
    }
    state.counters["matches"] = (double)matches;
    state.SetBytesProcessed(state.iterations() * (int64_t)c.text.size() * 2);
    // Closed before data, on which it was built.
    bms_close(bms);
    ucd_close(data);
}
BENCHMARK(BM_BoyerMoore)->Unit(benchmark::kMillisecond);

void BM_Memmem(benchmark::State& state) {
    const Corpus& c = corpus();
    const std::string needle = "resume";
    int64_t matches = 0;
    for (auto _ : state) {
        matches = 0;
        const char* p = c.folded.data();
        const char* end = p + c.folded.size();
        // After a hit, p moves past it and the remaining length shrinks with it. The search ends
        // when no needle is left in the rest, even if the last hit ends the text.
        while ((p = (const char*)memmem(p, end - p, needle.data(), needle.size())) != nullptr) {
            ++matches;
            p += needle.size();
        }
        benchmark::DoNotOptimize(matches);
    }
    state.counters["matches"] = (double)matches;
    // Bytes of the folded UTF-8 copy, whereas the collation searches count UTF-16 bytes. Compare
    // the time per iteration across them, not the byte rate.
    state.SetBytesProcessed(state.iterations() * (int64_t)c.folded.size());
}
BENCHMARK(BM_Memmem)->Unit(benchmark::kMillisecond);

void BM_FoldAndMemmem(benchmark::State& state) {
    const Corpus& c = corpus();
    int64_t matches = 0;
    for (auto _ : state) {
        // A new copy in each iteration, so allocating and freeing it are timed too. The pointers
        // below must be taken from this copy, as it is gone by the next round.
        std::string folded = fold(c.text);
        matches = 0;
        const char* p = folded.data();
        const char* end = p + folded.size();
        while ((p = (const char*)memmem(p, end - p, "resume", 6)) != nullptr) {
            ++matches;
            p += 6;
        }
        benchmark::DoNotOptimize(matches);
    }
    state.counters["matches"] = (double)matches;
}
BENCHMARK(BM_FoldAndMemmem)->Unit(benchmark::kMillisecond);

}  // namespace
