#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "logbook/DriveSummary.h"
#include "navigation/TrakLine.h"

using logbook::DriveSummary;
using logbook::SummarisePoints;
using logbook::SummariseTrakText;

namespace {

constexpr double kEarthMetres = 6371008.8;
constexpr double kBaseLat = 0.84;  // radians, about 48 degrees north
constexpr double kBaseLon = 0.2;

// A point `north` metres north and `east` metres east of the base, `second`
// seconds after 12:00:00 UTC of the date given.
TrakPoint At(double second, double north, double speed, double altitude = kNoAltitude, double east = 0.0,
             const char* date = "04/01/27", int startHour = 12)
{
    TrakPoint p;
    const int whole = static_cast<int>(second) + startHour * 3600;
    p.time = (whole / 3600) * 10000 + (whole / 60 % 60) * 100 + whole % 60 + (second - std::floor(second));
    std::snprintf(p.date, sizeof p.date, "%s", date);
    p.lat = kBaseLat + north / kEarthMetres;
    p.lon = kBaseLon + east / (kEarthMetres * std::cos(kBaseLat));
    p.speed = speed;
    p.altitude = altitude;
    return p;
}

struct Expected {
    int points;
    int leftOut;
    double distance;
    double duration;
    double moving;
    double maxSpeed;
    double climb;
    double descent;
};

struct DriveCase {
    const char* name;
    std::vector<TrakPoint> points;  // oldest first
    Expected want;
};

std::vector<TrakPoint> StraightLine()
{
    std::vector<TrakPoint> d;
    for (int t = 0; t <= 10; ++t)
        d.push_back(At(t, 10.0 * t, 10.0));
    return d;
}

// 50 m at 10 m/s, half a minute standing, 50 m more.
std::vector<TrakPoint> StopInTheMiddle()
{
    std::vector<TrakPoint> d;
    for (int t = 0; t <= 5; ++t)
        d.push_back(At(t, 10.0 * t, 10.0));
    for (int t = 6; t <= 35; ++t)
        d.push_back(At(t, 50.0, 0.0));
    for (int t = 36; t <= 40; ++t)
        d.push_back(At(t, 50.0 + 10.0 * (t - 35), 10.0));
    return d;
}

// A parked receiver: its place wanders up to 6 m about, its speed never 0.
std::vector<TrakPoint> StandingWithJitter()
{
    const double wander[] = {0.0, 4.0, -3.0, 6.0, -5.0, 2.5, -6.0, 5.5};
    std::vector<TrakPoint> d;
    for (int t = 0; t < 60; ++t)
        d.push_back(At(t, wander[t % 8], t % 2 == 0 ? 0.2 : 0.4, kNoAltitude, wander[(t + 3) % 8]));
    return d;
}

// The straight line with one damaged speed and one point beyond the pole.
std::vector<TrakPoint> DamagedPoints()
{
    std::vector<TrakPoint> d = StraightLine();
    d[4].speed = 200.0;  // in range, but no neighbour agrees
    TrakPoint beyond = At(7.5, 75.0, 10.0);
    beyond.lat = 5.0;
    d.insert(d.begin() + 8, beyond);
    return d;
}

// Ten seconds before and after midnight, the date and the year changing with it.
std::vector<TrakPoint> AcrossMidnight()
{
    std::vector<TrakPoint> d;
    for (int t = 3590; t <= 3599; ++t)  // 23:59:50 .. 23:59:59
        d.push_back(At(t, 10.0 * (t - 3590), 10.0, kNoAltitude, 0.0, "31/12/26", 23));
    for (int t = 0; t <= 10; ++t)
        d.push_back(At(t, 100.0 + 10.0 * t, 10.0, kNoAltitude, 0.0, "01/01/27", 0));
    return d;
}

// A point that goes back in time and one that repeats the one before.
std::vector<TrakPoint> OutOfTimeOrder()
{
    std::vector<TrakPoint> d = StraightLine();
    d.insert(d.begin() + 5, At(2.0, 20.0, 10.0));
    const TrakPoint again = d[7];
    d.insert(d.begin() + 8, again);
    return d;
}

// A receiver whose clock read an hour late for its first fixes, then right.
std::vector<TrakPoint> ClockJumpedBack()
{
    std::vector<TrakPoint> d;
    for (int t = 0; t < 8; ++t)
        d.push_back(At(3600 + t, 5000.0 + 10.0 * t, 10.0));
    for (int t = 0; t <= 30; ++t)
        d.push_back(At(t, 10.0 * t, 10.0));
    return d;
}

// Up 20 m and down 10 m, with the receiver's 2 m of noise on the way.
std::vector<TrakPoint> HillWithNoise()
{
    const double altitude[] = {100, 102, 99, 101, 110, 120, 118, 121, 119, 110, kNoAltitude, 111};
    std::vector<TrakPoint> d;
    for (int t = 0; t < 12; ++t)
        d.push_back(At(t, 10.0 * t, 10.0, altitude[t]));
    return d;
}

const DriveCase kCases[] = {
    {"straight_line", StraightLine(), {11, 0, 100.0, 10.0, 10.0, 10.0, 0.0, 0.0}},
    {"stop_in_the_middle", StopInTheMiddle(), {41, 0, 100.0, 40.0, 9.0, 10.0, 0.0, 0.0}},
    {"standing_still_with_jitter", StandingWithJitter(), {60, 0, 0.0, 59.0, 0.0, 0.2, 0.0, 0.0}},
    {"damaged_points", DamagedPoints(), {11, 1, 100.0, 10.0, 10.0, 10.0, 0.0, 0.0}},
    {"across_midnight_and_the_year", AcrossMidnight(), {21, 0, 200.0, 20.0, 20.0, 10.0, 0.0, 0.0}},
    {"out_of_time_order", OutOfTimeOrder(), {11, 2, 100.0, 10.0, 10.0, 10.0, 0.0, 0.0}},
    {"clock_jumped_back", ClockJumpedBack(), {31, 8, 300.0, 30.0, 30.0, 10.0, 0.0, 0.0}},
    // Climb counts 100 -> 110 -> 120 (+20), descent 120 -> 110 (-10); the
    // point without an altitude is passed over, 111 is within the step. The
    // last 10 m are still inside the circle around the last place counted.
    {"hill_with_noise", HillWithNoise(), {12, 0, 100.0, 11.0, 11.0, 10.0, 20.0, 10.0}},
};

class DriveCases : public ::testing::TestWithParam<DriveCase> {};

TEST_P(DriveCases, HandWorkedFigures)
{
    const DriveCase& c = GetParam();
    const DriveSummary s = SummarisePoints(c.points);
    EXPECT_EQ(s.points, c.want.points);
    EXPECT_EQ(s.leftOut, c.want.leftOut);
    EXPECT_NEAR(s.distanceMetres, c.want.distance, 0.01);
    EXPECT_DOUBLE_EQ(s.DurationSeconds(), c.want.duration);
    EXPECT_NEAR(s.movingSeconds, c.want.moving, 1e-6);
    EXPECT_NEAR(s.StoppedSeconds(), c.want.duration - c.want.moving, 1e-6);
    EXPECT_DOUBLE_EQ(s.maxSpeedMps, c.want.maxSpeed);
    EXPECT_NEAR(s.climbMetres, c.want.climb, 1e-9);
    EXPECT_NEAR(s.descentMetres, c.want.descent, 1e-9);
    if (c.want.moving > 0.0) {
        EXPECT_NEAR(s.AverageMovingMps(), c.want.distance / c.want.moving, 0.01);
    }
}

INSTANTIATE_TEST_SUITE_P(Logbook, DriveCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DriveSummary, StartAndEndAreTheFirstAndLastPointsTaken)
{
    const std::vector<TrakPoint> d = AcrossMidnight();
    const DriveSummary s = SummarisePoints(d);
    // 2026-12-31 23:59:50 UTC and 2027-01-01 00:00:10 UTC.
    EXPECT_EQ(s.startUtc, 1798761590);
    EXPECT_EQ(s.endUtc, 1798761610);
    EXPECT_DOUBLE_EQ(s.startLat, d.front().lat);
    EXPECT_DOUBLE_EQ(s.endLat, d.back().lat);
    EXPECT_DOUBLE_EQ(s.endLon, d.back().lon);
}

TEST(DriveSummary, MomentsOfDatesAndTimes)
{
    struct Row {
        const char* date;
        double time;
        bool valid;
        double seconds;
    };
    const Row rows[] = {
        {"01/01/80", 0.0, true, 315532800.0},
        {"31/12/79", 235959.0, true, 3471292799.0},  // 2079
        {"23/03/94", 123519.0, true, 764426119.0},
        {"29/02/24", 235959.5, true, 1709251199.5},
        {"29/02/23", 120000.0, false, 0.0},  // no leap year
        {"31/04/26", 120000.0, false, 0.0},
        {"01/13/26", 120000.0, false, 0.0},
        {"00/01/26", 120000.0, false, 0.0},
        {"01/01/26", 240000.0, false, 0.0},
        {"01/01/26", 126000.0, false, 0.0},  // minute 60
        {"01/01/26", -1.0, false, 0.0},
        {"-", 120000.0, false, 0.0},
        {"1/1/26", 120000.0, false, 0.0},
        {"01/01/2026", 120000.0, false, 0.0},
    };
    for (const Row& r : rows) {
        TrakPoint p;
        std::snprintf(p.date, sizeof p.date, "%s", r.date);
        p.time = r.time;
        double seconds = -7.0;
        EXPECT_EQ(logbook::PointMoment(p, seconds), r.valid) << r.date << " " << r.time;
        if (r.valid) {
            EXPECT_DOUBLE_EQ(seconds, r.seconds) << r.date;
        }
    }
    TrakPoint nan = At(0, 0, 0);
    nan.time = std::nan("");
    double seconds = 0.0;
    EXPECT_FALSE(logbook::PointMoment(nan, seconds));
}

TEST(DriveSummary, ValuesOutOfRangeAreLeftOut)
{
    const auto withLat = [](double v) { TrakPoint p = At(0, 0, 1); p.lat = v; return p; };
    const auto withLon = [](double v) { TrakPoint p = At(0, 0, 1); p.lon = v; return p; };
    const auto withSpeed = [](double v) { return At(0, 0, v); };
    EXPECT_TRUE(logbook::PointInRange(withLat(1.5707963)));
    EXPECT_TRUE(logbook::PointInRange(withLon(-3.141593)));  // the antimeridian as a .trk writes it
    EXPECT_TRUE(logbook::PointInRange(withSpeed(logbook::kFastestMps)));
    for (const TrakPoint& p : {withLat(1.58), withLat(kTrakEmpty), withLat(std::nan("")), withLon(3.2),
                               withLon(INFINITY), withSpeed(-0.1), withSpeed(logbook::kFastestMps + 1.0)})
        EXPECT_FALSE(logbook::PointInRange(p));
}

TEST(DriveSummary, NoPointsIsAnEmptySummary)
{
    const DriveSummary s = SummarisePoints({});
    EXPECT_TRUE(s.Empty());
    EXPECT_EQ(s.DurationSeconds(), 0.0);
    EXPECT_EQ(s.AverageMovingMps(), 0.0);
}

std::string TrakText(const std::vector<TrakPoint>& oldestFirst)
{
    std::string text;
    for (auto p = oldestFirst.rbegin(); p != oldestFirst.rend(); ++p)
        AppendTrakLine(text, *p);
    return text;
}

TEST(DriveSummary, TrakTextIsReadNewestFirstAndPastDamagedLines)
{
    const std::vector<TrakPoint> drive = StopInTheMiddle();
    const std::string whole = TrakText(drive);
    // What the file keeps: six decimals of a radian.
    std::vector<TrakPoint> kept;
    ReadTrakPoints(whole, kept);
    std::reverse(kept.begin(), kept.end());
    const DriveSummary fromPoints = SummarisePoints(kept);
    const DriveSummary fromText = SummariseTrakText(whole);
    EXPECT_EQ(fromText.points, 41);
    EXPECT_EQ(fromText.points, fromPoints.points);
    EXPECT_DOUBLE_EQ(fromText.distanceMetres, fromPoints.distanceMetres);
    EXPECT_NEAR(fromText.distanceMetres, 100.0, 2 * 6.4);
    EXPECT_DOUBLE_EQ(fromText.movingSeconds, 9.0);
    EXPECT_EQ(fromText.startUtc, fromPoints.startUtc);
    EXPECT_EQ(fromText.unreadable, 0);

    // A damaged line in the middle and a tail cut by a power loss.
    std::string damaged = whole;
    const std::size_t middle = damaged.find('\n', damaged.size() / 2) + 1;
    damaged.insert(middle, "120020.0000 04/01/27 0.84 garbage 1 2 3\n\n");
    damaged.resize(damaged.size() - 30);
    const DriveSummary s = SummariseTrakText(damaged);
    EXPECT_EQ(s.unreadable, 2);
    EXPECT_EQ(s.points, fromPoints.points - 1);
    EXPECT_EQ(s.endUtc, fromPoints.endUtc);
    EXPECT_EQ(s.startUtc, fromPoints.startUtc + 1);  // the oldest line was the one cut

    // Oldest first, as a hand-made file may be, reads the same.
    std::string oldestFirst;
    for (const TrakPoint& p : drive)
        AppendTrakLine(oldestFirst, p);
    EXPECT_EQ(SummariseTrakText(oldestFirst).points, fromPoints.points);
    EXPECT_EQ(SummariseTrakText(oldestFirst).leftOut, 0);

    EXPECT_TRUE(SummariseTrakText("").Empty());
    EXPECT_EQ(SummariseTrakText("\n\n").unreadable, 0);
    EXPECT_EQ(SummariseTrakText(std::string("\0\x01\xff", 3)).unreadable, 1);
}

}  // namespace
