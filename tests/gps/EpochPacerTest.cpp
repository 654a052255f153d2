// The epoch pacer on a fake clock: the pace learned from the closes of the
// epochs, the naps it gives, and the held events with their deadlines.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "gps/EpochPacer.h"
#include "gps/GpsMessages.h"

namespace {

using namespace std::chrono_literals;
using TimePoint = CEpochPacer::TimePoint;

// Far from the clock's zero, which the pacer reads as "no close yet".
const TimePoint kStart = TimePoint{} + 100s;
// The time that FakeNow gives the pacer. It carries over from one test to the next, so a test sets
// it before calls that take no time of their own, such as Hold, FlushHeld or KeepPaused.
TimePoint g_now = kStart;

TimePoint FakeNow()
{
    return g_now;
}

// The tables' milliseconds count from kStart, not from g_now; moving the clock does not shift
// them.
TimePoint At(int ms)
{
    return kStart + std::chrono::milliseconds(ms);
}

// Seen and Unseen become the true and false of NoteClose: whether the close was watched arriving
// or found after a nap. Forget is no close but a call of ForgetPace at that place in the list.
enum Kind { Seen, Unseen, Forget };

struct Close {
    // Ignored for a Forget entry.
    int ms;
    Kind kind;
};

struct PaceCase {
    const char* name;
    std::vector<Close> closes;
    // When false, napMs is 0 in the table: without a pace there is no nap.
    bool known;
    int shortestMs;  // only when known
    int napMs;       // NapMs at the moment of the last close
};

// Gives count closes, the first at fromMs itself: Steady(1000, 7, Unseen, 5000) runs from 5000 to
// 11000.
std::vector<Close> Steady(int periodMs, int count, Kind kind = Seen, int fromMs = 0)
{
    std::vector<Close> closes;
    for (int i = 0; i < count; ++i)
        closes.push_back({fromMs + i * periodMs, kind});
    return closes;
}

// The first list is taken by value, so appending leaves the shared kLearned as it was.
std::vector<Close> Then(std::vector<Close> closes, const std::vector<Close>& more)
{
    closes.insert(closes.end(), more.begin(), more.end());
    return closes;
}

// A 1 s pace, learned from five closes seen arriving (0 to 4000 ms).
const std::vector<Close> kLearned = Steady(1000, 5);

// The usual nap is the period and a thirty-second more, rounded up: 1000 gives 1031.25, so 1032,
// and 500 gives 515.625, so 516. After seven unseen closes it is seven eighths, 875. A close read
// at 5400 is placed at 5000, which leaves 6031.25 - 5400, so 632. The same gap of 2000 keeps the
// pace when seen and forgets it when unseen. After that loss the close at 6000 counts as the first
// of five; after ForgetPace the one at 4000 does not, so four more are too few.
const PaceCase kPaceCases[] = {
    {"four closes are not yet a pace", Steady(1000, 4), false, 0, 0},
    {"a steady second naps to just after the next close", kLearned, true, 1000, 1032},
    {"a steady tenth of a second", Steady(100, 5), true, 100, 104},
    {"a slow pace naps at most 1.5 s", Steady(2000, 5), true, 2000, 1500},
    {"closes too close together are no pace", Steady(10, 8), false, 0, 0},
    {"closes too far apart are no pace", Steady(3000, 8), false, 0, 0},
    {"a lost close keeps the pace", Then(kLearned, {{6000, Seen}}), true, 1000, 1032},
    {"closes read after a nap keep the pace", Then(kLearned, {{5000, Unseen}, {6000, Unseen}}), true, 1000, 1032},
    {"every eighth close the nap ends before it, so it is seen",
     Then(kLearned, Steady(1000, 7, Unseen, 5000)), true, 1000, 875},
    {"a late read puts the close where the pace does", Then(kLearned, {{5400, Unseen}}), true, 1000, 632},
    {"an epoch cut short shortens the nap", Then(kLearned, {{4400, Seen}}), true, 400, 413},
    {"a close far off the pace forgets it", Then(kLearned, {{6000, Unseen}}), false, 0, 0},
    {"a pause too long forgets the pace", Then(kLearned, {{7100, Seen}}), false, 0, 0},
    {"a changed pace is forgotten and learned again",
     Then(Then(kLearned, {{6000, Unseen}}), Steady(500, 4, Seen, 6500)), true, 500, 516},
    {"forgetting drops the pace", Then(kLearned, {{4000, Forget}}), false, 0, 0},
    {"after forgetting, the close before counts for nothing",
     Then(Then(kLearned, {{4000, Forget}}), Steady(1000, 4, Seen, 5000)), false, 0, 0},
};

TEST(EpochPacer, LearnsThePaceAndNapsToJustAfterTheNextClose)
{
    for (const PaceCase& c : kPaceCases) {
        // A new pacer for each row, so no pace leaks into the next.
        CEpochPacer pacer(&FakeNow);
        int lastMs = 0;
        for (const Close& close : c.closes) {
            // Skipping the rest keeps lastMs at the last real close, from which the nap is asked.
            if (close.kind == Forget) {
                pacer.ForgetPace();
                continue;
            }
            pacer.NoteClose(At(close.ms), close.kind == Seen);
            lastMs = close.ms;
        }
        EXPECT_EQ(pacer.PaceKnown(), c.known) << c.name;
        if (c.known) {
            EXPECT_EQ(pacer.ShortestPeriod(), std::chrono::milliseconds(c.shortestMs)) << c.name;
        }
        EXPECT_EQ(pacer.NapMs(At(lastMs)), c.napMs) << c.name;
    }
}

// With closes up to 4000 at a pace of 1000, the nap ends at 5031.25 whenever it is asked for. At
// 4500 that leaves 531.25, rounded up to 532; at 5031 a quarter of a millisecond still counts as
// 1.
TEST(EpochPacer, ANapCountsFromTheCloseNotFromWhenItIsAsked)
{
    CEpochPacer pacer(&FakeNow);
    for (const Close& close : kLearned)
        pacer.NoteClose(At(close.ms), true);
    EXPECT_EQ(pacer.NapMs(At(4500)), 532);
    EXPECT_EQ(pacer.NapMs(At(5031)), 1);
    EXPECT_EQ(pacer.NapMs(At(5100)), 0) << "a close overdue is read at once";
}

// One call of the delivery function, its ids and wParams copied out so that they can be checked
// later. The two lists run in parallel.
struct Delivery {
    platform::WindowHandle window;
    std::vector<unsigned> events;
    std::vector<platform::WParam> wParams;
};

// Stands in for the sending to a window: the pacer calls it with a batch, and the tests read made
// afterwards. The count includes the epoch's end when the pacer adds one.
struct Deliveries {
    std::vector<Delivery> made;
    void operator()(platform::WindowHandle window, const platform::Message* batch, int count)
    {
        Delivery d{window, {}, {}};
        for (int i = 0; i < count; ++i) {
            d.events.push_back(batch[i].id);
            d.wParams.push_back(batch[i].wParam);
        }
        made.push_back(d);
    }
};

// Plain numbers to tell two targets apart; no window is needed, since Deliveries only records
// them.
constexpr platform::WindowHandle kWindow = 7;
constexpr platform::WindowHandle kOtherWindow = 8;

struct DeadlineCase {
    const char* name;
    int deliveredMs;  // the last delivery
    // Ascending and not empty, since the test takes the last one as the moment of asking.
    std::vector<int> heldMs;  // events held since
    int deadlineMs;
};

// The deadline is the earlier of first held + 1000 and last delivery + 1500. Held at 200: 1200
// against 1500 gives 1200. Held at 800: 1800 against 1500 gives 1500. Held at 500, both give 1500.
const DeadlineCase kDeadlineCases[] = {
    {"1 s after the first held event", 0, {200}, 1200},
    {"later events do not put it off", 0, {200, 500, 900}, 1200},
    {"1.5 s after the last delivery when that comes first", 0, {800}, 1500},
    {"the two limits meet", 0, {500}, 1500},
};

TEST(EpochPacer, HeldEventsGoOutByTheirDeadline)
{
    for (const DeadlineCase& c : kDeadlineCases) {
        CEpochPacer pacer(&FakeNow);
        Deliveries deliveries;
        // Sets the time of the last delivery. An event has to be held first, because a flush with
        // nothing held delivers nothing.
        g_now = At(c.deliveredMs - 10);
        pacer.Hold({kWindow, WM_GPS_RMC, 1}, deliveries);
        g_now = At(c.deliveredMs);
        pacer.FlushHeld(deliveries);
        for (int ms : c.heldMs) {
            g_now = At(ms);
            pacer.Hold({kWindow, WM_GPS_GGA, 2}, deliveries);
        }
        const int lastHeld = c.heldMs.back();
        EXPECT_EQ(pacer.HoldDeadline(), At(c.deadlineMs)) << c.name;
        // The deadline itself already counts as expired, one millisecond before does not.
        EXPECT_FALSE(pacer.HoldExpired(At(c.deadlineMs - 1))) << c.name;
        EXPECT_TRUE(pacer.HoldExpired(At(c.deadlineMs))) << c.name;
        // The wait is what remains after the last held event: in the second case 1200 - 900, so
        // 300.
        EXPECT_EQ(pacer.HeldWaitMs(5000, At(lastHeld)), c.deadlineMs - lastHeld) << c.name;
        EXPECT_EQ(pacer.HeldWaitMs(50, At(lastHeld)), 50) << c.name << ": never longer than asked";
        EXPECT_EQ(pacer.HeldWaitMs(5000, At(c.deadlineMs + 300)), 0) << c.name << ": overdue";
        // The one delivery is the flush that set up the case.
        EXPECT_EQ(deliveries.made.size(), 1u) << c.name << ": holding alone sends nothing";
    }
}

// With nothing held there is no deadline, so the wait asked for comes back unshortened, even long
// after the start.
TEST(EpochPacer, NothingHeldWaitsAsLongAsAskedAndNeverExpires)
{
    CEpochPacer pacer(&FakeNow);
    EXPECT_EQ(pacer.HeldWaitMs(1500, At(0)), 1500);
    EXPECT_FALSE(pacer.HoldExpired(At(100000)));
    Deliveries deliveries;
    pacer.FlushHeld(deliveries);
    EXPECT_TRUE(deliveries.made.empty()) << "no events, no delivery and no epoch end";
}

TEST(EpochPacer, AFlushSendsTheEpochInOrderFollowedByItsEnd)
{
    CEpochPacer pacer(&FakeNow);
    Deliveries deliveries;
    g_now = At(0);
    pacer.Hold({kWindow, WM_GPS_RMC, 11}, deliveries);
    pacer.Hold({kWindow, WM_GPS_GGA, 12}, deliveries);
    pacer.Hold({kWindow, WM_GPS_GSV, 0}, deliveries);
    g_now = At(300);
    pacer.FlushHeld(deliveries);
    ASSERT_EQ(deliveries.made.size(), 1u);
    EXPECT_EQ(deliveries.made[0].window, kWindow);
    EXPECT_EQ(deliveries.made[0].events, (std::vector<unsigned>{WM_GPS_RMC, WM_GPS_GGA, WM_GPS_GSV, WM_GPS_EPOCH_END}));
    // The wParams travel with their events; the added epoch end carries 0.
    EXPECT_EQ(deliveries.made[0].wParams, (std::vector<platform::WParam>{11, 12, 0, 0}));
    EXPECT_EQ(pacer.HeldCount(), 0);
    // The delivery restarts the 1.5 s: an event held 900 ms later may wait 1 s
    // no more, one held 1 s later only until 1.8 s.
    g_now = At(1300);
    pacer.Hold({kWindow, WM_GPS_RMC, 13}, deliveries);
    EXPECT_EQ(pacer.HoldDeadline(), At(1800));
}

// Each event's index is its wParam, so a lost, doubled or reordered one shows. With a limit of N
// the deliveries carry 0 to N-1 and N to 2N-1, and the last three stay held.
TEST(EpochPacer, MoreEventsThanTheQueueHoldsGoOutInFullDeliveries)
{
    CEpochPacer pacer(&FakeNow);
    Deliveries deliveries;
    const int total = 2 * CEpochPacer::kMaxHeldEvents + 3;
    for (int i = 0; i < total; ++i) {
        g_now = At(i * 10);
        pacer.Hold({kWindow, WM_GPS_GSV, static_cast<platform::WParam>(i)}, deliveries);
    }
    ASSERT_EQ(deliveries.made.size(), 2u);
    for (int d = 0; d < 2; ++d) {
        const Delivery& made = deliveries.made[static_cast<std::size_t>(d)];
        // The epoch's end comes on top of the limit, so a full delivery is one message longer than
        // the queue. Fatal, because the checks below index into it.
        ASSERT_EQ(made.events.size(), static_cast<std::size_t>(CEpochPacer::kMaxHeldEvents + 1));
        EXPECT_EQ(made.events.back(), WM_GPS_EPOCH_END);
        EXPECT_EQ(made.wParams.front(), static_cast<platform::WParam>(d * CEpochPacer::kMaxHeldEvents));
        EXPECT_EQ(made.wParams[CEpochPacer::kMaxHeldEvents - 1],
                  static_cast<platform::WParam>((d + 1) * CEpochPacer::kMaxHeldEvents - 1));
    }
    EXPECT_EQ(pacer.HeldCount(), 3);
    // The first event held after the last full delivery starts its own second.
    const int firstOfRest = 2 * CEpochPacer::kMaxHeldEvents;
    // The limit of 1.5 s after the last delivery falls later here, so the one second decides.
    EXPECT_EQ(pacer.HoldDeadline(), At(firstOfRest * 10 + 1000));
}

// A delivery names a single window, so events for two windows cannot share one.
TEST(EpochPacer, AnEventForAnotherWindowSendsThoseHeldFirst)
{
    CEpochPacer pacer(&FakeNow);
    Deliveries deliveries;
    g_now = At(0);
    pacer.Hold({kWindow, WM_GPS_RMC, 1}, deliveries);
    pacer.Hold({kWindow, WM_GPS_GGA, 2}, deliveries);
    // This call sends the two held events with their epoch end, three in all, and then holds its
    // own event for the other window.
    pacer.Hold({kOtherWindow, WM_GPS_RMC, 3}, deliveries);
    ASSERT_EQ(deliveries.made.size(), 1u);
    EXPECT_EQ(deliveries.made[0].window, kWindow);
    EXPECT_EQ(deliveries.made[0].events.size(), 3u);
    EXPECT_EQ(pacer.HeldCount(), 1);
    EXPECT_EQ(pacer.HeldWindow(), kOtherWindow);
}

}  // namespace

