#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "settings/Settings.h"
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
    const auto check = [](const auto& table, auto& flags, const auto& next, const auto& prev) {
        for (const auto& entry : table) {
            SCOPED_TRACE(entry.name);
            std::fill(std::begin(flags), std::end(flags), 0);
            flags[entry.flag] = 1;
            for (int from = 1; from <= kScreensPerArea; ++from) {
                EXPECT_EQ(next(from), entry.id) << from;
                EXPECT_EQ(prev(from), entry.id) << from;
            }
        }
    };
    check(
        UpperScreenTable(), settings.m_upperScreens, [&](int s) { return settings.NextUpperScreen(s); },
        [&](int s) { return settings.PrevUpperScreen(s); });
    check(
        LowerScreenTable(), settings.m_lowerScreens, [&](int s) { return settings.NextLowerScreen(s); },
        [&](int s) { return settings.PrevLowerScreen(s); });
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
