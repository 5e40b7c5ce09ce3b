// Sort keys and comparison: key layout and compression, bounds, merging, the identical level,
// the never-overflow rule, and comparison agreeing with keys under attribute settings.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "bocsu.h"
#include "coll_test_util.h"
#include "sortkey.h"

namespace {

// Opens a separate collator over the shared root's image, so a test can change attributes without
// touching the const collator that root() hands out. The destructor closes it at the end of the
// scope.
struct OwnRoot {
    UCollator* coll;
    OwnRoot() {
        UErrorCode status = U_OK;
        const UCollator* r = colltest::root();
        coll = ucol_openBinary((const uint8_t*)r->image, r->image->size, nullptr, &status);
        EXPECT_EQ(status, U_OK);
    }
    ~OwnRoot() { ucol_close(coll); }
};

std::vector<uint8_t> key(const UCollator* c, const std::u16string& s) {
    // The first call, with no buffer, only measures; the length it returns includes the final zero
    // byte, so the second call fills the vector exactly.
    std::vector<uint8_t> k(ucol_getSortKey(c, (const UChar*)s.data(), (int32_t)s.size(), nullptr, 0));
    ucol_getSortKey(c, (const UChar*)s.data(), (int32_t)s.size(), k.data(), (int32_t)k.size());
    return k;
}

// strcmp promises only a sign, not a size, so its result is reduced to -1, 0 or 1 before it is
// compared with a collation result.
int sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

TEST(SortKey, LayoutAndCompression) {
    OwnRoot r;
    // At tertiary strength even an empty string keeps its two level separators and the terminator.
    EXPECT_EQ(key(r.coll, u""), (std::vector<uint8_t>{0x01, 0x01, 0x00}));
    // 70 common secondaries at the end of a key: one full run segment, then the rest.
    std::vector<uint8_t> k = key(r.coll, std::u16string(70, u'a'));
    // The first 0x01 ends the primaries, so the secondaries start at sep + 1. The 70 weights split
    // into 64 and 6: 0x05 + 64 is 0x45, and 0x05 + (6 - 1) is 0x0A.
    size_t sep = std::find(k.begin(), k.end(), 0x01) - k.begin();
    ASSERT_LT(sep + 2, k.size());
    EXPECT_EQ(k[sep + 1], 0x45);
    EXPECT_EQ(k[sep + 2], 0x0A);
    EXPECT_EQ(k[sep + 3], 0x01);

    // Never overflow: a short buffer gets the first bytes, the full length is returned.
    std::u16string text = u"abcd";
    std::vector<uint8_t> full = key(r.coll, text);
    uint8_t buf[8];
    // The 0xEE filling shows whether anything is written past the capacity of four bytes given
    // below.
    memset(buf, 0xEE, sizeof buf);
    EXPECT_EQ(ucol_getSortKey(r.coll, (const UChar*)text.data(), 4, buf, 4), (int32_t)full.size());
    EXPECT_EQ(memcmp(buf, full.data(), 4), 0);
    EXPECT_EQ(buf[4], 0xEE);
    // A null source with a nonzero length produces no key and the length 0.
    EXPECT_EQ(ucol_getSortKey(r.coll, nullptr, 3, buf, 8), 0);

    // With a null status the call only has to return; the checks below rely on the repeat with a
    // real one.
    ucol_setAttribute(r.coll, COLL_STRENGTH, COLL_IDENTICAL, nullptr);
    UErrorCode status = U_OK;
    ucol_setAttribute(r.coll, COLL_STRENGTH, COLL_IDENTICAL, &status);
    k = key(r.coll, u"a");
    ASSERT_GE(k.size(), 3u);
    // For one letter the identical level is a single byte, between its separator and the
    // terminator.
    EXPECT_EQ(k[k.size() - 2], 0x92);
    EXPECT_EQ(k[k.size() - 3], 0x01);
}

TEST(SortKey, IdenticalLevelRunKeepsCodePointOrder) {
    // Differences of every size class, both ways, must give increasing byte strings.
    const UChar32 points[] = {0x0, 0x61, 0x7F, 0x100, 0x3000, 0x4E00, 0x9FFF, 0xAC00,
                              0xFFFF, 0x10000, 0x20000, 0x10FFFF};
    // The encoding of c depends on the code point before it, so the order is checked separately
    // for each fixed prev.
    for (UChar32 prev : points) {
        std::vector<uint8_t> last;
        // Takes each code point below 0x400, then every 97th, which keeps the loop short while
        // still crossing the length changes.
        for (UChar32 c = 0; c <= 0x10FFFF; c += (c < 0x400 ? 1 : 97)) {
            uint8_t b[4];
            int32_t n = u_writeIdenticalLevelRunTwoChars(prev, c, b);
            std::vector<uint8_t> cur(b, b + n);
            // Bytes below 0x03 are kept out because 0x00 ends a key, 0x01 separates levels and
            // 0x02 separates merged keys.
            for (uint8_t x : cur) ASSERT_GE(x, 0x03);
            // Vector comparison is bytewise and unsigned, and a proper prefix counts as less, the
            // same order that sort keys need.
            ASSERT_TRUE(last.empty() || last < cur) << std::hex << prev << " " << c;
            last = cur;
        }
    }
}

TEST(SortKey, BoundsAndMerging) {
    // A hand-made key with three levels: primaries 30 31, then one secondary and one tertiary
    // weight.
    const uint8_t k[] = {0x30, 0x31, 0x01, 0x05, 0x01, 0x05, 0x00};
    uint8_t out[16];
    UErrorCode status = U_OK;
    // One level keeps 30 31 and adds 02. A key with the same primaries goes on with 01 there, so
    // it sorts below the bound.
    int32_t n = ucol_getBound(k, -1, COLL_BOUND_UPPER, 1, out, sizeof out, &status);
    EXPECT_EQ(status, U_OK);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(memcmp(out, "\x30\x31\x02\x00", 4), 0);
    // The FF FF tail also puts keys that carry further weights on the second level below the
    // bound.
    n = ucol_getBound(k, -1, COLL_BOUND_UPPER_LONG, 2, out, sizeof out, &status);
    ASSERT_EQ(n, 7);
    EXPECT_EQ(memcmp(out, "\x30\x31\x01\x05\xFF\xFF\x00", 7), 0);
    // Five levels are asked of a key that has three: a warning, and the whole key comes back.
    n = ucol_getBound(k, -1, COLL_BOUND_LOWER, 5, out, sizeof out, &status);
    EXPECT_EQ(status, U_WARN_SORT_KEY_TOO_SHORT);
    EXPECT_EQ(n, 7);
    status = U_OK;
    EXPECT_EQ(ucol_getBound(k, -1, COLL_BOUND_UPPER, 1, nullptr, 0, &status), 4);
    EXPECT_EQ(ucol_getBound(nullptr, -1, COLL_BOUND_UPPER, 1, out, 16, &status), 0);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);

