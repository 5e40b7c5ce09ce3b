// Runs the C-language checks of uset_capi.c.
#include <gtest/gtest.h>

extern "C" int uset_capi_check(void);

TEST(USetCApi, CallingPatternWorksFromC) { EXPECT_EQ(uset_capi_check(), 0); }
