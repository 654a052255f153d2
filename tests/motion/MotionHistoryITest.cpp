#include "motion/MotionHistory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "settings/Settings.h"

namespace {

// Values whose every mantissa bit matters, so that half of one and half of
// another could not pass for a written value.
double SpeedOf(int k)
{
    return k * (1.0 + std::ldexp(1.0, -40));
}

double CourseOf(int k)
{
    return static_cast<double>(k % 3600) / 10.0 + std::ldexp(1.0, -30);
}

TEST(MotionHistoryThreadTest, ReaderSeesOnlyWholeWrittenValues)
{
    CColourSet day;
    CColourSet night;
    CSettings settings(day, night);
    settings.m_speedFactor = 1.0;
    CMotionHistory motion(settings);
    constexpr int kUpdates = 200000;

    std::atomic<bool> done{false};
    // The writer starts once the reader runs: a reader scheduled late on a
    // busy machine would otherwise find the writing over.
    std::atomic<bool> reading{false};
    int reads = 0;
    int badSpeeds = 0;
    int badCourses = 0;
    int backwards = 0;
    std::thread reader([&] {
        double lastSpeed = 0.0;
        while (!done.load()) {
            const double speed = motion.CurrentSpeed();
            const double course = motion.Course();
            const int k = static_cast<int>(std::lround(speed / SpeedOf(1)));
            badSpeeds += SpeedOf(k) != speed;
            backwards += speed < lastSpeed;
            lastSpeed = speed;
            if (course != 0.0) {
                const int c = static_cast<int>(std::lround((course - std::ldexp(1.0, -30)) * 10.0));
                badCourses += CourseOf(c) != course;
            }
            if (++reads == 1) {
                reading.store(true);
                reading.notify_one();
            }
        }
    });
    reading.wait(false);
    for (int k = 1; k <= kUpdates; ++k) {
        motion.Update(SpeedOf(k), CourseOf(k), 120000.0 + k % 60);
    }
    done.store(true);
    reader.join();

    EXPECT_GT(reads, 0);
    EXPECT_EQ(badSpeeds, 0);
    EXPECT_EQ(badCourses, 0);
    EXPECT_EQ(backwards, 0);
    EXPECT_DOUBLE_EQ(motion.CurrentSpeed(), SpeedOf(kUpdates));
}

}  // namespace
