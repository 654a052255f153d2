// The moment the screens show: the receiver's UTC time and date moved to
// local time. Before the receiver has given them (a cold start) the clock's
// UTC reading stands in for what the texts leave open, so that the offset
// moves the whole moment once.
#pragma once

#include "astro/TimeDate.h"

namespace platform {
class Clock;
}
struct LocalTimeOffset;
class CGpsInterface;

// Without a clock the device's; without an offset the moment stays UTC.
CTimeDate ScreenMoment(const char* timeText, const char* dateText, const platform::Clock* clock,
                       const LocalTimeOffset* offset);
// The same of the receiver's latest time and date.
CTimeDate ReceiverMoment(const CGpsInterface& gps, const platform::Clock* clock, const LocalTimeOffset* offset);
