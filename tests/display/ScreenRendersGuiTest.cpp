// Each of the map, clock, date, heading and history screens drawn for real
// from a replayed car drive, checked at pixels whose colour the drive fixes.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

#include "app/cli/LogPlayer.h"
#include "astro/Astronomy.h"
#include "astro/BodyPosition.h"
#include "astro/LocalTimeOffset.h"
#include "astro/SunMoonUpdate.h"
#include "astro/TimeDate.h"
#include "display/ClockScreen.h"
#include "display/HeadingScreen.h"
#include "display/MainDisplay.h"
#include "motion/MotionHistory.h"
#include "navigation/RouteList.h"
#include "navigation/TrakStore.h"
#include "navigation/WaypointList.h"
#include "replay/ReplayFeeder.h"
#include "support/FakeClock.h"
#include "support/QtApp.h"
#include "support/TestPaths.h"
#include "surfaces/DisplayResources.h"

namespace {

// QRgb keeps red in the higher byte and carries alpha, while Colour has blue there, so the pixel
// is rebuilt with Rgb before it is compared.
Colour PixelOf(const platform::QtSurface& surface, int x, int y)
{
    const QRgb p = surface.Image().pixel(x, y);
    return Rgb(qRed(p), qGreen(p), qBlue(p));
}

// Right and bottom are exclusive: {119, 0, 122, 20} covers columns 119 to 121, 60 pixels in all.
// The rectangle has to lie inside the image.
int CountColour(const platform::QtSurface& surface, const platform::Rect& r, Colour colour)
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += PixelOf(surface, x, y) == colour ? 1 : 0;
    return n;
}

// Joins a log player to a real display. The trak store is handed only to the display's model, so
// it fills through the events the player passes on, and the tests read it back after a replay.
class ScreenRenders : public ::testing::Test {
protected:
    // The lambda uses display, which is still null while the members are being built, so nothing
    // may be fed to the player before the constructor has finished.
    ScreenRenders()
        : player([this](unsigned event, platform::WParam fix) { display->OnGpsEvent(event, fix); }),
          motion(player.Settings()),
          sun(clock),
          moon(clock)
    {
        testsupport::QtApp();
        platform::LoadBitmapResources();
        // These pointers are set before the display is built from the model, so it sees them
        // whether it keeps a copy or a reference.
        model.oldTrak = &oldTrak;
        model.route = &route;
        model.sun = &sun;
        model.moon = &moon;
        model.timeOffset = &offset;
        display = std::make_unique<CMainDisplay>(model, resources.Surfaces());
    }

    // Replays the first epochs of a real drive with the map and the speed
    // chart up, then brings the sun and the moon to the last fix.
    bool Replay(const char* name, int epochs)
    {
        // Returns false when the log directory or the file is not there, and the callers then skip
        // instead of failing.
        const std::string dir = testsupport::NmeaDir();
        if (dir.empty())
            return false;
        CReplayFeeder feeder;
        std::string error;
        if (!feeder.Load(dir + "/" + name, error))
            return false;
        // The screens are chosen before feeding, so the events of the replay already find them up.
        display->ShowUpper(2);
        display->ShowLower(2);
        for (int i = 0; i < epochs && i < feeder.EpochCount(); ++i)
            player.Feed(feeder.Epoch(i).data(), feeder.Epoch(i).size());
        char date[16], time[16], lat[16], lon[16];
        player.Gps().GetDateText(date);
        player.Gps().GetTimeText(time);
        player.Gps().GetLatText(lat);
        player.Gps().GetLonText(lon);
        CTimeDate now;
        now.SetTexts(time, date);
        // The texts are read after the last epoch, so the bodies match the newest fix. Note the
        // orders: SetTexts takes the time first, GpsTexts the date.
        UpdateBodies(astronomy, GpsTexts{date, time, lat, lon}, now, offset, sun, moon);
        return true;
    }

    ScreenColours Colours() { return ScreenColours::From(player.Settings()); }

