// String search over the root collation: matches by strength, boundaries inside expansions
// and combining sequences, overlap, wildcard element comparison, direction changes, and the
// argument and buffer rules.
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>
#include <utility>
#include <vector>

#include "ucol_imp.h"
#include "ucoleitr.h"
#include "usearch.h"

namespace {

// A root collator of its own, so that tests can change its attributes.
class Collator {
public:
    // Clones the root's binary image and opens a second collator over it, so an attribute set
    // through one Collator cannot leak into the shared root or into another test's collator. The
    // strength is applied last, through set(), once coll_ exists.
    explicit Collator(UColAttributeValue strength = COLL_TERTIARY) {
        UErrorCode status = U_OK;
        const UCollator* root = ucol_initUCA(&status);
        int32_t size = ucol_cloneBinary(root, nullptr, 0, &status);
        // The call without a buffer is made only for the size, and whatever status it leaves must
        // be cleared: a failure code still set here would stop the real copy and the open from
        // doing anything.
        status = U_OK;
        // Rounds the byte count up to whole 32-bit words, so 10 bytes would take 3 words. Storage
        // in uint32_t also gives the image 4-byte alignment, which a byte vector would not
        // promise.
        image_.resize((size + 3) / 4);
        ucol_cloneBinary(root, (uint8_t*)image_.data(), size, &status);
        // The collator is opened on the memory of image_, which therefore has to live as long as
        // coll_. It does, because the destructor body closes coll_ before the members are
        // destroyed.
        coll_ = ucol_openBinary((const uint8_t*)image_.data(), size, root, &status);
        EXPECT_EQ(status, U_OK) << u_errorName(status);
        set(COLL_STRENGTH, strength);
    }
    ~Collator() { ucol_close(coll_); }
    // A copy would hold the same coll_ pointer, and both destructors would close it.
    Collator(const Collator&) = delete;
    Collator& operator=(const Collator&) = delete;
    // Demands exactly U_OK, so a warning from the attribute call fails the test just as an error
    // does.
    void set(UColAttribute a, UColAttributeValue v) {
        UErrorCode status = U_OK;
        ucol_setAttribute(coll_, a, v, &status);
        EXPECT_EQ(status, U_OK);
    }
    UCollator* get() const { return coll_; }

private:
    std::vector<uint32_t> image_;
    UCollator* coll_ = nullptr;
};

// Makes readable ASCII for failure messages; despite the name, the result is not UTF-8. A code
// unit from 0x80 up is written as hex in angle brackets, so U+00E9 gives <00E9> and U+1D400 gives
// its two surrogates, <D835><DC00>. The longest piece is 6 characters plus the terminator, which
// fits in the 8 bytes.
std::string utf8(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        if (c < 0x80) out += (char)c;
        else { char b[8]; snprintf(b, sizeof b, "<%04X>", c); out += b; }
    }
    return out;
}

using Match = std::pair<int32_t, int32_t>;  // start, length

// Collects matches from the start of the text. usearch_first sets the position anew, so the result
// does not depend on where an earlier search on the same object stopped.
std::vector<Match> forwardMatches(UStringSearch* s) {
    std::vector<Match> out;
    UErrorCode status = U_OK;
    // The cap of 100 turns a search that fails to advance into a failed comparison instead of an
    // endless loop. A failing call returns USEARCH_DONE and also ends the loop, which is why the
    // status has to be checked afterwards.
    for (int32_t m = usearch_first(s, &status); m != USEARCH_DONE && out.size() < 100; m = usearch_next(s, &status))
        out.emplace_back(m, usearch_getMatchedLength(s));
    EXPECT_EQ(status, U_OK) << u_errorName(status);
    return out;
}

