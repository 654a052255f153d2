// The device clock and time zone from the C library's local time rules (TZ).
#pragma once

#include <ctime>

#include "platform/Clock.h"

namespace platform {

class SystemClock : public Clock {
public:
    DateTime LocalNow() const override;
    DateTime UtcNow() const override;
    TimeZoneInfo TimeZone() const override;

    // The zone figures in force at the given moment. Zone id 2 while daylight
    // time is in force, otherwise 1 (also for zones without a daylight rule,
    // so that their offset still applies); 0 when the moment has no local time.
    static TimeZoneInfo TimeZoneAt(std::time_t moment);
};

}  // namespace platform
