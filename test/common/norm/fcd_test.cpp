// The FCD table as collation reads it: values of chosen units, every code point against the
// decompositions, the lead-surrogate rule, and the inline readers over text.
#include <gtest/gtest.h>

#include "norm_test_util.h"
#include "normalizer2.h"
#include "unorm.h"

using orv::Normalizer2;
using orv::UnicodeString;

namespace {

const uint16_t* table() {
    UErrorCode status = U_OK;
    const uint16_t* t = unorm_getFCDTrieIndex(&status);
    EXPECT_EQ(status, U_OK);
    return t;
}

uint16_t fcdOf(UChar32 c) {
    const uint16_t* t = table();
    if (c <= 0xFFFF) return unorm_getFCD16(t, (UChar)c);
    return unorm_getFCD16FromSurrogatePair(t, unorm_getFCD16(t, U16_LEAD(c)), U16_TRAIL(c));
}

TEST(FCDTable, ValuesOfChosenCharacters) {
    const struct {
        UChar32 c;
        uint16_t value;
    } cases[] = {
        {0x41, 0x0000},     // a starter without decomposition
        {0xC0, 0x00E6},     // A + grave: lead 0, trail 230
        {0x301, 0xE6E6},    // a lone mark
        {0x344, 0xE6E6},    // two marks of class 230
        {0xF73, 0x8182},    // 0F71 (129) + 0F72 (130)
        {0x1E69, 0x00E6},   // s + dot below (220) + dot above (230)
        {0xAC00, 0x0000},   // Hangul: all jamo are starters
        {0xD7A3, 0x0000},
        {0x1D165, 0xD8D8},  // a supplementary mark (216)
        {0x1D15E, 0x00D8},  // 1D157 + 1D165
        {0x110BA, 0x0707},  // Kaithi nukta
        {0xDC00, 0x0000},   // a trail unit alone
        {0x10FFFF, 0x0000},
    };
    for (const auto& c : cases) EXPECT_EQ(fcdOf(c.c), c.value) << std::hex << c.c;
    // Lead units: non-zero exactly when one of their supplementary code points has a value.
    EXPECT_NE(unorm_getFCD16(table(), 0xD834), 0);  // U+1D000..1D3FF, musical symbols
    EXPECT_NE(unorm_getFCD16(table(), 0xD800), 0);  // U+101FD, U+102E0, ...
    EXPECT_EQ(unorm_getFCD16(table(), 0xD840), 0);  // U+20000..203FF, ideographs
    EXPECT_EQ(unorm_getFCD16FromSurrogatePair(table(), 0, 0xDD65), 0);

    UErrorCode failed = U_ERR_INVALID_STATE;
    EXPECT_EQ(unorm_getFCDTrieIndex(&failed), nullptr);
    EXPECT_EQ(unorm_getFCDTrieIndex(nullptr), nullptr);
}

TEST(FCDTable, EveryCodePointMatchesItsDecomposition) {
    UErrorCode status = U_OK;
    const Normalizer2* nfd = Normalizer2::getNFDInstance(status);
    const uint16_t* t = table();
    int failures = 0;
    for (UChar32 c = 0; c <= 0x10FFFF && failures < 10; ++c) {
        if (c == 0xD800) c = 0xE000;
        UnicodeString d;
        if (!nfd->getDecomposition(c, d)) d.setTo(c);
        uint16_t want = (uint16_t)(nfd->getCombiningClass(d.char32At(0)) << 8 |
                                   nfd->getCombiningClass(d.char32At(d.length() - 1)));
        if (fcdOf(c) != want) {
            ADD_FAILURE() << "U+" << std::hex << c << ": " << fcdOf(c) << " instead of " << want;
            ++failures;
        }
    }
    for (UChar lead = 0xD800; lead < 0xDC00; ++lead) {
        bool any = false;
        for (UChar trail = 0xDC00; trail < 0xE000 && !any; ++trail) {
            any = unorm_getFCD16FromSurrogatePair(t, unorm_getFCD16(t, lead), trail) != 0;
        }
        EXPECT_EQ(unorm_getFCD16(t, lead) != 0, any) << std::hex << lead;
    }
}

TEST(FCDTable, ReadersStepOverPairsAndLoneSurrogates) {
    const UChar text[] = {0x61, 0x301, 0xD834, 0xDD65, 0xD834, 0x62, 0xDD65, 0xC0};
    const uint16_t expected[] = {0, 0xE6E6, 0xD8D8, 0, 0, 0, 0x00E6};
    const uint16_t* t = table();
    const UChar* p = text;
    const UChar* limit = text + 8;
    for (uint16_t v : expected) {
        ASSERT_LT(p, limit);
        EXPECT_EQ(unorm_nextFCD16(t, &p, limit), v) << (p - text);
    }
    EXPECT_EQ(p, limit);
    for (int i = 6; i >= 0; --i) {
        ASSERT_GT(p, text);
        EXPECT_EQ(unorm_prevFCD16(t, text, &p), expected[i]) << i;
    }
    EXPECT_EQ(p, text);
    // A lead at the very end has no pair to read.
    const UChar lead[] = {0xD834};
    p = lead;
    EXPECT_EQ(unorm_nextFCD16(t, &p, lead + 1), 0);
}

}  // namespace
