// Compiling: every error with its code and position, flag checks, the program of a simple
// pattern, start-type analysis, and the pattern object's copies and equality.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "regexcmp.h"
#include "repattrn.h"
#include "rematch.h"
#include "ustring.h"

using namespace orv;

namespace {

// Compiles small patterns given as UTF-8 and inspects the result field by field: status and parse
// position for rejected patterns; program words, start type, minimum length, filters and copies
// for accepted ones. Most checks run from static tables whose loops print the pattern on a
// mismatch, so a new case is usually a new row. Tests read the pattern object's internal fields
// directly and therefore depend on the order and encoding of the compiled words. A status that
// already holds a failure stops compilation, so a test that goes on after an expected error sets
// it back to U_OK first.
UnicodeString u(const char* s) { return UnicodeString::fromUTF8(s); }

const struct ErrorCase {
    const char* pattern;
    uint32_t flags;
    UErrorCode expected;
    int32_t line;
    // The value -1 marks rows whose flags alone are refused. No character is to blame there, so
    // the test skips the position check.
    int32_t offset;
} kErrors[] = {
    {"a)", 0, U_ERR_REGEX_MISMATCHED_PAREN, 1, 2},
    {"(a", 0, U_ERR_REGEX_MISMATCHED_PAREN, 1, 2},
    {"(?#abc", 0, U_ERR_REGEX_MISMATCHED_PAREN, 1, 6},
    {"*a", 0, U_ERR_REGEX_SYNTAX, 1, 1},
    {"a**", 0, U_ERR_REGEX_SYNTAX, 1, 3},
    {"(?<a)", 0, U_ERR_REGEX_SYNTAX, 1, 4},
    {"(?(a)b)", 0, U_ERR_REGEX_UNIMPLEMENTED, 1, 3},
    {"(?{x})", 0, U_ERR_REGEX_UNIMPLEMENTED, 1, 3},
    {"(?z)", 0, U_ERR_REGEX_SYNTAX, 1, 3},
    {"(?iz)", 0, U_ERR_REGEX_INVALID_FLAG, 1, 4},
    {"a\\", 0, U_ERR_REGEX_BAD_ESCAPE_SEQUENCE, 1, 2},
    {"\\0", 0, U_ERR_REGEX_BAD_ESCAPE_SEQUENCE, 1, 2},
    {"\\x{110000}", 0, U_ERR_REGEX_BAD_ESCAPE_SEQUENCE, 1, 2},
    {"\\uZZZZ", 0, U_ERR_REGEX_BAD_ESCAPE_SEQUENCE, 1, 2},
    {"\\m", UREGEX_ERROR_ON_UNKNOWN_ESCAPES, U_ERR_REGEX_BAD_ESCAPE_SEQUENCE, 1, 2},
    {"[\\m]", UREGEX_ERROR_ON_UNKNOWN_ESCAPES, U_ERR_REGEX_BAD_ESCAPE_SEQUENCE, 1, 3},
    {"\\p", 0, U_ERR_REGEX_PROPERTY_SYNTAX, 1, 2},
    {"\\p{Lu", 0, U_ERR_REGEX_PROPERTY_SYNTAX, 1, 5},
    {"\\N{NO SUCH NAME}", 0, U_ERR_REGEX_PROPERTY_SYNTAX, 1, 16},
    {"\\N{\xC3\xA9}", 0, U_ERR_REGEX_PROPERTY_SYNTAX, 1, 4},
    {"x{2,1}", 0, U_ERR_REGEX_MAX_LT_MIN, 1, 6},
    {"x{16777216}", 0, U_ERR_REGEX_NUMBER_TOO_BIG, 1, 11},
    {"x{99999999999}", 0, U_ERR_REGEX_NUMBER_TOO_BIG, 1, 12},
    {"x{a}", 0, U_ERR_REGEX_BAD_INTERVAL, 1, 3},
    {"x{1,a}", 0, U_ERR_REGEX_BAD_INTERVAL, 1, 5},
    {"x{1", 0, U_ERR_REGEX_BAD_INTERVAL, 1, 3},
    {"(a)\\2", 0, U_ERR_REGEX_INVALID_BACK_REF, 1, 5},
    {"(?<=a+)b", 0, U_ERR_REGEX_LOOK_BEHIND_LIMIT, 1, 7},
    {"(?<!a*)b", 0, U_ERR_REGEX_LOOK_BEHIND_LIMIT, 1, 7},
    {"[abc", 0, U_ERR_REGEX_MISSING_CLOSE_BRACKET, 1, 4},
    {"[a-", 0, U_ERR_REGEX_MISSING_CLOSE_BRACKET, 1, 3},
    {"[", 0, U_ERR_REGEX_MISSING_CLOSE_BRACKET, 1, 1},
    {"[z-a]", 0, U_ERR_REGEX_INVALID_RANGE, 1, 4},
    {"[--a]", 0, U_ERR_REGEX_SYNTAX, 1, 3},
    {"[&&a]", 0, U_ERR_REGEX_SYNTAX, 1, 3},
    {"[a-\\d]", 0, U_ERR_REGEX_SYNTAX, 1, 5},
    {"[[:nosuch:]]", 0, U_ERR_ILLEGAL_ARGUMENT, 1, 11},
    {"\\p{NoSuchProperty}", 0, U_ERR_ILLEGAL_ARGUMENT, 1, 18},
    {"ab\ncd)", 0, U_ERR_REGEX_MISMATCHED_PAREN, 2, 3},
    {"ab\r\ncd)", 0, U_ERR_REGEX_MISMATCHED_PAREN, 2, 3},
    {"a", 0x40, U_ERR_REGEX_INVALID_FLAG, 0, -1},
    {"a", UREGEX_LITERAL, U_ERR_REGEX_UNIMPLEMENTED, 0, -1},
    {"a", UREGEX_CANON_EQ, U_ERR_REGEX_UNIMPLEMENTED, 0, -1},
};

TEST(RegexCompile, Errors) {
    for (const ErrorCase& c : kErrors) {
        UErrorCode st = U_OK;
        UParseError pe;
        // A value that no row expects, so a compile that fails without filling in the position
        // shows up as a mismatch instead of passing on leftover data.
        pe.line = pe.offset = -7;
        std::unique_ptr<RegexPattern> p(RegexPattern::compile(u(c.pattern), c.flags, pe, st));
        // An error must come with a null pattern; the smart pointer frees the object if one is
        // returned after all.
        EXPECT_EQ(nullptr, p.get()) << c.pattern;
        EXPECT_EQ(c.expected, st) << c.pattern << ": " << u_errorName(st);
        // Rows with offset -1 are left out here, which is why their line value 0 is never
        // compared.
        if (c.offset >= 0) {
            EXPECT_EQ(c.line, pe.line) << c.pattern;
            EXPECT_EQ(c.offset, pe.offset) << c.pattern;
        }
    }
}

TEST(RegexCompile, NestingDeeperThanTheStateStack) {
    // The parser keeps at most 100 return states; deeper nesting fails cleanly.
    std::string deep(120, '(');
    // The closing parentheses balance the pattern, so depth is the only thing that can be wrong
    // with it.
    deep += "a" + std::string(120, ')');
    UErrorCode st = U_OK;
    UParseError pe;
    EXPECT_EQ(nullptr, RegexPattern::compile(u(deep.c_str()), 0, pe, st));
    EXPECT_EQ(U_ERR_REGEX_INTERNAL, st);
    // The first 120 characters are all opening parentheses, so offset 101 is the 101st of them,
    // the first one beyond the 100 states.
    EXPECT_EQ(101, pe.offset);
    // Ninety levels stay under the limit and show that the failure above comes from depth and not
    // from nesting as such.
    std::string ok(90, '(');
    ok += "a" + std::string(90, ')');
    st = U_OK;
    std::unique_ptr<RegexPattern> p(RegexPattern::compile(u(ok.c_str()), 0, pe, st));
    EXPECT_EQ(U_OK, st);
    std::unique_ptr<RegexMatcher> m(p->matcher(st));
    // Each parenthesis pair captures, so 90 levels mean 90 groups.
    EXPECT_EQ(90, m->groupCount());
}

TEST(RegexCompile, ParseErrorContext) {
    UErrorCode st = U_OK;
    UParseError pe;
    // The offending 'a' of the range has index 23, with more than 15 characters on either side, so
    // both contexts have to be cut.
    const UnicodeString pattern = u("0123456789abcdefghij[z-a]0123456789abcdefghij");
    RegexPattern* p = RegexPattern::compile(pattern, 0, pe, st);
    EXPECT_EQ(nullptr, p);
    EXPECT_EQ(U_ERR_REGEX_INVALID_RANGE, st);
    // The text before the error stops just short of the offending 'a': "89", the ten letters and
    // "[z-" make 15 units. The comparison reads up to the terminator, so the field must be
    // zero-terminated as well.
    EXPECT_TRUE(u("89abcdefghij[z-") == UnicodeString(pe.preContext));
    EXPECT_EQ(15, u_strlen(pe.preContext));
    // The text after the error starts with the offending character itself and is cut to 15 units
    // too: "a]", ten digits and "abc".
    EXPECT_TRUE(u("a]0123456789abc") == UnicodeString(pe.postContext));
}

TEST(RegexCompile, IncomingFailureIsKept) {
    UErrorCode st = U_ERR_ILLEGAL_ARGUMENT;
    UParseError pe;
    // The pattern is valid, so only the status passed in can be the reason for the null result.
    EXPECT_EQ(nullptr, RegexPattern::compile(u("a"), 0, pe, st));
    EXPECT_EQ(U_ERR_ILLEGAL_ARGUMENT, st);
}

TEST(RegexCompile, ProgramOfALiteral) {
    UErrorCode st = U_OK;
    std::unique_ptr<RegexPattern> p(RegexPattern::compile(u("abc"), st));
    ASSERT_EQ(U_OK, st);
    // Words 0 to 2 are a fixed prologue: the first saves word 2 as the place to resume on failure,
    // the second jumps over it to word 3, and word 2 fails the match. The literal takes two words,
    // its start in the pattern's literal text (0) and its length (3), followed by the end.
    const int64_t expected[] = {rxBuild(RXOP_SAVE_STATE, 2), rxBuild(RXOP_JUMP, 3), rxBuild(RXOP_FAIL, 0),
                                rxBuild(RXOP_STRING, 0), rxBuild(RXOP_STRING_LENGTH, 3), rxBuild(RXOP_END, 0)};
    // Must be an assertion that ends the test, because the loop below reads six elements.
    ASSERT_EQ(6u, p->fCompiledPat.size());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(expected[i], p->fCompiledPat[i]) << i;
    EXPECT_EQ(RX_START_STRING, p->fStartType);
    EXPECT_EQ('a', p->fInitialChar);
    EXPECT_EQ(3, p->fMinMatchLen);
}

// The minimum length is a lower bound in UTF-16 units over every possible match. For "ab|ac" both
// branches begin with 'a', so one start character is enough and the minimum is 2. "abc|" can match
// nothing at all, so it has no start filter and a minimum of 0. "a*?b" may begin with either
// letter, hence a set, and needs only the 'b'.
const struct StartCase {
    const char* pattern;
    uint32_t flags;
    int32_t startType;
    int32_t minLength;
} kStarts[] = {
    {"^x", 0, RX_START_INPUT, 1},
    {"^x", UREGEX_MULTILINE, RX_START_LINE, 1},
    {"a*", 0, RX_START_NONE, 0},
    {"[ab]c", 0, RX_START_SET, 2},
    {"ab|ac", 0, RX_START_CHAR, 2},
    {"x{0}", 0, RX_START_NONE, 0},
    {"a*?b", 0, RX_START_SET, 1},
    {"(?i)ss", 0, RX_START_SET, 1},
    {".x", 0, RX_START_NONE, 2},
    {"abc|", 0, RX_START_NONE, 0},
};

TEST(RegexCompile, StartTypes) {
    for (const StartCase& c : kStarts) {
        UErrorCode st = U_OK;
        std::unique_ptr<RegexPattern> p(RegexPattern::compile(u(c.pattern), c.flags, st));
        // Ends the test on failure, since the pattern is dereferenced next.
        ASSERT_EQ(U_OK, st) << c.pattern;
        EXPECT_EQ(c.startType, p->fStartType) << c.pattern;
        EXPECT_EQ(c.minLength, p->fMinMatchLen) << c.pattern;
    }
    // Start filtering must not skip characters whose full folding begins a folded literal.
    UErrorCode st = U_OK;
    std::unique_ptr<RegexPattern> p(RegexPattern::compile(u("(?i)ss"), 0, st));
    // U+00DF folds to "ss", so this single character is a whole match. That is also why the table
    // gives "(?i)ss" a minimum length of 1 and not 2.
    EXPECT_TRUE(p->fInitialChars->contains(0xDF));
    EXPECT_TRUE(p->fInitialChars->contains('S'));
    // U+017F, the long s, folds to a plain 's' and so can begin a match as well.
    EXPECT_TRUE(p->fInitialChars->contains(0x017F));
}

// The first-two-units filter applies only when every match begins with a literal of two or
// more units and nothing may look ahead first.
const struct PairFilterCase {
    const char* pattern;
    // Whether the compiled pattern has a non-empty filter. "ab|c" has none because 'c' is a single
    // unit, and "ab|" has none because it can match empty text. A leading \b does not rule the
    // filter out. A lone "abc" goes without one; it gets the string start type instead.
    bool filtered;
} kPairFilters[] = {
    {"Sherlock|Holmes|Watson", true}, {"ab|ac", true},     {"\\b(?:cat|dog)", true},
    {"ab|c", false},                  {"(?i)ab|cd", false}, {"(?=x)ab|cd", false},
    {"[ab]c|de", false},              {"abc", false},       {"ab|", false},
};

TEST(RegexCompile, PairFilter) {
    for (const PairFilterCase& c : kPairFilters) {
        UErrorCode st = U_OK;
        std::unique_ptr<RegexPattern> p(RegexPattern::compile(u(c.pattern), 0, st));
        ASSERT_EQ(U_OK, st) << c.pattern;
        EXPECT_EQ(c.filtered, !p->fPairFilter.empty()) << c.pattern;
        std::unique_ptr<RegexPattern> copy(p->clone());
        // A clone must carry the same filter, and an empty one must stay empty.
        EXPECT_EQ(p->fPairFilter, copy->fPairFilter) << c.pattern;
    }
}

TEST(RegexCompile, LookBehindLengths) {
    UErrorCode st = U_OK;
    std::unique_ptr<RegexPattern> p(RegexPattern::compile(u("(?<=ab|c)d"), st));
    ASSERT_EQ(U_OK, st);
    // Without this flag the test would pass even if the loop never met the instruction.
    bool found = false;
    // The two words after the instruction are read as its operands, so the scan stops early enough
    // for i + 2 to stay in range.
    for (size_t i = 0; i + 2 < p->fCompiledPat.size(); ++i) {
        if (rxType(p->fCompiledPat[i]) == RXOP_LOOKBEHIND_NEXT) {
            // The operands are the shortest and longest text the look-behind can cover: 1 for "c",
            // 2 for "ab".
            EXPECT_EQ(1, p->fCompiledPat[i + 1]);
            EXPECT_EQ(2, p->fCompiledPat[i + 2]);
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

TEST(RegexPattern, CopiesAndEquality) {
    UErrorCode st = U_OK;
    std::unique_ptr<RegexPattern> p(RegexPattern::compile(u("(a+)[bc]\\1"), UREGEX_CASE_INSENSITIVE, st));
    ASSERT_EQ(U_OK, st);
    std::unique_ptr<RegexPattern> c(p->clone());
    EXPECT_TRUE(*c == *p);
    EXPECT_EQ(u("(a+)[bc]\\1"), c->pattern());
    EXPECT_EQ(UREGEX_CASE_INSENSITIVE, c->flags());
    // Starts out default-constructed, so assignment has to fill in everything and not just replace
    // parts.
    RegexPattern assigned;
    assigned = *p;
    EXPECT_TRUE(assigned == *p);
    // Same text but no flags: equality covers the flags as well as the pattern string.
    std::unique_ptr<RegexPattern> other(RegexPattern::compile(u("(a+)[bc]\\1"), 0, st));
    EXPECT_FALSE(*other == *p);
    p.reset();  // the copies stand alone
    // Ignoring case, the group takes "Aa" at 1-3, the set takes 'B', and the back reference
    // accepts "aA" at 4-6, so the match is 1-6.
    const UnicodeString input = u("xAaBaA");
    std::unique_ptr<RegexMatcher> m(c->matcher(input, st));
    ASSERT_TRUE(m->find());
    EXPECT_EQ(1, m->start(st));
    EXPECT_EQ(6, m->end(st));

    UText* ut = utext_openUTF8(nullptr, "x+", -1, &st);
    std::unique_ptr<RegexPattern> fromText(RegexPattern::compile(ut, 0, st));
    ASSERT_EQ(U_OK, st);
    EXPECT_EQ(u("x+"), fromText->pattern());
    // The native length of the returned text; "x+" has 2 units.
    EXPECT_EQ(2, utext_nativeLength(fromText->patternText(st)));
    utext_close(ut);
}

TEST(RegexPattern, Split) {
    UErrorCode st = U_OK;
    std::unique_ptr<RegexPattern> p(RegexPattern::compile(u(","), st));
    UnicodeString fields[10];
    // Adjacent delimiters produce an empty field: "a,b,,c" splits into a, b, an empty string and
    // c.
    EXPECT_EQ(4, p->split(u("a,b,,c"), fields, 10, st));
    EXPECT_EQ(u("a"), fields[0]);
    EXPECT_EQ(u("b"), fields[1]);
    EXPECT_EQ(u(""), fields[2]);
    EXPECT_EQ(u("c"), fields[3]);
    // With fewer slots than fields, the last slot receives the unsplit rest of the input,
    // delimiters included.
    EXPECT_EQ(2, p->split(u("a,b,,c"), fields, 2, st));
    EXPECT_EQ(u("b,,c"), fields[1]);
    // A delimiter at the very end leaves one empty field after it.
    EXPECT_EQ(3, p->split(u("a,b,"), fields, 10, st));
    EXPECT_EQ(u(""), fields[2]);
    // Empty input gives no fields at all, not one empty field.
    EXPECT_EQ(0, p->split(u(""), fields, 10, st));
    // A capacity of zero is an error. This call comes last because the status stays failed
    // afterwards.
    p->split(u("a"), fields, 0, st);
    EXPECT_EQ(U_ERR_ILLEGAL_ARGUMENT, st);
}

}  // namespace
