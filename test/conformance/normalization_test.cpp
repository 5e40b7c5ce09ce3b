// NormalizationTest.txt in full: every line for NFC, NFD, NFKC and NFKD as the file states them,
// the FCD form by its definition (canonically equivalent and FCD), the checks agreeing with the
// results, and the invariant of part 1: every code point not listed there normalises to itself.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../common/norm/norm_test_util.h"
#include "normalizer2.h"

using orv::Normalizer2;
using orv::Normalizer2Factory;
using orv::UnicodeString;

namespace {

// One data line of the test file. The array holds the five columns in file order: c[0] is the
// source and c[1] to c[4] are its NFC, NFD, NFKC and NFKD forms.
struct TestLine {
    int number;
    UnicodeString c[5];
};

// The parsed file. A non-empty error means that parsing stopped early and lines and part1 may be
// incomplete, so SetUp checks it before anything else.
struct TestFile {
    std::vector<TestLine> lines;
    std::set<UChar32> part1;
    std::string error;
};

// Parses on the first call, in the initialiser of a function-local static, and hands every test
// the same constant copy. ASSERT macros do not work in a function that returns a value, so
// failures travel in the error member.
const TestFile& testFile() {
    static const TestFile file = [] {
        TestFile f;
        std::ifstream in(ORV_BUILD_DIR "/test-data/NormalizationTest.txt");
        if (!in) {
            f.error = "cannot open " ORV_BUILD_DIR "/test-data/NormalizationTest.txt";
            return f;
        }
        std::string line;
        int number = 0;
        bool inPart1 = false;
        while (std::getline(in, line)) {
            ++number;
            if (line.empty() || line[0] == '#') continue;
            if (line[0] == '@') {
                // Any other header turns the flag off again, so only sources between @Part1 and
                // the next header are collected in part1.
                inPart1 = line.compare(0, 6, "@Part1") == 0;
                continue;
            }
            TestLine t;
            t.number = number;
            std::istringstream fields(line.substr(0, line.find('#')));
            for (int k = 0; k < 5; ++k) {
                std::string field;
                if (!std::getline(fields, field, ';')) {
                    f.error = "line " + std::to_string(number) + ": fewer than five fields";
                    return f;
                }
                // A field is a list of hex code points separated by spaces. Appending a UChar32
                // stores a surrogate pair for one above U+FFFF.
                std::istringstream cps(field);
                std::string hex;
                while (cps >> hex) t.c[k].append((UChar32)std::stoul(hex, nullptr, 16));
            }
            // Part 1 has a single character as the source of each line, so its first code point
            // stands for the whole column.
            if (inPart1) f.part1.insert(t.c[0].char32At(0));
            f.lines.push_back(t);
        }
        return f;
    }();
    return file;
}

class NormalizationTestFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(testFile().error, "");
        // Keeps a truncated or empty file from passing with hardly any lines checked.
        ASSERT_GT(testFile().lines.size(), 10000u);
        UErrorCode status = U_OK;
        nfc = Normalizer2::getNFCInstance(status);
        nfd = Normalizer2::getNFDInstance(status);
        nfkc = Normalizer2::getNFKCInstance(status);
        nfkd = Normalizer2::getNFKDInstance(status);
        fcd = Normalizer2Factory::getFCDInstance(status);
        ASSERT_EQ(status, U_OK);
    }

    // The result of n on s, and every check on the way agreeing with it.
    UnicodeString run(const Normalizer2* n, const UnicodeString& s) {
        UErrorCode status = U_OK;
        UnicodeString out = n->normalize(s, status);
        EXPECT_EQ(status, U_OK);
        UBool normalized = n->isNormalized(s, status);
        UNormalizationCheckResult qc = n->quickCheck(s, status);
        int32_t span = n->spanQuickCheckYes(s, status);
        EXPECT_EQ(status, U_OK);
        EXPECT_EQ(normalized, out == s) << codePoints(s);
        // quickCheck may answer UNORM_MAYBE in either case, so only the definite wrong answer is a
        // failure, unlike isNormalized, which has to be exact.
        if (out == s) {
            EXPECT_NE(qc, UNORM_NO) << codePoints(s);
        } else {
            EXPECT_NE(qc, UNORM_YES) << codePoints(s);
        }
        // The prefix that passes the check plus the normalised rest is the normalised whole.
        UnicodeString joined(s, 0, span);
        // When the span covers all of s, the second string is empty and joined must come back
        // unchanged.
        EXPECT_EQ(n->normalizeSecondAndAppend(joined, UnicodeString(s, span), status), out) << codePoints(s);
        return out;
    }

    const Normalizer2 *nfc, *nfd, *nfkc, *nfkd, *fcd;
};

TEST_F(NormalizationTestFile, EveryLineInEveryForm) {
    int failures = 0;
    for (const TestLine& t : testFile().lines) {
        const UnicodeString* c = t.c;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(run(nfc, c[k]), c[1]) << "line " << t.number << " NFC of c" << k + 1;
            EXPECT_EQ(run(nfd, c[k]), c[2]) << "line " << t.number << " NFD of c" << k + 1;
        }
        // The last two columns are compatibility forms, so their NFC and NFD are the NFKC and NFKD
        // columns, not c[1] and c[2].
        for (int k = 3; k < 5; ++k) {
            EXPECT_EQ(run(nfc, c[k]), c[3]) << "line " << t.number << " NFC of c" << k + 1;
            EXPECT_EQ(run(nfd, c[k]), c[4]) << "line " << t.number << " NFD of c" << k + 1;
        }
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(run(nfkc, c[k]), c[3]) << "line " << t.number << " NFKC of c" << k + 1;
            EXPECT_EQ(run(nfkd, c[k]), c[4]) << "line " << t.number << " NFKD of c" << k + 1;
            // FCD is not a unique form and has no column to compare with, so the result is checked
            // by being FCD and by having the NFD that its column's group requires.
            UnicodeString f = run(fcd, c[k]);
            UErrorCode status = U_OK;
            EXPECT_TRUE(fcd->isNormalized(f, status)) << "line " << t.number << " FCD of c" << k + 1;
            EXPECT_EQ(nfd->normalize(f, status), c[k < 3 ? 2 : 4]) << "line " << t.number << " FCD of c" << k + 1;
        }
        // NFD text is always FCD and left alone.
        EXPECT_EQ(run(fcd, c[2]), c[2]) << "line " << t.number;
        // HasFailure stays true once anything has failed, so from the first failing line on every
        // line counts, and the loop ends at the 21st.
        if (::testing::Test::HasFailure() && ++failures > 20) break;
    }
}

TEST_F(NormalizationTestFile, CodePointsNotInPart1AreUnchanged) {
    const std::set<UChar32>& listed = testFile().part1;
    ASSERT_GT(listed.size(), 1000u);
    const Normalizer2* forms[] = {nfc, nfd, nfkc, nfkd, fcd};
    UErrorCode status = U_OK;
    int failures = 0;
    for (UChar32 c = 0; c <= 0x10FFFF && failures < 20; ++c) {
        // Jumps over the surrogates, U+D800 to U+DFFF, which are not characters on their own.
        if (c == 0xD800) c = 0xE000;
        if (listed.count(c)) continue;
        UnicodeString s(c);
        for (const Normalizer2* n : forms) {
            if (n->normalize(s, status) != s || !n->isNormalized(s, status)) {
                ADD_FAILURE() << "U+" << std::hex << c << " changes";
                ++failures;
            }
        }
    }
    // The status is not reset in the loop, so an error from any code point is still there to be
    // seen.
    EXPECT_EQ(status, U_OK);
}

}  // namespace
