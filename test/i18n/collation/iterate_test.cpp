// Collation element iteration over the root and small tailorings: both directions agree,
// offsets map back into the text, and the special cases (numbers, Hangul, implicit weights,
// contractions, prefixes, normalisation) give the CEs they should.
#include "coll_test_util.h"

#include "coleitr.h"
#include "uchar.h"

using namespace colltest;

namespace {

// A private root collator whose attributes a test may change.
struct OwnRoot {
    UCollator* coll;
    OwnRoot() {
        UErrorCode status = U_OK;
        const UCollator* r = root();
        coll = ucol_openBinary((const uint8_t*)r->image, r->image->size, nullptr, &status);
        EXPECT_EQ(status, U_OK);
    }
    ~OwnRoot() { ucol_close(coll); }
};

TEST(Iterate, BackwardsIsForwardsReversedAndOffsetsMapIntoTheText) {
    static const char16_t* const kTexts[] = {
        u"", u"abc", u"A\u00C5b", u"\uAC00\uAC01\uD7A3x", u"L\u00B7l\u00B7a\u00B7", u"\u0E40\u0E01\u0E01\u0E40",
        u"12a0034", u"\u4E00\u9FFF\U00020000\U000323AF", u"\U000E0080\U0010FFFF", u"\xD800" u"a\xDC00",
        u"a\u0301\u0323b", u"\u0627\u0653\u0627", u"\uFFFF\uFFFE\uFDD0", u"\u0FB2\u0F71\u0F80\u0F81",
        u"\U00011347\U0001133E", u"\u00C0\u0323\u0301\u1E00"};
    const UCollator* r = root();
    for (const char16_t* t : kTexts) {
        std::u16string text(t);
        std::vector<int32_t> fo, bo;
        UErrorCode status = U_OK;
        std::vector<uint32_t> f = forward(r, text, &status, &fo);
        std::vector<uint32_t> b = backward(r, text, &status, &bo);
        EXPECT_EQ(status, U_OK) << hex(text);
        EXPECT_EQ(hex(f), hex(b)) << hex(text);
        for (size_t i = 0; i < fo.size(); ++i) {
            EXPECT_GE(fo[i], 0);
            EXPECT_LE(fo[i], (int32_t)text.size());
            if (i > 0) {
                EXPECT_GE(fo[i], fo[i - 1]) << hex(text);
            }
        }
        for (size_t i = 0; i < bo.size(); ++i) {
            EXPECT_GE(bo[i], 0);
            EXPECT_LE(bo[i], (int32_t)text.size());
            if (i > 0) {
                EXPECT_GE(bo[i], bo[i - 1]) << hex(text);
            }
        }
    }
}

TEST(Iterate, OffsetsOfAnExpansion) {
    // U+00C5 expands to two CEs; both report the character.
    std::vector<int32_t> fo, bo;
    forward(root(), u"a\u00C5b", nullptr, &fo);
    backward(root(), u"a\u00C5b", nullptr, &bo);
    EXPECT_EQ(fo, (std::vector<int32_t>{1, 2, 2, 3}));
    EXPECT_EQ(bo, (std::vector<int32_t>{0, 1, 1, 2}));
}

TEST(Iterate, NumericCollation) {
    OwnRoot own;
    UErrorCode status = U_OK;
    ucol_setAttribute(own.coll, COLL_NUMERIC_COLLATION, COLL_ON, &status);
    ASSERT_EQ(status, U_OK);
    const struct {
        const char16_t* text;
        std::vector<uint32_t> ces;
    } kCases[] = {
        {u"0012", {0x12810505, 0x1D0000C0}},
        {u"12", {0x12810505, 0x1D0000C0}},
        {u"100", {0x12820505, 0x070000C0}},
        {u"000", {0x12810505, 0x050000C0}},
        // pairs 01 23 45: bytes 8, 52, 96, the last one less 1
        {u"12345", {0x12830505, 0x083400C0, 0x5F0000C0}},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(hex(forward(own.coll, c.text)), hex(c.ces)) << hex(std::u16string(c.text));
        EXPECT_EQ(hex(backward(own.coll, c.text)), hex(c.ces)) << hex(std::u16string(c.text));
    }
    // Runs longer than 254 digits are cut where reading forwards cuts them.
    std::u16string longRun(600, u'7');
    longRun += u"x";
    EXPECT_EQ(hex(forward(own.coll, longRun)), hex(backward(own.coll, longRun)));
    EXPECT_EQ(forward(own.coll, longRun).size(), forward(own.coll, std::u16string(600, u'7')).size() + 1);
}

TEST(Iterate, ImplicitWeights) {
    EXPECT_EQ(uprv_uca_getImplicitPrimary(0x4E00), 0xE0040600u);
    EXPECT_EQ(hex(forward(root(), u"\u4E00")), hex(std::vector<uint32_t>{0xE0040505, 0x060000C0}));
    // Han first: the core block, the compatibility ideographs, Extension A, then the
    // supplementary ideographs (Extension H of Unicode 15 included), then everything else.
    const UChar32 kAscending[] = {0x4E00, 0x9FFF, 0xFA0E, 0xFA29, 0x3400, 0x4DBF, 0x20000, 0x3134A, 0x323AF,
                                  0x0378, 0xFA2F, 0xE0080, 0x10FFFF};
    for (size_t i = 1; i < sizeof kAscending / sizeof kAscending[0]; ++i) {
        EXPECT_LT(uprv_uca_getImplicitPrimary(kAscending[i - 1]), uprv_uca_getImplicitPrimary(kAscending[i]))
            << std::hex << kAscending[i];
    }
    for (UChar32 c : {0x0, 0x41, 0x3400, 0x4E00, 0xFA0E, 0xFFFF, 0x20000, 0x2B739, 0x323AF, 0xE0080, 0x10FFFF}) {
        int32_t raw = uprv_uca_getRawFromCodePoint(c);
        EXPECT_EQ(uprv_uca_getCodePointFromRaw(raw), c);
        EXPECT_EQ(uprv_uca_getRawFromImplicit(uprv_uca_getImplicitFromRaw(raw)), raw);
    }
    // Not produced by any code point: odd third byte under E0, bad bytes, raw values past the end.
    EXPECT_EQ(uprv_uca_getRawFromImplicit(0xE0040700), -1);
    EXPECT_EQ(uprv_uca_getRawFromImplicit(0xE0030600), -1);
    EXPECT_EQ(uprv_uca_getRawFromImplicit(0xE4FEFEE4), -1);
    EXPECT_EQ(uprv_uca_getCodePointFromRaw(0x20000 + 0xA6E0 + 1), -1);  // U+2A6E0 is no ideograph
}

TEST(Iterate, PreviousRightAfterOpeningStartsAtTheEnd) {
    UErrorCode status = U_OK;
    const UChar text[] = {u'a', u'b', 0};
    UCollationElements* e = ucol_openElements(root(), text, -1, &status);
    EXPECT_EQ((uint32_t)ucol_previous(e, &status), 0x2C000505u);
    EXPECT_EQ(ucol_getOffset(e), 1);
    EXPECT_EQ((uint32_t)ucol_previous(e, &status), 0x2A000505u);
    EXPECT_EQ(ucol_previous(e, &status), COLL_NULLORDER);
    ucol_reset(e);
    EXPECT_EQ((uint32_t)ucol_next(e, &status), 0x2A000505u);
    ucol_setOffset(e, 99, &status);  // clamped to the end
    EXPECT_EQ(ucol_next(e, &status), COLL_NULLORDER);
    ucol_setOffset(e, 1, &status);
    EXPECT_EQ((uint32_t)ucol_next(e, &status), 0x2C000505u);
    UErrorCode failed = U_ERR_INTERNAL;
    EXPECT_EQ(ucol_next(e, &failed), COLL_NULLORDER);
    ucol_closeElements(e);
    EXPECT_EQ(status, U_OK);
}

TEST(Iterate, MaxExpansion) {
    UErrorCode status = U_OK;
    UCollationElements* e = ucol_openElements(root(), nullptr, 0, &status);
    // The last CE of U+00C5 ends an expansion of two; a continuation that ends none counts 2.
    EXPECT_GE(ucol_getMaxExpansion(e, 0x00009805), 2);
    EXPECT_EQ(ucol_getMaxExpansion(e, 0x7F7F00C0), 2);
    EXPECT_EQ(ucol_getMaxExpansion(e, 0x2A000505), 1);
    ucol_closeElements(e);
}

TEST(Iterate, Hangul) {
    // A syllable is its jamo: LV and LVT.
    EXPECT_EQ(hex(forward(root(), u"\uAC00")), hex(forward(root(), u"\u1100\u1161")));
    EXPECT_EQ(hex(forward(root(), u"\uAC01")), hex(forward(root(), u"\u1100\u1161\u11A8")));
}

TEST(Iterate, Normalization) {
    OwnRoot own;
    UErrorCode status = U_OK;
    ucol_setAttribute(own.coll, COLL_NORMALIZATION_MODE, COLL_ON, &status);
    ASSERT_EQ(status, U_OK);
    // Marks out of canonical order are reordered; precomposed and decomposed text agree.
    EXPECT_EQ(hex(forward(own.coll, u"a\u0301\u0323")), hex(forward(own.coll, u"a\u0323\u0301")));
    EXPECT_EQ(hex(backward(own.coll, u"a\u0301\u0323x")), hex(forward(own.coll, u"a\u0323\u0301x")));
    EXPECT_EQ(hex(forward(own.coll, u"\u1EA1\u0301")), hex(forward(own.coll, u"a\u0323\u0301")));
    EXPECT_EQ(hex(forward(own.coll, u"\u00E1")), hex(forward(own.coll, u"a\u0301")));
    // A NUL inside a segment that is normalised is a character like any other.
    const std::u16string withNul(u"\0\u0F80\u0F71", 3);
    EXPECT_EQ(hex(backward(own.coll, withNul)), hex(forward(own.coll, withNul)));
    EXPECT_EQ(forward(own.coll, withNul).size(), forward(own.coll, std::u16string(u"\u0F71\u0F80")).size() + 1);
    // Without normalisation the order of the marks stays.
    EXPECT_NE(hex(forward(root(), u"a\u0301\u0323")), hex(forward(root(), u"a\u0323\u0301")));
}

TEST(Iterate, Tailorings) {
    const UCollator* r = root();
    const uint32_t kCH = 0x2C800505, kCombined = 0x2D800505;
    Tailoring t(r, {{u"ch", {kCH}, u""}, {u"a\u0301", {kCombined}, u""}, {u"x", {0xF3000000}, u""}});
    ASSERT_NE(t.coll, nullptr);
    const uint32_t c = forward(r, u"c")[0], x = forward(r, u"y")[0];
    const struct {
        const char16_t* text;
        std::vector<uint32_t> ces;
    } kCases[] = {
        {u"ch", {kCH}},
        {u"c", {c}},
        {u"cy", {c, x}},
        {u"chch", {kCH, kCH}},
        // A contraction with a mark continues across a mark of a lower class.
        {u"a\u0323\u0301", {kCombined, forward(r, u"\u0323")[0]}},
    };
    for (const auto& k : kCases) {
        EXPECT_EQ(hex(forward(t.coll, k.text)), hex(k.ces)) << hex(std::u16string(k.text));
        EXPECT_EQ(hex(backward(t.coll, k.text)), hex(k.ces)) << hex(std::u16string(k.text));
    }
    // The root answers what the tailoring does not map.
    EXPECT_EQ(hex(forward(t.coll, u"b\u4E00")), hex(forward(r, u"b\u4E00")));
    // A CE with the Thai tag is an internal error: CE 0.
    UErrorCode status = U_OK;
    std::vector<uint32_t> ces = forward(t.coll, u"x", &status);
    EXPECT_EQ(status, U_ERR_INTERNAL);
    ASSERT_FALSE(ces.empty());
    EXPECT_EQ(ces[0], 0u);
}

TEST(Iterate, Prefixes) {
    const UCollator* r = root();
    const uint32_t kAfterAB = 0x31800505, kAfterB = 0x31900505;
    Tailoring t(r, {{u"c", {kAfterAB}, u"ab"}, {u"c", {kAfterB}, u"b"}});
    const uint32_t c = forward(r, u"c")[0];
    const struct {
        const char16_t* text;
        uint32_t last;
    } kCases[] = {{u"abc", kAfterAB}, {u"xbc", kAfterB}, {u"bc", kAfterB}, {u"c", c}, {u"ac", c}};
    for (const auto& k : kCases) {
        std::vector<uint32_t> f = forward(t.coll, k.text);
        ASSERT_FALSE(f.empty());
        EXPECT_EQ(f.back(), k.last) << hex(std::u16string(k.text));
        EXPECT_EQ(hex(backward(t.coll, k.text)), hex(f));
    }
}

TEST(Iterate, CollationElementIterator) {
    using orv::CollationElementIterator;
    UErrorCode status = U_OK;
    CollationElementIterator it(orv::UnicodeString(u"ab"), root(), status);
    ASSERT_EQ(status, U_OK);
    CollationElementIterator copy(it);
    EXPECT_TRUE(copy == it);
    EXPECT_EQ((uint32_t)it.next(status), 0x2A000505u);
    EXPECT_FALSE(copy == it);
    copy = it;
    EXPECT_TRUE(copy == it);
    EXPECT_EQ((uint32_t)copy.next(status), 0x2C000505u);
    EXPECT_EQ(copy.next(status), CollationElementIterator::NULLORDER);
    it.setText(orv::UnicodeString(u"\u00C5"), status);
    EXPECT_EQ((uint32_t)it.previous(status), 0x00009805u);
    EXPECT_EQ(it.getOffset(), 0);
    EXPECT_EQ(it.strengthOrder((int32_t)0x2A00059C), (int32_t)0x2A00059C);
    EXPECT_EQ(CollationElementIterator::primaryOrder((int32_t)0x2A00059C), 0x2A00);
    EXPECT_EQ(status, U_OK);
}

}  // namespace
