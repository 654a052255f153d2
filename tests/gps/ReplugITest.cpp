// A receiver that goes away and comes back under the same name, as a USB
// receiver pulled out and plugged in again does under /dev/serial/by-id: the
// port is a symbolic link re-pointed to a new pseudo-terminal. The worker
// closes the lost port at once and opens it again through a timed wait until
// data flows, with no descriptor or thread left behind.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "gps/GpsInterface.h"
#include "gps/GpsMessages.h"
#include "gps/NmeaChecksum.h"
#include "platform/FileIo.h"
#include "platform/WindowHandles.h"
#include "platform/WorkerThread.h"
#include "platform/posix/TermiosSerial.h"
#include "settings/ColourSet.h"
#include "settings/Settings.h"
#include "support/PtyLine.h"
#include "support/RecordingWindow.h"
#include "support/TestPaths.h"

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

const std::string kEpoch = NmeaSentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,") +
                           NmeaSentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");

int CountEntries(const char* folder)
{
    int n = 0;
    if (DIR* dir = ::opendir(folder)) {
        while (const dirent* entry = ::readdir(dir))
            n += entry->d_name[0] != '.' ? 1 : 0;
        ::closedir(dir);
    }
    return n;
}

long ThreadTicks(long tid)
{
    const auto stat = platform::ReadFileBytes("/proc/self/task/" + std::to_string(tid) + "/stat", 4096);
    if (!stat)
        return -1;
    const std::string rest = stat->substr(stat->rfind(')') + 2);
    long utime = 0;
    long stime = 0;
    std::sscanf(rest.c_str(), "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &utime, &stime);
    return utime + stime;
}

class ReplugITest : public ::testing::Test {
protected:
    static platform::SerialPortPaths Paths(const testsupport::ScratchDir& scratch)
    {
        platform::SerialPortPaths paths;
        for (int i = 0; i < platform::kSerialPortCount; ++i)
            paths[static_cast<std::size_t>(i)] = scratch.File("absent" + std::to_string(i + 1));
        paths[0] = scratch.File("gps-link");
        return paths;
    }

    void SetUp() override
    {
        m_settings.m_port = 1;
        m_settings.m_baud = 4800;
        m_settings.m_txOn = false;
    }

    void Start()
    {
        ASSERT_TRUE(m_worker.Start([this](platform::MessageQueue& queue) {
            m_tid = static_cast<long>(::syscall(SYS_gettid));
            return m_gps.RunWorker(queue);
        }));
        ASSERT_TRUE(m_worker.Post(TM_REGISTER, m_home.Handle(), 0));
    }

    void Stop()
    {
        m_worker.Post(TM_QUIT);
        m_worker.Join();
    }

    // The receiver is plugged in: a new line, and the link points at it.
    std::unique_ptr<testsupport::PtyLine> PlugIn()
    {
        auto line = std::make_unique<testsupport::PtyLine>();
        EXPECT_TRUE(line->IsOpen());
        const std::string temporary = m_link + ".new";
        std::filesystem::remove(temporary);
        std::filesystem::create_symlink(line->SlavePath(), temporary);
        std::filesystem::rename(temporary, m_link);  // re-pointed in one step, as udev does
        return line;
    }

    // Plays the receiver until the worker has passed on more RMC notices than
    // before; false when none came within the limit.
    bool SendUntilSeen(testsupport::PtyLine& line, int before, std::chrono::milliseconds limit)
    {
        const auto deadline = SteadyClock::now() + limit;
        while (m_home.Count(WM_GPS_RMC_SEEN) <= before) {
            if (SteadyClock::now() > deadline)
                return false;
            line.Send(kEpoch);
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    testsupport::ScratchDir m_scratch;
    std::string m_link = m_scratch.File("gps-link");
    platform::TermiosSerialOpener m_ports{Paths(m_scratch)};
    CColourSet m_day;
    CColourSet m_night;
    CSettings m_settings{m_day, m_night};
    platform::WindowTable m_windows;
    testsupport::RecordingWindow m_owner{m_windows};
    testsupport::RecordingWindow m_home{m_windows};
    CGpsInterface m_gps{m_ports, m_settings, m_windows};
    std::atomic<long> m_tid{0};
    platform::WorkerThread m_worker;
};

TEST_F(ReplugITest, HundredReplugsLeaveNoDescriptorOrThread)
{
    const int fdsBefore = CountEntries("/proc/self/fd");
    const int threadsBefore = CountEntries("/proc/self/task");
    m_gps.SetReopenInterval(20ms);
    Start();
    {
        std::unique_ptr<testsupport::PtyLine> line = PlugIn();
        ASSERT_TRUE(m_worker.Post(TM_OPEN_PORT, m_owner.Handle()));
        ASSERT_TRUE(SendUntilSeen(*line, 0, 10s));
        for (int round = 1; round <= 100; ++round) {
            line->HangUp();
            line.reset();
            line = PlugIn();
            ASSERT_TRUE(SendUntilSeen(*line, m_home.Count(WM_GPS_RMC_SEEN), 10s)) << "round " << round;
        }
    }
    EXPECT_EQ(m_home.Count(WM_GPS_FOUND), 1) << "the reopening answers nobody";
    EXPECT_EQ(m_home.Count(WM_GPS_FAIL), 0);
    Stop();
    EXPECT_EQ(CountEntries("/proc/self/fd"), fdsBefore);
    EXPECT_EQ(CountEntries("/proc/self/task"), threadsBefore);
}

TEST_F(ReplugITest, LostPortIsTriedAboutOnceASecondWithoutSpinning)
{
    Start();
    std::unique_ptr<testsupport::PtyLine> line = PlugIn();
    ASSERT_TRUE(m_worker.Post(TM_OPEN_PORT, m_owner.Handle()));
    ASSERT_TRUE(SendUntilSeen(*line, 0, 10s));

    line->HangUp();
    line.reset();
    std::filesystem::remove(m_link);
    std::this_thread::sleep_for(300ms);
    const long ticksBefore = ThreadTicks(m_tid);
    std::this_thread::sleep_for(3s);
    const long ticks = ThreadTicks(m_tid) - ticksBefore;
    EXPECT_LT(ticks, 30) << "three seconds of an absent receiver took " << ticks << " ticks";

    const int seen = m_home.Count(WM_GPS_RMC_SEEN);
    line = PlugIn();
    const auto plugged = SteadyClock::now();
    ASSERT_TRUE(SendUntilSeen(*line, seen, 10s));
    const auto took = SteadyClock::now() - plugged;
    // The next attempt comes within a second, and its test read within 1.2 s.
    EXPECT_LT(took, 4s);

    // Closing the port ends the attempts: a receiver plugged in now stays unread.
    line->HangUp();
    line.reset();
    ASSERT_TRUE(m_worker.Post(TM_CLOSE_PORT));
    std::this_thread::sleep_for(200ms);
    line = PlugIn();
    const int closedSeen = m_home.Count(WM_GPS_RMC_SEEN);
    EXPECT_FALSE(SendUntilSeen(*line, closedSeen, 2500ms));
    Stop();
}

// A receiver that is not there when the program opens its port (a Bluetooth
// receiver still bonding, a USB one not yet enumerated): the failure is
// answered, the port is tried again about once a second, and the first open
// that works is answered with WM_GPS_FOUND, code 0.
TEST_F(ReplugITest, PortMissingAtTheOpenIsTriedUntilItWorksAndThenAnnounced)
{
    Start();
    ASSERT_TRUE(m_worker.Post(TM_OPEN_PORT, m_owner.Handle()));
    const auto failDeadline = SteadyClock::now() + 5s;
    while (m_home.Count(WM_GPS_FAIL) == 0 && SteadyClock::now() < failDeadline)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(m_home.Count(WM_GPS_FAIL), 1);
    std::this_thread::sleep_for(2500ms);  // a few attempts on nothing

    std::unique_ptr<testsupport::PtyLine> line = PlugIn();
    EXPECT_TRUE(SendUntilSeen(*line, 0, 10s)) << "the port was not tried again";
    const auto foundDeadline = SteadyClock::now() + 2s;
    while (m_home.Count(WM_GPS_FOUND) == 0 && SteadyClock::now() < foundDeadline)
        std::this_thread::sleep_for(10ms);
    Stop();
    EXPECT_EQ(m_home.Count(WM_GPS_FOUND), 1);
    for (const platform::Message& m : m_home.Messages()) {
        if (m.id == WM_GPS_FOUND) {
            EXPECT_EQ(m.wParam, 0u);
        }
    }
    EXPECT_EQ(m_home.Count(WM_GPS_FAIL), 1) << "one answer to the open, one when it works";
}

}  // namespace
