/*
 * Drives the display through simulated presses, releases and key presses, then checks which
 * screen, zoom, mark or mode results. A tap is a press followed by a release, and the action comes
 * from the release, so a test can let go somewhere other than where it pressed. The fixture's
 * settings, alarms, motion and waypoints are filled or read directly, because the display acts on
 * them. Expected values build on the taps before them, so the order within a test matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "display/DisplayFixture.h"
#include "display/TouchInput.h"

namespace {

class Touch : public DisplayFixture {
protected:
    TouchAction Tap(int x, int y) { return TapFromTo(x, y, x, y); }
    TouchAction TapFromTo(int x0, int y0, int x1, int y1)
    {
        TouchPress(display, x0, y0);
        return TouchRelease(display, x1, y1);
    }
    // The pattern needs at least five characters; position i sets the flag of upper screen i + 1,
    // so "10101" selects screens 1, 3 and 5.
    void Select(int (&flags)[5], const char* pattern)
    {
        for (int i = 0; i < 5; ++i)
            flags[i] = pattern[i] == '1';
    }

    // One point inside each pad of the upper area, spaced around the centre at (120, 90).
    static constexpr int kUpX = 120, kUpY = 30;
    static constexpr int kRightX = 200, kRightY = 90;
    static constexpr int kDownX = 120, kDownY = 150;
    static constexpr int kLeftX = 40, kLeftY = 90;
    static constexpr int kCentreX = 120, kCentreY = 90;
};

TEST_F(Touch, HomeButtonReturnsHomeWithoutAnythingElse)
{
    EXPECT_EQ(TouchPress(display, 230, 10) & kAreaUpper, kAreaUpper) << "the pressed button is shown";
    EXPECT_TRUE(display.HomePressed());
    EXPECT_EQ(TouchRelease(display, 230, 10), TouchAction::GoHome);
    EXPECT_FALSE(display.HomePressed()) << "every release clears the presses";
    EXPECT_EQ(Tap(205, 35), TouchAction::GoHome) << "the whole 40 x 40 corner on release";
    EXPECT_EQ(Tap(120, 90), TouchAction::None);
}

TEST_F(Touch, SidePadsStepThroughTheSelectedScreens)
{
    Select(settings.m_upperScreens, "10101");
    display.ShowUpper(3);
    Tap(kRightX, kRightY);
    EXPECT_EQ(display.UpperShown(), 5);
    Tap(kRightX, kRightY);
    EXPECT_EQ(display.UpperShown(), 1);
    // Left from screen 1 wraps to the last selected screen, undoing the wrap just made to the
    // right.
    Tap(kLeftX, kLeftY);
    EXPECT_EQ(display.UpperShown(), 5);

    const int lowerFlags[6] = {1, 0, 0, 0, 0, 1};  // Satellites and Heading
    std::copy(std::begin(lowerFlags), std::end(lowerFlags), settings.m_lowerScreens);
    display.ShowLower(1);
    Tap(40, 270);
    EXPECT_EQ(display.LowerShown(), 5);
}

TEST_F(Touch, AReleaseOutsideThePressedZoneDoesNothing)
{
    display.ShowUpper(2);
    // Pressed on the zoom pad and released on the screen-step pad: neither may act, and the press
    // must still be cleared.
    TapFromTo(kUpX, kUpY, kRightX, kRightY);
    EXPECT_EQ(display.UpperShown(), 2);
    EXPECT_FLOAT_EQ(display.MapZoom(), 5.0f);
    EXPECT_EQ(display.UpperPadPressed(), 0);
}

TEST_F(Touch, MapZoomStaysBetweenTwoAndFifteen)
{
    display.ShowUpper(2);
    for (int i = 0; i < 3; ++i)
        Tap(kDownX, kDownY);
    EXPECT_FLOAT_EQ(display.MapZoom(), 2.0f);
    Tap(kDownX, kDownY);
    EXPECT_FLOAT_EQ(display.MapZoom(), 2.0f);
    // More taps than the climb from 2 to 15 needs at one per tap, so the last ones push against
    // the upper limit.
    for (int i = 0; i < 20; ++i)
        Tap(kUpX, kUpY);
    EXPECT_FLOAT_EQ(display.MapZoom(), 15.0f);
}

TEST_F(Touch, SpeedScreenMarksTheAlarmValuesInTurn)
{
    AlarmEntry fifty;
    fifty.type = kAlarmSpeed;
    fifty.value = 50.0;
    AlarmEntry eighty = fifty;
    eighty.value = 80.0;
    ASSERT_GE(alarms.Add(fifty), 0);
    ASSERT_GE(alarms.Add(eighty), 0);
    display.ShowUpper(3);
    Tap(kUpX, kUpY);
    EXPECT_DOUBLE_EQ(display.MarkedSpeed(), 50.0);
    Tap(kUpX, kUpY);
    EXPECT_DOUBLE_EQ(display.MarkedSpeed(), 80.0);
    // Past the highest alarm value the mark is off, shown as -1; stepping down from there returns
    // to 80.
    Tap(kUpX, kUpY);
    EXPECT_DOUBLE_EQ(display.MarkedSpeed(), -1.0);
    Tap(kDownX, kDownY);
    EXPECT_DOUBLE_EQ(display.MarkedSpeed(), 80.0);
    Tap(kDownX, kDownY);
    EXPECT_DOUBLE_EQ(display.MarkedSpeed(), 50.0);
}

TEST_F(Touch, BandButtonsJumpAndTheCentreStepsTheMode)
{
    Select(settings.m_upperScreens, "11000");
    Tap(20, 200);
    EXPECT_EQ(display.UpperShown(), 5) << "Clock, though not selected";
    EXPECT_EQ(display.LowerShown(), 4);
    Tap(220, 200);
    EXPECT_EQ(display.UpperShown(), 1);
    EXPECT_EQ(display.LowerShown(), 1);
    for (int expected : {2, 3, 1})
    {
        Tap(120, 200);
        EXPECT_EQ(display.BandModeShown(), expected);
    }
}

TEST_F(Touch, KeysFollowTheAreaLastTapped)
{
    display.ShowUpper(1);
    display.ShowLower(1);
    KeyDown(display, kKeyRight);
    EXPECT_EQ(display.UpperShown(), 2);
    // The press alone moves the keys to the lower area, even though the release elsewhere cancels
    // the tap.
    TapFromTo(10, 300, 120, 200);  // a touch in the lower area, let go elsewhere
    EXPECT_EQ(display.LowerShown(), 1);
    KeyDown(display, kKeyRight);
    EXPECT_EQ(display.UpperShown(), 2);
    EXPECT_EQ(display.LowerShown(), 2);
    KeyDown(display, kKeyUp);
    EXPECT_EQ(lowerScreens.m_speedMode, 1) << "the lower Speed graph's time scale";
    display.ShowUpper(3);
    // Gives a maximum above zero, so a reset by the action key would show.
    motion.Update(20.0, 0.0, 1.0);
    KeyDown(display, kKeyAction);
    EXPECT_GT(motion.MaxSpeed(), 0.0) << "the action key does nothing below";
    display.ShowUpper(2);
    TapFromTo(120, 10, 120, 200);
    KeyDown(display, kKeyLeft);
    EXPECT_EQ(display.UpperShown(), 1);
}

TEST_F(Touch, CentreActionsResetOrAddAWaypoint)
{
    gps.ParseSentence(NmeaSentence("GPRMC,120000,A,4807.038,N,01131.000,E,040.0,084.4,230394,,", false).c_str(), false);
    trak.AddFix(120000.0, "23/03/94", "48 07.0380N", "011 31.0000E", 20.0, 84.4);
    motion.Update(20.0, 84.4, 120000.0);
    ASSERT_GT(motion.MaxSpeed(), 0.0);
    display.ShowUpper(3);
    Tap(kCentreX, kCentreY);
    EXPECT_DOUBLE_EQ(motion.MaxSpeed(), 0.0);

    display.ShowUpper(2);
    display.AimKeys(true);
    KeyDown(display, kKeyAction);
    Waypoint added;
    ASSERT_TRUE(waypoints.GetWaypoint(0, added));
    // 4807.038 means 48 degrees 7.038 minutes, or 48.1173 degrees, about 0.839805 radians as
    // stored.
    EXPECT_NEAR(added.lat, (48.0 + 7.038 / 60.0) * kDegToRad, 1e-6);
}

}  // namespace