    // Declaration order matters: motion and model take the player's settings, and sun and moon
    // take the clock, so those must come first. The display is last, so it is destroyed before the
    // surfaces and stores it works on.
    cli::LogPlayer player;
    CMotionHistory motion;
    CTrakStore trak;
    CTrakStore oldTrak;
    CRouteList route;
    CWaypointList waypoints;
    CLowerScreens lower;
    testsupport::FakeClock clock;
    CBodyPosition sun;
    CBodyPosition moon;
    CAstronomy astronomy;
    LocalTimeOffset offset;
    CDisplayResources resources;
    MainDisplayModel model{player.Settings(), player.Gps(), motion, trak, lower, nullptr, nullptr, &waypoints};
    std::unique_ptr<CMainDisplay> display;
};

// bu353s4: a car in Auckland, 772 fixes at 1 Hz, moving from the 100th or so.
constexpr const char* kDrive = "bu353s4.nmea";
// Leaves about 300 moving fixes, more than the 240 columns of the speed chart.
constexpr int kMovingEpochs = 400;

TEST_F(ScreenRenders, MapShowsTheDriveAroundTheNewestFix)
{
    if (!Replay(kDrive, kMovingEpochs))
        GTEST_SKIP() << "no real receiver logs";
    display->SetMapZoom(4.0f);
    display->DrawUpper();
    const ScreenColours c = Colours();
    const platform::QtSurface& s = resources.m_upperSurface;
    // The map is centred on the newest fix, so its pixel is the middle of the 240 by 180 surface
    // wherever the car is.
    EXPECT_EQ(PixelOf(s, 120, 90), c.graphs) << "the newest fix at the centre";
    EXPECT_GT(CountColour(s, {0, 0, 240, 180}, c.graphs), 40) << "the driven road";
    EXPECT_GT(CountColour(s, {119, 0, 122, 20}, c.lines), 0) << "the north axis and its letter";
    EXPECT_GT(CountColour(s, {0, 150, 100, 180}, c.text), 30) << "the position texts";
}

TEST_F(ScreenRenders, ClockHandsAndTheSunStandWhereTheFixPutsThem)
{
    if (!Replay(kDrive, kMovingEpochs))
        GTEST_SKIP() << "no real receiver logs";
    display->ShowUpper(5);
    display->DrawUpper();
    const ScreenColours c = Colours();
    const platform::QtSurface& s = resources.m_upperSurface;
    EXPECT_EQ(PixelOf(s, 120, 2), c.ticks) << "the 24-hour tick at the top";

    const CBodyPosition::Angles a = sun.GetAngles();
    const Colour yellow = Rgb(255, 255, 0);
    // The angles are in radians, so the limit is about 5.2 degrees below the horizon. Above it the
    // disc stands at its distance from the zenith in degrees: an elevation of 0.5 gives 90 - 28.6
    // = 61.4. Below it only a tick is drawn, so a 5 by 5 box around distance 92 is searched.
    if (a.elevation > -0.09) {
        const platform::Point at = DialPoint(a.azimuth, 90.0 - a.elevation * 180.0 / 3.1415);
        EXPECT_EQ(PixelOf(s, at.x, at.y), yellow) << "the sun's disc";
    } else {
        const platform::Point at = DialPoint(a.azimuth, 92.0);
        EXPECT_GT(CountColour(s, {at.x - 2, at.y - 2, at.x + 3, at.y + 3}, yellow), 0) << "the sun's tick";
    }
    EXPECT_GT(CountColour(s, {0, 0, 240, 180}, c.hands1), 100) << "three hands";
    EXPECT_GT(CountColour(s, {0, 0, 240, 180}, c.hands2), 50) << "the travel needle";
}

TEST_F(ScreenRenders, SpeedChartPlotsTheDrive)
{
    if (!Replay(kDrive, kMovingEpochs))
        GTEST_SKIP() << "no real receiver logs";
    ASSERT_GT(motion.CurrentSpeed(), 5.0) << "the drive is under way here";
    display->DrawLower();
    const ScreenColours c = Colours();
    const platform::QtSurface& s = resources.m_lowerSurface;
    double v = 0.0;
    ASSERT_TRUE(trak.FirstSpeed(v));
    // Overwrites the newest speed, so v now holds the one before it.
    ASSERT_TRUE(trak.OlderSpeed(v, 1));
    // The cast cuts the scaled speed before it is taken from the bottom row: 36.7 becomes 36 and
    // gives row 64. The two checks after it keep the pixel read inside the image.
    const int y = 100 - static_cast<int>(v * player.Settings().m_speedFactor);
    ASSERT_GT(y, 0);
    ASSERT_LT(y, 100);
    EXPECT_EQ(PixelOf(s, 239, y), c.graphs) << "the second newest fix, one column left of the edge";
    EXPECT_GT(CountColour(s, {0, 0, 240, 100}, c.graphs), 100) << "a column for each fix";
}

