// CanonicalIterator: the equivalent strings of sources with marks of different and equal classes,
// compositions, Hangul, several segments and supplementary characters; iteration protocol and
// the limit on a segment's size.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "caniter.h"
#include "norm_test_util.h"
#include "normalizer2.h"

using orv::CanonicalIterator;
using orv::Normalizer2;
using orv::UnicodeString;

namespace {

std::set<std::string> collect(CanonicalIterator& it) {
    std::set<std::string> out;
    int count = 0;
    for (UnicodeString s = it.next(); !s.isBogus(); s = it.next()) {
        out.insert(codePoints(s));
        ++count;
    }
    EXPECT_EQ(count, (int)out.size()) << "a string came twice";
    return out;
}

TEST(CanonicalIterator, EquivalentSets) {
    const struct {
        UnicodeString source;
        std::set<std::string> expected;
    } cases[] = {
        {S({}), {""}},
        {S({0x61, 0x62}), {"0061 0062"}},
        // Two marks of different classes: both orders, each acute also as the tone mark 0341,
        // and the precomposed letters with either mark.
        {S({0x61, 0x323, 0x301}),
         {"0061 0301 0323", "0061 0323 0301", "0061 0323 0341", "0061 0341 0323", "00E1 0323", "1EA1 0301",
          "1EA1 0341"}},
        // Two marks of the same class keep their order.
        {S({0x41, 0x301, 0x301}),
         {"0041 0301 0301", "0041 0301 0341", "0041 0341 0301", "0041 0341 0341", "00C1 0301", "00C1 0341"}},
        {S({0x78, 0x307, 0x323}), {"0078 0307 0323", "0078 0323 0307", "1E8B 0323"}},
        // A ring above then an acute: A + marks, Å (twice: the letter and the Angstrom sign), Ǻ.
        {S({0x1FA}),
         {"0041 030A 0301", "0041 030A 0341", "00C5 0301", "00C5 0341", "01FA", "212B 0301", "212B 0341"}},
        {S({0xAC01}), {"1100 1161 11A8", "AC00 11A8", "AC01"}},
        {S({0x1D15E}), {"1D157 1D165", "1D15E"}},
        // Two segments: the product of their sets.
        {S({0xE9, 0x78, 0x301}),
         {"0065 0301 0078 0301", "0065 0301 0078 0341", "0065 0341 0078 0301", "0065 0341 0078 0341",
          "00E9 0078 0301", "00E9 0078 0341"}},
        // Starters inside a decomposition stay in one segment (0CCB = 0CC6 0CC2 0CD5).
        {S({0xCCB}), {"0CC6 0CC2 0CD5", "0CCA 0CD5", "0CCB"}},
    };
    UErrorCode status = U_OK;
    const Normalizer2* nfd = Normalizer2::getNFDInstance(status);
    for (const auto& c : cases) {
        status = U_OK;
        CanonicalIterator it(c.source, status);
        ASSERT_EQ(status, U_OK) << codePoints(c.source);
        EXPECT_EQ(collect(it), c.expected) << codePoints(c.source);
        // Every string is canonically equivalent to the source and the source is among them.
        it.reset();
        bool sawSource = false;
        for (UnicodeString s = it.next(); !s.isBogus(); s = it.next()) {
            EXPECT_EQ(nfd->normalize(s, status), nfd->normalize(c.source, status)) << codePoints(s);
            sawSource = sawSource || s == c.source;
        }
        EXPECT_TRUE(sawSource) << codePoints(c.source);
    }
}

TEST(CanonicalIterator, ResetSetSourceAndEnd) {
    UErrorCode status = U_OK;
    CanonicalIterator it(S({0xC5}), status);
    ASSERT_EQ(status, U_OK);
    EXPECT_EQ(it.getSource(), S({0xC5}));
    std::vector<UnicodeString> first;
    for (UnicodeString s = it.next(); !s.isBogus(); s = it.next()) first.push_back(s);
    EXPECT_EQ(first.size(), 3u);  // A + ring, Å, Angstrom sign
    EXPECT_TRUE(it.next().isBogus());  // stays at the end
    it.reset();
    for (const UnicodeString& s : first) EXPECT_EQ(it.next(), s);

    it.setSource(S({0x61}), status);
    EXPECT_EQ(it.getSource(), S({0x61}));
    EXPECT_EQ(it.next(), S({0x61}));
    EXPECT_TRUE(it.next().isBogus());

    UnicodeString bogus;
    bogus.setToBogus();
    it.setSource(bogus, status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    EXPECT_TRUE(it.next().isBogus());

    status = U_ERR_INVALID_STATE;
    CanonicalIterator failed(S({0x61}), status);
    EXPECT_TRUE(failed.next().isBogus());
}

TEST(CanonicalIterator, SegmentsWithTooManyEquivalentsAreRefused) {
    // Nine marks of nine classes: 9! orders of one segment.
    UnicodeString many = S({0x61, 0x334, 0x93C, 0x3099, 0x5B0, 0x5B1, 0x5B2, 0x5B3, 0x316, 0x301});
    UErrorCode status = U_OK;
    CanonicalIterator it(many, status);
    EXPECT_EQ(status, U_ERR_INDEX_OUT_OF_BOUNDS);
    EXPECT_TRUE(it.next().isBogus());
    // Many segments are fine: only the lists of the segments are held.
    UnicodeString long_;
    for (int i = 0; i < 12; ++i) long_.append(S({0xE9}));
    status = U_OK;
    it.setSource(long_, status);
    ASSERT_EQ(status, U_OK);
    int count = 0;
    while (!it.next().isBogus()) ++count;
    EXPECT_EQ(count, 531441);  // 3 spellings of é, twelve times
}

}  // namespace
