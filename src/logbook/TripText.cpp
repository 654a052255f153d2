/*
 * Turns the settings' units, moments and durations into the text and factors the logbook shows.
 * The functions keep no state, and a moment the C library cannot convert gives an empty string.
 */
#include "logbook/TripText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "settings/Settings.h"

namespace logbook {

namespace {

constexpr double kFeetPerMetre = 3.280839895013123;

}  // namespace

Units UnitsOf(const CSettings& settings)
{
    Units u;
    char name[16] = "";
    // The one buffer serves both names, so each is copied into its string before the next call
    // overwrites it.
    settings.GetSpeedUnitName(name);
    u.speed = name;
    settings.GetDistanceUnitName(name);
    u.distance = name;
    u.speedFactor = settings.m_speedFactor;
    u.distFactor = settings.m_distFactor;
    const bool feet = settings.m_units == 1 || settings.m_units == 3;
    u.altitude = feet ? "ft" : "m";
    u.altitudeFactor = feet ? kFeetPerMetre : 1.0;
    return u;
}

std::string LocalTimeText(std::int64_t secondsUtc, const char* format)
{
    const std::time_t t = static_cast<std::time_t>(secondsUtc);
    std::tm local{};
    char text[64] = "";
    if (localtime_r(&t, &local) != nullptr)
        std::strftime(text, sizeof text, format, &local);
    return text;
}

std::string UtcTimeText(std::int64_t secondsUtc)
{
    const std::time_t t = static_cast<std::time_t>(secondsUtc);
    std::tm utc{};
    char text[40] = "";
    if (gmtime_r(&t, &utc) != nullptr)
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string ClockText(double seconds)
{
    // Rounded before it is split, so 59.6 becomes 0:01:00 and never 0:00:60. The clamp shows a
    // negative duration as zero and keeps llround within range.
    const long long s = std::llround(std::clamp(seconds, 0.0, 1.0e12));
    char text[40];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return text;
}

}  // namespace logbook
