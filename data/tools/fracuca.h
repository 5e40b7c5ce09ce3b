// Reader of CLDR's FractionalUCA.txt, shared by the root generator (gen_ucadata.cpp) and the
// test that checks the built root against the file.
//
// How the file's weights become this library's 32-bit CEs (the file's bytes are hex):
//   [p1 p2 p3 p4, s1 s2, t1 t2]  ->  CE  = p1 p2 | s1 | t1            (p1 in bits 31-24, ...)
//                                    and, when any of p3, p4, s2, t2 exists, a continuation
//                                    CE  = p3 p4 | s2 | 0xC0 | t2     (t2 keeps only 6 bits)
//   Missing bytes are 0; an empty field is 0. The file's one-byte tertiaries already carry
//   the case bits in bits 7-6 (0x80 upper, 0x40 mixed), exactly as the CE does; a tertiary
//   whose bits 7-6 are both set would read as a continuation and is rejected.
//   [U+XXXX]         the implicit primary of U+XXXX (uprv_uca_getImplicitPrimary) with
//                    secondary and tertiary 05: two CEs, (primary & 0xFFFF0000) | 0x0505 and
//                    the continuation ((primary & 0xFFFF) << 16) | 0xC0
//   [U+XXXX, t]      the same with tertiary t
//   [U+XXXX, s, t]   the same with secondary s and tertiary t
// A mapping line is "CHARS; CES" or "PREFIX | CHARS; CES", code points in hex. The root maps
// every line except the homeless entries (isHomeless), whose weights only the inverse table keeps.
//
// One change to the file's weights (SecondaryMap): the sort keys write a run of common (0x05)
// secondaries as one byte in 0x05-0x86, and the tailoring builder gives new secondaries only
// above 0x86, so a secondary lead byte in 0x06-0x86 would compare against run bytes as if it
// were one. The file has such secondaries (U+00F0's 0x70, U+0332's 0x82, ...); every secondary
// lead byte above the common weight is moved to the smallest unused byte at or above both its
// own value and 0x87, which keeps their order. Second bytes of two-byte secondaries stay.
#ifndef FRACUCA_H
#define FRACUCA_H

#include <stdint.h>

#include <string>
#include <vector>

#include "ucol_imp.h"

