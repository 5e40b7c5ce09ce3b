// Runs the C-language checks of case_capi.c.
#include <gtest/gtest.h>

extern "C" int case_capi_check(void);

TEST(CaseCApi, HeadersAndCallingPatternWorkFromC) { EXPECT_EQ(case_capi_check(), 0); }
