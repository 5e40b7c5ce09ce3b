// orv sort / key / compare: collation from the shell.
//
// sort reads whole files (or standard input), splits them into lines, makes one sort key per
// line and sorts small records (the key's first eight bytes as a number, where the key lives,
// the line's index) rather than strings, so that most comparisons are one integer compare and
// the rest a memcmp of keys. Keys are made in parallel, each thread with its own safe clone of
// the collator, into per-thread arenas. Equal keys keep input order (-u keeps the first line of
// each run of equal keys); -r reverses the result.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cli.h"
#include "collator_options.h"
#include "locid.h"
#include "sortkey.h"
#include "uchar.h"
#include "ucol.h"
#include "uloc.h"
#include "ustring.h"

namespace {

using orvcli::Coll;
using orvcli::openCollator;
using orvcli::toUTF16;
using orvcli::withCollatorOptions;

// Orders lines by collation, prints sort keys as hex and compares two strings, each time with a
// collator opened from the command's options. For sorting, the inputs are read whole and split
// into lines that point into those texts; each line's key goes into a byte arena, and small
// records that refer to both are sorted and then used to write the lines out. The texts and the
// repaired lines must therefore stay in place until the last line is written, and the arenas until
// the sort is over. Threads need no locks, as each has its own arena, invalid list and range of
// records.
std::string keyHex(const uint8_t* key, int32_t length) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (int32_t i = 0; i < length; ++i) {
        if (i > 0) out += ' ';
        out += kHex[key[i] >> 4];
        out += kHex[key[i] & 15];
    }
    return out;
}

// The collator returns the length the key needs even when the buffer is too small, so a result
// above 64 means that the key did not fit and a second call with that size fills it. A 100-byte
// key takes two calls, a 40-byte key one; the last resize cuts off the spare bytes.
std::vector<uint8_t> sortKey(const UCollator* coll, const std::u16string& text) {
    std::vector<uint8_t> key(64);
    int32_t n = ucol_getSortKey(coll, (const UChar*)text.data(), int32_t(text.size()), key.data(), int32_t(key.size()));
    if (n > int32_t(key.size())) {
        key.resize(size_t(n));
        n = ucol_getSortKey(coll, (const UChar*)text.data(), int32_t(text.size()), key.data(), n);
    }
    key.resize(size_t(n));
    return key;
}

/* ---- sort ------------------------------------------------------------------------------------- */

struct Line {
    // Points into a text owned by runSort and has no terminating zero, so it is used only together
    // with length. For a line with invalid UTF-8 it is later redirected to the repaired copy.
    const char* text;
    uint32_t length;
};

// Refers to the key by arena and offset instead of by pointer, because an arena moves its bytes
// when it grows. The line index leads back to the text and also decides between equal keys.
struct Record {
    uint64_t prefix;  // the key's first 8 bytes, big-endian
    uint32_t arena;   // which thread's arena holds the key
    uint32_t offset;  // where in it
    // Counts the whole key, including the bytes already held in prefix.
    uint32_t length;
    uint32_t line;
};

// Appends to out, so callers pass an empty string. fread returns 0 both at the end and on an
// error, and ferror tells the two apart; what was read before an error stays in out.
bool readWhole(std::FILE* f, std::string& out) {
    char buffer[1 << 16];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    return !std::ferror(f);
}

// A final newline starts no further line and an empty text gives none, while an empty line in the
// middle counts: "a\n\nb\n" gives a, an empty line and b.
void splitLines(const std::string& text, std::vector<Line>& lines) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* stop = nl != nullptr ? nl : end;
        const char* last = stop;
        // Drops one carriage return of a CRLF ending. The test against p keeps an empty line from
        // looking at the byte before it, which belongs to the previous line or lies before the
        // text.
        if (last > p && last[-1] == '\r') --last;
        lines.push_back({p, uint32_t(last - p)});
        p = nl != nullptr ? nl + 1 : end;
    }
}

