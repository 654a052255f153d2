/*
 * Checks the unit, economy and performance choices and the speed conversion without a window.
 * CarSetupFigures is one flat array whose speeds begin at kFigureSpeed, with 1st gear as the last
 * of six. ChooseUnits updates the settings and converts just the speeds in place, from the old
 * unit's factor to the new one's.
 */
#include <gtest/gtest.h>

#include "motion/CarSetupMenu.h"
#include "settings/ColourSet.h"
#include "settings/Settings.h"

namespace {

constexpr int kKph = 0;
constexpr int kMph = 1;
constexpr int kMetresPerSecond = 2;
constexpr int kKnots = 3;

class CarSetupMenu : public ::testing::Test {
protected:
    CarSetupMenu() : settings(day, night) { settings.SetUnits(kKph); }
    CColourSet day;
    CColourSet night;
    CSettings settings;
};

TEST_F(CarSetupMenu, UnitChangeConvertsTheSpeedFiguresOnly)
{
    CarSetupFigures figures{};
    figures[kFigureRpm] = 3000;
    figures[kFigureSpeed + 5] = 100;  // 1st gear, the last speed figure
    figures[kFigureSpeed] = 0;
    figures[kFigureSpeed + 1] = 200;
    ChooseUnits(settings, kMph, figures);
    EXPECT_EQ(settings.m_units, kMph);
    EXPECT_DOUBLE_EQ(settings.m_speedFactor, 2.2369501918184787);
    EXPECT_EQ(figures[kFigureSpeed + 5], 62) << "floor((100.5 / 3.6) * 2.2369501918184787 + 0.5)";
    EXPECT_EQ(figures[kFigureSpeed], 0);
    // 200.5 / 3.6 * 2.23695 + 0.5 is 125.09, cut to 125.
    EXPECT_EQ(figures[kFigureSpeed + 1], 125);
    EXPECT_EQ(figures[kFigureRpm], 3000);

    const struct {
        int units;
        int expected;
    } rows[] = {{kMetresPerSecond, 28}, {kKnots, 55}, {kKph, 103}};
    // Each row converts the result of the row before, so rounding adds up: 62 mph gives 62.5 /
    // 2.237 + 0.5 = 28.44, cut to 28 m/s, then 55 knots, and finally 103 kph where 100 began.
    for (const auto& row : rows) {
        ChooseUnits(settings, row.units, figures);
        EXPECT_EQ(figures[kFigureSpeed + 5], row.expected) << "units " << row.units;
    }
}

TEST_F(CarSetupMenu, FiguresTakenOverBecomeMetresPerSecond)
{
    CarSetupFigures figures{};
    figures[kFigureSpeed + 5] = 100;
    CCarSetup car;
    car.TakeFigures(figures, settings.m_speedFactor);
    EXPECT_NEAR(car.m_gearSpeed[5], 27.7777777, 1e-6);
}

TEST_F(CarSetupMenu, EconomyAndPerformanceExcludeEachOther)
{
    settings.m_economy = false;
    settings.m_performance = true;
    ToggleEconomy(settings);
    EXPECT_TRUE(settings.m_economy);
    EXPECT_FALSE(settings.m_performance);
    ToggleEconomy(settings);
    EXPECT_FALSE(settings.m_economy);
    EXPECT_FALSE(settings.m_performance);
    TogglePerformance(settings);
    EXPECT_TRUE(settings.m_performance);
    ToggleEconomy(settings);
    EXPECT_FALSE(settings.m_performance);
}

TEST_F(CarSetupMenu, ConversionNeverLeavesTheIntRange)
{
    CarSetupFigures figures{};
    // Times 3.6 this is about 7.2e9, more than a 32-bit int holds; the figure becomes 0 instead of
    // overflowing.
    figures[kFigureSpeed] = 2000000000;
    ConvertSpeedFigures(figures, 1.0, 3.6);
    EXPECT_EQ(figures[kFigureSpeed], 0);
    figures[kFigureSpeed] = 10;
    // The old factor is the divisor, and a zero there gives 0 as well.
    ConvertSpeedFigures(figures, 0.0, 3.6);
    EXPECT_EQ(figures[kFigureSpeed], 0);
}

}  // namespace
