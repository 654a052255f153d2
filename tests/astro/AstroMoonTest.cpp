#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "astro/Astronomy.h"

namespace {

constexpr const char* kLondonLon = "000 07.2000W";
constexpr const char* kLondonLat = "51 30.0000N";

struct MoonTexts {
    std::string rise;
    std::string set;
    double elevation = 0.0;
};

// The moon at a moment, then one search from there, as the search thread runs it.
MoonTexts SearchFrom(CAstronomy& astronomy, const char* date, const char* time, const char* lon,
                     const char* lat)
{
    char rise[kEventTextChars];
    char set[kEventTextChars];
    double azimuth = 0.0;
    double hourAngle = 0.0;
    MoonTexts out;
    EXPECT_TRUE(astronomy.MoonPosition(date, time, lon, lat, rise, set, azimuth, out.elevation, hourAngle));
    EXPECT_EQ(astronomy.MoonSearch(), 0);
    EXPECT_TRUE(astronomy.MoonPosition(date, time, lon, lat, rise, set, azimuth, out.elevation, hourAngle));
    out.rise = rise;
    out.set = set;
    return out;
}

int Minutes(const std::string& text)
{
    int hours = -1;
    int minutes = -1;
    EXPECT_EQ(std::sscanf(text.c_str(), "%d:%d", &hours, &minutes), 2) << text;
    return hours * 60 + minutes;
}

TEST(MoonSearch, TextsAreEmptyBeforeTheFirstSearch)
{
    CAstronomy astronomy;
    char rise[kEventTextChars] = "x";
    char set[kEventTextChars] = "x";
    double azimuth = 0.0;
    double elevation = 0.0;
    double hourAngle = 0.0;
    ASSERT_TRUE(astronomy.MoonPosition("21/06/06", "12:00:00", kLondonLon, kLondonLat, rise, set,
                                       azimuth, elevation, hourAngle));
    EXPECT_STREQ(rise, "");
    EXPECT_STREQ(set, "");
    EXPECT_EQ(astronomy.SearchCountdown(), -1);
}

// The moon is up at noon: the search finds its setting first, then the next
// rising after midnight, counted on past 24 hours.
TEST(MoonSearch, MoonUpAtTheStartSetsFirstThenRises)
{
    CAstronomy astronomy;
    const MoonTexts found = SearchFrom(astronomy, "21/06/06", "12:00:00", kLondonLon, kLondonLat);
    EXPECT_GT(found.elevation, 0.0);
    EXPECT_EQ(found.rise, "24:59:00");
    EXPECT_EQ(found.set, "16:04:00");
}

TEST(MoonSearch, MoonDownAtTheStartRisesFirstThenSets)
{
    CAstronomy astronomy;
    const MoonTexts found = SearchFrom(astronomy, "21/06/06", "20:00:00", kLondonLon, kLondonLat);
    EXPECT_LT(found.elevation, 0.0);
    EXPECT_EQ(found.rise, "24:59:00");
    // The setting after that rise, the next afternoon.
    EXPECT_GT(Minutes(found.set), Minutes(found.rise));
    EXPECT_GT(Minutes(found.set), 40 * 60);
    EXPECT_LT(Minutes(found.set), 44 * 60);
}

// Texts count from 0 h UT of the date they are read on, so a search made
// before UT midnight still gives the right moments after it.
TEST(MoonSearch, TextsFollowTheDateTheyAreReadOn)
{
    CAstronomy astronomy;
    const MoonTexts before = SearchFrom(astronomy, "21/06/06", "23:00:00", kLondonLon, kLondonLat);
    char rise[kEventTextChars];
    char set[kEventTextChars];
    double azimuth = 0.0;
    double elevation = 0.0;
    double hourAngle = 0.0;
    ASSERT_TRUE(astronomy.MoonPosition("22/06/06", "00:10:00", kLondonLon, kLondonLat, rise, set,
                                       azimuth, elevation, hourAngle));
    EXPECT_EQ(Minutes(rise), Minutes(before.rise) - 24 * 60);
    EXPECT_EQ(Minutes(set), Minutes(before.set) - 24 * 60);
    EXPECT_STREQ(rise, "00:59:00");
}

// At 85 degrees north the moon stays below or above the horizon for days
// around its southern and northern standstill.
struct PolarCase {
    const char* name;
    const char* date;
    bool up;
};

void PrintTo(const PolarCase& c, std::ostream* os)
{
    *os << c.name;
}

class PolarMoonCases : public ::testing::TestWithParam<PolarCase> {};

TEST_P(PolarMoonCases, NoEventWithinTwoDaysIsWrittenAsMidnight)
{
    const PolarCase& c = GetParam();
    CAstronomy astronomy;
    const MoonTexts found = SearchFrom(astronomy, c.date, "12:00:00", "000 00.0000E", "85 00.0000N");
    EXPECT_EQ(found.elevation > 0.0, c.up);
    EXPECT_EQ(found.rise, "00:00:00");
    EXPECT_EQ(found.set, "00:00:00");
}

INSTANTIATE_TEST_SUITE_P(Standstills, PolarMoonCases,
                         ::testing::Values(PolarCase{"always_down", "10/06/06", false},
                                           PolarCase{"always_up", "24/06/06", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MoonSearch, OnlyTheMissingEventIsWrittenAsMidnight)
{
    CAstronomy astronomy;
    const MoonTexts found = SearchFrom(astronomy, "18/06/06", "12:00:00", "000 00.0000E", "85 00.0000N");
    EXPECT_NE(found.rise, "00:00:00");
    EXPECT_EQ(found.set, "00:00:00");
}

}  // namespace
