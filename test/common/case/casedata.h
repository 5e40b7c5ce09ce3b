// Test-side readers of the UCD case files, independent of the generator, so that the tables are
// checked against their sources through the public functions.
#ifndef TEST_CASEDATA_H
#define TEST_CASEDATA_H

#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace casetest {

using Cps = std::vector<int32_t>;

// ORV_UCD_DIR has to expand to something a std::string can be built from, such as a string
// literal, and name the directory without a trailing slash.
inline std::string ucdPath(const char* name) { return std::string(ORV_UCD_DIR) + "/" + name; }

// Cuts spaces and tabs, no other white space. For "  41 " a is 2 and b is 3, so two characters
// remain. A blank string gives npos for a and returns empty before b is used.
inline std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Data lines of a UCD file: fields split at ';', comments removed, with the line number.
struct Line {
    int number;
    std::vector<std::string> fields;
};

// A file that cannot be opened gives an empty list, not an error, so tests that loop over the
// result should also assert that it holds something.
inline std::vector<Line> readLines(const char* name) {
    std::ifstream in(ucdPath(name));
    std::vector<Line> out;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        // Without a '#', find gives npos and substr keeps the whole line. Trimming after the cut
        // turns a pure comment line into an empty one, which is skipped while n still counts it.
        line = trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        Line l{n, {}};
        // Empty fields are kept, the last one too: "A;;" gives "A", "" and "". Callers index
        // fields by fixed position and rely on this.
        for (size_t start = 0;;) {
            size_t end = line.find(';', start);
            l.fields.push_back(trim(line.substr(start, end == std::string::npos ? std::string::npos : end - start)));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        out.push_back(l);
    }
    return out;
}

// Reads hexadecimal numbers separated by white space, so "0053 0073" gives 0x53 and 0x73. An empty
// field gives an empty vector, so test for that before taking element 0.
inline Cps parseCps(const std::string& s) {
    Cps out;
    std::stringstream ss(s);
    std::string t;
    while (ss >> t) out.push_back(static_cast<int32_t>(std::stoul(t, nullptr, 16)));
    return out;
}

inline std::u16string toUtf16(const Cps& cps) {
    std::u16string s;
    for (int32_t c : cps) {
        // 0xD7C0 is 0xD800 minus 0x40, which takes off the 0x10000 offset in the same step.
        // U+10428 gives 0xD7C0 + 0x41 = 0xD801 and 0xDC00 | 0x28 = 0xDC28. A surrogate code point
        // takes the other branch and stays a single unit, which lets tests run over the whole code
        // point range.
        if (c >= 0x10000) {
            s += static_cast<char16_t>(0xD7C0 + (c >> 10));
            s += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
        } else {
            s += static_cast<char16_t>(c);
        }
    }
    return s;
}

struct Simple {
    int32_t upper, lower, title;
};

// Simple mappings of UnicodeData.txt (an empty titlecase field means the uppercase).
inline std::map<int32_t, Simple> readSimple() {
    // Code points without a line of their own are absent from the map, and the tests treat them as
    // mapping to themselves.
    std::map<int32_t, Simple> out;
    for (const Line& l : readLines("UnicodeData.txt")) {
        int32_t c = static_cast<int32_t>(std::stoul(l.fields[0], nullptr, 16));
        Simple m{c, c, c};
        if (!l.fields[12].empty()) m.upper = parseCps(l.fields[12])[0];
        if (!l.fields[13].empty()) m.lower = parseCps(l.fields[13])[0];
        // Must come after upper is set, because an empty title field falls back on the uppercase
        // just read.
        m.title = l.fields[14].empty() ? m.upper : parseCps(l.fields[14])[0];
        out[c] = m;
    }
    return out;
}

inline std::map<int32_t, std::string> readGeneralCategories() {
    std::map<int32_t, std::string> out;
    for (const Line& l : readLines("UnicodeData.txt")) {
        out[static_cast<int32_t>(std::stoul(l.fields[0], nullptr, 16))] = l.fields[2];
    }
    return out;
}

// Code points of one property in a file of "range ; property" lines.
inline std::set<int32_t> readProperty(const char* file, const std::string& property) {
    std::set<int32_t> out;
    for (const Line& l : readLines(file)) {
        if (l.fields.size() < 2 || l.fields[1] != property) continue;
        size_t dots = l.fields[0].find("..");
        int32_t lo = static_cast<int32_t>(std::stoul(l.fields[0].substr(0, dots), nullptr, 16));
        // With no ".." the first substr took the whole field, so "00AA" gives lo and hi both 0xAA.
        // "0061..007A" gives 0x61 to 0x7A, both ends included.
        int32_t hi = dots == std::string::npos ? lo
                                               : static_cast<int32_t>(std::stoul(l.fields[0].substr(dots + 2), nullptr, 16));
        for (int32_t c = lo; c <= hi; ++c) out.insert(c);
    }
    return out;
}

struct Folding {
    std::map<int32_t, int32_t> simple;  // C + S
    std::map<int32_t, Cps> full;        // C + F
    std::map<int32_t, int32_t> turkic;  // T
};

inline Folding readFolding() {
    Folding f;
    for (const Line& l : readLines("CaseFolding.txt")) {
        int32_t c = static_cast<int32_t>(std::stoul(l.fields[0], nullptr, 16));
        Cps m = parseCps(l.fields[2]);
        const std::string& status = l.fields[1];
        // Status C enters both maps, S the simple one and F the full one, so each map can be
        // looked up without the other. T entries stay apart because they replace the default
        // folding on request.
        if (status == "C" || status == "S") f.simple[c] = m[0];
        if (status == "C" || status == "F") f.full[c] = m;
        if (status == "T") f.turkic[c] = m[0];
    }
    return f;
}

struct Special {
    int line;
    int32_t c;
    Cps lower, title, upper;
    std::string language, condition;  // condition may start with "Not_"
};

inline std::vector<Special> readSpecial() {
    std::vector<Special> out;
    for (const Line& l : readLines("SpecialCasing.txt")) {
        // The file's column order is code, lower, title, upper, which is also the member order of
        // Special.
        Special s{l.number, static_cast<int32_t>(std::stoul(l.fields[0], nullptr, 16)), parseCps(l.fields[1]),
                  parseCps(l.fields[2]), parseCps(l.fields[3]), "", ""};
        // An unconditional line ends in ';' before its comment, so its fifth field is empty and
        // both strings stay empty. For "tr Not_Before_Dot" the short lowercase word becomes the
        // language and the other the condition. A second condition on a line would replace the
        // first.
        if (l.fields.size() > 4) {
            std::stringstream ss(l.fields[4]);
            std::string w;
            while (ss >> w) {
                if (w.size() <= 3 && islower(static_cast<unsigned char>(w[0]))) {
                    s.language = w;
                } else {
                    s.condition = w;
                }
            }
        }
        out.push_back(s);
    }
    return out;
}

}  // namespace casetest

#endif
