// Helpers of the normalisation tests: strings from code point lists and readable failures.
#ifndef NORM_TEST_UTIL_H
#define NORM_TEST_UTIL_H

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "unistr.h"

/** A string of code points, e.g. S({0x61, 0x301}). */
inline orv::UnicodeString S(std::initializer_list<UChar32> cps) {
    orv::UnicodeString s;
    for (UChar32 c : cps) s.append(c);
    return s;
}

/** "0061 0301": the code points of a string, for failure messages. */
inline std::string codePoints(const orv::UnicodeString& s) {
    if (s.isBogus()) return "<bogus>";
    std::string out;
    char buf[12];
    for (int32_t i = 0; i < s.length();) {
        UChar32 c = s.char32At(i);
        std::snprintf(buf, sizeof buf, "%s%04X", out.empty() ? "" : " ", (unsigned)c);
        out += buf;
        i += c > 0xFFFF ? 2 : 1;
    }
    return out;
}

ORV_NAMESPACE_BEGIN
inline void PrintTo(const UnicodeString& s, std::ostream* os) { *os << '[' << codePoints(s) << ']'; }
ORV_NAMESPACE_END

#endif
