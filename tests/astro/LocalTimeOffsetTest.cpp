/*
 * Checks how a time zone's biases become an hour and minute offset with a zone name, and how that
 * offset moves a UTC moment to local time. Most cases set the zone on a fake clock, initialise the
 * offset from it and then apply it. The last test goes through the real system clock instead and
 * has to change the process's TZ variable for that.
 */
#include "astro/LocalTimeOffset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "astro/TimeDate.h"
#include "platform/posix/SystemClock.h"
#include "support/FakeClock.h"

namespace {

// Biases are minutes to add to local time to get UTC, so east is negative: -330 gives 5 h 30 min.
// Id 1 adds the standard bias and id 2 the daylight bias, so 300 - 60 = 240 gives -4 hours. Id 0
// means no offset at all, and an unknown id such as 7 uses the base bias alone.
struct ZoneCase {
    const char* name;
    int zoneId;
    int bias;
    int standardBias;
    int daylightBias;
    int expectHours;
    // Carries no sign of its own: 210 - 60 = 150 minutes west is hours -2 and minutes 30, and
    // 10:00 becomes 07:30.
    int expectMinutes;
    const char* expectName;
    const char* expectLocal;  // of 10:00:00 UTC on 15/03/06
};

void PrintTo(const ZoneCase& c, std::ostream* os)
{
    *os << "id " << c.zoneId << " bias " << c.bias;
}

class LocalTimeOffsetTest : public testing::TestWithParam<ZoneCase> {};

TEST_P(LocalTimeOffsetTest, DerivesAndAppliesTheOffset)
{
    const ZoneCase& c = GetParam();
    testsupport::FakeClock clock;
    clock.SetZone(c.zoneId, c.bias, "STD", c.standardBias, "DST", c.daylightBias);
    LocalTimeOffset offset;
    offset.InitLocalTimeOffset(clock);
    EXPECT_EQ(offset.hours, c.expectHours);
    EXPECT_EQ(offset.minutes, c.expectMinutes);
    EXPECT_STREQ(offset.zoneName, c.expectName);

    CTimeDate moment;
    moment.SetTexts("10:00:00", "15/03/06");
    offset.ToLocal(moment);
    EXPECT_STREQ(moment.TimeText(), c.expectLocal);
}

// clang-format off
const ZoneCase kZoneCases[] = {
    {"NoZone",               0, -330, 0, 0,     0, 0,  "None",       "10:00:00"},
    {"HalfHourEast",         1, -330, 0, 0,     5, 30, "STD",        "15:30:00"},
    {"WestInDaylightTime",   2, 300, 0, -60,   -4, 0,  "DST",        "06:00:00"},
    {"WestInStandardTime",   1, 300, 0, -60,   -5, 0,  "STD",        "05:00:00"},
    {"HalfHourWestDaylight", 2, 210, 0, -60,   -2, 30, "DST",        "07:30:00"},
    {"StandardBiasCounts",   1, 0, -60, 0,      1, 0,  "STD",        "11:00:00"},
    {"UnknownIdBaseOnly",    7, -60, -120, -180, 1, 0, "TZ Invalid", "11:00:00"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Zones, LocalTimeOffsetTest, testing::ValuesIn(kZoneCases),
                         [](const testing::TestParamInfo<ZoneCase>& info) { return info.param.name; });

TEST(LocalTimeOffsetInitTest, StartsAsNoneAndReinitialisingClearsTheOldOffset)
{
    LocalTimeOffset offset;
    EXPECT_STREQ(offset.zoneName, "None");

    testsupport::FakeClock clock;
    clock.SetZone(1, -330, "IST");
    offset.InitLocalTimeOffset(clock);
    // The bias stays at -330 while the id changes to 0, so 5:30 would survive here if initialising
    // did not reset the fields.
    clock.SetZone(0, -330, "IST");
    offset.InitLocalTimeOffset(clock);
    EXPECT_EQ(offset.hours, 0);
    EXPECT_EQ(offset.minutes, 0);
    EXPECT_STREQ(offset.zoneName, "None");
}

TEST(LocalTimeOffsetInitTest, LongZoneNamesAreCutToTheBuffer)
{
    testsupport::FakeClock clock;
    clock.SetZone(1, 0, std::string(200, 'Z').c_str());
    LocalTimeOffset offset;
    offset.InitLocalTimeOffset(clock);
    // One character of the buffer is kept for the terminating null.
    EXPECT_EQ(std::string(offset.zoneName), std::string(kZoneNameChars - 1, 'Z'));
}

TEST(LocalTimeOffsetInitTest, ReadsTheSystemZone)
{
    const char* old = std::getenv("TZ");
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old != nullptr ? old : "";
    // POSIX writes TZ offsets as west positive, so -5:30 lies east of Greenwich.
    setenv("TZ", "IST-5:30", 1);

    LocalTimeOffset offset;
    offset.InitLocalTimeOffset(platform::SystemClock());

    // Restored before the checks. An unset variable is removed again and not left empty, as the
    // two mean different things to the C library.
    if (old != nullptr) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    // Makes the C library drop the test's zone, so that later tests in this process do not inherit
    // it.
    tzset();
    EXPECT_EQ(offset.hours, 5);
    EXPECT_EQ(offset.minutes, 30);
    EXPECT_STREQ(offset.zoneName, "IST");
}

}  // namespace
