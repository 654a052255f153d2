// A receiver of ten epochs a second, several systems in each, played through a
// pseudo-terminal into the whole program, at its own pace or in stalls: every
// RMC the main display takes is kept in the drive's track, so the track shows
// whether each one arrived, once and in order.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "settings/Settings.h"
#include "gps/NmeaChecksum.h"
#include "navigation/TrakLine.h"
#include "platform/posix/FileRegistry.h"
#include "platform/posix/TermiosSerial.h"
#include "ProgramHome.h"
#include "support/PtyLine.h"
#include "support/TestPaths.h"

namespace {

using namespace std::chrono_literals;

// What a fix's speed and altitude fields hold, by epoch.
using FieldFor = const char* (*)(int epoch);

const char* Speed(int)
{
    return "039.0";
}

const char* Altitude(int)
{
    return "545.4";
}

// Epoch i of driving north at about 20 m/s from 12:00:00.0 UTC.
std::string TenHertzEpoch(int i, FieldFor speed = Speed, FieldFor altitude = Altitude)
{
    std::string epoch;
    char body[128];
    const int seconds = i / 10;
    char time[16];
    std::snprintf(time, sizeof time, "12%02d%02d.%d", seconds / 60 % 60, seconds % 60, i % 10);
    const double minutes = 7.0 + i * 0.0011;  // 2 m of latitude an epoch
    std::snprintf(body, sizeof body, "GNRMC,%s,A,48%07.4f,N,01131.0000,E,%s,000.0,161226,,,A", time, minutes,
                  speed(i));
    epoch += NmeaSentence(body);
    std::snprintf(body, sizeof body, "GNGGA,%s,48%07.4f,N,01131.0000,E,1,14,0.8,%s,M,46.9,M,,", time, minutes,
                  altitude(i));
    epoch += NmeaSentence(body);
    epoch += NmeaSentence("GNGSA,A,3,04,05,09,12,24,25,,,,,,,1.5,0.8,1.2,1");
    epoch += NmeaSentence("GPGSV,2,1,06,04,67,123,45,05,12,045,38,09,33,300,41,12,71,190,47,1");
    epoch += NmeaSentence("GPGSV,2,2,06,24,20,270,30,25,55,110,44,1");
    epoch += NmeaSentence("GLGSV,1,1,04,65,40,060,42,66,30,150,39,72,25,250,35,81,10,330,28,1");
    epoch += NmeaSentence("GAGSV,1,1,03,03,45,080,40,11,35,200,38,25,15,310,31,7");
    return epoch;
}

std::string TenHertzLog(int epochs, FieldFor speed = Speed, FieldFor altitude = Altitude)
{
    std::string log;
    for (int i = 0; i < epochs; ++i)
        log += TenHertzEpoch(i, speed, altitude);
    return log;
}

// hhmmss.s as seconds of the day.
double SecondsOf(double hhmmss)
{
    const double hours = std::floor(hhmmss / 10000.0);
    const double minutes = std::floor(hhmmss / 100.0) - hours * 100.0;
    return hours * 3600.0 + minutes * 60.0 + (hhmmss - hours * 10000.0 - minutes * 100.0);
}

class TenHertzE2e : public e2e::ProgramHome {
protected:
    // The points of the drive's one track, newest first.
    std::vector<TrakPoint> DrivePoints()
    {
        const std::vector<std::string> traks = Files(Traks(), ".trk");
        EXPECT_EQ(traks.size(), 1u);
        std::vector<TrakPoint> points;
        if (traks.size() != 1)
            return points;
        std::ifstream in(traks[0], std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        ReadTrakPoints(text.str(), points);
        return points;
    }

    // Each point a tenth of a second after the one before: a fix lost or
    // recorded twice shows as a step of another size.
    static void ExpectEveryFixOnceInOrder(const std::vector<TrakPoint>& points)
    {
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
};

TEST_F(TenHertzE2e, EveryRmcReachesTheMainDisplayInOrder)
{
    // Ten minutes of log against a run of about ten seconds: the replay never
    // comes round to its start again, however slow the start-up.
    const std::string log = dir.File("ten-hertz.nmea");
    std::ofstream(log, std::ios::binary) << TenHertzLog(6000);
    ASSERT_EQ(Run({"--replay", log, "--rate", "10", "--main-screens", "--quit-after", "10"}), 0);

    const std::vector<TrakPoint> points = DrivePoints();
    // Ten seconds at ten a second, less the start-up before the main screens
    // open: far more than a run that drops or repeats could fake.
    ASSERT_GE(points.size(), 40u);
    ExpectEveryFixOnceInOrder(points);
}

// A speed or altitude that reads "nan" is unknown for that field only: the
// fix still goes into the drive, and on into its track.
TEST_F(TenHertzE2e, FixesWithSpeedOrAltitudeNotANumberAreKept)
{
    const std::string log = dir.File("nan.nmea");
    std::ofstream(log, std::ios::binary) << TenHertzLog(
        6000, [](int i) { return i % 3 == 1 ? "nan" : "039.0"; },
        [](int i) { return i % 3 == 2 ? "nan" : "545.4"; });
    ASSERT_EQ(Run({"--replay", log, "--rate", "10", "--main-screens", "--quit-after", "6"}), 0);

    const std::vector<TrakPoint> points = DrivePoints();
    ASSERT_GE(points.size(), 20u);
    ExpectEveryFixOnceInOrder(points);
    for (const TrakPoint& p : points) {
        EXPECT_TRUE(std::isfinite(p.speed)) << p.time;
        EXPECT_TRUE(std::isfinite(p.altitude)) << p.time;
    }
}

// A receiver at ten epochs a second whose line stalls for 0.3 s every second
// and then delivers the held epochs at once, as a loaded machine sees them:
// the events of several epochs reach the window together, and each RMC
// still records its own fix.
class StallingReceiver {
public:
    explicit StallingReceiver(testsupport::PtyLine& line) : m_line(line), m_thread([this] { Run(); }) {}
    ~StallingReceiver()
    {
        m_stop = true;
        m_thread.join();
    }
    int Stalls() const { return m_stalls; }

private:
    void Run()
    {
        auto due = std::chrono::steady_clock::now();
        std::string held;
        for (int i = 0; !m_stop; ++i) {
            due += 100ms;
            std::this_thread::sleep_until(due);
            held += TenHertzEpoch(i);
            // Epochs 6, 7 and 8 of each second wait, and go with 9.
            const int tenth = i % 10;
            if (tenth >= 6 && tenth <= 8)
                continue;
            if (tenth == 9)
                ++m_stalls;
            m_line.Send(held);
            held.clear();
        }
    }

    testsupport::PtyLine& m_line;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_stalls{0};
    std::thread m_thread;
};

TEST_F(TenHertzE2e, EveryRmcIsRecordedOnceWhenEpochsArriveTogether)
{
    testsupport::PtyLine line;
    ASSERT_TRUE(line.IsOpen());
    {
        platform::FileRegistry registry(dir.File("registry"));
        ASSERT_TRUE(registry.SetText(platform::RegistryRoot::CurrentUser, platform::kPortsKey, "COM1",
                                     line.SlavePath()));
        ASSERT_TRUE(registry.SetText(platform::RegistryRoot::CurrentUser, kUserKey, "Port", "COM1"));
        ASSERT_TRUE(registry.SetNumber(platform::RegistryRoot::CurrentUser, kUserKey, "Baud", 115200));
    }
    StallingReceiver receiver(line);
    ASSERT_EQ(Run({"--main-screens", "--quit-after", "10"}), 0);

    const std::vector<TrakPoint> points = DrivePoints();
    // At least three seconds of the drive, so three stalls or more.
    ASSERT_GE(points.size(), 30u);
    ExpectEveryFixOnceInOrder(points);
}

}  // namespace