TEST_F(ScreenRenders, AltitudeChartPlotsAroundTheNewestAltitude)
{
    if (!Replay(kDrive, kMovingEpochs))
        GTEST_SKIP() << "no real receiver logs";
    display->ShowLower(3);
    display->DrawLower();
    const ScreenColours c = Colours();
    const platform::QtSurface& s = resources.m_lowerSurface;
    // Row 50 is the middle of the 100 rows; one row either way allows for a small change in
    // altitude between fixes.
    EXPECT_EQ(PixelOf(s, 239, 50) == c.graphs || PixelOf(s, 239, 49) == c.graphs ||
                  PixelOf(s, 239, 51) == c.graphs,
              true)
        << "a drive on the level stays near the middle line";
    // Counted only to the right of column 170, clear of the readout checked next.
    EXPECT_GT(CountColour(s, {170, 0, 240, 100}, c.graphs), 60);
    EXPECT_GT(CountColour(s, {30, 40, 170, 60}, c.text), 30) << "the readout";
}

TEST_F(ScreenRenders, DateAndHeadingScreens)
{
    if (!Replay(kDrive, kMovingEpochs))
        GTEST_SKIP() << "no real receiver logs";
    const ScreenColours c = Colours();
    const platform::QtSurface& s = resources.m_lowerSurface;
    display->ShowLower(4);
    display->DrawLower();
    EXPECT_GT(CountColour(s, {80, 0, 160, 22}, c.text), 40) << "the date";
    EXPECT_GT(CountColour(s, {60, 36, 150, 94}, c.text), 60) << "the sun and moon table";

    // Both screens draw on the same lower surface, so the date checks have to be done before this
    // point.
    display->ShowLower(5);
    display->DrawLower();
    // The colours depend on the sun's elevation, so they are worked out from the same body the
    // screen reads and hold for a drive by day or night.
    const SkyGround sg = HeadingSkyGround(sun.Elevation());
    EXPECT_EQ(PixelOf(s, 3, 3), sg.sky);
    EXPECT_EQ(PixelOf(s, 3, 97), sg.ground);
    // A single column of 100 pixels; the dashes leave gaps, so only a part of it is expected.
    EXPECT_GT(CountColour(s, {120, 0, 121, 100}, Rgb(160, 160, 160)), 20) << "the dashed heading mark";
}

// One display takes the logs one after another, so what one leaves behind is carried into the
// next. The only result checked is the composed image; otherwise the test shows that drawing gets
// through real data.
TEST_F(ScreenRenders, EveryRealLogDrawsEveryScreen)
{
    const auto logs = testsupport::NmeaLogs();
    if (logs.empty())
        GTEST_SKIP() << "no real receiver logs";
    for (const std::string& log : logs) {
        CReplayFeeder feeder;
        std::string error;
        ASSERT_TRUE(feeder.Load(log, error)) << log;
        const int screens[][2] = {{2, 2}, {5, 3}, {2, 4}, {5, 5}};
        for (int i = 0; i < feeder.EpochCount(); ++i) {
            // The pair and the zoom change before each epoch is fed, so its events draw with them:
            // epoch 6 gets upper 2, lower 4 and zoom 8. The zoom runs from 2 to 15.
            display->ShowUpper(screens[i % 4][0]);
            display->ShowLower(screens[i % 4][1]);
            display->SetMapZoom(static_cast<float>(2 + i % 14));
            player.Feed(feeder.Epoch(i).data(), feeder.Epoch(i).size());
        }
    }
    EXPECT_FALSE(resources.Compose().isNull());
}

}  // namespace
