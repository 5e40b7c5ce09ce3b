// Tailorings: building collators from CLDR's rules (mid-size de phonebook and sv, large ja and
// zh pinyin), and comparing words with a tailored collator against the root. The peer is
// glibc's strcoll in en_US.UTF-8 over the same words (UTF-8), when that locale is installed.
#include <benchmark/benchmark.h>
#include <locale.h>
#include <string.h>

#include <string>
#include <vector>

#include "ucol_imp.h"
#include "ucol_tok.h"

namespace {

struct Tailoring {
    const char* locale;
    const char* type;
};
// The index is the benchmark argument, so the order here must agree with the Arg values at
// registration, and a new row needs an Arg of its own.
const Tailoring kTailorings[] = {{"de", "phonebook"}, {"sv", "standard"}, {"ja", "standard"}, {"zh", "pinyin"}};

void BM_OpenRules(benchmark::State& state) {
    const Tailoring& t = kTailorings[state.range(0)];
    UErrorCode status = U_OK;
    int32_t length = 0;
    // Looked up once before the loop, so that only building the collator from the rules is timed,
    // not loading them.
    const UChar* rules = ucol_tok_getRulesFromBundle(nullptr, t.locale, t.type, &length, &status);
    if (U_FAILURE(status)) {
        state.SkipWithError("no collation data");
        return;
    }
    for (auto _ : state) {
        UErrorCode s = U_OK;
        UCollator* coll = ucol_openRules(rules, length, COLL_DEFAULT, COLL_DEFAULT, nullptr, &s);
        benchmark::DoNotOptimize(coll);
        // Closing inside the loop keeps memory from piling up; the time per iteration therefore
        // includes freeing the collator.
        ucol_close(coll);
    }
    state.SetLabel(std::string(t.locale) + "/" + t.type + ", " + std::to_string(length) + " units of rules");
}

// Sixteen words chosen to touch the tailored letters and close cases: some pairs differ only in an
// accent (cote and its accented forms), others in spelling (mueller and its umlaut form).
const std::vector<std::u16string>& words() {
    static const std::vector<std::u16string> kWords = {
        u"\u00E4pple", u"apa", u"zebra", u"\u00E5sna", u"\u00F6l", u"Stra\u00DFe", u"strand", u"\u00C4rger",
        u"affe", u"m\u00FCller", u"mueller", u"cote", u"c\u00F4te", u"cot\u00E9", u"yxa", u"\u00FCber"};
    return kWords;
}

// Compares every ordered pair, each word with itself included: 16 times 16 is 256 comparisons per
// iteration, which is also the item count, so items per second are comparisons per second. The
// collator stays the caller's to close.
void compareAll(benchmark::State& state, const UCollator* coll) {
    const auto& w = words();
    for (auto _ : state) {
        int32_t sum = 0;
        for (const auto& a : w) {
            for (const auto& b : w) {
                sum += ucol_strcoll(coll, (const UChar*)a.data(), (int32_t)a.size(), (const UChar*)b.data(),
                                    (int32_t)b.size());
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)(w.size() * w.size()));
}

void BM_CompareRoot(benchmark::State& state) {
    UErrorCode status = U_OK;
    compareAll(state, ucol_initUCA(&status));
}

void BM_CompareSwedish(benchmark::State& state) {
    UErrorCode status = U_OK;
    int32_t length = 0;
    const UChar* rules = ucol_tok_getRulesFromBundle(nullptr, "sv", "standard", &length, &status);
    UCollator* coll = ucol_openRules(rules, length, COLL_DEFAULT, COLL_DEFAULT, nullptr, &status);
    // One check covers both calls, because the same status is passed through the rule lookup and
    // the opening.
    if (U_FAILURE(status)) {
        state.SkipWithError("no collation data");
        return;
    }
    compareAll(state, coll);
    ucol_close(coll);
}

// Encodes each UTF-16 unit on its own, which holds for text without surrogate pairs, as in
// words(). U+00E4 gives C0|03 and 80|24, the bytes C3 A4.
std::string utf8(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        if (c < 0x80) {
            out += (char)c;
        } else if (c < 0x800) {
            out += (char)(0xC0 | (c >> 6));
            out += (char)(0x80 | (c & 0x3F));
        } else {
            out += (char)(0xE0 | (c >> 12));
            out += (char)(0x80 | ((c >> 6) & 0x3F));
            out += (char)(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void BM_GlibcStrcoll(benchmark::State& state) {
    // strcoll takes its order from the process-wide LC_COLLATE, so it must be set before the loop.
    if (setlocale(LC_COLLATE, "en_US.UTF-8") == nullptr) {
        state.SkipWithError("en_US.UTF-8 is not installed");
        return;
    }
    std::vector<std::string> w;
    // Converted up front, so that the loop times only the comparisons.
    for (const auto& s : words()) w.push_back(utf8(s));
    for (auto _ : state) {
        int sum = 0;
        for (const auto& a : w) {
            // Only the sign is used, since strcoll's magnitude has no meaning; equal strings count
            // as 1. The pairs are the same as in compareAll.
            for (const auto& b : w) sum += strcoll(a.c_str(), b.c_str()) < 0 ? -1 : 1;
        }
        benchmark::DoNotOptimize(sum);
    }
    // Puts collation back to "C" so that benchmarks running later are not affected.
    setlocale(LC_COLLATE, "C");
    state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)(w.size() * w.size()));
}

}  // namespace

// 0: de phonebook, 1: sv, 2: ja, 3: zh pinyin.
BENCHMARK(BM_OpenRules)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareRoot);
BENCHMARK(BM_CompareSwedish);
BENCHMARK(BM_GlibcStrcoll);
