/*
 * Checks a message queue and the worker thread that owns one. Messages are taken by id range, and
 * a descriptor tells a sleeping thread whether anything waits, so both must agree after every
 * step. The worker tests follow a thread from start through its message loop to the join and a
 * second start. They then compare processor masks to see where workers may run.
 */
#include <gtest/gtest.h>

#include <poll.h>
#include <sched.h>

#include <chrono>
#include <thread>

#include "platform/MessageQueue.h"
#include "platform/WorkerThread.h"

using namespace std::chrono_literals;
using platform::Message;
using platform::MessageQueue;

TEST(MessageQueue, PeekTakesOnlyTheRangeAndKeepsOrder)
{
    MessageQueue q;
    ASSERT_TRUE(q.Post({2000, 1, 0}));
    ASSERT_TRUE(q.Post({1031, 2, 0}));
    ASSERT_TRUE(q.Post({1035, 3, 0}));
    Message m;
    ASSERT_TRUE(q.PeekRemove(1029, 1038, m));
    EXPECT_EQ(m.id, 1031u);
    ASSERT_TRUE(q.PeekRemove(1029, 1038, m));
    EXPECT_EQ(m.id, 1035u);
    EXPECT_FALSE(q.PeekRemove(1029, 1038, m));
    // The message with id 2000 was posted first and passed over twice; it must still be there,
    // unchanged.
    ASSERT_TRUE(q.PeekRemove(0, 5000, m));
    EXPECT_EQ(m.wParam, 1u);
}

namespace {

bool WakeReadable(const MessageQueue& q)
{
    // A timeout of 0 only looks and never sleeps, so the present state is what gets tested.
    pollfd p{q.WakeFd(), POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0;
}

}  // namespace

// A thread sleeping on the wake descriptor must wake for every waiting
// message and must never be woken when none waits (it would spin).
TEST(MessageQueue, TheWakeDescriptorIsReadableExactlyWhileAMessageWaits)
{
    MessageQueue q;
    ASSERT_GE(q.WakeFd(), 0);
    enum Op { kPost, kTake, kTakeOutOfRange, kReopen };
    // Two posts and one take leave a message, so the descriptor stays readable until the second
    // take. A take outside the range removes nothing and must not clear it, while Reopen drops the
    // waiting message and must.
    const struct {
        Op op;
        bool readable;
    } steps[] = {
        {kTake, false},  {kPost, true},  {kPost, true},           {kTake, true},
        {kTake, false},  {kTake, false}, {kPost, true},           {kTakeOutOfRange, true},
        {kReopen, false}, {kPost, true}, {kTake, false},
    };
    int i = 0;
    for (const auto& step : steps) {
        Message m;
        switch (step.op) {
        case kPost: ASSERT_TRUE(q.Post({1031, 0, 0})); break;
        case kTake: q.PeekRemove(1029, 1038, m); break;
        case kTakeOutOfRange: EXPECT_FALSE(q.PeekRemove(2000, 3000, m)); break;
        case kReopen: q.Reopen(); break;
        }
        EXPECT_EQ(WakeReadable(q), step.readable) << "step " << i;
        ++i;
    }
}

TEST(MessageQueue, FullAndClosedQueuesRefusePosts)
{
    MessageQueue q;
    for (int i = 0; i < MessageQueue::kCapacity; ++i)
        ASSERT_TRUE(q.Post({1030, 0, 0}));
    EXPECT_FALSE(q.Post({1030, 0, 0}));
    q.Close();
    Message m;
    EXPECT_TRUE(q.PeekRemove(1030, 1030, m)) << "waiting messages survive Close";
    // The take above made room, so this refusal comes from Close and not from a full queue.
    EXPECT_FALSE(q.Post({1030, 0, 0}));
}

TEST(MessageQueue, WaitReturnsPromptlyWhenAMessageArrives)
{
    MessageQueue q;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(q.WaitForMessage(20ms));
    // Slightly less than the 20 ms asked for, to allow for rounding in the timer.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 15ms);

    std::thread sender([&] {
        std::this_thread::sleep_for(5ms);
        q.Post({1029, 0, 0});
    });
    const auto before = std::chrono::steady_clock::now();
    // A missed wake-up would last the full 5 s and break the 1 s bound below, even if the message
    // were found in the end.
    EXPECT_TRUE(q.WaitForMessage(5s));
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
    sender.join();
}

TEST(WorkerThread, PostsFailAfterTheBodyEndsAndARestartAcceptsThemAgain)
{
    platform::WorkerThread worker;
    auto body = [](MessageQueue& q) {
        Message m;
        // Looks before waiting, so a message posted before the body first runs is not missed.
        while (!q.PeekRemove(1029, 1029, m))
            q.WaitForMessage(100ms);
        return 1;
    };
    ASSERT_TRUE(worker.Start(body, platform::ThreadPriority::JustAboveIdle));
    // The first body is surely still running here, as its message has not been posted yet.
    EXPECT_FALSE(worker.Start(body)) << "one thread at a time";
    ASSERT_TRUE(worker.Post(1029));
    worker.Join();
    EXPECT_EQ(worker.ExitCode(), 1);
    EXPECT_FALSE(worker.Post(1029));
    ASSERT_TRUE(worker.Start(body));
    EXPECT_TRUE(worker.Post(1029));
    worker.Join();
}

namespace {

cpu_set_t OwnMask()
{
    // On Linux, 0 means the calling thread and not the whole process, so this must run on the
    // thread being asked about.
    cpu_set_t mask;
    CPU_ZERO(&mask);
    EXPECT_EQ(sched_getaffinity(0, sizeof mask, &mask), 0);
    return mask;
}

// The processors a worker started from this thread may run on.
cpu_set_t WorkersMask(platform::ThreadPriority priority, platform::ThreadPlacement placement)
{
    platform::WorkerThread worker;
    cpu_set_t mask;
    CPU_ZERO(&mask);
    // The worker writes the mask through a reference; it may be read only after Join.
    EXPECT_TRUE(worker.Start(
        [&mask](MessageQueue&) {
            sched_getaffinity(0, sizeof mask, &mask);
            return 0;
        },
        priority, placement));
    worker.Join();
    return mask;
}

}  // namespace

TEST(WorkerThread, AWorkerBesideItsStarterSharesOneCoreAndLaterOnesGetThemAll)
{
    const cpu_set_t all = OwnMask();
    if (CPU_COUNT(&all) < 2)
        GTEST_SKIP() << "one processor: nothing to share";
    // A thread of its own starts the pair, so the test's thread keeps its cores.
    std::thread starter([&all] {
        const cpu_set_t workerMask =
            WorkersMask(platform::ThreadPriority::Normal, platform::ThreadPlacement::BesideStarter);
        // Read after the worker was started, because BesideStarter narrows the starting thread as
        // well.
        const cpu_set_t starterMask = OwnMask();
        EXPECT_EQ(CPU_COUNT(&starterMask), 1);
        EXPECT_TRUE(CPU_EQUAL(&starterMask, &workerMask)) << "the worker runs on the starter's core";

        // A search started from the pinned thread may use every core again.
        const cpu_set_t laterMask =
            WorkersMask(platform::ThreadPriority::JustAboveIdle, platform::ThreadPlacement::Anywhere);
        // A new thread inherits its creator's mask, here a single core, so Anywhere has to widen
        // it explicitly.
        EXPECT_TRUE(CPU_EQUAL(&laterMask, &all));
    });
    starter.join();
    // Affinity belongs to each thread, so the pinning must not have reached this one.
    const cpu_set_t after = OwnMask();
    EXPECT_TRUE(CPU_EQUAL(&after, &all));
}
