// ParsePosition: the error index starts unset, and copies, clones and equality see both fields.
#include <gtest/gtest.h>

#include <memory>

#include "parsepos.h"

using orv::ParsePosition;

TEST(ParsePosition, FieldsCopiesAndEquality) {
    ParsePosition pos;
    EXPECT_EQ(pos.getIndex(), 0);
    EXPECT_EQ(pos.getErrorIndex(), -1);
    ParsePosition at(7);
    EXPECT_EQ(at.getIndex(), 7);
    EXPECT_EQ(at.getErrorIndex(), -1);

    pos.setIndex(7);
    EXPECT_TRUE(pos == at);
    pos.setErrorIndex(3);
    EXPECT_TRUE(pos != at);  // the error index takes part
    EXPECT_EQ(pos.getErrorIndex(), 3);

    std::unique_ptr<ParsePosition> clone(pos.clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(*clone == pos);
    EXPECT_EQ(clone->getDynamicClassID(), ParsePosition::getStaticClassID());
    clone->setIndex(9);
    EXPECT_EQ(pos.getIndex(), 7);  // independent

    ParsePosition assigned;
    assigned = pos;
    EXPECT_EQ(assigned.getIndex(), 7);
    EXPECT_EQ(assigned.getErrorIndex(), 3);
    ParsePosition copied(pos);
    EXPECT_TRUE(copied == pos);
}
