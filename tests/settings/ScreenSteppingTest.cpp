/*
 * Selects some upper or lower screens in a CSettings, steps once to the right or left, and checks
 * the screen number returned. Both kinds number their screens 1 to 5, but the lower kind has six
 * flags with the fourth reserved, so its screens 4 and 5 use flags five and six. The search goes
 * round at the ends and can come back to the screen it started from. Each table row runs as a test
 * of its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "settings/Settings.h"

namespace {

enum class Op { NextUpper, PrevUpper, NextLower, PrevLower };

struct StepRow {
    const char* label;
    Op op;
    // One character per flag, '1' selected: five upper flags, or six lower
    // flags with the reserved one fourth.
    const char* flags;
    // A screen number counted from 1, not an array index. Outside 1 to 5 the search begins at 1
    // going right or at 5 going left, and that screen is itself a candidate.
    int current;
    // With nothing selected this is the current screen, or the starting end if the current one is
    // out of range.
    int expected;
};

class ScreenStepping : public testing::TestWithParam<StepRow> {};

TEST_P(ScreenStepping, FindsTheNeighbourSelected)
{
    const StepRow& row = GetParam();
    CColourSet day;
    CColourSet night;
    CSettings s(day, night);
    const bool upper = row.op == Op::NextUpper || row.op == Op::PrevUpper;
    const std::string flags = row.flags;
    // Stops a mistyped row before the loop below can write past the end of the shorter array.
    ASSERT_EQ(flags.size(), upper ? 5u : 6u);
    int* target = upper ? s.m_upperScreens : s.m_lowerScreens;
    for (std::size_t i = 0; i < flags.size(); ++i)
        target[i] = flags[i] == '1' ? 1 : 0;
    // The other kind fully selected, so that a mix-up of the two shows.
    int* other = upper ? s.m_lowerScreens : s.m_upperScreens;
    for (std::size_t i = 0; i < (upper ? 6u : 5u); ++i)
        other[i] = 1;

    // No row expects 0, so an operation the switch does not handle fails.
    int result = 0;
    switch (row.op) {
    case Op::NextUpper: result = s.NextUpperScreen(row.current); break;
    case Op::PrevUpper: result = s.PrevUpperScreen(row.current); break;
    case Op::NextLower: result = s.NextLowerScreen(row.current); break;
    case Op::PrevLower: result = s.PrevLowerScreen(row.current); break;
    }
    EXPECT_EQ(result, row.expected);
}

// From 4 with "01000", going right tries 5, then 1, then finds 2. The label becomes the test's
// name, so it must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenStepping,
    testing::Values(
        // Upper 1, 3 and 5 selected, at 3: right gives 5 then 1; left from 1 gives 5.
        StepRow{"upperRightFrom3", Op::NextUpper, "10101", 3, 5},
        StepRow{"upperRightFrom5Wraps", Op::NextUpper, "10101", 5, 1},
        StepRow{"upperLeftFrom1Wraps", Op::PrevUpper, "10101", 1, 5},
        StepRow{"upperLeftFrom3", Op::PrevUpper, "10101", 3, 1},
        StepRow{"upperAllFrom2", Op::NextUpper, "11111", 2, 3},
        StepRow{"upperOnlyCurrentSelected", Op::NextUpper, "00100", 3, 3},
        StepRow{"upperOnlyCurrentSelectedLeft", Op::PrevUpper, "00100", 3, 3},
        StepRow{"upperCurrentNotSelected", Op::NextUpper, "01000", 4, 2},
        StepRow{"upperCurrentNotSelectedLeft", Op::PrevUpper, "01000", 4, 2},
        StepRow{"upperBelowRangeStartsAt1", Op::NextUpper, "11111", 0, 1},
        StepRow{"upperAboveRangeStartsAt1", Op::NextUpper, "00110", 9, 3},
        StepRow{"upperBelowRangeLeftStartsAt5", Op::PrevUpper, "11111", -3, 5},
        StepRow{"upperAboveRangeLeftStartsAt5", Op::PrevUpper, "11000", 6, 2},
        StepRow{"upperNoneKeepsScreen", Op::NextUpper, "00000", 4, 4},
        StepRow{"upperNoneOutOfRange", Op::NextUpper, "00000", 0, 1},
        StepRow{"upperNoneOutOfRangeLeft", Op::PrevUpper, "00000", 8, 5},
        // Lower 1 and 5 selected, at 1: left gives 5 (flag six).
        StepRow{"lowerLeftFrom1", Op::PrevLower, "100001", 1, 5},
        StepRow{"lowerRightFrom5Wraps", Op::NextLower, "100001", 5, 1},
        StepRow{"lowerDateUsesFlagFive", Op::NextLower, "100010", 1, 4},
        StepRow{"lowerAltitudeUsesFlagThree", Op::PrevLower, "001000", 5, 3},
        StepRow{"lowerReservedFlagSelectsNothing", Op::NextLower, "000100", 2, 2},
        StepRow{"lowerReservedFlagIgnoredLeft", Op::PrevLower, "010100", 1, 2},
        StepRow{"lowerOutOfRangeStartsAt1", Op::NextLower, "111111", 0, 1},
        StepRow{"lowerOutOfRangeLeftStartsAt5", Op::PrevLower, "111111", 6, 5}),
    [](const testing::TestParamInfo<StepRow>& info) { return std::string(info.param.label); });

}  // namespace
