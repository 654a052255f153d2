/*
 * Checks a moment that is held twice, as six integer fields and as a time and a date text of at
 * most eight characters. Tests typically build a value from texts or a fake clock, call one
 * operation and compare the texts, and often the fields too, since the two can differ until an
 * offset is added and the texts are written again. Tables of cases cover calendar carries and
 * borrows, reading by length, seconds between times and ordering. The fake clock can give local
 * and UTC readings that differ, so a mix-up shows.
 */
#include "astro/TimeDate.h"
#include "platform/posix/SystemClock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <algorithm>
#include <string>

#include "support/FakeClock.h"

namespace {

// Starts from the device's clock, and a text that can't be read leaves those fields as they are,
// so only whole texts give a repeatable value.
CTimeDate Moment(const char* timeText, const char* dateText)
{
    CTimeDate t;
    t.SetTexts(timeText, dateText);
    return t;
}

// The sign of hours rules the whole offset; minutes and seconds are sizes that follow it. So -5,
// 30, 0 from 10:20:00 moves back five and a half hours to 04:50:00, while 0, 30, 0 moves forward.
struct OffsetCase {
    const char* name;
    const char* time;
    const char* date;
    int hours;
    int minutes;
    int seconds;
    const char* expectTime;
    const char* expectDate;
};

void PrintTo(const OffsetCase& c, std::ostream* os)
{
    *os << c.time << " " << c.date << " by " << c.hours << "h" << c.minutes << "m" << c.seconds << "s";
}

class AddOffsetTest : public testing::TestWithParam<OffsetCase> {};

// Years wrap between 99 and 00 in both directions, and year 00 has a 29 February. Hours above 23
// in the starting text carry too: 25:10 on 31/03/06 with a zero offset becomes 01:10 on 01/04/06.
TEST_P(AddOffsetTest, MovesAcrossTheCalendar)
{
    const OffsetCase& c = GetParam();
    CTimeDate t = Moment(c.time, c.date);
    t.AddOffset(c.hours, c.minutes, c.seconds);
    EXPECT_STREQ(t.TimeText(), c.expectTime);
    EXPECT_STREQ(t.DateText(), c.expectDate);

    // The texts are made from the fields, so the fields read back the same.
    int h = -1, m = -1, s = -1, day = -1, month = -1, year = -1;
    t.GetTime(h, m, s);
    t.GetDate(day, month, year);
    char fromFields[32];
    std::snprintf(fromFields, sizeof fromFields, "%02d:%02d:%02d %02d/%02d/%02d", h, m, s, day, month, year);
    EXPECT_EQ(std::string(fromFields), std::string(c.expectTime) + " " + c.expectDate);
}

// clang-format off
const OffsetCase kOffsetCases[] = {
    {"YearEnd",              "23:30:00", "31/12/06", 1, 0, 0,   "00:30:00", "01/01/07"},
    {"LeapFebruary",         "23:30:00", "28/02/08", 1, 0, 0,   "00:30:00", "29/02/08"},
    {"CommonFebruary",       "23:30:00", "28/02/07", 1, 0, 0,   "00:30:00", "01/03/07"},
    {"Year00IsLeap",         "23:30:00", "28/02/00", 1, 0, 0,   "00:30:00", "29/02/00"},
    {"LeapDayToMarch",       "23:30:00", "29/02/08", 1, 0, 0,   "00:30:00", "01/03/08"},
    {"ThirtyDayMonthEnd",    "23:30:00", "30/04/06", 1, 0, 0,   "00:30:00", "01/05/06"},
    {"ThirtyOneDayMonthEnd", "23:30:00", "31/01/06", 1, 0, 0,   "00:30:00", "01/02/06"},
    {"NoCarryMidMonth",      "10:00:00", "30/01/06", 13, 0, 0,  "23:00:00", "30/01/06"},
    {"SecondsCarryToYear",   "23:59:59", "31/12/06", 0, 0, 1,   "00:00:00", "01/01/07"},
    {"MinutesCarry",         "10:50:00", "15/03/06", 0, 30, 0,  "11:20:00", "15/03/06"},
    {"HalfHourEast",         "20:00:00", "15/03/06", 5, 30, 0,  "01:30:00", "16/03/06"},
    {"HoursZeroMinutesEast", "10:20:00", "15/03/06", 0, 30, 0,  "10:50:00", "15/03/06"},
    {"HourAbove23Carries",   "25:10:00", "31/03/06", 0, 0, 0,   "01:10:00", "01/04/06"},
    {"CenturyWrapsTo00",     "23:30:00", "31/12/99", 1, 0, 0,   "00:30:00", "01/01/00"},
    {"BackToLeapDay",        "00:15:00", "01/03/08", -1, 0, 0,  "23:15:00", "29/02/08"},
    {"BackToFeb28",          "00:15:00", "01/03/07", -1, 0, 0,  "23:15:00", "28/02/07"},
    {"BackIntoLastYear",     "00:15:00", "01/01/07", -1, 0, 0,  "23:15:00", "31/12/06"},
    {"BackToThirtyDayMonth", "00:15:00", "01/05/06", -1, 0, 0,  "23:15:00", "30/04/06"},
    {"BackFrom00To99",       "00:15:00", "01/01/00", -1, 0, 0,  "23:15:00", "31/12/99"},
    {"HalfHourWestBorrow",   "10:20:00", "15/03/06", -5, 30, 0, "04:50:00", "15/03/06"},
    {"EveryFieldBorrows",    "00:00:00", "01/01/07", -1, 0, 1,  "22:59:59", "31/12/06"},
    {"LargestBackwardStep",  "23:59:59", "15/03/06", -23, 59, 59, "00:00:00", "15/03/06"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Calendar, AddOffsetTest, testing::ValuesIn(kOffsetCases),
                         [](const testing::TestParamInfo<OffsetCase>& info) { return info.param.name; });

struct TimeTextCase {
    const char* name;
    const char* text;
    const char* expect;  // starting from 10:20:30
};

void PrintTo(const TimeTextCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class SetTimeTextTest : public testing::TestWithParam<TimeTextCase> {};

// A text shorter than eight characters gives only hour and minute and sets the seconds to 0; from
// eight on the seconds are read as well. So 7:05:09, with seven, becomes 07:05:00, and an empty
// text keeps 10:20 but loses the 30. Eight unreadable characters change nothing.
TEST_P(SetTimeTextTest, ReadsByLength)
{
    CTimeDate t = Moment("10:20:30", "15/03/06");
    t.SetTimeText(GetParam().text);
    EXPECT_STREQ(t.TimeText(), GetParam().expect);
}

// clang-format off
const TimeTextCase kTimeTextCases[] = {
    {"HourMinute",          "07:05",        "07:05:00"},
    {"SevenCharsNoSeconds", "7:05:09",      "07:05:00"},
    {"EightCharsBlanks",    " 7: 5: 9",     "07:05:09"},
    {"SevenCharsBlanks",    "7: 5: 9",      "07:05:00"},
    {"Full",                "12:34:56",     "12:34:56"},
    {"LongerTextStopsAtSeconds", "12:34:56.789", "12:34:56"},
    {"MoonHourAbove23",     "25:10",        "25:10:00"},
    {"EmptyKeepsHourMinute", "",            "10:20:00"},
    {"UnreadableKeepsAll",  "ab:cd:ef",     "10:20:30"},
    {"ReceiverBlanks",      "  :  :  ",     "10:20:30"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Texts, SetTimeTextTest, testing::ValuesIn(kTimeTextCases),
                         [](const testing::TestParamInfo<TimeTextCase>& info) { return info.param.name; });

TEST(TimeDateTest, SetDateTextKeepsTheGivenTextUpToEightCharacters)
{
    CTimeDate t = Moment("10:20:30", "15/03/06");
    t.SetDateText("1/2/3");
    EXPECT_STREQ(t.DateText(), "1/2/3");
    // A zero offset moves nothing but writes the date text again from the fields, which turns
    // 1/2/3 into 01/02/03.
    t.AddOffset(0, 0, 0);
    EXPECT_STREQ(t.DateText(), "01/02/03");

    t.SetDateText("24/12/07 and more");
    EXPECT_STREQ(t.DateText(), "24/12/07");

    // An unreadable text is still copied but leaves the fields as they were.
    t.SetDateText("  /  /  ");
    EXPECT_STREQ(t.DateText(), "  /  /  ");
    int day = 0, month = 0, year = 0;
    t.GetDate(day, month, year);
    // Still the fields of 24/12/07, read from the text before; text and fields now disagree.
    EXPECT_EQ(day, 24);
    EXPECT_EQ(month, 12);
    EXPECT_EQ(year, 7);
}

// Unlike SetDateText, SetDate writes the date text from its numbers at once, and it leaves the
// clock's time alone.
TEST(TimeDateTest, SetDateReformatsTheDateText)
{
    testsupport::FakeClock clock;
    clock.SetLocal(2006, 3, 15, 6, 12, 9);
    CTimeDate t(clock);
    t.SetDate(5, 7, 9);
    EXPECT_STREQ(t.DateText(), "05/07/09");
    EXPECT_STREQ(t.TimeText(), "06:12:09");
}

// The default value is the device's local time now, not midnight: a value
// built from a receiver's texts that lack the time keeps the clock's time.
TEST(TimeDateTest, DefaultConstructionReadsTheDeviceClock)
{
    const platform::SystemClock system;
    // The real clock can't be held still, so the construction is bracketed by two readings. Equal
    // seconds on both sides mean the value in between saw the same second; otherwise the attempt
    // is repeated, with three attempts at most.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const platform::DateTime before = system.LocalNow();
        const CTimeDate t;
        const platform::DateTime after = system.LocalNow();
        if (before.second != after.second)
            continue;  // the second turned over between the readings
        char expected[40];
        std::snprintf(expected, sizeof expected, "%02d:%02d:%02d", before.hour, before.minute, before.second);
        EXPECT_STREQ(t.TimeText(), expected);
        std::snprintf(expected, sizeof expected, "%02d/%02d/%02d", before.day, before.month, before.year % 100);
        EXPECT_STREQ(t.DateText(), expected);
        return;
    }
    FAIL() << "the clock kept turning over";
}

TEST(TimeDateTest, OnlyAWholeTimeOfDayIsComplete)
{
    EXPECT_TRUE(IsCompleteTimeText("00:00:00"));
    EXPECT_TRUE(IsCompleteTimeText("23:59:59"));
    // Some of these, such as 12:35, are read by SetTimeText without complaint; here a missing
    // part, a blank digit, a wrong separator or a value one past its range is enough to fail.
    for (const char* text : {"  :  :  ", "", "12:35", "12:3 :19", "24:00:00", "12:60:00", "12:00:60", "12-00-00"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(IsCompleteTimeText(text));
    }
    EXPECT_FALSE(IsCompleteTimeText(nullptr));
}

// The receiver's texts are UTC: the fields they leave to the clock come from
// its UTC reading (a cold start, before the receiver has a time), never from
// its local one, which the local time offset would then move a second time.
// Whole texts need no clock; either way the result is the clock's UTC moment
// overwritten by the texts.
TEST(TimeDateTest, FromTextsIsTheClocksUtcMomentOverwrittenByTheTexts)
{
    struct Case {
        const char* time;
        const char* date;
    };
    const Case cases[] = {
        {"08:40:39", "17/05/24"}, {"00:00:00", "01/01/00"}, {"23:59:59", "31/12/99"},
        {"12:34:56.789", "17/05/24xyz"}, {"12:34:56", "1/05/24"}, {"", "17/05/24"},
        {"  :  :  ", "        "}, {"12:35", "17/05/24"}, {"24:00:00", "17/05/24"},
    };
    testsupport::FakeClock clock;
    clock.SetLocal(2026, 12, 18, 13, 22, 41);
    // The local and UTC readings lie one hour apart, so taking the wrong one shows as 13 instead
    // of 12 in the hour.
    clock.SetUtc(2026, 12, 18, 12, 22, 41);
    // The plain constructor reads local time, so a clock whose local reading is the UTC moment
    // lets it build the expected value without FromTexts.
    testsupport::FakeClock utcAsLocal;
    utcAsLocal.m_local = clock.m_utc;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.time) + " " + c.date);
        CTimeDate expected(utcAsLocal);
        expected.SetTexts(c.time, c.date);
        const CTimeDate got = CTimeDate::FromTexts(c.time, c.date, clock);
        // The fields are compared as well as the texts, because an equal text doesn't prove equal
        // fields.
        int a[6];
        int b[6];
        got.GetTime(a[0], a[1], a[2]);
        got.GetDate(a[3], a[4], a[5]);
        expected.GetTime(b[0], b[1], b[2]);
        expected.GetDate(b[3], b[4], b[5]);
        EXPECT_STREQ(got.TimeText(), expected.TimeText());
        EXPECT_STREQ(got.DateText(), expected.DateText());
        EXPECT_TRUE(std::equal(a, a + 6, b));
    }
    // Blanks for both, as a receiver without a time sends them: the UTC now.
    const CTimeDate cold = CTimeDate::FromTexts("  :  :  ", "  /  /  ", clock);
    EXPECT_STREQ(cold.TimeText(), "12:22:41");
    int day = 0;
    int month = 0;
    int year = 0;
    cold.GetDate(day, month, year);
    EXPECT_EQ(day * 10000 + month * 100 + year, 181226);
}

// Only the form counts, not the calendar: 00/00/00 passes, while a missing digit, a blank or a
// dash fails.
TEST(TimeDateTest, OnlyAWholeDateIsComplete)
{
    EXPECT_TRUE(IsCompleteDateText("17/05/24"));
    EXPECT_TRUE(IsCompleteDateText("00/00/00"));
    for (const char* text : {"", "17/05/2", "17-05-24", "1/05/24", "17/5 /24", "        "}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(IsCompleteDateText(text));
    }
    EXPECT_FALSE(IsCompleteDateText(nullptr));
}

TEST(TimeDateTest, FieldsTooWideForTheTextsStayInsideThem)
{
    CTimeDate t;
    // Printed in full these fields need far more than eight characters; the text must end at
    // exactly eight.
    t.SetDate(123456, -7654321, 2006);
    EXPECT_EQ(std::string(t.DateText()).size(), 8u);
    t.SetTimeText("99:99:99");
    // Close to the largest 32-bit int, about 63 years in seconds, and added to a time whose fields
    // are all given past their range.
    t.AddOffset(0, 0, 2000000000);
    EXPECT_LE(std::string(t.TimeText()).size(), 8u);
}

// The texts read as "%02d" fields would, whatever the fields hold.
TEST(TimeDateTest, TextsAreTheFieldsAsTwoDigitNumbers)
{
    struct Fields {
        int day, month, year, hour, minute, second;
    };
    const Fields cases[] = {
        {1, 1, 0, 0, 0, 0},       {31, 12, 99, 23, 59, 59}, {9, 10, 5, 7, 8, 9},
        {100, 1, 2, 3, 4, 5},     {-1, 2, 3, -4, 5, 6},     {28, 2, 2006, 12, 300, 1},
        {123456, -7654321, 2006, 99, -99, 100},
    };
    for (const Fields& f : cases) {
        CTimeDate t = Moment("00:00:00", "01/01/00");
        t.SetDate(f.day, f.month, f.year);
        char time[16];
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", f.hour, f.minute, f.second);
        t.SetTimeText(time);
        // A zero offset only writes the texts again from the fields.
        t.AddOffset(0, 0, 0);
        // Expected values come from the fields after the offset, not from the case, because
        // out-of-range numbers may have been carried on the way.
        int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
        t.GetDate(day, month, year);
        t.GetTime(hour, minute, second);
        // Nine bytes hold eight characters and the terminator, so snprintf cuts wide fields at the
        // same place as the texts must be cut.
        char wantDate[9];
        char wantTime[9];
        std::snprintf(wantDate, sizeof wantDate, "%02d/%02d/%02d", day, month, year);
        std::snprintf(wantTime, sizeof wantTime, "%02d:%02d:%02d", hour, minute, second);
        EXPECT_STREQ(t.DateText(), wantDate) << f.day << "/" << f.month << "/" << f.year;
        EXPECT_STREQ(t.TimeText(), wantTime) << time;
    }
}

TEST(TimeDateTest, ConstructionReadsTheLocalClockWithATwoDigitYear)
{
    testsupport::FakeClock clock;
    clock.SetLocal(2006, 3, 15, 6, 12, 9, 500);
    // A UTC reading that differs from the local one; had it been used, the time would be 01:00:00.
    clock.SetUtc(2006, 3, 15, 1, 0, 0);
    const CTimeDate t(clock);
    EXPECT_STREQ(t.TimeText(), "06:12:09");
    EXPECT_STREQ(t.DateText(), "15/03/06");

    clock.SetLocal(2000, 1, 2, 23, 4, 5);
    EXPECT_STREQ(CTimeDate(clock).DateText(), "02/01/00");
}

struct SecondsCase {
    const char* name;
    const char* text;
    int expect;  // from 10:00:00
};

void PrintTo(const SecondsCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class SecondsSinceTest : public testing::TestWithParam<SecondsCase> {};

// The result is the given time minus the value's own, so later texts are positive. Only the time
// of day counts and nothing wraps at midnight: from 10:00:00, 23:59:59 is 86399 - 36000 = 50399
// and 00:00:00 is -36000. An unreadable text falls back to the value's own time and gives 0.
TEST_P(SecondsSinceTest, MeasuresWithinTheDay)
{
    const CTimeDate t = Moment("10:00:00", "15/03/06");
    EXPECT_EQ(t.SecondsSince(GetParam().text), GetParam().expect);
    EXPECT_STREQ(t.TimeText(), "10:00:00");
}

// clang-format off
const SecondsCase kSecondsCases[] = {
    {"LaterBySeconds",      "10:00:29", 29},
    {"EarlierByAMinute",    "09:59:00", -60},
    {"AlarmTextHourMinute", "10:01",    60},
    {"SevenCharsDropsSeconds", "9:59:30", -60},
    {"EndOfDay",            "23:59:59", 50399},
    {"Midnight",            "00:00:00", -36000},
    {"UnreadableIsSelf",    "xx:xx:xx", 0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Texts, SecondsSinceTest, testing::ValuesIn(kSecondsCases),
                         [](const testing::TestParamInfo<SecondsCase>& info) { return info.param.name; });

struct CompareCase {
    const char* name;
    const char* date;
    const char* time;
    int expectSign;  // against 06:12:00 on 15/03/06
};

void PrintTo(const CompareCase& c, std::ostream* os)
{
    *os << '"' << c.date << "\" \"" << c.time << '"';
}

class CompareTest : public testing::TestWithParam<CompareCase> {};

// The sign tells where the given moment lies against the value: positive when it is later. Year
// outweighs month and month outweighs day, so 16/04/05 is earlier than 15/03/06 in spite of its
// higher day and month. At equal dates a time text that goes on past the other ranks later, and
// one that stops short ranks earlier.
TEST_P(CompareTest, OrdersYearMonthDayThenTime)
{
    const CTimeDate t = Moment("06:12:00", "15/03/06");
    const int result = t.Compare(GetParam().date, GetParam().time);
    // Only the sign matters, so the result is reduced to -1, 0 or 1.
    EXPECT_EQ((result > 0) - (result < 0), GetParam().expectSign);
}

// clang-format off
const CompareCase kCompareCases[] = {
    {"EarlierSameDay",      "15/03/06", "05:59:59", -1},
    {"Equal",               "15/03/06", "06:12:00", 0},
    {"NextDay",             "16/03/06", "00:00:00", 1},
    {"DayBeforeLateTime",   "14/03/06", "23:59:59", -1},
    {"YearWeighsMost",      "16/04/05", "23:00:00", -1},
    {"MonthBeforeDay",      "01/04/06", "00:00:00", 1},
    {"LaterNextYear",       "01/01/07", "00:00:00", 1},
    {"LongerTimeTextIsLater", "15/03/06", "06:12:00.5", 1},
    {"ShorterTimeTextIsEarlier", "15/03/06", "06:12", -1},
    {"UnreadableDateIsEarliest", "  /  /  ", "23:59:59", -1},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Moments, CompareTest, testing::ValuesIn(kCompareCases),
                         [](const testing::TestParamInfo<CompareCase>& info) { return info.param.name; });

}  // namespace
