// Character names: every name of DerivedName.txt and NameAliases.txt, round trips for every
// code point, extended labels, the buffer rules and the name character set.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "props_ucd.h"
#include "uchar.h"

using propstest::Line;
using propstest::readUcd;

namespace {

// The returned length, not a terminator, decides how much is copied, so the 256 bytes have to hold
// the longest name. A code point without a name gives an empty string, which is no failure.
std::string name(UChar32 c, UCharNameChoice choice) {
    char buffer[256];
    UErrorCode status = U_OK;
    int32_t n = u_charName(c, choice, buffer, sizeof buffer, &status);
    EXPECT_TRUE(U_SUCCESS(status)) << std::hex << c;
    return std::string(buffer, static_cast<size_t>(n));
}

// Sets the status before the call, which is why callers may pass an uninitialized variable.
UChar32 lookup(UCharNameChoice choice, const char* text, UErrorCode* status) {
    *status = U_OK;
    return u_charFromName(choice, text, status);
}

// Pads to four digits and lets longer values grow, as names and labels spell them: 0x9 gives 0009
// and 0x20000 gives 20000.
std::string hex(UChar32 c) {
    char b[16];
    std::snprintf(b, sizeof b, "%04X", static_cast<unsigned>(c));
    return b;
}

TEST(CharNames, EveryNameOfTheFileRoundTrips) {
    // One slot for each code point. Those the file does not list stay empty, so the loop below
    // also checks that they have no name.
    std::vector<std::string> want(0x110000);
    for (const Line& l : readUcd("extracted/DerivedName.txt")) {
        for (int c = l.first; c <= l.last; ++c) {
            const std::string& n = l.fields[0];
            // A trailing asterisk stands for the code point: CJK UNIFIED IDEOGRAPH-* becomes CJK
            // UNIFIED IDEOGRAPH-20000 for U+20000. Other names of a range are taken as they are.
            want[c] = n.back() == '*' ? n.substr(0, n.size() - 1) + hex(c) : n;
        }
    }
    int named = 0, mismatches = 0;
    // Stops after ten mismatches, so that broken data does not flood the log with a failure for
    // each code point.
    for (UChar32 c = 0; c <= 0x10FFFF && mismatches < 10; ++c) {
        std::string got = name(c, U_UNICODE_CHAR_NAME);
        if (got != want[c]) {
            ++mismatches;
            ADD_FAILURE() << "U+" << hex(c) << " want '" << want[c] << "' got '" << got << "'";
            continue;
        }
        if (got.empty()) continue;
        ++named;
        UErrorCode status;
        // The extended choice has to find ordinary names too, not just the labels in angle
        // brackets.
        if (lookup(U_UNICODE_CHAR_NAME, got.c_str(), &status) != c ||
            lookup(U_EXTENDED_CHAR_NAME, got.c_str(), &status) != c) {
            ++mismatches;
            ADD_FAILURE() << "no round trip for U+" << hex(c) << " " << got;
        }
    }
    EXPECT_EQ(mismatches, 0);
    // Without a minimum the loop would also pass if both the file and the library supplied no
    // names at all.
    EXPECT_GT(named, 140000);
    // U+AC01 is syllable index 1: lead 0 (G), vowel 0 (A), trail 1 (G). U+D7A3 is index 11171 = 18
    // * 588 + 20 * 28 + 27, the last lead, vowel and trail, which gives HIH.
    EXPECT_EQ(name(0xAC01, U_UNICODE_CHAR_NAME), "HANGUL SYLLABLE GAG");
    EXPECT_EQ(name(0xD7A3, U_UNICODE_CHAR_NAME), "HANGUL SYLLABLE HIH");
    EXPECT_EQ(name(0x20000, U_UNICODE_CHAR_NAME), "CJK UNIFIED IDEOGRAPH-20000");
}

TEST(CharNames, ExtendedNamesRoundTripForEveryCodePoint) {
    const struct {
        UChar32 c;
        const char* name;
    } labels[] = {
        {0x0009, "<control-0009>"}, {0xFFFE, "<noncharacter-FFFE>"}, {0x10FFFF, "<noncharacter-10FFFF>"},
        {0xE000, "<private-use-E000>"}, {0x0378, "<unassigned-0378>"}, {0xD800, "<surrogate-D800>"},
        {0xDFFF, "<surrogate-DFFF>"}, {0xE0080, "<unassigned-E0080>"}, {0x41, "LATIN CAPITAL LETTER A"},
    };
    // A code point with a real name keeps it under the extended choice; the others get a label
    // made of their category and hex digits.
    for (const auto& t : labels) EXPECT_EQ(name(t.c, U_EXTENDED_CHAR_NAME), t.name);
    int mismatches = 0;
    for (UChar32 c = 0; c <= 0x10FFFF && mismatches < 10; ++c) {
        std::string n = name(c, U_EXTENDED_CHAR_NAME);
        UErrorCode status;
        // Finding c again from its name also proves that no two code points share an extended
        // name. An empty name counts as a mismatch here, unlike in the test of the plain names.
        if (n.empty() || lookup(U_EXTENDED_CHAR_NAME, n.c_str(), &status) != c) {
            ++mismatches;
            ADD_FAILURE() << "U+" << hex(c) << " '" << n << "'";
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(CharNames, AliasesOfTheFile) {
    std::vector<Line> lines = readUcd("NameAliases.txt");
    // A short or unread file would let the loops below pass with little or nothing checked.
    ASSERT_GT(lines.size(), 400u);
    std::set<UChar32> seen;
    for (const Line& l : lines) {
        UErrorCode status;
        EXPECT_EQ(lookup(U_CHAR_NAME_ALIAS, l.fields[0].c_str(), &status), l.first) << l.fields[0];
        EXPECT_EQ(lookup(U_EXTENDED_CHAR_NAME, l.fields[0].c_str(), &status), l.first) << l.fields[0];
        // A code point can have several aliases on separate lines. The reverse direction returns
        // one of them, so the loop below asks only that it is not empty.
        seen.insert(l.first);
    }
    for (UChar32 c : seen) EXPECT_FALSE(name(c, U_CHAR_NAME_ALIAS).empty()) << hex(c);
    // A correction comes first; then control names.
    EXPECT_EQ(name(0x01A2, U_CHAR_NAME_ALIAS), "LATIN CAPITAL LETTER GHA");
    EXPECT_EQ(name(0x0009, U_CHAR_NAME_ALIAS), "CHARACTER TABULATION");
    EXPECT_EQ(name(0x0041, U_CHAR_NAME_ALIAS), "");
    // The Unicode 1.0 choice is accepted but gives no name, and name() still expects a success
    // status.
    EXPECT_EQ(name(0x0041, U_UNICODE_10_CHAR_NAME), "");
}

TEST(CharNames, Lookups) {
    // Case is ignored, but spaces, hex digits and brackets have to match exactly: a doubled space,
    // a padded 04E00 or a missing closing bracket finds nothing. HANGUL SYLLABLE A is U+C544
    // because its lead, index 11, has an empty name: 0xAC00 + 11 * 588. A label must also carry
    // the right category for its code point.
    const struct {
        UCharNameChoice choice;
        const char* name;
        UChar32 c;  // -1: not found (U_ERR_INVALID_CHAR)
    } cases[] = {
        {U_UNICODE_CHAR_NAME, "latin small letter a", 0x61},
        {U_UNICODE_CHAR_NAME, "Hangul Syllable Gag", 0xAC01},
        {U_UNICODE_CHAR_NAME, "HANGUL SYLLABLE A", 0xC544},
        {U_UNICODE_CHAR_NAME, "cjk unified ideograph-4e00", 0x4E00},
        {U_UNICODE_CHAR_NAME, "CJK UNIFIED IDEOGRAPH-04E00", -1},   // not the spelling of the name
        {U_UNICODE_CHAR_NAME, "CJK UNIFIED IDEOGRAPH-9FFF", 0x9FFF},
        {U_UNICODE_CHAR_NAME, "CJK UNIFIED IDEOGRAPH-A000", -1},    // outside the range
        {U_UNICODE_CHAR_NAME, "TANGUT IDEOGRAPH-18D08", 0x18D08},
        {U_UNICODE_CHAR_NAME, "KHITAN SMALL SCRIPT CHARACTER-18B00", 0x18B00},
        {U_UNICODE_CHAR_NAME, "NUSHU CHARACTER-1B170", 0x1B170},
        {U_UNICODE_CHAR_NAME, "CJK COMPATIBILITY IDEOGRAPH-2F800", 0x2F800},
        {U_UNICODE_CHAR_NAME, "EGYPTIAN HIEROGLYPH A001", 0x13000},
        {U_UNICODE_CHAR_NAME, "CHARACTER TABULATION", -1},           // an alias
        {U_UNICODE_CHAR_NAME, "<control-0009>", -1},
        {U_UNICODE_CHAR_NAME, "", -1},
        {U_UNICODE_CHAR_NAME, "LATIN SMALL LETTER", -1},
        {U_UNICODE_CHAR_NAME, "LATIN  SMALL LETTER A", -1},
        {U_CHAR_NAME_ALIAS, "character tabulation", 0x09},
        {U_CHAR_NAME_ALIAS, "LATIN SMALL LETTER A", -1},
        {U_EXTENDED_CHAR_NAME, "<CONTROL-0009>", 0x09},
        {U_EXTENDED_CHAR_NAME, "<control-41>", -1},
        {U_EXTENDED_CHAR_NAME, "<control-0041>", -1},                 // 'A' is no control
        {U_EXTENDED_CHAR_NAME, "<unassigned-110000>", -1},
        {U_EXTENDED_CHAR_NAME, "<unassigned-0378", -1},
        {U_EXTENDED_CHAR_NAME, "<-0378>", -1},
        {U_UNICODE_10_CHAR_NAME, "LATIN SMALL LETTER A", -1},
    };
    for (const auto& t : cases) {
        UErrorCode status;
        UChar32 c = lookup(t.choice, t.name, &status);
        EXPECT_EQ(c, t.c) << t.name;
        EXPECT_EQ(status, t.c < 0 ? U_ERR_INVALID_CHAR : U_OK) << t.name;
    }
    // A text far longer than any name has to end as an ordinary miss.
    std::string huge(10000, 'A');
    UErrorCode status;
    EXPECT_EQ(lookup(U_UNICODE_CHAR_NAME, huge.c_str(), &status), -1);
    EXPECT_EQ(status, U_ERR_INVALID_CHAR);
}

TEST(CharNames, ArgumentsAndStatus) {
    UErrorCode status = U_OK;
    EXPECT_EQ(u_charFromName(U_UNICODE_CHAR_NAME, nullptr, &status), -1);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    EXPECT_EQ(u_charFromName(static_cast<UCharNameChoice>(7), "A", &status), -1);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    // A failure passed in makes both functions return at once with their empty result, -1 or 0,
    // and keep the code they were given.
    status = U_ERR_PARSE;
    EXPECT_EQ(u_charFromName(U_UNICODE_CHAR_NAME, "LATIN SMALL LETTER A", &status), -1);
    EXPECT_EQ(status, U_ERR_PARSE);
    char buffer[8];
    status = U_ERR_PARSE;
    EXPECT_EQ(u_charName(0x41, U_UNICODE_CHAR_NAME, buffer, 8, &status), 0);
    EXPECT_EQ(status, U_ERR_PARSE);
    status = U_OK;
    EXPECT_EQ(u_charName(0x41, static_cast<UCharNameChoice>(-1), buffer, 8, &status), 0);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    // A null buffer is an error only together with a nonzero capacity; BufferRules passes null
    // with 0.
    u_charName(0x41, U_UNICODE_CHAR_NAME, nullptr, 8, &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    u_charName(0x41, U_UNICODE_CHAR_NAME, buffer, -1, &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    // A code point above 0x10FFFF is no error: the result is empty, and the status stays U_OK.
    EXPECT_EQ(u_charName(0x110000, U_EXTENDED_CHAR_NAME, buffer, 8, &status), 0);
    EXPECT_EQ(status, U_OK);
}

TEST(CharNames, BufferRules) {
    // "SPACE" has 5 characters.
    const struct {
        int32_t capacity;
        // A status left by an earlier call. The not-terminated warning is cleared once the
        // terminator fits, while an unrelated warning survives.
        UErrorCode incoming;
        UErrorCode status;
        const char* text;  // what the buffer holds afterwards (null: untouched)
    } cases[] = {
        {0, U_OK, U_ERR_BUFFER_OVERFLOW, nullptr},
        {4, U_OK, U_ERR_BUFFER_OVERFLOW, nullptr},
        {5, U_OK, U_WARN_STRING_NOT_TERMINATED, "SPACE"},
        {6, U_OK, U_OK, "SPACE"},
        {6, U_WARN_STRING_NOT_TERMINATED, U_OK, "SPACE"},
        {6, U_WARN_USING_DEFAULT, U_WARN_USING_DEFAULT, "SPACE"},
    };
    for (const auto& t : cases) {
        char buffer[16];
        // The filler shows which bytes the call wrote.
        std::memset(buffer, '#', sizeof buffer);
        UErrorCode status = t.incoming;
        // The full length comes back whatever the capacity, so a caller can size its buffer from a
        // call that overflowed.
        EXPECT_EQ(u_charName(0x20, U_UNICODE_CHAR_NAME, buffer, t.capacity, &status), 5);
        EXPECT_EQ(status, t.status) << t.capacity;
        if (t.text) {
            EXPECT_EQ(std::string(buffer, 5), t.text);
            // With capacity 5 the text fills the buffer and the next byte must stay untouched;
            // with 6 that byte takes the terminator.
            EXPECT_EQ(buffer[5], t.capacity > 5 ? '\0' : '#');
        } else {
            EXPECT_EQ(buffer[0], '#');
        }
    }
    UErrorCode status = U_OK;
    // U+0041 has no alias. Length 0 fits capacity 0, so this is not an overflow, but no room is
    // left for the terminator.
    EXPECT_EQ(u_charName(0x41, U_CHAR_NAME_ALIAS, nullptr, 0, &status), 0);
    EXPECT_EQ(status, U_WARN_STRING_NOT_TERMINATED);
}

// Callback for USetAdder: set is the pointer stored as its first member, and end is inclusive.
void addRange(void* set, UChar32 start, UChar32 end) {
    auto* s = static_cast<std::set<UChar32>*>(set);
    for (UChar32 c = start; c <= end; ++c) s->insert(c);
}

TEST(CharNames, LengthAndCharactersCoverEveryName) {
    std::set<UChar32> chars;
    // Only the range callback is supplied, so the characters have to arrive through addRange.
    USetAdder adder = {&chars, nullptr, addRange, nullptr, nullptr, nullptr};
    uprv_getCharNameCharacters(&adder);
    // A null adder has to be tolerated; there is no result to check.
    uprv_getCharNameCharacters(nullptr);
    int32_t maxLength = uprv_getMaxCharNameLength();
    ASSERT_GT(maxLength, 80);
    int32_t longest = 0;
    const UCharNameChoice choices[] = {U_UNICODE_CHAR_NAME, U_EXTENDED_CHAR_NAME, U_CHAR_NAME_ALIAS};
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        for (UCharNameChoice choice : choices) {
            std::string n = name(c, choice);
            longest = std::max(longest, static_cast<int32_t>(n.size()));
            // The cast keeps a char above 0x7F from turning into a negative key where char is
            // signed.
            for (char ch : n) ASSERT_TRUE(chars.count(static_cast<unsigned char>(ch))) << n;
        }
    }
    // The maximum has to be exact, reached by some name under one of the three choices, and not
    // merely an upper bound.
    EXPECT_EQ(longest, maxLength);
}

}  // namespace
