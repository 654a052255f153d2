/*
 * Checks the 24-hour clock dial by what it draws. State such as a time, an offset, a course or the
 * position of sun and moon is set first, Draw renders it into the recording canvas upper, and the
 * recorded calls are then picked out by kind, colour and pen width. The order of the calls matters
 * too, as it tells the hands apart and shows which body covers the other. Midnight is at the top,
 * angles run clockwise at 15 degrees per hour, and the centre lies near (120, 90).
 */
#include <gtest/gtest.h>

#include "display/ClockScreen.h"
#include "display/ScreenFixture.h"

using testsupport::DrawCall;

namespace {

const Colour kYellow = Rgb(255, 255, 0);
const Colour kWhite = Rgb(255, 255, 255);

class ClockScreenTest : public ScreenFixture {
protected:
    void Draw()
    {
        // Some tests draw twice; without this the counts would include the calls of the earlier
        // picture.
        upper.calls.clear();
        DrawClockScreen(upper, ScreenColours::From(settings), Model(), false, 0);
    }

    // Filled triangles in one colour, in drawing order.
    std::vector<DrawCall> Hands(Colour colour) const
    {
        std::vector<DrawCall> out;
        for (const DrawCall& c : upper.Calls("Polygon"))
            if (c.points.size() == 3 && c.pen.colour == colour && !c.brushNull && c.brush == colour)
                out.push_back(c);
        return out;
    }

    // HandCorners puts the two base corners at 0 and 2 and the point of the hand between them.
    static platform::Point Tip(const DrawCall& hand) { return hand.points[1]; }

