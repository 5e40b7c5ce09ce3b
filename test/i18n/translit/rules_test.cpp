// Rule language and engine: a table of (rules, input, output) over every rule feature, run
// whole, fed one character at a time, and rebuilt from toRules; malformed rules with their
// codes and offsets; masking.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "rbt.h"
#include "translit.h"
#include "uniset.h"

using orv::Transliterator;
using orv::UnicodeString;

namespace {

std::string utf8(const UnicodeString& s) {
    std::string out;
    return s.toUTF8String(out);
}

// The caller owns the result, which is null when the rules don't compile. createFromRules takes
// its parse error by reference, so a throwaway local stands in when the caller passes no pe.
std::unique_ptr<Transliterator> fromRules(const char* rules, UTransDirection dir, UErrorCode& status,
                                          UParseError* pe = nullptr) {
    UParseError local;
    return std::unique_ptr<Transliterator>(Transliterator::createFromRules(
        UnicodeString(u"Test"), UnicodeString::fromUTF8(rules), dir, pe != nullptr ? *pe : local, status));
}

// transliterate edits its argument in place, so this works on a copy and the caller can use the
// same input again for the next run.
UnicodeString whole(const Transliterator& t, const UnicodeString& input) {
    UnicodeString s(input);
    t.transliterate(s);
    return s;
}

// Feeds input one code point at a time, then finishes.
UnicodeString incremental(const Transliterator& t, const UnicodeString& input) {
    UnicodeString s;
    // All positions start at 0 because the text is empty. The same pos goes through every call and
    // carries how far the text has been finished.
    UTransPosition pos{0, 0, 0, 0};
    UErrorCode status = U_OK;
    // The loop header has no step because the index counts UTF-16 units while whole code points
    // are fed. "😀t" has three units but takes two calls, with i going 0, 2, 3; feeding single
    // units would split the surrogate pair.
    for (int32_t i = 0; i < input.length();) {
        const UChar32 c = input.char32At(i);
        t.transliterate(s, pos, c, status);
        i += U16_LENGTH(c);
    }
    // Checked before finishing, since finishTransliteration takes no status and could not report
    // an earlier error.
    EXPECT_EQ(U_OK, status);
    // Text held back because more input could still change its match is settled only here. With
    // "a}x > b;" and input "aaxa", the last "a" waits for a possible "x" and is left as it is once
    // the input is known to have ended.
    t.finishTransliteration(s, pos);
    return s;
}

// One rule set with one input and the output it must give. The strings are UTF-8, and dir says in
// which direction the rules are compiled. what labels the row, and only the AcceptedOrders test
// prints it.
struct RuleCase {
    const char* what;
    const char* rules;
    UTransDirection dir;
    const char* input;
    const char* expected;
};

// Each row must give the same output whole, incrementally, rebuilt from toRules and cloned, so a
// rule set whose passes depend on seeing the full text does not belong here. Segments are numbered
// by their opening parenthesis: in "((a)b) > $2$1;" $1 is "ab" and $2 is "a", giving "aab". In
// "x{a > | @ b; xb > y;" the "a" becomes "b", the cursor steps back one character onto "x", and
// "xb" then matches and gives "y". Separate passes each cover the whole text: "a > b; :: Null; b >
// c;" turns "ab" into "bb" and then "cc".
const RuleCase kRuleCases[] = {
    {"plain", "a > b;", UTRANS_FORWARD, "banana", "bbnbnb"},
    {"longest first", "ab > x; a > y;", UTRANS_FORWARD, "abaab", "xyx"},
    {"unicode arrow and literals", "a → 'x-y';", UTRANS_FORWARD, "ab", "x-yb"},
    {"escape", "\\u0061 > \\u00E9;", UTRANS_FORWARD, "ba", "bé"},
    {"quote doubling", "'' > q; q > '''';", UTRANS_FORWARD, "'q", "q''"},
    {"ante context", "x{a > b;", UTRANS_FORWARD, "aaxa", "aaxb"},
    {"post context", "a}x > b;", UTRANS_FORWARD, "aaxa", "abxa"},
    {"both contexts", "x{a}y > b;", UTRANS_FORWARD, "xaxayxa", "xaxbyxa"},
    {"start anchor", "^a > b;", UTRANS_FORWARD, "aaa", "baa"},
    {"end anchor", "a$ > b;", UTRANS_FORWARD, "aaa", "aab"},
    {"both anchors", "^a$ > b;", UTRANS_FORWARD, "a", "b"},
    {"anchor needs the edge", "^a$ > b;", UTRANS_FORWARD, "aa", "aa"},
    {"set", "[aeiou] > V;", UTRANS_FORWARD, "education", "VdVcVtVVn"},
    {"property set", "[:Lu:] > U;", UTRANS_FORWARD, "aBcD", "aUcU"},
    {"variable", "$v = [aeiou]; $v > V;", UTRANS_FORWARD, "tea", "tVV"},
    {"variable text", "$ab = ab; $ab > x;", UTRANS_FORWARD, "cabab", "cxx"},
    {"variable in set", "$v = [ae]; [$v o] > V;", UTRANS_FORWARD, "toe", "tVV"},
    {"segments", "(a)(b) > $2$1;", UTRANS_FORWARD, "abab", "baba"},
    {"segment of a set", "([aeiou]) x > $1 $1;", UTRANS_FORWARD, "axbex", "aabee"},
    {"nested segments", "((a)b) > $2$1;", UTRANS_FORWARD, "ab", "aab"},
    {"star", "a b* > x;", UTRANS_FORWARD, "abbbcac", "xcxc"},
    {"plus", "a b+ > x;", UTRANS_FORWARD, "abbbcac", "xcac"},
    {"question", "a b? c > x;", UTRANS_FORWARD, "abcacabbc", "xxabbc"},
    {"quantified quote", "'ab'+ > x;", UTRANS_FORWARD, "ababc", "xc"},
    {"quantified segment", "(a)+ > $1;", UTRANS_FORWARD, "aaab", "ab"},
    {"zero-length segment", "x ([a]*) y > $1;", UTRANS_FORWARD, "xyxay", "a"},
    {"dot", "a . > x;", UTRANS_FORWARD, "abac", "xx"},
    {"cursor inside output", "a > x|y; y > z;", UTRANS_FORWARD, "a", "xz"},
    {"cursor before output", "x{a > | @ b; xb > y;", UTRANS_FORWARD, "xa", "y"},
    {"cursor never before the key", "ab > | @ x; c > y;", UTRANS_FORWARD, "cab", "yx"},
    {"cursor after output", "a}b > x @ |; b > y;", UTRANS_FORWARD, "abb", "xby"},
    {"cursor stays inside the match", "a > x @ |; b > y;", UTRANS_FORWARD, "ab", "xy"},
    {"cursor rescans output", "a > |b; b > c;", UTRANS_FORWARD, "a", "c"},
    {"cursor kept after ante context", "x{a > | @ @ b;", UTRANS_FORWARD, "xa", "xb"},
    {"function", "(a) > &Any-Remove($1) x;", UTRANS_FORWARD, "aba", "xbx"},
    {"function over a set", "([b]) > &Any-Null($1) $1;", UTRANS_FORWARD, "ab", "abb"},
    {"comment and spaces", "# header\n a > b ; # tail\n c > d;", UTRANS_FORWARD, "ac", "bd"},
    {"empty output", "a > ;", UTRANS_FORWARD, "banana", "bnn"},
    {"supplementary", "\\U0001F600 > s; t > \\U0001F601;", UTRANS_FORWARD, "😀t", "s😁"},
    {"two-way forward", "a <> b;", UTRANS_FORWARD, "ab", "bb"},
    {"two-way reverse", "a <> b;", UTRANS_REVERSE, "ab", "aa"},
    {"reverse only rules", "a > b; c < d;", UTRANS_REVERSE, "abcd", "abcc"},
    {"two-way drops output context", "x{a} <> b;", UTRANS_REVERSE, "xbb", "xaa"},
    {"two-way reverse keeps context on input", "a <> x{b};", UTRANS_REVERSE, "bxb", "bxa"},
    {"pragmas", "use variable range 0xE000 0xE0FF; use maximum backup 3; use nfd rules; [ab] > x;",
     UTRANS_FORWARD, "abc", "xxc"},
    {"global filter", ":: [a] ; a > x; b > y;", UTRANS_FORWARD, "ab", "xb"},
    {"id blocks and rules", ":: Any-Remove (Any-Null); a > b;", UTRANS_FORWARD, "ab", ""},
    {"rules then id", "a > A; :: Any-Null;", UTRANS_FORWARD, "ab", "Ab"},
    {"two passes", "a > b; :: Null; b > c;", UTRANS_FORWARD, "ab", "cc"},
    {"two passes reversed", "a < b; :: Null; b < c;", UTRANS_REVERSE, "c", "a"},
    {"empty rules", "", UTRANS_FORWARD, "abc", "abc"},
};

// The fixture holds no state; it exists to hand each table row to the test as a parameter.
class RuleTable : public ::testing::TestWithParam<RuleCase> {};

// Runs one row four ways against a single expected string. The first transliterator is reused for
// the whole and the incremental run and is then the source of both the rebuilt one and the clone,
// so transliterating must not change it.
TEST_P(RuleTable, WholeIncrementalAndRoundTrip) {
    const RuleCase& c = GetParam();
    UErrorCode status = U_OK;
    std::unique_ptr<Transliterator> t = fromRules(c.rules, c.dir, status);
    // Stops the row here, because everything below dereferences t.
    ASSERT_EQ(U_OK, status) << u_errorName(status);
    ASSERT_NE(nullptr, t);
    const UnicodeString input = UnicodeString::fromUTF8(c.input);
    const UnicodeString expected = UnicodeString::fromUTF8(c.expected);
    EXPECT_EQ(c.expected, utf8(whole(*t, input)));
    EXPECT_EQ(c.expected, utf8(incremental(*t, input)));

    // toRules must compile back to a transliterator that behaves alike.
    UnicodeString rules;
    t->toRules(rules, TRUE);
    UErrorCode status2 = U_OK;
    UParseError pe;
    // Compiled forward even for rows with UTRANS_REVERSE: toRules writes the rules as they are
    // applied, so a reversed set is already turned round. "a < b;" opened in reverse, for example,
    // comes out as "b > a;".
    std::unique_ptr<Transliterator> again(
        Transliterator::createFromRules(UnicodeString(u"Again"), rules, UTRANS_FORWARD, pe, status2));
    ASSERT_EQ(U_OK, status2) << u_errorName(status2) << " in " << utf8(rules);
    EXPECT_EQ(c.expected, utf8(whole(*again, input))) << utf8(rules);

    // The caller owns the clone, and it must behave like the transliterator it was made from.
    std::unique_ptr<Transliterator> copy(t->clone());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(c.expected, utf8(whole(*copy, input)));
}

// Makes a separate test of each row, named by its index, so inserting a row in the middle renames
// the tests after it.
INSTANTIATE_TEST_SUITE_P(Rules, RuleTable, ::testing::ValuesIn(kRuleCases));

// Malformed rules with the status they must give. offset counts from 0 in the whole rule string;
// -1 means that the row does not check it.
struct ErrorCase {
    const char* rules;
    UErrorCode code;
    int32_t offset;
};

// The offset marks where the rule, rule side, segment or ID being parsed begins, not the offending
// character. In "x > y; a - b > c;" it is 7, the "a" that opens the second rule, though the "-" is
// at 9. On the output side it is the position right after the operator, so "a > [b;" gives 3, the
// space. In the range-exhausted row the range has room for one character, which "[a]" takes, so
// the error falls on the second rule at 43.
const ErrorCase kErrorCases[] = {
    {"a b;", U_ERR_MISSING_OPERATOR, 0},
    {"x > y; a - b > c;", U_ERR_UNQUOTED_SPECIAL, 7},
    {"$x > y;", U_ERR_UNDEFINED_VARIABLE, 0},
    {"$x > $y;", U_ERR_ILLEGAL_ARGUMENT, 4},
    {"= y;", U_ERR_BAD_VARIABLE_DEFINITION, 0},
    {"$x a = y;", U_ERR_MALFORMED_VARIABLE_DEFINITION, 0},
    {"a > [b;", U_ERR_MALFORMED_SET, 3},
    {"a > \\", U_ERR_TRAILING_BACKSLASH, 3},
    {"a > \\uZZZZ;", U_ERR_MALFORMED_UNICODE_ESCAPE, 3},
    {"a > 'b;", U_ERR_UNTERMINATED_QUOTE, 3},
    {"a$ b > c;", U_ERR_MALFORMED_VARIABLE_REFERENCE, 0},
    {"a ^b > c;", U_ERR_MISPLACED_ANCHOR_START, 0},
    {"a > b | @ c;", U_ERR_MISPLACED_CURSOR_OFFSET, 3},
    {"(*a) > b;", U_ERR_MISPLACED_QUANTIFIER, 1},
    {"a{b{c > d;", U_ERR_MULTIPLE_ANTE_CONTEXTS, 0},
    {"a}b}c > d;", U_ERR_MULTIPLE_POST_CONTEXTS, 0},
    {"a > b|c|d;", U_ERR_MULTIPLE_CURSORS, 3},
    {"a > $1;", U_ERR_UNDEFINED_SEGMENT_REFERENCE, 0},
    {"a}b{c > d;", U_ERR_MALFORMED_RULE, 0},
    {"a > b{c;", U_ERR_MALFORMED_RULE, 0},
    {"a|b > c;", U_ERR_MALFORMED_RULE, 0},
    {"(a > b;", U_ERR_UNCLOSED_SEGMENT, 1},
    {"a) > b;", U_ERR_ILLEGAL_CHARACTER, 0},
    {"a > &Bogus-Nothing($1);", U_ERR_INVALID_FUNCTION, 3},
    {"::Bogus Bogus Bogus;", U_ERR_INVALID_ID, 2},
    {"::[a]; ::[b];", U_ERR_MULTIPLE_COMPOUND_FILTERS, 9},
    {"a > b; ::[a];", U_ERR_MISPLACED_COMPOUND_FILTER, -1},
    {"use nonsense;", U_ERR_MALFORMED_PRAGMA, 0},
    {"use variable range 0xE000 0xE0FF; \\uE000 > a;", U_ERR_VARIABLE_RANGE_OVERLAP, 34},
    {"use variable range 0xE000 0xE000; [a] > x; [b] > y;", U_ERR_VARIABLE_RANGE_EXHAUSTED, 43},
    {"a > x; ab > y;", U_ERR_RULE_MASK, -1},
    {"{a}b > x; ab > y;", U_ERR_RULE_MASK, -1},
    {"ab > x; ^ab > y;", U_ERR_RULE_MASK, -1},
};

// Uses EXPECT throughout, so one wrong row does not hide the others.
TEST(RuleErrors, CodeAndOffset) {
    for (const ErrorCase& c : kErrorCases) {
        UErrorCode status = U_OK;
        UParseError pe;
        std::unique_ptr<Transliterator> t = fromRules(c.rules, UTRANS_FORWARD, status, &pe);
        EXPECT_EQ(nullptr, t) << c.rules;
        EXPECT_EQ(c.code, status) << c.rules << ": " << u_errorName(status);
        if (c.offset >= 0) {
            EXPECT_EQ(c.offset, pe.offset) << c.rules;
        }
    }
}

// A masked rule is one that an earlier rule keeps from being reached: "a" matches wherever "ab"
// would. The error carries the earlier rule in preContext and the masked one in postContext, each
// written out with its semicolon.
TEST(RuleErrors, MaskReportsBothRules) {
    UErrorCode status = U_OK;
    UParseError pe;
    fromRules("a > x; ab > y;", UTRANS_FORWARD, status, &pe);
    ASSERT_EQ(U_ERR_RULE_MASK, status);
    EXPECT_EQ("a > x;", utf8(UnicodeString(pe.preContext)));
    EXPECT_EQ("ab > y;", utf8(UnicodeString(pe.postContext)));
}

// Orders that do not mask are accepted and behave as written.
const RuleCase kNonMasking[] = {
    {"longer first", "ab > y; a > x;", UTRANS_FORWARD, "ab", "y"},
    {"plain before context", "ab > y; {a}b > x;", UTRANS_FORWARD, "ab", "y"},
    {"anchored first", "^ab > x; ab > y;", UTRANS_FORWARD, "abab", "xy"},
};

// In the anchored row, "abab" gives "x" for the "ab" at the start of the text; the second "ab" is
// no longer at the start, so it falls to the plain rule and gives "y".
TEST(RuleMasking, AcceptedOrders) {
    for (const RuleCase& c : kNonMasking) {
        UErrorCode status = U_OK;
        std::unique_ptr<Transliterator> t = fromRules(c.rules, c.dir, status);
        // Leaves the whole test rather than just this row, since t is dereferenced next.
        ASSERT_EQ(U_OK, status) << c.what;
        EXPECT_EQ(c.expected, utf8(whole(*t, UnicodeString::fromUTF8(c.input)))) << c.what;
    }
}

TEST(RuleEngine, PartialMatchHoldsTextBack) {
    UErrorCode status = U_OK;
    std::unique_ptr<Transliterator> t = fromRules("ab > x;", UTRANS_FORWARD, status);
    UnicodeString s(u"ca");
    // Both the context and the part to transliterate cover the two characters, so "a" sits right
    // at the limit.
    UTransPosition pos{0, 2, 0, 2};
    t->transliterate(s, pos, status);
    EXPECT_EQ(1, pos.start);  // "a" could still become part of "ab"
    // The new "b" completes the key, so "ab" becomes "x" at once and no finishing call is needed.
    t->transliterate(s, pos, UnicodeString(u"b"), status);
    EXPECT_EQ("cx", utf8(s));
    EXPECT_EQ(U_OK, status);
}

// Here the key is complete and only its post context is missing. The position stays at 0 until
// finishTransliteration rules out a following "q", and the "a" is then left unchanged.
TEST(RuleEngine, PostContextAtLimitWaits) {
    UErrorCode status = U_OK;
    std::unique_ptr<Transliterator> t = fromRules("a}q > x;", UTRANS_FORWARD, status);
    UnicodeString s(u"a");
    UTransPosition pos{0, 1, 0, 1};
    t->transliterate(s, pos, status);
    EXPECT_EQ(0, pos.start);
    t->finishTransliteration(s, pos);
    EXPECT_EQ("a", utf8(s));
}

TEST(RuleEngine, RunawayRulesStop) {
    // Each match inserts text and moves the cursor back before it: without the loop limit
    // this never ends.
    UErrorCode status = U_OK;
    std::unique_ptr<Transliterator> t = fromRules("a > |a;", UTRANS_FORWARD, status);
    ASSERT_EQ(U_OK, status);
    UnicodeString s(u"a");
    // Every match replaces "a" with "a", so the result is the same however many rounds run. The
    // test shows that the call returns, not what the limit is.
    t->transliterate(s);
    EXPECT_EQ("a", utf8(s));
}

TEST(RuleEngine, SourceAndTargetSets) {
    UErrorCode status = U_OK;
    std::unique_ptr<Transliterator> t = fromRules("[ab] > x; c > yz;", UTRANS_FORWARD, status);
    orv::UnicodeSet set;
    // The same set object is passed to all three calls, so each call must replace its contents
    // instead of adding to them.
    EXPECT_EQ(orv::UnicodeSet(UnicodeString(u"[abc]"), status), t->getSourceSet(set));
    EXPECT_EQ(orv::UnicodeSet(UnicodeString(u"[xyz]"), status), t->getTargetSet(set));
    // The transliterator takes ownership of the filter, which is why it is never deleted here.
    t->adoptFilter(new orv::UnicodeSet(UnicodeString(u"[bc]"), status));
    // The filter narrows the source set to the characters in both: [abc] and [bc] leave [bc].
    EXPECT_EQ(orv::UnicodeSet(UnicodeString(u"[bc]"), status), t->getSourceSet(set));
}

// The constructor takes conversion rules alone. Rules with "::" blocks have to go through
// createFromRules, as in the table above.
TEST(RuleEngine, RuleBasedConstructorRefusesIDs) {
    UErrorCode status = U_OK;
    UParseError pe;
    orv::RuleBasedTransliterator t(UnicodeString(u"X"), UnicodeString(u"::Null; a > b;"), UTRANS_FORWARD,
                                   nullptr, pe, status);
    EXPECT_EQ(U_ERR_INVALID_RULE_BASED_SYNTAX, status);
    // Cleared because the status still holds the expected error, which would otherwise carry over
    // into the second construction.
    status = U_OK;
    orv::RuleBasedTransliterator ok(UnicodeString(u"Y"), UnicodeString(u"a > b;"), UTRANS_FORWARD, nullptr, pe,
                                    status);
    ASSERT_EQ(U_OK, status);
    UnicodeString s(u"aa");
    ok.transliterate(s);
    EXPECT_EQ("bb", utf8(s));
}

TEST(RuleEngine, ReverseBlocksComeInReverseOrder) {
    UErrorCode status = U_OK;
    // Reversing an ID block needs the inverse of its ID, and none can be made for this one.
    std::unique_ptr<Transliterator> t = fromRules(":: Any-Bogus ; a > b ;", UTRANS_REVERSE, status);
    EXPECT_EQ(U_ERR_INVALID_ID, status);  // Bogus-Any is made only when the rules are used
    status = U_OK;
    std::unique_ptr<Transliterator> r = fromRules(":: Any-Remove ; a < b ; :: Null ;", UTRANS_REVERSE, status);
    ASSERT_EQ(U_OK, status);
    UnicodeString rules;
    r->toRules(rules, FALSE);
    // The rule turned round; both ID blocks became Null (Null, and the inverse of Any-Remove)
    // and were dropped.
    EXPECT_EQ("b > a;", utf8(rules));
}

}  // namespace
