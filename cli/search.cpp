// orv search: grep by collation. Each line of the inputs is searched for the pattern with the
// collation-based string search (or, with --boyer-moore, the Boyer-Moore search over collation
// elements); every match prints as LINE:START-END<TAB>MATCH, offsets in UTF-16 units within
// the line. --whole-word keeps matches whose ends are word boundaries.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli.h"
#include "collator_options.h"
#include "colldata.h"
#include "ubrk.h"
#include "ucol.h"
#include "usearch.h"
#include "ustring.h"

namespace {

// A half-open range of UTF-16 units in one line: start 2 and end 5 cover the units 2, 3 and 4.
struct Match {
    int32_t start, end;
};

// One search method over a line at a time.
class LineSearcher {
public:
    // Opens one of two engines: search_, or data_ with bms_ on top of it. They get a pointer to
    // the member pattern_ and not to the parameter, so the text lives as long as they do. The
    // one-space placeholder only fills the text argument until find sets a real line. The caller
    // must check status before calling find, which picks the engine by whether search_ is null.
    LineSearcher(UCollator* coll, const std::u16string& pattern, bool boyerMoore, bool overlap, UErrorCode& status)
        : pattern_(pattern), boyerMoore_(boyerMoore), overlap_(overlap) {
        static const UChar kPlaceholder[] = {' ', 0};
        if (boyerMoore_) {
            data_ = ucd_open(coll, &status);
            bms_ = bms_open(data_, (const UChar*)pattern_.data(), (int32_t)pattern_.size(), nullptr, 0, &status);
        } else {
            search_ = usearch_openFromCollator((const UChar*)pattern_.data(), (int32_t)pattern_.size(), kPlaceholder,
                                               1, coll, nullptr, &status);
            if (overlap_) usearch_setAttribute(search_, SEARCH_OVERLAP, SEARCH_ON, &status);
        }
    }
    // Users are closed before what they use: search_ may refer to words_, and bms_ was opened on
    // data_. Handles of the engine not chosen are still null.
    ~LineSearcher() {
        usearch_close(search_);
        bms_close(bms_);
        ucd_close(data_);
        ubrk_close(words_);
    }

    // Call this after construction and before the first find. The string search receives the
    // iterator and applies it itself; for Boyer-Moore, find tests the boundaries of each match.
    void wholeWords(const char* locale, UErrorCode& status) {
        static const UChar kPlaceholder[] = {' ', 0};
        words_ = ubrk_open(UBRK_WORD, locale, kPlaceholder, 1, &status);
        if (search_ != nullptr) usearch_setBreakIterator(search_, words_, &status);
    }

