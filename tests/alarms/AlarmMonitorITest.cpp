/*
 * Feeds NMEA sentences to a real GPS interface and checks which alarms AlarmMonitor sounds, how
 * soon it wakes and how quickly it ends. One received sentence goes to the GPS interface first,
 * and the trak and motion stores are then filled from what that interface holds, so the sources
 * the monitor reads agree with each other. The results are read from the list of paths given to
 * the sound service and from each entry's rearm counter. Tests of the running thread poll for an
 * outcome with a limit, while the cold start test calls Pass itself and needs no waiting.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "alarms/AlarmList.h"
#include "alarms/AlarmMonitor.h"
#include "astro/LocalTimeOffset.h"
#include "gps/GpsInterface.h"
#include "gps/NmeaChecksum.h"
#include "motion/MotionHistory.h"
#include "navigation/TrakStore.h"
#include "platform/FileIo.h"
#include "platform/WindowHandles.h"
#include "platform/posix/AlsaSound.h"
#include "settings/ColourSet.h"
#include "settings/Settings.h"
#include "support/FakeSerialPort.h"
#include "support/RecordingSound.h"
#include "support/SilentWav.h"
#include "support/TestPaths.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// 33 52.2000 S, 151 12.6000 E: where the receiver says the car is.
const double kCarLat = -(33.0 + 52.2 / 60.0) * kDegToRad;
// Must stay the same place as 15112.6000,E in Rmc, which is degrees and minutes run together: 151
// degrees and 12.6 minutes give 151.21 degrees, positive for east.
const double kCarLon = (151.0 + 12.6 / 60.0) * kDegToRad;

// The speed is padded to five characters with one decimal, so 58.315 knots goes out as 058.3. The
// position and date are fixed, which leaves time and speed as the only things a test can vary.
std::string Rmc(const char* time, double knots)
{
    char body[128];
    std::snprintf(body, sizeof body, "GPRMC,%s,A,3352.2000,S,15112.6000,E,%05.1f,000.0,161226,,",
                  time, knots);
    return NmeaSentence(body, false);
}

// Adds user and system time for the whole process, so a difference of two readings covers every
// thread, the test's own included.
double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The condition is tested before the clock, so one that already holds returns at once, and one
// that comes true during the last sleep still counts. It runs on the calling thread while the
// monitor works on its own.
template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds limit)
{
    const auto end = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// The sources the monitor reads, as the main display holds them: the car at
// 07:30:05 UTC (08:30:05 local, one hour east) at 30 m/s heading north.
class AlarmMonitorRig : public ::testing::Test {
protected:
    AlarmMonitorRig() : m_settings(m_day, m_night), m_gps(m_ports, m_settings, m_windows),
                        m_motion(m_settings)
    {
        // This offset turns 07:30 UTC into 08:30, the time an alarm has to carry to sound.
        m_offset.hours = 1;
    }

    // The speed is given in m/s and sent in knots: 30 / 0.514444 is 58.3 knots, which comes back
    // as about 29.99 m/s after the rounding in Rmc. Thresholds in the tests should keep clear of
    // that small loss.
    void Receive(const char* utc, double mps)
    {
        const std::string line = Rmc(utc, mps / 0.514444);
        m_gps.ParseSentence(line.c_str(), false);
        char lat[12];
        char lon[13];
        char date[9];
        m_gps.GetLatText(lat);
        m_gps.GetLonText(lon);
        m_gps.GetDateText(date);
        m_trak.AddFix(m_gps.GetUtcTime(), date, lat, lon, m_gps.GetSpeedMps(), m_gps.GetCourse());
        m_motion.Update(m_gps.GetSpeedMps(), m_gps.GetCourse(), m_gps.GetUtcTime());
    }

    // Each alarm is placed exactly where the car is, so for a proximity alarm the radius alone
    // decides: 100 sounds, 0 does not.
    int Add(std::int32_t type, const char* time, double radius, double value, const std::string& sound)
    {
        AlarmEntry e;
        e.type = type;
        std::strcpy(e.timeText, time);
        e.latitude = kCarLat;
        e.longitude = kCarLon;
        e.radius = radius;
        e.value = value;
        std::snprintf(e.soundFile, sizeof e.soundFile, "%s", sound.c_str());
        return m_alarms.Add(e);
    }

    // An index with no entry gives -99, which matches none of the values the tests expect, so a
    // missing alarm cannot pass for an armed one at 0.
    int Counter(int index) const
    {
        AlarmEntry e;
        return m_alarms.Get(index, e) ? e.rearmCounter : -99;
    }

    // Members are built in this order whatever the constructor's list says: the colour sets before
    // the settings that take them, and ports, settings and windows before m_gps.
    CColourSet m_day;
    CColourSet m_night;
    CSettings m_settings;
    testsupport::FakeSerialOpener m_ports;
    platform::WindowTable m_windows;
    CGpsInterface m_gps;
    CMotionHistory m_motion;
    CTrakStore m_trak;
    LocalTimeOffset m_offset;
    CAlarmList m_alarms;
};

// The monitor is declared last and so destroyed first, before the sound here and the sources in
// the base class. Several tests end with its thread still running, so this order matters.
class AlarmMonitorThread : public AlarmMonitorRig {
protected:
    testsupport::RecordingSound m_sound;
    AlarmMonitor m_monitor{m_gps, m_motion, m_trak, m_settings, m_offset, m_alarms, m_sound};
};

// At about 29.99 m/s the 40 m/s alarm stays quiet and the 27.78 m/s one (100 km/h) sounds. The
// 07:30 alarm would match only if the monitor compared UTC instead of local time.
TEST_F(AlarmMonitorThread, SoundsTheScriptedSituationOnceInListOrder)
{
    Receive("073005", 30.0);
    Add(kAlarmSpeed, "00:00", 0.0, 40.0, "/not-reached.wav");
    Add(kAlarmTime, "08:30", 0.0, 0.0, "/time.wav");
    Add(kAlarmProximity, "00:00", 100.0, 0.0, "/near.wav");
    Add(kAlarmSpeed, "00:00", 0.0, 27.78, "/fast.wav");
    Add(kAlarmTime, "07:30", 0.0, 0.0, "/utc-is-not-local.wav");
    ASSERT_TRUE(m_monitor.Start());
    // Waiting for at least three, not exactly three, lets a surplus sound reach the full
    // comparison below, where it shows up by name.
    ASSERT_TRUE(WaitFor([&] { return m_sound.Played().size() >= 3; }, 2s));
    std::this_thread::sleep_for(1200ms);  // two passes more
    EXPECT_EQ(m_sound.Played(), (std::vector<std::string>{"/time.wav", "/near.wav", "/fast.wav"}));
    EXPECT_EQ(Counter(4), kDisarmed);  // an hour late in local time
    EXPECT_TRUE(m_monitor.IsRunning());
}

// A proximity alarm's counter is set to 120 when it sounds and drops by one each pass, so it
// serves here as a pass counter: four passes bring it to 116, and 115 to 117 are accepted.
TEST_F(AlarmMonitorThread, MakesOnePassEveryHalfSecond)
{
    Receive("073005", 0.0);
    Add(kAlarmProximity, "00:00", 100.0, 0.0, "/near.wav");
    ASSERT_TRUE(m_monitor.Start());
    ASSERT_TRUE(WaitFor([&] { return Counter(0) == 120; }, 1s));
    std::this_thread::sleep_for(2s);
    // Four passes in two seconds, give or take one for scheduling.
    EXPECT_GE(Counter(0), 120 - 5);
    EXPECT_LE(Counter(0), 120 - 3);
}

TEST_F(AlarmMonitorThread, EndsWithinTenMillisecondsOfQuit)
{
    Receive("073005", 0.0);
    // A monitor that noticed the quit only at its next pass would take 250 ms
    // on the median; a loaded machine may delay any single wake-up, so the
    // median is held to the promise and each round only to a sane bound.
    std::vector<Clock::duration> took;
    // The pauses spread the quit over the half second between passes. Waiting for the next pass
    // would leave roughly 480, 360, 240, 120 and 10 ms, which is where a median near 250 ms comes
    // from.
    for (const auto settle : {20ms, 140ms, 260ms, 380ms, 490ms}) {
        ASSERT_TRUE(m_monitor.Start());
        std::this_thread::sleep_for(settle);
        const auto posted = Clock::now();
        m_monitor.Quit();
        // Join is inside the measured span, so the figure is the time until the thread has really
        // ended, and the next round can start it afresh.
        m_monitor.Join();
        took.push_back(Clock::now() - posted);
        EXPECT_FALSE(m_monitor.IsRunning());
        EXPECT_LT(took.back(), 200ms);
    }
    // With five rounds sorted, index 5 / 2 = 2 is the median, so two slow wake-ups cannot fail the
    // test.
    std::sort(took.begin(), took.end());
    EXPECT_LT(took[took.size() / 2], 10ms)
        << std::chrono::duration<double, std::milli>(took[took.size() / 2]).count() << " ms";
}

TEST_F(AlarmMonitorThread, StartsOnceAndAgainAfterQuit)
{
    Receive("073005", 30.0);
    Add(kAlarmSpeed, "00:00", 0.0, 20.0, "/fast.wav");
    ASSERT_TRUE(m_monitor.Start());
    // Starting a monitor that already runs also reports success.
    ASSERT_TRUE(m_monitor.Start());
    ASSERT_TRUE(WaitFor([&] { return m_sound.Played().size() == 1; }, 1s));
    m_monitor.Quit();
    ASSERT_TRUE(m_monitor.Start());  // straight after the quit: waits for it, runs anew
    // A speed alarm is disarmed once it has sounded. Writing the entry back unchanged arms it
    // again, so a second sound shows that the restarted thread is making passes.
    AlarmEntry e;
    ASSERT_TRUE(m_alarms.Get(0, e));
    ASSERT_TRUE(m_alarms.Replace(0, e));
    EXPECT_TRUE(WaitFor([&] { return m_sound.Played().size() == 2; }, 1s));
    EXPECT_TRUE(m_monitor.IsRunning());
}

TEST_F(AlarmMonitorThread, WaitsForTheReceiversTimeBeforeAnyPass)
{
    // Without a time the moment would read as 00:00:00 UTC, 01:00:00 local.
    Add(kAlarmTime, "01:00", 0.0, 0.0, "/one.wav");
    Add(kAlarmTime, "00:59", 0.0, 0.0, "/passed.wav");
    EXPECT_FALSE(m_monitor.Pass());
    ASSERT_TRUE(m_monitor.Start());
    // Longer than the half second between passes, so a pass would have happened by now if the
    // missing time did not hold it back.
    std::this_thread::sleep_for(700ms);
    EXPECT_TRUE(m_sound.Played().empty());
    EXPECT_EQ(Counter(0), 0);
    // The 00:59 alarm would be disarmed as already past if any pass had read the missing time as
    // 01:00 local.
    EXPECT_EQ(Counter(1), 0);
    // 00:00:10 UTC is 01:00:10 local, within the minute of the first alarm.
    Receive("000010", 0.0);
    EXPECT_TRUE(WaitFor([&] { return m_sound.Played().size() == 1; }, 1s));
    EXPECT_EQ(m_sound.Played()[0], "/one.wav");
}

// At a cold start receivers send RMC and GGA with an empty time field: the
// stored text is blanks around the colons. No pass may read that as a time.
TEST_F(AlarmMonitorRig, EmptyTimeFieldsOfAColdStartMakeNoPass)
{
    // This monitor is never started. Pass runs on the test's thread, so its effects can be checked
    // as soon as it returns.
    testsupport::RecordingSound sound;
    AlarmMonitor monitor{m_gps, m_motion, m_trak, m_settings, m_offset, m_alarms, sound};
    Add(kAlarmTime, "01:00", 0.0, 0.0, "/midnight-utc.wav");  // the blanks read as 00:00 UTC
    Add(kAlarmTime, "00:59", 0.0, 0.0, "/earlier.wav");
    for (const char* body : {"GPRMC,,V,,,,,,,,,", "GPGGA,,,,,,0,00,,,M,,M,,"}) {
        const std::string line = NmeaSentence(body, false);
        m_gps.ParseSentence(line.c_str(), false);
        // Eight characters and the terminator.
        char time[9] = "";
        m_gps.GetTimeText(time);
        ASSERT_STREQ(time, "  :  :  ") << body;
        EXPECT_FALSE(monitor.Pass());
        EXPECT_TRUE(sound.Played().empty());
        EXPECT_EQ(Counter(0), 0) << "still armed";
        EXPECT_EQ(Counter(1), 0) << "still armed";
    }
    // The first whole time arms the pass as usual.
    Receive("000010", 0.0);
    EXPECT_TRUE(monitor.Pass());
    ASSERT_EQ(sound.Played().size(), 1u);
    EXPECT_EQ(sound.Played()[0], "/midnight-utc.wav");
}

TEST_F(AlarmMonitorThread, UsesNoMeasurableProcessorWhileWaiting)
{
    Receive("073005", 30.0);
    // A full list at radius 0 gives each pass the most entries to go through without one ever
    // sounding.
    for (int i = 0; i < kMaxAlarms; ++i)
        Add(kAlarmProximity, "00:00", 0.0, 0.0, "/never.wav");
    ASSERT_TRUE(m_monitor.Start());
    // Keeps the cost of starting the thread out of the measurement.
    std::this_thread::sleep_for(100ms);
    const double before = CpuSeconds();
    std::this_thread::sleep_for(2s);
    const double used = CpuSeconds() - before;
    // The bound is 2.5 percent of one processor over the two seconds.
    EXPECT_LT(used, 0.05) << used << " s of processor in 2 s";
    EXPECT_TRUE(m_sound.Played().empty());
}

// The real sound service with the calls it was given and how long each took.
class TimedAlsaSound : public platform::Sound {
public:
    void PlaySync(const char* path) override
    {
        const auto start = Clock::now();
        m_real.PlaySync(path);
        const auto took = Clock::now() - start;
        // The lock is taken only after the sound has returned, so Calls and Longest never wait for
        // playback. A path therefore appears in the list only once its call has finished.
        std::lock_guard lock(m_mutex);
        m_calls.push_back(path);
        m_longest = std::max(m_longest, took);
    }

    std::vector<std::string> Calls() const
    {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }

    Clock::duration Longest() const
    {
        std::lock_guard lock(m_mutex);
        return m_longest;
    }

private:
    platform::AlsaSound m_real;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
    Clock::duration m_longest{};
};

// The speed limits of 10 to 15 m/s are all below the car's speed, so the first six alarms sound in
// the first pass, each with a different kind of path. The FIFO is the hard one: a plain open for
// reading waits until somebody opens it for writing.
TEST_F(AlarmMonitorRig, MissingDeviceOrFileNeverStopsTheMonitor)
{
    testsupport::ScratchDir dir;
    const std::string wav = dir.File("silence.wav");
    const std::string text = dir.File("notes.wav");
    const std::string fifo = dir.File("pipe.wav");
    ASSERT_TRUE(platform::WriteFileAtomically(wav, testsupport::SilentWav()));
    ASSERT_TRUE(platform::WriteFileAtomically(text, "not a sound\n"));
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    Receive("073005", 30.0);
    Add(kAlarmSpeed, "00:00", 0.0, 10.0, dir.File("missing.wav"));
    Add(kAlarmSpeed, "00:00", 0.0, 11.0, text);
    Add(kAlarmSpeed, "00:00", 0.0, 12.0, fifo);
    Add(kAlarmSpeed, "00:00", 0.0, 13.0, dir.Path());
    Add(kAlarmSpeed, "00:00", 0.0, 14.0, "");
    Add(kAlarmSpeed, "00:00", 0.0, 15.0, wav);
    Add(kAlarmTime, "08:31", 0.0, 0.0, dir.File("later.wav"));

    TimedAlsaSound sound;
    AlarmMonitor monitor(m_gps, m_motion, m_trak, m_settings, m_offset, m_alarms, sound);
    ASSERT_TRUE(monitor.Start());
    ASSERT_TRUE(WaitFor([&] { return sound.Calls().size() >= 6; }, 3s));
    // 07:31:00 UTC is 08:31 local, which makes the last alarm due. Its sound proves that the
    // thread survived the six before it.
    Receive("073100", 30.0);
    ASSERT_TRUE(WaitFor([&] { return sound.Calls().size() >= 7; }, 3s));
    EXPECT_EQ(sound.Calls().back(), dir.File("later.wav"));
    EXPECT_TRUE(monitor.IsRunning());
    EXPECT_LT(sound.Longest(), 1s);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Counter(i), kDisarmed) << "alarm " << i;
}

}  // namespace
