/*
 * Checks how angles in radians become the position texts and the degree and minute fields. A table
 * of cases runs through one parameterised test, which picks the latitude or longitude formatter
 * and compares both its return value and the text it leaves. Separate tests cover a buffer that is
 * too small and the split into whole degrees, minutes and sign.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

#include "navigation/PositionFormat.h"
#include "navigation/TrakStore.h"

namespace {

struct PositionCase {
    const char* label;
    bool latitude;
    double radians;
    const char* expected;  // nullptr: refused
};

// GoogleTest finds this by argument-dependent lookup, so a failing case is shown by its label.
void PrintTo(const PositionCase& c, std::ostream* os)
{
    *os << c.label;
}

class PositionTexts : public testing::TestWithParam<PositionCase> {};

TEST_P(PositionTexts, ShowDegreesMinutesAndHemisphere)
{
    const PositionCase& c = GetParam();
    // Starts filled so that a refusal has to empty the buffer: an untouched one would still read
    // "junk" and fail the comparison with "".
    char text[kPositionTextBytes] = "junk";
    const bool ok = c.latitude ? FormatLatitude(c.radians, text, sizeof text)
                               : FormatLongitude(c.radians, text, sizeof text);
    EXPECT_EQ(ok, c.expected != nullptr);
    EXPECT_EQ(std::string(text), c.expected ? c.expected : "");
}

double Degrees(double d)
{
    return d * kDegToRad;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PositionTexts,
    testing::Values(
        PositionCase{"SydneyLatitude", true, -0.591163, "33:52.27S"},
        PositionCase{"SydneyLongitude", false, 2.639095, "151:12.54E"},
        PositionCase{"Equator", true, 0.0, "00:00.00N"},
        PositionCase{"NegativeZeroIsNorth", true, -0.0, "00:00.00N"},
        PositionCase{"SmallNorth", true, Degrees(5.5), "05:30.00N"},
        PositionCase{"West", false, Degrees(-2.25), "002:15.00W"},
        PositionCase{"DateLine", false, Degrees(180.0), "180:00.00E"},
        // 59.996 minutes rounds up: the degree carries instead of "60.00".
        PositionCase{"MinutesCarry", true, Degrees(-(12.0 + 59.996 / 60.0)), "13:00.00S"},
        PositionCase{"AbsurdlyLarge", true, 1.0e30, nullptr},
        PositionCase{"NotANumber", false, std::numeric_limits<double>::quiet_NaN(), nullptr}),
    [](const testing::TestParamInfo<PositionCase>& info) { return info.param.label; });

// "151:12.54E" needs 11 bytes with its terminator and only 6 are offered. The call must fail and
// leave an empty text, not a cut one that could pass for a position.
TEST(PositionTexts, NeverRunPastASmallBuffer)
{
    char text[6] = "xxxxx";
    EXPECT_FALSE(FormatLongitude(2.639095, text, sizeof text));
    EXPECT_STREQ(text, "");
}

TEST(SplitDegrees, GivesTheWaypointWindowItsFields)
{
    DegreesMinutes split;
    ASSERT_TRUE(SplitDegrees(-0.591163, split));
    EXPECT_EQ(split.degrees, 33);
    // 0.591163 rad is 33.87114 degrees, and 0.87114 * 60 gives 52.269 minutes. The sign is kept
    // apart in negative, so degrees and minutes stay positive.
    EXPECT_NEAR(split.minutes, 52.27, 0.005);
    EXPECT_TRUE(split.negative);

    ASSERT_TRUE(SplitDegrees(2.639095, split));
    EXPECT_EQ(split.degrees, 151);
    EXPECT_NEAR(split.minutes, 12.54, 0.005);
    EXPECT_FALSE(split.negative);

    // Degrees + minutes / 60 with the sign gives the angle back.
    const double back = (split.degrees + split.minutes / 60.0) * kDegToRad;
    EXPECT_NEAR(back, 2.639095, 1e-12);
}

}  // namespace