// Runs from the end of the text towards its start, yet returns the matches in ascending order, so
// that its result can be compared directly with that of forwardMatches().
std::vector<Match> backwardMatches(UStringSearch* s) {
    std::vector<Match> out;
    UErrorCode status = U_OK;
    // Inserting at the front undoes the reversed order: matches found at 6, 3 and 0 come out as 0,
    // 3, 6.
    for (int32_t m = usearch_last(s, &status); m != USEARCH_DONE && out.size() < 100; m = usearch_previous(s, &status))
        out.insert(out.begin(), Match(m, usearch_getMatchedLength(s)));
    EXPECT_EQ(status, U_OK) << u_errorName(status);
    return out;
}

// One row of the match table. The pattern and text are NUL-terminated, and the expected starts and
// lengths count UTF-16 code units, not characters.
struct Case {
    const char16_t* pattern;
    const char16_t* text;
    UColAttributeValue strength;
    UColAttributeValue alternate;
    USearchAttributeValue overlap;
    USearchAttributeValue comparison;
    // Matches in ascending order of start. If this and backward are both empty, the row expects no
    // match in either direction.
    std::vector<Match> forward;
    // Because empty stands for "same", a row cannot express that only the forward search finds
    // something.
    std::vector<Match> backward;  // empty: same as forward
};

const Case kCases[] = {
    // precomposed letters in the text, plain in the pattern
    {u"resume", u"my r\u00E9sum\u00E9", COLL_PRIMARY, COLL_NON_IGNORABLE, SEARCH_OFF, SEARCH_STANDARD_ELEMENT_COMPARISON, {{3, 6}}, {}},
    {u"resume", u"my r\u00E9sum\u00E9", COLL_SECONDARY, COLL_NON_IGNORABLE, SEARCH_OFF, SEARCH_STANDARD_ELEMENT_COMPARISON, {}, {}},
    {u"R\u00C9SUM\u00C9", u"my r\u00E9sum\u00E9", COLL_SECONDARY, COLL_NON_IGNORABLE, SEARCH_OFF, SEARCH_STANDARD_ELEMENT_COMPARISON, {{3, 6}}, {}},
    // decomposed accents in the text
    {u"\u00E9", u"e\u0301 x e", COLL_TERTIARY, COLL_NON_IGNORABLE, SEARCH_OFF, SEARCH_STANDARD_ELEMENT_COMPARISON, {{0, 2}}, {}},
    // the limit may not split a combining sequence
    {u"a", u"a\u0301", COLL_SECONDARY, COLL_NON_IGNORABLE, SEARCH_OFF, SEARCH_STANDARD_ELEMENT_COMPARISON, {}, {}},
    {u"a", u"a\u0301", COLL_PRIMARY, COLL_NON_IGNORABLE, SEARCH_OFF, SEARCH_STANDARD_ELEMENT_COMPARISON, {{0, 2}}, {}},
    // half of an expansion: U+00C6 (AE) expands to two primaries
    {u"a", u"\u00C6", COLL_PRIMARY, COLL_NON_IGNORABLE, SEARCH_OFF, SEARCH_STANDARD_ELEMENT_COMPARISON, {}, {}},
    {u"ae", u"x\u00E6y", COLL_PRIMARY, COLL_NON_IGNORABLE, SEARCH_OFF, SEARCH_STANDARD_ELEMENT_COMPARISON, {{1, 1}}, {}},
    // overlap
    {u"aa", u"aaa", COLL_TERTIARY, COLL_NON_IGNORABLE, SEARCH_ON, SEARCH_STANDARD_ELEMENT_COMPARISON, {{0, 2}, {1, 2}}, {}},
    {u"aa", u"aaa", COLL_TERTIARY, COLL_NON_IGNORABLE, SEARCH_OFF, SEARCH_STANDARD_ELEMENT_COMPARISON, {{0, 2}}, {{1, 2}}},
    // wildcard base weights
    {u"a", u"a \u00E1", COLL_TERTIARY, COLL_NON_IGNORABLE, SEARCH_OFF, SEARCH_STANDARD_ELEMENT_COMPARISON, {{0, 1}}, {}},
    {u"a", u"a \u00E1", COLL_TERTIARY, COLL_NON_IGNORABLE, SEARCH_OFF, SEARCH_PATTERN_BASE_WEIGHT_IS_WILDCARD, {{0, 1}, {2, 1}}, {}},
    {u"\u00E1", u"a \u00E1", COLL_TERTIARY, COLL_NON_IGNORABLE, SEARCH_OFF, SEARCH_PATTERN_BASE_WEIGHT_IS_WILDCARD, {{2, 1}}, {}},
    {u"\u00E1", u"a \u00E1", COLL_TERTIARY, COLL_NON_IGNORABLE, SEARCH_OFF, SEARCH_ANY_BASE_WEIGHT_IS_WILDCARD, {{0, 1}, {2, 1}}, {}},
    // shifted punctuation is ignored at tertiary strength
    {u"ab", u"x a-b y", COLL_TERTIARY, COLL_SHIFTED, SEARCH_OFF, SEARCH_STANDARD_ELEMENT_COMPARISON, {{2, 3}}, {}},
    {u"ab", u"x a-b y", COLL_TERTIARY, COLL_NON_IGNORABLE, SEARCH_OFF, SEARCH_STANDARD_ELEMENT_COMPARISON, {}, {}},
    // supplementary characters and Hangul
    {u"\U0001D400", u"x\U0001D400\U0001D400", COLL_TERTIARY, COLL_NON_IGNORABLE, SEARCH_OFF, SEARCH_STANDARD_ELEMENT_COMPARISON, {{1, 2}, {3, 2}}, {}},
    {u"\uAC00", u"\u1100\u1161 \uAC00", COLL_TERTIARY, COLL_NON_IGNORABLE, SEARCH_OFF, SEARCH_STANDARD_ELEMENT_COMPARISON, {{0, 2}, {3, 1}}, {}},
    // identical strength compares the decompositions as well
    {u"\u00E9", u"e\u0301\u00E9", COLL_IDENTICAL, COLL_NON_IGNORABLE, SEARCH_OFF, SEARCH_STANDARD_ELEMENT_COMPARISON, {{0, 2}, {2, 1}}, {}},
    {u"\u212B", u"\u00C5", COLL_IDENTICAL, COLL_NON_IGNORABLE, SEARCH_OFF, SEARCH_STANDARD_ELEMENT_COMPARISON, {{0, 1}}, {}},
    // case differences matter from tertiary strength on
    {u"abc", u"ABC abc", COLL_TERTIARY, COLL_NON_IGNORABLE, SEARCH_OFF, SEARCH_STANDARD_ELEMENT_COMPARISON, {{4, 3}}, {}},
    {u"abc", u"ABC abc", COLL_SECONDARY, COLL_NON_IGNORABLE, SEARCH_OFF, SEARCH_STANDARD_ELEMENT_COMPARISON, {{0, 3}, {4, 3}}, {}},
};

