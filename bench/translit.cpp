// Rule-based transliteration throughput: a 200-rule Cyrillic-to-Latin rule set written for
// this benchmark (single letters, digraph outputs, two-letter keys, context rules for iotated
// vowels) over 1 MB of Cyrillic words, whole, by lines and incrementally one character at a
// time; compiling the rule set; and from the CLDR data Any-Latin over mixed scripts,
// Latin-ASCII, a long compound ID, and opening a rule-based ID the first and a later time.
// Throughput is reported as characters (UTF-16 units) of input per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "translit.h"
#include "ucln.h"

namespace {

using orv::Transliterator;
using orv::UnicodeString;

const char* const kLatin[32] = {"a", "b", "v", "g", "d", "e", "zh", "z", "i", "j", "k", "l", "m", "n", "o", "p",
                                "r", "s", "t", "u", "f", "kh", "ts", "ch", "sh", "shch", "'", "y", "", "e", "yu", "ya"};

UnicodeString quoted(const char* latin) {
    if (*latin == 0) return UnicodeString();
    UnicodeString s(u"'");
    for (const char* p = latin; *p != 0; ++p) {
        if (*p == '\'') s.append(UChar(0x27));
        s.append(UChar(uint8_t(*p)));
    }
    return s.append(UChar(0x27));
}

// 64 single letters (both cases), 128 two-letter keys, 8 context rules: 200 rules.
const UnicodeString& benchRules() {
    static const UnicodeString rules = [] {
        UnicodeString r(u"$vowel = [аеиоуыэюяАЕИОУЫЭЮЯ];\n");
        int32_t count = 0;
        // Iotated vowels after a vowel: context rules, placed before the plain rules they
        // would otherwise be masked by.
        static const UChar32 kIotated[8] = {0x0435, 0x044E, 0x044F, 0x0438, 0x0415, 0x042E, 0x042F, 0x0418};
        for (UChar32 c : kIotated) {
            r.append(UnicodeString(u"$vowel{")).append(c).append(UnicodeString(u"} > 'y'"));
            r.append(quoted(kLatin[(c & 0x1F)])).append(UnicodeString(u";\n"));
            ++count;
        }
        for (int32_t i = 0; i < 32 && count < 200; ++i) {
            for (int32_t j = 0; j < 4 && count < 200; ++j) {
                // Two-letter keys come before the single letters they start with.
                r.append(UChar32(0x0430 + i)).append(UChar32(0x0430 + (i * 7 + j * 5) % 32));
                r.append(UnicodeString(u" > ")).append(quoted(kLatin[i])).append(UChar(0x20));
                r.append(quoted(kLatin[(i * 7 + j * 5) % 32])).append(UnicodeString(u";\n"));
                ++count;
            }
        }
        for (int32_t i = 0; i < 32 && count < 200; ++i) {
            r.append(UChar32(0x0430 + i)).append(UnicodeString(u" > ")).append(quoted(kLatin[i])).append(UnicodeString(u";\n"));
            r.append(UChar32(0x0410 + i)).append(UnicodeString(u" > ")).append(quoted(kLatin[i]));
            r.append(UnicodeString(u";\n"));
            count += 2;
        }
        while (count < 200) {
            r.append(UnicodeString(u"ѐ") + UnicodeString(UChar(0x0410 + count % 32)) + UnicodeString(u" > x;\n"));
            ++count;
        }
        return r;
    }();
    return rules;
}

const UnicodeString& benchText() {
    static const UnicodeString text = [] {
        std::mt19937 random(3);
        UnicodeString t;
        while (t.length() < 512 * 1024) {  // 512 Ki UTF-16 units = 1 MB
            const int32_t n = 2 + int32_t(random() % 9);
            for (int32_t i = 0; i < n; ++i) t.append(UChar(0x0430 + random() % 32));
            t.append(UChar(0x20));
        }
        return t;
    }();
    return text;
}

std::unique_ptr<Transliterator> compile() {
    UErrorCode status = U_OK;
    UParseError pe;
    return std::unique_ptr<Transliterator>(
        Transliterator::createFromRules(UnicodeString(u"Bench-Latin"), benchRules(), UTRANS_FORWARD, pe, status));
}

void BM_RuleSetWhole(benchmark::State& state) {
    UErrorCode status = U_OK;
    UParseError pe;
    std::unique_ptr<Transliterator> t(
        Transliterator::createFromRules(UnicodeString(u"Bench-Latin"), benchRules(), UTRANS_FORWARD, pe, status));
    if (t == nullptr) {
        std::string why = std::string("rules do not compile: ") + u_errorName(status) + " at ";
        UnicodeString(pe.preContext).toUTF8String(why);
        why += " | ";
        UnicodeString(pe.postContext).toUTF8String(why);
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state) {
        UnicodeString s(benchText());
        t->transliterate(s);
        benchmark::DoNotOptimize(s);
    }
    state.counters["chars/s"] = benchmark::Counter(double(benchText().length()) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RuleSetWhole)->Unit(benchmark::kMillisecond);

// The same megabyte line by line (about 80 units a line), as orv translit reads it: each edit
// then moves only the rest of its line, where one 1 MB string moves the rest of the megabyte.
void BM_RuleSetLines(benchmark::State& state) {
    std::unique_ptr<Transliterator> t = compile();
    const UnicodeString& text = benchText();
    for (auto _ : state) {
        int32_t total = 0;
        for (int32_t start = 0; start < text.length(); start += 80) {
            UnicodeString line(text, start, 80);
            t->transliterate(line);
            total += line.length();
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["chars/s"] =
        benchmark::Counter(double(text.length()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RuleSetLines)->Unit(benchmark::kMillisecond);

void BM_RuleSetIncremental(benchmark::State& state) {
    std::unique_ptr<Transliterator> t = compile();
    if (t == nullptr) {
        state.SkipWithError("rules do not compile");
        return;
    }
    const UnicodeString part(benchText(), 0, 64 * 1024);
    for (auto _ : state) {
        UnicodeString s;
        UTransPosition pos{0, 0, 0, 0};
        UErrorCode status = U_OK;
        for (int32_t i = 0; i < part.length(); ++i) t->transliterate(s, pos, UChar32(part.charAt(i)), status);
        t->finishTransliteration(s, pos);
        benchmark::DoNotOptimize(s);
    }
    state.counters["chars/s"] =
        benchmark::Counter(double(part.length()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RuleSetIncremental)->Unit(benchmark::kMillisecond);

void BM_CompileRuleSet(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(compile());
}
BENCHMARK(BM_CompileRuleSet)->Unit(benchmark::kMicrosecond);

// ---- transliterators from the CLDR data ----

std::unique_ptr<Transliterator> byID(const char16_t* id) {
    UErrorCode status = U_OK;
    return std::unique_ptr<Transliterator>(Transliterator::createInstance(UnicodeString(id), UTRANS_FORWARD, status));
}

// About 64 KiB of lines mixing Cyrillic, Greek, Latin and Han words.
const UnicodeString& mixedText() {
    static const UnicodeString text = [] {
        static const char16_t* const kWords[] = {u"Москва", u"Αθήνα", u"Paris", u"東京", u"Санкт-Петербург",
                                                 u"Θεσσαλονίκη", u"Zürich", u"北京", u"Новосибирск", u"Ηράκλειο"};
        std::mt19937 random(5);
        UnicodeString t;
        while (t.length() < 64 * 1024) {
            t.append(UnicodeString(kWords[random() % 10]));
            t.append(UChar(random() % 8 == 0 ? 0x0A : 0x20));
        }
        return t;
    }();
    return text;
}

const UnicodeString& latinText() {
    static const UnicodeString text = [] {
        static const char16_t* const kWords[] = {u"Grüße", u"naïve", u"café", u"Ærøskøbing", u"São", u"Paulo",
                                                 u"façade", u"Œuvre", u"plain", u"ĳssel"};
        std::mt19937 random(6);
        UnicodeString t;
        while (t.length() < 64 * 1024) {
            t.append(UnicodeString(kWords[random() % 10]));
            t.append(UChar(0x20));
        }
        return t;
    }();
    return text;
}

// Line by line, as a caller feeding text would.
void byLines(benchmark::State& state, const char16_t* id, const UnicodeString& text) {
    std::unique_ptr<Transliterator> t = byID(id);
    if (t == nullptr) {
        state.SkipWithError("no such transliterator (is the data built?)");
        return;
    }
    for (auto _ : state) {
        int32_t total = 0;
        for (int32_t start = 0; start < text.length(); start += 64) {
            UnicodeString line(text, start, 64);
            t->transliterate(line);
            total += line.length();
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["chars/s"] =
        benchmark::Counter(double(text.length()) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_AnyLatinMixedScripts(benchmark::State& state) { byLines(state, u"Any-Latin", mixedText()); }
BENCHMARK(BM_AnyLatinMixedScripts)->Unit(benchmark::kMillisecond);

void BM_LatinASCII(benchmark::State& state) { byLines(state, u"Latin-ASCII", latinText()); }
BENCHMARK(BM_LatinASCII)->Unit(benchmark::kMillisecond);

void BM_LongCompoundID(benchmark::State& state) {
    byLines(state, u"NFD; [:Mn:] Remove; NFC; Any-Latin; Latin-ASCII; Any-Lower; Any-Title; Any-Upper", mixedText());
}
BENCHMARK(BM_LongCompoundID)->Unit(benchmark::kMillisecond);

// Opening a rule-based ID: the first time parses its rules (here after a library clean-up,
// which also drops the registry); later times reuse the compiled rules.
void BM_OpenByIDFirstTime(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        u_cleanup();
        byID(u"Any-Null");  // the registry itself is not what is measured
        state.ResumeTiming();
        benchmark::DoNotOptimize(byID(u"Greek-Latin"));
    }
}
BENCHMARK(BM_OpenByIDFirstTime)->Unit(benchmark::kMicrosecond);

void BM_OpenByIDAgain(benchmark::State& state) {
    byID(u"Greek-Latin");
    for (auto _ : state) benchmark::DoNotOptimize(byID(u"Greek-Latin"));
}
BENCHMARK(BM_OpenByIDAgain)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
