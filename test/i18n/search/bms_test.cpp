// Boyer-Moore search over collation elements: matches against the collation-based string
// search on the same texts, the shared collation data, and minimum lengths.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "colldata.h"
#include "ucol_sit.h"
#include "usearch.h"

namespace {

using Span = std::pair<int32_t, int32_t>;  // start, end

// Turns a short definition such as S1 into a collator that the caller has to close. The tests open
// collation data on it, then a Boyer-Moore search on that data, and set its ranges against those
// of usearch with the same collator. Both helpers return start and exclusive end in UTF-16 units,
// so their results compare directly. Handles are closed in the reverse order: search, data,
// collator.
UCollator* open(const char* definition) {
    UErrorCode status = U_OK;
    UCollator* c = ucol_openFromShortString(definition, FALSE, nullptr, &status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    return c;
}

std::vector<Span> bmsAll(UCD* data, const std::u16string& pattern, const std::u16string& text) {
    UErrorCode status = U_OK;
    BMS* bms = bms_open(data, (const UChar*)pattern.data(), (int32_t)pattern.size(), (const UChar*)text.data(),
                        (int32_t)text.size(), &status);
    // Compares with U_OK exactly, so a warning fails here, while open accepts one.
    EXPECT_EQ(status, U_OK) << u_errorName(status);
    std::vector<Span> out;
    int32_t start, end;
    // Resuming at the end keeps matches from overlapping: abab in abababab gives 0 to 4 and 4 to
    // 8. An empty range would leave the offset in place, hence the step to start + 1, and the
    // limit of 100 stops a search that never advances.
    for (int32_t offset = 0; out.size() < 100 && bms_search(bms, offset, &start, &end); offset = end > start ? end : start + 1)
        out.emplace_back(start, end);
    bms_close(bms);
    return out;
}

// Brings usearch results into the same form: it reports a start and a length, so the end is their
// sum.
std::vector<Span> usearchAll(UCollator* coll, const std::u16string& pattern, const std::u16string& text) {
    UErrorCode status = U_OK;
    UStringSearch* s = usearch_openFromCollator((const UChar*)pattern.data(), (int32_t)pattern.size(),
                                                (const UChar*)text.data(), (int32_t)text.size(), coll, nullptr, &status);
    std::vector<Span> out;
    for (int32_t m = usearch_first(s, &status); m != USEARCH_DONE && out.size() < 100; m = usearch_next(s, &status))
        out.emplace_back(m, m + usearch_getMatchedLength(s));
    usearch_close(s);
    return out;
}

struct Case {
    const char* collator;
    const char16_t* pattern;
    const char16_t* text;
    std::vector<Span> expected;
};

// A match may differ in length from its pattern. The single syllable U+AC00 matches two jamo at 0
// to 2, the three spellings of U+00C5 match with 1, 2 and 1 units, and under S1_AS the hyphen is
// skipped, so ab covers a-b at 2 to 5. U+1D400 is a surrogate pair and takes two units.
const Case kCases[] = {
    {"S1", u"resume", u"my r\u00E9sum\u00E9 and RESUME", {{3, 9}, {14, 20}}},
    {"S3", u"resume", u"my r\u00E9sum\u00E9 and resume", {{14, 20}}},
    {"S1", u"a", u"\u00C6 a\u0301 \u00E6", {{2, 4}}},  // never half of an expansion; the mark joins
    {"S2", u"a", u"a\u0301 a", {{3, 4}}},              // a match may not split a combining sequence
    {"S1", u"ae", u"x\u00E6y ae", {{1, 2}, {4, 6}}},
    {"S3", u"\u4E00\u4E8C", u"\u4E00\u4E00\u4E8C\u4E09", {{1, 3}}},
    {"S3", u"\uAC00", u"\u1100\u1161 \uAC00", {{0, 2}, {3, 4}}},
    {"S3", u"\U0001D400", u"x\U0001D400", {{1, 3}}},
    {"S3", u"abab", u"abababab", {{0, 4}, {4, 8}}},
    {"S3", u"needle", u"haystack without it", {}},
    {"S1_AS", u"ab", u"x a-b ab", {{2, 5}, {6, 8}}},
    {"SI", u"\u00C5", u"\u212B A\u030A \u00C5", {{0, 1}, {2, 4}, {5, 6}}},
};

TEST(BoyerMoore, MatchTableAgreesWithStringSearch) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.collator) + " " + std::to_string(std::u16string(c.pattern).size()));
        UCollator* coll = open(c.collator);
        UErrorCode status = U_OK;
        UCD* data = ucd_open(coll, &status);
        ASSERT_EQ(status, U_OK) << u_errorName(status);
        // Both searches are held to the written ranges, so they cannot pass by sharing the same
        // wrong answer.
        EXPECT_EQ(bmsAll(data, c.pattern, c.text), c.expected);
        EXPECT_EQ(usearchAll(coll, c.pattern, c.text), c.expected);
        ucd_close(data);
        ucol_close(coll);
    }
}