    // The dial angle, in degrees clockwise from north, of a point.
    static double AngleOf(platform::Point p)
    {
        // atan2 takes x first and y upside down because screen y grows downwards, which makes
        // north 0 and east 90. Its range is -180 to 180, so negative angles go up by 360: a tip at
        // (120, 168) gives -179.6, then 180.4.
        double a = std::atan2(p.x - 120.5, 90.5 - p.y) * 180.0 / 3.14159265358979;
        return a < 0 ? a + 360.0 : a;
    }
};

struct TimeCase {
    const char* name;
    const char* utc;
    int offsetHours;
    double hourDegrees;
    double minuteDegrees;
    double secondDegrees;
};

class ClockHands : public ClockScreenTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(ClockHands, StandAtTheirLocalTimeAngles)
{
    const TimeCase& c = GetParam();
    offset.hours = c.offsetHours;
    FeedRmc(c.utc);
    Draw();
    const auto hands = Hands(ScreenColours::From(settings).hands1);
    ASSERT_EQ(hands.size(), 3u);
    const double want[3] = {c.hourDegrees, c.minuteDegrees, c.secondDegrees};
    // Hand lengths in pixels for hour, minute and second, in the order they are drawn; the widths
    // 8, 6 and 2 below follow the same order.
    const int tips[3] = {64, 78, 90};
    for (int i = 0; i < 3; ++i) {
        platform::Point expected[3];
        HandCorners(want[i], i == 0 ? 8 : i == 1 ? 6 : 2, 0.0, tips[i], expected);
        EXPECT_EQ(Tip(hands[i]).x, expected[1].x) << "hand " << i;
        EXPECT_EQ(Tip(hands[i]).y, expected[1].y) << "hand " << i;
        // remainder brings the difference into -180 to 180, so a tip at 359.6 is 0.4 degrees off
        // north and not 359.6.
        const double off = std::remainder(AngleOf(Tip(hands[i])) - want[i], 360.0);
        EXPECT_NEAR(off, 0.0, 1.0) << "hand " << i;
    }
}

// Seconds move the slower hands as well: a day's 86400 seconds fill 360 degrees, so at 00:00:15
// the hour hand is at 15 / 240 = 0.0625 degrees, the minute hand at 1.5 and the second hand at 90.
INSTANTIATE_TEST_SUITE_P(
    Times, ClockHands,
    ::testing::Values(TimeCase{"six_hour_east_minute_north", "060000", 0, 90.0, 0.0, 0.0},
                      TimeCase{"half_past_one_pm", "133000", 0, 202.5, 180.0, 0.0},
                      TimeCase{"local_time_by_the_offset", "123000", 1, 202.5, 180.0, 0.0},
                      TimeCase{"seconds_move_every_hand", "000015", 0, 15.0 / 240.0, 1.5, 90.0}),
    [](const auto& info) { return std::string(info.param.name); });

// Before the receiver has a time the hands show the device's local time,
// moved by the offset once; before a fix there is no sun or moon to show.
TEST_F(ClockScreenTest, ColdStartShowsTheDevicesTimeAndNoSunOrMoon)
{
    ColdStart();
    Draw();
    const auto hands = Hands(ScreenColours::From(settings).hands1);
    ASSERT_EQ(hands.size(), 3u);
    const double want[3] = {(13 + 22 / 60.0 + 41 / 3600.0) * 15.0, (22 + 41 / 60.0) * 6.0, 41 * 6.0};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(std::remainder(AngleOf(Tip(hands[i])) - want[i], 360.0), 0.0, 2.0) << "hand " << i;
    // Discs are ellipses, and rise and set ticks are lines three wide; colour and width together
    // keep the rest of the dial out of the count.
    const auto bodyMarks = [this] {
        int marks = 0;
        for (const DrawCall& c : upper.calls)
            marks += (c.op == "Ellipse" || (c.op == "Line" && c.pen.width == 3)) &&
                     (c.pen.colour == kYellow || c.pen.colour == kWhite);
        return marks;
    };
    EXPECT_EQ(bodyMarks(), 0) << "neither at north on the horizon nor ticks at start-up time";

    SetBody(sun, 180.0, 10.0);
    SetBody(moon, 90.0, 20.0);
    CTimeDate rise;
    rise.SetTimeText("07:00:00");
    CTimeDate set;
    set.SetTimeText("19:00:00");
    sun.SetRiseSet(rise, set);
    moon.SetRiseSet(rise, set);
    Draw();
    EXPECT_EQ(bodyMarks(), 6) << "two discs and two ticks each, once known";
}

TEST(ClockGeometry, HandCornersAtSixAndHalfPastOne)
{
    platform::Point p[3];
    // A hand pointing east from (120, 90) ends 64 further right; its base is 8 wide across the
    // centre, 4 above and 4 below.
    HandCorners(90.0, 8, 0.0, 64.0, p);
    EXPECT_EQ(p[1].x, 184);
    EXPECT_EQ(p[1].y, 90);
    EXPECT_EQ(p[0].x, 120);
    EXPECT_EQ(p[0].y, 94);
    EXPECT_EQ(p[2].x, 120);
    EXPECT_EQ(p[2].y, 86);
    HandCorners(202.5, 8, 0.0, 64.0, p);
    EXPECT_EQ(p[1].x, 96);
    EXPECT_EQ(p[1].y, 149);
    HandCorners(180.0, 6, 0.0, 78.0, p);
    EXPECT_EQ(p[1].x, 120);
    EXPECT_EQ(p[1].y, 168);
}

TEST_F(ClockScreenTest, SunRiseAtSixFortyFiveIsAYellowTickAtOneHundredAndOneDegrees)
{
    CTimeDate rise;
    rise.SetTimeText("06:45:00");
    CTimeDate set;
    set.SetTimeText("21:15:00");
    sun.SetRiseSet(rise, set);
    // 6.75 hours * 15 is 101.25 degrees. ClockAngle returns radians built with 3.1415, so the way
    // back must use the same figure; a fuller pi would give about 101.247 and fail the 1e-9.
    EXPECT_NEAR(ClockAngle(6, 45) * 180.0 / 3.1415, 101.25, 1e-9);
    Draw();
    std::vector<DrawCall> ticks;
    for (const DrawCall& c : upper.Calls("Line"))
        if (c.pen.colour == kYellow && c.pen.width == 3)
            ticks.push_back(c);
    ASSERT_EQ(ticks.size(), 2u);
    const platform::Point from = DialPoint(ClockAngle(6, 45), 85.0);
    const platform::Point to = DialPoint(ClockAngle(6, 45), 90.0);
    EXPECT_EQ(ticks[0].points[0].x, from.x);
    EXPECT_EQ(ticks[0].points[0].y, from.y);
    EXPECT_EQ(ticks[0].points[1].x, to.x);
    EXPECT_EQ(ticks[0].points[1].y, to.y);
    // The end lies at about (208.3, 107.6), and the fractions are cut off, not rounded.
    EXPECT_EQ(to.x, 208);
    EXPECT_EQ(to.y, 107);
}

TEST_F(ClockScreenTest, HourLabelsOddThinEvenThick)
{
    Draw();
    const auto one = upper.Texts("1");
    ASSERT_EQ(one.size(), 1u);
    const platform::Point at = DialPoint(15.0 * 0.017453292519444445, 70.0);
    EXPECT_EQ(one[0].rect.left, at.x);
    EXPECT_EQ(one[0].rect.top, at.y);
    const auto twentyFour = upper.Texts("24");
    ASSERT_EQ(twentyFour.size(), 1u);
    EXPECT_EQ(twentyFour[0].rect.left, 120);
    EXPECT_EQ(twentyFour[0].rect.top, 20);
    int thin = 0;
    int thick = 0;
    const Colour ticks = ScreenColours::From(settings).ticks;
    for (const DrawCall& c : upper.Calls("Line"))
        if (c.pen.colour == ticks)
            (c.pen.width == 1 ? thin : thick) += 1;
    EXPECT_EQ(thin, 12);
    EXPECT_EQ(thick, 12);
}

TEST_F(ClockScreenTest, StandingStillTheNeedleShrinksToTwoStubs)
{
    Draw();
    const auto stubs = Hands(ScreenColours::From(settings).hands2);
    ASSERT_EQ(stubs.size(), 2u);
    EXPECT_EQ(Tip(stubs[0]).x, 120);
    // The stubs reach only 5 above and 5 below the centre.
    EXPECT_EQ(Tip(stubs[0]).y, 85);
    EXPECT_EQ(Tip(stubs[1]).x, 120);
    EXPECT_EQ(Tip(stubs[1]).y, 95);

    // The 38.9 knots in the sentence below are about 20 m/s, the speed given here. Course 90 sends
    // the needle east to 120 + 64 = 184, with a tail 12 behind the centre.
    motion.Update(20.0, 90.0, 83000.0);
    FeedRmc("083000", true, 38.9, 90.0);
    Draw();
    const auto needle = Hands(ScreenColours::From(settings).hands2);
    ASSERT_EQ(needle.size(), 2u);
    EXPECT_EQ(Tip(needle[0]).x, 184);
    EXPECT_EQ(Tip(needle[0]).y, 90);
    EXPECT_EQ(Tip(needle[1]).x, 108);
}

// "nan" is no course: the store keeps the last one, and so does the needle.
TEST_F(ClockScreenTest, AnUnreadableCourseLeavesTheNeedleWhereItWas)
{
    motion.Update(20.0, 90.0, 83000.0);
    FeedRmc("083000", true, 38.9, 90.0);
    Feed("GPRMC,083001.000,A,5212.3078,N,00007.1232,E,38.9,nan,150626,,,A");
    ASSERT_EQ(gps.GetCourse(), 90.0);
    Draw();
    const auto needle = Hands(ScreenColours::From(settings).hands2);
    ASSERT_EQ(needle.size(), 2u);
    EXPECT_EQ(Tip(needle[0]).x, 184);
    EXPECT_EQ(Tip(needle[0]).y, 90);
}

struct BodyCase {
    const char* name;
    double elevation;
    bool disc;
    int x;
    int y;
};

class ClockBodies : public ClockScreenTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(ClockBodies, SunOnTheRimAtTheCentreOrAsATickOutside)
{
    const BodyCase& c = GetParam();
    SetBody(sun, 90.0, c.elevation);
    SetBody(moon, 0.0, -30.0);
    Draw();
    std::vector<DrawCall> discs;
    for (const DrawCall& e : upper.Calls("Ellipse"))
        if (e.brush == kYellow)
            discs.push_back(e);
    if (c.disc) {
        ASSERT_EQ(discs.size(), 1u);
        // The disc is 10 wide around its centre: at elevation 0 that is 120 + 90 = 210, on the
        // rim, and at 90 the middle of the dial.
        EXPECT_EQ(discs[0].rect.left, c.x - 5);
        EXPECT_EQ(discs[0].rect.top, c.y - 5);
        EXPECT_EQ(discs[0].rect.right, c.x + 5);
    } else {
        EXPECT_TRUE(discs.empty());
        const auto lines = upper.Calls("Line");
        ASSERT_FALSE(lines.empty());
        // The sun's tick is expected as the last line drawn; it crosses the rim at 210, reaching 5
        // to each side.
        const DrawCall& tick = lines.back();
        EXPECT_EQ(tick.pen.colour, kYellow);
        EXPECT_EQ(tick.points[0].x, 205);
        EXPECT_EQ(tick.points[1].x, 215);
    }
}

INSTANTIATE_TEST_SUITE_P(Elevations, ClockBodies,
                         ::testing::Values(BodyCase{"horizon_on_the_rim", 0.0, true, 210, 90},
                                           BodyCase{"zenith_at_the_centre", 90.0, true, 120, 90},
                                           BodyCase{"ten_below_outside_the_rim", -10.0, false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClockScreenTest, MoonIsDrawnBeforeTheSun)
{
    // Both bodies share one spot, so the disc drawn later covers the other and the order decides
    // which is seen.
    SetBody(sun, 45.0, 30.0);
    SetBody(moon, 45.0, 30.0);
    Draw();
    int moonAt = -1;
    int sunAt = -1;
    for (int i = 0; i < static_cast<int>(upper.calls.size()); ++i) {
        const DrawCall& c = upper.calls[i];
        if (c.op != "Ellipse")
            continue;
        if (c.brush == kWhite)
            moonAt = i;
        if (c.brush == kYellow)
            sunAt = i;
    }
    ASSERT_GE(moonAt, 0);
    ASSERT_GE(sunAt, 0);
    EXPECT_LT(moonAt, sunAt);
}

}  // namespace
