#include <gtest/gtest.h>

#include <cmath>

#include "navigation/RouteFollower.h"
#include "support/DriveFixes.h"

namespace {

// The route A, B, C laid out in metres: A, then 1000 m north to B, then
// 1000 m east to C.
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

class RouteFollowerPhases : public testing::Test {
protected:
    RouteFollowerPhases()
    {
        m_route.AppendPoint(m_plane.Lat(kA.north), m_plane.Lon(kA.east), "A");
        m_route.AppendPoint(m_plane.Lat(kB.north), m_plane.Lon(kB.east), "B");
        m_route.AppendPoint(m_plane.Lat(kC.north), m_plane.Lon(kC.east), "C");
    }

    void Fix(Spot at, double speed, double course)
    {
        m_time += 1.0;
        m_plane.AddFix(m_trak, at.north, at.east, speed, course, m_time);
    }

    // Distances come back through the track's projection of texts rounded to
    // 0.0001 minute, so they match the layout to well under a metre.
    void ExpectDistances(double toNext, double fromPrev)
    {
        EXPECT_NEAR(m_progress.GetDistToNext(), toNext, 0.5);
        EXPECT_NEAR(m_progress.GetDistFromPrev(), fromPrev, 0.5);
    }

    testsupport::DrivePlane m_plane{-33.8, 151.2};
    CTrakStore m_trak;
    CRouteList m_route;
    CRouteProgress m_progress;
    CRouteFollower m_follower{m_trak, m_route, m_progress};
    double m_time = 120000.0;
};

TEST_F(RouteFollowerPhases, BesideTheSecondLegHeadingOnFollowsForwards)
{
    const Spot p{1020.0, 300.0};
    Fix(p, 12.0, 90.0);
    m_follower.RunCycle();
    EXPECT_EQ(m_follower.CurrentPhase(), CRouteFollower::kDecide);
    m_follower.RunCycle();
    ASSERT_EQ(m_follower.CurrentPhase(), CRouteFollower::kForwards);
    EXPECT_EQ(m_follower.LegIndex(), 1);
    ExpectDistances(Between(p, kC), Between(kB, p));

    const Spot on{1015.0, 400.0};
    Fix(on, 12.0, 90.0);
    m_follower.RunCycle();
    EXPECT_EQ(m_follower.LegIndex(), 1);
    ExpectDistances(Between(on, kC), Between(kB, on));
}

TEST_F(RouteFollowerPhases, BesideTheSecondLegHeadingBackFollowsBackwards)
{
    const Spot p{1020.0, 300.0};
    Fix(p, 12.0, 270.0);
    m_follower.RunCycle();
    m_follower.RunCycle();
    ASSERT_EQ(m_follower.CurrentPhase(), CRouteFollower::kBackwards);
    EXPECT_EQ(m_follower.LegIndex(), 2);
    ExpectDistances(Between(p, kB), Between(kC, p));

    // Backwards past B and on towards A: the leg steps down to A-B.
    Fix({1010.0, 10.0}, 12.0, 225.0);
    m_follower.RunCycle();
    Fix({990.0, 5.0}, 12.0, 180.0);
    m_follower.RunCycle();
    EXPECT_EQ(m_follower.LegIndex(), 1);
    const Spot later{700.0, 5.0};
    Fix(later, 12.0, 180.0);
    m_follower.RunCycle();
    ExpectDistances(Between(later, kA), Between(kB, later));

    // A is the end of the route: the distances keep following, k stays.
    const Spot nearA{20.0, 5.0};
    Fix(nearA, 12.0, 180.0);
    m_follower.RunCycle();
    EXPECT_EQ(m_follower.LegIndex(), 1);
    ExpectDistances(Between(nearA, kA), Between(kB, nearA));
}

TEST_F(RouteFollowerPhases, FirstLegIsFollowedForwardsWithoutADirectionTest)
{
    // Even driving towards A, the first leg starts forwards at once.
    const Spot p{300.0, 20.0};
    Fix(p, 12.0, 180.0);
    m_follower.RunCycle();
    ASSERT_EQ(m_follower.CurrentPhase(), CRouteFollower::kForwards);
    EXPECT_EQ(m_follower.LegIndex(), 0);
    m_follower.RunCycle();
    ExpectDistances(Between(p, kB), Between(kA, p));
}

TEST_F(RouteFollowerPhases, DrivingPastBMovesOnToTheNextLeg)
{
    Fix({500.0, 5.0}, 15.0, 0.0);
    m_follower.RunCycle();
    ASSERT_EQ(m_follower.CurrentPhase(), CRouteFollower::kForwards);
    const Spot drive[] = {{900.0, 5.0}, {995.0, 3.0}, {1008.0, 2.0}};
    for (const Spot& s : drive) {
        Fix(s, 15.0, 0.0);
        m_follower.RunCycle();
        EXPECT_EQ(m_follower.LegIndex(), 0) << s.north;
    }
    // Round the corner: away from B and closing on C.
    Fix({1005.0, 25.0}, 15.0, 90.0);
    m_follower.RunCycle();
    EXPECT_EQ(m_follower.LegIndex(), 1);
    const Spot on{1003.0, 250.0};
    Fix(on, 15.0, 90.0);
    m_follower.RunCycle();
    ExpectDistances(Between(on, kC), Between(kB, on));

    // C ends the route: the leg stays B-C.
    Fix({1002.0, 1010.0}, 15.0, 90.0);
    m_follower.RunCycle();
    EXPECT_EQ(m_follower.LegIndex(), 1);
}

TEST_F(RouteFollowerPhases, StandingStillBesideALegStaysUndecided)
{
    m_progress.UpdateDistances({0.0, 0.0}, {0.0, 123.0}, {0.0, 0.0});
    m_progress.UpdateDistances({0.0, 456.0}, {0.0, 123.0}, {0.0, 0.0});
    Fix({1020.0, 300.0}, 0.3, 90.0);
    for (int i = 0; i < 5; ++i)
        m_follower.RunCycle();
    EXPECT_EQ(m_follower.CurrentPhase(), CRouteFollower::kDecide);
    EXPECT_EQ(m_progress.GetDistToNext(), 123.0);
    EXPECT_EQ(m_progress.GetDistFromPrev(), 456.0);

    // Moving off decides it.
    Fix({1020.0, 301.0}, 2.0, 90.0);
    m_follower.RunCycle();
    EXPECT_EQ(m_follower.CurrentPhase(), CRouteFollower::kForwards);
}

TEST_F(RouteFollowerPhases, BesideNoLegNeverLeavesTheSearch)
{
    const Spot outside[] = {{-200.0, -200.0}, {1300.0, 1300.0}, {1500.0, -300.0}};
    for (const Spot& s : outside) {
        Fix(s, 15.0, 45.0);
        m_follower.RunCycle();
        EXPECT_EQ(m_follower.CurrentPhase(), CRouteFollower::kFindLeg);
    }
    EXPECT_EQ(m_progress.GetDistToNext(), 0.0);
    EXPECT_EQ(m_progress.GetDistFromPrev(), 0.0);
}

TEST_F(RouteFollowerPhases, NoFixOrTooShortARouteKeepsSearching)
{
    m_follower.RunCycle();
    EXPECT_EQ(m_follower.CurrentPhase(), CRouteFollower::kFindLeg);

    CRouteList onePoint;
    onePoint.AppendPoint(m_plane.Lat(0.0), m_plane.Lon(0.0), "Only");
    CRouteFollower follower(m_trak, onePoint, m_progress);
    Fix({10.0, 10.0}, 15.0, 0.0);
    follower.RunCycle();
    EXPECT_EQ(follower.CurrentPhase(), CRouteFollower::kFindLeg);
}

TEST_F(RouteFollowerPhases, NearestLegWinsAndTiesKeepTheEarlier)
{
    // On the diagonal of the corner at B, equally far from both legs.
    Fix({990.0, 10.0}, 12.0, 45.0);
    m_follower.RunCycle();
    EXPECT_EQ(m_follower.CurrentPhase(), CRouteFollower::kForwards);
    EXPECT_EQ(m_follower.LegIndex(), 0);
}

TEST_F(RouteFollowerPhases, ANewFixRunsThePhasesItReachesAtOnce)
{
    EXPECT_FALSE(m_follower.RunCycleOnNewFix());
    const Spot p{1020.0, 300.0};
    Fix(p, 12.0, 90.0);
    ASSERT_TRUE(m_follower.RunCycleOnNewFix());
    EXPECT_EQ(m_follower.CurrentPhase(), CRouteFollower::kForwards);
    ExpectDistances(Between(p, kC), Between(kB, p));
    EXPECT_FALSE(m_follower.RunCycleOnNewFix());

    const Spot on{1020.0, 312.0};
    Fix(on, 12.0, 90.0);
    ASSERT_TRUE(m_follower.RunCycleOnNewFix());
    ExpectDistances(Between(on, kC), Between(kB, on));
}

TEST_F(RouteFollowerPhases, AStandingVehicleCyclesOncePerFix)
{
    Fix({1020.0, 300.0}, 0.0, 90.0);
    ASSERT_TRUE(m_follower.RunCycleOnNewFix());
    EXPECT_EQ(m_follower.CurrentPhase(), CRouteFollower::kDecide);
    EXPECT_FALSE(m_follower.RunCycleOnNewFix());
    // Standing at the same place, the next fix still counts: its time differs.
    Fix({1020.0, 300.0}, 0.0, 90.0);
    EXPECT_TRUE(m_follower.RunCycleOnNewFix());
}

}  // namespace
