// The clock and time zone service.
#pragma once

#include <string>

namespace platform {

struct DateTime {
    int year = 0;  // four digits
    int month = 0;  // 1..12
    int day = 0;  // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// The figures of the zone in force. Biases are minutes with UTC = local + bias.
struct TimeZoneInfo {
    int zoneId = 0;  // 0 none, 1 standard time in force, 2 daylight time in force
    int bias = 0;
    std::string standardName;
    int standardBias = 0;
    std::string daylightName;
    int daylightBias = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime LocalNow() const = 0;
    virtual DateTime UtcNow() const = 0;
    virtual TimeZoneInfo TimeZone() const = 0;
};

}  // namespace platform
