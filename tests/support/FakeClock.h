// A platform clock whose moments and zone figures the test sets.
#pragma once

#include "platform/Clock.h"

namespace testsupport {

class FakeClock : public platform::Clock {
public:
    platform::DateTime LocalNow() const override { return m_local; }
    platform::DateTime UtcNow() const override { return m_utc; }
    platform::TimeZoneInfo TimeZone() const override { return m_zone; }

    void SetLocal(int year, int month, int day, int hour, int minute, int second, int millisecond = 0)
    {
        m_local = {year, month, day, hour, minute, second, millisecond};
    }
    void SetUtc(int year, int month, int day, int hour, int minute, int second, int millisecond = 0)
    {
        m_utc = {year, month, day, hour, minute, second, millisecond};
    }
    // zoneId 0 none, 1 standard, 2 daylight; biases in minutes, UTC = local + bias.
    void SetZone(int zoneId, int bias, const char* standardName = "", int standardBias = 0,
                 const char* daylightName = "", int daylightBias = 0)
    {
        m_zone = {zoneId, bias, standardName, standardBias, daylightName, daylightBias};
    }

    platform::DateTime m_local{2006, 3, 15, 6, 12, 0, 0};
    platform::DateTime m_utc{2006, 3, 15, 6, 12, 0, 0};
    platform::TimeZoneInfo m_zone;
};

}  // namespace testsupport
