/*
 * Turns the platform's zone data into hours, minutes and a name once, then shifts moments by them
 * through CTimeDate::AddOffset.
 */
#include "astro/LocalTimeOffset.h"

#include <cstdio>
#include <cstdlib>

#include "astro/TimeDate.h"
#include "platform/Clock.h"

namespace {

// Biases count minutes with UTC = local + bias, so east of UTC is negative.
void AddBias(int bias, int& hours, int& minutes)
{
    // The hours carry the sign and the minutes stay positive: a bias of -330 adds 5 and 30, a bias
    // of 210 adds -3 and 30.
    hours += -bias / 60;
    minutes += std::abs(bias) % 60;
}

}  // namespace

void LocalTimeOffset::InitLocalTimeOffset(const platform::Clock& clock)
{
    hours = 0;
    minutes = 0;
    std::snprintf(zoneName, sizeof zoneName, "None");

    const platform::TimeZoneInfo zone = clock.TimeZone();
    if (zone.zoneId == 0) {
        return;
    }
    AddBias(zone.bias, hours, minutes);
    if (zone.zoneId == 1) {
        std::snprintf(zoneName, sizeof zoneName, "%s", zone.standardName.c_str());
        AddBias(zone.standardBias, hours, minutes);
    } else if (zone.zoneId == 2) {
        std::snprintf(zoneName, sizeof zoneName, "%s", zone.daylightName.c_str());
        AddBias(zone.daylightBias, hours, minutes);
    } else {
        // The zone's base bias still counts here; no seasonal bias is added.
        std::snprintf(zoneName, sizeof zoneName, "TZ Invalid");
    }
}

void LocalTimeOffset::ToLocal(CTimeDate& moment) const
{
    moment.AddOffset(hours, minutes, 0);
}
