// Runs the C-language checks of ubrk_capi.c.
#include <gtest/gtest.h>

extern "C" int ubrk_capi_check(void);

TEST(BreakCApi, HeadersAndCallingPatternWorkFromC) { EXPECT_EQ(ubrk_capi_check(), 0); }