namespace {

// News kept while paused, each kept at its moment, then released at another.
struct PausedCase {
    const char* name;
    // Each entry is kept with the clock at its time, which decides its age at the release.
    std::vector<std::pair<int, CEpochPacer::HeldEvent>> kept;  // ms, news
    int releasedMs;
    std::vector<unsigned> events;  // delivered, the epoch's end included; empty: no delivery
    std::vector<platform::WParam> wParams;
};

// Age is taken at the release. In the third case RMC is 1500 ms old and dropped, while GSV at 600
// ms goes out. In the second, GSV is still good at 900 ms, and RMC goes behind it with the newer
// value 9. In the last case the first window's news is gone though only 20 ms old.
const PausedCase kPausedCases[] = {
    {"the port test's epoch goes out at the resume",
     {{0, {kWindow, WM_GPS_RMC, 5}}, {200, {kWindow, WM_GPS_GGA, 6}}},
     250,
     {WM_GPS_RMC, WM_GPS_GGA, WM_GPS_EPOCH_END},
     {5, 6, 0}},
    {"a later sentence of a kind replaces the earlier and takes its place in the order",
     {{0, {kWindow, WM_GPS_RMC, 5}}, {200, {kWindow, WM_GPS_GSV, 0}}, {1000, {kWindow, WM_GPS_RMC, 9}}},
     1100,
     {WM_GPS_GSV, WM_GPS_RMC, WM_GPS_EPOCH_END},
     {0, 9, 0}},
    {"news older than an epoch's hold is over and dropped",
     {{0, {kWindow, WM_GPS_RMC, 5}}, {900, {kWindow, WM_GPS_GSV, 0}}},
     1500,
     {WM_GPS_GSV, WM_GPS_EPOCH_END},
     {0, 0}},
    {"nothing recent: no delivery and no epoch end", {{0, {kWindow, WM_GPS_RMC, 5}}}, 5000, {}, {}},
    {"nothing kept: no delivery", {}, 0, {}, {}},
    {"news for another window replaces what was kept for the first",
     {{0, {kWindow, WM_GPS_RMC, 5}}, {10, {kOtherWindow, WM_GPS_GGA, 6}}},
     20,
     {WM_GPS_GGA, WM_GPS_EPOCH_END},
     {6, 0}},
};

}  // namespace

