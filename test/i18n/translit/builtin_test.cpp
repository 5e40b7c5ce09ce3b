// The built-in transliterators by ID: a table of (ID, input, output) run whole and fed one
// code point at a time, the inverses of the reversible ones, and the incremental edge cases.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "brktrans.h"
#include "translit.h"

using orv::Transliterator;
using orv::UnicodeString;

namespace {

// Gives the checks a std::string, which gtest can compare with a char literal and print when they
// differ.
std::string utf8(const UnicodeString& s) {
    std::string out;
    return s.toUTF8String(out);
}

// A failed creation is reported together with the ID but does not stop the test, because EXPECT_EQ
// carries on. That is why WholeAndIncremental also asserts on the returned pointer before it uses
// it. The caller owns the result.
std::unique_ptr<Transliterator> open(const char* id, UTransDirection dir = UTRANS_FORWARD) {
    UErrorCode status = U_OK;
    std::unique_ptr<Transliterator> t(Transliterator::createInstance(UnicodeString::fromUTF8(id), dir, status));
    EXPECT_EQ(U_OK, status) << id;
    return t;
}

// Types the input into an empty string one code point at a time. The same pos goes into each call,
// so it carries the state: text before pos.start is settled, and text from there to pos.limit may
// still change. The closing finishTransliteration converts what was held back for more input;
// without it a trailing partial match would stay as typed.
UnicodeString incremental(const Transliterator& t, const UnicodeString& input) {
    UnicodeString s;
    UTransPosition pos{0, 0, 0, 0};
    UErrorCode status = U_OK;
    for (int32_t i = 0; i < input.length();) {
        const UChar32 c = input.char32At(i);
        t.transliterate(s, pos, c, status);
        // U+10000 takes two UTF-16 units, so a step of one would pass its trail surrogate again as
        // a separate character.
        i += U16_LENGTH(c);
    }
    t.finishTransliteration(s, pos);
    return s;
}

// The expected text must come out of the whole run, the incremental run and the run of a clone
// alike.
struct BuiltinCase {
    const char* id;
    const char* input;
    const char* expected;
};

const BuiltinCase kCases[] = {
    {"Any-Null", "abc", "abc"},
    {"Any-Remove", "abc", ""},
    {"Any-Hex/Java", "A\U00010000", "\\u0041\\uD800\\uDC00"},
    {"Any-Hex", "é", "\\u00E9"},
    {"Any-Hex/C", "A\U00010000", "\\u0041\\U00010000"},
    {"Any-Hex/Unicode", "A\U00010000", "U+0041U+10000"},
    {"Any-Hex/XML", "A\U00010000", "&#x41;&#x10000;"},
    {"Any-Hex/XML10", "A\U00010000", "&#65;&#65536;"},
    {"Any-Hex/Perl", "A\U00010000", "\\x{41}\\x{10000}"},
    {"Hex-Any", "U+0041 \\u0041 \\U00000041 &#x41; &#65; \\x{41}", "A A A A A A"},
    {"Hex-Any", "U+41 &#65 &#9999999;", "U+41 &#65 &#9999999;"},
    {"Hex-Any/Java", "\\u005Cu0041", "\\u0041"},
    {"Hex-Any/XML10", "&#65536;x", "\U00010000x"},
    {"Hex-Any/C", "\\U0001F600", "😀"},
    {"Any-Lower", "HELLO ΣΑΣ İ", "hello σας i̇"},
    {"Any-Upper", "straße 😀", "STRASSE 😀"},
    {"Any-Title", "HELLO world", "Hello World"},
    {"Any-Title", "don't STOP", "Don't Stop"},
    {"Any-Name", "a😀", "\\N{LATIN SMALL LETTER A}\\N{GRINNING FACE}"},
    {"Name-Any", "\\N{ LATIN  SMALL LETTER A }\\N{GRINNING FACE}", "a😀"},
    {"Name-Any", "\\N{NO SUCH NAME}", "\\N{NO SUCH NAME}"},
    {"Any-NFD", "é", "e\u0301"},
    {"Any-NFC", "e\u0301", "é"},
    {"Any-NFKD", "ﬁ", "fi"},
    {"Any-NFKC", "ﬁé", "fié"},
    {"Any-FCD", "a\u0301\u0323", "a\u0323\u0301"},
    {"Any-FCC", "e\u0301", "é"},
    {"Any-BreakInternal", "one two", "one two"},
    {"Any-Upper; Any-Hex/XML", "é", "&#xC9;"},
    {"[a-c] Any-Upper", "abcdef", "ABCdef"},
    {"[:Ll:]; Any-Upper; Any-Hex", "aB", "\\u0041B"},
};

TEST(Builtins, WholeAndIncremental) {
    for (const BuiltinCase& c : kCases) {
        std::unique_ptr<Transliterator> t = open(c.id);
        ASSERT_NE(nullptr, t) << c.id;
        const UnicodeString input = UnicodeString::fromUTF8(c.input);
        UnicodeString s(input);
        t->transliterate(s);
        EXPECT_EQ(c.expected, utf8(s)) << c.id << " on " << c.input;
        EXPECT_EQ(c.expected, utf8(incremental(*t, input))) << c.id << " incrementally on " << c.input;
        // The clone is taken after the original has already run both ways, so it must work the
        // same whatever those runs left behind.
        std::unique_ptr<Transliterator> copy(t->clone());
        ASSERT_NE(nullptr, copy) << c.id;
        // s still holds the output of the first run, so the input has to be put back before the
        // clone is tried.
        s = input;
        copy->transliterate(s);
        EXPECT_EQ(c.expected, utf8(s)) << c.id << " (clone)";
    }
}

struct InverseCase {
    const char* id;
    const char* inverseID;
};

// The relation is not symmetric: Any-Upper and Any-Title both invert to Any-Lower. The test
// therefore compares the ID of the inverse and does not expect text to survive a round trip.
const InverseCase kInverses[] = {
    {"Any-Upper", "Any-Lower"}, {"Any-Title", "Any-Lower"}, {"Any-NFC", "Any-NFD"},     {"Any-NFKD", "Any-NFKC"},
    {"Any-FCC", "Any-NFD"},     {"Any-Remove", "Any-Null"}, {"Any-Hex/XML", "Hex-Any/XML"}, {"Any-Name", "Name-Any"},
};

TEST(Builtins, Inverses) {
    for (const InverseCase& c : kInverses) {
        std::unique_ptr<Transliterator> t = open(c.id);
        UErrorCode status = U_OK;
        std::unique_ptr<Transliterator> inverse(t->createInverse(status));
        ASSERT_NE(nullptr, inverse) << c.id;
        EXPECT_EQ(c.inverseID, utf8(inverse->getID()));
    }
    // Escapes read back to the text they came from, supplementary characters included.
    const UnicodeString text = UnicodeString::fromUTF8("aé😀\u0301");
    // Each form is escaped and read back in place by the matching Hex-Any variant, so both must
    // agree on prefix, digits and terminator.
    for (const char* form : {"Java", "C", "Unicode", "XML", "XML10", "Perl"}) {
        std::unique_ptr<Transliterator> esc = open((std::string("Any-Hex/") + form).c_str());
        std::unique_ptr<Transliterator> unesc = open((std::string("Hex-Any/") + form).c_str());
        UnicodeString s(text);
        esc->transliterate(s);
        unesc->transliterate(s);
        EXPECT_EQ(utf8(text), utf8(s)) << form;
    }
}

struct PendingCase {
    const char* id;
    const char* input;
    int32_t start;  // where start stays while the end of the input is undecided
};

// The offsets are where an unfinished match could begin. In "ab&#x4" the letters are settled and
// "&" at 2 may open an escape; in "a e" the final "e" may still compose with a mark typed next.
const PendingCase kPending[] = {
    {"Hex-Any", "ab&#x4", 2},
    {"Name-Any", "x\\N{LATIN", 1},
    {"Any-NFC", "a e", 2},
};

TEST(Builtins, IncrementalInputWaits) {
    for (const PendingCase& c : kPending) {
        std::unique_ptr<Transliterator> t = open(c.id);
        UnicodeString s = UnicodeString::fromUTF8(c.input);
        // The whole input counts as already typed, and finishTransliteration is deliberately
        // absent here, since it would settle the undecided end.
        UTransPosition pos{0, s.length(), 0, s.length()};
        UErrorCode status = U_OK;
        t->transliterate(s, pos, status);
        EXPECT_EQ(c.start, pos.start) << c.id;
    }
    std::unique_ptr<Transliterator> hex = open("Hex-Any");
    UnicodeString s(u"&#x4");
    UTransPosition pos{0, 4, 0, 4};
    UErrorCode status = U_OK;
    hex->transliterate(s, pos, status);
    // The new text goes in at pos.limit, which is 4, and completes "&#x41;". The held-back start
    // at 0 lets the whole escape be read as 0x41, "A".
    hex->transliterate(s, pos, UnicodeString(u"1;"), status);
    EXPECT_EQ("A", utf8(s));
}

TEST(Builtins, RemoveAndNullPositions) {
    std::unique_ptr<Transliterator> remove = open("Any-Remove");
    UnicodeString s(u"abc");
    // The fields are contextStart, contextLimit, start and limit, so only "b" in [1, 2) may be
    // removed. Deleting one unit must lower both limits by one, from 2 to 1 and from 3 to 2.
    UTransPosition pos{0, 3, 1, 2};
    UErrorCode status = U_OK;
    remove->transliterate(s, pos, status);
    EXPECT_EQ("ac", utf8(s));
    EXPECT_EQ(1, pos.limit);
    EXPECT_EQ(2, pos.contextLimit);

    std::unique_ptr<Transliterator> null = open("Any-Null");
    s = u"abc";
    pos = UTransPosition{0, 3, 0, 3};
    null->transliterate(s, pos, status);
    // Text that needs no change still counts as processed: start must reach the limit, or a caller
    // would take it as pending.
    EXPECT_EQ(3, pos.start);
    EXPECT_EQ("abc", utf8(s));
}

// Both halves convert the same "BC" at [1, 3). Only the context differs, and it alone decides
// whether "B" begins a word.
TEST(Builtins, TitleCaseLooksAtContext) {
    std::unique_ptr<Transliterator> title = open("Any-Title");
    EXPECT_EQ(2, title->getMaximumContextLength());
    UnicodeString s(u"aBC");
    EXPECT_EQ(3, title->transliterate(s, 1, 3));  // the context is only [1, 3): "BC" starts a word
    EXPECT_EQ("aBc", utf8(s));
    UnicodeString t(u"aBC");
    UTransPosition pos{0, 3, 1, 3};
    UErrorCode status = U_OK;
    title->transliterate(t, pos, status);  // "a" before start is cased: "B" is lower-cased
    title->finishTransliteration(t, pos);
    EXPECT_EQ("abc", utf8(t));
}

TEST(Builtins, BreakInsertionBetweenLetters) {
    orv::BreakTransliterator brk;
    // A visible mark shows up wherever a boundary is accepted, so unchanged text proves that none
    // was.
    brk.setInsertion(UnicodeString(u"|"));
    UnicodeString s(u"one, two");
    brk.transliterate(s);
    EXPECT_EQ("one, two", utf8(s));  // boundaries next to spaces and punctuation get nothing
    ASSERT_NE(nullptr, brk.getBreakIterator());
    UnicodeString pos(u"a");
    UTransPosition p{0, 1, 0, 1};
    UErrorCode status = U_OK;
    brk.transliterate(pos, p, status);
    EXPECT_EQ(0, p.start);  // no boundary kept: start stays
}

TEST(Builtins, RegisteredIDs) {
    const char* const kVisible[] = {"Any-Null", "Any-Lower", "Any-Upper", "Any-Title", "Any-Name", "Name-Any",
                                    "Any-Remove", "Any-Hex", "Hex-Any/XML10", "Any-NFKC", "Any-FCD"};
    // Adds one for each match over all listed IDs. A missing or doubled entry moves the sum away
    // from the 11 names expected.
    int32_t found = 0;
    for (int32_t i = 0; i < Transliterator::countAvailableIDs(); ++i) {
        const UnicodeString& id = Transliterator::getAvailableID(i);
        for (const char* v : kVisible) found += id == UnicodeString::fromUTF8(v);
        EXPECT_NE(UnicodeString(u"Any-BreakInternal"), id);
    }
    EXPECT_EQ(int32_t(sizeof(kVisible) / sizeof(kVisible[0])), found);
    // The ID is kept out of the listing above but can still be opened by name.
    EXPECT_NE(nullptr, open("Any-BreakInternal"));
}

}  // namespace
