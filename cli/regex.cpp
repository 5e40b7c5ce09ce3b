// orv regex PATTERN [FILE..]: grep with the library's regular expressions. Each line of the
// files (or of standard input) is matched on its own; the line ending is not part of the
// line. Output: the matching lines, or each match (-o), or a count (-c), or every line with
// its matches replaced (--replace), or the fields between matches (--split, tab-separated).
// With several files each output line starts with "FILE:". A pattern error prints its name
// and the pattern with a caret under the offending place. Without --time-limit a line may
// take as long as its pattern needs (a catastrophic pattern can run for a very long time);
// the backtracking stack's default 8,000,000-byte limit applies either way.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cli.h"
#include "rematch.h"
#include "repattrn.h"

namespace {

std::string utf8(const orv::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// Adds bits to flags without clearing any, so a bit already set by --ignore-case survives. The
// letter u is accepted and changes nothing. An unknown letter returns false with the earlier
// letters already applied, so the caller must drop flags then.
bool parseFlags(const std::string& letters, uint32_t& flags) {
    for (char c : letters) {
        switch (c) {
        case 'i': flags |= UREGEX_CASE_INSENSITIVE; break;
        case 'm': flags |= UREGEX_MULTILINE; break;
        case 's': flags |= UREGEX_DOTALL; break;
        case 'x': flags |= UREGEX_COMMENTS; break;
        case 'd': flags |= UREGEX_UNIX_LINES; break;
        case 'w': flags |= UREGEX_UWORD; break;
        case 'e': flags |= UREGEX_ERROR_ON_UNKNOWN_ESCAPES; break;
        case 'u': break;
        default: return false;
        }
    }
    return true;
}

// The line of `pattern` that holds the error, and a caret under its offset.
std::string describePatternError(const std::string& pattern, const UParseError& pe) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '\n') lines.emplace_back();
        else lines.back() += pattern[i];
    }
    // The reported line counts from 1. A number outside the pattern's lines falls back to the
    // first line, which exists even for an empty pattern because the vector starts with one entry.
    const size_t lineIndex = pe.line >= 1 && size_t(pe.line) <= lines.size() ? size_t(pe.line - 1) : 0;
    const std::string& text = lines[lineIndex];
    // The offset counts code points; the caret goes under the one just read.
    int32_t column = pe.offset > 0 ? pe.offset - 1 : 0;
    std::string caret;
    int32_t seen = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and add no space, so a two-byte letter
    // moves the caret by one column. With offset 3 the column is 2, and the caret lands under the
    // third character. The loop also ends with the text, so the caret goes no further than one
    // place past it.
    for (size_t i = 0; i < text.size() && seen < column; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++seen;
            caret += ' ';
        }
    }
    return "  " + text + "\n  " + caret + "^";
}

// An input and the name used for it in prefixes, messages and JSON. Standard input is named "-".
// The struct does not close the file; runRegex does that after the last line.
struct Source {
    std::string name;
    std::FILE* file;
};

