#include <gtest/gtest.h>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "gps/GpsMessages.h"
#include "navigation/RouteFollower.h"
#include "platform/WorkerThread.h"
#include "support/DriveFixes.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Spot {
    double north;
    double east;
};
constexpr Spot kA{0.0, 0.0};
constexpr Spot kB{1000.0, 0.0};
constexpr Spot kC{1000.0, 1000.0};

double Between(Spot from, Spot to)
{
    return std::hypot(to.north - from.north, to.east - from.east);
}

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Each time the thread went to sleep and was woken counts one.
long ThreadSleeps()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

class RouteFollowerThread : public testing::Test {
protected:
    RouteFollowerThread()
    {
        m_route.AppendPoint(m_plane.Lat(kA.north), m_plane.Lon(kA.east), "A");
        m_route.AppendPoint(m_plane.Lat(kB.north), m_plane.Lon(kB.east), "B");
        m_route.AppendPoint(m_plane.Lat(kC.north), m_plane.Lon(kC.east), "C");
    }

    ~RouteFollowerThread() override
    {
        m_thread.Post(TM_QUIT);
        m_thread.Join();
    }

    // The follower's own body, which also notes the processor time its thread used.
    void StartMeasured()
    {
        ASSERT_TRUE(m_thread.Start(
            [this](platform::MessageQueue& queue) {
                const int code = RouteFollowThread(queue, m_trak, m_route, m_progress);
                m_cpuSeconds = ThreadCpuSeconds();
                m_sleeps = ThreadSleeps();
                return code;
            },
            platform::ThreadPriority::JustAboveIdle));
    }

    // Ends the thread; the time from posting TM_QUIT to the thread's end.
    Clock::duration Quit()
    {
        const auto posted = Clock::now();
        EXPECT_TRUE(m_thread.Post(TM_QUIT));
        m_thread.Join();
        return Clock::now() - posted;
    }

    // A fix into the trak, told to the follower as the main display tells it.
    void Fix(Spot at, double speed, double course)
    {
        m_time += 1.0;
        m_plane.AddFix(m_trak, at.north, at.east, speed, course, m_time);
        m_thread.Post(TM_NEW_FIX);
    }

    // Waits for the follower to show these distances.
    bool AwaitDistances(double toNext, double fromPrev)
    {
        const auto deadline = Clock::now() + 2s;
        while (Clock::now() < deadline) {
            if (std::fabs(m_progress.GetDistToNext() - toNext) < 0.5 &&
                std::fabs(m_progress.GetDistFromPrev() - fromPrev) < 0.5)
                return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    testsupport::DrivePlane m_plane{-33.8, 151.2};
    CTrakStore m_trak;
    CRouteList m_route;
    CRouteProgress m_progress;
    platform::WorkerThread m_thread;
    std::atomic<double> m_cpuSeconds{-1.0};
    std::atomic<long> m_sleeps{-1};
    double m_time = 93000.0;
};

TEST_F(RouteFollowerThread, StartsOnceAndEndsWithinTenMillisecondsOfQuit)
{
    // A follower that noticed the quit only at its next 100 ms wake-up would
    // take 50 ms on the median; a loaded machine may delay any single wake-up,
    // so the median is held to the promise and each round to a sane bound.
    std::vector<std::chrono::steady_clock::duration> took;
    for (int round = 0; round < 10; ++round) {
        ASSERT_TRUE(StartRouteFollower(m_thread, m_trak, m_route, m_progress));
        EXPECT_TRUE(m_thread.IsRunning());
        // Already running: nothing new starts.
        EXPECT_TRUE(StartRouteFollower(m_thread, m_trak, m_route, m_progress));
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + 11 * round));
        took.push_back(Quit());
        EXPECT_LT(took.back(), 200ms) << "round " << round;
        EXPECT_FALSE(m_thread.IsRunning());
        EXPECT_EQ(m_thread.ExitCode(), 0);
    }
    std::sort(took.begin(), took.end());
    EXPECT_LT(took[took.size() / 2], 10ms);
}

