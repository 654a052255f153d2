/*
 * Checks the plane geometry behind route following with hand-computed cases: the distance to a
 * leg, the direction of travel along it, the two progress distances, and whether a route point has
 * been passed. Points are in metres with x to the east and y to the north, and courses are degrees
 * clockwise from north. The table-driven tests take their rows from the instantiation below each
 * test. LegDirection also updates the distances held by CRouteProgress, so its test checks the
 * return value and that state together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "navigation/RouteProgress.h"

namespace {

// A leg 1000 m long from A at the origin to B due north.
const PlanePoint kA{0.0, 0.0};
const PlanePoint kB{0.0, 1000.0};

// The expected value is either a distance in metres or kBesideNoLeg, for a point whose
// perpendicular does not meet the inside of the leg.
struct SegmentCase {
    const char* label;
    PlanePoint a;
    PlanePoint b;
    PlanePoint p;
    double expected;
};

void PrintTo(const SegmentCase& c, std::ostream* os)
{
    *os << c.label;
}

class SegmentDistances : public testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentDistances, MeasureFromInsideTheLegOnly)
{
    const SegmentCase& c = GetParam();
    const double d = SegmentDistance(c.a, c.b, c.p);
    // The marker is compared exactly, as it is no measurement; real distances get a tolerance for
    // rounding.
    if (c.expected == kBesideNoLeg)
        EXPECT_EQ(d, kBesideNoLeg);
    else
        EXPECT_NEAR(d, c.expected, 1e-6);
}

// In "Slanted" the leg is 500 long and the cross product of (300, 400) and (320, 10) is -125000,
// giving 125000 / 500 = 250. Its foot lies 100000 / 500 = 200 along the leg, so it is inside. A
// foot exactly on A does not count as beside the leg, and a leg of no length gives the marker too.
INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentDistances,
    testing::Values(SegmentCase{"EastOfTheMiddle", kA, kB, {30.0, 500.0}, 30.0},
                    SegmentCase{"WestNearB", kA, kB, {-12.5, 990.0}, 12.5},
                    SegmentCase{"Slanted", {0.0, 0.0}, {300.0, 400.0}, {320.0, 10.0}, 250.0},
                    SegmentCase{"OnTheLeg", {10.0, 10.0}, {310.0, 410.0}, {160.0, 210.0}, 0.0},
                    // Here the cosine at A rounds to just above 1.
                    SegmentCase{"OnTheLegRounding", {0.0, 0.0}, {10.0, 10.0}, {1.0, 1.0}, 0.0},
                    SegmentCase{"BeforeA", kA, kB, {5.0, -1.0}, kBesideNoLeg},
                    SegmentCase{"BeyondB", kA, kB, {5.0, 1001.0}, kBesideNoLeg},
                    SegmentCase{"FootOnA", kA, kB, {50.0, 0.0}, kBesideNoLeg},
                    SegmentCase{"OnA", kA, kB, {0.0, 0.0}, kBesideNoLeg},
                    SegmentCase{"LegOfNoLength", kA, kA, {5.0, 5.0}, kBesideNoLeg}),
    [](const testing::TestParamInfo<SegmentCase>& info) { return info.param.label; });

// Expected is 1 for travel from A to B, -1 for travel from B to A and 0 for undecided.
struct DirectionCase {
    const char* label;
    PlanePoint p;
    double speed;
    double course;
    int expected;
};

void PrintTo(const DirectionCase& c, std::ostream* os)
{
    *os << c.label;
}

class LegDirections : public testing::TestWithParam<DirectionCase> {};

TEST_P(LegDirections, DecideOnlyWhenMovingBesideTheLeg)
{
    const DirectionCase& c = GetParam();
    CRouteProgress progress;
    // The arguments are the point behind, the point ahead and the position. Loading 4 and 7 first
    // lets the undecided cases prove that LegDirection left both distances alone.
    progress.UpdateDistances({0.0, -7.0}, {0.0, -4.0}, {0.0, 0.0});  // 4 and 7
    EXPECT_EQ(progress.LegDirection(kA, kB, c.p, c.speed, c.course), c.expected);
    const double toA = std::hypot(c.p.x - kA.x, c.p.y - kA.y);
    const double toB = std::hypot(c.p.x - kB.x, c.p.y - kB.y);
    if (c.expected > 0) {
        EXPECT_NEAR(progress.GetDistToNext(), toB, 1e-9);
        EXPECT_NEAR(progress.GetDistFromPrev(), toA, 1e-9);
    } else if (c.expected < 0) {
        // Going backwards swaps the roles: A is now the next point and B the previous one.
        EXPECT_NEAR(progress.GetDistToNext(), toA, 1e-9);
        EXPECT_NEAR(progress.GetDistFromPrev(), toB, 1e-9);
    } else {
        EXPECT_EQ(progress.GetDistToNext(), 4.0);
        EXPECT_EQ(progress.GetDistFromPrev(), 7.0);
    }
}

// Speeds 0.41 and 0.4 enclose the limit for moving, with 0.4 itself still counted as standing.
// "SlantingAwayFromA" heads north-west, which still gains on B, so a course need not be parallel
// to the leg. Beyond either end the result is 0 even at full speed.
INSTANTIATE_TEST_SUITE_P(
    Cases, LegDirections,
    testing::Values(DirectionCase{"NorthTowardsB", {20.0, 300.0}, 15.0, 0.0, 1},
                    DirectionCase{"SouthTowardsA", {20.0, 300.0}, 15.0, 180.0, -1},
                    DirectionCase{"SlantingAwayFromA", {-20.0, 300.0}, 3.0, 300.0, 1},
                    DirectionCase{"JustMoving", {20.0, 300.0}, 0.41, 10.0, 1},
                    DirectionCase{"Standing", {20.0, 300.0}, 0.4, 0.0, 0},
                    DirectionCase{"Stopped", {20.0, 300.0}, 0.0, 0.0, 0},
                    DirectionCase{"BeyondB", {20.0, 1300.0}, 15.0, 0.0, 0},
                    DirectionCase{"BeforeA", {20.0, -10.0}, 15.0, 0.0, 0}),
    [](const testing::TestParamInfo<DirectionCase>& info) { return info.param.label; });

TEST(UpdateDistances, MeasureFromBehindAndToAhead)
{
    CRouteProgress progress;
    EXPECT_EQ(progress.GetDistToNext(), 0.0);
    EXPECT_EQ(progress.GetDistFromPrev(), 0.0);
    // B is 30 m across and 40 m ahead, so the distance to it is 50 m.
    progress.UpdateDistances(kA, kB, {30.0, 960.0});
    EXPECT_NEAR(progress.GetDistToNext(), 50.0, 1e-9);
    EXPECT_NEAR(progress.GetDistFromPrev(), std::hypot(30.0, 960.0), 1e-9);
}

struct PassCase {
    const char* label;
    PlanePoint p;
    double speed;
    double course;
    bool expected;
};

void PrintTo(const PassCase& c, std::ostream* os)
{
    *os << c.label;
}

class Passing : public testing::TestWithParam<PassCase> {};

// B at (0, 1000) with the route turning east to C at (1000, 1000).
TEST_P(Passing, NeedsLeavingBAndClosingOnC)
{
    const PassCase& c = GetParam();
    EXPECT_EQ(HasPassed(kB, c.p, {1000.0, 1000.0}, c.speed, c.course), c.expected);
}

// The first row is 10 m east of B and heading east, so it leaves B and closes on C. Heading north
// from (0, 1010) also leaves B but moves away from C's line y = 1000, so it is refused. With speed
// 0 the course does not count, even when it points at C.
INSTANTIATE_TEST_SUITE_P(
    Cases, Passing,
    testing::Values(PassCase{"TurnedTowardsC", {10.0, 1005.0}, 10.0, 90.0, true},
                    PassCase{"StillApproachingB", {0.0, 950.0}, 10.0, 0.0, false},
                    PassCase{"PastBButNotTowardsC", {0.0, 1010.0}, 10.0, 0.0, false},
                    PassCase{"HeadingBackToB", {30.0, 1000.0}, 10.0, 270.0, false},
                    PassCase{"Standing", {30.0, 1000.0}, 0.0, 90.0, false}),
    [](const testing::TestParamInfo<PassCase>& info) { return info.param.label; });

}  // namespace
