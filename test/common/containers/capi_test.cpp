/*
 * Runs the C-compiled round trip as one test that expects 0.
 */
#include <gtest/gtest.h>

extern "C" int containers_c_roundTrip(void);

namespace {

TEST(ContainersFromC, HashListEnumerationAndSort) { EXPECT_EQ(containers_c_roundTrip(), 0); }

}  // namespace
