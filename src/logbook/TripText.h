// How the logbook writes its figures for a person: the units the Displays
// window sets, local and UTC moments, and durations as a clock shows them.
#pragma once

#include <cstdint>
#include <string>

class CSettings;

namespace logbook {

struct Units {
    std::string distance = "miles";
    double distFactor = 0.0006213750532829108;  // per metre
    std::string speed = "mph";
    double speedFactor = 2.2369501918184787;  // per m/s
    std::string altitude = "ft";
    double altitudeFactor = 3.280839895013123;  // per metre
};

// Feet go with miles and with nautical miles, metres with the others.
Units UnitsOf(const CSettings& settings);

// strftime's format of the moment in the machine's own zone.
std::string LocalTimeText(std::int64_t secondsUtc, const char* format);
// 2027-01-04T08:30:00Z
std::string UtcTimeText(std::int64_t secondsUtc);
// h:mm:ss, hours as many as it takes.
std::string ClockText(double seconds);

}  // namespace logbook
