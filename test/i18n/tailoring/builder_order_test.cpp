// Collators built from rules: the order they give lists of strings, compared and by sort key.
#include "tailoring_util.h"
#include "uniset.h"
#include "uset.h"

using namespace tailtest;

namespace {

struct OrderCase {
    const char16_t* rules;
    std::vector<std::u16string> words;  // in the expected order
    const char* relations;              // '<' or '=' between neighbours; NULL: all '<'
};

const OrderCase kOrders[] = {
    // Plain relations after a reset, and the place of the letters after them.
    {u"&a<b<c", {u"a", u"b", u"c", u"d"}, nullptr},
    {u"&a<c&a<b", {u"a", u"b", u"c", u"d"}, nullptr},
    {u"&a<b&b<<c", {u"a", u"b", u"c", u"bb"}, nullptr},
    {u"&a<<b<<<c", {u"a", u"c", u"ab"}, nullptr},
    {u"&a<<b", {u"a", u"b", u"aa"}, nullptr},
    {u"&a<<<b", {u"a", u"b", u"A", u"aa"}, nullptr},
    {u"&a=b", {u"a", u"b"}, "="},
    // Swedish-like: letters after z; a precomposed character follows its tailored decomposition.
    {u"&z<\u00E5<<<\u00C5<\u00E4<<<\u00C4<\u00F6<<<\u00D6",
     {u"z", u"\u00E5", u"a\u030A", u"\u00C5", u"\u00E4", u"\u00F6", u"\u00D6"}, "<=<<<<"},
    // Contractions and expansions.
    {u"&c<ch", {u"c", u"cz", u"ch", u"d"}, nullptr},
    {u"&ae<<\u00E4", {u"ad", u"ae", u"\u00E4", u"af"}, nullptr},
    {u"&a<x/e", {u"a", u"ae", u"x", u"xa", u"b"}, nullptr},
    {u"&ch<x", {u"ch", u"ci", u"cz", u"x", u"d"}, nullptr},
    // Prefixes: b after a sorts like c.
    {u"&c<<<a|b", {u"ac", u"ab", u"ad"}, nullptr},
    // Before: x immediately before b.
    {u"&[before 1]b<x", {u"a", u"az", u"x", u"b"}, nullptr},
    {u"&[before 2]b<<x", {u"a", u"x", u"b"}, nullptr},
    {u"&[before 3]b<<<x", {u"a", u"x", u"b"}, nullptr},
    {u"&a<b<c&[before 1]c<x", {u"a", u"b", u"x", u"c", u"d"}, nullptr},  // before a tailored string
    // Starred lists and ranges.
    {u"&a<*xyz", {u"a", u"x", u"y", u"z", u"b"}, nullptr},
    {u"&a<*x-z", {u"a", u"x", u"y", u"z", u"b"}, nullptr},
    // Quotes and escapes.
    {u"&a<'.'<\\-", {u"a", u".", u"-", u"b"}, nullptr},
    // A relation at the start of the rules: after the completely ignorable.
    {u"<<<x", {u"", u"x", u" ", u"a"}, nullptr},
    // Boundary positions.
    {u"&[first regular]<x", {u".", u"x", u"0", u"a"}, nullptr},
    {u"&[last regular]<x", {u"z", u"x", u"\u4E00"}, nullptr},
    // Han: the implicit order, tailored.
    {u"&\u4E00<\u4E8C", {u"\u4E00", u"\u4E8C", u"\u4E01"}, nullptr},
    // Many tailored characters after one reset: longer weights.
    {u"&a<*\u1200-\u1357", {u"a", u"\u1200", u"\u1280", u"\u1357", u"b"}, nullptr},
};

TEST(TailoringOrder, RulesGiveTheOrder) {
    for (const OrderCase& c : kOrders) {
        UErrorCode status = U_OK;
        UParseError error;
        Collator coll = openRules(c.rules, &status, &error);
        ASSERT_EQ(status, U_OK) << show(c.rules) << " at " << error.offset;
        expectOrder(coll.get(), c.words, c.relations, show(c.rules));
    }
}

}  // namespace

namespace {

TEST(TailoringOrder, OpenRulesArguments) {
    const struct {
        const UChar* rules;
        int32_t length;
        UColAttributeValue normalization;
        UErrorCode status;
    } kCases[] = {
        {u(u"&a<b"), -1, COLL_DEFAULT, U_OK},
        {u(u"&a<bc"), 4, COLL_ON, U_OK},  // only "&a<b" is read
        {u(u""), 0, COLL_OFF, U_OK},
        {nullptr, 0, COLL_DEFAULT, U_ERR_ILLEGAL_ARGUMENT},
        {u(u"&a<b"), -2, COLL_DEFAULT, U_ERR_ILLEGAL_ARGUMENT},
        {u(u"&a<b"), -1, COLL_SHIFTED, U_ERR_ILLEGAL_ARGUMENT},
    };
    for (const auto& c : kCases) {
        UErrorCode status = U_OK;
        Collator coll(ucol_openRules(c.rules, c.length, c.normalization, COLL_DEFAULT, nullptr, &status));
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(coll.get() != nullptr, U_SUCCESS(c.status));
        if (coll == nullptr) continue;
        EXPECT_EQ(coll->rulesLength, c.length < 0 ? 4 : c.length);
        if (c.normalization != COLL_DEFAULT) {
            EXPECT_EQ(ucol_getAttribute(coll.get(), COLL_NORMALIZATION_MODE, &status), c.normalization);
        }
    }
    UErrorCode failed = U_ERR_INVALID_FORMAT;
    EXPECT_EQ(ucol_openRules(u(u"&a<b"), -1, COLL_DEFAULT, COLL_DEFAULT, nullptr, &failed), nullptr);
    EXPECT_EQ(failed, U_ERR_INVALID_FORMAT);
}

TEST(TailoringOrder, ClosureCoversComposedForms) {
    UErrorCode status = U_OK;
    // ä tailored after z: its precomposed form, and forms where another mark composes with the
    // base first (ạ + diaeresis is canonically a + dot below + diaeresis), follow it.
    Collator coll = openRules(u"&z<a\u0308", &status);
    ASSERT_EQ(status, U_OK);
    expectOrder(coll.get(), {u"z", u"\u00E4", u"a\u0308", u"\u1EA1\u0308", u"a\u0323\u0308"}, "<=<=", "closure");
    expectOrder(coll.get(), {u"a\u0323", u"z"}, nullptr, "closure");
}

TEST(TailoringOrder, TailoredSet) {
    UErrorCode status = U_OK;
    Collator coll = openRules(u"&z<c\u0301<<x|y&a<[variable top]", &status);
    ASSERT_EQ(status, U_OK);
    USet* set = ucol_getTailoredSet(coll.get(), &status);
    ASSERT_EQ(status, U_OK);
    const orv::UnicodeSet* s = (const orv::UnicodeSet*)set;
    EXPECT_TRUE(s->contains(orv::UnicodeString(u(u"c\u0301"))));
    EXPECT_TRUE(s->contains(0x0107));
    EXPECT_TRUE(s->contains(u'y'));
    EXPECT_FALSE(s->contains(u'x'));
    EXPECT_FALSE(s->contains(0xFFFF));
    EXPECT_TRUE(s->contains(orv::UnicodeString(u(u"c\u0341"))));  // U+0341 is canonically U+0301
    EXPECT_EQ(s->size(), 4);
    uset_close(set);
    // A collator without a root to fall back to has no tailoring to report.
    status = U_OK;
    EXPECT_EQ(ucol_getTailoredSet(ucol_initUCA(&status)->UCA, &status), nullptr);
}

}  // namespace