namespace fracuca {

struct Mapping {
    std::u16string prefix;
    std::u16string chars;
    std::vector<uint32_t> ces;
    int line = 0;
};

inline std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Hex bytes separated by spaces ("0B 94 5D").
inline bool parseBytes(const std::string& field, std::vector<uint32_t>& bytes, std::string& error) {
    bytes.clear();
    size_t i = 0;
    std::string f = trim(field);
    while (i < f.size()) {
        while (i < f.size() && f[i] == ' ') ++i;
        if (i >= f.size()) break;
        size_t j = i;
        while (j < f.size() && f[j] != ' ') ++j;
        std::string token = f.substr(i, j - i);
        if (token.size() != 2 || token.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos) {
            error = "bad weight byte '" + token + "'";
            return false;
        }
        bytes.push_back((uint32_t)std::stoul(token, nullptr, 16));
        i = j;
    }
    return true;
}

inline bool parseCodePoints(const std::string& text, std::u16string& out, std::string& error) {
    out.clear();
    std::string t = trim(text);
    size_t i = 0;
    while (i < t.size()) {
        while (i < t.size() && t[i] == ' ') ++i;
        if (i >= t.size()) break;
        size_t j = i;
        while (j < t.size() && t[j] != ' ') ++j;
        std::string token = t.substr(i, j - i);
        if (token.empty() || token.size() > 6 || token.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos) {
            error = "bad code point '" + token + "'";
            return false;
        }
        unsigned long cp = std::stoul(token, nullptr, 16);
        if (cp > 0x10FFFF) {
            error = "code point out of range: " + token;
            return false;
        }
        if (cp <= 0xFFFF) {
            out.push_back((char16_t)cp);
        } else {
            out.push_back((char16_t)(0xD7C0 + (cp >> 10)));
            out.push_back((char16_t)(0xDC00 | (cp & 0x3FF)));
        }
        i = j;
    }
    if (out.empty()) {
        error = "no code points";
        return false;
    }
    return true;
}

// One bracketed CE ("2A, 05, 9C" or "U+4E00, 10") into one or two CEs.
inline bool parseCE(const std::string& inside, std::vector<uint32_t>& out, std::string& error) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t comma = inside.find(',', start);
        fields.push_back(trim(inside.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (!fields.empty() && fields[0].compare(0, 2, "U+") == 0) {
        std::string hex = fields[0].substr(2);
        if (hex.empty() || hex.size() > 6 || hex.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos) {
            error = "bad implicit code point '" + fields[0] + "'";
            return false;
        }
        UChar32 cp = (UChar32)std::stoul(hex, nullptr, 16);
        uint32_t secondary = UCOL_BYTE_COMMON, tertiary = UCOL_BYTE_COMMON;
        std::vector<uint32_t> b;
        if (fields.size() == 2) {
            if (!parseBytes(fields[1], b, error) || b.size() != 1) return error.empty() ? (error = "bad tertiary", false) : false;
            tertiary = b[0];
        } else if (fields.size() == 3) {
            if (!parseBytes(fields[1], b, error) || b.size() != 1) return error.empty() ? (error = "bad secondary", false) : false;
            secondary = b[0];
            if (!parseBytes(fields[2], b, error) || b.size() != 1) return error.empty() ? (error = "bad tertiary", false) : false;
            tertiary = b[0];
        } else if (fields.size() != 1) {
            error = "bad implicit CE";
            return false;
        }
        uint32_t primary = uprv_uca_getImplicitPrimary(cp);
        if (primary == 0) {
            error = "no implicit primary for " + fields[0];
            return false;
        }
        out.push_back((primary & UCOL_PRIMARYMASK) | (secondary << 8) | tertiary);
        out.push_back(((primary & 0xFFFF) << 16) | UCOL_CONTINUATION_MARKER);
        return true;
    }
    if (fields.size() != 3) {
        error = "a CE needs three fields";
        return false;
    }
    std::vector<uint32_t> p, s, t;
    if (!parseBytes(fields[0], p, error) || !parseBytes(fields[1], s, error) || !parseBytes(fields[2], t, error)) {
        return false;
    }
    if (p.size() > 4 || s.size() > 2 || t.size() > 2) {
        error = "weight too long";
        return false;
    }
    p.resize(4, 0);
    bool needsContinuation = p[2] != 0 || p[3] != 0 || s.size() > 1 || t.size() > 1;
    s.resize(2, 0);
    t.resize(2, 0);
    if ((t[0] & 0xC0) == 0xC0 || t[1] > 0x3F) {
        error = "tertiary does not fit the CE";
        return false;
    }
    out.push_back((p[0] << 24) | (p[1] << 16) | (s[0] << 8) | t[0]);
    if (needsContinuation) out.push_back((p[2] << 24) | (p[3] << 16) | (s[1] << 8) | UCOL_CONTINUATION_MARKER | t[1]);
    return true;
}

// A sequence of bracketed CEs ("[2A, 05, 9C][, 92, 05]").
inline bool parseCEList(const std::string& text, std::vector<uint32_t>& out, std::string& error) {
    out.clear();
    std::string t = trim(text);
    size_t i = 0;
    while (i < t.size()) {
        if (t[i] == ' ' || t[i] == '\t') {
            ++i;
            continue;
        }
        if (t[i] != '[') {
            error = "expected '['";
            return false;
        }
        size_t close = t.find(']', i);
        if (close == std::string::npos) {
            error = "missing ']'";
            return false;
        }
        if (!parseCE(t.substr(i + 1, close - i - 1), out, error)) return false;
        i = close + 1;
    }
    if (out.empty()) {
        error = "no CEs";
        return false;
    }
    return true;
}

// Moves the secondary lead bytes above the run-length range of the sort keys (see the top).
// note() every CE list of the file first, then finish(), then apply() to each list.
class SecondaryMap {
public:
    SecondaryMap() {
        for (int i = 0; i < 256; ++i) {
            to_[i] = (uint8_t)i;
            used_[i] = false;
        }
    }
    void note(const std::vector<uint32_t>& ces) {
        for (uint32_t ce : ces) {
            if (!isContinuation(ce)) used_[(ce >> 8) & 0xFF] = true;
        }
    }
    bool finish(std::string& error) {
        int next = 0x87;
        for (int s = UCOL_BYTE_COMMON + 1; s < 256; ++s) {
            if (!used_[s]) continue;
            int to = s > next ? s : next;
            if (to > 0xFF) {
                error = "too many secondary weights to keep above the common-run bytes";
                return false;
            }
            to_[s] = (uint8_t)to;
            next = to + 1;
        }
        return true;
    }
    void apply(std::vector<uint32_t>& ces) const {
        for (uint32_t& ce : ces) {
            if (!isContinuation(ce)) ce = (ce & ~0xFF00u) | ((uint32_t)to_[(ce >> 8) & 0xFF] << 8);
        }
    }

private:
    uint8_t to_[256];
    bool used_[256];
};

// The file's "homeless" entries: U+FDD0 followed by a letter, mapped to weights without a
// primary that occur only inside expansions. They are listed so that the inverse table knows
// those weights; as mappings they would make U+FDD0 + A sort like a combining mark, which the
// text "U+FDD0 A" must not.
inline bool isHomeless(const Mapping& m) {
    return m.prefix.empty() && m.chars.size() == 2 && m.chars[0] == 0xFDD0 && !m.ces.empty() &&
           (m.ces[0] & UCOL_PRIMARYMASK) == 0;
}

// A mapping line without its comment. Returns false with an error for a malformed line.
inline bool parseMapping(const std::string& line, Mapping& m, std::string& error) {
    size_t semi = line.find(';');
    if (semi == std::string::npos) {
        error = "missing ';'";
        return false;
    }
    std::string source = line.substr(0, semi);
    size_t bar = source.find('|');
    m.prefix.clear();
    if (bar != std::string::npos) {
        if (!parseCodePoints(source.substr(0, bar), m.prefix, error)) return false;
        source = source.substr(bar + 1);
    }
    return parseCodePoints(source, m.chars, error) && parseCEList(line.substr(semi + 1), m.ces, error);
}

inline std::string stripComment(const std::string& line) {
    size_t hash = line.find('#');
    return trim(hash == std::string::npos ? line : line.substr(0, hash));
}

}  // namespace fracuca

#endif
