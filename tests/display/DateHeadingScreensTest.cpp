/*
 * Checks the heading and date screens through the calls they make on a recording surface, so
 * positions, colours and formats are compared exactly and no pixel is read. A test first sets up
 * the models (a fix, the sun and moon, waypoints or the time offset), then calls its fixture's
 * Draw, then looks the calls up by kind or by text. Draw empties the record first, so a second
 * drawing in one test is judged alone. The letter positions and the horizon colours come from
 * plain functions and are also tested without a surface.
 */
#include <gtest/gtest.h>

#include "display/DateScreen.h"
#include "display/HeadingScreen.h"
#include "display/ScreenFixture.h"

using testsupport::DrawCall;

namespace {

struct LetterCase {
    // Becomes the end of the test's name, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* name;
    int heading;
    int bearing;
    int x;  // -1: not drawn
};

class CompassLetters : public ::testing::TestWithParam<LetterCase> {};

TEST_P(CompassLetters, CentreOnTheirRelativeBearing)
{
    const LetterCase& c = GetParam();
    EXPECT_EQ(CompassLetterX(c.bearing, c.heading), c.x);
}

// One pixel stands for one degree, with the heading at x = 120. The difference must wrap to the
// shorter way round: bearing 270 at heading 0 is -90, so x = 30, and bearing 0 at heading 350 is
// +10, so x = 130. Bearing 135 would land at 255, beyond the 240 pixels, and is hidden.
INSTANTIATE_TEST_SUITE_P(Headings, CompassLetters,
                         ::testing::Values(LetterCase{"h0_N", 0, 0, 120}, LetterCase{"h0_NE", 0, 45, 165},
                                           LetterCase{"h0_E", 0, 90, 210}, LetterCase{"h0_SE_hidden", 0, 135, -1},
                                           LetterCase{"h0_S_hidden", 0, 180, -1}, LetterCase{"h0_SW_hidden", 0, 225, -1},
                                           LetterCase{"h0_W", 0, 270, 30}, LetterCase{"h0_NW", 0, 315, 75},
                                           LetterCase{"h350_N", 350, 0, 130}, LetterCase{"h350_W", 350, 270, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HeadingSky, BrightensThroughTheHorizonBand)
{
    EXPECT_EQ(HeadingSkyGround(0.0).sky, Rgb(0, 0, 143));
    EXPECT_EQ(HeadingSkyGround(0.0).ground, Rgb(0, 143, 0));
    EXPECT_EQ(HeadingSkyGround(0.1).sky, Rgb(0, 0, 255));
    EXPECT_EQ(HeadingSkyGround(0.1).ground, Rgb(0, 255, 0));
    EXPECT_EQ(HeadingSkyGround(-0.1).sky, Rgb(0, 0, 32));
    // The steps just inside the limits: 0.09 is still one short of full brightness, while -0.0899
    // has already reached the floor of 32 that -0.1 gives.
    EXPECT_EQ(HeadingSkyGround(0.09).sky, Rgb(0, 0, 254));
    EXPECT_EQ(HeadingSkyGround(-0.0899).sky, Rgb(0, 0, 32));
}

class HeadingScreenTest : public ScreenFixture {
protected:
    void Draw()
    {
        lower.calls.clear();
        DrawHeadingScreen(lower, ScreenColours::From(settings), Model(), 0);
    }
};

TEST_F(HeadingScreenTest, DrawsSkyGroundMarkAndVisibleLettersAtTheHorizon)
{
    FeedRmc("120000", true, 30.0, 350.0);
    // The sun on the horizon gives the middle colours, 143, that the function returns for
    // elevation 0.
    SetBody(sun, 10.0, 0.0);
    Draw();
    const auto fills = lower.Calls("FillRect");
    ASSERT_GE(fills.size(), 2u);
    EXPECT_EQ(fills[0].rect.bottom, 75);
    EXPECT_EQ(fills[0].colour, Rgb(0, 0, 143));
    EXPECT_EQ(fills[1].rect.top, 75);
    EXPECT_EQ(fills[1].colour, Rgb(0, 143, 0));
    const auto lines = lower.Calls("Line");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].pen.style, platform::PenStyle::Dashed);
    EXPECT_EQ(lines[0].points[0].x, 120);

    const auto n = lower.Texts("N");
    ASSERT_EQ(n.size(), 1u);
    // For a text, the recorded left and top are the point it was placed at, here the letter's x at
    // heading 350 and the horizon's row.
    EXPECT_EQ(n[0].rect.left, 130);
    EXPECT_EQ(n[0].rect.top, 75);
    EXPECT_EQ(n[0].colour, Rgb(160, 160, 160));
    EXPECT_TRUE(lower.Texts("S").empty());

    // Only yellow ellipses are taken, so that another disc in the picture cannot be mistaken for
    // the sun.
    std::vector<DrawCall> sunDisc;
    for (const DrawCall& e : lower.Calls("Ellipse"))
        if (e.brush == Rgb(255, 255, 0))
            sunDisc.push_back(e);
    ASSERT_EQ(sunDisc.size(), 1u);
    // The disc reaches 5 pixels from its centre: 140 - 5 = 135 across and 75 - 5 = 70 down.
    EXPECT_EQ(sunDisc[0].rect.left, 135) << "azimuth 10 at heading 350 sits at x = 140";
    EXPECT_EQ(sunDisc[0].rect.top, 70);
}

TEST_F(HeadingScreenTest, NoSunOrMoonBeforeTheFirstFix)
{
    ColdStart();
    Draw();
    EXPECT_TRUE(lower.Calls("Ellipse").empty()) << "not at north on the horizon";
    // Azimuth 0 and elevation 0 are a real position once set. The screen must tell them from a
    // body that has no position yet.
    SetBody(sun, 0.0, 0.0);
    SetBody(moon, 20.0, 10.0);
    Draw();
    EXPECT_EQ(lower.Calls("Ellipse").size(), 2u);
}

TEST_F(HeadingScreenTest, NearbyWaypointLabelsStackUpwards)
{
    FeedRmc("120000", true, 30.0, 0.0);
    trak.SetOrigin(kLat, kLon);
    // The half degrees keep the expected x clear of rounding noise: 120 + 5.5 is cut to 125, 120 +
    // 8.5 to 128. A and B are only 3 pixels apart, so B moves up by 8, from 75 to 67; C is far
    // enough away to stay on the horizon's row.
    const double bearings[] = {5.5, 8.5, 30.5, 200.0};
    const char* const abbrevs[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) {
        const double b = bearings[i] * 3.14159265358979 / 180.0;
        // Bearings run clockwise from north, so the cosine gives the metres north and the sine the
        // metres east.
        waypoints.AddWaypoint(0.0, LatNorth(1000.0 * std::cos(b)), LonEast(1000.0 * std::sin(b)), abbrevs[i],
                              abbrevs[i]);
    }
    Draw();
    const struct {
        const char* text;
        int x;
        int bottom;
    } want[] = {{"A", 125, 75}, {"B", 128, 67}, {"C", 150, 75}};
    for (const auto& w : want) {
        const auto t = lower.Texts(w.text);
        ASSERT_EQ(t.size(), 1u) << w.text;
        EXPECT_EQ(t[0].rect.left, w.x) << w.text;
        // The texts are bottom-aligned, so the recorded top is the row their lower edge stands on.
        EXPECT_EQ(t[0].rect.top, w.bottom) << w.text;
        EXPECT_EQ(t[0].format & platform::kTextBottom, platform::kTextBottom) << w.text;
    }
    EXPECT_TRUE(lower.Texts("D").empty()) << "behind the car";
}

class DateScreenTest : public ScreenFixture {
protected:
    void Draw()
    {
        lower.calls.clear();
        DrawDateScreen(lower, ScreenColours::From(settings), Model(), 0);
    }