    // Merging joins the keys level by level with 02 between the two parts, so a 01 b and c 01 d
    // give a 02 c 01 b 02 d.
    const uint8_t a[] = {'a', 0x01, 'b', 0x00}, c[] = {'c', 0x01, 'd', 0x00};
    EXPECT_EQ(ucol_mergeSortkeys(a, 4, c, 4, out, sizeof out), 8);
    EXPECT_EQ(memcmp(out, "a\x02" "c\x01" "b\x02" "d\x00", 8), 0);
    EXPECT_EQ(ucol_mergeSortkeys(a, 4, c, 4, out, 7), 8);
    // Levels that only one key has are copied after the merged ones, giving 4 + 6 = 10 bytes.
    const uint8_t longer[] = {'c', 0x01, 'd', 0x01, 'e', 0x00};
    EXPECT_EQ(ucol_mergeSortkeys(a, 4, longer, 6, out, sizeof out), 10);
    EXPECT_EQ(memcmp(out, "a\x02" "c\x01" "b\x02" "d\x01" "e\x00", 10), 0);
    const uint8_t unterminated[] = {'a', 0x01};
    // A key without its zero byte is rejected; the 0x55 makes the zero written to the output
    // visible.
    out[0] = 0x55;
    EXPECT_EQ(ucol_mergeSortkeys(unterminated, 2, c, 4, out, sizeof out), 0);
    EXPECT_EQ(out[0], 0x00);
}

// One comparison under one attribute. The strength is applied after the attribute, so rows naming
// COLL_STRENGTH with COLL_DEFAULT run simply at the strength given last.
struct OrderCase {
    const char16_t* a;
    const char16_t* b;
    UColAttribute attr;
    UColAttributeValue value;
    UColAttributeValue strength;
    int expected;
};

