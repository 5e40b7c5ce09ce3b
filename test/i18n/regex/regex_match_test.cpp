// Matching: one table of pattern x flags x input with every match that find() reports (spans
// and groups), covering each piece of syntax; whole-input and prefix matching; and the UTF-16
// and general UText paths compared on the same table.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "rematch.h"
#include "repattrn.h"
#include "utext.h"

using namespace orv;

namespace {

// "s-e{g1,g2}" per match, space separated; a group is "s-e" or "-" when it took no part.
std::string describe(RegexMatcher& m) {
    std::string out;
    UErrorCode st = U_OK;
    // Ends the loop after 99 reported matches, so a find() that stops advancing gives a wrong
    // string instead of a test that hangs.
    int guard = 0;
    while (m.find(st) && ++guard < 100) {
        if (!out.empty()) out += ' ';
        out += std::to_string(m.start64(st)) + "-" + std::to_string(m.end64(st));
        if (m.groupCount() > 0) {
            out += '{';
            // Group 0 is the whole match, which is already written, so the list begins at 1.
            for (int32_t g = 1; g <= m.groupCount(); ++g) {
                if (g > 1) out += ',';
                // A group that took no part in this match has start -1. For "(a)|(b)" on "ab" the
                // result is "0-1{0-1,-} 1-2{-,1-2}".
                const int64_t s = m.start64(g, st);
                out += s < 0 ? std::string("-") : std::to_string(s) + "-" + std::to_string(m.end64(g, st));
            }
            out += '}';
        }
    }
    // Expected strings never contain this suffix, so an error during matching fails the row even
    // if the spans found before it were right.
    if (U_FAILURE(st)) out += std::string(" !") + u_errorName(st);
    return out;
}

UnicodeString u(const char* s) { return UnicodeString::fromUTF8(s); }

// Spans follow the order in which find() reports them, including empty matches. "(abc)*" on
// "abcabcx" gives "0-6{3-6} 6-6{-} 7-7{-}": the group keeps its last repetition, an empty match
// may start where the previous match ended, the search then moves on by one, and groups do not
// carry over from one match to the next.
const struct FindCase {
    const char* pattern;
    uint32_t flags;
    // UTF-8 text. Literals such as "\xC4\x80" "b" are split because a hex escape takes as many hex
    // digits as follow it; joined, the 'b' would become part of the escape.
    const char* input;
    // Positions are UTF-16 units although the input is written in UTF-8: an emoji takes two, so
    // "\\x{1F600}" after an 'a' is "1-3". An empty string means that no match is expected.
    const char* expected;
} kFind[] = {
    // literals, strings and escapes
    {"abc", 0, "xabcabc", "1-4 4-7"},
    {"abc*", 0, "abcc ab abx", "0-4 5-7 8-10"},
    {"(abc)*", 0, "abcabcx", "0-6{3-6} 6-6{-} 7-7{-}"},
    {"a\\.b", 0, "a.b axb", "0-3"},
    {"\\x41\\u0042\\x{43}", 0, "ABC", "0-3"},
    {"\\0101", 0, "A", "0-1"},
    {"\\x{1F600}", 0, "a\xF0\x9F\x98\x80", "1-3"},
    {"\\Qa.b\\E.", 0, "a.bc axbc", "0-4"},
    {"\\t\\n", 0, "\t\n", "0-2"},
    {"\\N{LATIN SMALL LETTER A}b", 0, "ab", "0-2"},
    // the search for a literal's first unit, whose bytes also occur in other units
    {"S\\u5353", 0, "\xE5\x8D\x93S\xE5\x8D\x93 S", "1-3"},
    {"\\u5353", 0, "S\xE5\x8D\x93\xE5\x8D\x93", "1-2 2-3"},
    {"\\u0100b", 0, "x\xC4\x80" "b\xC4\x81" "b\xC4\x80", "1-3"},
    {"[a-z]+\\u0101", 0, "ab\xC4\x80 cd\xC4\x81", "4-7"},
    // dot and line terminators
    {"a.c", 0, "abc a\nc", "0-3"},
    {"a.c", UREGEX_DOTALL, "a\nc", "0-3"},
    {"(?s)a.c", 0, "a\nc", "0-3"},
    {"a.c", UREGEX_UNIX_LINES, "a\rc a\nc", "0-3"},
    {".*", 0, "ab\ncd", "0-2 2-2 3-5 5-5"},
    {"(?d)a.c", 0, "a\rc a\nc", "0-3"},
    {"(?d)(?m)^b$", 0, "a\rb\nb", "4-5"},
    // classes and set operations
    {"[a-c]+", 0, "xabcd", "1-4"},
    {"[^a-c]+", 0, "abxyc", "2-4"},
    {"[a-]+", 0, "a-b", "0-2"},
    {"[-a]+", 0, "-ab", "0-2"},
    {"[a-[b]]+", 0, "ab-", "0-3"},
    {"[[a-z]--[aeiou]]+", 0, "hello", "0-1 2-4"},
    {"[\\w&&\\p{Lu}]+", 0, "abCDe", "2-4"},
    {"[[a-z]&&[c-e]]+", 0, "abcdef", "2-5"},
    {"[[a-z]-[c-e]]+", 0, "abcdef", "0-2 5-6"},
    {"[\\d\\s]+", 0, "a1 2b", "1-4"},
    {"[:alpha:]+", 0, "ab1", "0-2"},
    {"[[:digit:][:^alpha:]]+", 0, "a1-b", "1-3"},
    {"[:word:]+", 0, "a_1 ", "0-3"},
    {"\\p{Lu}+", 0, "abCDe", "2-4"},
    {"\\P{L}+", 0, "ab12c", "2-4"},
    {"\\p{InGreek}", 0, "a\xCE\xB1", "1-2"},
    {"\\p{javaLowerCase}+", 0, "ABcd", "2-4"},
    {"\\p{Script=Greek}", 0, "x\xCE\xA9", "1-2"},
    {"[\\N{DIGIT ONE}-\\N{DIGIT THREE}]+", 0, "0123", "1-4"},
    // predefined classes
    {"\\d+", 0, "ab12\xD9\xA3", "2-5"},
    {"\\D+", 0, "12ab3", "2-4"},
    {"\\w+", 0, "ab_1 c", "0-4 5-6"},
    {"\\W+", 0, "ab, c", "2-4"},
    {"\\s+", 0, "a \t b", "1-4"},
    {"\\S+", 0, "a  bc", "0-1 3-5"},
    // quantifiers
    {"a?", 0, "aba", "0-1 1-1 2-3 3-3"},
    {"a*", 0, "baa", "0-0 1-3 3-3"},
    {"a+", 0, "baa", "1-3"},
    {"a*?b", 0, "aab", "0-3"},
    {"a+?", 0, "aa", "0-1 1-2"},
    {"a??b", 0, "ab", "0-2"},
    {"a*+a", 0, "aaa", ""},
    {"a++b", 0, "aab", "0-3"},
    {"a?+a", 0, "a", ""},
    {"a{2}", 0, "aaaaa", "0-2 2-4"},
    {"a{2,3}", 0, "aaaaa", "0-3 3-5"},
    {"a{2,}", 0, "aaaaa", "0-5"},
    {"a{0}b", 0, "ab", "1-2"},
    {"(ab){2,3}", 0, "abababab", "0-6{4-6}"},
    {"(ab){2,3}?", 0, "abababab", "0-4{2-4} 4-8{6-8}"},
    {"(ab){2,20}+ab", 0, "ababab", ""},
    {"x{3,12}", 0, "xxxxxxxxxxxxxx", "0-12"},
    {"(a|b)*c", 0, "abac", "0-4{2-3}"},
    {"(a*)*b", 0, "aab", "0-3{2-2}"},
    {"(a*)+b", 0, "b", "0-1{0-0}"},
    {"(a?)*?b", 0, "aab", "0-3{1-2}"},
    {"(a|)+?b", 0, "ab", "0-2{0-1}"},
    {"(?:a|())*b", 0, "ab", "0-2{1-1}"},
    // groups, alternation, atomic
    {"(a)|(b)", 0, "ab", "0-1{0-1,-} 1-2{-,1-2}"},
    {"(?:ab|a)c", 0, "abc ac", "0-3 4-6"},
    {"(?>ab|a)c", 0, "abc ac", "0-3 4-6"},
    {"(?>a+)ab", 0, "aaab", ""},
    {"a|ab|abc", 0, "abc", "0-1"},
    {"((a)(b))", 0, "ab", "0-2{0-2,0-1,1-2}"},
    // alternations of words: candidates filtered by their first two units
    {"Sherlock|Shelf|Holmes|Ho", 0, "Shelf Sherlock Hol Ho", "0-5 6-14 15-17 19-21"},
    {"ab|c", 0, "xcab acb", "1-2 2-4 6-7"},
    {"\\b(?:cat|dog)s?", 0, "cats dog hotdog", "0-4 5-8"},
    {"(?i)sherlock|holmes", 0, "SHERLOCK Holmes \xC5\xBFherlock", "0-8 9-15 16-24"},
    {"\\x{1F600}a|\\x{1F601}b", 0, "\xF0\x9F\x98\x81" "b\xF0\x9F\x98\x80" "a\xF0\x9F\x98\x80" "b", "0-3 3-6"},
    {"on|no", 0, "xo non", "3-5"},
    // a leading one-or-more loop and a literal: find() looks for the literal
    {"[a-z]+ing", 0, "sing Bring ringing ing xing", "0-4 6-10 11-18 23-27"},
    {"[a-z]+ing!", 0, "sing bring! thing", "5-11"},
    {"[a-z]++ing", 0, "sing", ""},
    {"([a-z]+)@", 0, "a@ @ bc@x", "0-2{0-1} 5-8{5-7}"},
    {"[\\w.+-]+@\\w+", 0, "mail x.y+z@host @ q@", "5-15"},
    {"[\\x{1F600}-\\x{1F64F}a]+x", 0, "b\xF0\x9F\x98\x80" "ax \xF0\x9F\x98\x81x", "1-5 6-9"},
    // back references
    {"(\\w+)\\s+\\1", 0, "xabc abc ab ab", "1-8{1-4} 9-14{9-11}"},
    {"(\\w+)x", 0, "abcx abc", "0-4{0-3}"},
    {"([a-z]+)-\\1", 0, "xab-ab", "1-6{1-3}"},
    {"(a+)b\\1", 0, "aabaa aba", "0-5{0-2} 6-9{6-7}"},
    {"(\\w+)\\s+\\1", 0, "the the cat", "0-7{0-3}"},
    {"(a)\\10", 0, "aa0", "0-3{0-1}"},
    {"(a)|\\1b", 0, "b", ""},
    {"(?i)(a)\\1", 0, "aA", "0-2{0-1}"},
    // anchors and boundaries
    {"^a", 0, "aa\na", "0-1"},
    {"^a", UREGEX_MULTILINE, "aa\na", "0-1 3-4"},
    {"a$", 0, "a\na", "2-3"},
    {"a$", 0, "aa\n", "1-2"},
    {"a$", UREGEX_MULTILINE, "a\na", "0-1 2-3"},
    {"a$", 0, "a\r\n", "0-1"},
    {"\\Aa", UREGEX_MULTILINE, "a\na", "0-1"},
    {"a\\Z", 0, "a\n", "0-1"},
    {"a\\z", 0, "a\n", ""},
    {"\\ba\\w*", 0, "a ba ab", "0-1 5-7"},
    {"\\Ba", 0, "a ba", "3-4"},
    {"\\bx\\b", UREGEX_UWORD, "x y-x", "0-1 4-5"},
    {"(?w)\\bx\\b", 0, "x y-x", "0-1 4-5"},
    {"\\Gab", 0, "ababxab", "0-2 2-4"},
    {"(?m)^$", 0, "a\n\nb", "2-2"},
    // look-around
    {"a(?=b)", 0, "ab ac", "0-1"},
    {"a(?!b)", 0, "ab ac", "3-4"},
    {"(?<=a)b", 0, "ab cb", "1-2"},
    {"(?<!a)b", 0, "ab cb", "4-5"},
    {"(?<=ab|c)d", 0, "abd cd bd", "2-3 5-6"},
    {"(?<=\\d{2})x", 0, "1x 12x", "5-6"},
    {"(?=(a+))a*b\\1", 0, "baaabac", "3-6{3-4}"},
    // case-insensitive matching
    {"(?i)sherlock", 0, "Sherlock SHERLOCK sHeRlOcK shirt sherloc", "0-8 9-17 18-26"},
    {"(?i)stra\xC3\x9F" "e", 0, "STRASSE strasse Stra\xC3\x9F" "e STRAsSE", "0-7 8-15 16-22 23-30"},
    {"(?i)kelvin", 0, "\xE2\x84\xAA" "elvin kELVIN \xC5\xBF", "0-6 7-13"},
    {"(?i)sherlock", 0, "\xC5\xBFherlock", "0-8"},
    {"(?i)caf\xC3\xA9", 0, "CAF\xC3\x89 cafe caf\xC3\xA9", "0-4 10-14"},
    {"abc", UREGEX_CASE_INSENSITIVE, "xAbC", "1-4"},
    {"(?i)ABC", 0, "abc", "0-3"},
    {"(?i:a)b", 0, "Ab AB", "0-2"},
    {"(?i)ss", 0, "\xC3\x9F", "0-1"},
    {"(?i)stra\xC3\x9F" "e", 0, "STRASSE", "0-7"},
    {"(?i)[a-c]+", 0, "xABCd", "1-4"},
    {"(?i)[^a]", 0, "Ab", "1-2"},
    {"(?i)\\p{Lu}", 0, "a", "0-1"},
    {"(?i)k", 0, "\xE2\x84\xAA", "0-1"},
    // free spacing and comments
    {"a b # comment", UREGEX_COMMENTS, "ab", "0-2"},
    {"(?x) a\\ b", 0, "a b", "0-3"},
    {"a(?#note)b", 0, "ab", "0-2"},
    {"(?x)a(?#x y)b", 0, "ab", "0-2"},
    {"(?-i)a", UREGEX_CASE_INSENSITIVE, "A a", "2-3"},
    // find skips and loop give-backs
    {"[0-9]x", 0, "abcdefghijklmnop1x\xF0\x9F\x98\x80qrstuvwxyz12x\xE2\x80\x83" "0", "16-18 31-33"},
    {"[\\x{4E00}-\\x{4E0F}]+", 0, "abcdefgh\xE4\xB8\x80\xE4\xB8\x8F\xE4\xB8\x90xxxxxxxx\xE4\xB8\x81", "8-10 19-20"},
    {"[a-z]+ing", 0, "xsinging ring", "0-8 9-13"},
    {"(\\w+)@(\\w+)", 0, "ab cd@ef", "3-8{3-5,6-8}"},
    {"\\w+\\w+\\d", 0, "ab1 a2 abc3", "0-3 7-11"},
    {"[a-z]*q", 0, "abq cq", "0-3 4-6"},
    {"[a-c]+[b-d]", 0, "abcd", "0-4"},
    {"[a-z]+\\d", 0, "ab1c2 x", "0-3 3-5"},
    // grapheme clusters
    {"\\X", 0, "e\xCC\x81x", "0-2 2-3"},
    {"\\X", 0, "\r\n", "0-2"},
    {"\\X", 0, "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8", "0-3"},
    // supplementary characters
    {".", 0, "\xF0\x9F\x98\x80", "0-2"},
    {"[\\x{1F600}-\\x{1F64F}]+", 0, "a\xF0\x9F\x98\x80\xF0\x9F\x98\x81", "1-5"},
};

TEST(RegexFind, Table) {
    for (const FindCase& c : kFind) {
        UErrorCode st = U_OK;
        UParseError pe;
        std::unique_ptr<RegexPattern> p(RegexPattern::compile(u(c.pattern), c.flags, pe, st));
        // The status and pattern are checked before use, since one rejected row would otherwise
        // lead to a null dereference.
        ASSERT_EQ(U_OK, st) << c.pattern << " " << u_errorName(st);
        // An ICU matcher refers to its input string and does not own it, so the string is a named
        // variable declared before the matcher and outlives it.
        const UnicodeString input = u(c.input);
        std::unique_ptr<RegexMatcher> m(p->matcher(input, st));
        ASSERT_EQ(U_OK, st);
        // Runs the matcher until find() fails, which leaves it used up; it has to be reset before
        // the comparison further down.
        EXPECT_EQ(c.expected, describe(*m)) << "/" << c.pattern << "/ on \"" << c.input << "\"";

        // The general path: the same input as UTF-8, reported in UTF-16 units by a map here.
        UText* ut = utext_openUTF8(nullptr, c.input, -1, &st);
        // A second matcher from the same pattern: match state belongs to the matcher, so both can
        // exist side by side.
        std::unique_ptr<RegexMatcher> m8(p->matcher(st));
        m8->reset(ut);
        std::string viaUtf8;
        int n = 0;
        // The same cap of 99 matches applies in both loops, so a row that reaches it is cut at the
        // same point on both paths.
        while (m8->find(st) && ++n < 100) {
            // Compare the matched text, which does not depend on the indexing.
            std::string g;
            m8->group(st).toUTF8String(g);
            // The separator keeps match boundaries visible and makes empty matches count: "a?" on
            // "aba" yields "a||a||". Without it, one match "ab" would look the same as "a"
            // followed by "b".
            viaUtf8 += g + "|";
        }
        std::string expectedText;
        // Needed because describe() ran this matcher to its end, after which find() keeps
        // returning false.
        m->reset(input);
        // The counter is shared with the loop above and must start again from zero.
        n = 0;
        while (m->find() && ++n < 100) {
            std::string g;
            m->group(st).toUTF8String(g);
            expectedText += g + "|";
        }
        // Only text is compared, since the two inputs index differently: bytes on one side, UTF-16
        // units on the other.
        EXPECT_EQ(expectedText, viaUtf8) << "UText path: /" << c.pattern << "/";
        utext_close(ut);
    }
}

// For "(a|ab)(c|bcd)" on "abcd" the first group takes 'a', 'c' fails against 'b', and "bcd" then
// reaches the end, so the whole input matches on the second alternative.
const struct WholeCase {
    const char* pattern;
    const char* input;
    bool matches;
    bool lookingAt;
    // True when matching had to look beyond the last character. "a*" on "aaa" tries for a fourth
    // 'a', and "ab" on "a" runs out while it still needs the 'b'. "abc" on "abc" finishes without
    // looking further, so it is false there.
    bool hitEndAfterMatches;
} kWhole[] = {
    {"abc", "abcd", false, true, false},
    {"abc", "abc", true, true, false},
    {"a*", "aaa", true, true, true},
    {"ab", "a", false, false, true},
    {"a$", "a", true, true, true},
    {"(a|ab)(c|bcd)", "abcd", true, true, false},
};

TEST(RegexWhole, MatchesAndLookingAt) {
    for (const WholeCase& c : kWhole) {
        UErrorCode st = U_OK;
        RegexMatcher m(u(c.pattern), 0, st);
        // Kept in a variable so that it lives as long as the matcher reads it.
        const UnicodeString input = u(c.input);
        m.reset(input);
        // UBool is an integer type; the cast gives both sides of the comparison the type bool.
        EXPECT_EQ(c.matches, (bool)m.matches(st)) << c.pattern;
        // Has to come before lookingAt(), because hitEnd() describes the most recent match
        // operation.
        EXPECT_EQ(c.hitEndAfterMatches, (bool)m.hitEnd()) << c.pattern;
        EXPECT_EQ(c.lookingAt, (bool)m.lookingAt(st)) << c.pattern;
        EXPECT_EQ(U_OK, st);
    }
}

TEST(RegexWhole, RequireEndAndStaticMatches) {
    UErrorCode st = U_OK;
    RegexMatcher m(u("a$"), 0, st);
    UnicodeString in1 = u("a"), in2 = u("a\n");
    m.reset(in1);
    ASSERT_TRUE(m.find());
    // More input after the 'a' could turn this match into a failure, as '$' would no longer hold.
    EXPECT_TRUE(m.requireEnd());
    m.reset(in2);
    ASSERT_TRUE(m.find());
    // Here '$' matches before the final line terminator. Text added after it would make that
    // terminator an inner one, so the match still depends on the end.
    EXPECT_TRUE(m.requireEnd());
    UParseError pe;
    EXPECT_TRUE(RegexPattern::matches(u("a+b"), u("aab"), pe, st));
    // The static form tests the entire input: "a+b" covers only "aab", and the remaining 'c' makes
    // it fail.
    EXPECT_FALSE(RegexPattern::matches(u("a+b"), u("aabc"), pe, st));
    EXPECT_EQ(U_OK, st);
}

TEST(RegexFind, StopsAfterFailedFindUntilReset) {
    UErrorCode st = U_OK;
    RegexMatcher m(u("a"), 0, st);
    UnicodeString in = u("ab");
    m.reset(in);
    EXPECT_TRUE(m.find());
    EXPECT_FALSE(m.find());
    // The second failure shows that a used-up matcher does not start over from the beginning by
    // itself.
    EXPECT_FALSE(m.find());
    m.reset();
    EXPECT_TRUE(m.find());
    // The form with a start index begins a new search there, so it finds the 'a' again although
    // the call before it had already passed it.
    EXPECT_TRUE(m.find(0, st));
    EXPECT_EQ(0, m.start(st));
    // The input has length 2, so 3 lies past the end. It comes last because the status is left
    // failed.
    m.find(3, st);
    EXPECT_EQ(U_ERR_INDEX_OUT_OF_BOUNDS, st);
}

TEST(RegexFind, UTF8InputReportsNativeIndexes) {
    UErrorCode st = U_OK;
    RegexMatcher m(u("(b)c"), 0, st);
    // The accented letter takes two bytes, so 'b' is at byte 3 and 'c' at byte 4. The literal is
    // split because 'a' would otherwise extend the hex escape.
    UText* ut = utext_openUTF8(nullptr, "\xC3\xA9" "abc", -1, &st);
    m.reset(ut);
    ASSERT_TRUE(m.find());
    // Byte index 3; in UTF-16 units it would be 2.
    EXPECT_EQ(3, m.start64(st));
    EXPECT_EQ(5, m.end64(st));
    EXPECT_EQ(3, m.start64(1, st));
    int64_t len = 0;
    // Returns a text positioned at the start of the group, with the group's length passed back
    // separately. The caller has to close it.
    UText* g = m.group(1, nullptr, len, st);
    EXPECT_EQ(1, len);
    EXPECT_EQ(3, utext_getNativeIndex(g));
    utext_close(g);
    // Region limits are native indexes as well: bytes 2 to 5 cover "abc". Setting a region also
    // resets the matcher, so the next find() starts at byte 2.
    m.region(2, 5, st);
    EXPECT_TRUE(m.find());
    EXPECT_EQ(U_OK, st);
    utext_close(ut);
}

}  // namespace
