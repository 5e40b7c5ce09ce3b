// Runs the C-language checks of text_capi.c.
#include <gtest/gtest.h>

extern "C" int text_capi_check(void);

TEST(TextCApi, HeadersAndCallingPatternWorkFromC) { EXPECT_EQ(text_capi_check(), 0); }