TEST(BoyerMoore, LongerTextAgreesWithStringSearch) {
    std::u16string text;
    const char16_t* words[] = {u"Stra\u00DFe ", u"strasse ", u"co\u0302te ", u"c\u00F4t\u00E9 ", u"\u00C6sir ",
                               u"a\u0301 ", u"\u4E00\u4E8C ", u"\uAC00\uAC01 ", u"resume ", u"R\u00C9SUM\u00C9 "};
    // 7 and 10 have no common factor, so all ten words appear before any repeats, in the order 0,
    // 7, 4, 1, 8, 5, 2, 9, 6, 3. The text is 20 rounds of this.
    for (int i = 0; i < 200; ++i) text += words[(i * 7) % 10];
    // The pattern "e r" can match only across two words, for example where strasse is followed by
    // resume.
    const char16_t* patterns[] = {u"strasse", u"cote", u"resume", u"\u00E6sir", u"\uAC01", u"e r", u"a"};
    for (const char* def : {"S1", "S2", "S3"}) {
        UCollator* coll = open(def);
        UErrorCode status = U_OK;
        UCD* data = ucd_open(coll, &status);
        for (const char16_t* p : patterns) {
            SCOPED_TRACE(std::string(def));
            EXPECT_EQ(bmsAll(data, p, text), usearchAll(coll, p, text));
        }
        ucd_close(data);
        ucol_close(coll);
    }
}

TEST(BoyerMoore, EmptyPatternAndArguments) {
    UCollator* coll = open("S1");
    UErrorCode status = U_OK;
    UCD* data = ucd_open(coll, &status);
    // At primary strength a lone combining mark yields no collation elements, so the pattern
    // counts as empty and finds nothing. StringSearch treats such a pattern differently and
    // matches at every position.
    BMS* bms = bms_open(data, (const UChar*)u"\u0301", 1, (const UChar*)u"a\u0301", 2, &status);
    ASSERT_EQ(status, U_OK);
    EXPECT_TRUE(bms_empty(bms));
    // Set to 0 so that the -1 values below must come from the failed search.
    int32_t start = 0, end = 0;
    EXPECT_FALSE(bms_search(bms, 0, &start, &end));
    EXPECT_EQ(start, -1);
    EXPECT_EQ(end, -1);
    EXPECT_EQ(bms_getData(bms), data);
    // Unlike -1, which stands for NUL-terminated text, -2 is no valid length.
    bms_setTargetString(bms, (const UChar*)u"x", -2, &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    bms_close(bms);
    status = U_OK;
    // The null data is what fails here; a null target of length 0 is accepted by the next open.
    EXPECT_EQ(bms_open(nullptr, (const UChar*)u"a", 1, nullptr, 0, &status), nullptr);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    // A new target: the search reads its own copy.
    status = U_OK;
    bms = bms_open(data, (const UChar*)u"b", 1, nullptr, 0, &status);
    EXPECT_FALSE(bms_search(bms, 0, &start, &end));
    std::u16string text = u"abc";
    bms_setTargetString(bms, (const UChar*)text.data(), 3, &status);
    text = u"xxx";
    EXPECT_TRUE(bms_search(bms, 0, &start, &end));
    EXPECT_EQ(Span(start, end), Span(1, 2));
    bms_close(bms);
    ucd_close(data);
    ucol_close(coll);
}

TEST(CollDataCache, SameDefinitionSharesOneData) {
    // The same settings in a different order, on two separate collators: the cache has to match by
    // settings, not by spelling or by address.
    UCollator* a = open("S1_LEN");
    UCollator* b = open("LEN_S1");
    UCollator* c = open("S2");
    UErrorCode status = U_OK;
    UCD* da = ucd_open(a, &status);
    UCD* db = ucd_open(b, &status);
    UCD* dc = ucd_open(c, &status);
    ASSERT_EQ(status, U_OK);
    EXPECT_EQ(da, db);
    EXPECT_NE(da, dc);
    EXPECT_NE(ucd_getCollator(da), a);  // the data holds its own copy
    EXPECT_EQ(ucol_getAttribute(ucd_getCollator(da), COLL_STRENGTH, &status), COLL_PRIMARY);
    // da and db are one object opened twice, so it is also closed twice, once for each open.
    ucd_close(da);
    ucd_close(db);
    ucd_close(dc);
    ucd_flushCache();
    // The flush may have dropped the old data, so the new pointer is not compared with da; only
    // its content is checked.
    UCD* again = ucd_open(a, &status);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ucol_getAttribute(ucd_getCollator(again), COLL_STRENGTH, &status), COLL_PRIMARY);
    ucd_close(again);
    ucd_freeCache();
    ucol_close(a);
    ucol_close(b);
    ucol_close(c);
}

TEST(CollDataCache, MinimumLengths) {
    UCollator* coll = open("S3");
    UErrorCode status = U_OK;
    orv::CollData* data = orv::CollData::open(coll, status);
    ASSERT_EQ(status, U_OK);
    // Lengths are the fewest UTF-16 units that can produce the elements: U+1D400 needs 2 for its
    // surrogate pair, while U+01C4 needs 1 although it looks like two letters.
    struct {
        const char16_t* text;
        int32_t length;
    } const cases[] = {{u"\u00E6", 1}, {u"ae", 2}, {u"\u4E00\u4E8C", 2}, {u"\uAC00", 1}, {u"\U0001D400", 2},
                       {u"abc", 3}, {u"\u01C4", 1}};
    for (const auto& c : cases) {
        orv::UnicodeString s((const UChar*)c.text);
        orv::CEList* list = data->getCEList(&s);
        ASSERT_NE(list, nullptr);
        // Sized by this list, one slot for each element, and filled afresh with -1, so it cannot
        // be carried over to the next case.
        std::vector<int32_t> history(list->size(), -1);
        EXPECT_EQ(data->minLengthInChars(list, 0, history.data()), c.length) << s.length();
        // The list goes back to the data that handed it out, before that data is closed.
        data->freeCEList(list);
    }
    orv::CollData::close(data);
    ucol_close(coll);
}

}  // namespace
