// Runs the C-interface checks of uregex_c.c.
#include <gtest/gtest.h>

extern "C" {
// Declared by hand with C linkage, so they must stay in step with the definitions. Zero means that
// every check passed; otherwise the failure count is shown.
int uregex_c_open(void);
int uregex_c_group(void);
int uregex_c_replace(void);
int uregex_c_split(void);
int uregex_c_find(void);
}

TEST(URegex, Open) { EXPECT_EQ(0, uregex_c_open()); }
TEST(URegex, GroupBuffers) { EXPECT_EQ(0, uregex_c_group()); }
TEST(URegex, ReplacementAndChains) { EXPECT_EQ(0, uregex_c_replace()); }
TEST(URegex, Split) { EXPECT_EQ(0, uregex_c_split()); }
TEST(URegex, FindRegionsAndClones) { EXPECT_EQ(0, uregex_c_find()); }
