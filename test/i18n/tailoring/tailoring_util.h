// Helpers of the tailoring tests: open collators from rules and check orders through both
// comparison and sort keys.
#ifndef TAILORING_UTIL_H
#define TAILORING_UTIL_H

#include <gtest/gtest.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "sortkey.h"
#include "ucol.h"
#include "ucol_imp.h"
#include "ustring.h"

namespace tailtest {

// Gives the tests an owning collator handle and one order check that goes through two routes.
// Collator closes its collator when it goes out of scope or is reset. expectOrder takes
// neighbouring strings, compares them with ucol_strcoll and again through sortKey and compareKeys,
// and expects the same answer from both, with show making failures readable.
struct CollatorCloser {
    void operator()(UCollator* c) const { ucol_close(c); }
};
using Collator = std::unique_ptr<UCollator, CollatorCloser>;

inline const UChar* u(const char16_t* s) { return reinterpret_cast<const UChar*>(s); }

inline Collator openRules(const char16_t* rules, UErrorCode* status, UParseError* error = nullptr) {
    return Collator(ucol_openRules(u(rules), -1, COLL_DEFAULT, COLL_DEFAULT, error, status));
}

inline std::vector<uint8_t> sortKey(const UCollator* c, const std::u16string& s) {
    int32_t n = ucol_getSortKey(c, u(s.c_str()), (int32_t)s.size(), nullptr, 0);
    // The first call only measures. The spare byte keeps the buffer non-empty even for a length of
    // 0 and is cut off again below.
    std::vector<uint8_t> key((size_t)n + 1);
    ucol_getSortKey(c, u(s.c_str()), (int32_t)s.size(), key.data(), n + 1);
    key.resize((size_t)n);
    return key;
}

inline int compareKeys(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int c = memcmp(a.data(), b.data(), a.size() < b.size() ? a.size() : b.size());
    if (c == 0) c = a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
    // memcmp promises only a sign, while expectOrder tests for exactly -1 or 0.
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

inline std::string show(const std::u16string& s) {
    std::string out;
    // Goes by UTF-16 unit, so a supplementary character prints as two escapes.
    for (char16_t c : s) {
        if (c >= 0x20 && c < 0x7F) {
            out += (char)c;
        } else {
            char buf[12];
            snprintf(buf, sizeof buf, "\\u%04X", (unsigned)c);
            out += buf;
        }
    }
    return out;
}

/**
 * Expects each string to sort before the next ("<" in `relations`), or equal ("="), through
 * ucol_strcoll and through sort keys alike.
 */
inline void expectOrder(const UCollator* c, const std::vector<std::u16string>& words, const char* relations,
                        const std::string& what) {
    // Adding to i, not subtracting from size(), keeps an empty list from wrapping around.
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        int expected = relations != nullptr && relations[i] == '=' ? 0 : -1;
        const std::u16string &a = words[i], &b = words[i + 1];
        int byCompare = ucol_strcoll(c, u(a.c_str()), (int32_t)a.size(), u(b.c_str()), (int32_t)b.size());
        int byKey = compareKeys(sortKey(c, a), sortKey(c, b));
        EXPECT_EQ(byCompare, expected) << what << ": " << show(a) << " vs " << show(b);
        EXPECT_EQ(byKey, expected) << what << " (sort keys): " << show(a) << " vs " << show(b);
    }
}

}  // namespace tailtest

#endif