    // Returns the matches in one line, in the order the engine finds them. If status fails midway,
    // the matches found so far are still returned. An empty line returns at once without touching
    // the engine.
    std::vector<Match> find(const std::u16string& line, UErrorCode& status) {
        std::vector<Match> out;
        if (line.empty()) return out;
        const UChar* text = (const UChar*)line.data();
        const int32_t length = (int32_t)line.size();
        if (search_ != nullptr) {
            usearch_setText(search_, text, length, &status);
            for (int32_t m = usearch_first(search_, &status); m != USEARCH_DONE && U_SUCCESS(status);
                 m = usearch_next(search_, &status))
                out.push_back({m, m + usearch_getMatchedLength(search_)});
            return out;
        }
        bms_setTargetString(bms_, text, length, &status);
        // The iterator needs the same line as the search, since the boundary tests below use
        // offsets into it.
        if (words_ != nullptr) ubrk_setText(words_, text, length, &status);
        int32_t start, end;
        for (int32_t offset = 0; U_SUCCESS(status) && offset <= length && bms_search(bms_, offset, &start, &end);) {
            if (words_ == nullptr || (ubrk_isBoundary(words_, start) && ubrk_isBoundary(words_, end)))
                out.push_back({start, end});
            // After a match at 2-5 the search resumes at 5, or at 3 when overlaps are wanted. An
            // empty match also moves on by one, otherwise the loop would not advance. The step is
            // the same for a match dropped by the word test.
            offset = overlap_ || end <= start ? start + 1 : end;
        }
        return out;
    }

private:
    std::u16string pattern_;
    bool boyerMoore_, overlap_;
    UStringSearch* search_ = nullptr;
    UCD* data_ = nullptr;
    BMS* bms_ = nullptr;
    UBreakIterator* words_ = nullptr;
};

std::string toUTF8(const char16_t* s, int32_t length) {
    // One UTF-16 unit needs at most three bytes in UTF-8, and a surrogate pair needs four for its
    // two units, so three per unit plus a terminator is always enough: length 2 reserves 7 bytes.
    // The string is then cut to the n bytes written.
    std::string out(size_t(length) * 3 + 1, '\0');
    int32_t n = 0;
    UErrorCode status = U_OK;
    u_strToUTF8WithSub(&out[0], (int32_t)out.size(), &n, (const UChar*)s, length, 0xFFFD, nullptr, &status);
    out.resize(U_SUCCESS(status) ? size_t(n) : 0);
    return out;
}

// Appends to out, so the caller passes an empty string. A read of 0 bytes can mean the end or an
// error, and ferror tells them apart; after an error out may hold part of the data.
bool readWhole(std::FILE* f, std::string& out) {
    char buffer[1 << 16];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    return !std::ferror(f);
}

int runSearch(const orvcli::Args& args) {
    const auto& positional = args.positional();
    if (positional.empty()) return orvcli::reportUsage("search", "a pattern is needed");
    int exitStatus = 0;
    // Declared before searcher and therefore destroyed after it, which matters because the
    // searcher works with this collator and does not close it.
    orvcli::Coll coll = orvcli::openCollator("search", args, exitStatus);
    if (coll == nullptr) return exitStatus;
    std::string patternText = positional[0];
    std::u16string pattern;
    if (!orvcli::toUTF16(patternText.data(), (int32_t)patternText.size(), pattern))
        std::fprintf(stderr, "orv: pattern: invalid UTF-8 replaced with U+FFFD\n");
    if (pattern.empty()) return orvcli::reportUsage("search", "the pattern is empty");
    UErrorCode status = U_OK;
    LineSearcher searcher(coll.get(), pattern, args.has("boyer-moore"), args.has("overlap"), status);
    if (args.has("whole-word")) {
        const char* locale = ucol_getLocaleByType(coll.get(), ULOC_VALID_LOCALE, &status);
        searcher.wholeWords(locale != nullptr ? locale : "", status);
    }
    // One check covers both the constructor and wholeWords, and it must come before the first
    // find.
    if (U_FAILURE(status)) return orvcli::reportBadInput(std::string("cannot search: ") + u_errorName(status));

    std::vector<std::string> files(positional.begin() + 1, positional.end());
    const bool stdinOnly = files.empty();
    if (stdinOnly) files.push_back("-");
    const bool json = args.has("json");
    const bool prefix = files.size() > 1;
    for (const std::string& name : files) {
        std::string data;
        // "-" also stands for standard input when it appears among several files.
        std::FILE* f = name == "-" ? stdin : std::fopen(name.c_str(), "rb");
        if (f == nullptr || !readWhole(f, data)) {
            // The errno text is taken before fclose, which could change errno.
            exitStatus = orvcli::reportBadInput(name + ": " + std::strerror(errno));
            if (f != nullptr && f != stdin) std::fclose(f);
            continue;
        }
        if (f != stdin) std::fclose(f);
        size_t lineNumber = 0;
        for (size_t at = 0; at < data.size();) {
            size_t newline = data.find('\n', at);
            size_t end = newline == std::string::npos ? data.size() : newline;
            // For "ab", CR, LF, "cd" the newline is at 3, the content ends at 2, and the next line
            // starts at 4. The test end > at keeps an empty line from looking at the byte before
            // its own start.
            size_t contentEnd = end > at && data[end - 1] == '\r' ? end - 1 : end;
            ++lineNumber;
            std::u16string line;
            if (!orvcli::toUTF16(data.data() + at, int32_t(contentEnd - at), line))
                std::fprintf(stderr, "orv: %s line %zu: invalid UTF-8 replaced with U+FFFD\n",
                             stdinOnly ? "input" : name.c_str(), lineNumber);
            at = newline == std::string::npos ? data.size() : newline + 1;
            // Cleared for each line, so an error in one line does not stop the search in the next.
            status = U_OK;
            for (const Match& m : searcher.find(line, status)) {
                // Printed from the line and not from the pattern, because strings that compare
                // equal under the collator can be spelled differently.
                std::string match = toUTF8(line.data() + m.start, m.end - m.start);
                if (json) {
                    std::printf("{%s\"line\": %zu, \"start\": %d, \"end\": %d, \"match\": %s}\n",
                                prefix ? ("\"file\": " + orvcli::jsonString(name) + ", ").c_str() : "", lineNumber,
                                m.start, m.end, orvcli::jsonString(match).c_str());
                } else {
                    std::printf("%s%zu:%d-%d\t%s\n", prefix ? (name + ":").c_str() : "", lineNumber, m.start, m.end,
                                match.c_str());
                }
            }
            if (U_FAILURE(status))
                exitStatus = orvcli::reportBadInput(name + " line " + std::to_string(lineNumber) + ": " +
                                                    u_errorName(status));
        }
    }
    return exitStatus;
}

// withCollatorOptions receives the options specific to this command, while openCollator reads its
// own from the same args. json is listed here because runSearch looks it up by name with has().
ORV_CLI_COMMAND({"search", "find a pattern by collation, grep-like", "search [OPTIONS] PATTERN [FILE..]",
                 orvcli::withCollatorOptions({{"boyer-moore", 0, nullptr, "use the Boyer-Moore search over collation elements"},
                                              {"overlap", 0, nullptr, "report overlapping matches"},
                                              {"whole-word", 'w', nullptr, "only matches that are whole words"},
                                              {"json", 0, nullptr, "one JSON object per match"}}),
                 runSearch});

}  // namespace
