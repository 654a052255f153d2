// A receiver of ten epochs a second, several systems in each, played through a
// pseudo-terminal at its own pace into the whole program: every RMC the main
// display takes is kept in the drive's track, so the track shows whether each
// one arrived, once and in order.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gps/NmeaChecksum.h"
#include "navigation/TrakLine.h"
#include "ProgramHome.h"
#include "support/TestPaths.h"

namespace {


// A minute of driving north at about 20 m/s from 12:00:00.0 UTC.
std::string TenHertzLog(int epochs)
{
    std::string log;
    char body[128];
    for (int i = 0; i < epochs; ++i) {
        const int tenths = i;
        const int seconds = tenths / 10;
        char time[16];
        std::snprintf(time, sizeof time, "12%02d%02d.%d", seconds / 60, seconds % 60, tenths % 10);
        const double minutes = 7.0 + i * 0.0011;  // 2 m of latitude an epoch
        std::snprintf(body, sizeof body, "GNRMC,%s,A,48%07.4f,N,01131.0000,E,039.0,000.0,161226,,,A", time, minutes);
        log += NmeaSentence(body);
        std::snprintf(body, sizeof body, "GNGGA,%s,48%07.4f,N,01131.0000,E,1,14,0.8,545.4,M,46.9,M,,", time, minutes);
        log += NmeaSentence(body);
        log += NmeaSentence("GNGSA,A,3,04,05,09,12,24,25,,,,,,,1.5,0.8,1.2,1");
        log += NmeaSentence("GPGSV,2,1,06,04,67,123,45,05,12,045,38,09,33,300,41,12,71,190,47,1");
        log += NmeaSentence("GPGSV,2,2,06,24,20,270,30,25,55,110,44,1");
        log += NmeaSentence("GLGSV,1,1,04,65,40,060,42,66,30,150,39,72,25,250,35,81,10,330,28,1");
        log += NmeaSentence("GAGSV,1,1,03,03,45,080,40,11,35,200,38,25,15,310,31,7");
    }
    return log;
}

// hhmmss.s as seconds of the day.
double SecondsOf(double hhmmss)
{
    const double hours = std::floor(hhmmss / 10000.0);
    const double minutes = std::floor(hhmmss / 100.0) - hours * 100.0;
    return hours * 3600.0 + minutes * 60.0 + (hhmmss - hours * 10000.0 - minutes * 100.0);
}

using TenHertzE2e = e2e::ProgramHome;

TEST_F(TenHertzE2e, EveryRmcReachesTheMainDisplayInOrder)
{
    // Ten minutes of log against a run of about ten seconds: the replay never
    // comes round to its start again, however slow the start-up.
    const std::string log = dir.File("ten-hertz.nmea");
    std::ofstream(log, std::ios::binary) << TenHertzLog(6000);
    ASSERT_EQ(Run({"--replay", log, "--rate", "10", "--main-screens", "--quit-after", "10"}), 0);

    const std::vector<std::string> traks = Files(Traks(), ".trk");
    ASSERT_EQ(traks.size(), 1u);
    std::ifstream in(traks[0], std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<TrakPoint> points;
    ReadTrakPoints(text.str(), points);  // newest first

    // Ten seconds at ten a second, less the start-up before the main screens
    // open: far more than a run that drops or repeats could fake.
    ASSERT_GE(points.size(), 40u);
    int faults = 0;
    for (std::size_t i = points.size() - 1; i > 0; --i) {
        const double step = SecondsOf(points[i - 1].time) - SecondsOf(points[i].time);
        // The store keeps the time in single precision: steps of 0.1 s come
        // out within a hundredth.
        if (std::fabs(step - 0.1) > 0.02 && faults++ < 10)
            ADD_FAILURE() << "after " << points[i].time << " came " << points[i - 1].time;
    }
    EXPECT_EQ(faults, 0) << "of " << points.size() << " fixes";
}

}  // namespace
