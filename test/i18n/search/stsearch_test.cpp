// StringSearch and SearchIterator: iteration in both directions, the collator alias, copies,
// text and pattern changes, and patterns without collation elements.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "locid.h"
#include "stsearch.h"

using orv::Locale;
using orv::RuleBasedCollator;
using orv::StringCharacterIterator;
using orv::StringSearch;
using orv::UnicodeString;

namespace {

using Match = std::pair<int32_t, int32_t>;

// Wraps a UTF-16 literal for the tests, which build a StringSearch, change its collator, text,
// pattern or overlap setting, and compare the matches found in each direction. A match here is a
// start and a length, not a start and an end. Both collecting helpers restart the iteration, so
// the position held before them is lost and a test that needs a current match has to move there
// again.
UnicodeString u(const char16_t* s) { return UnicodeString((const UChar*)s); }

std::vector<Match> forward(orv::SearchIterator& s) {
    std::vector<Match> out;
    UErrorCode status = U_OK;
    // The limit of 50 ends an iteration that never reports USEARCH_DONE.
    for (int32_t m = s.first(status); m != USEARCH_DONE && out.size() < 50; m = s.next(status))
        out.emplace_back(m, s.getMatchedLength());
    EXPECT_EQ(status, U_OK);
    return out;
}

// Inserts each match at the front, so the result is in text order and can be compared with the
// same list as forward.
std::vector<Match> backward(orv::SearchIterator& s) {
    std::vector<Match> out;
    UErrorCode status = U_OK;
    for (int32_t m = s.last(status); m != USEARCH_DONE && out.size() < 50; m = s.previous(status))
        out.insert(out.begin(), Match(m, s.getMatchedLength()));
    EXPECT_EQ(status, U_OK);
    return out;
}

TEST(StringSearchClass, LocaleCollatorAliasActsOnTheSearch) {
    UErrorCode status = U_OK;
    StringSearch s(u(u"resume"), u(u"my r\u00E9sum\u00E9 and resume"), Locale("fr"), nullptr, status);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    EXPECT_EQ(forward(s), (std::vector<Match>{{14, 6}}));
    // Changing the returned collator changes the search itself. The reset follows so that the
    // search takes up the new strength, after which the accented word at 3 matches too.
    s.getCollator()->setAttribute(COLL_STRENGTH, COLL_PRIMARY, status);
    s.reset();
    EXPECT_EQ(forward(s), (std::vector<Match>{{3, 6}, {14, 6}}));
    EXPECT_EQ(backward(s), (std::vector<Match>{{3, 6}, {14, 6}}));
    UnicodeString text;
    // The backward run has gone past its last match, so a current one is needed before its text
    // can be read.
    s.first(status);
    s.getMatchedText(text);
    EXPECT_EQ(text, u(u"r\u00E9sum\u00E9"));
    EXPECT_EQ(s.getPattern(), u(u"resume"));
}

TEST(StringSearchClass, DirectionChangesAndPositions) {
    UErrorCode status = U_OK;
    Locale en("en");
    RuleBasedCollator coll(en, status);
    StringSearch s(u(u"ab"), u(u"ab ab ab"), &coll, nullptr, status);
    ASSERT_TRUE(U_SUCCESS(status));
    EXPECT_EQ(s.previous(status), 6);  // a new search starts from the end
    EXPECT_EQ(s.previous(status), 3);
    EXPECT_EQ(s.next(status), 3);      // the switch returns the match once more
    EXPECT_EQ(s.next(status), 6);
    EXPECT_EQ(s.next(status), USEARCH_DONE);
    EXPECT_EQ(s.following(1, status), 3);
    // A match has to end at or before the given position: 3 to 5 fits for 5, but for 4 only the
    // match at 0 does.
    EXPECT_EQ(s.preceding(5, status), 3);
    EXPECT_EQ(s.preceding(4, status), 0);
    // The text has 8 units, so 9 lies beyond its end.
    s.setOffset(9, status);
    EXPECT_EQ(status, U_ERR_INDEX_OUT_OF_BOUNDS);
    status = U_OK;
    s.setAttribute(SEARCH_OVERLAP, SEARCH_ON, status);
    EXPECT_EQ(s.getAttribute(SEARCH_OVERLAP), SEARCH_ON);
    s.setText(u(u"aaaa"), status);
    s.setPattern(u(u"aa"), status);
    // With overlap on, each start from 0 to 2 counts. With it off, the search goes on from the end
    // of a match, which leaves 0 and 2.
    EXPECT_EQ(forward(s), (std::vector<Match>{{0, 2}, {1, 2}, {2, 2}}));
    EXPECT_EQ(backward(s), (std::vector<Match>{{0, 2}, {1, 2}, {2, 2}}));
    s.setAttribute(SEARCH_OVERLAP, SEARCH_OFF, status);
    EXPECT_EQ(forward(s), (std::vector<Match>{{0, 2}, {2, 2}}));
    EXPECT_EQ(status, U_OK);
}

TEST(StringSearchClass, CopiesTextsAndCollators) {
    UErrorCode status = U_OK;
    Locale en("en");
    RuleBasedCollator tertiary(en, status), primary(en, status);
    primary.setAttribute(COLL_STRENGTH, COLL_PRIMARY, status);
    StringCharacterIterator text(u(u"c\u00F4te cote"));
    StringSearch s(u(u"cote"), text, &tertiary, nullptr, status);
    ASSERT_TRUE(U_SUCCESS(status));
    // At the default strength the circumflex counts, so only the plain word at 5 matches.
    EXPECT_EQ(forward(s), (std::vector<Match>{{5, 4}}));
    StringSearch copy(s);
    EXPECT_TRUE(copy == s);
    std::unique_ptr<StringSearch> clone(s.clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(*clone == s);
    s.setCollator(&primary, status);
    // The same pointer comes back, so the search uses the caller's collator and not a clone;
    // primary has to outlive that use.
    EXPECT_EQ(s.getCollator()->getUCollator(), primary.getUCollator());
    EXPECT_EQ(forward(s), (std::vector<Match>{{0, 4}, {5, 4}}));
    EXPECT_FALSE(copy == s);
    EXPECT_EQ(forward(copy), (std::vector<Match>{{5, 4}}));  // the copy keeps its collator
    // Empty text is refused, and so is a null collator, both in setCollator and in the
    // constructor.
    s.setText(u(u""), status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    s.setCollator(nullptr, status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    StringSearch bad(u(u"a"), u(u"a"), (RuleBasedCollator*)nullptr, nullptr, status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
}

TEST(StringSearchClass, PatternWithoutCollationElementsMatchesEverywhere) {
    UErrorCode status = U_OK;
    Locale en("en");
    RuleBasedCollator coll(en, status);
    coll.setAttribute(COLL_STRENGTH, COLL_PRIMARY, status);
    StringSearch s(u(u"\u0301"), u(u"abc"), &coll, nullptr, status);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    // The mark vanishes at primary strength, which leaves an empty match before each of the three
    // letters and none at the end of the text.
    EXPECT_EQ(forward(s), (std::vector<Match>{{0, 0}, {1, 0}, {2, 0}}));
}

}  // namespace
