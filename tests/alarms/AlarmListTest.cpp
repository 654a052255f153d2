/*
 * Tests CAlarmList directly on the test's own thread, with no dialog and no monitor thread. The
 * tests fill a list through two small builders, change it by index, and read entries back by copy
 * to check what was stored. The contract they pin down is a fixed capacity, -1 or false for
 * refusals, and a rearm counter that starts at zero but travels with its entry when others are
 * removed. A parameterised suite then checks the search for the next higher or lower value, which
 * must leave its argument alone when nothing is found.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "alarms/AlarmList.h"
#include "navigation/TrakStore.h"
#include "support/RecordingSound.h"

namespace {

// Fields not set here keep the defaults of AlarmEntry. The path is copied unchecked, so it must
// fit soundFile with its terminator.
AlarmEntry SpeedAlarm(double value, const char* sound = "/sounds/speed.wav")
{
    AlarmEntry e;
    e.type = kAlarmSpeed;
    e.value = value;
    std::strcpy(e.soundFile, sound);
    return e;
}

// The value stays at its default, and the value-step suite below counts on that default being 0.
AlarmEntry TimeAlarm(const char* time)
{
    AlarmEntry e;
    e.type = kAlarmTime;
    std::strcpy(e.timeText, time);
    std::strcpy(e.soundFile, "/sounds/clock.wav");
    return e;
}

}  // namespace

TEST(AlarmList, HoldsTwentyAndRefusesTheTwentyFirst)
{
    CAlarmList list;
    for (int i = 0; i < kMaxAlarms; ++i)
        ASSERT_EQ(list.Add(SpeedAlarm(i)), i);
    EXPECT_EQ(list.Add(SpeedAlarm(99.0)), -1);
    EXPECT_EQ(list.Count(), kMaxAlarms);
    AlarmEntry last;
    ASSERT_TRUE(list.Get(kMaxAlarms - 1, last));
    // Each entry's value equals its index, so the last slot must hold the last value added before
    // the refusal.
    EXPECT_EQ(last.value, kMaxAlarms - 1);
    EXPECT_FALSE(list.Get(kMaxAlarms, last));
}

TEST(AlarmList, AddAndReplaceArmTheEntryAndBadIndicesFail)
{
    CAlarmList list;
    AlarmEntry e = SpeedAlarm(10.0);
    // A leftover counter from the caller must not reach the list: 57 goes in and 0 comes out.
    e.rearmCounter = 57;
    ASSERT_EQ(list.Add(e), 0);
    AlarmEntry out;
    ASSERT_TRUE(list.Get(0, out));
    EXPECT_EQ(out.rearmCounter, 0);

    e = TimeAlarm("06:45");
    e.rearmCounter = kDisarmed;
    EXPECT_TRUE(list.Replace(0, e));
    ASSERT_TRUE(list.Get(0, out));
    EXPECT_EQ(out.type, kAlarmTime);
    EXPECT_STREQ(out.timeText, "06:45");
    EXPECT_EQ(out.rearmCounter, 0);

    // The list holds one entry, so index 1 is the first one past the end.
    EXPECT_FALSE(list.Replace(1, e));
    EXPECT_FALSE(list.Replace(-1, e));
    EXPECT_FALSE(list.Get(-1, out));
    EXPECT_FALSE(list.Remove(1));
    EXPECT_FALSE(list.Remove(-1));
}

TEST(AlarmList, AddKeepsTextsTerminated)
{
    CAlarmList list;
    AlarmEntry e;
    // Both buffers are filled to the brim with no terminator, so the strlen calls below are
    // bounded only because Add ends the stored texts in their last place.
    std::memset(e.timeText, '9', sizeof e.timeText);
    std::memset(e.soundFile, 'x', sizeof e.soundFile);
    ASSERT_EQ(list.Add(e), 0);
    AlarmEntry out;
    ASSERT_TRUE(list.Get(0, out));
    EXPECT_EQ(std::strlen(out.timeText), static_cast<std::size_t>(kAlarmTimeChars - 1));
    EXPECT_EQ(std::strlen(out.soundFile), static_cast<std::size_t>(kSoundFileChars - 1));
}

TEST(AlarmList, RemovingTheFirstOfThreeMovesTheOthersDownWholeWithTheirCounters)
{
    CAlarmList list;
    list.Add(TimeAlarm("07:30"));
    list.Add(SpeedAlarm(13.9, "/a.wav"));
    list.Add(SpeedAlarm(27.8, "/b.wav"));
    // A pass at 20 m/s sounds the first speed alarm and disarms it.
    testsupport::RecordingSound sound;
    const CTrakStore noProjection;
    // 20 m/s lies between 13.9 and 27.8, and 07:00 is before 07:30, so just one of the three
    // alarms goes off. That gives the two survivors different counters to tell apart.
    ASSERT_TRUE(list.Evaluate("07:00:00", 0.0, 0.0, 20.0, 0.0, noProjection, sound));

    ASSERT_TRUE(list.Remove(0));
    EXPECT_EQ(list.Count(), 2);
    AlarmEntry first;
    AlarmEntry second;
    ASSERT_TRUE(list.Get(0, first));
    ASSERT_TRUE(list.Get(1, second));
    EXPECT_EQ(first.value, 13.9);
    EXPECT_STREQ(first.soundFile, "/a.wav");
    // The disarmed state moved from index 1 to index 0 with its entry. Had it stayed behind or
    // been reset, a removal would let an alarm sound again.
    EXPECT_EQ(first.rearmCounter, kDisarmed);
    EXPECT_EQ(second.value, 27.8);
    EXPECT_STREQ(second.soundFile, "/b.wav");
    EXPECT_EQ(second.rearmCounter, 0);
    EXPECT_FALSE(list.Get(2, first));
}

TEST(AlarmList, FirstAndNextWalkInListOrder)
{
    CAlarmList list;
    AlarmEntry e;
    EXPECT_FALSE(list.First(e));
    // Next without a successful First must also fail.
    EXPECT_FALSE(list.Next(e));
    for (double v : {3.0, 1.0, 2.0})
        list.Add(SpeedAlarm(v));
    // The digits are joined in the order visited, so 3, 1, 2 gives "312", where a walk sorted by
    // value would give "123".
    std::string seen;
    for (bool more = list.First(e); more; more = list.Next(e))
        seen += std::to_string(static_cast<int>(e.value));
    EXPECT_EQ(seen, "312");
    EXPECT_FALSE(list.Next(e));
    ASSERT_TRUE(list.First(e));
    EXPECT_EQ(e.value, 3.0);
}

TEST(AlarmList, RemoveAllEmpties)
{
    CAlarmList list;
    list.Add(SpeedAlarm(1.0));
    list.Add(SpeedAlarm(2.0));
    list.RemoveAll();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Add(SpeedAlarm(3.0)), 0);
}

struct ValueStep {
    const char* name;
    double from;
    bool above;  // NextValueAbove, else NextValueBelow
    bool found;
    double result;  // the argument afterwards
};

// GoogleTest calls this to print the parameter of a failing case.
void PrintTo(const ValueStep& s, std::ostream* os)
{
    *os << s.name;
}

class AlarmListValueSteps : public ::testing::TestWithParam<ValueStep> {
protected:
    // Speed alarms at 13.9 and 27.8 m/s and a Time alarm (value 0).
    void SetUp() override
    {
        // Added out of numeric order, so a search that trusted list order would return the wrong
        // neighbour.
        m_list.Add(SpeedAlarm(27.8));
        m_list.Add(TimeAlarm("07:30"));
        m_list.Add(SpeedAlarm(13.9));
        m_list.Add(SpeedAlarm(2000000.0));  // never a limit
    }
    CAlarmList m_list;
};

TEST_P(AlarmListValueSteps, FindsTheNeighbouringValue)
{
    const ValueStep& s = GetParam();
    double value = s.from;
    const bool found = s.above ? m_list.NextValueAbove(value) : m_list.NextValueBelow(value);
    EXPECT_EQ(found, s.found);
    // Checked on failure too: from 27.8 upwards nothing is found and value stays 27.8, although
    // 2000000 is in the list, because the upward search ignores values that large. Downwards from
    // 5000000 the same entry is found.
    EXPECT_DOUBLE_EQ(value, s.result);
}

// The last argument turns each name into part of the test name, so names must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(
    Steps, AlarmListValueSteps,
    ::testing::Values(ValueStep{"AboveMinusOneGivesTheTimeAlarmsZero", -1.0, true, true, 0.0},
                      ValueStep{"AboveZeroGivesTheLowerLimit", 0.0, true, true, 13.9},
                      ValueStep{"AboveBetweenGivesTheHigher", 20.0, true, true, 27.8},
                      ValueStep{"AboveTheHighestFailsAndKeepsTheValue", 27.8, true, false, 27.8},
                      ValueStep{"BelowTheHighestGivesTheLower", 27.8, false, true, 13.9},
                      ValueStep{"BelowTheLowerGivesZero", 13.9, false, true, 0.0},
                      ValueStep{"BelowZeroFails", 0.0, false, false, 0.0},
                      ValueStep{"BelowHasNoCeiling", 5.0e6, false, true, 2000000.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AlarmList, ValueStepsOnAnEmptyListFail)
{
    CAlarmList list;
    double v = 5.0;
    EXPECT_FALSE(list.NextValueAbove(v));
    EXPECT_FALSE(list.NextValueBelow(v));
    EXPECT_EQ(v, 5.0);
}
