// Runs the C-language checks of the vzone_ functions (vzone_c.c).
#include <gtest/gtest.h>

extern "C" {
int vzone_c_readAndWrite(void);
int vzone_c_arguments(void);
}

TEST(VZoneC, ReadAndWrite) { EXPECT_EQ(vzone_c_readAndWrite(), 0); }
TEST(VZoneC, Arguments) { EXPECT_EQ(vzone_c_arguments(), 0); }
