/*
 * Checks the in-memory track: a ring of kTrakSlots points that AddFix fills from slot 0, replacing
 * the oldest point once it is full. Three walks run over the ring, one for whole points, one for
 * altitudes and one for speeds, each with its own position, and a First call starts its walk at
 * the newest point. GetAt places the point walk on a slot, and CursorSlot reports where it stands.
 * Altitudes arrive apart from the fixes and are joined to them by time. The numbered fixes carry
 * their number as time and as speed, so a value read back tells which fix it came from.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "navigation/TrakStore.h"
#include "navigation/TrakTestFixes.h"

namespace {

using traktest::AddFixAt;
using traktest::AddNumberedFix;

// Restarts the point walk and leaves it ended. The point walk stops at an empty slot or after one
// full round of the ring.
std::vector<double> WalkTimesNewestFirst(CTrakStore& store)
{
    std::vector<double> times;
    TrakPoint p;
    for (bool more = store.First(p); more; more = store.Older(p, 1))
        times.push_back(p.time);
    return times;
}

TEST(TrakConstants, DegToRadUsesSinglePrecisionPi)
{
    // The float value of pi divided by 180 differs from the double result in the eighth decimal
    // place or so of its ratio, and stored radians depend on it, so the comparison is exact.
    EXPECT_EQ(kDegToRad, 0.017453293005625408);
    EXPECT_NE(kDegToRad, 3.14159265358979323846 / 180.0);
}

TEST(TrakStore, NewStoreIsEmpty)
{
    CTrakStore store;
    TrakPoint p;
    EXPECT_FALSE(store.GetNewest(p));
    EXPECT_FALSE(store.First(p));
    EXPECT_FALSE(store.GetAt(0, p));
    double value = -1.0;
    EXPECT_FALSE(store.FirstAltitude(value));
    EXPECT_FALSE(store.FirstSpeed(value));
    // A failed read leaves the caller's value as it was.
    EXPECT_EQ(value, -1.0);
    // The first fix will go to slot 0, so the newest slot of an empty store is the one before it,
    // which wraps to the last.
    EXPECT_EQ(store.CursorSlot(), kTrakSlots - 1);
}

TEST(TrakStore, FixIsReadFromTheStoreTexts)
{
    CTrakStore store;
    store.AddFix(123519.0, "23/03/94", "48 07.0380N", "011 31.0000E", 11.523555, 84.4);
    TrakPoint p;
    ASSERT_TRUE(store.GetNewest(p));
    EXPECT_EQ(p.time, 123519.0);
    EXPECT_STREQ(p.date, "23/03/94");
    // The texts hold degrees and minutes, and the minutes are read in single precision, hence
    // 7.038f. 48 + 7.038 / 60 = 48.1173 degrees, or 0.839805 radians.
    EXPECT_EQ(p.lat, traktest::Radians(48, 7.038f));
    EXPECT_EQ(p.lon, traktest::Radians(11, 31.0f));
    EXPECT_NEAR(p.lat, 0.839805, 5e-7);
    EXPECT_NEAR(p.lon, 0.201004, 5e-7);
    EXPECT_EQ(p.speed, 11.523555);
    EXPECT_EQ(p.course, 84.4);
    EXPECT_EQ(p.altitude, kNoAltitude);
}

TEST(TrakStore, SouthAndWestAreNegative)
{
    CTrakStore store;
    store.AddFix(1.0, "01/01/24", "33 52.3000S", "151 12.6000W", 0.0, 0.0);
    TrakPoint p;
    ASSERT_TRUE(store.GetNewest(p));
    // The last letter of the text gives the sign: 33 52.3000S becomes -(33 + 52.3 / 60), about
    // -33.8717 degrees, in radians.
    EXPECT_EQ(p.lat, traktest::Radians(33, 52.3f, true));
    EXPECT_EQ(p.lon, traktest::Radians(151, 12.6f, true));
}

TEST(TrakStore, FixWithoutPositionIsNotRecorded)
{
    CTrakStore store;
    store.AddFix(1.0, "01/01/24", "", "011 31.0000E", 0.0, 0.0);
    store.AddFix(2.0, "01/01/24", "48 07.0380N", "", 0.0, 0.0);
    // Texts made of blanks count as no position, just like empty ones.
    store.AddFix(3.0, "01/01/24", "           ", "            ", 0.0, 0.0);
    TrakPoint p;
    EXPECT_FALSE(store.GetNewest(p));
    PlanePoint q;
    store.Project(0.1, 0.1, q);
    EXPECT_FALSE(q.IsValid()) << "an unrecorded fix must not move the origin";
}

TEST(TrakStore, DateKeepsEightCharacters)
{
    CTrakStore store;
    AddFixAt(store, 1.0, 10.0, 20.0, 0.0, 0.0, "23/03/1994-and-more");
    TrakPoint p;
    ASSERT_TRUE(store.GetNewest(p));
    // Eight characters fit dd/mm/yy, so a four-digit year loses its last two digits.
    EXPECT_STREQ(p.date, "23/03/19");
}

// The ring starts at slot 0 and the 5001st fix replaces the first.
TEST(TrakStore, RingWrapsAfterFiveThousandFixes)
{
    auto store = std::make_unique<CTrakStore>();
    AddNumberedFix(*store, 1);
    TrakPoint p;
    ASSERT_TRUE(store->GetAt(0, p));
    EXPECT_EQ(p.time, 1.0);

    for (int i = 2; i <= kTrakSlots + 1; ++i)
        AddNumberedFix(*store, i);
    ASSERT_TRUE(store->GetAt(0, p));
    EXPECT_EQ(p.time, kTrakSlots + 1.0);
    ASSERT_TRUE(store->GetNewest(p));
    EXPECT_EQ(p.time, kTrakSlots + 1.0);

    const std::vector<double> times = WalkTimesNewestFirst(*store);
    ASSERT_EQ(times.size(), static_cast<std::size_t>(kTrakSlots));
    // The newest is fix 5001 and fix 1 has been replaced, so the last entry, k = 4999, is fix 2.
    for (std::size_t k = 0; k < times.size(); ++k)
        ASSERT_EQ(times[k], kTrakSlots + 1.0 - k) << "position " << k;
}

TEST(TrakStore, WalkStopsAtTheFirstEmptySlot)
{
    CTrakStore store;
    for (int i = 1; i <= 3; ++i)
        AddNumberedFix(store, i);
    EXPECT_EQ(WalkTimesNewestFirst(store), (std::vector<double>{3.0, 2.0, 1.0}));

    TrakPoint p;
    ASSERT_TRUE(store.First(p));
    EXPECT_TRUE(store.Older(p, 2));
    // A step of 2 goes from fix 3 to fix 1 in slot 0. One more step wraps to slot 4999, which is
    // empty, and ends the walk.
    EXPECT_EQ(p.time, 1.0);
    EXPECT_FALSE(store.Older(p, 1));
}

// A full ring: positions 1 (oldest) .. 5000 (newest) all hold points.
class FullTrak : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fix i goes to slot (i - 1) mod 5000, so fixes 5001 and 5002 replace 1 and 2, and the
        // oldest one left is fix 3 in slot 2.
        for (int i = 1; i <= kTrakSlots + 2; ++i)
            AddNumberedFix(*m_store, i);
    }
    std::unique_ptr<CTrakStore> m_store = std::make_unique<CTrakStore>();
    static constexpr int kNewestSlot = 1;  // fix 5002 went to slot 1
};

TEST_F(FullTrak, NewerEndsOneFixBeforeTheNewest)
{
    TrakPoint p;
    // Slot 0 holds fix 5001 at position 4999. Newer refuses the step to position 5000, so it
    // cannot reach the newest fix from here.
    ASSERT_TRUE(m_store->GetAt(0, p));  // one before the newest
    EXPECT_EQ(p.time, kTrakSlots + 1.0);
    EXPECT_FALSE(m_store->Newer(p, 1));
}

TEST_F(FullTrak, GetAtNewestThenOlderFailsAndNewerReachesTheOldest)
{
    TrakPoint p;
    // GetAt derives the position from the distance to the newest slot, which is 0 for that slot
    // itself. Older has nowhere to go from 0, while Newer moves on to position 1. First, in
    // contrast, starts at position 5000.
    ASSERT_TRUE(m_store->GetAt(kNewestSlot, p));
    EXPECT_EQ(m_store->CursorSlot(), kNewestSlot);
    EXPECT_FALSE(m_store->Older(p, 1));

    // The failed Older ended the walk, so it has to be placed again before Newer can step.
    ASSERT_TRUE(m_store->GetAt(kNewestSlot, p));
    ASSERT_TRUE(m_store->Newer(p, 1));
    EXPECT_EQ(p.time, 3.0) << "position 1 is the oldest fix";
    EXPECT_EQ(m_store->CursorSlot(), kNewestSlot + 1);
}

TEST_F(FullTrak, GetAtPositionsTheGeneralWalk)
{
    TrakPoint p;
    // Slot 100 is 99 slots past the newest slot 1, so the position is 99. Ten older is position 89
    // in slot 90, and twenty newer is position 109 in slot 110 with fix 111.
    ASSERT_TRUE(m_store->GetAt(100, p));
    EXPECT_EQ(p.time, 101.0);
    ASSERT_TRUE(m_store->Older(p, 10));
    EXPECT_EQ(p.time, 91.0);
    EXPECT_EQ(m_store->CursorSlot(), 90);
    ASSERT_TRUE(m_store->Newer(p, 20));
    EXPECT_EQ(p.time, 111.0);
}

TEST(TrakStore, GetAtOfAnEmptyOrInvalidSlotLeavesTheWalkAlone)
{
    CTrakStore store;
    for (int i = 1; i <= 3; ++i)
        AddNumberedFix(store, i);
    TrakPoint p;
    ASSERT_TRUE(store.GetAt(1, p));
    EXPECT_FALSE(store.GetAt(10, p));
    EXPECT_FALSE(store.GetAt(-1, p));
    EXPECT_FALSE(store.GetAt(kTrakSlots, p));
    // An empty slot and both out-of-range slots are refused before the walk is touched, so it
    // still stands on slot 1 and the next older point is fix 1.
    EXPECT_EQ(store.CursorSlot(), 1);
    ASSERT_TRUE(store.Older(p, 1));
    EXPECT_EQ(p.time, 1.0);
}

TEST(TrakStore, CursorSlotFallsBackToTheNewest)
{
    CTrakStore store;
    for (int i = 1; i <= 3; ++i)
        AddNumberedFix(store, i);
    TrakPoint p;
    ASSERT_TRUE(store.First(p));
    EXPECT_FALSE(store.Older(p, 3));  // slot 4999 is empty
    // The failed step ends the walk, so CursorSlot answers with the newest slot, 2.
    EXPECT_EQ(store.CursorSlot(), 2);
}

TEST(TrakStore, HugeStepsEndTheWalk)
{
    CTrakStore store;
    AddNumberedFix(store, 1);
    TrakPoint p;
    ASSERT_TRUE(store.First(p));
    // The largest int added to a position would overflow, so a step must be checked before it is
    // applied. The repeated Newer shows that a further huge step on an ended walk fails as well.
    EXPECT_FALSE(store.Older(p, 2147483647));
    EXPECT_FALSE(store.Newer(p, 2147483647));
    EXPECT_FALSE(store.Newer(p, 2147483647));
    double v = 0.0;
    ASSERT_TRUE(store.FirstSpeed(v));
    EXPECT_FALSE(store.OlderSpeed(v, 2147483647));
}

// Altitudes come from GGA and are matched to RMC points by time stamp.
TEST(TrakAltitude, GgaAfterTheFixSetsItsAltitude)
{
    CTrakStore store;
    AddFixAt(store, 123519.0, 48.0, 11.0);
    // Times need not be equal: half a thousandth apart still matches, while a whole second, as in
    // the next test, does not.
    store.SetAltitude(123519.0005, 545.4);
    TrakPoint p;
    ASSERT_TRUE(store.GetNewest(p));
    EXPECT_EQ(p.altitude, 545.4);
}

TEST(TrakAltitude, GgaBeforeTheFixWaitsForIt)
{
    CTrakStore store;
    AddFixAt(store, 123518.0, 48.0, 11.0);
    store.SetAltitude(123519.0, 545.4);
    TrakPoint p;
    ASSERT_TRUE(store.GetNewest(p));
    EXPECT_EQ(p.altitude, kNoAltitude) << "a different time must not touch the newest point";
    AddFixAt(store, 123519.0, 48.0, 11.0);
    ASSERT_TRUE(store.GetNewest(p));
    EXPECT_EQ(p.altitude, 545.4);
    // The waiting altitude belongs to its own time, so it does not carry over to the next fix.
    AddFixAt(store, 123520.0, 48.0, 11.0);
    ASSERT_TRUE(store.GetNewest(p));
    EXPECT_EQ(p.altitude, kNoAltitude);
}

TEST(TrakAltitude, WithoutGgaEveryPointHasNone)
{
    CTrakStore store;
    AddFixAt(store, 0.0, 48.0, 11.0);  // midnight: nothing is pending yet
    AddFixAt(store, 1.0, 48.0, 11.0);
    double a = 0.0;
    ASSERT_TRUE(store.FirstAltitude(a));
    EXPECT_EQ(a, kNoAltitude);
    ASSERT_TRUE(store.OlderAltitude(a, 1));
    EXPECT_EQ(a, kNoAltitude);
}

TEST(TrakAltitude, AltitudeWithoutAnyFixIsKeptPending)
{
    CTrakStore store;
    // 0.0 is a real time stamp, so it cannot double as the mark for "nothing pending".
    store.SetAltitude(0.0, 120.0);
    double a = 0.0;
    EXPECT_FALSE(store.FirstAltitude(a));
    AddFixAt(store, 0.0, 48.0, 11.0);
    ASSERT_TRUE(store.FirstAltitude(a));
    EXPECT_EQ(a, 120.0);
}

TEST(TrakAltitude, ReusedSlotForgetsTheOldAltitude)
{
    auto store = std::make_unique<CTrakStore>();
    AddFixAt(*store, 5.0, 48.0, 11.0);
    store->SetAltitude(5.0, 300.0);
    // These fixes fill slots 1 to 4999 and then slot 0 again, so the last one, with time 5009,
    // replaces the point that had an altitude.
    for (int i = 0; i < kTrakSlots; ++i)
        AddFixAt(*store, 10.0 + i, 48.0, 11.0);
    TrakPoint p;
    ASSERT_TRUE(store->GetAt(0, p));
    EXPECT_EQ(p.time, 10.0 + kTrakSlots - 1);
    EXPECT_EQ(p.altitude, kNoAltitude);
}

TEST(TrakHistory, AltitudeWalkRunsOnThroughEmptySlots)
{
    CTrakStore store;
    for (int i = 1; i <= 3; ++i) {
        AddNumberedFix(store, i);
        store.SetAltitude(i, 100.0 * i);
    }
    std::vector<double> seen;
    double a = 0.0;
    for (bool more = store.FirstAltitude(a); more; more = store.OlderAltitude(a, 1))
        seen.push_back(a);
    // Unlike the point walk, this one does not stop at empty slots. It gives one value for each
    // slot, with kNoAltitude where no fix was stored.
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kTrakSlots));
    EXPECT_EQ(seen[0], 300.0);
    EXPECT_EQ(seen[1], 200.0);
    EXPECT_EQ(seen[2], 100.0);
    for (std::size_t k = 3; k < seen.size(); ++k)
        ASSERT_EQ(seen[k], kNoAltitude) << k;
}

TEST(TrakHistory, SpeedWalkStepsOnItsOwnPosition)
{
    CTrakStore store;
    for (int i = 1; i <= 10; ++i)
        AddNumberedFix(store, i);
    double s = 0.0;
    double a = 0.0;
    ASSERT_TRUE(store.FirstSpeed(s));
    EXPECT_EQ(s, 10.0);
    ASSERT_TRUE(store.FirstAltitude(a));
    // The altitude walk was started in between, and First is called below. Neither may disturb the
    // speed position, which goes from 5000 to 4996 and then to 4992.
    ASSERT_TRUE(store.OlderSpeed(s, 4));
    EXPECT_EQ(s, 6.0);
    TrakPoint p;
    ASSERT_TRUE(store.First(p));
    ASSERT_TRUE(store.OlderSpeed(s, 4));
    EXPECT_EQ(s, 2.0) << "the other walks must not move the speed walk";
    ASSERT_TRUE(store.OlderSpeed(s, 4));
    EXPECT_EQ(s, 0.0) << "an empty slot's speed";
    int remaining = 0;
    while (store.OlderSpeed(s, 4))
        ++remaining;
    // Twelve positions have been used, leaving the walk at 4988. It can step by 4 while the
    // position stays at 1 or above: 4987 / 4 = 1246 steps, ending at position 4.
    EXPECT_EQ(remaining, (kTrakSlots - 12 - 1) / 4);
}

}  // namespace
