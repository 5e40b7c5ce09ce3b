// The matcher's state around matching: regions and their bounds, replacement with groups,
// split with captures, the time and stack limits, the callbacks, and state errors.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "rematch.h"
#include "repattrn.h"
#include "utext.h"

using namespace orv;

namespace {

// Drives matchers through regions, replacement, splitting, limits and callbacks, checking what is
// returned as well as the status code. Inputs are held in named strings or UTexts because the
// matcher goes on reading them after reset(). Changing the region or input also clears the current
// match, which is why many steps repeat such a call before searching again. Where a test provokes
// several errors, the status is set back to U_OK between them.
UnicodeString u(const char* s) { return UnicodeString::fromUTF8(s); }

std::string s8(const UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

TEST(RegexRegion, AnchoringAndTransparentBounds) {
    UErrorCode st = U_OK;
    const UnicodeString input = u("abcdefg");
    RegexMatcher caret(u("^c"), 0, st);
    caret.reset(input);
    caret.region(2, 5, st);
    // Anchoring bounds are on by default, so '^' holds at the region's start, index 2, where the
    // 'c' is.
    EXPECT_TRUE(caret.find());
    caret.useAnchoringBounds(FALSE);
    // Set again to restart the search; the bounds option chosen above survives the call.
    caret.region(2, 5, st);
    // Without anchoring bounds '^' holds only at the real start of the input, which lies outside
    // the region.
    EXPECT_FALSE(caret.find());
    EXPECT_EQ(2, caret.regionStart());
    EXPECT_EQ(5, caret.regionEnd());

    RegexMatcher ahead(u("e(?=f)"), 0, st);
    ahead.reset(input);
    ahead.region(2, 5, st);
    // The region ends before index 5, where the 'f' is. Bounds are opaque by default, so the
    // look-ahead cannot see it.
    EXPECT_FALSE(ahead.find());
    ahead.useTransparentBounds(TRUE);
    EXPECT_TRUE(ahead.hasTransparentBounds());
    ahead.region(2, 5, st);
    EXPECT_TRUE(ahead.find());

    RegexMatcher behind(u("(?<=b)c"), 0, st);
    behind.reset(input);
    behind.region(2, 5, st);
    // The same on the other side: the 'b' at index 1 lies just before the region and stays hidden
    // from the look-behind.
    EXPECT_FALSE(behind.find());
    behind.useTransparentBounds(TRUE);
    behind.region(2, 5, st);
    EXPECT_TRUE(behind.find());

    RegexMatcher m(u("[a-g]+"), 0, st);
    m.reset(input);
    m.region(1, 4, st);
    // Whole-input matching means the whole region here: "bcd", reported as 1-4 in positions of the
    // full input.
    ASSERT_TRUE(m.matches(st));
    EXPECT_EQ(1, m.start(st));
    EXPECT_EQ(4, m.end(st));
    // The third index is where the search begins inside the region 1-4, so only the 'd' at 3 is
    // left to match.
    m.region(1, 4, 3, st);
    ASSERT_TRUE(m.find());
    EXPECT_EQ(3, m.start(st));
    EXPECT_EQ(U_OK, st);

    // The start lies beyond the limit.
    m.region(4, 2, st);
    EXPECT_EQ(U_ERR_ILLEGAL_ARGUMENT, st);
    st = U_OK;
    // The limit 8 exceeds the input length of 7.
    m.region(0, 8, st);
    EXPECT_EQ(U_ERR_ILLEGAL_ARGUMENT, st);
    st = U_OK;
    // The region itself is valid, but the search start 5 lies outside it, which is reported with a
    // different code.
    m.region(1, 4, 5, st);
    EXPECT_EQ(U_ERR_INDEX_OUT_OF_BOUNDS, st);
}

TEST(RegexState, ResultsNeedAMatch) {
    UErrorCode st = U_OK;
    RegexMatcher m(u("(a)"), 0, st);
    const UnicodeString b = u("b"), a = u("a");
    m.reset(b);
    // Nothing has been searched since reset(), so there is no match whose start could be asked
    // for.
    m.start(st);
    EXPECT_EQ(U_ERR_REGEX_INVALID_STATE, st);
    st = U_OK;
    m.reset(a);
    ASSERT_TRUE(m.find());
    // The pattern has one group, so 2 is out of range even though a match exists.
    m.group(2, st);
    EXPECT_EQ(U_ERR_INDEX_OUT_OF_BOUNDS, st);
    st = U_OK;
    m.reset(5, st);
    EXPECT_EQ(U_ERR_INDEX_OUT_OF_BOUNDS, st);
    st = U_OK;
    UnicodeString out;
    // Clears the match found above, so appendReplacement() has nothing to replace.
    m.reset();
    m.appendReplacement(out, u("x"), st);
    EXPECT_EQ(U_ERR_REGEX_INVALID_STATE, st);
}

const struct ReplaceCase {
    const char* pattern;
    const char* input;
    // "$n" inserts a group and a backslash escapes. A further digit is used only if such a group
    // exists: with one group, "$11" is group 1 followed by '1'. Other decimal digits such as
    // U+0661 count too, a lone "$" stands for itself, and a final backslash adds nothing.
    const char* replacement;
    // Empty matches are replaced as well: "x*" on "abc" matches at 0, 1, 2 and 3, giving
    // "-a-b-c-".
    const char* all;
    const char* first;
    // Expected from both replacement calls. For a row that fails, the two result strings are not
    // compared.
    UErrorCode status;
} kReplace[] = {
    {"a(b)", "xabyab", "[$1]", "x[b]y[b]", "x[b]yab", U_OK},
    {"a(b)", "ab", "$1-\\$", "b-$", "b-$", U_OK},
    {"(\\w+) (\\w+)", "hello world", "$2 $1", "world hello", "world hello", U_OK},
    {"a", "aa", "\\u0041\\x", "AxAx", "Axa", U_OK},
    {"a", "aa", "$", "$$", "$a", U_OK},
    {"a", "ba", "\\", "b", "b", U_OK},
    {"(a)", "a", "$11", "a1", "a1", U_OK},
    {"(a)", "a", "$\xD9\xA1", "a", "a", U_OK},
    {"x*", "abc", "-", "-a-b-c-", "-abc", U_OK},
    {"a", "xyz", "q", "xyz", "xyz", U_OK},
    {"a", "a", "$1", "", "", U_ERR_INDEX_OUT_OF_BOUNDS},
};

TEST(RegexReplace, Table) {
    for (const ReplaceCase& c : kReplace) {
        UErrorCode st = U_OK;
        RegexMatcher m(u(c.pattern), 0, st);
        const UnicodeString input = u(c.input);
        m.reset(input);
        const UnicodeString all = m.replaceAll(u(c.replacement), st);
        EXPECT_EQ(c.status, st) << c.pattern;
        if (c.status == U_OK) {
            EXPECT_EQ(c.all, s8(all)) << c.pattern << " / " << c.replacement;
        }
        st = U_OK;
        // No reset is needed in between: this call starts at the beginning of the input although
        // replaceAll() has just run through it.
        const UnicodeString first = m.replaceFirst(u(c.replacement), st);
        EXPECT_EQ(c.status, st);
        if (c.status == U_OK) {
            EXPECT_EQ(c.first, s8(first)) << c.pattern << " / " << c.replacement;
        }
    }
}

TEST(RegexReplace, AppendReplacementAndTail) {
    UErrorCode st = U_OK;
    RegexMatcher m(u("(\\d+)"), 0, st);
    const UnicodeString input = u("a1b22c");
    m.reset(input);
    // Each appendReplacement() adds the text since the previous match and then the replacement:
    // "a<1>", then "b<22>". appendTail() adds the remaining "c".
    UnicodeString out;
    while (m.find()) m.appendReplacement(out, u("<$1>"), st);
    m.appendTail(out);
    EXPECT_EQ("a<1>b<22>c", s8(out));
    EXPECT_EQ(U_OK, st);
}

TEST(RegexSplit, WithCaptures) {
    UErrorCode st = U_OK;
    RegexMatcher m(u("(-)|(\\+)"), 0, st);
    UnicodeString fields[10];
    const int32_t n = m.split(u("a-b+c"), fields, 10, st);
    // Three fields plus both groups for each of the two delimiters: 3 + 2 * 2 = 7. The group that
    // took no part gives an empty string.
    ASSERT_EQ(7, n);
    const char* expected[] = {"a", "-", "", "b", "", "+", "c"};
    for (int i = 0; i < n; ++i) EXPECT_EQ(expected[i], s8(fields[i])) << i;
    // Captures never take the last slot.
    UnicodeString three[3];
    EXPECT_EQ(3, m.split(u("a-b+c"), three, 3, st));
    EXPECT_EQ("a", s8(three[0]));
    EXPECT_EQ("-", s8(three[1]));
    // The last slot holds the unsplit rest, so the second group of the first delimiter is dropped.
    EXPECT_EQ("b+c", s8(three[2]));
    EXPECT_EQ(U_OK, st);
}

TEST(RegexLimits, TimeLimitEndsCatastrophicBacktracking) {
    UErrorCode st = U_OK;
    RegexMatcher m(u("(a+)+b"), 0, st);
    // The run of 'a' can be divided between the two nested loops in exponentially many ways, and
    // without a 'b' all of them fail.
    const UnicodeString input(u("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaac"));
    m.reset(input);
    m.setTimeLimit(1, st);
    EXPECT_EQ(1, m.getTimeLimit());
    EXPECT_FALSE(m.find(st));
    // The return value alone looks like an ordinary miss; the status tells the two apart.
    EXPECT_EQ(U_ERR_REGEX_TIME_OUT, st);
    st = U_OK;
    m.setTimeLimit(-1, st);
    EXPECT_EQ(U_ERR_ILLEGAL_ARGUMENT, st);
}

TEST(RegexLimits, StackLimit) {
    UErrorCode st = U_OK;
    RegexMatcher m(u("(a|b)*c"), 0, st);
    UnicodeString input;
    // Each pass of the loop saves state to backtrack to, so 200000 passes far exceed the small
    // limit set below.
    for (int i = 0; i < 200000; ++i) input.append((UChar)'a');
    m.reset(input);
    EXPECT_EQ(8000000, m.getStackLimit());
    m.setStackLimit(1000, st);
    EXPECT_FALSE(m.lookingAt(st));
    EXPECT_EQ(U_ERR_REGEX_STACK_OVERFLOW, st);
    // Deep backtracking within the default limit runs on the heap, not the machine stack.
    st = U_OK;
    // Zero lifts the limit of 1000 set above.
    m.setStackLimit(0, st);
    input.append((UChar)'c');
    // The string changed after the matcher was given it, so it has to be handed over again.
    m.reset(input);
    EXPECT_TRUE(m.matches(st));
    EXPECT_EQ(U_OK, st);
    m.setStackLimit(-1, st);
    EXPECT_EQ(U_ERR_ILLEGAL_ARGUMENT, st);
}

// Passed to the callbacks as their context, so each test can set when to stop and see how often
// and where it was called.
struct CallbackLog {
    int calls = 0;
    int stopAt = 0;
    int64_t lastIndex = -1;
};

UBool onTick(const void* context, int32_t steps) {
    // The interface passes a const pointer. Writing through it is allowed because the tests pass a
    // log that is not const.
    CallbackLog* log = (CallbackLog*)context;
    ++log->calls;
    // False stops the match: with stopAt 3 the calls for steps 1 and 2 continue and the third ends
    // it.
    return steps < log->stopAt;
}

UBool onProgress(const void* context, int64_t index) {
    CallbackLog* log = (CallbackLog*)context;
    ++log->calls;
    log->lastIndex = index;
    // Compares the position and not the number of calls; the index is stored first, so the one
    // that stopped the search can be read afterwards.
    return index < log->stopAt;
}

TEST(RegexCallbacks, MatchAndFindProgress) {
    UErrorCode st = U_OK;
    RegexMatcher m(u("(a+)+b"), 0, st);
    const UnicodeString input = u("aaaaaaaaaaaaaaaaaaaaaaaaac");
    m.reset(input);
    CallbackLog log;
    log.stopAt = 3;
    m.setMatchCallback(onTick, &log, st);
    URegexMatchCallback* fn = nullptr;
    const void* ctx = nullptr;
    m.getMatchCallback(fn, ctx, st);
    EXPECT_EQ(&onTick, fn);
    EXPECT_EQ(&log, ctx);
    EXPECT_FALSE(m.find(st));
    EXPECT_EQ(U_ERR_REGEX_STOPPED_BY_CALLER, st);
    EXPECT_EQ(3, log.calls);

    st = U_OK;
    RegexMatcher f(u("[a-z]x"), 0, st);
    // The only match, "gx", starts at 6, so a search stopped at 3 never gets there.
    const UnicodeString text = u("abcdefgx");
    f.reset(text);
    CallbackLog progress;
    progress.stopAt = 3;
    f.setFindProgressCallback(onProgress, &progress, st);
    EXPECT_FALSE(f.find(st));
    // Stopping a search through this callback leaves the status at U_OK, unlike the match callback
    // above, which reports an error.
    EXPECT_EQ(U_OK, st);
    EXPECT_EQ(3, progress.lastIndex);
}

TEST(RegexInput, StringChangedUnderTheMatcher) {
    UErrorCode st = U_OK;
    RegexMatcher m(u("b+"), 0, st);
    UnicodeString text = u("abba");
    m.reset(text);
    ASSERT_TRUE(m.find());
    // The assignment may replace the buffer that the matcher was reading.
    text = u("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxbbbbb");
    // With "|| true" the outcome does not matter; the step only runs a match between the change
    // and the reset.
    ASSERT_TRUE(m.matches(0, st) || true);
    m.reset(text);
    ASSERT_TRUE(m.find());
    EXPECT_EQ(40, m.start(st));
    EXPECT_EQ(U_OK, st);
}

}  // namespace

namespace {

TEST(RegexInput, NoInputIsEmptyText) {
    UErrorCode st = U_OK;
    std::unique_ptr<RegexPattern> p(RegexPattern::compile(UnicodeString(u"a*"), st));
    std::unique_ptr<RegexMatcher> m(p->matcher(st));
    // Without any input the matcher works on empty text, where "a*" has exactly one match, the
    // empty one at 0.
    ASSERT_TRUE(m->find());
    EXPECT_EQ(0, m->end(st));
    EXPECT_FALSE(m->find());
    RegexMatcher own(UnicodeString(u"b"), 0, st);
    EXPECT_FALSE(own.find());
    // The search needed a character and found none.
    EXPECT_TRUE(own.hitEnd());
    EXPECT_EQ(U_OK, st);
}

}  // namespace

namespace {

// Meant for short texts: the content must fit into 128 units, because the extracted length is used
// to build the string from the buffer.
std::string textOf(UText* t) {
    UErrorCode st = U_OK;
    UChar buf[128];
    const int32_t n = utext_extract(t, 0, utext_nativeLength(t), buf, 128, &st);
    return s8(UnicodeString(buf, n));
}

TEST(RegexUText, ReplaceAppendSplitAndGroupForms) {
    UErrorCode st = U_OK;
    RegexMatcher m(u("(\\d+)"), 0, st);
    UText* input = utext_openUTF8(nullptr, "a1b22c", -1, &st);
    UText* repl = utext_openUTF8(nullptr, "<$1>", -1, &st);
    m.reset(input);
    // A null destination makes the matcher create a new text, which the caller closes at the end.
    UText* all = m.replaceAll(repl, nullptr, st);
    EXPECT_EQ("a<1>b<22>c", textOf(all));
    UText* first = m.replaceFirst(repl, nullptr, st);
    EXPECT_EQ("a<1>b22c", textOf(first));

    UnicodeString target;
    // Opened over a string, so what is appended to the text appears in target.
    UText* dest = utext_openUnicodeString(nullptr, &target, &st);
    m.reset();
    while (m.find()) m.appendReplacement(dest, repl, st);
    m.appendTail(dest, st);
    EXPECT_EQ("a<1>b<22>c", s8(target));

    m.reset();
    // Two searches move on to the second number.
    ASSERT_TRUE(m.find() && m.find());
    UText* deep = m.group(1, nullptr, st);
    EXPECT_EQ("22", textOf(deep));

    // Null entries ask split() to create the texts.
    UText* fields[4] = {nullptr, nullptr, nullptr, nullptr};
    // Enough slots would give a, 1, b, 22, c. With four, the last is kept for the rest of the
    // input, so the capture "22" is left out.
    EXPECT_EQ(4, m.split(input, fields, 4, st));
    EXPECT_EQ("a", textOf(fields[0]));
    EXPECT_EQ("1", textOf(fields[1]));
    EXPECT_EQ("b", textOf(fields[2]));
    EXPECT_EQ("c", textOf(fields[3]));
    EXPECT_EQ(U_OK, st);
    for (UText* t : {all, first, dest, deep, fields[0], fields[1], fields[2], fields[3], input, repl}) utext_close(t);
}

}  // namespace