const OrderCase kOrder[] = {
    {u"ab\u0301", u"ab\u0300", COLL_STRENGTH, COLL_DEFAULT, COLL_TERTIARY, -1},
    {u"abc", u"abc", COLL_STRENGTH, COLL_DEFAULT, COLL_TERTIARY, 0},
    {u"cote", u"c\u00F4te", COLL_FRENCH_SECONDARY, COLL_ON, COLL_TERTIARY, -1},
    {u"c\u00F4te", u"cot\u00E9", COLL_FRENCH_SECONDARY, COLL_ON, COLL_TERTIARY, -1},
    {u"cot\u00E9", u"c\u00F4t\u00E9", COLL_FRENCH_SECONDARY, COLL_ON, COLL_TERTIARY, -1},
    {u"c\u00F4te", u"cot\u00E9", COLL_FRENCH_SECONDARY, COLL_OFF, COLL_TERTIARY, 1},
    {u"ab", u"a-b", COLL_ALTERNATE_HANDLING, COLL_SHIFTED, COLL_TERTIARY, 0},
    {u"ab", u"a-b", COLL_ALTERNATE_HANDLING, COLL_SHIFTED, COLL_QUATERNARY, 1},
    {u"ab", u"a-b", COLL_ALTERNATE_HANDLING, COLL_NON_IGNORABLE, COLL_PRIMARY, 1},
    {u"\u00E5", u"a\u030A", COLL_NORMALIZATION_MODE, COLL_ON, COLL_IDENTICAL, 0},
    {u"a", u"A", COLL_CASE_FIRST, COLL_UPPER_FIRST, COLL_TERTIARY, 1},
    {u"a", u"A", COLL_CASE_FIRST, COLL_LOWER_FIRST, COLL_TERTIARY, -1},
    {u"a", u"A", COLL_CASE_LEVEL, COLL_ON, COLL_PRIMARY, -1},
    {u"a", u"\u00E1", COLL_CASE_LEVEL, COLL_ON, COLL_PRIMARY, 0},
    {u"a2", u"a10", COLL_NUMERIC_COLLATION, COLL_ON, COLL_TERTIARY, -1},
    {u"a2", u"a10", COLL_NUMERIC_COLLATION, COLL_OFF, COLL_TERTIARY, 1},
    {u"\uAC00", u"\u1100\u1161", COLL_NORMALIZATION_MODE, COLL_ON, COLL_TERTIARY, 0},
    {u"\U00020000", u"\u4E00", COLL_STRENGTH, COLL_DEFAULT, COLL_TERTIARY, 1},
};

TEST(Compare, PairsUnderAttributesAgreeWithKeys) {
    for (const OrderCase& c : kOrder) {
        // A fresh collator for each row keeps one row's attributes out of the next.
        OwnRoot r;
        UErrorCode status = U_OK;
        ucol_setAttribute(r.coll, c.attr, c.value, &status);
        ucol_setAttribute(r.coll, COLL_STRENGTH, c.strength, &status);
        ASSERT_EQ(status, U_OK);
        std::u16string as(c.a), b(c.b);
        int got = ucol_strcoll(r.coll, (const UChar*)as.data(), (int32_t)as.size(), (const UChar*)b.data(),
                               (int32_t)b.size());
        EXPECT_EQ(got, c.expected) << colltest::hex(as) << " / " << colltest::hex(b);
        // strcmp can be used because a key has no zero byte before its terminator. Keys must give
        // the same order as the direct comparison.
        EXPECT_EQ(sign(strcmp((const char*)key(r.coll, as).data(), (const char*)key(r.coll, b).data())), got);
        EXPECT_EQ(ucol_strcoll(r.coll, (const UChar*)b.data(), (int32_t)b.size(), (const UChar*)as.data(),
                               (int32_t)as.size()),
                  -got);
    }
}

TEST(Compare, PointersAndLengths) {
    OwnRoot r;
    const UChar abc[] = {'a', 'b', 'c', 0};
    // ucol_strcoll has no status to report through, so a null string with a nonzero length reads
    // as equal.
    EXPECT_EQ(ucol_strcoll(r.coll, nullptr, 3, abc, 3), COLL_EQUAL);
    EXPECT_EQ(ucol_strcoll(r.coll, abc, 3, abc, -1), COLL_EQUAL);
    // A length of -1 means zero-terminated, so this compares "ab" with "abc", and the prefix sorts
    // first.
    EXPECT_EQ(ucol_strcoll(r.coll, abc, 2, abc, -1), COLL_LESS);
    EXPECT_TRUE(ucol_greater(r.coll, abc, -1, abc, 2));
    EXPECT_TRUE(ucol_greaterOrEqual(r.coll, abc, -1, abc, 3));
    EXPECT_TRUE(ucol_equal(r.coll, abc, 3, abc, -1));
    // Same pointer, different lengths: the strings are read.
    EXPECT_EQ(ucol_strcoll(r.coll, abc, 1, abc, 3), COLL_LESS);
}

}  // namespace
