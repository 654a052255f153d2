/*
 * Exercises CRouteList in memory: its capacity, the valid index ranges and how the remaining
 * points shift when one is inserted or removed. Most tests build the route A, B, C with MakeAbc,
 * change it, and compare the order through Names. Refused operations are checked by their false
 * result.
 */
#include <gtest/gtest.h>

#include <string>

#include "navigation/RouteList.h"

namespace {

// Joins the names without a separator, which stays unambiguous for the one-letter names used here.
std::string Names(CRouteList& route)
{
    std::string out;
    RoutePoint p;
    for (bool ok = route.FirstPoint(p); ok; ok = route.NextPoint(p))
        out += p.name;
    return out;
}

// Appends to whatever the route already holds, so pass it an empty one to get exactly A, B, C.
CRouteList& MakeAbc(CRouteList& route)
{
    route.AppendPoint(0.1, 1.1, "A");
    route.AppendPoint(0.2, 1.2, "B");
    route.AppendPoint(0.3, 1.3, "C");
    return route;
}

TEST(RouteList, StartsWithEveryPointEmpty)
{
    CRouteList route;
    RoutePoint p;
    EXPECT_EQ(route.Count(), 0);
    EXPECT_FALSE(route.GetPoint(0, p));
    EXPECT_FALSE(route.FirstPoint(p));
    EXPECT_EQ(p.lat, kRouteEmpty);
    EXPECT_EQ(p.lon, kRouteEmpty);
}

TEST(RouteList, HundredFitAndTheHundredAndFirstIsRefused)
{
    CRouteList route;
    for (int i = 0; i < kMaxRoutePoints; ++i)
        ASSERT_TRUE(route.AppendPoint(0.001 * i, 0.002 * i, "P" + std::to_string(i)));
    EXPECT_FALSE(route.AppendPoint(0.5, 0.5, "extra"));
    // A full list refuses an insertion too; it does not push the last point out to make room.
    EXPECT_FALSE(route.InsertPoint(0, 0.5, 0.5, "extra"));
    ASSERT_EQ(route.Count(), kMaxRoutePoints);
    RoutePoint p;
    ASSERT_TRUE(route.GetPoint(99, p));
    EXPECT_STREQ(p.name, "P99");
    EXPECT_FALSE(route.GetPoint(100, p));
}

// The index must be that of an existing point, 0 to Count() - 1. With three points 3 is refused,
// and an empty route refuses even 0, so only AppendPoint can add at the end.
TEST(RouteList, InsertGoesBeforeAnExistingPointOnly)
{
    CRouteList route;
    EXPECT_FALSE(route.InsertPoint(0, 0.4, 1.4, "D"));
    MakeAbc(route);
    EXPECT_FALSE(route.InsertPoint(3, 0.4, 1.4, "D"));
    EXPECT_FALSE(route.InsertPoint(-1, 0.4, 1.4, "D"));
    // D takes index 1, while B and C move up to 2 and 3.
    ASSERT_TRUE(route.InsertPoint(1, 0.4, 1.4, "D"));
    EXPECT_EQ(Names(route), "ADBC");
    RoutePoint p;
    ASSERT_TRUE(route.GetPoint(1, p));
    EXPECT_EQ(p.lat, 0.4);
    EXPECT_EQ(p.lon, 1.4);
    ASSERT_TRUE(route.GetPoint(3, p));
    EXPECT_EQ(p.lat, 0.3);
}

TEST(RouteList, RemovingMovesLaterPointsDown)
{
    CRouteList route;
    MakeAbc(route);
    EXPECT_FALSE(route.RemovePoint(3));
    EXPECT_FALSE(route.RemovePoint(-1));
    ASSERT_TRUE(route.RemovePoint(0));
    EXPECT_EQ(Names(route), "BC");
    // C has moved from index 2 to 1 after the first removal, so this removes C and leaves B.
    ASSERT_TRUE(route.RemovePoint(1));
    EXPECT_EQ(Names(route), "B");
    RoutePoint p;
    ASSERT_TRUE(route.GetPoint(0, p));
    EXPECT_EQ(p.lon, 1.2);
}

// The Route window moves a point by removing it and inserting it one place on;
// these are the results its buttons depend on.
TEST(RouteList, MoveUpAndDownThroughRemoveAndInsert)
{
    CRouteList route;
    MakeAbc(route);
    RoutePoint c;
    // The copy has to be taken before the removal, as afterwards index 2 no longer exists.
    ASSERT_TRUE(route.GetPoint(2, c));
    ASSERT_TRUE(route.RemovePoint(2));
    ASSERT_TRUE(route.InsertPoint(1, c.lat, c.lon, c.name));
    EXPECT_EQ(Names(route), "ACB");

    // The second-to-last point cannot go last: no point stands at the target.
    RoutePoint second;
    ASSERT_TRUE(route.GetPoint(1, second));
    // Two points remain, at indices 0 and 1, so inserting at 2 is refused and the removed point
    // exists only in the caller's copy.
    ASSERT_TRUE(route.RemovePoint(1));
    EXPECT_FALSE(route.InsertPoint(2, second.lat, second.lon, second.name));
}

TEST(RouteList, LongNamesAreCut)
{
    CRouteList route;
    // An overlong name is still accepted: the call returns true and keeps the first 50 characters.
    ASSERT_TRUE(route.AppendPoint(0.0, 0.0, std::string(80, 'x')));
    RoutePoint p;
    ASSERT_TRUE(route.GetPoint(0, p));
    EXPECT_EQ(std::string(p.name), std::string(50, 'x'));
}

}  // namespace
