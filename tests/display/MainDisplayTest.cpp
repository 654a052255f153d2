/*
 * Drives the main display with NMEA sentences, GPS events and monitor ticks, then checks what was
 * drawn, stored or shown. The upper, lower and band surfaces are recorders, so a redraw is proved
 * by the calls they hold, and these pile up until a test clears them. Feeding a sentence draws
 * nothing by itself: a handler such as OnRmc or OnGsv has to follow. The timing tests have no
 * clock either, since time passes only as calls to OnMonitorTick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/DisplayFixture.h"
#include "gps/GpsMessages.h"
#include "platform/SpaceNotice.h"

using testsupport::RecordingSurface;

namespace {

class MainDisplayTest : public DisplayFixture {
protected:
    // Counts by walking from the point First gives towards older ones, one step at a time, until
    // the store has no more. An empty store gives 0, because First fails before the loop body
    // runs.
    int PointsRecorded()
    {
        int n = 0;
        TrakPoint p;
        for (bool more = trak.First(p); more; more = trak.Older(p, 1))
            ++n;
        return n;
    }
};

struct EventCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores, as GoogleTest requires.
    const char* name;
    unsigned event;
    int upperScreen;
    int lowerScreen;
    // The exact mask of areas the event must return, band included, so one area too many fails as
    // well as one missing.
    unsigned drawn;
};

// Takes only the parameter interface, because the fixture already brings in testing::Test;
// TestWithParam would add it a second time.
class EventRedraws : public MainDisplayTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(EventRedraws, OnlyTheScreensTheEventConcerns)
{
    const EventCase& c = GetParam();
    // Choosing the screens must leave the surfaces untouched, or the checks for empty call lists
    // below would fail.
    display.ShowUpper(c.upperScreen);
    display.ShowLower(c.lowerScreen);
    EXPECT_EQ(display.OnGpsEvent(c.event), c.drawn);
    EXPECT_EQ(!upper.calls.empty(), (c.drawn & kAreaUpper) != 0);
    EXPECT_EQ(!lower.calls.empty(), (c.drawn & kAreaLower) != 0);
    EXPECT_FALSE(band.calls.empty()) << "every event ends with the band";
}

// The same event gives different masks depending on the screens shown: RMC redraws all three areas
// with screens 2 and 2, but only the band with 1 and 1.
INSTANTIATE_TEST_SUITE_P(
    Table, EventRedraws,
    ::testing::Values(EventCase{"gsv_both_satellites", WM_GPS_GSV, 1, 1, kAreaUpper | kAreaLower | kAreaBand},
                      EventCase{"gsv_other_screens", WM_GPS_GSV, 3, 2, kAreaBand},
                      EventCase{"gga_altitude_below", WM_GPS_GGA, 1, 3, kAreaLower | kAreaBand},
                      EventCase{"gga_satellites", WM_GPS_GGA, 1, 1, kAreaBand},
                      EventCase{"rmc_map_and_speed", WM_GPS_RMC, 2, 2, kAreaUpper | kAreaLower | kAreaBand},
                      EventCase{"rmc_clock_date", WM_GPS_RMC, 5, 4, kAreaUpper | kAreaLower | kAreaBand},
                      EventCase{"rmc_heading", WM_GPS_RMC, 1, 5, kAreaLower | kAreaBand},
                      EventCase{"rmc_leaves_satellites", WM_GPS_RMC, 1, 1, kAreaBand},
                      EventCase{"rmc_leaves_altitude", WM_GPS_RMC, 1, 3, kAreaBand}),
    [](const auto& info) { return std::string(info.param.name); });

// Raised by the drive journal or the recording on their own threads; the band
// shows it with the next event and drops it once they write again.
TEST_F(MainDisplayTest, TheBandCarriesAFullDiskUntilWritingResumes)
{
    platform::SetOutOfSpace(platform::KeptData::Recording, true);
    display.OnGpsEvent(WM_GPS_GGA);
    EXPECT_EQ(band.Texts("Disk full: not recording").size(), 1u);

    platform::SetOutOfSpace(platform::KeptData::Drive, true);
    // Without this the text from the first event would still be in the list and break the check
    // that the recording notice has given way.
    band.calls.clear();
    display.OnGpsEvent(WM_GPS_GGA);
    EXPECT_EQ(band.Texts("Disk full: drive not kept").size(), 1u) << "the drive matters more";
    EXPECT_TRUE(band.Texts("Disk full: not recording").empty());

    platform::SetOutOfSpace(platform::KeptData::Drive, false);
    platform::SetOutOfSpace(platform::KeptData::Recording, false);
    band.calls.clear();
    display.OnGpsEvent(WM_GPS_GGA);
    EXPECT_TRUE(band.Texts("Disk full: drive not kept").empty());
    EXPECT_TRUE(band.Texts("Disk full: not recording").empty());
}

TEST_F(MainDisplayTest, FixesGoToThePresentTrakAndTheMotionHistory)
{
    Feed("GPRMC,120000,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
    display.OnRmc();
    EXPECT_EQ(PointsRecorded(), 1);
    // The GGA time stamp is the store's RMC time, so it pairs with the newest point.
    Feed("GPGGA,120001,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
    display.OnGga();
    TrakPoint newest;
    ASSERT_TRUE(trak.GetNewest(newest));
    EXPECT_NEAR(newest.altitude, 545.4, 1e-3);
    // The sentence gives speed in knots: 22.4 * 1852 / 3600 is about 11.52 m/s, before the speed
    // factor is applied.
    EXPECT_NEAR(motion.CurrentSpeed(), 22.4 * 1852.0 / 3600.0 * settings.m_speedFactor, 0.01);

    Feed("GPRMC,120001,V,,,,,,,230394,,");
    display.OnRmc();
    EXPECT_EQ(PointsRecorded(), 1) << "a fix that is not valid is not recorded";
}

// Heard from mid-epoch, a receiver's first GSV comes before any RMC: its
// bars are drawn yellow, and the RMC that brings the fix turns them green
// without waiting a whole epoch for the next GSV.
TEST_F(MainDisplayTest, TheSignalBarsFollowAChangeOfTheFixFlag)
{
    // Returns the colours in drawing order from everything recorded since the last clear, so one
    // redraw of two satellites gives two entries.
    const auto bars = [this] {
        // The bars hang from y = 13; the fills above them are the background.
        std::vector<Colour> colours;
        for (const auto& call : lower.Calls("FillRect")) {
            if (call.rect.top == 13)
                colours.push_back(call.colour);
        }
        return colours;
    };
    const Colour kGreen = Rgb(0, 255, 0);
    const Colour kYellow = Rgb(255, 255, 0);
    display.ShowLower(LowerScreen::Satellites);
    Feed("GPGSV,1,1,02,07,90,000,25,12,45,045,40");
    EXPECT_NE(display.OnGsv() & kAreaLower, 0u);
    // The signals are 25 and 40, yet both bars have one colour: it follows the fix, not the
    // strength.
    EXPECT_EQ(bars(), (std::vector<Colour>{kYellow, kYellow}));

    // Status goes A, A, V, V, so only the first and third steps change the flag. The colour 0 in
    // the other two is never compared.
    const struct {
        const char* rmc;
        bool redrawn;
        Colour colour;
    } kSteps[] = {
        {"GPRMC,120000,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W", true, kGreen},
        {"GPRMC,120001,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W", false, 0},
        {"GPRMC,120002,V,,,,,,,230394,,", true, kYellow},
        {"GPRMC,120003,V,,,,,,,230394,,", false, 0},
    };
    for (const auto& step : kSteps) {
        lower.calls.clear();
        Feed(step.rmc);
        EXPECT_EQ((display.OnRmc() & kAreaLower) != 0, step.redrawn) << step.rmc;
        if (step.redrawn)
            EXPECT_EQ(bars(), (std::vector<Colour>{step.colour, step.colour})) << step.rmc;
        else
            EXPECT_TRUE(lower.calls.empty()) << step.rmc;
    }

    // Another lower screen is not redrawn by the change.
    display.ShowLower(LowerScreen::Altitude);
    lower.calls.clear();
    // The last step left the fix invalid, so this valid one is a real change of the flag and would
    // have redrawn the satellites screen.
    Feed("GPRMC,120004,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
    EXPECT_EQ(display.OnRmc() & kAreaLower, 0u);
}

TEST_F(MainDisplayTest, SatelliteEventDrawsTheStoredSky)
{
    Feed("GPGSV,1,1,02,07,90,000,25,12,45,045,75");
    Feed("GLGSV,1,1,01,70,30,100,40");
    display.OnGsv();
    EXPECT_EQ(upper.Texts("G07").size(), 1u);
    EXPECT_EQ(upper.Texts("G12").size(), 1u);
    EXPECT_EQ(upper.Texts("R70").size(), 1u);
    EXPECT_EQ(lower.Texts("G07").size(), 1u);
    EXPECT_EQ(lower.Texts("R70").size(), 1u);
}

TEST_F(MainDisplayTest, SatelliteEventWithGpsAloneDrawsTheFirstSlotsAsBefore)
{
    // With this off the labels lose their system letter, 07 instead of G07, and the GLONASS
    // satellite 70 is fed but not drawn.
    settings.m_allSystems = false;
    Feed("GPGSV,1,1,02,07,90,000,25,12,45,045,75");
    Feed("GLGSV,1,1,01,70,30,100,40");
    display.OnGsv();
    EXPECT_EQ(upper.Texts("07").size(), 1u);
    EXPECT_EQ(upper.Texts("12").size(), 1u);
    EXPECT_TRUE(upper.Texts("70").empty());
    EXPECT_EQ(lower.Texts("07").size(), 1u);
}

TEST_F(MainDisplayTest, SilenceAsksTheWorkerToPauseThenGivesUp)
{
    // A tick stands for 0.2 s, so these ten cover 2.0 s of silence; the 11th asks for the pause
    // and the 12th reports the loss.
    for (int tick = 1; tick <= 10; ++tick) {
        const TickActions a = display.OnMonitorTick();
        EXPECT_FALSE(a.pauseWorker || a.dataLost) << "tick " << tick;
    }
    TickActions a = display.OnMonitorTick();
    EXPECT_TRUE(a.pauseWorker) << "after 2.2 s";
    EXPECT_FALSE(a.dataLost);
    a = display.OnMonitorTick();
    EXPECT_TRUE(a.dataLost) << "after 2.4 s";

    display.OnGpsEvent(WM_GPS_GSV);
    EXPECT_EQ(display.NoDataTicks(), 0) << "any GPS event restarts the count";
}

// Periods whose tick count does not fit an int: no overflow, and no change
// at every tick either.
TEST_F(MainDisplayTest, HugeCyclePeriodsNeverStepAtOnce)
{
    settings.m_cycleOn = 1;
    // At five ticks a second, 500000000 s is already 2500000000 ticks, above the int limit of
    // 2147483647.
    for (const int seconds : {500000000, 999999999, 2147483647}) {
        settings.m_cycleSeconds = seconds;
        for (int tick = 0; tick < 10; ++tick) {
            display.OnGpsEvent(WM_GPS_RMC);
            display.OnMonitorTick();
        }
        EXPECT_EQ(display.UpperShown(), 1) << seconds;
        EXPECT_EQ(display.LowerShown(), 1) << seconds;
    }
}

TEST_F(MainDisplayTest, CyclingStepsBothScreensEveryPeriod)
{
    settings.m_cycleOn = 1;
    settings.m_cycleSeconds = 3;
    // A period of 3 s is 15 ticks. These 14 stop one short, and they count towards the cycle
    // although no GPS event arrives.
    for (int tick = 1; tick < 15; ++tick)
        display.OnMonitorTick();
    EXPECT_EQ(display.UpperShown(), 1);
    EXPECT_EQ(display.LowerShown(), 1);
    display.OnGpsEvent(WM_GPS_RMC);  // events keep the silence count low, not the cycle
    display.OnMonitorTick();
    EXPECT_EQ(display.UpperShown(), 2);
    EXPECT_EQ(display.LowerShown(), 2);
    // Another full period moves the screens one step, from 2 to 3, even with an event before every
    // tick.
    for (int tick = 0; tick < 15; ++tick) {
        display.OnGpsEvent(WM_GPS_RMC);
        display.OnMonitorTick();
    }
    EXPECT_EQ(display.UpperShown(), 3);

    settings.m_cycleOn = 0;
    // Thirty ticks are two whole periods, long enough for a cycle still running to show itself.
    for (int tick = 0; tick < 30; ++tick) {
        display.OnGpsEvent(WM_GPS_RMC);
        display.OnMonitorTick();
    }
    EXPECT_EQ(display.UpperShown(), 3) << "cycling off";
}

}  // namespace
