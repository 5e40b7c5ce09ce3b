// Find-all throughput of regular expressions over one generated 10 MB text (English-like
// prose with names, numbers, e-mail addresses, URIs, IPv4 addresses, repeated words and some
// Greek and accented words), for a fixed set of patterns. Each pattern runs on orv (UTF-16),
// and side by side on PCRE2's interpreter (UTF-8 with Unicode properties for \w, \s, \d, no
// JIT) where it is installed, the system's POSIX regcomp/regexec (glibc, UTF-8, in C.UTF-8) and
// std::regex (bytes), with the number of matches as a counter so that the engines can be seen
// to agree. Peers that lack a feature (Unicode properties in std::regex) get the closest form.
// One iteration is one find-all over the whole text. At exit a table gives, per pattern, how
// many times faster orv is than each peer, and the geometric means.
#include <benchmark/benchmark.h>
#include <clocale>
#include <regex.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <string>

#ifdef ORV_HAVE_PCRE2
// Must come before the include: pcre2.h needs the unit width to map generic names such as
// pcre2_compile to one library variant. With 8, subjects and patterns are passed as bytes.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#endif

#include "rematch.h"
#include "repattrn.h"

namespace {

// Milliseconds per find-all, by engine and pattern, for the ratio table printed at exit.
struct Timings {
    // Keyed by engine name, then by row index in kPatterns. The map's ordering matters: the
    // destructor walks it once for the header and once per row, and the columns line up only
    // because both walks visit the peers in the same order.
    std::map<std::string, std::map<int, double>> ms;
    ~Timings();
};
// The static is built by the first record() and destroyed at normal exit, which is what prints the
// table. A run that records nothing never builds it and prints nothing.
Timings& timings() {
    static Timings t;
    return t;
}

// A benchmark function may be run several times while the iteration count is being settled. Each
// call overwrites the entry, so the last run stays. Three iterations in 0.6 s are stored as 200
// ms; zero iterations store nothing, which avoids a division by zero.
void record(const char* engine, int pattern, benchmark::State& state, double seconds) {
    if (state.iterations() > 0) timings().ms[engine][pattern] = 1000.0 * seconds / double(state.iterations());
}

// Wall time of the measured loop, taken alongside Google Benchmark's own for the table.
struct Stopwatch {
    // The clock starts when the object is constructed, so a Stopwatch has to be declared right
    // before the measured loop, after compiling and other setup. steady_clock does not jump when
    // the system time is adjusted.
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    double seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

// Built on the first call and kept for the life of the process, so all engines search the same
// bytes, and pointers into it stay valid. The benchmarks call it before their loops, which keeps
// the generation out of the timing.
const std::string& text8() {
    static const std::string t = [] {
        // The literal with the sharp s is split before its final e because a \x escape takes every
        // hex digit that follows: \x9Fe would be read as one value too large for a char.
        static const char* words[] = {
            "the", "of", "and", "a", "to", "in", "is", "was", "that", "he", "for", "it", "with", "as",
            "his", "on", "be", "at", "by", "I", "had", "not", "are", "but", "from", "or", "have", "an",
            "they", "which", "one", "you", "were", "her", "all", "she", "there", "would", "their",
            "Sherlock", "Holmes", "Watson", "Irene", "Adler", "London", "Baker", "Street", "night",
            "house", "morning", "evening", "walking", "thinking", "reading", "something", "nothing",
            "caf\xC3\xA9", "na\xC3\xAFve", "Stra\xC3\x9F" "e", "\xCE\xB1\xCE\xBB\xCF\x86\xCE\xB1",
            "\xCE\x9B\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82", "\xC3\x89lise", "M\xC3\xBCnchen"};
        const size_t nWords = sizeof words / sizeof words[0];
        std::mt19937 rng(42);
        std::string out;
        out.reserve(10u << 20);
        size_t column = 0;
        // The loop ends with the first item that reaches 10 MiB, so the text can run slightly past
        // it. Byte counts therefore use text8().size() and not the constant.
        while (out.size() < (10u << 20)) {
            // r is 0 to 999, and the bounds below are cumulative: 6 in 1000 items are e-mail
            // addresses, 5 URIs, 4 IPv4 addresses, 5 numbers, 4 doubled words, and the other 976
            // single words. Moving one bound also changes the share of the next kind.
            const uint32_t r = rng() % 1000;
            std::string item;
            if (r < 6) {
                item = "user" + std::to_string(rng() % 1000) + "@example" + std::to_string(rng() % 10) + ".org";
            } else if (r < 11) {
                item = "https://www.example.com/path/" + std::to_string(rng() % 10000) + "?q=x";
            } else if (r < 15) {
                item = std::to_string(rng() % 256) + "." + std::to_string(rng() % 256) + "." +
                       std::to_string(rng() % 256) + "." + std::to_string(rng() % 256);
            } else if (r < 20) {
                item = std::to_string(rng() % 100000);
            } else if (r < 24) {
                // Drawn once and used twice, so that RepeatedWord is certain to find pairs; two
                // separate draws would only rarely agree.
                const char* w = words[rng() % nWords];
                item = std::string(w) + " " + w;
            } else {
                item = words[rng() % nWords];
            }
            out += item;
            // Counts bytes, with one for the separator. At column 70 a three-byte word gives 74,
            // which is over 72, so a newline follows it and the count restarts.
            column += item.size() + 1;
            if (column > 72) {
                out += '\n';
                column = 0;
            } else {
                out += (rng() % 12 == 0) ? ". " : " ";
            }
        }
        return out;
    }();
    return t;
}

// The same characters as text8(), converted once. The matcher in BM_Orv works on this object,
// which as a static outlives it.
const orv::UnicodeString& text16() {
    static const orv::UnicodeString t = orv::UnicodeString::fromUTF8(text8());
    return t;
}

// One row holds the same search in three dialects. The row's index is both the benchmark argument
// and the key in Timings.
struct PatternSet {
    const char* name;
    const char* orvPattern;
    // BM_Pcre2 translates only UREGEX_CASE_INSENSITIVE from these flags; a row using another one
    // needs a mapping there too.
    uint32_t orvFlags;
    const char* posixPattern;
    int posixFlags;
    const char* stdPattern;
    bool stdIcase;
};

// POSIX extended syntax has no non-capturing groups, so that column uses plain ones. This must not
// shift back-references: in RepeatedWord the word is group 1 in each dialect. Reordering rows
// changes the arguments shown in benchmark names.
const PatternSet kPatterns[] = {
    {"Literal", "Sherlock", 0, "Sherlock", 0, "Sherlock", false},
    {"LiteralIgnoreCase", "sherlock", UREGEX_CASE_INSENSITIVE, "sherlock", REG_ICASE, "sherlock", true},
    {"TenWords", "Sherlock|Holmes|Watson|Irene|Adler|London|Baker|Street|night|house", 0,
     "Sherlock|Holmes|Watson|Irene|Adler|London|Baker|Street|night|house", 0,
     "Sherlock|Holmes|Watson|Irene|Adler|London|Baker|Street|night|house", false},
    {"Suffix", "[a-z]+ing", 0, "[a-z]+ing", 0, "[a-z]+ing", false},
    {"Email", "[\\w.+-]+@[\\w-]+\\.[\\w.-]+", 0, "[[:alnum:]_.+-]+@[[:alnum:]_-]+\\.[[:alnum:]_.-]+", 0,
     "[\\w.+-]+@[\\w-]+\\.[\\w.-]+", false},
    {"Uri", "[a-z]+://[^\\s/]+(?:/\\S*)?", 0, "[a-z]+://[^[:space:]/]+(/[^[:space:]]*)?", 0,
     "[a-z]+://[^\\s/]+(?:/\\S*)?", false},
    {"IPv4", "(?:[0-9]{1,3}\\.){3}[0-9]{1,3}", 0, "([0-9]{1,3}\\.){3}[0-9]{1,3}", 0,
     "(?:[0-9]{1,3}\\.){3}[0-9]{1,3}", false},
    {"RepeatedWord", "(\\w+)\\s+\\1", 0, "([[:alnum:]_]+)[[:space:]]+\\1", 0, "(\\w+)\\s+\\1", false},
    {"UnicodeClass", "\\p{Lu}\\p{Ll}+", 0, "[[:upper:]][[:lower:]]+", 0, "[[:upper:]][[:lower:]]+", false},
    {"Backtracking", "\\w+\\w+\\d", 0, "[[:alnum:]_]+[[:alnum:]_]+[[:digit:]]", 0, "\\w+\\w+\\d", false},
};

void BM_Orv(benchmark::State& state) {
    const int index = int(state.range(0));
    const PatternSet& p = kPatterns[index];
    UErrorCode status = U_OK;
    std::unique_ptr<orv::RegexPattern> pattern(
        orv::RegexPattern::compile(orv::UnicodeString::fromUTF8(p.orvPattern), p.orvFlags, status));
    // Declared after the pattern, so that it is destroyed before it.
    std::unique_ptr<orv::RegexMatcher> m(pattern->matcher(text16(), status));
    int64_t count = 0;
    Stopwatch watch;
    for (auto _ : state) {
        // Puts the search back at the start of the text. Without it a second iteration would go on
        // from where the first had ended, and the match count would be wrong.
        m->reset();
        count = 0;
        while (m->find()) ++count;
    }
    record("orv", index, state, watch.seconds());
    state.SetLabel(p.name);
    state.counters["matches"] = double(count);
    // Counts the UTF-8 size although orv reads UTF-16, so that the byte rates of all engines refer
    // to the same amount of text.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text8().size()));
}

#ifdef ORV_HAVE_PCRE2
// PCRE2's syntax is the same Perl syntax as orv's, so the patterns are orv's own.
void BM_Pcre2(benchmark::State& state) {
    const int index = int(state.range(0));
    const PatternSet& p = kPatterns[index];
    uint32_t options = PCRE2_UTF | PCRE2_UCP;
    if (p.orvFlags & UREGEX_CASE_INSENSITIVE) options |= PCRE2_CASELESS;
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    // No JIT compile call follows, so pcre2_match runs the interpreter.
    pcre2_code* re = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(p.orvPattern), PCRE2_ZERO_TERMINATED, options,
                                   &error, &errorOffset, nullptr);
    // Returning before record() leaves this pattern without a time, which the table shows as "-".
    if (re == nullptr) {
        state.SkipWithError("pcre2_compile failed");
        return;
    }
    // Sized for the pattern's groups and reused: each successful match overwrites the offsets of
    // the one before.
    pcre2_match_data* md = pcre2_match_data_create_from_pattern(re, nullptr);
    const std::string& t = text8();
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(t.data());
    const PCRE2_SIZE length = t.size();
    int64_t count = 0;
    Stopwatch watch;
    for (auto _ : state) {
        count = 0;
        PCRE2_SIZE at = 0;
        // The text is valid UTF-8; checking it again on every call would make find-all quadratic.
        while (at <= length && pcre2_match(re, subject, length, at, PCRE2_NO_UTF_CHECK, md, nullptr) >= 0) {
            ++count;
            const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
            if (ov[1] > ov[0]) {
                at = ov[1];
            } else {
                // An empty match must still move forward or the loop would never end. Since the
                // UTF check is off, the new offset has to be a character boundary: for an empty
                // match at 10 before the bytes C3 A9, 11 holds a continuation byte, so the search
                // resumes at 12.
                at = ov[0] + 1;
                while (at < length && (t[at] & 0xC0) == 0x80) ++at;
            }
        }
    }
    record("PCRE2", index, state, watch.seconds());
    pcre2_match_data_free(md);
    pcre2_code_free(re);
    state.SetLabel(p.name);
    state.counters["matches"] = double(count);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t.size()));
}
#endif