TEST(EpochPacer, NewsReadWhilePausedGoesOutAsOneEpochWhenReleased)
{
    for (const PausedCase& c : kPausedCases) {
        CEpochPacer pacer(&FakeNow);
        Deliveries deliveries;
        for (const auto& [ms, news] : c.kept) {
            // KeepPaused takes no time, so the clock must be moved before the call.
            g_now = At(ms);
            pacer.KeepPaused(news);
        }
        EXPECT_TRUE(deliveries.made.empty()) << c.name << ": keeping sends nothing";
        g_now = At(c.releasedMs);
        pacer.ReleasePaused(deliveries);
        // The release empties the paused store and leaves nothing in the queue of held events
        // either: all of it goes out in the one delivery or is dropped.
        EXPECT_EQ(pacer.PausedCount(), 0) << c.name;
        EXPECT_EQ(pacer.HeldCount(), 0) << c.name;
        // No delivery exists in these cases, so the checks on made[0] must be skipped.
        if (c.events.empty()) {
            EXPECT_TRUE(deliveries.made.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(deliveries.made.size(), 1u) << c.name;
        EXPECT_EQ(deliveries.made[0].events, c.events) << c.name;
        EXPECT_EQ(deliveries.made[0].wParams, c.wParams) << c.name;
        // Released once: a second release finds nothing.
        pacer.ReleasePaused(deliveries);
        EXPECT_EQ(deliveries.made.size(), 1u) << c.name;
    }
}

TEST(EpochPacer, ForgottenNewsIsNotReleased)
{
    CEpochPacer pacer(&FakeNow);
    Deliveries deliveries;
    g_now = At(0);
    pacer.KeepPaused({kWindow, WM_GPS_RMC, 5});
    pacer.KeepPaused({kWindow, WM_GPS_GSV, 0});
    // Two kinds take two places; a second RMC would have replaced the first. Checking the count
    // shows there was something to forget.
    EXPECT_EQ(pacer.PausedCount(), 2);
    pacer.ForgetPaused();
    pacer.ReleasePaused(deliveries);
    EXPECT_TRUE(deliveries.made.empty());
}