// Handles the lines from first up to but not including limit. records is shared between the
// threads but already has its full size, so each call fills its own elements and nothing
// reallocates.
void makeKeys(const UCollator* coll, const std::vector<Line>& lines, size_t first, size_t limit, uint32_t arenaIndex,
              std::vector<uint8_t>& arena, std::vector<Record>& records, std::vector<size_t>& invalid) {
    std::u16string text;
    std::vector<uint8_t> key(256);
    for (size_t i = first; i < limit; ++i) {
        // An invalid line still gets a key, made from what toUTF16 left in text. Only its index is
        // noted here, and runSort reports it after the threads have finished.
        if (!toUTF16(lines[i].text, int32_t(lines[i].length), text)) invalid.push_back(i);
        int32_t n = ucol_getSortKey(coll, (const UChar*)text.data(), int32_t(text.size()), key.data(),
                                    int32_t(key.size()));
        if (n > int32_t(key.size())) {
            // Twice the needed size, because the buffer serves the later lines too: a 300-byte key
            // grows it from 256 to 600 bytes, and keys up to that length then need one call.
            key.resize(size_t(n) * 2);
            n = ucol_getSortKey(coll, (const UChar*)text.data(), int32_t(text.size()), key.data(), int32_t(key.size()));
        }
        uint64_t prefix = 0;
        // The first byte ends up highest, so comparing the numbers orders keys as comparing their
        // bytes would. A short key is padded with zeros: the two bytes 2A 05 become
        // 0x2A05000000000000.
        for (int32_t b = 0; b < 8; ++b) prefix = (prefix << 8) | (b < n ? key[size_t(b)] : 0);
        Record r;
        r.prefix = prefix;
        r.arena = arenaIndex;
        // Read before the insert, so that it is where this key begins.
        r.offset = uint32_t(arena.size());
        r.length = uint32_t(n);
        r.line = uint32_t(i);
        arena.insert(arena.end(), key.begin(), key.begin() + n);
        records[i] = r;
    }
}