void BM_Posix(benchmark::State& state) {
    const int index = int(state.range(0));
    const PatternSet& p = kPatterns[index];
    // Set before regcomp, because the character classes and the decoding of multibyte text follow
    // the locale in force. It applies to the whole process and is not restored.
    std::setlocale(LC_ALL, "C.UTF-8");
    regex_t re;
    if (regcomp(&re, p.posixPattern, REG_EXTENDED | p.posixFlags) != 0) {
        state.SkipWithError("regcomp failed");
        return;
    }
    const char* begin = text8().c_str();
    int64_t count = 0;
    Stopwatch watch;
    for (auto _ : state) {
        count = 0;
        // REG_STARTEND spares regexec a strlen of the rest of the text per call.
        const regoff_t length = regoff_t(text8().size());
        regoff_t at = 0;
        regmatch_t m;
        for (;;) {
            // m is input and output: REG_STARTEND takes the range to search from it, and regexec
            // then overwrites it with the match, so both ends are set again each round. Offsets
            // count from begin, not from at: a match at 120 to 128 continues at 128.
            m.rm_so = at;
            m.rm_eo = length;
            // REG_NOTBOL stops ^ from matching at a resume point in the middle of the text.
            if (at >= length || regexec(&re, begin, 1, &m, REG_STARTEND | (at > 0 ? REG_NOTBOL : 0)) != 0) break;
            ++count;
            at = m.rm_eo > m.rm_so ? m.rm_eo : m.rm_so + 1;
        }
    }
    record("POSIX", index, state, watch.seconds());
    regfree(&re);
    state.SetLabel(p.name);
    state.counters["matches"] = double(count);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text8().size()));
}

