#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "navigation/TrakStore.h"
#include "navigation/TrakTestFixes.h"

namespace {

// Fix i lies at (i mod 80) degrees north and 100 degrees further east, with
// time i and speed i mod 80, so every field of a whole point agrees with
// every other and a torn point shows.
constexpr int kFixes = 30000;

void AddConsistentFix(CTrakStore& store, int i)
{
    const int degrees = i % 80;
    traktest::AddFixAt(store, i, degrees, degrees + 100.0, degrees, 0.0);
}

int WholeDegrees(double radians)
{
    return static_cast<int>(std::lround(radians / kDegToRad));
}

TEST(TrakConcurrency, ReadersSeeWholePointsAndWholeOrigins)
{
    CTrakStore store;
    std::atomic<bool> done{false};
    std::atomic<int> pointsChecked{0};
    std::atomic<int> originsChecked{0};
    std::atomic<int> failures{0};

    // The route follower's reads: the newest point and its projection.
    std::thread pointReader([&] {
        while (!done.load()) {
            TrakPoint p;
            if (!store.GetNewest(p))
                continue;
            const int degrees = WholeDegrees(p.lat);
            const bool whole = degrees == static_cast<int>(p.speed)
                && WholeDegrees(p.lon) == degrees + 100
                && static_cast<int>(p.time) % 80 == degrees;
            PlanePoint q;
            store.Project(p.lat, p.lon, q);
            if (!whole || !q.IsValid())
                ++failures;
            ++pointsChecked;
        }
    });
    // The alarm monitor's reads: the projection's three values.
    std::thread originReader([&] {
        while (!done.load()) {
            double radius = 0.0;
            double lon = 0.0;
            double lat = 0.0;
            store.GetProjection(radius, lon, lat);
            if (lat >= kTrakValidBelow)
                continue;
            const double s = std::sin(lat);
            const double expectedRadius = 6378135.0 / std::sqrt(1.0 - 0.00669437 * s * s);
            if (WholeDegrees(lon) != WholeDegrees(lat) + 100 || std::fabs(radius - expectedRadius) > 1e-6)
                ++failures;
            ++originsChecked;
        }
    });

    // The user-interface thread: appends fixes and walks its own positions.
    for (int i = 1; i <= kFixes; ++i) {
        AddConsistentFix(store, i);
        if (i % 500 == 0) {
            PlanePoint p;
            for (bool more = store.FirstVisible(p, 5.0e6, 5.0e6, 7); more; more = store.NextVisible(p)) {
                EXPECT_TRUE(p.IsValid());
            }
        }
    }
    // Both readers must have overlapped the writing, however the threads ran.
    while (pointsChecked.load() == 0 || originsChecked.load() == 0)
        std::this_thread::yield();
    done = true;
    pointReader.join();
    originReader.join();

    EXPECT_EQ(failures.load(), 0);
    EXPECT_GT(pointsChecked.load(), 0);
    EXPECT_GT(originsChecked.load(), 0);
}

}  // namespace
