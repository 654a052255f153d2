/*
 * Checks the zone figures given for fixed moments in summer and winter, and the distance between
 * local time and UTC on the running clock. Both depend on the process-wide TZ variable, so a
 * ZoneFixture must be alive while the clock is asked. The zone cases come from one table and run
 * as separate named tests.
 */
#include "platform/posix/SystemClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <ostream>
#include <string>
#include <sys/stat.h>

namespace {

// Sets TZ for one test and puts the old value back afterwards.
class ZoneFixture {
public:
    explicit ZoneFixture(const char* tz)
    {
        const char* old = std::getenv("TZ");
        m_hadOld = old != nullptr;
        // Copied into a string because the pointer from getenv may no longer be valid once setenv
        // changes the variable.
        m_old = m_hadOld ? old : "";
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ZoneFixture()
    {
        // An unset TZ and an empty one mean different things to the C library, so a variable that
        // was absent is removed again, not set to empty text.
        if (m_hadOld) {
            setenv("TZ", m_old.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    bool m_hadOld = false;
    std::string m_old;
};

struct ZoneCase {
    const char* name;
    const char* tz;
    std::time_t moment;
    int zoneId;
    // Minutes to add to local standard time to get UTC, so zones west of Greenwich are positive.
    // In daylight time daylightBias is added to it: New York in July has 300 - 60 = 240 minutes.
    int bias;
    const char* standardName;
    const char* daylightName;
    int daylightBias;
};

void PrintTo(const ZoneCase& c, std::ostream* os)
{
    *os << c.tz << " at " << static_cast<long long>(c.moment);
}

constexpr std::time_t kJuly2006 = 1152964800;  // 2006-07-15 12:00:00 UTC
constexpr std::time_t kJanuary2007 = 1168862400;  // 2007-01-15 12:00:00 UTC

class SystemClockZoneTest : public testing::TestWithParam<ZoneCase> {};

TEST_P(SystemClockZoneTest, GivesTheZoneFiguresAtAMoment)
{
    const ZoneCase& c = GetParam();
    // A leading colon marks a name to look up in the zone database. Without that entry the C
    // library would fall back to UTC and the figures would be wrong for no fault of the clock, so
    // the case is skipped. The POSIX rule strings need no database.
    if (c.tz[0] == ':') {
        struct stat info {};
        if (stat((std::string("/usr/share/zoneinfo/") + (c.tz + 1)).c_str(), &info) != 0) {
            GTEST_SKIP() << "no time zone database entry for " << c.tz;
        }
    }
    const ZoneFixture zone(c.tz);
    const platform::TimeZoneInfo info = platform::SystemClock::TimeZoneAt(c.moment);
    EXPECT_EQ(info.zoneId, c.zoneId);
    EXPECT_EQ(info.bias, c.bias);
    EXPECT_EQ(info.standardName, c.standardName);
    EXPECT_EQ(info.standardBias, 0);
    EXPECT_EQ(info.daylightName, c.daylightName);
    EXPECT_EQ(info.daylightBias, c.daylightBias);
}

// clang-format off
const ZoneCase kZoneCases[] = {
    {"Utc",                    "UTC0",                   kJuly2006,    1, 0,    "UTC",  "",     0},
    {"PosixWestInSummer",      "EST5EDT,M3.2.0,M11.1.0", kJuly2006,    2, 300,  "EST",  "EDT",  -60},
    {"PosixWestInWinter",      "EST5EDT,M3.2.0,M11.1.0", kJanuary2007, 1, 300,  "EST",  "EDT",  -60},
    {"PosixHalfHourEast",      "IST-5:30",               kJuly2006,    1, -330, "IST",  "",     0},
    {"PosixSouthernSummer",    "AEST-10AEDT,M10.1.0,M4.1.0/3", kJanuary2007, 2, -600, "AEST", "AEDT", -60},
    {"NewYorkInJuly",          ":America/New_York",      kJuly2006,    2, 300,  "EST",  "EDT",  -60},
    {"NewYorkInJanuary",       ":America/New_York",      kJanuary2007, 1, 300,  "EST",  "EDT",  -60},
    {"Kolkata",                ":Asia/Kolkata",          kJuly2006,    1, -330, "IST",  "",     0},
    {"SydneyInJuly",           ":Australia/Sydney",      kJuly2006,    1, -600, "AEST", "AEDT", -60},
    {"SydneyInJanuary",        ":Australia/Sydney",      kJanuary2007, 2, -600, "AEST", "AEDT", -60},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Zones, SystemClockZoneTest, testing::ValuesIn(kZoneCases),
                         [](const testing::TestParamInfo<ZoneCase>& info) { return info.param.name; });

int MinuteOfDay(const platform::DateTime& t)
{
    return t.hour * 60 + t.minute;
}

TEST(SystemClockTest, LocalNowIsUtcNowMovedByTheZone)
{
    const ZoneFixture zone("IST-5:30");
    const platform::SystemClock clock;
    // Retried in case the two readings fall either side of a minute.
    int difference = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const platform::DateTime utc = clock.UtcNow();
        const platform::DateTime local = clock.LocalNow();
        // Brings the difference into 0 to 1439 when local time is already on the next day. With
        // UTC 20:40 and local 02:10 it is 130 - 1240 = -1110, and adding 1440 gives 330.
        difference = ((MinuteOfDay(local) - MinuteOfDay(utc)) % 1440 + 1440) % 1440;
        if (difference == 330) {
            EXPECT_GE(utc.year, 2020);
            EXPECT_GE(utc.month, 1);
            EXPECT_LE(utc.month, 12);
            EXPECT_GE(local.millisecond, 0);
            EXPECT_LT(local.millisecond, 1000);
            break;
        }
    }
    // Fails when none of the three attempts gave the expected five and a half hours.
    EXPECT_EQ(difference, 330);
}

}  // namespace
