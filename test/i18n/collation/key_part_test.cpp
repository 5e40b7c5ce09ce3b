// The incremental key (ucol_nextSortKeyPart), CollationKey and the key hash.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "colkey.h"
#include "coll_test_util.h"
#include "sortkey.h"

namespace {

// Attributes are set on this private collator, opened from the root's image, so that the shared
// root keeps its defaults for other tests.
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

// The whole incremental key, `step` bytes a call.
std::vector<uint8_t> parts(const UCollator* coll, const std::u16string& s, int32_t step, UErrorCode* status) {
    UCharIterator it;
    uiter_setString(&it, (const UChar*)s.data(), (int32_t)s.size());
    // Two zeros mean the start of the key. Each call updates the state and the next one resumes
    // from it, so it must live across the loop.
    uint32_t state[2] = {0, 0};
    std::vector<uint8_t> out;
    for (int guard = 0; guard < 10000; ++guard) {
        // Filled with 0xEE so that the zero-fill check below cannot pass on bytes the call never
        // wrote.
        std::vector<uint8_t> buf((size_t)step, 0xEE);
        int32_t n = ucol_nextSortKeyPart(coll, &it, state, buf.data(), step, status);
        if (U_FAILURE(*status)) break;
        out.insert(out.end(), buf.begin(), buf.begin() + n);
        // A short count marks the end of the key. A key whose length is a multiple of step
        // therefore takes one more call: nine bytes at step 3 need three full calls and a fourth
        // that returns 0.
        if (n < step) {
            for (int32_t i = n; i < step; ++i) EXPECT_EQ(buf[(size_t)i], 0) << "zero fill";
            break;
        }
    }
    return out;
}

// memcmp promises only the sign of its result, while the comparison with ucol_strcoll needs
// exactly -1, 0 or 1.
int sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// Where one key is a prefix of the other, the shorter sorts first.
int compareBytes(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    int r = memcmp(a.data(), b.data(), n);
    if (r != 0) return sign(r);
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Some texts are chosen to react to a setting: a2 and a10 swap order with numeric collation, côte
// and coté with French secondaries. U+00E5 and a with U+030A are canonically equivalent.
const char16_t* const kTexts[] = {u"", u"a", u"A", u"ab", u"a-b", u"c\u00F4te", u"cot\u00E9", u"\u00E5",
                                  u"a\u030A", u"\uAC00", u"\u3042", u"\u30A2", u"\U00020000", u"a2", u"a10",
                                  u"\uFFFE", u"abcdefghijklmnopqrstuvwxyz"};

TEST(SortKeyPart, PiecesMakeOneKeyThatSortsLikeTheTexts) {
    OwnRoot r;
    const struct {
        UColAttribute attr;
        UColAttributeValue value;
        UColAttributeValue strength;
    } settings[] = {
        {COLL_STRENGTH, COLL_DEFAULT, COLL_PRIMARY},
        {COLL_STRENGTH, COLL_DEFAULT, COLL_TERTIARY},
        {COLL_FRENCH_SECONDARY, COLL_ON, COLL_SECONDARY},
        {COLL_CASE_LEVEL, COLL_ON, COLL_TERTIARY},
        {COLL_CASE_FIRST, COLL_UPPER_FIRST, COLL_TERTIARY},
        {COLL_ALTERNATE_HANDLING, COLL_SHIFTED, COLL_QUATERNARY},
        {COLL_HIRAGANA_QUATERNARY, COLL_ON, COLL_QUATERNARY},
        {COLL_NUMERIC_COLLATION, COLL_ON, COLL_IDENTICAL},
    };
    for (const auto& s : settings) {
        UErrorCode status = U_OK;
        ucol_setAttribute(r.coll, s.attr, s.value, &status);
        // Must follow the call above: in the rows whose attribute is the strength itself, the
        // later call decides.
        ucol_setAttribute(r.coll, COLL_STRENGTH, s.strength, &status);
        ASSERT_EQ(status, U_OK);
        std::vector<std::vector<uint8_t>> keys;
        for (const char16_t* t : kTexts) {
            std::u16string text(t);
            // A step of 1000 is meant to fetch the key in one piece, as the reference for the
            // smaller steps.
            std::vector<uint8_t> whole = parts(r.coll, text, 1000, &status);
            ASSERT_EQ(status, U_OK);
            ASSERT_FALSE(whole.empty());
            EXPECT_EQ(whole.back(), 0x00);
            // One byte a call forces a stop and a resumption at every position; seven puts the
            // breaks in the middle of levels and weights.
            EXPECT_EQ(parts(r.coll, text, 1, &status), whole) << colltest::hex(text);
            EXPECT_EQ(parts(r.coll, text, 7, &status), whole) << colltest::hex(text);
            keys.push_back(whole);
        }
        for (size_t i = 0; i < keys.size(); ++i) {
            // Runs over both orders of each pair and each text with itself, so reversed and equal
            // results are checked as well.
            for (size_t j = 0; j < keys.size(); ++j) {
                std::u16string a(kTexts[i]), b(kTexts[j]);
                EXPECT_EQ(compareBytes(keys[i], keys[j]),
                          ucol_strcoll(r.coll, (const UChar*)a.data(), (int32_t)a.size(), (const UChar*)b.data(),
                                       (int32_t)b.size()))
                    << s.attr << "=" << s.value << ": " << colltest::hex(a) << " / " << colltest::hex(b);
            }
        }
        // Only the row's own attribute goes back to its default; the strength is set afresh by the
        // next row.
        ucol_setAttribute(r.coll, s.attr, COLL_DEFAULT, &status);
    }
}

TEST(SortKeyPart, LayoutAndArguments) {
    OwnRoot r;
    UErrorCode status = U_OK;
    // One primary byte for a, then the secondary and tertiary commons, uncompressed.
    EXPECT_EQ(parts(r.coll, u"aa", 3, &status), (std::vector<uint8_t>{0x2A, 0x2A, 0x01, 0x05, 0x05, 0x01, 0x05, 0x05, 0x00}));
    // With no text the level separators and the terminator remain.
    EXPECT_EQ(parts(r.coll, u"", 3, &status), (std::vector<uint8_t>{0x01, 0x01, 0x00}));

    UCharIterator it;
    uiter_setString(&it, (const UChar*)u"a", 1);
    uint32_t state[2] = {0, 0};
    uint8_t buf[4];
    // Each row spoils one argument, except the last: a count of 0 is valid and returns 0 without
    // an error.
    const struct {
        const UCollator* coll;
        UCharIterator* iter;
        uint32_t* state;
        uint8_t* dest;
        int32_t count;
        UErrorCode expected;
    } bad[] = {
        {nullptr, &it, state, buf, 4, U_ERR_ILLEGAL_ARGUMENT}, {r.coll, nullptr, state, buf, 4, U_ERR_ILLEGAL_ARGUMENT},
        {r.coll, &it, nullptr, buf, 4, U_ERR_ILLEGAL_ARGUMENT}, {r.coll, &it, state, buf, -1, U_ERR_ILLEGAL_ARGUMENT},
        {r.coll, &it, state, nullptr, 4, U_ERR_ILLEGAL_ARGUMENT}, {r.coll, &it, state, buf, 0, U_OK},
    };
    for (const auto& c : bad) {
        status = U_OK;
        EXPECT_EQ(ucol_nextSortKeyPart(c.coll, c.iter, c.state, c.dest, c.count, &status), 0);
        EXPECT_EQ(status, c.expected);
    }
    // A state that no key of this text has.
    const uint32_t badStates[][2] = {{5, 0x80000001u}, {1, 0x00000001u}, {1, 0x80000005u}, {100, 0x80000003u}};
    for (const auto& st : badStates) {
        // Copied because the call takes the state by a writable pointer, while the table is const.
        uint32_t s[2] = {st[0], st[1]};
        status = U_OK;
        EXPECT_EQ(ucol_nextSortKeyPart(r.coll, &it, s, buf, 4, &status), 0);
        EXPECT_EQ(status, U_ERR_INDEX_OUT_OF_BOUNDS) << st[0] << " " << std::hex << st[1];
    }
    // A status that has already failed is left as it is, and nothing is produced.
    status = U_ERR_INTERNAL;
    EXPECT_EQ(ucol_nextSortKeyPart(r.coll, &it, state, buf, 4, &status), 0);
    EXPECT_EQ(status, U_ERR_INTERNAL);
}

TEST(CollationKeyClass, ValueSemanticsOrderAndHash) {
    const uint8_t ab[] = {0x2A, 0x2B, 0x00}, a[] = {0x2A, 0x00}, b[] = {0x2B, 0x00};
    // A null pointer with a nonzero length makes a bogus key, which is distinct from an empty one
    // although both hash to 1.
    orv::CollationKey empty, kab(ab, 3), ka(a, 2), kb(b, 2), bogus(nullptr, 5);
    EXPECT_EQ(empty.getLength(), 0);
    EXPECT_EQ(empty.hashCode(), 1);
    EXPECT_TRUE(bogus.isBogus());
    EXPECT_EQ(bogus.hashCode(), 1);
    const struct {
        const orv::CollationKey* x;
        const orv::CollationKey* y;
        UCollationResult expected;
    } order[] = {{&ka, &kab, COLL_LESS}, {&kab, &kb, COLL_LESS}, {&kb, &ka, COLL_GREATER}, {&ka, &ka, COLL_EQUAL},
                 {&empty, &ka, COLL_LESS}, {&ka, &empty, COLL_GREATER}};
    // The prefix case is settled by the terminator: 2A 00 sorts before 2A 2B 00 because 00 is less
    // than 2B at the second byte.
    for (const auto& c : order) EXPECT_EQ(c.x->compareTo(*c.y), c.expected);
    UErrorCode failed = U_ERR_INTERNAL;
    // The bytes alone would give COLL_LESS; a failed status makes the answer COLL_EQUAL.
    EXPECT_EQ(ka.compareTo(kb, failed), COLL_EQUAL);

    orv::CollationKey copy(kab);
    EXPECT_TRUE(copy == kab);
    EXPECT_FALSE(copy == ka);
    EXPECT_EQ(copy.hashCode(), kab.hashCode());
    EXPECT_EQ(kab.hashCode(), ucol_keyHashCode(ab, 3));
    EXPECT_NE(ka.hashCode(), 0);
    copy = bogus;
    EXPECT_TRUE(copy.isBogus());
    EXPECT_TRUE(copy == bogus);
    // Reset turns a bogus key into an empty one, not back into its earlier value.
    copy.reset();
    EXPECT_FALSE(copy.isBogus());
    EXPECT_TRUE(copy == empty);
    // Starts at -1 so that the 0 expected below must have been written by the call.
    int32_t n = -1;
    EXPECT_EQ(bogus.getByteArray(n), nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(kab.getDynamicClassID(), orv::CollationKey::getStaticClassID());
}

TEST(CollationKeyClass, FromCollatorMatchesSortKey) {
    OwnRoot r;
    // One key object takes a short, a long and again a short text, so it has to grow and then
    // report the smaller length without leftovers.
    const std::u16string texts[] = {u"a", std::u16string(300, u'\u4E00'), std::u16string(5, u'b')};
    orv::CollationKey key;
    for (const std::u16string& t : texts) {
        UErrorCode status = U_OK;
        orv::ucol_getCollationKey(r.coll, (const UChar*)t.data(), (int32_t)t.size(), key, status);
        ASSERT_EQ(status, U_OK);
        // The call with no buffer only measures; the vector gets that size and the second call
        // fills it.
        std::vector<uint8_t> expected(ucol_getSortKey(r.coll, (const UChar*)t.data(), (int32_t)t.size(), nullptr, 0));
        ucol_getSortKey(r.coll, (const UChar*)t.data(), (int32_t)t.size(), expected.data(), (int32_t)expected.size());
        int32_t n = 0;
        const uint8_t* bytes = key.getByteArray(n);
        // Fatal on mismatch, since the comparison below reads n bytes from both buffers.
        ASSERT_EQ(n, (int32_t)expected.size());
        EXPECT_EQ(memcmp(bytes, expected.data(), (size_t)n), 0);
    }
    UErrorCode status = U_OK;
    // A length of -1 means the text ends at its NUL.
    orv::ucol_getCollationKey(r.coll, (const UChar*)u"abc", -1, key, status);
    EXPECT_EQ(key.getLength(), ucol_getSortKey(r.coll, (const UChar*)u"abc", -1, nullptr, 0));
    // An explicit length of 0 gives a key with no bytes at all, unlike the incremental key of
    // empty text, which has three.
    orv::ucol_getCollationKey(r.coll, (const UChar*)u"abc", 0, key, status);
    EXPECT_EQ(key.getLength(), 0);
    EXPECT_FALSE(key.isBogus());
    orv::ucol_getCollationKey(r.coll, nullptr, 2, key, status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    EXPECT_TRUE(key.isBogus());
    // Cleared so that the next error comes from the length -2 and not from the failure before it.
    status = U_OK;
    orv::ucol_getCollationKey(r.coll, (const UChar*)u"abc", -2, key, status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    EXPECT_TRUE(key.isBogus());
}

}  // namespace