// Returns false only when no byte was left to read, which is how an empty line differs from the
// end of the file. "a", CR, LF gives "a"; a last line without a newline is still returned; a final
// newline does not produce an extra empty line.
bool readLine(std::FILE* f, std::string& line) {
    line.clear();
    int c;
    bool any = false;
    while ((c = std::fgetc(f)) != EOF) {
        any = true;
        if (c == '\n') break;
        line += char(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

// Checks the options, compiles the pattern, opens the inputs, then runs a single matcher over each
// line in turn. Errors in options or pattern return before any file is opened; an unreadable file
// or a bad line only changes the exit status, and the work goes on.
int runRegex(const orvcli::Args& args) {
    const auto& pos = args.positional();
    if (pos.empty()) return orvcli::reportUsage("regex", "missing PATTERN");
    uint32_t flags = 0;
    if (args.has("ignore-case")) flags |= UREGEX_CASE_INSENSITIVE;
    if (args.has("flags") && !parseFlags(args.value("flags"), flags))
        return orvcli::reportUsage("regex", "unknown flag in '" + args.value("flags") + "' (use i m s x d w e)");
    int32_t timeLimit = 0;
    if (args.has("time-limit")) {
        char* end = nullptr;
        const long v = std::strtol(args.value("time-limit").c_str(), &end, 10);
        // Refuses text without digits, trailing characters as in "10s", negative numbers and
        // values above INT32_MAX. Comparing end with c_str() relies on value() returning the same
        // string each time, since end points into it.
        if (end == args.value("time-limit").c_str() || *end != 0 || v < 0 || v > INT32_MAX)
            return orvcli::reportUsage("regex", "bad --time-limit '" + args.value("time-limit") + "'");
        timeLimit = int32_t(v);
    }
    // Each option counts as 1, so a sum above 1 means that two output modes were asked for. The
    // branches below depend on this: they test the modes one after another and never combine them.
    const int modes = int(args.has("count")) + int(args.has("only-matching")) + int(args.has("replace")) +
                      int(args.has("split"));
    if (modes > 1) return orvcli::reportUsage("regex", "choose one of -c, -o, --replace and --split");

    std::string source = pos[0];
    // The group keeps alternatives together: "a|b" becomes "^(?:a|b)$", whereas "^a|b$" would also
    // accept "ax". It does not capture, so $1 in a replacement still means the user's first group.
    // --line-regexp wins when both options are given.
    if (args.has("line-regexp")) source = "^(?:" + source + ")$";
    else if (args.has("word-regexp")) source = "\\b(?:" + source + ")\\b";
    orv::UnicodeString pattern = orv::UnicodeString::fromUTF8(pos[0]);
    UErrorCode status = U_OK;
    UParseError pe;
    // The pattern is compiled as typed before any wrapping. Offsets in an error then refer to the
    // user's own text, and a pattern such as "a)|(b", which is malformed alone but balanced inside
    // the added group, is rejected.
    std::unique_ptr<orv::RegexPattern> compiled(orv::RegexPattern::compile(pattern, flags, pe, status));
    if (U_SUCCESS(status) && source != pos[0]) {
        compiled.reset(orv::RegexPattern::compile(orv::UnicodeString::fromUTF8(source), flags, pe, status));
    }
    if (U_FAILURE(status)) {
        return orvcli::reportBadInput("bad pattern: " + std::string(u_errorName(status)) + " at line " +
                                      std::to_string(pe.line) + ", offset " + std::to_string(pe.offset) + "\n" +
                                      describePatternError(pos[0], pe));
    }
    std::unique_ptr<orv::RegexMatcher> m(compiled->matcher(status));
    m->setTimeLimit(timeLimit, status);
    const orv::UnicodeString replacement = orv::UnicodeString::fromUTF8(args.value("replace"));

    std::vector<Source> sources;
    if (pos.size() == 1) {
        sources.push_back({"-", stdin});
    } else {
        for (size_t k = 1; k < pos.size(); ++k) {
            // All files are opened before the first is read, so messages about unopenable ones
            // come ahead of the output. Binary mode leaves line endings as they are for readLine
            // to handle.
            std::FILE* f = std::fopen(pos[k].c_str(), "rb");
            if (f == nullptr) {
                orvcli::reportBadInput(pos[k] + ": cannot open");
                continue;
            }
            sources.push_back({pos[k], f});
        }
    }
    // The pattern takes one position, so with three files and one of them unopenable, 2 + 1 is
    // less than 4 and the run ends as bad input. With standard input alone the sum is 2 against 1.
    int exitStatus = sources.size() + 1 < pos.size() ? orvcli::kExitBadInput : orvcli::kExitOk;
    // Depends on the files named, not on those opened, so the output keeps its form when one of
    // two cannot be read.
    const bool prefixName = pos.size() > 2;
    std::string line;
    for (const Source& src : sources) {
        long count = 0;
        long lineNumber = 0;
        while (readLine(src.file, line)) {
            ++lineNumber;
            // A line with invalid bytes is reported and then still matched in its repaired form.
            if (!orvcli::sanitizeUtf8(line)) {
                orvcli::reportBadInput(src.name + ":" + std::to_string(lineNumber) + ": invalid UTF-8 replaced with U+FFFD");
                exitStatus = orvcli::kExitBadInput;
            }
            const orv::UnicodeString text = orv::UnicodeString::fromUTF8(line);
            m->reset(text);
            std::string prefix = prefixName ? src.name + ":" : std::string();
            if (args.has("line-number")) prefix += std::to_string(lineNumber) + ":";
            // Set afresh for each line, so a line that fails, for example by reaching the time
            // limit, is reported below and does not block the next one.
            UErrorCode st = U_OK;
            if (args.has("replace")) {
                const orv::UnicodeString out = m->replaceAll(replacement, st);
                if (U_SUCCESS(st)) std::printf("%s%s\n", prefix.c_str(), utf8(out).c_str());
            } else if (args.has("split")) {
                // At most 256 fields are taken from a line. The joined text is printed only if the
                // split succeeded.
                orv::UnicodeString fields[256];
                const int32_t n = m->split(text, fields, 256, st);
                std::string joined;
                for (int32_t i = 0; i < n; ++i) joined += (i ? "\t" : "") + utf8(fields[i]);
                if (U_SUCCESS(st)) std::printf("%s%s\n", prefix.c_str(), joined.c_str());
            } else {
                bool matched = false;
                std::string json;
                // One loop serves three needs. With --only-matching each match is printed as it is
                // found; with JSON the ranges are gathered for a single object per line; otherwise
                // the first match settles the line and the loop stops.
                while (m->find(st)) {
                    matched = true;
                    if (args.has("only-matching")) {
                        const std::string g = utf8(m->group(st));
                        if (args.json()) {
                            std::printf("{\"file\":%s,\"line\":%ld,\"start\":%d,\"end\":%d,\"match\":%s}\n",
                                        orvcli::jsonString(src.name).c_str(), lineNumber, m->start(st), m->end(st),
                                        orvcli::jsonString(g).c_str());
                        } else {
                            std::printf("%s%s\n", prefix.c_str(), g.c_str());
                        }
                    } else if (args.json()) {
                        if (!json.empty()) json += ",";
                        json += "{\"start\":" + std::to_string(m->start(st)) + ",\"end\":" +
                                std::to_string(m->end(st)) + "}";
                        continue;
                    } else {
                        break;
                    }
                }
                // Counts lines, not matches: a line with three matches adds 1.
                if (matched) ++count;
                if (matched && !args.has("only-matching") && !args.has("count")) {
                    if (args.json()) {
                        std::printf("{\"file\":%s,\"line\":%ld,\"text\":%s,\"matches\":[%s]}\n",
                                    orvcli::jsonString(src.name).c_str(), lineNumber,
                                    orvcli::jsonString(line).c_str(), json.c_str());
                    } else {
                        std::printf("%s%s\n", prefix.c_str(), line.c_str());
                    }
                }
            }
            if (U_FAILURE(st)) {
                orvcli::reportBadInput(src.name + ":" + std::to_string(lineNumber) + ": " + u_errorName(st));
                exitStatus = orvcli::kExitBadInput;
            }
        }
        // Printed once per input after its last line, including a count of 0.
        if (args.has("count")) {
            if (args.json()) {
                std::printf("{\"file\":%s,\"count\":%ld}\n", orvcli::jsonString(src.name).c_str(), count);
            } else {
                std::printf("%s%ld\n", prefixName ? (src.name + ":").c_str() : "", count);
            }
        }
        // Standard input was not opened here, so it is left open.
        if (src.file != stdin) std::fclose(src.file);
    }
    return exitStatus;
}

}  // namespace

// The long names must match the strings tested in runRegex. The letters listed for flags are those
// handled by parseFlags, apart from u, which has no effect.
ORV_CLI_COMMAND({"regex",
                 "grep with regular expressions",
                 "regex [OPTIONS] PATTERN [FILE..]",
                 {{"ignore-case", 'i', nullptr, "case-insensitive matching"},
                  {"line-regexp", 'x', nullptr, "the pattern must match the whole line"},
                  {"word-regexp", 'w', nullptr, "the match must be a whole word"},
                  {"count", 'c', nullptr, "print the number of matching lines"},
                  {"only-matching", 'o', nullptr, "print each match on its own line"},
                  {"line-number", 'n', nullptr, "prefix each line with its number"},
                  {"flags", 0, "FLAGS", "compile flags: i m s x d w (Unicode word boundaries) e (strict escapes)"},
                  {"replace", 0, "TEXT", "print every line with each match replaced ($1 for group 1)"},
                  {"split", 0, nullptr, "print the fields between matches, tab-separated"},
                  {"time-limit", 0, "TICKS", "give up on a line after TICKS x 10,000 backtracking steps (default: no limit)"}},
                 runRegex});
