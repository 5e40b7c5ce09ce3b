// Runs the C checks of the unum_ functions (unum_c.c, compiled as C).
#include <gtest/gtest.h>

extern "C" {
int unum_c_open(void);
int unum_c_buffers(void);
int unum_c_parse(void);
int unum_c_settings(void);
int unum_c_arguments(void);
}

TEST(NumberFormatC, Open) { EXPECT_EQ(unum_c_open(), 0); }

TEST(NumberFormatC, Buffers) { EXPECT_EQ(unum_c_buffers(), 0); }

TEST(NumberFormatC, Parse) { EXPECT_EQ(unum_c_parse(), 0); }

TEST(NumberFormatC, Settings) { EXPECT_EQ(unum_c_settings(), 0); }

TEST(NumberFormatC, Arguments) { EXPECT_EQ(unum_c_arguments(), 0); }