// The main screens left and entered again at once: the start comes before
// the last thread has taken its quit, and following must not stay off.
TEST_F(RouteFollowerThread, StartRightAfterQuitRunsAFreshThread)
{
    RouteFollowerWorker worker(m_trak, m_route, m_progress);
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(worker.Start());
        worker.Quit();
        ASSERT_TRUE(worker.Start()) << "round " << round;
        // Whatever the old thread was doing, a thread runs afterwards.
        std::this_thread::sleep_for(20ms);
        EXPECT_TRUE(worker.IsRunning()) << "round " << round;
        worker.Quit();
        worker.Join();
        EXPECT_FALSE(worker.IsRunning());
    }
    // And it follows: a fix beside the route gives distances.
    ASSERT_TRUE(worker.Start());
    worker.Quit();
    ASSERT_TRUE(worker.Start());
    const Spot p{210.0, 4.0};
    Fix(p, 20.0, 0.0);
    worker.NewFix();
    EXPECT_TRUE(AwaitDistances(Between(p, kB), Between(kA, p)));
    // A fix the thread is not told of waits for the next message.
    const Spot q{420.0, 4.0};
    m_time += 1.0;
    m_plane.AddFix(m_trak, q.north, q.east, 20.0, 0.0, m_time);
    std::this_thread::sleep_for(300ms);
    EXPECT_NEAR(m_progress.GetDistFromPrev(), Between(kA, p), 0.5);
    worker.NewFix();
    EXPECT_TRUE(AwaitDistances(Between(q, kB), Between(kA, q)));
}

TEST_F(RouteFollowerThread, FollowsAScriptedDriveAlongTheRoute)
{
    StartMeasured();
    // North along A-B; distances run to B and from A.
    for (double north = 100.0; north <= 980.0; north += 110.0) {
        const Spot p{north, 4.0};
        Fix(p, 20.0, 0.0);
        ASSERT_TRUE(AwaitDistances(Between(p, kB), Between(kA, p))) << north;
    }
    // Round the corner at B: this fix still measures A-B, and moves the leg on.
    const Spot corner{1004.0, 20.0};
    Fix(corner, 20.0, 90.0);
    ASSERT_TRUE(AwaitDistances(Between(corner, kB), Between(kA, corner)));
    for (double east = 150.0; east <= 950.0; east += 200.0) {
        const Spot p{1003.0, east};
        Fix(p, 20.0, 90.0);
        ASSERT_TRUE(AwaitDistances(Between(p, kC), Between(kB, p))) << east;
    }
    EXPECT_LT(Quit(), 200ms);
}

TEST_F(RouteFollowerThread, DisplayReadsWholeDistancesWhileItRuns)
{
    StartMeasured();
    std::atomic<bool> stop{false};
    std::atomic<long> reads{0};
    std::atomic<long> bad{0};
    std::thread display([&] {
        while (!stop.load()) {
            const double toNext = m_progress.GetDistToNext();
            const double fromPrev = m_progress.GetDistFromPrev();
            // Every value ever written lies within the route's reach.
            if (!(toNext >= 0.0 && toNext < 2000.0 && fromPrev >= 0.0 && fromPrev < 2000.0))
                ++bad;
            ++reads;
        }
    });
    const auto until = Clock::now() + 1500ms;
    for (int i = 0; Clock::now() < until; ++i) {
        const double north = 50.0 + (i % 90) * 10.0;
        Fix({north, 3.0 + (i % 7)}, 20.0, 0.0);
        std::this_thread::sleep_for(3ms);
    }
    stop = true;
    display.join();
    EXPECT_GT(reads.load(), 1000);
    EXPECT_EQ(bad.load(), 0);
    EXPECT_GT(m_progress.GetDistToNext(), 0.0);
}

TEST_F(RouteFollowerThread, RestsWithoutUsingTheProcessor)
{
    Fix({300.0, 10.0}, 20.0, 0.0);
    StartMeasured();
    ASSERT_TRUE(AwaitDistances(Between({300.0, 10.0}, kB), Between(kA, {300.0, 10.0})));
    // Messages it does not act on must neither end it nor keep it awake.
    for (unsigned id : {TM_PAUSE, TM_RESUME, 2000u, 7u})
        ASSERT_TRUE(m_thread.Post(id));
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(m_thread.IsRunning());
    EXPECT_LT(Quit(), 200ms);
    ASSERT_GE(m_cpuSeconds.load(), 0.0);
    EXPECT_LT(m_cpuSeconds.load(), 0.01);
    // It sleeps until told: the start, the posts and the quit wake it, a
    // second of nothing does not (a 100 ms poll would add ten).
    ASSERT_GE(m_sleeps.load(), 0);
    EXPECT_LE(m_sleeps.load(), 7);
}

}  // namespace