    // Also demands that the text was drawn exactly once. A failed ASSERT leaves only this helper,
    // and the calling test goes on.
    void ExpectAt(const char* text, int x, int y)
    {
        const auto t = lower.Texts(text);
        ASSERT_EQ(t.size(), 1u) << text;
        EXPECT_EQ(t[0].rect.left, x) << text;
        EXPECT_EQ(t[0].rect.top, y) << text;
    }
};

TEST_F(DateScreenTest, TableOfSunAndMoonAndTheTimeZone)
{
    FeedRmc("233000");  // 15/06/26 UTC, already the 16th an hour east
    offset.hours = 1;
    std::snprintf(offset.zoneName, sizeof offset.zoneName, "%s", "Central European Summer Time");
    CTimeDate rise;
    // The seconds are there to be dropped: the table must show 06:45.
    rise.SetTimeText("06:45:10");
    CTimeDate set;
    set.SetTimeText("21:15:00");
    sun.SetRiseSet(rise, set);
    CBodyPosition::Angles a;
    // Angles are stored in radians and shown in degrees with one decimal: 1.0 becomes 57.3 and
    // -0.25 becomes -14.3.
    a.azimuth = 1.0;
    a.elevation = -0.25;
    sun.SetAngles(a);
    Draw();

    const auto date = lower.Texts("16/06/26");
    ASSERT_EQ(date.size(), 1u);
    EXPECT_EQ(date[0].font, platform::FontId::Medium);
    EXPECT_EQ(date[0].rect.left, 120);
    EXPECT_EQ(date[0].rect.top, 0);
    EXPECT_EQ(date[0].format & platform::kTextCenter, platform::kTextCenter);

    // Labels stand at x = 0, the sun at 65, the moon at 110 and the time zone at 160; the rows are
    // 14 pixels apart from 24 down.
    ExpectAt("Sun", 65, 24);
    ExpectAt("Moon", 110, 24);
    ExpectAt("Rise", 0, 38);
    ExpectAt("Elevation", 0, 80);
    ExpectAt("06:45", 65, 38);
    ExpectAt("21:15", 65, 52);
    ExpectAt("57.3", 65, 66);
    ExpectAt("-14.3", 65, 80);
    ExpectAt("Time Zone", 160, 24);
    ExpectAt("01:00", 160, 38);
    const auto zone = lower.Texts("Central European Summer Time");
    ASSERT_EQ(zone.size(), 1u);
    EXPECT_EQ(zone[0].rect.right, 240);
    EXPECT_EQ(zone[0].rect.bottom, 100);
    EXPECT_EQ(zone[0].format & platform::kTextSingleLine, 0u) << "the name wraps";
}

// Before a fix (and, for the moon's times, before its search) the table
// leaves the values blank; the date is the device's, moved once.
TEST_F(DateScreenTest, ColdStartLeavesTheSunAndMoonBlank)
{
    ColdStart();
    Draw();
    EXPECT_EQ(lower.Texts("18/12/26").size(), 1u);
    // Counts the texts of one column from row 38 down, which leaves out the heading at row 24.
    const auto valuesIn = [this](int column) {
        int values = 0;
        for (const DrawCall& t : lower.Calls("Text"))
            values += t.rect.left == column && t.rect.top >= 38;
        return values;
    };
    EXPECT_EQ(valuesIn(65), 0) << "the sun";
    EXPECT_EQ(valuesIn(110), 0) << "the moon";

    SetBody(sun, 180.0, 10.0);
    SetBody(moon, 90.0, 20.0);
    CTimeDate rise;
    rise.SetTimeText("07:00:00");
    sun.SetRiseSet(rise, rise);
    Draw();
    // Rise, set, azimuth and elevation.
    EXPECT_EQ(valuesIn(65), 4);
    EXPECT_EQ(valuesIn(110), 2) << "the moon's angles, its times still to come";
}

TEST_F(DateScreenTest, NoneWithoutZoneInformation)
{
    FeedRmc("120000");
    Draw();
    ExpectAt("00:00", 160, 38);
    ASSERT_EQ(lower.Texts("None").size(), 1u);
}

}  // namespace
