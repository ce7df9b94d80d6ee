// Constants without arguments.
#include "support.h"
#include "tarvo/entry_points.h"

#include <gtest/gtest.h>

using namespace tarvo_test;

TEST(Constants, Values)
{
    EXPECT_EQ(take(pi()), 3.141592653589793);
    EXPECT_EQ(take(euler()), 2.718281828459045);
    EXPECT_EQ(take(g()), 9.80665);
    EXPECT_EQ(take(c()), 299792458);
    EXPECT_EQ(take(k()), -273.15);
    // Exactly 25 * 2^-50, the tolerance of the commercial rounding.
    EXPECT_EQ(take(epsilon()), 25.0 / 1125899906842624.0);
    EXPECT_EQ(take(epsilon()), 2.220446049250313e-14);
}
