/*
 * Feeds speed, course and time reports to CMotionHistory::Update and checks the speeds,
 * accelerations and extremes it derives. Each table case runs its reports on a fresh MotionFixture
 * and compares the state after the last one; the later tests cover the ring of recent speeds, the
 * two resets and the display unit. Longitudinal acceleration is the change of speed over the time
 * between reports, and lateral acceleration follows the change of course, positive to the right.
 * Extremes start from 0.
 */
#include "motion/MotionHistory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "settings/Settings.h"

namespace {

// Speed is in metres per second and course in degrees.
struct Report {
    double speed;
    double course;
    double utc;
};

// The table fills this by position, so the order of the members is part of each row.
struct Figures {
    double current;
    double maxSpeed;
    double peak;
    double longitudinal;
    double lateral;
    double maxLongitudinal;
    double minLongitudinal;
    double maxLateral;
    double minLateral;
};

struct MotionCase {
    const char* name;
    std::vector<Report> reports;
    Figures expect;
};

// googletest finds this overload by argument lookup; without it a case would be printed as raw
// bytes.
void PrintTo(const MotionCase& c, std::ostream* os)
{
    *os << c.reports.size() << " reports";
}

class MotionFixture {
public:
    // The factor is set after motion is built and still counts, so a test may also change it later
    // through settings.
    MotionFixture() : settings(day, night), motion(settings) { settings.m_speedFactor = 1.0; }
    CColourSet day;
    CColourSet night;
    CSettings settings;
    CMotionHistory motion;
};

class MotionHistoryTest : public testing::TestWithParam<MotionCase> {};

TEST_P(MotionHistoryTest, TurnsReportsIntoFigures)
{
    MotionFixture f;
    for (const Report& r : GetParam().reports) {
        f.motion.Update(r.speed, r.course, r.utc);
    }
    const Figures& e = GetParam().expect;
    constexpr double kTol = 1e-3;
    EXPECT_NEAR(f.motion.CurrentSpeed(), e.current, kTol);
    EXPECT_NEAR(f.motion.MaxSpeed(), e.maxSpeed, kTol);
    EXPECT_NEAR(f.motion.RecentPeakSpeed(), e.peak, kTol);
    EXPECT_NEAR(f.motion.LongitudinalAccel(), e.longitudinal, kTol);
    EXPECT_NEAR(f.motion.LateralAccel(), e.lateral, kTol);
    EXPECT_NEAR(f.motion.MaxLongitudinal(), e.maxLongitudinal, kTol);
    EXPECT_NEAR(f.motion.MinLongitudinal(), e.minLongitudinal, kTol);
    EXPECT_NEAR(f.motion.MaxLateral(), e.maxLateral, kTol);
    EXPECT_NEAR(f.motion.MinLateral(), e.minLateral, kTol);
    EXPECT_DOUBLE_EQ(f.motion.Course(), GetParam().reports.back().course);
}

// The smallest positive double. Dividing 800 by it overflows to infinity, so the case using it
// fails if only a speed of exactly zero is guarded against.
const double kTiny = std::numeric_limits<double>::denorm_min();
// Twice the square of the earlier speed, times the sine of the turn, over the later speed: 800 *
// sin 2° / 20 = 1.40. SameSecondKeepsTheLastFigures tells the two speeds apart, going from 10 to
// 12 with 100 above the line and 12 below. These constants must stay above the table, which is
// initialised from them in order of definition.
const double kTwoDegreeTurn = 2.0 * 400.0 * std::sin(2.0 * M_PI / 180.0) / 20.0;
const double kTenDegreeTurn = 2.0 * 400.0 * std::sin(10.0 * M_PI / 180.0) / 20.0;
// Courses 10 and 300 lie 290 degrees apart one way and 70 the other; the shorter way counts,
// giving 200 * sin 70° / 10 = 18.79.
const double kSeventyDegreeTurn = 2.0 * 100.0 * std::sin(70.0 * M_PI / 180.0) / 10.0;

// Each report's time is hhmmss.sss; the first one starts from speed 0, second
// 0 and course 0.
// clang-format off
const MotionCase kMotionCases[] = {
    {"FirstReport", {{10, 0, 120007}},
     {10, 10, 10, 10.0 / 7.0, 0, 10.0 / 7.0, 0, 0, 0}},
    {"StepAcrossTheMinute", {{10, 0, 120059.5}, {11, 0, 120100.5}},
     {11, 11, 11, 1.0, 0, 1.0, 0, 0, 0}},
    {"RightTurnAcrossNorth", {{20, 359, 120001}, {20, 1, 120002}},
     {20, 20, 20, 0, kTwoDegreeTurn, 20, 0, kTwoDegreeTurn, 0}},
    {"LeftTurnAcrossNorth", {{20, 1, 120001}, {20, 359, 120002}},
     {20, 20, 20, 0, -kTwoDegreeTurn, 20, 0, 0, -kTwoDegreeTurn}},
    {"TenDegreesRight", {{20, 0, 120001}, {20, 10, 120002}},
     {20, 20, 20, 0, kTenDegreeTurn, 20, 0, kTenDegreeTurn, 0}},
    {"LongWayRoundIsLeft", {{10, 10, 120001}, {10, 300, 120002}},
     {10, 10, 10, 0, -kSeventyDegreeTurn, 10, 0, 0, -kSeventyDegreeTurn}},
    {"LongWayBackIsRight", {{10, 300, 120001}, {10, 10, 120002}},
     {10, 10, 10, 0, kSeventyDegreeTurn, 10, 0, kSeventyDegreeTurn, 0}},
    {"SpeedUpThenBrake", {{10, 0, 120001}, {20, 0, 120002}, {5, 0, 120003}},
     {5, 20, 20, -15, 0, 10, -15, 0, 0}},
    {"StandingStillHasNoCornering", {{20, 0, 120001}, {0, 90, 120002}},
     {0, 20, 20, -20, 0, 20, -20, 0, 0}},
    {"SameSecondKeepsTheLastFigures", {{10, 0, 120001}, {12, 10, 120002}, {30, 45, 120002}},
     {30, 30, 30, 2, 2.0 * 100.0 * std::sin(10.0 * M_PI / 180.0) / 12.0, 10, 0,
      2.0 * 100.0 * std::sin(10.0 * M_PI / 180.0) / 12.0, 0}},
    {"VanishingSpeedStaysFinite", {{20, 0, 120001}, {kTiny, 90, 120002}},
     {0, 20, 20, -20, 0, 20, -20, 0, 0}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Sequences, MotionHistoryTest, testing::ValuesIn(kMotionCases),
                         [](const testing::TestParamInfo<MotionCase>& info) { return info.param.name; });

TEST(MotionHistoryRingTest, ThePeakForgetsAfterThirtyReportsButTheTopSpeedDoesNot)
{
    MotionFixture f;
    f.motion.Update(40.0, 0.0, 120000.0);
    // The 40 and this loop's reports fill the ring exactly, so the 40 is still the peak; one more
    // report pushes it out.
    for (int i = 1; i < kMotionRingSize; ++i) {
        f.motion.Update(10.0, 0.0, 120000.0 + i);
    }
    EXPECT_DOUBLE_EQ(f.motion.RecentPeakSpeed(), 40.0);

    f.motion.Update(10.0, 0.0, 120030.0);
    EXPECT_DOUBLE_EQ(f.motion.RecentPeakSpeed(), 10.0);
    EXPECT_DOUBLE_EQ(f.motion.MaxSpeed(), 40.0);
    EXPECT_DOUBLE_EQ(f.motion.CurrentSpeed(), 10.0);

    // The reset goes to 0, not to the current 10, and the next report sets the top speed afresh.
    f.motion.ResetMaxSpeed();
    EXPECT_DOUBLE_EQ(f.motion.MaxSpeed(), 0.0);
    f.motion.Update(12.0, 0.0, 120031.0);
    EXPECT_DOUBLE_EQ(f.motion.MaxSpeed(), 12.0);
    EXPECT_DOUBLE_EQ(f.motion.RecentPeakSpeed(), 12.0);
}

TEST(MotionHistoryRingTest, StandingStillFromStartGivesZeroes)
{
    MotionFixture f;
    EXPECT_DOUBLE_EQ(f.motion.RecentPeakSpeed(), 0.0);
    for (int i = 0; i < 2 * kMotionRingSize; ++i) {
        // i % 60 keeps the seconds within the minute. With speed 0 the cornering quotient would be
        // 0 / 0, and a NaN would fail the comparisons below.
        f.motion.Update(0.0, 0.0, 120000.0 + i % 60);
    }
    EXPECT_DOUBLE_EQ(f.motion.RecentPeakSpeed(), 0.0);
    EXPECT_DOUBLE_EQ(f.motion.LateralAccel(), 0.0);
    EXPECT_DOUBLE_EQ(f.motion.LongitudinalAccel(), 0.0);
}

TEST(MotionHistoryResetTest, ExtremesResetWhileCurrentAccelerationsStay)
{
    MotionFixture f;
    // These three reports move all four extremes off 0: +20 from the start, a right turn, then -10
    // together with a left turn. The ASSERTs make sure of it, as zeroes after the reset would
    // otherwise prove nothing.
    f.motion.Update(20.0, 0.0, 120001.0);
    f.motion.Update(20.0, 10.0, 120002.0);
    f.motion.Update(10.0, 0.0, 120003.0);
    const double longitudinal = f.motion.LongitudinalAccel();
    const double lateral = f.motion.LateralAccel();
    ASSERT_NE(f.motion.MaxLongitudinal(), 0.0);
    ASSERT_NE(f.motion.MinLongitudinal(), 0.0);
    ASSERT_NE(f.motion.MaxLateral(), 0.0);
    ASSERT_NE(f.motion.MinLateral(), 0.0);

    f.motion.ResetAccelExtremes();
    EXPECT_DOUBLE_EQ(f.motion.MaxLongitudinal(), 0.0);
    EXPECT_DOUBLE_EQ(f.motion.MinLongitudinal(), 0.0);
    EXPECT_DOUBLE_EQ(f.motion.MaxLateral(), 0.0);
    EXPECT_DOUBLE_EQ(f.motion.MinLateral(), 0.0);
    EXPECT_DOUBLE_EQ(f.motion.LongitudinalAccel(), longitudinal);
    EXPECT_DOUBLE_EQ(f.motion.LateralAccel(), lateral);
    EXPECT_DOUBLE_EQ(f.motion.MaxSpeed(), 20.0);
}

TEST(MotionHistoryUnitTest, SpeedsAnswerInTheDisplayUnitAndAccelerationsDoNot)
{
    MotionFixture f;
    f.settings.m_speedFactor = 3.6;
    f.motion.Update(27.5, 0.0, 120001.0);
    // 27.5 * 3.6 is 99, while the acceleration from rest within one second stays 27.5.
    EXPECT_NEAR(f.motion.CurrentSpeed(), 99.0, 1e-9);
    EXPECT_NEAR(f.motion.MaxSpeed(), 99.0, 1e-9);
    EXPECT_NEAR(f.motion.RecentPeakSpeed(), 99.0, 1e-9);
    EXPECT_NEAR(f.motion.LongitudinalAccel(), 27.5, 1e-9);
}

}  // namespace