// Each row gets a fresh collator and search object, so no attribute, position or cached pattern
// passes from one row to the next. The collator belongs to the loop body and is destroyed after
// usearch_close, as the search keeps using it until then.
TEST(StringSearch, MatchTable) {
    for (const Case& c : kCases) {
        Collator coll(c.strength);
        // Set before the search is opened, because a later change to the collator would not count
        // until usearch_reset, as TextPatternAndCollatorChanges shows.
        coll.set(COLL_ALTERNATE_HANDLING, c.alternate);
        UErrorCode status = U_OK;
        // Both lengths are -1, meaning NUL-terminated. Without a break iterator, the search
        // applies its own boundary rules, which are what the rows about combining sequences and
        // expansions test.
        UStringSearch* s = usearch_openFromCollator((const UChar*)c.pattern, -1, (const UChar*)c.text, -1, coll.get(),
                                                    nullptr, &status);
        ASSERT_EQ(status, U_OK) << u_errorName(status);
        usearch_setAttribute(s, SEARCH_OVERLAP, c.overlap, &status);
        usearch_setAttribute(s, SEARCH_ELEMENT_COMPARISON, c.comparison, &status);
        ASSERT_EQ(status, U_OK);
        SCOPED_TRACE(utf8(std::u16string(c.pattern) + u" in " + c.text));
        // Both directions run on the same object, so the backward run also checks that
        // usearch_last recovers from a forward search that has reached the end.
        EXPECT_EQ(forwardMatches(s), c.forward);
        EXPECT_EQ(backwardMatches(s), c.backward.empty() ? c.forward : c.backward);
        usearch_close(s);
    }
}

