/*
 * Compares the pattern property tests with the Unicode data file, then checks the functions that
 * scan strings with them. The file is read into two bitmaps indexed by code point, which act as
 * the expected answers for the whole code point range. The string tests use small tables and turn
 * returned pointers into offsets from the start. They also repeat calls with length -1, which
 * makes the functions find the terminating NUL themselves.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "patternprops.h"

namespace {

using orv::PatternProps;

// Both properties, as PropList.txt lists them, checked for every code point.
TEST(PatternProps, MatchPropList) {
    std::ifstream in(std::string(ORV_UCD_DIR) + "/PropList.txt");
    ASSERT_TRUE(in.good()) << "PropList.txt missing";
    // Code points that the file does not list keep the initial false, so the later loop also
    // catches wrong positives.
    std::vector<bool> syntax(0x110000), white(0x110000);
    std::string line;
    int syntaxLines = 0, whiteLines = 0;
    while (std::getline(in, line)) {
        // Without a "#", find returns npos and substr keeps the whole line. Blank and comment
        // lines then have no semicolon and are skipped.
        line = line.substr(0, line.find('#'));
        size_t semi = line.find(';');
        if (semi == std::string::npos) continue;
        std::string range = line.substr(0, semi);
        std::stringstream name(line.substr(semi + 1));
        std::string property;
        name >> property;
        std::vector<bool>* target = property == "Pattern_Syntax" ? &syntax : property == "Pattern_White_Space" ? &white : nullptr;
        if (target == nullptr) continue;
        ++(target == &syntax ? syntaxLines : whiteLines);
        // A field is one code point or an inclusive range: "0009..000D" sets five entries. Without
        // dots, npos makes substr return the whole field and end equals start. stol stops at the
        // padding spaces after the digits.
        size_t dots = range.find("..");
        long start = std::stol(range.substr(0, dots), nullptr, 16);
        long end = dots == std::string::npos ? start : std::stol(range.substr(dots + 2), nullptr, 16);
        for (long c = start; c <= end; ++c) (*target)[size_t(c)] = true;
    }
    // If no line was recognised, this reports it directly instead of as a puzzling mismatch at
    // some code point below.
    ASSERT_GT(syntaxLines, 0);
    ASSERT_GT(whiteLines, 0);
    for (UChar32 c = 0; c < 0x110000; ++c) {
        ASSERT_EQ(bool(PatternProps::isSyntax(c)), bool(syntax[size_t(c)])) << std::hex << c;
        ASSERT_EQ(bool(PatternProps::isWhiteSpace(c)), bool(white[size_t(c)])) << std::hex << c;
        ASSERT_EQ(bool(PatternProps::isSyntaxOrWhiteSpace(c)), syntax[size_t(c)] || white[size_t(c)]) << std::hex << c;
    }
    // Values just outside the code point range must give false, not an index outside a lookup
    // table.
    EXPECT_FALSE(PatternProps::isWhiteSpace(-1));
    EXPECT_FALSE(PatternProps::isSyntax(0x110000));
}

TEST(PatternProps, Identifiers) {
    const struct {
        std::u16string text;
        bool identifier;
        size_t identifierLength;  // skipIdentifier from the start
    } cases[] = {
        {u"one", true, 3},
        {u"few2", true, 4},
        {u"\u00E9t\u00E9", true, 3},
        {u"\U0001F600x", true, 3},        // supplementary units are identifier characters
        {u"", false, 0},
        {u"a b", false, 1},
        {u"a-b", false, 1},
        {u"a\u200Eb", false, 1},          // LEFT-TO-RIGHT MARK is pattern white space
        {u"\u00A0", true, 1},             // NO-BREAK SPACE is neither
        {u"x\u2190", false, 1},           // arrows are syntax
        {u"=", false, 0},
    };
    for (const auto& c : cases) {
        const UChar* s = reinterpret_cast<const UChar*>(c.text.data());
        int32_t length = int32_t(c.text.size());
        EXPECT_EQ(bool(PatternProps::isIdentifier(s, length)), c.identifier);
        // Length -1 works here because u16string data ends with a NUL and no row contains one
        // inside its text.
        EXPECT_EQ(bool(PatternProps::isIdentifier(s, -1)), c.identifier);
        // skipIdentifier returns a pointer to the first unit that does not belong. For an
        // identifier that is the end of the text; the empty string also ends there, yet
        // isIdentifier must reject it.
        EXPECT_EQ(size_t(PatternProps::skipIdentifier(s, length) - s), c.identifierLength);
    }
    EXPECT_FALSE(PatternProps::isIdentifier(nullptr, 3));
}

TEST(PatternProps, SkipAndTrimWhiteSpace) {
    const struct {
        std::u16string text;
        size_t skipped;                   // leading white space
        size_t trimStart, trimLength;
    } cases[] = {
        {u"  abc ", 2, 2, 3},
        {u"\t\n\u2028x\u2029", 3, 3, 1},
        {u"\u0085\u200Fa b\r", 2, 2, 3},
        {u"abc", 0, 0, 3},
        {u"   ", 3, 3, 0},
        {u"", 0, 0, 0},
        {u"\u00A0a\u3000", 0, 0, 3},      // Unicode spaces that are not pattern white space
    };
    for (const auto& c : cases) {
        const UChar* s = reinterpret_cast<const UChar*>(c.text.data());
        int32_t length = int32_t(c.text.size());
        EXPECT_EQ(size_t(PatternProps::skipWhiteSpace(s, length) - s), c.skipped);
        // trimWhiteSpace reads the length and overwrites it with the trimmed one, so it gets a
        // copy and is set again before the second call. Text of three spaces yields start 3 and
        // length 0: the pointer moves to the end, not back to the beginning.
        int32_t trimmed = length;
        const UChar* start = PatternProps::trimWhiteSpace(s, trimmed);
        EXPECT_EQ(size_t(start - s), c.trimStart);
        EXPECT_EQ(size_t(trimmed), c.trimLength);
        trimmed = -1;
        EXPECT_EQ(PatternProps::trimWhiteSpace(s, trimmed), start);
        EXPECT_EQ(size_t(trimmed), c.trimLength);
    }
}

}  // namespace
