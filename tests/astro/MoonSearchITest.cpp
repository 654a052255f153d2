/*
 * Runs the moon search on its real thread and checks its start, its end and what readers see
 * meanwhile. Each test first reads the moon's position, which gives the search its place and time,
 * then starts the thread and joins it before relying on the final texts. The last test puts the
 * whole update cycle on top of the same thread.
 */
#include <gtest/gtest.h>

#include <string>

#include "astro/Astronomy.h"
#include "astro/BodyPosition.h"
#include "astro/LocalTimeOffset.h"
#include "astro/MoonSearch.h"
#include "astro/SunMoonUpdate.h"
#include "astro/TimeDate.h"
#include "support/FakeClock.h"

namespace {

constexpr const char* kDate = "21/06/06";
constexpr const char* kTime = "12:00:00";
constexpr const char* kLon = "000 07.2000W";
constexpr const char* kLat = "51 30.0000N";

struct Texts {
    std::string rise;
    std::string set;
};

// Serves two ends: before a search it sets the place and moment to search from, afterwards it
// fetches the texts found. The buffers are copied into strings, so the result outlives them.
Texts MoonTexts(CAstronomy& astronomy)
{
    char rise[kEventTextChars];
    char set[kEventTextChars];
    double azimuth = 0.0;
    double elevation = 0.0;
    double hourAngle = 0.0;
    EXPECT_TRUE(astronomy.MoonPosition(kDate, kTime, kLon, kLat, rise, set, azimuth, elevation, hourAngle));
    return {rise, set};
}

TEST(MoonSearchThread, WritesTheTextsAndEnds)
{
    CAstronomy astronomy;
    MoonTexts(astronomy);
    CMoonSearch search(astronomy);
    ASSERT_TRUE(search.Start());
    search.Join();
    EXPECT_FALSE(search.IsRunning());
    const Texts found = MoonTexts(astronomy);
    EXPECT_EQ(found.rise, "24:59:00");
    EXPECT_EQ(found.set, "16:04:00");
}

TEST(MoonSearchThread, OneSearchAtATime)
{
    CAstronomy astronomy;
    MoonTexts(astronomy);
    CMoonSearch search(astronomy);
    // A search lasts about a millisecond; a second start straight after the
    // first finds it running at least once in a few tries.
    int refused = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        ASSERT_TRUE(search.Start()) << "a search that has ended makes way for the next";
        if (!search.Start())
            ++refused;
        // Waits for the end, so that the asserted start in the next round cannot be refused.
        search.Join();
    }
    EXPECT_GT(refused, 0);
    EXPECT_EQ(MoonTexts(astronomy).set, "16:04:00");
}

TEST(MoonSearchThread, ReadersNeverSeeAHalfWrittenText)
{
    CAstronomy astronomy;
    MoonTexts(astronomy);
    CMoonSearch search(astronomy);
    ASSERT_TRUE(search.Start());
    int seen = 0;
    // The second condition forces at least one read even if the thread has ended before the loop
    // begins. While it runs, a text may be empty or complete, but nothing in between.
    while (search.IsRunning() || seen == 0) {
        const Texts now = MoonTexts(astronomy);
        EXPECT_TRUE(now.rise.empty() || now.rise == "24:59:00") << now.rise;
        EXPECT_TRUE(now.set.empty() || now.set == "16:04:00") << now.set;
        ++seen;
    }
    search.Join();
}

// The cycle the status band runs: the first fix starts a search on the
// thread; the update after it has ended shows the moon's moments.
TEST(MoonSearchThread, UpdateCycleStartsTheSearchAndPicksUpItsTexts)
{
    testsupport::FakeClock clock;
    CAstronomy astronomy;
    CBodyPosition sun(clock);
    CBodyPosition moon(clock);
    CMoonSearch search(astronomy);
    LocalTimeOffset offset;
    offset.hours = 1;
    // Latitude goes before longitude here.
    const GpsTexts gps{kDate, kTime, kLat, kLon};
    CTimeDate local;
    local.SetTexts(kTime, kDate);
    offset.ToLocal(local);

    UpdateSunAndMoon(astronomy, search, gps, local, offset, sun, moon);
    EXPECT_EQ(astronomy.SearchCountdown(), 10000);
    // Without this wait the second update could read the texts before the search has written them.
    search.Join();
    UpdateSunAndMoon(astronomy, search, gps, local, offset, sun, moon);
    EXPECT_EQ(astronomy.SearchCountdown(), 9999);
    // 24:59 UT plus one hour is 25:59, so the rise moves on to 01:59 the next day, while the set
    // at 16:04 stays on the same date as 17:04.
    EXPECT_STREQ(moon.Rise().TimeText(), "01:59:00");
    EXPECT_STREQ(moon.Rise().DateText(), "22/06/06");
    EXPECT_STREQ(moon.Set().TimeText(), "17:04:00");
}

}  // namespace
