/*
 * Checks the two conversions between a speed and the whole number in an edit field. Going to the
 * field, NaN gives 0 and large results stop at plus or minus 1000000.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "appearance/DisplaySpeeds.h"

namespace {

TEST(DisplaySpeeds, OddValuesNeverOverflowTheField)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(SpeedToField(nan, 3.6), 0);
    EXPECT_EQ(SpeedToField(13.4, nan), 0);
    EXPECT_EQ(SpeedToField(inf, 3.6), 1000000);
    // The product overflows to infinity even though both inputs are finite.
    EXPECT_EQ(SpeedToField(1e300, 1e300), 1000000);
    EXPECT_EQ(SpeedToField(-1e300, 3.6), -1000000);
}

TEST(DisplaySpeeds, AFactorThatCannotConvertBackLeavesTheSpeed)
{
    // Zero, negative, NaN and infinite factors are refused, and the caller's speed keeps its
    // value.
    for (double factor : {0.0, -3.6, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()}) {
        double speed = 13.4;
        EXPECT_FALSE(FieldToSpeed(30, factor, speed)) << factor;
        EXPECT_EQ(speed, 13.4);
    }
    double speed = 0.0;
    ASSERT_TRUE(FieldToSpeed(60, 3.6, speed));
    EXPECT_NEAR(speed, 16.666666666666668, 1e-12);
}

}  // namespace
