/*
 * Checks the projection from latitude and longitude in radians to metres east (x) and north (y) of
 * the store's origin, and the walk over points inside a window around it. The origin is set
 * directly, copied from another store as three values, or moved by each recorded fix to its own
 * position. Project marks its result invalid when there is no origin or an input is unusable.
 * FirstVisible takes the window's half sizes and the step, and NextVisible goes on from there
 * towards older points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "navigation/TrakStore.h"
#include "navigation/TrakTestFixes.h"

namespace {

using traktest::AddFixAt;

// One micrometre is tight enough to catch a change of the degree factor: with a double-precision
// pi, a minute of latitude would shift by about 0.00005 m.
constexpr double kMetreTolerance = 1e-6;

// Angles are in radians. x and y are the expected metres east and north, so west and south are
// negative.
struct ProjectionCase {
    const char* name;
    double originLat;
    double originLon;
    double lat;
    double lon;
    double x;
    double y;
};

// Expected metres worked out by hand from the ellipsoid (a = 6378135 m,
// e^2 = 0.00669437) and the single-precision degree factor.
const ProjectionCase kProjectionCases[] = {
    {"origin_itself", 0.3, 0.2, 0.3, 0.2, 0.0, 0.0},
    {"milliradian_north_at_equator", 0.0, 0.0, 0.001, 0.0, 0.0, 6335.436348493869},
    {"minute_north_at_60N", 60 * kDegToRad, 0.2, 60 * kDegToRad + kDegToRad / 60, 0.2, 0.0,
     1847.547963083895},
    {"minute_east_at_60N", 60 * kDegToRad, 0.2, 60 * kDegToRad, 0.2 + kDegToRad / 60, 929.9996969871238,
     0.0},
    {"minute_south_at_45S_10W", -45 * kDegToRad, -10 * kDegToRad, -45 * kDegToRad - kDegToRad / 60,
     -10 * kDegToRad, 0.0, -1845.9960979047073},
    {"across_the_antimeridian", 0.5, 179.99 * kDegToRad, 0.5, -179.99 * kDegToRad, 1954.365773921671,
     0.0},
};

class ProjectionCases : public ::testing::TestWithParam<ProjectionCase> {};

TEST_P(ProjectionCases, MetresEastAndNorthOfTheOrigin)
{
    const ProjectionCase& c = GetParam();
    CTrakStore store;
    store.SetOrigin(c.originLat, c.originLon);
    PlanePoint p;
    store.Project(c.lat, c.lon, p);
    ASSERT_TRUE(p.IsValid());
    EXPECT_NEAR(p.x, c.x, kMetreTolerance);
    EXPECT_NEAR(p.y, c.y, kMetreTolerance);
}

INSTANTIATE_TEST_SUITE_P(Positions, ProjectionCases, ::testing::ValuesIn(kProjectionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TrakProjection, NothingProjectsWithoutAnOriginOrFromASentinel)
{
    CTrakStore store;
    PlanePoint p;
    // A value other than the sentinel goes in first, to prove that Project overwrites the point
    // and does not just leave it alone.
    p.x = 1.0;
    store.Project(0.1, 0.1, p);
    EXPECT_EQ(p.x, kTrakEmpty);
    EXPECT_EQ(p.y, kTrakEmpty);

    store.SetOrigin(0.1, 0.1);
    store.Project(kTrakEmpty, 0.1, p);
    EXPECT_FALSE(p.IsValid());
    store.Project(0.1, kTrakEmpty, p);
    EXPECT_FALSE(p.IsValid());
    store.Project(std::nan(""), 0.1, p);
    EXPECT_FALSE(p.IsValid());
}

TEST(TrakProjection, OriginFollowsTheNewestFix)
{
    CTrakStore store;
    AddFixAt(store, 1.0, 60.0, 10.0);
    double radius = 0.0;
    double lon = 0.0;
    double lat = 0.0;
    store.GetProjection(radius, lon, lat);
    EXPECT_EQ(lat, 60.0 * kDegToRad);
    EXPECT_EQ(lon, 10.0 * kDegToRad);
    // The radius belongs to the origin's latitude: 6378135 / sqrt(1 - 0.00669437 * sin^2 60) =
    // 6394207.145 m.
    EXPECT_NEAR(radius, 6394207.145275466, kMetreTolerance);

    AddFixAt(store, 2.0, 60.0 + 1.0 / 60, 10.0);
    PlanePoint p;
    store.Project(60.0 * kDegToRad, 10.0 * kDegToRad, p);
    // The origin now lies a minute further north than in the 60N table case, so the distance
    // differs slightly and the tolerance is wider.
    EXPECT_NEAR(p.y, -1847.55, 0.05) << "the older fix now lies a minute south";
}

TEST(TrakProjection, CopiedProjectionProjectsAlike)
{
    CTrakStore present;
    CTrakStore old;
    present.SetOrigin(0.7, -0.3);
    double radius = 0.0;
    double lon = 0.0;
    double lat = 0.0;
    // GetProjection and SetProjection take longitude before latitude, while SetOrigin and Project
    // take latitude first. Swapping them would still compile.
    present.GetProjection(radius, lon, lat);
    old.SetProjection(radius, lon, lat);
    PlanePoint a;
    PlanePoint b;
    present.Project(0.701, -0.299, a);
    old.Project(0.701, -0.299, b);
    ASSERT_TRUE(a.IsValid());
    // Exact equality holds because the copied triple is enough to repeat the same calculation.
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
}

// A track of 20 fixes, numbered k from the newest (0) to the oldest (19):
// fixes 0..2 and 10..19 lie within metres of the newest, 3..9 nine kilometres
// north. Each k sits k hundredths of a minute north of its group, so the
// projected y tells which fix the walk returned.
class VisibleWalk : public ::testing::TestWithParam<std::tuple<int, std::vector<int>>> {
protected:
    static constexpr double kLat = 45.0;
    static constexpr double kLon = 10.0;
    static bool Inside(int k) { return k < 3 || k >= 10; }

    void SetUp() override
    {
        // Counting down adds the oldest fix first, so k = 0 comes last and becomes both the newest
        // point and the origin.
        for (int k = 19; k >= 0; --k) {
            const double lat = kLat + (Inside(k) ? 0.0 : 5.0 / 60) + k * 0.01 / 60;
            AddFixAt(m_store, 100.0 - k, lat, kLon);
        }
        // One hundredth of a minute is about 18.5 m, so k = 19 lies some 352 m north, well inside
        // the 1000 m half size, while the outer group starts beyond 9 km.
        PlanePoint hundredth;
        m_store.Project((kLat + 0.01 / 60) * kDegToRad, kLon * kDegToRad, hundredth);
        m_hundredth = hundredth.y;
    }

    std::vector<int> Walk(int step)
    {
        std::vector<int> ks;
        PlanePoint p;
        for (bool more = m_store.FirstVisible(p, kHalf, kHalf, step); more; more = m_store.NextVisible(p)) {
            EXPECT_LT(std::fabs(p.x), kHalf);
            EXPECT_LT(std::fabs(p.y), kHalf);
            // Dividing y by the length of one hundredth and rounding gives back k.
            ks.push_back(static_cast<int>(std::lround(p.y / m_hundredth)));
        }
        return ks;
    }

    static constexpr double kHalf = 1000.0;
    CTrakStore m_store;
    double m_hundredth = 0.0;
};

TEST_P(VisibleWalk, StepsInsideAndSkipsThreeStepsOutside)
{
    const auto& [step, expected] = GetParam();
    EXPECT_EQ(Walk(step), expected);
    PlanePoint p;
    EXPECT_FALSE(m_store.NextVisible(p)) << "an ended walk stays ended";
}

// With step 1 the walk meets 3, 6 and 9 outside and lands on 12, passing over 10 and 11 although
// they are visible. With step 2 it goes from 4 straight to 10. Step 0 acts like step 1.
INSTANTIATE_TEST_SUITE_P(
    Steps, VisibleWalk,
    ::testing::Values(std::make_tuple(1, std::vector<int>{0, 1, 2, 12, 13, 14, 15, 16, 17, 18, 19}),
                      std::make_tuple(2, std::vector<int>{0, 2, 10, 12, 14, 16, 18}),
                      std::make_tuple(0, std::vector<int>{0, 1, 2, 12, 13, 14, 15, 16, 17, 18, 19})),
    [](const auto& info) { return "step_" + std::to_string(std::get<0>(info.param)); });

TEST(TrakVisible, EmptyStoreHasNothingVisible)
{
    CTrakStore store;
    // With an origin set, the missing points are the one reason left for the walk to fail.
    store.SetOrigin(0.1, 0.1);
    PlanePoint p;
    EXPECT_FALSE(store.FirstVisible(p, 1000.0, 1000.0, 1));
}

TEST(TrakVisible, WindowReachesAcrossTheAntimeridian)
{
    CTrakStore store;
    AddFixAt(store, 1.0, -17.0, -179.95);
    AddFixAt(store, 2.0, -17.0, 179.95);
    PlanePoint p;
    ASSERT_TRUE(store.FirstVisible(p, 20000.0, 20000.0, 1));
    EXPECT_EQ(p.x, 0.0);
    ASSERT_TRUE(store.NextVisible(p));
    // Without the wrap the difference would be -359.9 degrees, far outside the 20 km window.
    EXPECT_NEAR(p.x, 10650.0, 10.0) << "0.1 degree east at 17S";
}

TEST(TrakVisible, WindowWiderThanTheGlobeShowsEveryPoint)
{
    CTrakStore store;
    int added = 0;
    for (const double lat : {-60.0, 0.0, 60.0})
        for (const double lon : {-170.0, 0.0, 170.0})
            AddFixAt(store, ++added, lat, lon);
    int seen = 0;
    PlanePoint p;
    // Half the globe's circumference is about 2.0e7 m, so a half size of 3.0e7 m leaves out none
    // of the nine points.
    for (bool more = store.FirstVisible(p, 3.0e7, 3.0e7, 1); more; more = store.NextVisible(p)) {
        EXPECT_TRUE(p.IsValid());
        ++seen;
    }
    EXPECT_EQ(seen, added);
}

}  // namespace
