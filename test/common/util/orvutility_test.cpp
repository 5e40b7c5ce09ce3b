/*
 * Drives the orv string helpers through tables of inputs and exact results, each row with a fresh
 * result or cursor. Where a function takes a position by reference, both the return value and the
 * position afterwards are compared, because they carry different facts. The quoting tests pass a
 * rule string and a quote buffer from call to call and finish with a U_SENTINEL call, after which
 * the rule is complete. A small reader then turns random generated rules back into text, so
 * quoting is also checked by meaning and not just by spelling.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "orvutility.h"
#include "patternprops.h"
#include "unistr.h"

namespace {

using orv::ORV_Utility;
using orv::PatternProps;
using orv::UnicodeString;

std::string utf8(const UnicodeString& s) {
    std::string out;
    return s.toUTF8String(out);
}

// Each result starts as "x", so overwriting instead of appending would show. minDigits counts
// digits without the sign: -5 with 3 gives "-005". INT32_MIN is included because its magnitude
// does not fit in int32_t. Radix 1 and 37 lie just outside 2 to 36 and must add nothing, leaving
// plain "x".
TEST(OrvUtility, AppendNumber) {
    const struct {
        int32_t n, radix, minDigits;
        const char16_t* expected;
    } cases[] = {
        {0, 10, 1, u"0"},
        {255, 16, 4, u"00FF"},
        {-42, 10, 1, u"-42"},
        {-5, 10, 3, u"-005"},
        {INT32_MIN, 10, 1, u"-2147483648"},
        {INT32_MAX, 36, 1, u"ZIK0ZJ"},
        {5, 2, 8, u"00000101"},
        {1234, 10, 0, u"1234"},
        {7, 1, 1, u""},
        {7, 37, 1, u""},
    };
    for (const auto& c : cases) {
        UnicodeString result(u"x");
        ORV_Utility::appendNumber(result, c.n, c.radix, c.minDigits);
        EXPECT_EQ(result, UnicodeString(u"x") + UnicodeString(c.expected)) << c.n << " radix " << c.radix;
    }
}

TEST(OrvUtility, EscapeUnprintable) {
    const struct {
        UChar32 c;
        bool escaped;
        const char16_t* expected;
    } cases[] = {
        {0x41, false, u""},       {0x20, false, u""},      {0x7E, false, u""},
        {0x1F, true, u"\\u001F"}, {0x7F, true, u"\\u007F"}, {0xE9, true, u"\\u00E9"},
        {0xFFFF, true, u"\\uFFFF"}, {0x1F600, true, u"\\U0001F600"}, {0x10FFFF, true, u"\\U0010FFFF"},
    };
    for (const auto& c : cases) {
        UnicodeString result;
        EXPECT_EQ(bool(ORV_Utility::isUnprintable(c.c)), c.escaped) << std::hex << c.c;
        EXPECT_EQ(bool(ORV_Utility::escapeUnprintable(result, c.c)), c.escaped) << std::hex << c.c;
        EXPECT_EQ(result, UnicodeString(c.expected)) << std::hex << c.c;
    }
    EXPECT_EQ(ORV_Utility::escape(UnicodeString(u"a\u00E9\U0001F600\n-")), UnicodeString(u"a\\u00E9\\U0001F600\\u000A-"));
}

// In this text the white space fills indexes 1 to 3, so a skip from 1 ends at 4. The cursor moves
// only when advance is true. Positions outside the text are clamped to 0 or to the length 5, yet
// without advance even 99 is left in the cursor as it was.
TEST(OrvUtility, SkipWhitespace) {
    const UnicodeString text(u"a \t\u2028b");
    const struct {
        int32_t pos;
        bool advance;
        int32_t result, posAfter;
    } cases[] = {{1, false, 4, 1}, {1, true, 4, 4}, {0, true, 0, 0}, {4, true, 4, 4}, {-3, true, 0, 0}, {99, false, 5, 99}};
    for (const auto& c : cases) {
        int32_t pos = c.pos;
        EXPECT_EQ(ORV_Utility::skipWhitespace(text, pos, c.advance), c.result) << c.pos;
        EXPECT_EQ(pos, c.posAfter) << c.pos;
    }
}

// In a pattern "~" accepts optional white space, a space requires at least one, "#" reads an
// integer into the next slot, and other characters must match exactly, case included. The result
// is the position after the match, or -1. For "100200;" the first "#" takes all six digits, and
// the required space then meets ";" and fails. In "0x 5" the number read is just "0", so the space
// meets "x". Starting at 3 in "abc" is an empty match at the limit, while 4 is past it.
TEST(OrvUtility, ParsePattern) {
    const struct {
        const char16_t* text;
        int32_t pos;
        const char16_t* pattern;
        int32_t result;
        int32_t ints[2];
    } cases[] = {
        {u"use variable range 0xE000 0xEFFF;", 3, u"~variable range # #~;", 33, {0xE000, 0xEFFF}},
        {u"  variable  range 100\t200 ;", 0, u"~variable range # #~;", 27, {100, 200}},
        {u"variable range 100200;", 0, u"~variable range # #~;", -1, {}},
        {u"variablerange 1 2;", 0, u"~variable range # #~;", -1, {}},
        {u"variable range 0x 5;", 0, u"~variable range # #~;", -1, {}},
        {u"variable range 99999999999 1;", 0, u"~variable range # #~;", -1, {}},
        {u"variable range -1 5;", 0, u"~variable range # #~;", -1, {}},
        {u" maximum backup 3 ; rest", 0, u"~maximum backup #~;", 19, {3}},
        {u"nfd rules;", 0, u"~nfd rules~;", 10, {}},
        {u"NFD rules;", 0, u"~nfd rules~;", -1, {}},
        {u"x\\N{ SPACE}", 1, u"\\N~{~", 5, {}},
        {u"x\\N  {", 1, u"\\N~{~", 6, {}},
        {u"x\\N", 1, u"\\N~{~", -1, {}},
        {u"abc", 4, u"~", -1, {}},
        {u"abc", 3, u"~", 3, {}},
    };
    for (const auto& c : cases) {
        UnicodeString text(c.text);
        // The -7 filler makes a slot that parsePattern failed to write differ from the expected
        // number.
        int32_t ints[2] = {-7, -7};
        EXPECT_EQ(ORV_Utility::parsePattern(text, c.pos, text.length(), UnicodeString(c.pattern), ints), c.result)
            << utf8(text);
        if (c.result >= 0) {
            for (int i = 0; i < 2; ++i) {
                // A zero in the table means the slot is not compared, so a row cannot check for a
                // parsed value of 0.
                if (c.ints[i] != 0) {
                    EXPECT_EQ(ints[i], c.ints[i]) << utf8(text);
                }
            }
        }
    }
    // The limit bounds the match.
    UnicodeString text(u"variable range 1 2;");
    // The text has 19 units, so a limit of 18 hides just the final ";", which the pattern still
    // demands.
    int32_t ints[2];
    EXPECT_EQ(ORV_Utility::parsePattern(text, 0, text.length() - 1, UnicodeString(u"~variable range # #~;"), ints), -1);
}

// Both parsers return -1 for missing digits as well as for overflow, so the position has to tell
// them apart. parseInteger stays at 0 on "abc" but moves past all ten digits of "2147483648". A
// "0x" with no hex digit after it reads as the number 0 and stops before the "x", at position 1.
TEST(OrvUtility, ParseIntegerAndNumber) {
    const struct {
        const char16_t* text;
        int32_t value, posAfter;
    } integers[] = {
        {u"123abc", 123, 3}, {u"0x1F", 31, 4}, {u"0X1fg", 31, 4}, {u"0x", 0, 1}, {u"0xg", 0, 1}, {u"007", 7, 3},
        {u"abc", -1, 0},     {u"", -1, 0},     {u"2147483647", INT32_MAX, 10}, {u"2147483648", -1, 10},
        {u"0x7FFFFFFF", INT32_MAX, 10}, {u"0x80000000", -1, 10},
    };
    for (const auto& c : integers) {
        UnicodeString text(c.text);
        int32_t pos = 0;
        EXPECT_EQ(ORV_Utility::parseInteger(text, pos, text.length()), c.value) << utf8(text);
        EXPECT_EQ(pos, c.posAfter) << utf8(text);
    }
    // Here the caller chooses the radix, and every failure, overflow included, leaves the position
    // at 0. With radix 36, "zz" is 35 * 36 + 35 = 1295.
    const struct {
        const char16_t* text;
        int8_t radix;
        int32_t value, posAfter;
    } numbers[] = {
        {u"12$", 10, 12, 2}, {u"ff", 16, 255, 2}, {u"FFz", 16, 255, 2}, {u"z", 10, -1, 0}, {u"zz", 36, 1295, 2},
        {u"9999999999", 10, -1, 0}, {u"2147483647", 10, INT32_MAX, 10}, {u"1", 1, -1, 0}, {u"1", 37, -1, 0},
        {u"\uFF11", 10, -1, 0},  // only ASCII digits count
    };
    for (const auto& c : numbers) {
        UnicodeString text(c.text);
        int32_t pos = 0;
        EXPECT_EQ(ORV_Utility::parseNumber(text, pos, c.radix), c.value) << utf8(text);
        EXPECT_EQ(pos, c.posAfter) << utf8(text);
    }
}

// Special characters in a row share one pair of quotes, and an apostrophe inside such a run is
// doubled: -'- becomes '-''-'. With escaping on, an unprintable character goes outside the quotes,
// since a backslash within them would be plain text; the open run is therefore closed first, as in
// '-'\U0001F600.
TEST(OrvUtility, AppendToRuleQuotes) {
    const struct {
        const char16_t* text;
        bool escapeUnprintable;
        const char16_t* expected;
    } cases[] = {
        {u"abc", false, u"abc"},
        {u"a-b", false, u"a'-'b"},
        {u"a b", false, u"a' 'b"},
        {u"a_1", false, u"a'_'1"},
        {u"'", false, u"''"},
        {u"it's", false, u"it''s"},
        {u"-'-", false, u"'-''-'"},
        {u"'-", false, u"'' '-'"},
        {u"-'", false, u"'-'''"},
        {u"--{}", false, u"'--{}'"},
        {u"\u2192x", false, u"'\u2192'x"},
        {u"\u00E9", false, u"\u00E9"},
        {u"\u00E9", true, u"\\u00E9"},
        {u"\n", false, u"'\n'"},
        {u"\n-", true, u"\\u000A'-'"},
        {u"-\U0001F600", true, u"'-'\\U0001F600"},
    };
    for (const auto& c : cases) {
        UnicodeString rule, quoteBuf;
        ORV_Utility::appendToRule(rule, UnicodeString(c.text), TRUE, c.escapeUnprintable, quoteBuf);
        // A text such as "--{}" ends inside a quoted run, which can still be waiting in quoteBuf.
        // The sentinel ends that run, and the buffer must be empty before it serves another rule.
        ORV_Utility::appendToRule(rule, U_SENTINEL, TRUE, c.escapeUnprintable, quoteBuf);
        EXPECT_EQ(rule, UnicodeString(c.expected)) << utf8(UnicodeString(c.text)) << " -> " << utf8(rule);
        EXPECT_TRUE(quoteBuf.isEmpty());
    }
    // Syntax is written as it is, after the pending quoted run; separate runs stay separate.
    UnicodeString rule, quoteBuf;
    ORV_Utility::appendToRule(rule, UnicodeString(u"-"), TRUE, FALSE, quoteBuf);
    ORV_Utility::appendToRule(rule, u'{', FALSE, FALSE, quoteBuf);
    // The sentinel between the two "." calls ends the first run. The second then needs a space
    // before it, because '.''.' would read back as one run holding an apostrophe.
    ORV_Utility::appendToRule(rule, UnicodeString(u"."), TRUE, FALSE, quoteBuf);
    ORV_Utility::appendToRule(rule, U_SENTINEL, TRUE, FALSE, quoteBuf);
    ORV_Utility::appendToRule(rule, UnicodeString(u"."), TRUE, FALSE, quoteBuf);
    ORV_Utility::appendToRule(rule, UnicodeString(u" > "), FALSE, FALSE, quoteBuf);
    EXPECT_EQ(rule, UnicodeString(u"'-'{'.' '.' > "));
}

// Reads literal rule text the way the transliteration rule parser does: white space between
// elements is dropped, "\" starts an escape, "'" quotes and "''" is one apostrophe.
UnicodeString readLiterals(const UnicodeString& rule) {
    // Malformed rules come back as a marker in angle brackets. The random test never generates
    // "<", so a marker cannot equal the expected text.
    UnicodeString out;
    int32_t i = 0;
    while (i < rule.length()) {
        UChar32 c = rule.char32At(i);
        if (PatternProps::isWhiteSpace(c)) {
            ++i;
        } else if (c == u'\\') {
            ++i;
            // unescapeAt starts after the backslash and moves i past the escape itself, so this
            // branch does not step again.
            UChar32 u = rule.unescapeAt(i);
            if (u < 0) return UnicodeString(u"<bad escape>");
            out.append(u);
        } else if (c == u'\'') {
            // A doubled apostrophe has to be recognised before an opening quote is considered, or
            // it would start an empty run. At the last index this relies on charAt returning
            // something other than an apostrophe past the end.
            if (rule.charAt(i + 1) == u'\'') {
                out.append(UChar(u'\''));
                i += 2;
                continue;
            }
            // Copies UTF-16 units up to the closing quote, so both halves of a surrogate pair pass
            // through in order. For a doubled apostrophe the inner step skips the first one and
            // the second is appended; a single one ends the loop with i still on it.
            for (++i;; ++i) {
                if (i >= rule.length()) return UnicodeString(u"<unterminated>");
                if (rule.charAt(i) == u'\'') {
                    if (rule.charAt(i + 1) != u'\'') break;
                    ++i;
                }
                out.append(rule.charAt(i));
            }
            ++i;
        } else {
            // Bare ASCII punctuation is refused rather than copied, otherwise a missing quote
            // would go unnoticed in the comparison.
            if (c >= 0x21 && c <= 0x7E && !((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) {
                return UnicodeString(u"<unquoted special>");
            }
            out.append(c);
            i += c > 0xFFFF ? 2 : 1;
        }
    }
    return out;
}

TEST(OrvUtility, AppendToRuleReadsBackAsWritten) {
    // The apostrophe is listed twice to make it more frequent. "u" and "0" can follow a literal
    // backslash, giving text that looks like an escape but must not be read as one.
    const UChar32 alphabet[] = {u'a', u'Z', u'7', u'\'', u'\'', u'-', u'\\', u' ', u'\t', u'{', u'$',
                                u'_', 0xE9, 0x2028, 0x2192, 0x0001, 0x1F600, u'u', u'0'};
    // The fixed seed repeats the same sequence on each run, so a failing round can be reproduced.
    std::mt19937 rng(3);
    for (int round = 0; round < 2000; ++round) {
        const bool escape = round % 2 == 1;
        UnicodeString rule, quoteBuf, expected;
        int pieces = 1 + int(rng() % 3);
        for (int p = 0; p < pieces; ++p) {
            UnicodeString text;
            int n = int(rng() % 7);
            for (int k = 0; k < n; ++k) text.append(alphabet[rng() % (sizeof alphabet / sizeof alphabet[0])]);
            ORV_Utility::appendToRule(rule, text, TRUE, escape, quoteBuf);
            expected.append(text);
            // Flushing at random covers runs that continue across calls as well as runs that end
            // and start again. A piece may also be empty, as n can be 0.
            if (rng() % 2 == 0) ORV_Utility::appendToRule(rule, U_SENTINEL, TRUE, escape, quoteBuf);
        }
        ORV_Utility::appendToRule(rule, U_SENTINEL, TRUE, escape, quoteBuf);
        ASSERT_EQ(readLiterals(rule), expected) << utf8(rule);
        if (escape) {
            for (int32_t i = 0; i < rule.length(); ++i) ASSERT_FALSE(ORV_Utility::isUnprintable(rule.charAt(i))) << utf8(rule);
        }
    }
}

TEST(OrvUtility, Lookup) {
    auto u = [](const char16_t* s) { return reinterpret_cast<const UChar*>(s); };
    // The empty string is an ordinary entry with index 2; the null pointer is what ends the list.
    const UChar* const names[] = {u(u"Any"), u(u"Latin"), u(u""), nullptr};
    const struct {
        const char16_t* source;
        int32_t index;
    } cases[] = {{u"Any", 0}, {u"Latin", 1}, {u"", 2}, {u"latin", -1}, {u"Lat", -1}, {u"Latins", -1}};
    for (const auto& c : cases) EXPECT_EQ(ORV_Utility::lookup(UnicodeString(c.source), names), c.index);
    EXPECT_EQ(ORV_Utility::lookup(UnicodeString(u"Any"), nullptr), -1);
}

}  // namespace
