// Runs the C checks of the uplrules_ functions (uplrules_c.c, compiled as C).
#include <gtest/gtest.h>

extern "C" {
int uplrules_c_select(void);
int uplrules_c_arguments(void);
}

TEST(PluralRulesC, Select) { EXPECT_EQ(uplrules_c_select(), 0); }

TEST(PluralRulesC, Arguments) { EXPECT_EQ(uplrules_c_arguments(), 0); }
