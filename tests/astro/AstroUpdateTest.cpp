/*
 * Feeds receiver texts in UT to the sun and moon updates and checks the local moments, the day or
 * night answer and the countdown between moon searches. The fixture shares one CAstronomy between
 * the updates and the search, so a search works from the position the last update left there. Its
 * texts reach the moon's rise and set through a later update, which is why the moon tests update,
 * search and update again. The search runs on the calling thread, so no test here has to wait for
 * it.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "astro/Astronomy.h"
#include "astro/BodyPosition.h"
#include "astro/LocalTimeOffset.h"
#include "astro/MoonSearch.h"
#include "astro/SunMoonUpdate.h"
#include "astro/TimeDate.h"
#include "support/FakeClock.h"

namespace {

// Runs the search at once on the calling thread, or refuses as a search that
// is still running would.
class InlineSearch : public CMoonSearch {
public:
    explicit InlineSearch(CAstronomy& astronomy)
        : CMoonSearch(astronomy), m_astronomy(astronomy)
    {
    }
    // The attempt is counted before the busy check, so a refused start shows up in starts too. A
    // refusal returns without searching and leaves the astronomy object as it was.
    bool Start() override
    {
        ++starts;
        if (busy)
            return false;
        m_astronomy.MoonSearch();
        return true;
    }
    int starts = 0;
    bool busy = false;

private:
    CAstronomy& m_astronomy;
};

// Hours are negative west of Greenwich: with -10, 01:00 UT on 16/10/24 becomes 15:00 on 15/10/24.
LocalTimeOffset Offset(int hours, int minutes = 0)
{
    LocalTimeOffset offset;
    offset.hours = hours;
    offset.minutes = minutes;
    return offset;
}

// ToLocal shifts the moment in place and carries the date with it. SetTexts takes the time first,
// the reverse of this helper's own order.
CTimeDate LocalMoment(const char* utDate, const char* utTime, const LocalTimeOffset& offset)
{
    CTimeDate moment;
    moment.SetTexts(utTime, utDate);
    offset.ToLocal(moment);
    return moment;
}

// Date first, then time, to match the "dd/mm/yy hh:mm:ss" strings in the case tables.
std::string Text(const CTimeDate& moment)
{
    return std::string(moment.DateText()) + " " + moment.TimeText();
}

class SunMoonUpdateTest : public ::testing::Test {
protected:
    SunMoonUpdateTest()
        : sun(clock), moon(clock), search(astronomy)
    {
    }

    // Updates the positions only and never starts a search. Longitude comes before latitude here
    // but after it in GpsTexts; both are plain strings, so the compiler would not notice a swap.
    BodyUpdate Update(const char* date, const char* time, const char* lon, const char* lat,
                      const LocalTimeOffset& offset)
    {
        const GpsTexts gps{date, time, lat, lon};
        return UpdateBodies(astronomy, gps, LocalMoment(date, time, offset), offset, sun, moon);
    }

    // One whole update at a fixed place in London, including the decision whether to start a moon
    // search and the step of the countdown.
    void Cycle(const char* date, const char* time, const LocalTimeOffset& offset)
    {
        const GpsTexts gps{date, time, "51 30.0000N", "000 07.2000W"};
        UpdateSunAndMoon(astronomy, search, gps, LocalMoment(date, time, offset), offset, sun, moon);
    }

    // Members are built in this order: the clock must come before the two positions and the
    // astronomy object before the search, because the constructor hands them over by reference.
    testsupport::FakeClock clock;
    CAstronomy astronomy;
    CBodyPosition sun;
    CBodyPosition moon;
    InlineSearch search;
};

// The sun's rise and set moments belong to the local date, whichever UT date
// the receiver is on, so the day and night switch holds around the clock.
struct LocalDayCase {
    const char* name;
    const char* utDate;
    const char* utTime;
    const char* lon;
    const char* lat;
    int offsetHours;
    const char* rise;  // local "dd/mm/yy hh:mm:ss"
    const char* set;
    // Expected answer at utTime itself, once it is shifted to local time.
    bool night;
};

void PrintTo(const LocalDayCase& c, std::ostream* os)
{
    *os << c.name;
}

class LocalSunDays : public SunMoonUpdateTest, public ::testing::WithParamInterface<LocalDayCase> {};

TEST_P(LocalSunDays, RiseAndSetFallOnTheLocalDate)
{
    const LocalDayCase& c = GetParam();
    const LocalTimeOffset offset = Offset(c.offsetHours);
    // Stops the case here, since an unreadable update leaves the sun's old moments in place and
    // the comparisons below would say nothing about this place.
    ASSERT_NE(Update(c.utDate, c.utTime, c.lon, c.lat, offset), BodyUpdate::Unreadable);
    EXPECT_EQ(Text(sun.Rise()), c.rise);
    EXPECT_EQ(Text(sun.Set()), c.set);
    EXPECT_EQ(IsNight(LocalMoment(c.utDate, c.utTime, offset), sun), c.night);
}

// The Sydney rows share one local day from two UT dates: 18:00 UT on the 14th plus 11 hours is
// 05:00 on the 15th, before the 06:18 rise, so night; 09:00 UT on the 15th is 20:00, after the
// 19:05 set, so night again. Days without a rise or set use marker moments: midnight sun runs from
// 00:00:00 to 23:59:59, while polar night has its rise at 00:00:01, one second after its set.
INSTANTIATE_TEST_SUITE_P(
    Places, LocalSunDays,
    ::testing::Values(
        LocalDayCase{"london_summer_time", "21/06/06", "12:00:00", "000 07.2000W", "51 30.0000N", 1,
                     "21/06/06 04:50:00", "21/06/06 21:14:00", false},
        // 08:00 local is still the day before in UT.
        LocalDayCase{"sydney_morning", "14/10/24", "21:00:00", "151 12.6000E", "33 52.3000S", 11,
                     "15/10/24 06:18:00", "15/10/24 19:05:00", false},
        LocalDayCase{"sydney_before_dawn", "14/10/24", "18:00:00", "151 12.6000E", "33 52.3000S", 11,
                     "15/10/24 06:18:00", "15/10/24 19:05:00", true},
        LocalDayCase{"sydney_evening", "15/10/24", "09:00:00", "151 12.6000E", "33 52.3000S", 11,
                     "15/10/24 06:18:00", "15/10/24 19:05:00", true},
        // 15:00 local is already the next day in UT.
        LocalDayCase{"honolulu_afternoon", "16/10/24", "01:00:00", "157 51.0000W", "21 18.6000N", -10,
                     "15/10/24 06:31:00", "15/10/24 18:03:00", false},
        LocalDayCase{"new_york_noon", "15/10/24", "16:00:00", "074 00.3600W", "40 42.7680N", -4,
                     "15/10/24 07:12:00", "15/10/24 18:11:00", false},
        LocalDayCase{"new_york_evening", "16/10/24", "01:00:00", "074 00.3600W", "40 42.7680N", -4,
                     "15/10/24 07:12:00", "15/10/24 18:11:00", true},
        LocalDayCase{"tromso_midnight_sun", "21/06/06", "22:00:00", "018 57.0000E", "69 39.0000N", 2,
                     "22/06/06 00:00:00", "22/06/06 23:59:59", false},
        LocalDayCase{"tromso_polar_night", "21/12/06", "11:00:00", "018 57.0000E", "69 39.0000N", 1,
                     "21/12/06 00:00:01", "21/12/06 00:00:00", true}),
    [](const auto& info) { return std::string(info.param.name); });

struct PolarCase {
    const char* name;
    const char* utDate;
    bool night;
};

void PrintTo(const PolarCase& c, std::ostream* os)
{
    *os << c.name;
}

class PolarDays : public SunMoonUpdateTest, public ::testing::WithParamInterface<PolarCase> {};

// Not one second of a day without sunrise counts as day, nor one of a day
// without sunset as night.
TEST_P(PolarDays, TheWholeLocalDayIsOneOrTheOther)
{
    const PolarCase& c = GetParam();
    const LocalTimeOffset none = Offset(0);
    // A single update at noon supplies the sun's moments for all the times probed below.
    ASSERT_NE(Update(c.utDate, "12:00:00", "018 57.0000E", "69 39.0000N", none), BodyUpdate::Unreadable);
    // The probes sit on the marker moments. In polar night 00:00:00 is the set and 00:00:01 the
    // rise, yet both must be night; under the midnight sun the first and last second must still be
    // day.
    for (const char* time : {"00:00:00", "00:00:01", "00:00:59", "12:00:00", "23:59:59"})
        EXPECT_EQ(IsNight(LocalMoment(c.utDate, time, none), sun), c.night) << time;
}

INSTANTIATE_TEST_SUITE_P(Tromso, PolarDays,
                         ::testing::Values(PolarCase{"midnight_sun", "21/06/06", false},
                                           PolarCase{"polar_night", "21/12/06", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SunMoonUpdateTest, MoonMomentsWaitForTheFirstSearch)
{
    // A new position shows the clock's local time as both moments, so the clock is set before
    // fresh is built. The update fills in the elevation but leaves rise and set at 06:12, because
    // no search has run.
    clock.SetLocal(2006, 3, 15, 6, 12, 0);
    CBodyPosition fresh(clock);
    ASSERT_EQ(UpdateBodies(astronomy, GpsTexts{"21/06/06", "12:00:00", "51 30.0000N", "000 07.2000W"},
                           LocalMoment("21/06/06", "12:00:00", Offset(1)), Offset(1), sun, fresh),
              BodyUpdate::Updated);
    EXPECT_EQ(Text(fresh.Rise()), "15/03/06 06:12:00");
    EXPECT_EQ(Text(fresh.Set()), "15/03/06 06:12:00");
    EXPECT_GT(fresh.Elevation(), 0.0);
}

// A search at 12:00 UT gives 24:59:00 and 16:04:00; a search at 20:00 UT
// gives 24:59:00 and a set past 40 hours.
struct MoonCase {
    const char* name;
    const char* utTime;
    int offsetHours;
    const char* rise;
    const char* set;
};

void PrintTo(const MoonCase& c, std::ostream* os)
{
    *os << c.name;
}

class MoonMoments : public SunMoonUpdateTest, public ::testing::WithParamInterface<MoonCase> {};

// The first update gives the search its place and time; the second turns the texts it found into
// local moments.
TEST_P(MoonMoments, SearchTextsBecomeLocalMoments)
{
    const MoonCase& c = GetParam();
    const LocalTimeOffset offset = Offset(c.offsetHours);
    Update("21/06/06", c.utTime, "000 07.2000W", "51 30.0000N", offset);
    astronomy.MoonSearch();
    Update("21/06/06", c.utTime, "000 07.2000W", "51 30.0000N", offset);
    EXPECT_EQ(Text(moon.Rise()), c.rise);
    EXPECT_EQ(Text(moon.Set()), c.set);
}

// East: 24:59 counted from 21/06 plus one hour is 25:59, which is 01:59 on 22/06. West: 24:59
// minus four hours falls back to 20:59 on 21/06, and a set at 13:31 on 22/06 stands for 41:31 in
// the search text.
INSTANTIATE_TEST_SUITE_P(
    Offsets, MoonMoments,
    ::testing::Values(MoonCase{"east_carries_past_midnight", "12:00:00", 1, "22/06/06 01:59:00",
                               "21/06/06 17:04:00"},
                      MoonCase{"west_from_beyond_24_hours", "20:00:00", -4, "21/06/06 20:59:00",
                               "22/06/06 13:31:00"}),
    [](const auto& info) { return std::string(info.param.name); });

// An event that was not found is written as 00:00:00, which is a marker and not a time. The offset
// must not be added to it, or the two hours used here would show 02:00:00.
TEST_F(SunMoonUpdateTest, MoonNotFoundShowsLocalMidnight)
{
    const LocalTimeOffset offset = Offset(2);
    Update("10/06/06", "12:00:00", "000 00.0000E", "85 00.0000N", offset);
    astronomy.MoonSearch();
    Update("10/06/06", "12:00:00", "000 00.0000E", "85 00.0000N", offset);
    EXPECT_EQ(Text(moon.Rise()), "10/06/06 00:00:00");
    EXPECT_EQ(Text(moon.Set()), "10/06/06 00:00:00");
}

TEST_F(SunMoonUpdateTest, UnreadableTextsChangeNothing)
{
    // Taken as a copy, so that it keeps the old moment whatever the update does to the sun.
    const CTimeDate riseBefore = sun.Rise();
    EXPECT_EQ(Update("21/06/06", "12:00:00", "000 07.2000W", "           ", Offset(0)),
              BodyUpdate::Unreadable);
    EXPECT_EQ(sun.GetAngles().elevation, 0.0);
    EXPECT_EQ(Text(sun.Rise()), Text(riseBefore));

    // The same rule for the whole cycle: without a readable position no search is attempted, and
    // the countdown stays at -1 so that the first good fix can still start one.
    const GpsTexts blank{"21/06/06", "12:00:00", "           ", "            "};
    UpdateSunAndMoon(astronomy, search, blank, LocalMoment("21/06/06", "12:00:00", Offset(0)),
                     Offset(0), sun, moon);
    EXPECT_EQ(search.starts, 0);
    EXPECT_EQ(astronomy.SearchCountdown(), -1);
}

// A countdown of -1 means a search is due. A successful start sets it to 10000, and each update
// after that takes one off.
TEST_F(SunMoonUpdateTest, FirstFixStartsASearchThenTheCountdownRuns)
{
    Cycle("21/06/06", "12:00:00", Offset(0));
    EXPECT_EQ(search.starts, 1);
    EXPECT_EQ(astronomy.SearchCountdown(), 10000);
    Cycle("21/06/06", "12:00:01", Offset(0));
    EXPECT_EQ(search.starts, 1);
    EXPECT_EQ(astronomy.SearchCountdown(), 9999);
    EXPECT_EQ(Text(moon.Set()), "21/06/06 16:04:00");
}

TEST_F(SunMoonUpdateTest, CountdownRunsOutBeforeTheNextSearch)
{
    // From 1 the two cycles count down to 0 and then to -1, and neither starts a search; the third
    // cycle finds -1 and does.
    astronomy.SetSearchCountdown(1);
    Cycle("21/06/06", "12:00:00", Offset(0));
    Cycle("21/06/06", "12:00:01", Offset(0));
    EXPECT_EQ(search.starts, 0);
    EXPECT_EQ(astronomy.SearchCountdown(), -1);
    Cycle("21/06/06", "12:00:02", Offset(0));
    EXPECT_EQ(search.starts, 1);
    EXPECT_EQ(astronomy.SearchCountdown(), 10000);
}

// The moon sets at 16:04 UT: the update that sees it below the horizon
// starts a new search although the countdown has far to go.
TEST_F(SunMoonUpdateTest, MoonsetStartsANewSearch)
{
    // Far from running out, so the start seen below can only come from the moon going down. Both
    // cycles are needed: the one at 16:00 sees the moon still up, the one at 16:10 sees it gone.
    astronomy.SetSearchCountdown(500);
    Cycle("21/06/06", "16:00:00", Offset(0));
    EXPECT_EQ(search.starts, 0);
    Cycle("21/06/06", "16:10:00", Offset(0));
    EXPECT_EQ(search.starts, 1);
    EXPECT_EQ(astronomy.SearchCountdown(), 10000);
}

// A refused start must leave the countdown at -1. Were it set to 10000 anyway, the next try would
// come only after thousands of updates. The count of 2 includes the refused attempt.
TEST_F(SunMoonUpdateTest, ABusySearchIsRetriedOnTheNextUpdate)
{
    search.busy = true;
    Cycle("21/06/06", "12:00:00", Offset(0));
    EXPECT_EQ(search.starts, 1);
    EXPECT_EQ(astronomy.SearchCountdown(), -1);
    search.busy = false;
    Cycle("21/06/06", "12:00:01", Offset(0));
    EXPECT_EQ(search.starts, 2);
    EXPECT_EQ(astronomy.SearchCountdown(), 10000);
}

}  // namespace
