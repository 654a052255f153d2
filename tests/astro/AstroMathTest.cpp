/*
 * Checks the astronomy routines from the bottom up: day count, angle reduction, sun rise and set,
 * sun position, event texts and the reading of input texts. Each table suite feeds named rows to
 * one parameterised test. Dates, times and positions enter as text and become numbers through
 * ReadInputs, with angles in radians. Rise and set come out as hours relative to the UT date and
 * are then written as rounded clock texts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "astro/Astronomy.h"

namespace {

constexpr double kTwoPi = CAstronomy::kTwoPi;

// Shared by the suites below, whose row types each have a name member. The name becomes part of
// the test's name, so it may hold only letters, digits and underscores and must be unique within
// its suite.
template <typename Case>
std::string RowName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// Day 1.0 is the start of 1 January 2000, so noon that day is 1.5. For 27 March 2006, six years
// give 2192 days, the days since 1 January give 85, and the starting 1 makes 2278.
struct DayCase {
    const char* name;
    double year, month, day, hours;
    double expected;
};

// GoogleTest finds this by argument lookup and prints the row's name instead of the raw bytes of
// the struct.
void PrintTo(const DayCase& c, std::ostream* os)
{
    *os << c.name;
}

class DayNumberCases : public ::testing::TestWithParam<DayCase> {};

TEST_P(DayNumberCases, CountsDaysFromTheEpoch)
{
    const DayCase& c = GetParam();
    EXPECT_NEAR(CAstronomy::DayNumber(c.year, c.month, c.day, c.hours), c.expected, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Dates, DayNumberCases,
                         ::testing::Values(DayCase{"noon_1_january_2000", 2000, 1, 1, 12, 1.5},
                                           DayCase{"march_2006", 2006, 3, 27, 0, 2278.0},
                                           DayCase{"leap_day_2024_evening", 2024, 2, 29, 18, 8826.75}),
                         RowName<DayCase>);

struct AngleCase {
    const char* name;
    double x;
    double expected;
};

void PrintTo(const AngleCase& c, std::ostream* os)
{
    *os << c.name;
}

// The result must lie from 0 up to but not including 2pi. The row at -1e-18 guards the upper end:
// adding a turn to it rounds to exactly 2pi in a double, so it has to come out as 0.
class NormalizeAngleCases : public ::testing::TestWithParam<AngleCase> {};

TEST_P(NormalizeAngleCases, LandsInOneTurn)
{
    const AngleCase& c = GetParam();
    const double a = CAstronomy::NormalizeAngle(c.x);
    EXPECT_NEAR(a, c.expected, 1e-12);
    EXPECT_GE(a, 0.0);
    EXPECT_LT(a, kTwoPi);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, NormalizeAngleCases,
    ::testing::Values(AngleCase{"small_negative", -0.5, kTwoPi - 0.5},
                      AngleCase{"past_one_turn", 7.0, 7.0 - kTwoPi},
                      AngleCase{"many_turns_back", -7.0 - 3 * kTwoPi, 2 * kTwoPi - 7.0},
                      AngleCase{"zero", 0.0, 0.0}, AngleCase{"whole_turn", kTwoPi, 0.0},
                      AngleCase{"hair_below_zero", -1e-18, 0.0}),
    RowName<AngleCase>);

// Rise and set of the UT date as the texts give them, beside the hours from a
// published geometric (no refraction) reckoning where one was at hand.
struct SunCase {
    const char* name;
    const char* date;
    const char* lon;
    const char* lat;
    const char* rise;
    const char* set;
    SunDay kind;
    double riseHours;  // NaN: not checked
    double setHours;
};

void PrintTo(const SunCase& c, std::ostream* os)
{
    *os << c.name;
}

// NaN cannot be mistaken for an hour, not even for a negative one, which is a valid rise here.
constexpr double kUnchecked = NAN;

class SunRiseSetCases : public ::testing::TestWithParam<SunCase> {};

// Checks the same event by two routes: the texts from SunPosition, and the unwrapped hours from
// SunRiseSet, which may be below 0 or above 24. Sydney's rise at -4.70 reads 19:18 and Honolulu's
// set at 28.05 reads 04:03.
TEST_P(SunRiseSetCases, TextsAndHours)
{
    const SunCase& c = GetParam();
    CAstronomy astronomy;
    char rise[kEventTextChars] = "x";
    char set[kEventTextChars] = "x";
    double azimuth = 0.0;
    double elevation = 0.0;
    double hourAngle = 0.0;
    ASSERT_TRUE(astronomy.SunPosition(c.date, "12:00:00", c.lon, c.lat, rise, set, azimuth,
                                      elevation, hourAngle));
    EXPECT_STREQ(rise, c.rise);
    EXPECT_STREQ(set, c.set);

    AstroInputs at;
    // SunRiseSet takes numbers, so the row's texts are converted first, with longitude and
    // latitude in radians.
    ASSERT_TRUE(CAstronomy::ReadInputs(c.date, "12:00:00", c.lon, c.lat, at));
    const SunEvents events = CAstronomy::SunRiseSet(at.year, at.month, at.day, at.longitude, at.latitude);
    EXPECT_EQ(events.kind, c.kind);
    // riseHours decides for both, so a row gives either both hours or neither. The tolerance of
    // 0.03 hours is just under two minutes.
    if (!std::isnan(c.riseHours)) {
        EXPECT_NEAR(events.rise, c.riseHours, 0.03);
        EXPECT_NEAR(events.set, c.setHours, 0.03);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, SunRiseSetCases,
    ::testing::Values(
        SunCase{"equator_at_the_equinox", "21/03/06", "000 00.0000E", "00 00.0000N", "06:07:00",
                "18:07:00", SunDay::RisesAndSets, kUnchecked, kUnchecked},
        SunCase{"london_midsummer", "21/06/06", "000 07.2000W", "51 30.0000N", "03:50:00",
                "20:14:00", SunDay::RisesAndSets, kUnchecked, kUnchecked},
        SunCase{"london_midwinter", "21/12/06", "000 07.2000W", "51 30.0000N", "08:10:00",
                "15:46:00", SunDay::RisesAndSets, kUnchecked, kUnchecked},
        // West of Greenwich the transit angle k comes out below -2pi for weeks
        // in autumn; a single added turn put both times a day early.
        SunCase{"new_york_autumn", "15/10/24", "074 00.3600W", "40 42.7680N", "11:12:00",
                "22:11:00", SunDay::RisesAndSets, 11.20, 22.18},
        // The rise falls on the UT day before and is written at its UT clock time.
        SunCase{"sydney_east_text", "15/10/24", "151 12.6000E", "33 52.3000S", "19:18:00",
                "08:05:00", SunDay::RisesAndSets, -4.70, 8.06},
        SunCase{"honolulu_sets_after_ut_midnight", "15/10/24", "157 51.0000W", "21 18.6000N",
                "16:31:00", "04:03:00", SunDay::RisesAndSets, 16.51, 28.05},
        SunCase{"tromso_midnight_sun", "21/06/06", "018 57.0000E", "69 39.0000N", "00:00:00",
                "24:00:00", SunDay::UpAllDay, kUnchecked, kUnchecked},
        SunCase{"tromso_polar_night", "21/12/06", "018 57.0000E", "69 39.0000N", "00:00:00",
                "00:00:00", SunDay::DownAllDay, kUnchecked, kUnchecked}),
    RowName<SunCase>);

TEST(SunPosition, StandsDueSouthAtLondonNoonInSummer)
{
    CAstronomy astronomy;
    char rise[kEventTextChars];
    char set[kEventTextChars];
    double azimuth = 0.0;
    double elevation = 0.0;
    double hourAngle = 0.0;
    ASSERT_TRUE(astronomy.SunPosition("21/06/06", "12:00:00", "000 07.2000W", "51 30.0000N", rise,
                                      set, azimuth, elevation, hourAngle));
    // 90 - 51.5 + 23.44 degrees, seen from the south, a few minutes before transit.
    EXPECT_NEAR(elevation, 61.94 * CAstronomy::kDegToRad, 0.003);
    // Azimuth runs from north through east, so pi is due south, and a sun that has not yet reached
    // transit lies slightly below pi.
    EXPECT_NEAR(azimuth, CAstronomy::kPi, 0.05);
    EXPECT_LT(azimuth, CAstronomy::kPi);
    // The hour angle here is near pi at noon and near 0 at midnight.
    EXPECT_NEAR(hourAngle, CAstronomy::kPi, 0.05);

    ASSERT_TRUE(astronomy.SunPosition("21/06/06", "00:00:00", "000 07.2000W", "51 30.0000N", rise,
                                      set, azimuth, elevation, hourAngle));
    // At midnight the sun is below the northern horizon: 23.44 - (90 - 51.5) = -15.06 degrees.
    EXPECT_NEAR(elevation, -15.06 * CAstronomy::kDegToRad, 0.005);
    // Around midnight the angle wraps, so a value just under 2pi is as good as one just over 0.
    EXPECT_TRUE(hourAngle < 0.1 || hourAngle > kTwoPi - 0.1) << hourAngle;
}

TEST(SunPosition, UnreadableTextsWriteNothing)
{
    CAstronomy astronomy;
    char rise[kEventTextChars] = "keep";
    char set[kEventTextChars] = "keep";
    double azimuth = 1.0;
    double elevation = 2.0;
    double hourAngle = 3.0;
    // Only the latitude is blank, yet none of the five outputs may change. Callers can therefore
    // keep showing their earlier values after a false return.
    EXPECT_FALSE(astronomy.SunPosition("21/06/06", "12:00:00", "000 07.2000W", "           ", rise,
                                       set, azimuth, elevation, hourAngle));
    EXPECT_STREQ(rise, "keep");
    EXPECT_STREQ(set, "keep");
    EXPECT_EQ(azimuth, 1.0);
    EXPECT_EQ(elevation, 2.0);
    EXPECT_EQ(hourAngle, 3.0);
}

struct TextCase {
    const char* name;
    double hours;
    const char* text;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

class EventTextCases : public ::testing::TestWithParam<TextCase> {};

// Rounding is done on the total minutes before they are split, so 6.999 hours is 419.94, then 420,
// and reads 07:00 instead of 06:60. Exactly half a minute stays down, the seconds are written as
// 00, and 24.98 hours stays 24:59 without wrapping to the next day.
TEST_P(EventTextCases, RoundsTheMinuteAndCarries)
{
    const TextCase& c = GetParam();
    char text[kEventTextChars];
    CAstronomy::WriteEventText(CAstronomy::RoundedMinutes(c.hours), text);
    EXPECT_STREQ(text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Hours, EventTextCases,
    ::testing::Values(TextCase{"midnight", 0.0, "00:00:00"},
                      TextCase{"just_below_half_a_minute_up", 6.0 + 30.5 / 60, "06:30:00"},
                      TextCase{"rounds_up_from_0_51", 6.0 + 30.51 / 60, "06:31:00"},
                      TextCase{"sixty_minutes_carry_into_the_hour", 6.999, "07:00:00"},
                      TextCase{"carry_to_24", 23.9999, "24:00:00"},
                      TextCase{"next_day_hours_stay", 24.98, "24:59:00"}),
    RowName<TextCase>);

// Texts to read, whether they must be accepted, and the signed degrees expected, with south and
// west negative. The degrees are not looked at in refused rows.
struct InputCase {
    const char* name;
    const char* date;
    const char* time;
    const char* lon;
    const char* lat;
    bool ok;
    double lonDegrees;
    double latDegrees;
};

void PrintTo(const InputCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReadInputsCases : public ::testing::TestWithParam<InputCase> {};

TEST_P(ReadInputsCases, ReadsByShapeOrRefuses)
{
    const InputCase& c = GetParam();
    AstroInputs in;
    // No valid time gives -1, so finding it afterwards proves that a refused read wrote nothing to
    // this field.
    in.hours = -1.0;
    ASSERT_EQ(CAstronomy::ReadInputs(c.date, c.time, c.lon, c.lat, in), c.ok);
    if (!c.ok) {
        EXPECT_EQ(in.hours, -1.0) << "a refused read leaves the inputs alone";
        return;
    }
    // The inputs hold radians, and the division brings them back to the degrees of the table.
    EXPECT_NEAR(in.longitude / CAstronomy::kDegToRad, c.lonDegrees, 1e-5);
    EXPECT_NEAR(in.latitude / CAstronomy::kDegToRad, c.latDegrees, 1e-5);
}

// Degrees and minutes combine as 151 + 12.6 / 60 = 151.21. The sign comes from the letter alone,
// which matters for 000 07.2000W, where the degrees are zero and the result is -0.12. An E after
// the minutes must be read as east, although a general number parser could take it for an
// exponent. The refused rows mostly spoil a single field, several of them by going one step past
// its limit.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadInputsCases,
    ::testing::Values(
        InputCase{"east_is_not_an_exponent", "15/10/24", "12:00:00", "151 12.6000E", "33 52.3000S",
                  true, 151.21, -33.871667},
        InputCase{"west_and_north", "21/06/06", "12:00:00", "000 07.2000W", "51 30.0000N", true,
                  -0.12, 51.5},
        InputCase{"unknown_hemisphere", "21/06/06", "12:00:00", "000 07.2000X", "51 30.0000N", false,
                  0, 0},
        InputCase{"latitude_past_the_pole", "21/06/06", "12:00:00", "000 07.2000W", "91 00.0000N",
                  false, 0, 0},
        InputCase{"sixty_minutes", "21/06/06", "12:00:00", "000 07.2000W", "51 60.0000N", false, 0, 0},
        InputCase{"blank_position", "21/06/06", "12:00:00", "            ", "           ", false, 0,
                  0},
        InputCase{"day_32", "32/06/06", "12:00:00", "000 07.2000W", "51 30.0000N", false, 0, 0},
        InputCase{"month_13", "01/13/06", "12:00:00", "000 07.2000W", "51 30.0000N", false, 0, 0},
        InputCase{"hour_24", "21/06/06", "24:00:00", "000 07.2000W", "51 30.0000N", false, 0, 0},
        InputCase{"time_without_seconds", "21/06/06", "12:00", "000 07.2000W", "51 30.0000N", false,
                  0, 0}),
    RowName<InputCase>);

}  // namespace