int runSort(const orvcli::Args& args) {
    int exitStatus = orvcli::kExitOk;
    Coll coll = openCollator("sort", args, exitStatus);
    if (!coll) return exitStatus;

    // Every input, kept whole: the lines point into these texts.
    std::vector<std::string> texts;
    std::vector<std::string> names;
    if (args.positional().empty()) {
        texts.emplace_back();
        names.emplace_back();
        if (!readWhole(stdin, texts.back())) return orvcli::reportBadInput("cannot read standard input");
    } else {
        for (const std::string& name : args.positional()) {
            std::FILE* f = name == "-" ? stdin : std::fopen(name.c_str(), "rb");
            if (f == nullptr) {
                orvcli::reportBadInput(name + ": " + std::strerror(errno));
                // A file that cannot be opened does not stop the sort; the others are still
                // processed and the exit status records the failure.
                exitStatus = orvcli::kExitBadInput;
                continue;
            }
            texts.emplace_back();
            // Stays in step with texts, index for index. An empty name stands for standard input
            // and selects the message without a file name below.
            names.push_back(name == "-" ? std::string() : name);
            bool ok = readWhole(f, texts.back());
            if (f != stdin) std::fclose(f);
            if (!ok) {
                orvcli::reportBadInput(name + ": read error");
                exitStatus = orvcli::kExitBadInput;
            }
        }
    }
    std::vector<Line> lines;
    std::vector<size_t> fileStart;  // the first line of each input
    // Splitting waits until every input is read, because adding to texts can move its strings, and
    // a short string's characters move with it.
    for (const std::string& t : texts) {
        fileStart.push_back(lines.size());
        splitLines(t, lines);
    }
    // A record holds the line index in 32 bits.
    if (lines.size() >= 0xFFFFFFFFu) return orvcli::reportBadInput("too many lines");

    // Keys, in parallel for large inputs.
    size_t threads = std::max<size_t>(1, std::min<size_t>(std::thread::hardware_concurrency(), 8));
    if (lines.size() < 20000) threads = 1;
    std::vector<Record> records(lines.size());
    std::vector<std::vector<uint8_t>> arenas(threads);
    std::vector<std::vector<size_t>> invalid(threads);
    std::vector<Coll> clones;
    for (size_t t = 1; t < threads; ++t) {
        UErrorCode status = U_OK;
        Coll clone(ucol_safeClone(coll.get(), nullptr, nullptr, &status));
        if (!clone || U_FAILURE(status)) {
            // A failed clone only lowers the thread count: if the one for thread 3 fails, threads
            // 0 to 2 do the work. The chunk size is computed after this loop, so no line is left
            // out.
            threads = t;
            break;
        }
        clones.push_back(std::move(clone));
    }
    {
        std::vector<std::thread> workers;
        // Rounded up so that the chunks cover all lines: 20001 lines on 8 threads give chunks of
        // 2501, and the last thread takes the remaining 2494.
        const size_t chunk = (lines.size() + threads - 1) / threads;
        for (size_t t = 0; t < threads; ++t) {
            const size_t first = std::min(lines.size(), t * chunk), limit = std::min(lines.size(), first + chunk);
            const UCollator* c = t == 0 ? coll.get() : clones[t - 1].get();
            arenas[t].reserve((limit - first) * 24);
            if (t == 0) continue;
            workers.emplace_back(makeKeys, c, std::cref(lines), first, limit, uint32_t(t), std::ref(arenas[t]),
                                 std::ref(records), std::ref(invalid[t]));
        }
        // The calling thread does the first chunk with the original collator. The joins after it
        // must finish before records, arenas or invalid are read.
        makeKeys(coll.get(), lines, 0, std::min(lines.size(), chunk), 0, arenas[0], records, invalid[0]);
        for (std::thread& w : workers) w.join();
    }

    // Invalid UTF-8: reported by file and line, and printed in its repaired form.
    std::vector<std::pair<size_t, std::string>> fixes;
    for (const auto& list : invalid) {
        for (size_t i : list) {
            size_t file = size_t(std::upper_bound(fileStart.begin(), fileStart.end(), i) - fileStart.begin()) - 1;
            const size_t lineNumber = i - fileStart[file] + 1;
            if (names[file].empty()) {
                std::fprintf(stderr, "orv: line %zu: invalid UTF-8 replaced with U+FFFD\n", lineNumber);
            } else {
                std::fprintf(stderr, "orv: %s: line %zu: invalid UTF-8 replaced with U+FFFD\n", names[file].c_str(),
                             lineNumber);
            }
            std::string text(lines[i].text, lines[i].length);
            orvcli::sanitizeUtf8(text);
            fixes.emplace_back(i, std::move(text));
            exitStatus = orvcli::kExitBadInput;
        }
    }
    // Sorting moves the strings, and a short one carries its characters along, so the pointers are
    // taken only afterwards. From then on fixes must not change until the output is written.
    std::sort(fixes.begin(), fixes.end());
    for (const auto& f : fixes) lines[f.first] = {f.second.data(), uint32_t(f.second.size())};

    auto keyOf = [&](const Record& r) { return arenas[r.arena].data() + r.offset; };
    // When the prefixes agree and a key is longer than 8 bytes, the rest is compared from byte 8
    // on, and if the common part agrees too, the shorter key comes first. Two keys of at most 8
    // bytes with the same prefix count as equal.
    auto keyLess = [&](const Record& a, const Record& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        if (a.length > 8 || b.length > 8) {
            const uint32_t n = std::min(a.length, b.length);
            int c = n > 8 ? std::memcmp(keyOf(a) + 8, keyOf(b) + 8, n - 8) : 0;
            if (c != 0) return c < 0;
            if (a.length != b.length) return a.length < b.length;
        }
        return false;
    };
    // std::sort is not stable, so the line index has to decide between equal keys.
    std::sort(records.begin(), records.end(), [&](const Record& a, const Record& b) {
        if (keyLess(a, b)) return true;
        if (keyLess(b, a)) return false;
        return a.line < b.line;
    });
    std::vector<const Record*> out;
    out.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        // After the sort the earlier record is never greater, so "not less" means equal. The first
        // of a run has the lowest line index and is the one kept.
        if (args.has("unique") && i > 0 && !keyLess(records[i - 1], records[i])) continue;
        out.push_back(&records[i]);
    }
    // Runs after duplicates are dropped, so -u keeps the first input line of a run with -r too.
    // Without -u, equal lines come out last one first.
    if (args.has("reverse")) std::reverse(out.begin(), out.end());
    std::string buffer;
    buffer.reserve(1 << 20);
    for (const Record* r : out) {
        const Line& l = lines[r->line];
        if (args.json()) {
            buffer += "{\"text\":" + orvcli::jsonString(std::string(l.text, l.length)) + "}\n";
        } else {
            buffer.append(l.text, l.length);
            buffer += '\n';
        }
        if (buffer.size() >= (1 << 20)) {
            std::fwrite(buffer.data(), 1, buffer.size(), stdout);
            buffer.clear();
        }
    }
    std::fwrite(buffer.data(), 1, buffer.size(), stdout);
    return exitStatus;
}

