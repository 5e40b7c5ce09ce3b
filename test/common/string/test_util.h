// Shared helpers for the string tests: readable failure output and UTF-16 literals.
#ifndef STRING_TEST_UTIL_H
#define STRING_TEST_UTIL_H

#include <ostream>
#include <string>

#include "unistr.h"

inline std::u16string U16(const orv::UnicodeString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.getBuffer()), size_t(s.length()));
}

inline std::string hexUnits(const char16_t* s, size_t n) {
    std::string out;
    char buf[8];
    for (size_t i = 0; i < n; ++i) {
        unsigned c = s[i];
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += char(c);
        } else {
            snprintf(buf, sizeof buf, "\\u%04X", c);
            out += buf;
        }
    }
    return out;
}

// GoogleTest finds PrintTo by argument-dependent lookup, so it must live in the namespace of
// UnicodeString.
ORV_NAMESPACE_BEGIN
inline void PrintTo(const UnicodeString& s, std::ostream* os) {
    // Without this branch a bogus string would print like an empty one.
    if (s.isBogus()) {
        *os << "<bogus>";
        return;
    }
    *os << '"' << hexUnits(reinterpret_cast<const char16_t*>(s.getBuffer()), size_t(s.length())) << '"';
}
ORV_NAMESPACE_END

inline const UChar* UC(const char16_t* s) { return reinterpret_cast<const UChar*>(s); }

#endif
