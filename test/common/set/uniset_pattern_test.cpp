// Set patterns: what they contain, how they fail, and that toPattern reads back.
#include <gtest/gtest.h>

#include <string>

#include "parsepos.h"
#include "symtable.h"
#include "uniset.h"

using orv::ParsePosition;
using orv::UnicodeSet;
using orv::UnicodeString;

namespace {

std::string utf8(const UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// Parses with no symbol table, so a '$' in these patterns is never looked up as a variable.
UnicodeSet parse(const char* pattern, uint32_t options, UErrorCode& status) {
    return UnicodeSet(UnicodeString(pattern), options, nullptr, status);
}

// Members: code points written as UTF-8 characters; a string element in braces.
void expectMembers(const UnicodeSet& set, const char* in, bool expected, const char* pattern) {
    UnicodeString s(in);
    for (int32_t i = 0; i < s.length();) {
        // A '{' with no '}' after it gives -1 and is tested as an ordinary character. "{}" gives
        // close = i + 1 and so tests the empty string as an element.
        int32_t close = s.charAt(i) == '{' ? s.indexOf(UChar('}'), i) : -1;
        if (close > i) {
            UnicodeString element(s, i + 1, close - i - 1);
            EXPECT_EQ(bool(set.contains(element)), expected) << pattern << " string " << utf8(element);
            i = close + 1;
            continue;
        }
        UChar32 c = s.char32At(i);
        EXPECT_EQ(bool(set.contains(c)), expected) << pattern << " U+" << std::hex << c;
        i += U16_LENGTH(c);
    }
}

// One row per pattern that must parse. The rows also feed the round-trip test further down, so a
// new row is checked there too, under the same options.
const struct ValidCase {
    const char* pattern;
    uint32_t options;
    // Counts code points plus strings: "[abc{ch}{}]" is 3 + 2 = 5. Zero means the size is not
    // compared, except for "[]". With case closure, "[[a-z]-[A]]" is 54 - 2 = 52: both cases of 26
    // letters plus the Kelvin sign and long s, less a and A.
    int32_t size;
    // Read by expectMembers, where a brace opens a string element. The row for escaped braces
    // therefore leaves this empty and is checked by its size of 2 alone.
    const char* in;
    const char* out;
} kValid[] = {
    {"[]", 0, 0, "", "a"},
    {"[^]", 0, 0x110000, "a\xF4\x8F\xBF\xBF", ""},
    {"[a-z]", 0, 26, "amz", "A`|"},
    {"[abc{ch}{}]", 0, 5, "abc{ch}{}", "d{ca}"},
    {"[^a-z]", 0, 0x110000 - 26, "A0", "aq"},
    {"[a-]", 0, 2, "a-", "b"},
    {"[-a]", 0, 2, "a-", "b"},
    {"[a-z-]", 0, 27, "z-", "{"},
    {"[[a]-]", 0, 2, "a-", ""},
    {"[[a-z]-[aeiou]]", 0, 21, "bz", "ae"},
    {"[[a-z]&[aeiouxyz]]", 0, 8, "ax", "b"},
    {"[abc[x]-[b]]", 0, 3, "acx", "b"},
    {"[[a-z]-[aeiou]xyz]", 0, 21, "xbz", "e"},
    {"[[[[[[a]]]]]]", 0, 1, "a", ""},
    {"[\\u0041\\x{42}\\x43\\U00000044\\N{LATIN SMALL LETTER E}]", 0, 5, "ABCDe", ""},
    {"[\\-\\[\\]\\\\\\^\\$\\&\\:]", 0, 8, "-[]\\^$&:", ""},
    {"[\\{\\}]", 0, 2, "", ""},
    {"[\\x{1F600}-\\x{1F602}]", 0, 3, "\xF0\x9F\x98\x80\xF0\x9F\x98\x82", ""},
    {"[\\uD83D\\uDE00]", 0, 1, "\xF0\x9F\x98\x80", ""},  // escaped pair: one code point
    {"[ a b ]", 0, 3, " ab", ""},
    {"[ a b ]", USET_IGNORE_SPACE, 2, "ab", " "},
    {"[a\\ b]", USET_IGNORE_SPACE, 3, " ab", ""},
    {"[ { a b } ]", USET_IGNORE_SPACE, 1, "{ab}", "ab"},
    {"[a$]", 0, 2, "a\xEF\xBF\xBF", "$"},
    {"[$a]", 0, 2, "$a", ""},
    {"[^[:Zp:][:Zl:]\\r\\n$]", 0, 0x110000 - 5, "a", "\r\n\xE2\x80\xA8\xE2\x80\xA9\xEF\xBF\xBF"},
    // Properties.
    {"[:Lu:]", 0, 1831, "AZ\xC3\x80", "a1"},
    {"[:^Lu:]", 0, 0x110000 - 1831, "a1", "A"},
    {"\\p{Lu}", 0, 1831, "A", "a"},
    {"\\P{Lu}", 0, 0x110000 - 1831, "a", "A"},
    {"\\p{gc=Lu}", 0, 1831, "A", "a"},
    {"\\p{General_Category=Uppercase Letter}", 0, 1831, "A", "a"},
    {"\\p{gc\xE2\x89\xA0Lu}", 0, 0x110000 - 1831, "a", "A"},
    {"\\p{L}", 0, 136104, "a\xE4\xB8\x80", "1 "},
    {"[\\p{L}\\p{Nd}_]", 0, 136104 + 680 + 1, "a1_", " -"},
    {"\\p{Greek}", 0, 518, "\xCE\xB1", "a"},
    {"\\p{sc=Grek}", 0, 518, "\xCE\xB1", "a"},
    {"\\p{scx=Grek}", 0, 522, "\xCE\xB1\xCD\x82", "a"},
    {"[\\p{Greek}&\\p{Lu}]", 0, 123, "\xCE\x91", "\xCE\xB1"},
    {"[:Block=Ethiopic:]", 0, 384, "\xE1\x88\x80", "a"},
    {"[:block=hangul_syllables:]", 0, 11184, "\xEA\xB0\x80", "a"},
    {"\\p{Alphabetic}", 0, 137765, "a", "1"},
    {"\\p{alphabetic=no}", 0, 0x110000 - 137765, "1", "a"},
    {"\\p{WhiteSpace}", 0, 25, " \t", "a"},
    {"\\p{Hangul_Syllable_Type=LV}", 0, 399, "\xEA\xB0\x80", "\xEA\xB0\x81"},
    {"[:ccc=230:]", 0, 0, "\xCC\x80", "a"},  // size checked separately below
    {"[:Any:]", 0, 0x110000, "a", ""},
    {"[:ASCII:]", 0, 128, "a\x7F", "\xC2\x80"},
    {"[:Assigned:]", 0, 0, "a", "\xCD\xB8"},  // U+0378 is unassigned
    {"[[:assigned:]-[:c:]]", 0, 0, "a", "\x01"},
    {"[:Age=1.1:]", 0, 0, "a", "\xF0\x9F\x98\x80"},
    {"[:nv=1/2:]", 0, 19, "\xC2\xBD", "1"},
    {"[:nv=5:]", 0, 0, "5\xD9\xA5", "4"},
    {"[:name=LATIN SMALL LETTER A:]", 0, 1, "a", "b"},
    {"\\N{latin  small letter a}", 0, 1, "a", "b"},
    {"[[:^tccc=0:][:^lccc=0:]]", 0, 0, "\xC3\x80\xCC\x80", "a"},
    {"[[:Zl:][:Zp:][:Cc:][:Cf:]-[:Grapheme_Extend:]]", 0, 0, "\x01\xE2\x80\xA8", "\xE2\x80\x8C"},
    // Case options.
    {"[a]", USET_CASE_INSENSITIVE, 2, "aA", "b"},
    {"[k]", USET_CASE_INSENSITIVE, 3, "kK\xE2\x84\xAA", ""},
    {"[\\u00DF]", USET_CASE_INSENSITIVE, 3, "\xC3\x9F\xE1\xBA\x9E{ss}", "s"},
    {"[{ss}]", USET_CASE_INSENSITIVE, 3, "{ss}\xC3\x9F\xE1\xBA\x9E", ""},
    {"[^a]", USET_CASE_INSENSITIVE, 0x110000 - 2, "b", "aA"},
    {"[[a-z]-[A]]", USET_CASE_INSENSITIVE, 52, "bBk\xE2\x84\xAAs\xC5\xBF", "aA"},
    {"[a]", USET_ADD_CASE_MAPPINGS, 2, "aA", ""},
    {"[\\u00DF]", USET_ADD_CASE_MAPPINGS, 4, "\xC3\x9F{ss}{SS}{Ss}", "\xE1\xBA\x9E"},
};

// A pattern that fails to parse ends the whole test, as its set would mean nothing. A wrong size
// or member is only recorded, and the later rows still run.
TEST(SetPattern, ValidPatternsHoldTheirMembers) {
    for (const ValidCase& c : kValid) {
        UErrorCode status = U_OK;
        UnicodeSet set = parse(c.pattern, c.options, status);
        ASSERT_EQ(status, U_OK) << c.pattern << ": " << u_errorName(status);
        // The empty set is the one row whose 0 is a real expectation rather than a mark for an
        // unchecked size.
        if (c.size > 0 || std::string(c.pattern) == "[]") {
            EXPECT_EQ(set.size(), c.size) << c.pattern;
        }
        expectMembers(set, c.in, true, c.pattern);
        expectMembers(set, c.out, false, c.pattern);
    }
}

TEST(SetPattern, PropertiesAgreeWithTheCharacterData) {
    UErrorCode status = U_OK;
    UnicodeSet ccc230 = parse("[:ccc=230:]", 0, status), above = parse("[:ccc=Above:]", 0, status);
    ASSERT_EQ(status, U_OK);
    // The numeric value 230 and the value name Above must select the same characters.
    EXPECT_EQ(ccc230, above);
    // Walks every member and asks the character data directly. This shows that no member is wrong;
    // it does not show that no character with class 230 was left out.
    for (int32_t i = 0; i < ccc230.getRangeCount(); ++i) {
        for (UChar32 c = ccc230.getRangeStart(i); c <= ccc230.getRangeEnd(i); ++c) {
            ASSERT_EQ(u_getCombiningClass(c), 230) << std::hex << c;
        }
    }
    UnicodeSet assigned = parse("[:Assigned:]", 0, status), cn = parse("[:Cn:]", 0, status);
    ASSERT_EQ(status, U_OK);
    // The sum alone could hold if an overlap made up for a gap. Together with containsNone below,
    // it proves that the two sets split the code space exactly.
    EXPECT_EQ(assigned.size() + cn.size(), 0x110000);
    EXPECT_TRUE(assigned.containsNone(cn));
    // Age: assigned in 1.1 or earlier is a subset of what 3.2 had.
    UnicodeSet age11 = parse("[:Age=1.1:]", 0, status), age32 = parse("\\p{Age=V3_2}", 0, status);
    ASSERT_EQ(status, U_OK);
    EXPECT_TRUE(age32.containsAll(age11));
    // With containsAll above, a larger size makes the 3.2 set a strict superset, so an Age value
    // that was ignored would be noticed.
    EXPECT_GT(age32.size(), age11.size());
    // The unsafe set of collation: every member has a non-zero lead or trail class.
    UnicodeSet unsafe = parse("[[:^tccc=0:][:^lccc=0:]]", 0, status);
    ASSERT_EQ(status, U_OK);
    EXPECT_TRUE(unsafe.contains(0x00C0));  // A-grave decomposes to A + U+0300
    EXPECT_TRUE(unsafe.contains(0x0300));
    EXPECT_FALSE(unsafe.contains('A'));
    // applyIntPropertyValue gives the same sets as the names.
    UnicodeSet greek;
    greek.applyIntPropertyValue(UCHAR_SCRIPT, USCRIPT_GREEK, status);
    EXPECT_EQ(greek, parse("\\p{Greek}", 0, status));
    UnicodeSet letters;
    // The mask property takes a bit set of categories, so this one call unites all the letter
    // categories, as the name L does.
    letters.applyIntPropertyValue(UCHAR_GENERAL_CATEGORY_MASK, U_GC_L_MASK, status);
    EXPECT_EQ(letters, parse("[:L:]", 0, status));
    UnicodeSet none;
    // A binary property has only the values 0 and 1. No character has 7, which gives an empty set
    // and success rather than an error.
    none.applyIntPropertyValue(UCHAR_ALPHABETIC, 7, status);
    EXPECT_EQ(status, U_OK);
    EXPECT_TRUE(none.isEmpty());
    // Names are strings, not integers, so here the property itself is refused, whatever the value.
    none.applyIntPropertyValue(UCHAR_NAME, 0, status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
}

// Patterns that the whole-string form of applyPattern must reject. A row may still succeed in the
// position form, which tolerates text after the set.
const struct InvalidCase {
    const char* pattern;
    // Broken syntax gives U_ERR_MALFORMED_SET. A complete property or name expression that does
    // not resolve gives U_ERR_ILLEGAL_ARGUMENT.
    UErrorCode code;
    // Offset in UTF-16 units where the error is reported. "[z-a]" gives 3, the end of the backward
    // range; "[abc" gives 4, the end of the text; an unclosed "[:Lu" gives 0, its start. If the
    // position form succeeds, this is instead the index where it must stop.
    int32_t errorIndex;
} kInvalid[] = {
    {"", U_ERR_MALFORMED_SET, 0},
    {"a", U_ERR_MALFORMED_SET, 0},
    {"[abc", U_ERR_MALFORMED_SET, 4},
    {"[z-a]", U_ERR_MALFORMED_SET, 3},
    {"[a-[b]]", U_ERR_MALFORMED_SET, 3},
    {"[[a]-b]", U_ERR_MALFORMED_SET, 5},
    {"[[a]&b]", U_ERR_MALFORMED_SET, 5},
    {"[a&[b]]", U_ERR_MALFORMED_SET, 2},
    {"[a&]", U_ERR_MALFORMED_SET, 2},
    {"[[a]&]", U_ERR_MALFORMED_SET, 5},
    {"[a-c-e]", U_ERR_MALFORMED_SET, 4},
    {"[a^]", U_ERR_MALFORMED_SET, 2},
    {"[{ab]", U_ERR_MALFORMED_SET, 1},
    {"[a-{b}]", U_ERR_MALFORMED_SET, 3},
    {"[\\u12]", U_ERR_MALFORMED_SET, 1},
    {"[a\\", U_ERR_MALFORMED_SET, 2},
    {"[:Lu", U_ERR_MALFORMED_SET, 0},
    {"\\p{Lu", U_ERR_MALFORMED_SET, 0},
    {"\\pL", U_ERR_MALFORMED_SET, 0},
    {"[a]b", U_ERR_MALFORMED_SET, 3},
    {"[:Foo:]", U_ERR_ILLEGAL_ARGUMENT, 0},
    {"[a\\p{Foo}]", U_ERR_ILLEGAL_ARGUMENT, 2},
    {"\\p{gc=Foo}", U_ERR_ILLEGAL_ARGUMENT, 0},
    {"\\p{Name=NO SUCH CHARACTER}", U_ERR_ILLEGAL_ARGUMENT, 0},
    {"\\N{NO SUCH CHARACTER}", U_ERR_ILLEGAL_ARGUMENT, 0},
    {"\\p{nv=x}", U_ERR_ILLEGAL_ARGUMENT, 0},
    {"\\p{Age=x}", U_ERR_ILLEGAL_ARGUMENT, 0},
    {"\\p{Lowercase_Mapping=a}", U_ERR_ILLEGAL_ARGUMENT, 0},
    {"[\\p{L\xC3\xA9}]", U_ERR_ILLEGAL_ARGUMENT, 1},
};

TEST(SetPattern, InvalidPatternsFailWithCodeAndPosition) {
    for (const InvalidCase& c : kInvalid) {
        UnicodeString pattern(c.pattern);
        UErrorCode status = U_OK;
        // Starts with A and B rather than empty, so that a failed parse which cleared or partly
        // filled the set would be seen.
        UnicodeSet set(0x41, 0x42);
        set.applyPattern(pattern, status);
        EXPECT_EQ(status, c.code) << c.pattern;
        // A failed parse leaves the set as it was.
        EXPECT_EQ(set, UnicodeSet(0x41, 0x42)) << c.pattern;
        // The first call left its error code in status, and the second call needs to begin from
        // success.
        status = U_OK;
        ParsePosition pos(0);
        set.applyPattern(pattern, pos, 0, nullptr, status);
        // "[a]b" takes this branch: the set ends at 3 and the b is left unread, whereas the form
        // without a position rejects the same text.
        if (U_SUCCESS(status)) {
            // The position form reads one set and stops before the rest of the text.
            EXPECT_EQ(pos.getIndex(), c.errorIndex) << c.pattern;
            continue;
        }
        EXPECT_EQ(status, c.code) << c.pattern;
        EXPECT_EQ(pos.getErrorIndex(), c.errorIndex) << c.pattern;
        // On failure the index stays at the start, and only the error index moves, so a caller can
        // try another reading from the same place.
        EXPECT_EQ(pos.getIndex(), 0) << c.pattern;
        EXPECT_EQ(set, UnicodeSet(0x41, 0x42)) << c.pattern;
    }
}

// Pins the two sides of the nesting limit, not its value: 100 levels must parse and 5000 must fail
// with an error code. Any limit in between passes.
TEST(SetPattern, NestingDepthIsBounded) {
    std::string ok(100, '['), deep(5000, '[');
    ok += "a" + std::string(100, ']');
    deep += "a" + std::string(5000, ']');
    UErrorCode status = U_OK;
    UnicodeSet set = parse(ok.c_str(), 0, status);
    EXPECT_EQ(status, U_OK);
    EXPECT_TRUE(set.contains('a'));
    status = U_OK;
    // The returned set is dropped, since only the error code matters here.
    parse(deep.c_str(), 0, status);
    EXPECT_EQ(status, U_ERR_MALFORMED_SET);
}

TEST(SetPattern, ParsePositionReadsOneSetInsideLongerText) {
    UnicodeString text(u"x = [a-c] > y; [^d]");
    // Index 4 is the '[' of "[a-c]". Its ']' is at 8, so a successful parse leaves the index at 9,
    // and the second set in the text is not touched.
    ParsePosition pos(4);
    UErrorCode status = U_OK;
    UnicodeSet set(text, pos, 0, nullptr, status);
    ASSERT_EQ(status, U_OK);
    EXPECT_EQ(pos.getIndex(), 9);
    EXPECT_EQ(set.size(), 3);
    // White space before the set is skipped only when ignored.
    pos.setIndex(3);
    set.applyPattern(text, pos, USET_IGNORE_SPACE, nullptr, status);
    EXPECT_EQ(status, U_OK);
    EXPECT_EQ(pos.getIndex(), 9);
    pos.setIndex(3);
    set.applyPattern(text, pos, 0, nullptr, status);
    // Index 3 is a space. With no option to skip it, it cannot start a set, and both the index and
    // the error index report that spot.
    EXPECT_EQ(status, U_ERR_MALFORMED_SET);
    EXPECT_EQ(pos.getIndex(), 3);
    EXPECT_EQ(pos.getErrorIndex(), 3);
    // An index outside the text is an argument error.
    status = U_OK;
    pos = ParsePosition(99);
    set.applyPattern(text, pos, 0, nullptr, status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
}

TEST(SetPattern, ResemblesPattern) {
    const struct {
        const char16_t* text;
        int32_t pos;
        bool expected;
    } cases[] = {
        {u"[a]", 0, true},   {u"x[a]", 1, true}, {u"\\p{L}", 0, true}, {u"\\P{L}", 0, true},
        {u"\\N{X}", 0, true}, {u"\\u0041", 0, false}, {u"[", 0, false}, {u"a", 0, false},
        {u"[a]", 3, false},  {u"[a]", -1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bool(UnicodeSet::resemblesPattern(UnicodeString(c.text), c.pos)), c.expected)
            << utf8(UnicodeString(c.text)) << " at " << c.pos;
    }
}

// Every valid pattern: toPattern parses back to an equal set, escaped or not, under any options.
TEST(SetPattern, ToPatternRoundTrips) {
    // Mostly lone surrogates and white space. The set of U+DC00 and U+D800 is the hard kind:
    // written in code point order, the lead would stand right before the trail and the pair would
    // read back as the single code point U+10000.
    const char* extra[] = {
        "[\\u0000-\\U0010FFFF]", "[\\uDC00-\\uDC05\\uD800]", "[\\uD800-\\uDBFF]",
        "[\\uDBFF]", "[\\uDC00\\uD800]", "[{\\uD800}\\uDC00]", "[\\uDC00-\\uE000\\uD7FF-\\uD800]",
        "[\\t\\n\\r\\ \\u0085\\u2028]", "[:^L:]", "[{a b}{}{\\}}]", "[\\u0000]",
    };
    std::vector<std::pair<const char*, uint32_t>> patterns;
    for (const ValidCase& c : kValid) patterns.push_back({c.pattern, c.options});
    for (const char* p : extra) patterns.push_back({p, 0});
    for (const auto& p : patterns) {
        UErrorCode status = U_OK;
        UnicodeSet set = parse(p.first, p.second, status);
        ASSERT_EQ(status, U_OK) << p.first;
        for (int escape = 0; escape < 2; ++escape) {
            // toPattern may hand back the source text it kept, so _generatePattern is also called
            // to cover text built from the contents.
            for (int generated = 0; generated < 2; ++generated) {
                UnicodeString text;
                if (generated) set._generatePattern(text, UBool(escape)); else set.toPattern(text, UBool(escape));
                // One text has to work under both options. A bare space that is a member would be
                // lost when spaces are ignored.
                for (uint32_t options : {0u, uint32_t(USET_IGNORE_SPACE)}) {
                    // The case options of the row are not passed again. For "[a]" read
                    // case-insensitively, the text must therefore name A as well, or the sets
                    // would differ.
                    UnicodeSet back(text, options, nullptr, status);
                    ASSERT_EQ(status, U_OK) << p.first << " -> " << utf8(text);
                    EXPECT_EQ(back, set) << p.first << " -> " << utf8(text);
                }
                if (escape) {
                    // Escaped output must stay within printable ASCII, space included, for both
                    // ways of producing it.
                    for (int32_t i = 0; i < text.length(); ++i) {
                        ASSERT_TRUE(text.charAt(i) >= 0x20 && text.charAt(i) < 0x7f) << utf8(text);
                    }
                }
            }
        }
    }
}

// Covers both sources of toPattern: the text kept from parsing, which holds until the set changes,
// and text generated from the ranges and strings.
TEST(SetPattern, ToPatternKeepsTheSourceUntilAChange) {
    UErrorCode status = U_OK;
    UnicodeSet set(UnicodeString(u"[ [:Lu:] - [A] ]"), USET_IGNORE_SPACE, nullptr, status);
    ASSERT_EQ(status, U_OK);
    UnicodeString p;
    // The kept text is the source less the ignored spaces; the property is still named, not
    // expanded into ranges.
    EXPECT_EQ(set.toPattern(p), UnicodeString(u"[[:Lu:]-[A]]"));
    // Lowercase a is not in the set yet, so this is a real change and the old text no longer
    // describes the contents.
    set.add('a');
    p.remove();
    set.toPattern(p);
    EXPECT_EQ(p.indexOf(UnicodeString(u"[:Lu:]")), -1);  // generated now
    UnicodeSet gen;
    // Covers each form of generated item: five in a row become a-e, a single g stands alone, the
    // two neighbors x and y are written without a hyphen, and the string comes last.
    gen.add('a', 'e').add('g').add('x', 'y').add(UnicodeString(u"ch"));
    p.remove();
    EXPECT_EQ(gen.toPattern(p), UnicodeString(u"[a-egxy{ch}]"));
    p.remove();
    // A set that runs from 0 to 0x10ffff with one gap is written as the complement of that gap.
    UnicodeSet all(0, 0x10ffff);
    all.remove('b');
    EXPECT_EQ(all.toPattern(p), UnicodeString(u"[^b]"));
}

// The symbol table of a rule parser: $name variables, and placeholders for stored sets.
class Symbols : public orv::SymbolTable {
public:
    Symbols() {
        UErrorCode status = U_OK;
        vowels_.applyPattern(UnicodeString(u"[aeiou]"), status);
    }
    // Null means that the name is unknown, which the parser reports as U_ERR_UNDEFINED_VARIABLE.
    // Other results point into this object, so it has to outlive their use.
    const UnicodeString* lookup(const UnicodeString& s) const override {
        if (s == UnicodeString(u"v")) return &placeholder_;
        if (s == UnicodeString(u"text")) return &text_;
        if (s == UnicodeString(u"range")) return &range_;
        if (s == UnicodeString(u"empty")) return &empty_;
        return nullptr;
    }
    // Second step for a stored set: $v yields the one-character text U+F000, and that character is
    // then exchanged here for the vowel set. Null means that the character stands for itself.
    const orv::UnicodeFunctor* lookupMatcher(UChar32 ch) const override {
        return ch == 0xF000 ? &vowels_ : nullptr;
    }
    // Expects pos just after the '$'. Reads lowercase letters up to limit and moves pos past them:
    // in "[$v b]" it goes from 2 to 3 and returns "v". With no letter there, it returns an empty
    // name and leaves pos alone.
    UnicodeString parseReference(const UnicodeString& text, ParsePosition& pos,
                                 int32_t limit) const override {
        int32_t i = pos.getIndex(), start = i;
        while (i < limit && ((text.charAt(i) >= 'a' && text.charAt(i) <= 'z'))) ++i;
        pos.setIndex(i);
        return UnicodeString(text, start, i - start);
    }

private:
    UnicodeSet vowels_;
    // Must be the same character that lookupMatcher tests for, or $v would become an ordinary
    // private-use character.
    UnicodeString placeholder_{UChar(0xF000)};
    UnicodeString text_{u"xy"};
    // Read as pattern syntax, not as three literal characters: "[$range]" has 10 members, and the
    // hyphen is not one of them.
    UnicodeString range_{u"0-9"};
    UnicodeString empty_;
};

// Variables can supply a stored set, plain characters or a range, and can serve as an operand:
// "[[a-z]-$v]" leaves 26 - 5 = 21. Names that are unknown or absent are tested after the table.
TEST(SetPattern, VariablesComeFromTheSymbolTable) {
    Symbols symbols;
    const struct {
        const char16_t* pattern;
        const char* in;
        const char* out;
        int32_t size;
    } cases[] = {
        {u"[$v]", "aeiou", "b", 5},
        {u"[$v b]", "ab", "c", 6},
        {u"[[a-z]-$v]", "bz", "a", 21},
        {u"[$text]", "xy", "$", 2},
        {u"[$range]", "05", "-", 10},
        {u"[a$empty]", "a", "", 1},
        {u"[a$]", "a\xEF\xBF\xBF", "$", 2},
    };
    for (const auto& c : cases) {
        UErrorCode status = U_OK;
        UnicodeSet set(UnicodeString(c.pattern), USET_IGNORE_SPACE, &symbols, status);
        ASSERT_EQ(status, U_OK) << utf8(UnicodeString(c.pattern));
        EXPECT_EQ(set.size(), c.size) << utf8(UnicodeString(c.pattern));
        expectMembers(set, c.in, true, "variables");
        expectMembers(set, c.out, false, "variables");
        // The kept pattern holds the variable's set, not its name.
        UnicodeString p;
        set.toPattern(p);
        // Parsed with no symbol table, so a variable name left in the text would be read as
        // literal characters and the sets would differ.
        EXPECT_EQ(UnicodeSet(p, status), set) << utf8(p);
    }
    UErrorCode status = U_OK;
    ParsePosition pos(0);
    UnicodeSet set(UnicodeString(u"[ab$nope]"), pos, 0, &symbols, status);
    EXPECT_EQ(status, U_ERR_UNDEFINED_VARIABLE);
    // Index 3 is the '$' itself, not the name after it.
    EXPECT_EQ(pos.getErrorIndex(), 3);
    status = U_OK;
    set.applyPattern(UnicodeString(u"[a$b]"), 0, &symbols, status);
    EXPECT_EQ(status, U_ERR_UNDEFINED_VARIABLE);
    status = U_OK;
    // The reference name is empty here, as in "[a$]", but there the '$' stands right before the
    // closing bracket and means U+FFFF. Followed by anything else, it is a syntax error rather
    // than an undefined variable.
    set.applyPattern(UnicodeString(u"[$9]"), 0, &symbols, status);  // "$" names nothing here
    EXPECT_EQ(status, U_ERR_MALFORMED_SET);
}

}  // namespace
