// Each GGA and RMC event names the fix its own sentence left in the store, so
// a window that handles several epochs at once still sees each one's values.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ParserHarness.h"
#include "gps/GpsMessages.h"

namespace {

using gpstest::Line;
using gpstest::ParserHarness;

// Epoch i: its RMC (time 12:00:0i, speed i knots, latitude minute i), then its
// GGA (altitude 100 + i).
std::string Epoch(int i)
{
    char rmc[96];
    std::snprintf(rmc, sizeof rmc, "GPRMC,12000%d,A,48%02d.0000,N,01131.0000,E,%d.0,045.0,161226,,", i, i, i);
    char gga[96];
    std::snprintf(gga, sizeof gga, "GPGGA,12000%d,48%02d.000,N,01131.000,E,1,08,0.9,%d.0,M,46.9,M,,", i, i, 100 + i);
    return Line(rmc) + Line(gga);
}

// The events of five epochs that arrive in one read: with holding, and
// without.
TEST(FixSnapshot, EachEventReadsItsOwnSentencesFix)
{
    for (const bool holding : {false, true}) {
        SCOPED_TRACE(holding ? "held" : "as parsed");
        ParserHarness h;
        h.gps.SetEpochHolding(holding);
        std::string burst;
        for (int i = 0; i < 5; ++i)
            burst += Epoch(i);
        h.Feed(burst);
        h.gps.SetEpochHolding(false);

        int rmc = 0;
        int gga = 0;
        for (const platform::Message& m : h.updates.Messages()) {
            if (m.id != WM_GPS_RMC && m.id != WM_GPS_GGA)
                continue;
            FixSnapshot fix;
            ASSERT_TRUE(h.gps.GetFix(m.wParam, fix));
            if (m.id == WM_GPS_RMC) {
                char time[9];
                std::snprintf(time, sizeof time, "12:00:0%d", rmc);
                char lat[12];
                std::snprintf(lat, sizeof lat, "48 %02d.0000N", rmc);
                EXPECT_STREQ(fix.timeText, time);
                EXPECT_STREQ(fix.latText, lat);
                EXPECT_EQ(fix.utcTime, 120000.0 + rmc);
                EXPECT_EQ(fix.speedMps, rmc * 1852.0 / 3600.0);
                EXPECT_TRUE(fix.fixValid);
                ++rmc;
            } else {
                EXPECT_EQ(fix.altitude, 100.0 + gga);
                EXPECT_EQ(fix.utcTime, 120000.0 + gga) << "paired with its epoch's RMC";
                ++gga;
            }
        }
        EXPECT_EQ(rmc, 5);
        EXPECT_EQ(gga, 5);
        FixSnapshot now;
        ASSERT_TRUE(h.gps.GetFix(0, now));
        EXPECT_STREQ(now.timeText, "12:00:04") << "0 names the store as it stands";
        EXPECT_EQ(now.altitude, 104.0);
    }
}

// A window so far behind that the fix is no longer kept learns so, rather
// than being handed a later fix as if it were that one.
TEST(FixSnapshot, AFixNoLongerKeptIsNotHandedOut)
{
    ParserHarness h;
    h.Feed(Epoch(1));
    const platform::WParam first = h.updates.Messages().front().wParam;
    FixSnapshot fix;
    ASSERT_TRUE(h.gps.GetFix(first, fix));
    for (int i = 0; i < kFixSnapshots / 2 - 1; ++i)
        h.Feed(Epoch(2));
    ASSERT_TRUE(h.gps.GetFix(first, fix)) << "the last of those kept";
    EXPECT_STREQ(fix.timeText, "12:00:01");
    h.Feed(Epoch(3));
    fix = FixSnapshot{};
    EXPECT_FALSE(h.gps.GetFix(first, fix));
    EXPECT_STREQ(fix.timeText, "") << "left alone";
}

}  // namespace
