/*
 * Checks how angles in radians become degrees, minutes and a hemisphere, first as the list's text
 * and then as the number fields of the waypoint windows. Two tables of cases drive this: one goes
 * through FormatLatitude or FormatLongitude, the other through FieldsFromWaypoint and
 * PositionToFields, which must agree. Plain tests add a buffer that is too small and the unrounded
 * split of SplitDegrees. Sydney's position runs through all of them, so text, split and fields are
 * held to the same angle.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <string>

#include "navigation/PositionFormat.h"
#include "navigation/TrakStore.h"
#include "navigation/WaypointFields.h"
#include "navigation/WaypointList.h"

namespace {

struct PositionCase {
    const char* label;
    bool latitude;
    double radians;
    const char* expected;  // nullptr: refused
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of PositionCase.
// Failures then show the label instead of the raw bytes of the struct.
void PrintTo(const PositionCase& c, std::ostream* os)
{
    *os << c.label;
}

class PositionTexts : public testing::TestWithParam<PositionCase> {};

TEST_P(PositionTexts, ShowDegreesMinutesAndHemisphere)
{
    const PositionCase& c = GetParam();
    // Starts as "junk" so that the empty text expected for a refused angle must have been written
    // by the formatter.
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

// The label becomes part of the test's name, so it may hold only letters, digits and underscores
// and must be unique in the table. Sydney's latitude traces as 0.591163 rad = 33.87114 degrees,
// and 0.87114 * 60 = 52.27 minutes.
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

TEST(PositionTexts, NeverRunPastASmallBuffer)
{
    // "151:12.54E" needs 11 bytes with its terminator. With only 6 the formatter must refuse and
    // leave an empty text, not a cut one that reads as another position.
    char text[6] = "xxxxx";
    EXPECT_FALSE(FormatLongitude(2.639095, text, sizeof text));
    EXPECT_STREQ(text, "");
}

TEST(SplitDegrees, GivesTheWaypointWindowItsFields)
{
    DegreesMinutes split;
    ASSERT_TRUE(SplitDegrees(-0.591163, split));
    EXPECT_EQ(split.degrees, 33);
    EXPECT_NEAR(split.minutes, 52.27, 0.005);
    // The sign is a flag beside the magnitudes because a whole degree of 0 could not tell half a
    // degree south from half a degree north.
    EXPECT_TRUE(split.negative);

    ASSERT_TRUE(SplitDegrees(2.639095, split));
    EXPECT_EQ(split.degrees, 151);
    EXPECT_NEAR(split.minutes, 12.54, 0.005);
    EXPECT_FALSE(split.negative);

    // Degrees + minutes / 60 with the sign gives the angle back.
    const double back = (split.degrees + split.minutes / 60.0) * kDegToRad;
    // So tight a tolerance holds only while the split leaves the minutes unrounded; 12.54 in place
    // of 12.5403 would already miss it.
    EXPECT_NEAR(back, 2.639095, 1e-12);
}

// An angle as a ".wpt" file gives it back: written with six decimals, read
// as a 32-bit float.
double AsSaved(double degrees)
{
    // Six decimals and a float can land just below a whole degree: 41 degrees come back as 40
    // degrees 59.99993 minutes, which cutting off instead of rounding would show as 40.
    char text[32];
    std::snprintf(text, sizeof text, "%f", degrees * kDegToRad);
    return static_cast<double>(std::strtof(text, nullptr));
}

double FromDegreesMinutes(int degrees, double minutes)
{
    return (degrees + minutes / 60.0) * kDegToRad;
}

struct FieldsCase {
    const char* label;
    double lat;
    double lon;
    int latDegrees;
    double latMinutes;
    const char* latHemi;
    int lonDegrees;
    double lonMinutes;
    const char* lonHemi;
};

void PrintTo(const FieldsCase& c, std::ostream* os)
{
    *os << c.label;
}

class WaypointWindowFields : public testing::TestWithParam<FieldsCase> {};

// The Waypoint Set window is preset with what the list shows, and every preset
// lies inside the ranges the window accepts, so OK without typing never fails.
TEST_P(WaypointWindowFields, AreTheListsRoundedDegreesAndMinutes)
{
    const FieldsCase& c = GetParam();
    Waypoint w;
    w.lat = c.lat;
    w.lon = c.lon;
    const WaypointFields f = FieldsFromWaypoint(w, 1.0);
    EXPECT_EQ(f.latDegrees, c.latDegrees);
    // The minutes are compared after rounding to hundredths: Sydney's 52.2687 must arrive as
    // 52.27, not merely near it.
    EXPECT_NEAR(f.latMinutes, c.latMinutes, 1e-9);
    EXPECT_EQ(f.latHemi, c.latHemi);
    EXPECT_EQ(f.lonDegrees, c.lonDegrees);
    EXPECT_NEAR(f.lonMinutes, c.lonMinutes, 1e-9);
    EXPECT_EQ(f.lonHemi, c.lonHemi);
    // A rounding that failed to carry would leave 60 here, which the window refuses.
    EXPECT_LE(f.latMinutes, 59.9999);
    EXPECT_LE(f.lonMinutes, 59.9999);
    EXPECT_LE(f.latDegrees, 90);
    EXPECT_LE(f.lonDegrees, 180);

    // The same split presets the Trak window's new waypoint.
    WaypointFields fromPoint;
    PositionToFields(c.lat, c.lon, fromPoint);
    EXPECT_EQ(fromPoint.latDegrees, f.latDegrees);
    EXPECT_EQ(fromPoint.latMinutes, f.latMinutes);
    EXPECT_EQ(fromPoint.lonDegrees, f.lonDegrees);
    EXPECT_EQ(fromPoint.lonMinutes, f.lonMinutes);
}

// 59.99996 minutes round to 60.00 and must carry, so 12 degrees become 13 with 0 minutes, and 179
// becomes 180, the highest longitude degree allowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaypointWindowFields,
    testing::Values(
        FieldsCase{"WholeDegreesNorthEastAsSaved", AsSaved(41.0), AsSaved(2.0), 41, 0.0, "N", 2, 0.0, "E"},
        FieldsCase{"WholeDegreesSouthWestAsSaved", AsSaved(-41.0), AsSaved(-73.0), 41, 0.0, "S", 73, 0.0, "W"},
        FieldsCase{"WholeDegreesFarEastAsSaved", AsSaved(-34.0), AsSaved(151.0), 34, 0.0, "S", 151, 0.0, "E"},
        FieldsCase{"MinutesCarryIntoTheDegree", FromDegreesMinutes(12, 59.99996),
                   -FromDegreesMinutes(179, 59.99996), 13, 0.0, "N", 180, 0.0, "W"},
        FieldsCase{"Zero", 0.0, 0.0, 0, 0.0, "N", 0, 0.0, "E"},
        FieldsCase{"PoleAndDateLine", Degrees(90.0), Degrees(180.0), 90, 0.0, "N", 180, 0.0, "E"},
        FieldsCase{"Sydney", -0.591163, 2.639095, 33, 52.27, "S", 151, 12.54, "E"}),
    [](const testing::TestParamInfo<FieldsCase>& info) { return info.param.label; });

}  // namespace