void BM_StdRegex(benchmark::State& state) {
    const int index = int(state.range(0));
    const PatternSet& p = kPatterns[index];
    auto flags = std::regex::ECMAScript | std::regex::optimize;
    if (p.stdIcase) flags |= std::regex::icase;
    const std::regex re(p.stdPattern, flags);
    const std::string& t = text8();
    int64_t count = 0;
    Stopwatch watch;
    for (auto _ : state) {
        count = 0;
        // The iterator steps past empty matches by itself, so no manual advance is needed here. A
        // default-constructed iterator marks the end.
        for (auto it = std::sregex_iterator(t.begin(), t.end(), re); it != std::sregex_iterator(); ++it) ++count;
    }
    record("std::regex", index, state, watch.seconds());
    state.SetLabel(p.name);
    state.counters["matches"] = double(count);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t.size()));
}

// Derived from the table, so that a new row reaches both the registrations and the ratio table.
constexpr int kPatternCount = int(sizeof kPatterns / sizeof kPatterns[0]);

// Prints ratios only if orv itself was timed; a filter that leaves out BM_Orv leaves nothing to
// divide by.
Timings::~Timings() {
    const auto orv = ms.find("orv");
    if (orv == ms.end()) return;
    std::printf("\norv is N times as fast as (peer time / orv time; > 1 is faster):\n%-18s", "pattern");
    for (const auto& peer : ms)
        if (peer.first != "orv") std::printf(" %12s", peer.first.c_str());
    std::printf("\n");
    // Per peer, the sum of the logarithms of its ratios and how many there were. The exponential
    // of their mean is the geometric mean: ratios 2 and 8 give 4, where the arithmetic mean would
    // give 5.
    std::map<std::string, std::pair<double, int>> logSums;
    for (int i = 0; i < kPatternCount; ++i) {
        const auto mine = orv->second.find(i);
        if (mine == orv->second.end()) continue;
        std::printf("%-18s", kPatterns[i].name);
        for (const auto& peer : ms) {
            if (peer.first == "orv") continue;
            const auto theirs = peer.second.find(i);
            // A pair without both times prints a dash to keep the columns aligned and stays out of
            // the mean.
            if (theirs == peer.second.end() || mine->second <= 0) {
                std::printf(" %12s", "-");
                continue;
            }
            const double ratio = theirs->second / mine->second;
            logSums[peer.first].first += std::log(ratio);
            ++logSums[peer.first].second;
            std::printf(" %12.2f", ratio);
        }
        std::printf("\n");
    }
    std::printf("%-18s", "geometric mean");
    for (const auto& peer : ms) {
        if (peer.first == "orv") continue;
        // Indexing creates a zero entry for a peer that never had a ratio; the count test below
        // then avoids dividing zero by zero.
        const auto& sum = logSums[peer.first];
        if (sum.second == 0) {
            std::printf(" %12s", "-");
        } else {
            std::printf(" %12.2f", std::exp(sum.first / sum.second));
        }
    }
    std::printf("\n");
}

// DenseRange includes both ends, hence the minus one.
BENCHMARK(BM_Orv)->DenseRange(0, kPatternCount - 1)->Unit(benchmark::kMillisecond);
#ifdef ORV_HAVE_PCRE2
BENCHMARK(BM_Pcre2)->DenseRange(0, kPatternCount - 1)->Unit(benchmark::kMillisecond);
#endif
// A fixed count of one means a single find-all per pattern, so the ratio table rests on that one
// pass for this engine.
BENCHMARK(BM_Posix)->DenseRange(0, kPatternCount - 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StdRegex)->DenseRange(0, kPatternCount - 1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
