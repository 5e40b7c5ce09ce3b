/*
 * Checks that hex dumps of seven short texts, iterated forward and backward through the root
 * collator, match each other.
 */
#include "coll_test_util.h"

using namespace colltest;

TEST(Smoke, Basic) {
    const UCollator* r = root();
    ASSERT_NE(r, nullptr);
    std::u16string texts[] = {u"abc", u"A\u00C5", u"\u4E00", u"0012", u"\uAC00\uAC01", u"L\u00B7", u"\u0E40\u0E01"};
    for (auto& t : texts) {
        auto f = forward(r, t);
        auto b = backward(r, t);
        EXPECT_EQ(hex(f), hex(b)) << hex(t);
    }
}