/* ---- key, compare ----------------------------------------------------------------------------- */

int runKey(const orvcli::Args& args) {
    int exitStatus = orvcli::kExitOk;
    Coll coll = openCollator("key", args, exitStatus);
    if (!coll) return exitStatus;
    bool hadInvalid = false;
    const std::vector<std::string> items = orvcli::inputItems(args, 0, hadInvalid);
    // Invalid items still get their keys printed; only the exit status tells, which is why the
    // result of toUTF16 is not looked at below.
    if (hadInvalid) exitStatus = orvcli::kExitBadInput;
    std::u16string text;
    for (const std::string& item : items) {
        toUTF16(item.data(), int32_t(item.size()), text);
        const std::vector<uint8_t> key = sortKey(coll.get(), text);
        const std::string hex = keyHex(key.data(), int32_t(key.size()));
        if (args.json()) {
            std::printf("{\"text\":%s,\"key\":%s}\n", orvcli::jsonString(item).c_str(), orvcli::jsonString(hex).c_str());
        } else {
            std::printf("%s\n", hex.c_str());
        }
    }
    return exitStatus;
}

int runCompare(const orvcli::Args& args) {
    // Checked first because items[0] and items[1] are read below without a further test.
    if (args.positional().size() != 2) return orvcli::reportUsage("compare", "give two strings to compare");
    int exitStatus = orvcli::kExitOk;
    Coll coll = openCollator("compare", args, exitStatus);
    if (!coll) return exitStatus;
    bool hadInvalid = false;
    const std::vector<std::string> items = orvcli::inputItems(args, 0, hadInvalid);
    std::u16string a, b;
    toUTF16(items[0].data(), int32_t(items[0].size()), a);
    toUTF16(items[1].data(), int32_t(items[1].size()), b);
    // Compares the two texts directly, without making sort keys.
    const UCollationResult r =
        ucol_strcoll(coll.get(), (const UChar*)a.data(), int32_t(a.size()), (const UChar*)b.data(), int32_t(b.size()));
    const char* sign = r == COLL_LESS ? "<" : r == COLL_EQUAL ? "=" : ">";
    if (args.json()) {
        std::printf("{\"a\":%s,\"b\":%s,\"result\":\"%s\"}\n", orvcli::jsonString(items[0]).c_str(),
                    orvcli::jsonString(items[1]).c_str(), sign);
    } else {
        std::printf("%s\n", sign);
    }
    return hadInvalid ? orvcli::kExitBadInput : orvcli::kExitOk;
}

}  // namespace

// The long option names must match the strings that runSort passes to args.has.
ORV_CLI_COMMAND({"sort", "sort lines by a locale's collation", "sort [OPTIONS] [FILE..]",
                 withCollatorOptions({{"unique", 'u', nullptr, "keep one line of each run of equal lines"},
                                      {"reverse", 'r', nullptr, "the greatest first"}}),
                 runSort});
ORV_CLI_COMMAND({"key", "the sort key of each string", "key [OPTIONS] [STRING..]", withCollatorOptions({}), runKey});
ORV_CLI_COMMAND({"compare", "compare two strings by collation", "compare [OPTIONS] A B", withCollatorOptions({}),
                 runCompare});
