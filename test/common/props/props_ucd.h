// A small reader of UCD property files for the tests, independent of the generator: lines
// "code[..code] ; field ; field # comment" and the "# @missing:" defaults.
#ifndef PROPS_UCD_H
#define PROPS_UCD_H

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace propstest {

inline std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

inline std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string item;
    std::istringstream in(s);
    while (std::getline(in, item, sep)) out.push_back(trim(item));
    if (!s.empty() && s.back() == sep) out.push_back("");
    return out;
}

struct Line {
    int first;
    int last;
    std::vector<std::string> fields;  // after the code point field
    bool missing;                     // a "# @missing:" default
};

inline std::string ucdPath(const std::string& relative) {
    return std::string(ORV_UCD_DIR) + "/" + relative;
}

/** Every data line (and @missing line, flagged) of a UCD file; empty when it cannot be read. */
inline std::vector<Line> readUcd(const std::string& relative) {
    std::vector<Line> out;
    std::ifstream in(ucdPath(relative));
    std::string text;
    while (std::getline(in, text)) {
        bool missing = text.rfind("# @missing:", 0) == 0;
        if (missing) text = text.substr(11);
        else text = text.substr(0, text.find('#'));
        if (trim(text).empty()) continue;
        std::vector<std::string> f = split(text, ';');
        Line line;
        line.missing = missing;
        size_t dots = f[0].find("..");
        line.first = std::stoi(f[0].substr(0, dots), nullptr, 16);
        line.last = dots == std::string::npos ? line.first : std::stoi(f[0].substr(dots + 2), nullptr, 16);
        line.fields.assign(f.begin() + 1, f.end());
        out.push_back(line);
    }
    return out;
}

/**
 * Per-code-point values of field `field` of a file: the @missing defaults first, then the
 * listed values. With `property` given, only lines whose first field is that property count,
 * and the value is the next field (DerivedNormalizationProps.txt).
 */
inline std::vector<std::string> fillUcd(const std::string& relative, size_t field,
                                        const std::string& fallback,
                                        const std::string& property = "") {
    std::vector<std::string> values(0x110000, fallback);
    std::vector<Line> lines = readUcd(relative);
    for (int pass = 0; pass < 2; ++pass) {
        for (const Line& l : lines) {
            if (l.missing != (pass == 0)) continue;
            size_t at = field;
            if (!property.empty()) {
                if (l.fields.empty() || l.fields[0] != property) continue;
                at = 1;
            } else if (l.missing && l.fields.size() != 1) {
                continue;
            }
            if (at >= l.fields.size()) continue;
            for (int c = l.first; c <= l.last; ++c) values[c] = l.fields[at];
        }
    }
    return values;
}

}  // namespace propstest

#endif