// The matches lie at 0, 3 and 6. The calls form one sequence on one object, and each expected
// value depends on the position left by the call before it, so reordering them changes the
// results.
TEST(StringSearch, DirectionChangesReturnTheMatchOnce) {
    Collator coll;
    UErrorCode status = U_OK;
    const UChar* text = (const UChar*)u"ab ab ab";
    UStringSearch* s = usearch_openFromCollator((const UChar*)u"ab", -1, text, -1, coll.get(), nullptr, &status);
    ASSERT_EQ(status, U_OK);
    EXPECT_EQ(usearch_previous(s, &status), 6);  // right after opening: the last match
    EXPECT_EQ(usearch_previous(s, &status), 3);
    EXPECT_EQ(usearch_next(s, &status), 3);  // the switch returns the current match again
    EXPECT_EQ(usearch_next(s, &status), 6);
    // The previous call returned 6, the last match, so nothing is left in this direction. The
    // failed step also clears the current match, which the next check reads back as USEARCH_DONE.
    EXPECT_EQ(usearch_next(s, &status), USEARCH_DONE);
    EXPECT_EQ(usearch_getMatchedStart(s), USEARCH_DONE);
    // The match at 0 starts before position 1, so the next one, at 3, is returned. The call also
    // works after the search has run out, since it sets its own position.
    EXPECT_EQ(usearch_following(s, 1, &status), 3);
    EXPECT_EQ(usearch_preceding(s, 5, &status), 3);  // a match may end at the position
    // The match at 3 covers units 3 and 4 and ends at 5, beyond position 4, so it does not count
    // and the one at 0 is returned.
    EXPECT_EQ(usearch_preceding(s, 4, &status), 0);
    EXPECT_EQ(status, U_OK);
    usearch_close(s);
}

// Asks for the same 6-unit match with different capacities: 16 leaves room for a terminator, 6
// fits the text alone, and 3 is too small. At primary strength the unaccented capitals of the
// pattern find the accented lower-case word.
TEST(StringSearch, MatchedTextFollowsTheBufferRules) {
    Collator coll(COLL_PRIMARY);
    UErrorCode status = U_OK;
    const UChar* text = (const UChar*)u"my r\u00E9sum\u00E9!";
    UStringSearch* s = usearch_openFromCollator((const UChar*)u"RESUME", -1, text, -1, coll.get(), nullptr, &status);
    UChar buffer[16];
    // Without a match the call returns -1 and still terminates the buffer, so a caller who reads
    // it sees an empty string and not stale data.
    EXPECT_EQ(usearch_getMatchedText(s, buffer, 16, &status), USEARCH_DONE);  // no match yet
    EXPECT_EQ(buffer[0], 0);
    ASSERT_EQ(usearch_first(s, &status), 3);
    EXPECT_EQ(usearch_getMatchedText(s, buffer, 16, &status), 6);
    EXPECT_EQ(std::u16string((const char16_t*)buffer), u"r\u00E9sum\u00E9");
    EXPECT_EQ(status, U_OK);
    // An exact fit succeeds with a warning, because all 6 units are written and no place remains
    // for the terminator. The buffer must then be read by length.
    EXPECT_EQ(usearch_getMatchedText(s, buffer, 6, &status), 6);
    EXPECT_EQ(status, U_WARN_STRING_NOT_TERMINATED);
    // Neither the warning nor the overflow below is allowed to stay: each call starts from U_OK so
    // that the code checked after it is its own.
    status = U_OK;
    // The full length is returned even on overflow, so a caller can allocate that much and ask
    // again.
    EXPECT_EQ(usearch_getMatchedText(s, buffer, 3, &status), 6);
    EXPECT_EQ(status, U_ERR_BUFFER_OVERFLOW);
    status = U_OK;
    // A null buffer is refused only because the capacity is not zero; the two contradict each
    // other.
    EXPECT_EQ(usearch_getMatchedText(s, nullptr, 3, &status), USEARCH_DONE);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    usearch_close(s);
}

