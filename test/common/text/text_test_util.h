// Shared helpers of the text-access tests: random texts (fixed seeds) that mix every kind of
// unit the iterators must handle, and the reference decoding they are compared with.
#ifndef TEXT_TEST_UTIL_H
#define TEXT_TEST_UTIL_H

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "unistr.h"
#include "utf16.h"
#include "utf8.h"

inline const UChar* UC(const char16_t* s) { return reinterpret_cast<const UChar*>(s); }
inline std::u16string U16(const orv::UnicodeString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.getBuffer()), size_t(s.length()));
}

// One decoded code point: where it starts and ends in the text's own indexes.
struct RefChar {
    int64_t start, limit;
    UChar32 c;
};

// UTF-16 with supplementary pairs, unpaired leads and trails, U+FFFF and NUL-free ASCII.
inline std::u16string randomUTF16(std::mt19937& rng, size_t n) {
    std::u16string s;
    while (s.size() < n) {
        switch (rng() % 8) {
        case 0: s += char16_t(0xd800 + rng() % 0x400); break;  // maybe paired by the next one
        case 1: s += char16_t(0xdc00 + rng() % 0x400); break;
        case 2: {
            UChar32 c = 0x10000 + UChar32(rng() % 0x100000);
            s += char16_t(U16_LEAD(c));
            s += char16_t(U16_TRAIL(c));
            break;
        }
        case 3: s += char16_t(0x4e00 + rng() % 0x5000); break;
        case 4: s += char16_t(rng() % 2 ? 0xffff : 0xe000 + rng() % 0x1fff); break;
        default: s += char16_t(0x20 + rng() % 0x5f); break;
        }
    }
    s.resize(n);
    return s;
}

// UTF-8 with characters of every length and every kind of ill-formed sequence: stray
// continuation bytes, truncated sequences, overlong forms, encoded surrogates, bytes that
// can never occur; no NUL bytes.
inline std::string randomUTF8(std::mt19937& rng, size_t n) {
    static const char* const bad[] = {"\x80", "\xbf", "\xc0\xaf", "\xc1\xbf", "\xe0\x80\x80",
                                      "\xe0\x9f\xbf", "\xed\xa0\x80", "\xed\xbf\xbf",
                                      "\xf0\x80\x80\x80", "\xf4\x90\x80\x80", "\xf5\x80",
                                      "\xff", "\xfe", "\xe2\x82", "\xf0\x9f\x98", "\xf1\x80",
                                      "\xc3", "\xe1"};
    std::string s;
    while (s.size() < n) {
        unsigned kind = rng() % 10;
        UChar32 c;
        if (kind < 3) c = 0x20 + UChar32(rng() % 0x5f);
        else if (kind == 3) c = 0x80 + UChar32(rng() % 0x780);
        else if (kind == 4) c = 0x800 + UChar32(rng() % 0xd000);
        else if (kind == 5) c = 0xe000 + UChar32(rng() % 0x2000);
        else if (kind == 6) c = 0x10000 + UChar32(rng() % 0x100000);
        else {
            s += bad[rng() % (sizeof bad / sizeof bad[0])];
            continue;
        }
        char buf[4];
        int32_t i = 0;
        U8_APPEND_UNSAFE(buf, i, c);
        s.append(buf, size_t(i));
    }
    return s;
}

// The code points of UTF-16 text with their unit offsets.
inline std::vector<RefChar> decodeUTF16(const std::u16string& s) {
    std::vector<RefChar> out;
    int32_t n = int32_t(s.size());
    for (int32_t i = 0; i < n;) {
        int32_t start = i;
        UChar32 c;
        U16_NEXT(s.data(), i, n, c);
        out.push_back({start, i, c});
    }
    return out;
}

// The code points of UTF-8 text with their byte offsets, each ill-formed subpart as U+FFFD.
inline std::vector<RefChar> decodeUTF8(const std::string& s) {
    std::vector<RefChar> out;
    int32_t n = int32_t(s.size());
    for (int32_t i = 0; i < n;) {
        int32_t start = i;
        UChar32 c;
        U8_NEXT_OR_FFFD(s.data(), i, n, c);
        out.push_back({start, i, c});
    }
    return out;
}

inline std::u16string toUTF16(const std::vector<RefChar>& chars) {
    std::u16string out;
    for (const RefChar& r : chars) {
        if (r.c > 0xffff) {
            out += char16_t(U16_LEAD(r.c));
            out += char16_t(U16_TRAIL(r.c));
        } else {
            out += char16_t(r.c);
        }
    }
    return out;
}

#endif
