// The UCD's grapheme-cluster, word and sentence boundary test files, every line: forward and backward
// iteration, and following / preceding / isBoundary from a fresh cache at every offset; over
// the UTF-16 string and over a UTF-8 UText, whose positions are byte offsets.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "brkiter.h"
#include "locid.h"
#include "utext.h"

using orv::BreakIterator;
using orv::UnicodeString;

namespace {

// Holds one test line in two encodings. Both boundary lists describe the same breaks in the same
// order, but count different units: a lone U+00E9 has boundaries 0 and 1 in UTF-16, 0 and 2 in
// UTF-8.
struct Case {
    int line;
    UnicodeString text;
    std::vector<int32_t> boundaries;  // UTF-16 offsets
    std::string utf8;
    std::vector<int32_t> utf8Boundaries;
};

// The lead byte carries the sequence length and the top bits, and each following byte carries six
// more bits. U+0308 gives 0xCC 0x88. Encoding by hand keeps the expected byte offsets independent
// of the library's own converter.
void appendUtf8(std::string& s, UChar32 c) {
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xF0 | (c >> 18));
        s += char(0x80 | ((c >> 12) & 0x3F));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
}

// Lines look like "÷ 0001 × 0308 ÷ 000D ÷\t# comment".
std::vector<Case> readCases(const std::string& path) {
    std::ifstream in(path);
    std::vector<Case> cases;
    std::string line;
    // Counts skipped lines too, so the number in a failure message matches the line in the data
    // file.
    for (int number = 1; std::getline(in, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream tokens(line);
        Case c{number, UnicodeString(), {}, std::string(), {}};
        std::string token;
        bool any = false;
        while (tokens >> token) {
            any = true;
            if (token == "\xC3\xB7") {  // ÷
                // A boundary lies before the next code point, so the length built up so far is its
                // offset. "÷ 0001 × 0308 ÷" records 0 and 2 in UTF-16, 0 and 3 in bytes.
                c.boundaries.push_back(c.text.length());
                c.utf8Boundaries.push_back(int32_t(c.utf8.size()));
            } else if (token != "\xC3\x97") {  // not ×: a code point
                auto cp = static_cast<UChar32>(std::stoul(token, nullptr, 16));
                c.text.append(cp);
                appendUtf8(c.utf8, cp);
            }
        }
        if (any) cases.push_back(c);
    }
    return cases;
}

std::string where(const Case& c) { return "line " + std::to_string(c.line); }

// Checks one line over the iterator's current text; reset puts that text in again (which
// empties the boundary cache).
template <typename Reset>
void checkCase(BreakIterator& bi, const Case& c, const std::vector<int32_t>& expected, int32_t length,
               Reset reset) {
    reset();
    // first() and last() supply the opening boundary themselves, since next() and previous()
    // return only the ones after it.
    std::vector<int32_t> forward{bi.first()};
    for (int32_t b = bi.next(); b != BreakIterator::DONE; b = bi.next()) forward.push_back(b);
    ASSERT_EQ(forward, expected) << where(c);

    std::vector<int32_t> backward{bi.last()};
    for (int32_t b = bi.previous(); b != BreakIterator::DONE; b = bi.previous()) backward.push_back(b);
    std::reverse(backward.begin(), backward.end());
    ASSERT_EQ(backward, expected) << where(c);

    // Goes one step beyond both ends and also through offsets inside surrogate pairs or multi-byte
    // sequences, where no boundary can be.
    for (int32_t offset = -1; offset <= length + 1; ++offset) {
        // upper_bound finds the first boundary after the offset, and the entry before lower_bound
        // is the last one strictly below it. With boundaries 0, 2, 3 and offset 2 that gives 3 and
        // 0.
        auto after = std::upper_bound(expected.begin(), expected.end(), offset);
        auto before = std::lower_bound(expected.begin(), expected.end(), offset);
        int32_t following = after == expected.end() ? BreakIterator::DONE : *after;
        int32_t preceding = before == expected.begin() ? BreakIterator::DONE : *(before - 1);
        bool boundary = std::binary_search(expected.begin(), expected.end(), offset);
        reset();
        ASSERT_EQ(bi.following(offset), following) << where(c) << " following " << offset;
        reset();
        ASSERT_EQ(bi.preceding(offset), preceding) << where(c) << " preceding " << offset;
        reset();
        ASSERT_EQ(bi.isBoundary(offset), boundary) << where(c) << " isBoundary " << offset;
        // A true answer must also leave the iterator on that offset. Where it goes after a false
        // answer is not checked.
        if (boundary) {
            ASSERT_EQ(bi.current(), offset) << where(c);
        }
    }
}

void checkFile(const char* file, BreakIterator* (*create)(const orv::Locale&, UErrorCode&)) {
    std::vector<Case> cases = readCases(std::string(ORV_UCD_DIR) + "/auxiliary/" + file);
    // readCases returns an empty list when the file cannot be opened, and the loop below would
    // then pass without testing anything.
    ASSERT_GT(cases.size(), 100u) << file;
    UErrorCode status = U_OK;
    std::unique_ptr<BreakIterator> bi(create(orv::Locale::getRoot(), status));
    ASSERT_TRUE(U_SUCCESS(status));
    // One iterator serves every line, so each text also has to replace what the previous one left
    // behind. A fatal assertion in checkCase returns from that function only, and the loop carries
    // on.
    for (const Case& c : cases) {
        checkCase(*bi, c, c.boundaries, c.text.length(), [&] { bi->setText(c.text); });
        // The UText reads the bytes of c.utf8 in place, so that string must stay alive and
        // unchanged while it is used. Passing nullptr makes the call allocate the UText, which is
        // closed only after the last reset has used it.
        UText* ut = utext_openUTF8(nullptr, c.utf8.data(), int64_t(c.utf8.size()), &status);
        ASSERT_TRUE(U_SUCCESS(status));
        checkCase(*bi, c, c.utf8Boundaries, int32_t(c.utf8.size()), [&] {
            bi->setText(ut, status);
            ASSERT_TRUE(U_SUCCESS(status));
        });
        utext_close(ut);
    }
}

TEST(BreakConformance, GraphemeBreakTest) { checkFile("GraphemeBreakTest.txt", BreakIterator::createCharacterInstance); }

TEST(BreakConformance, WordBreakTest) { checkFile("WordBreakTest.txt", BreakIterator::createWordInstance); }

// The factory and the data file have to be for the same kind of boundary, as checkFile has no
// means of matching them up.
TEST(BreakConformance, SentenceBreakTest) {
    checkFile("SentenceBreakTest.txt", BreakIterator::createSentenceInstance);
}

}  // namespace