// Checks the refused ways to open a search, then the attributes' storage, range check and reset,
// and last the treatment of an incoming failure.
TEST(StringSearch, ArgumentsAndAttributes) {
    Collator coll;
    const UChar* text = (const UChar*)u"abc";
    UErrorCode status = U_OK;
    // One set of arguments for usearch_openFromCollator. Each row spoils a single argument: a null
    // pattern, text or collator, an empty pattern or text, or a negative length other than -1.
    struct Open {
        const UChar* pattern;
        int32_t patternLength;
        const UChar* text;
        int32_t textLength;
        const UCollator* coll;
    } const bad[] = {
        {nullptr, -1, text, -1, coll.get()}, {(const UChar*)u"a", -1, nullptr, -1, coll.get()},
        {(const UChar*)u"a", -1, text, -1, nullptr}, {(const UChar*)u"a", 0, text, -1, coll.get()},
        {(const UChar*)u"a", -1, text, 0, coll.get()}, {(const UChar*)u"a", -2, text, -1, coll.get()},
    };
    for (const Open& o : bad) {
        // The error of the previous row must go first, otherwise the open would return null
        // because of it and the row would prove nothing.
        status = U_OK;
        EXPECT_EQ(usearch_openFromCollator(o.pattern, o.patternLength, o.text, o.textLength, o.coll, nullptr, &status),
                  nullptr);
        EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    }
    // A separate collator, so that coll stays usable for the rest of the test. A collator with
    // numeric ordering is refused outright with an error of its own, not as an illegal argument.
    Collator numeric;
    numeric.set(COLL_NUMERIC_COLLATION, COLL_ON);
    status = U_OK;
    EXPECT_EQ(usearch_openFromCollator((const UChar*)u"1", -1, text, -1, numeric.get(), nullptr, &status), nullptr);
    EXPECT_EQ(status, U_ERR_UNSUPPORTED);

    status = U_OK;
    UStringSearch* s = usearch_openFromCollator((const UChar*)u"b", -1, text, -1, coll.get(), nullptr, &status);
    ASSERT_EQ(status, U_OK);
    // The text has 3 units, so offset 4 lies beyond its end.
    usearch_setOffset(s, 4, &status);
    EXPECT_EQ(status, U_ERR_INDEX_OUT_OF_BOUNDS);
    status = U_OK;
    usearch_setAttribute(s, SEARCH_OVERLAP, SEARCH_ON, &status);
    EXPECT_EQ(usearch_getAttribute(s, SEARCH_OVERLAP), SEARCH_ON);
    usearch_setAttribute(s, SEARCH_CANONICAL_MATCH, SEARCH_ON, &status);
    EXPECT_EQ(usearch_getAttribute(s, SEARCH_CANONICAL_MATCH), SEARCH_ON);
    EXPECT_EQ(usearch_getAttribute(s, SEARCH_ELEMENT_COMPARISON), SEARCH_STANDARD_ELEMENT_COMPARISON);
    // The count is one past the real values of the enum, so it tests the upper limit of the range
    // check.
    usearch_setAttribute(s, SEARCH_OVERLAP, SEARCH_ATTRIBUTE_VALUE_COUNT, &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    usearch_setAttribute(s, (USearchAttribute)7, SEARCH_ON, &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    // The getter has no status parameter, so for an unknown attribute or a null search it can
    // answer only with SEARCH_DEFAULT.
    EXPECT_EQ(usearch_getAttribute(s, (USearchAttribute)7), SEARCH_DEFAULT);
    EXPECT_EQ(usearch_getAttribute(nullptr, SEARCH_OVERLAP), SEARCH_DEFAULT);
    status = U_OK;
    // A reset puts the attributes back to their defaults as well as the position, so a caller who
    // wants overlap or canonical matching has to set it again.
    usearch_reset(s);
    EXPECT_EQ(usearch_getAttribute(s, SEARCH_OVERLAP), SEARCH_OFF);
    EXPECT_EQ(usearch_getAttribute(s, SEARCH_CANONICAL_MATCH), SEARCH_OFF);
    // an incoming failure: nothing happens, -1
    status = U_ERR_INTERNAL;
    EXPECT_EQ(usearch_first(s, &status), USEARCH_DONE);
    EXPECT_EQ(status, U_ERR_INTERNAL);
    usearch_close(s);
    // Closing null is allowed and must not crash.
    usearch_close(nullptr);
}

// Keeps one search object while its collator, pattern and text are replaced in turn. Each change
// has to be visible in the next search without opening a new object.
TEST(StringSearch, TextPatternAndCollatorChanges) {
    Collator tertiary, primary(COLL_PRIMARY);
    UErrorCode status = U_OK;
    UStringSearch* s =
        usearch_openFromCollator((const UChar*)u"cote", -1, (const UChar*)u"c\u00F4te cote", -1, tertiary.get(), nullptr, &status);
    // At tertiary strength the circumflex in the first word counts, so only the plain word at 5
    // matches. With the primary collator set below, both do.
    EXPECT_EQ(forwardMatches(s), (std::vector<Match>{{5, 4}}));
    usearch_setCollator(s, primary.get(), &status);
    EXPECT_EQ(forwardMatches(s), (std::vector<Match>{{0, 4}, {5, 4}}));
    // The new pattern differs from the text in case and accents, neither of which counts at
    // primary strength, so the matches stay the same.
    usearch_setPattern(s, (const UChar*)u"C\u00D4T\u00C9", -1, &status);
    EXPECT_EQ(forwardMatches(s), (std::vector<Match>{{0, 4}, {5, 4}}));
    usearch_setText(s, (const UChar*)u"xc\u00F4t\u00E9", -1, &status);
    EXPECT_EQ(forwardMatches(s), (std::vector<Match>{{1, 4}}));
    int32_t length = 0;
    // The text is read back with the length reported by the call, so the check does not rely on a
    // terminator.
    const UChar* got = usearch_getText(s, &length);
    EXPECT_EQ(std::u16string((const char16_t*)got, length), u"xc\u00F4t\u00E9");
    EXPECT_EQ(usearch_getCollator(s), primary.get());
    EXPECT_EQ(status, U_OK);
    // attribute changes on the collator take effect at reset
    primary.set(COLL_STRENGTH, COLL_TERTIARY);
    // The search picks up the strength changed through the wrapper only here. At tertiary strength
    // the capital pattern no longer equals the lower-case text, so the match at 1 disappears.
    usearch_reset(s);
    EXPECT_EQ(forwardMatches(s), std::vector<Match>());
    usearch_setPattern(s, nullptr, -1, &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    // An empty text is refused here just as it is at opening.
    usearch_setText(s, (const UChar*)u"", 0, &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    usearch_close(s);
}

// The search makes its own collator from the locale, so the test closes only the search. The
// collator can still be reached and changed through usearch_getCollator, followed by a reset.
TEST(StringSearch, OpenByLocaleOwnsItsCollator) {
    UErrorCode status = U_OK;
    const UChar* text = (const UChar*)u"Stra\u00DFe strasse STRASSE";
    UStringSearch* s = usearch_open((const UChar*)u"strasse", -1, text, -1, "de", nullptr, &status);
    // Accepts warnings, unlike the tests on a cloned root, because opening by locale may report
    // that it fell back to other data.
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    ucol_setStrength(usearch_getCollator(s), COLL_PRIMARY);
    usearch_reset(s);
    // At primary strength the sharp s equals "ss", so the first match has 6 units against the
    // pattern's 7. The words start at 0, 7 and 15, each one unit after the end of the one before.
    EXPECT_EQ(forwardMatches(s), (std::vector<Match>{{0, 6}, {7, 7}, {15, 7}}));
    usearch_close(s);  // closes the collator too (the sanitizer run checks)
    status = U_OK;
    EXPECT_EQ(usearch_open((const UChar*)u"a", -1, text, -1, nullptr, nullptr, &status), nullptr);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
}

// Runs the same search first without and then with a word break iterator. The pattern occurs at 0,
// inside "concatenate" at 7, and at 16; only the first and last begin and end at word boundaries.
TEST(StringSearch, CallerBreakIteratorDecidesBoundaries) {
    Collator coll(COLL_PRIMARY);
    const UChar* text = (const UChar*)u"cat concatenate cat.";
    UErrorCode status = U_OK;
    UBreakIterator* words = ubrk_open(UBRK_WORD, "en", text, -1, &status);
    UStringSearch* s = usearch_openFromCollator((const UChar*)u"cat", -1, text, -1, coll.get(), nullptr, &status);
    ASSERT_EQ(status, U_OK) << u_errorName(status);
    EXPECT_EQ(forwardMatches(s), (std::vector<Match>{{0, 3}, {7, 3}, {16, 3}}));
    usearch_setBreakIterator(s, words, &status);
    EXPECT_EQ(usearch_getBreakIterator(s), words);
    EXPECT_EQ(forwardMatches(s), (std::vector<Match>{{0, 3}, {16, 3}}));
    EXPECT_EQ(backwardMatches(s), (std::vector<Match>{{0, 3}, {16, 3}}));
    // The search does not own the iterator, so the test closes both, the search first because it
    // still refers to the iterator.
    usearch_close(s);
    ubrk_close(words);
}

// Reads each text's processed elements forwards and backwards and expects the same list. The texts
// put a shifted hyphen before an accented letter, start with a combining mark, consist of
// punctuation alone, or mix a supplementary character with an accented one.
TEST(ProcessedElements, BothDirectionsAgree) {
    Collator coll(COLL_QUATERNARY);
    coll.set(COLL_ALTERNATE_HANDLING, COLL_SHIFTED);
    const char16_t* texts[] = {u"a-b\u0301 \u00C6\u1100\u1161", u"\u0301x", u"--", u"\U0001D400.\u00E9"};
    for (const char16_t* t : texts) {
        UErrorCode status = U_OK;
        UCollationElements* e = ucol_openElements(coll.get(), (const UChar*)t, -1, &status);
        // An element with the text range it came from. The comparison includes the range, so a
        // right weight with wrong offsets still fails.
        struct P {
            int64_t ce;
            int32_t low, high;
            bool operator==(const P& o) const { return ce == o.ce && low == o.low && high == o.high; }
        };
        std::vector<P> fwd, bwd;
        for (;;) {
            P p;
            p.ce = ucol_nextProcessed(e, &p.low, &p.high, &status);
            if (p.ce == COLL_PROCESSED_NULLORDER) break;
            // Fully ignorable elements have to be skipped inside the iterator; a search would
            // otherwise compare zeros.
            EXPECT_NE(p.ce, 0);
            fwd.push_back(p);
        }
        // After a reset the first backward step starts at the end of the text, so the same
        // iterator serves both passes.
        ucol_reset(e);
        for (;;) {
            P p;
            p.ce = ucol_previousProcessed(e, &p.low, &p.high, &status);
            if (p.ce == COLL_PROCESSED_NULLORDER) {
                EXPECT_EQ(p.low, -1);
                break;
            }
            bwd.insert(bwd.begin(), p);
        }
        EXPECT_EQ(status, U_OK);
        // Without this check two empty lists would pass as equal. It matters most for "--": the
        // hyphens are shifted, and it is the quaternary strength that keeps them from vanishing.
        EXPECT_FALSE(fwd.empty());
        EXPECT_TRUE(fwd == bwd) << std::string(t, t + 2);
        ucol_closeElements(e);
    }
}

}  // namespace
