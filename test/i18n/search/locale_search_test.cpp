// Searches by locale: contractions, expansions, ignorables, marks that must not be split, Thai
// and Hangul, supplementary characters. Forward and backward string search agree, and the
// Boyer-Moore search finds the same ranges.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "colldata.h"
#include "usearch.h"

namespace {

using Span = std::pair<int32_t, int32_t>;  // start, limit

struct Case {
    const char* locale;
    UColAttributeValue strength;
    const char16_t* pattern;
    const char16_t* text;
    std::vector<Span> expected;
};

const Case kCases[] = {
    // Traditional Spanish and Slovak "ch" is one letter: "c" never matches its first half.
    {"es@collation=traditional", COLL_PRIMARY, u"c", u"chico cosa", {{3, 4}, {6, 7}}},
    {"es@collation=traditional", COLL_PRIMARY, u"ch", u"chico Chile", {{0, 2}, {6, 8}}},
    {"es", COLL_PRIMARY, u"c", u"chico cosa", {{0, 1}, {3, 4}, {6, 7}}},
    {"sk", COLL_PRIMARY, u"h", u"chlieb hora", {{7, 8}}},
    // Expansions: German sharp s and ae ligature against their spelled-out forms.
    {"de", COLL_PRIMARY, u"strasse", u"Stra\u00DFe STRASSE", {{0, 6}, {7, 14}}},
    {"de", COLL_PRIMARY, u"\u00DF", u"Masse Ma\u00DFe", {{2, 4}, {8, 9}}},
    {"da", COLL_PRIMARY, u"\u00E6", u"\u00C6bler aebler", {{0, 1}}},
    {"en", COLL_PRIMARY, u"\u00E6", u"\u00C6bler aebler", {{0, 1}, {6, 8}}},
    // Ignorables: soft hyphen and zero-width joiner vanish at every strength.
    {"en", COLL_TERTIARY, u"ab", u"a\u00ADb a\u200Db", {{0, 3}, {4, 7}}},
    // Combining marks: never split, joined at primary strength.
    {"fr", COLL_SECONDARY, u"cote", u"cote\u0301 c\u00F4te cote", {{11, 15}}},
    {"fr", COLL_PRIMARY, u"cote", u"cote\u0301 c\u00F4te", {{0, 5}, {6, 10}}},
    // Thai: a tone mark stays with its consonant.
    {"th", COLL_TERTIARY, u"\u0E40\u0E01", u"\u0E40\u0E01\u0E48\u0E07 \u0E40\u0E01", {{5, 7}}},
    {"th", COLL_PRIMARY, u"\u0E40\u0E01", u"\u0E40\u0E01\u0E48\u0E07 \u0E40\u0E01", {{0, 3}, {5, 7}}},
    // Hangul: syllables and their jamo are the same text.
    {"ko", COLL_TERTIARY, u"\uD55C", u"\u1112\u1161\u11AB \uD55C\uAE00", {{0, 3}, {4, 5}}},
    // Supplementary characters.
    {"en", COLL_TERTIARY, u"\U0001F600", u"x\U0001F600y\U0001F600", {{1, 3}, {4, 6}}},
    {"en", COLL_PRIMARY, u"\U00010400", u"\U00010428 \U00010400", {{0, 2}, {3, 5}}},
};

std::vector<Span> stringSearch(UStringSearch* s, bool forward) {
    std::vector<Span> out;
    UErrorCode status = U_OK;
    if (forward) {
        for (int32_t m = usearch_first(s, &status); m != USEARCH_DONE && out.size() < 50; m = usearch_next(s, &status))
            out.emplace_back(m, m + usearch_getMatchedLength(s));
    } else {
        for (int32_t m = usearch_last(s, &status); m != USEARCH_DONE && out.size() < 50; m = usearch_previous(s, &status))
            out.insert(out.begin(), Span(m, m + usearch_getMatchedLength(s)));
    }
    EXPECT_EQ(status, U_OK) << u_errorName(status);
    return out;
}

TEST(LocaleSearch, BothSearchesFindTheExpectedRanges) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.locale) + " strength " + std::to_string(c.strength) + " pattern length " +
                     std::to_string(std::u16string(c.pattern).size()));
        UErrorCode status = U_OK;
        UStringSearch* s = usearch_open((const UChar*)c.pattern, -1, (const UChar*)c.text, -1, c.locale, nullptr, &status);
        ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
        UCollator* coll = usearch_getCollator(s);
        ucol_setStrength(coll, (UCollationStrength)c.strength);
        usearch_reset(s);
        EXPECT_EQ(stringSearch(s, true), c.expected);
        EXPECT_EQ(stringSearch(s, false), c.expected);
        UCD* data = ucd_open(coll, &status);
        BMS* bms = bms_open(data, (const UChar*)c.pattern, -1, (const UChar*)c.text, -1, &status);
        ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
        std::vector<Span> found;
        int32_t start, end;
        for (int32_t offset = 0; found.size() < 50 && bms_search(bms, offset, &start, &end); offset = end)
            found.emplace_back(start, end);
        EXPECT_EQ(found, c.expected);
        bms_close(bms);
        ucd_close(data);
        usearch_close(s);
    }
}

}  // namespace
