#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "app/Settings.h"
#include "display/Screens.h"

namespace {

// The Displays window writes the flag a screen's entry names and the settings
// step by their own reading of the flags: selecting one screen's flag alone
// must leave that screen the only one stepped to.
TEST(ScreenTable, EachFlagSelectsItsOwnScreenForStepping)
{
    CColourSet day;
    CColourSet night;
    CSettings settings(day, night);
    for (const UpperScreenEntry& entry : UpperScreenTable()) {
        SCOPED_TRACE(entry.name);
        std::fill(std::begin(settings.m_upperScreens), std::end(settings.m_upperScreens), 0);
        settings.m_upperScreens[entry.flag] = 1;
        for (int from = 1; from <= kScreensPerArea; ++from) {
            EXPECT_EQ(settings.NextUpperScreen(from), entry.id) << from;
            EXPECT_EQ(settings.PrevUpperScreen(from), entry.id) << from;
        }
    }
    for (const LowerScreenEntry& entry : LowerScreenTable()) {
        SCOPED_TRACE(entry.name);
        std::fill(std::begin(settings.m_lowerScreens), std::end(settings.m_lowerScreens), 0);
        settings.m_lowerScreens[entry.flag] = 1;
        for (int from = 1; from <= kScreensPerArea; ++from) {
            EXPECT_EQ(settings.NextLowerScreen(from), entry.id) << from;
            EXPECT_EQ(settings.PrevLowerScreen(from), entry.id) << from;
        }
    }
}

TEST(ScreenTable, ANumberNoScreenHasIsAnEmptyAreaNothingRedraws)
{
    for (const int id : {0, kScreensPerArea + 1, -3}) {
        EXPECT_EQ(UpperScreenOf(id).redrawnBy, kRedrawNever) << id;
        EXPECT_EQ(UpperScreenOf(id).pad, nullptr) << id;
        EXPECT_EQ(LowerScreenOf(id).redrawnBy, kRedrawNever) << id;
        EXPECT_EQ(LowerScreenOf(id).pad, nullptr) << id;
    }
    EXPECT_EQ(UpperScreenOf(UpperScreen::Clock).id, UpperScreen::Clock);
    EXPECT_EQ(LowerScreenOf(LowerScreen::Heading).id, LowerScreen::Heading);
}

}  // namespace
