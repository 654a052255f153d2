// The one UTC-to-local offset, derived from the platform's time zone when the
// main display starts and only read afterwards (so it needs no lock).
#pragma once

namespace platform {
class Clock;
}

class CTimeDate;

inline constexpr int kZoneNameChars = 64;

struct LocalTimeOffset {
    // Whole hours east of UTC; their sign gives the direction of the whole
    // offset, so less than one hour west of UTC cannot be expressed.
    int hours = 0;
    // Applied in the direction of the hours.
    int minutes = 0;
    // The platform's name of the zone in force, "None" without a zone,
    // "TZ Invalid" when the platform reports an unknown zone id.
    char zoneName[kZoneNameChars] = "None";

    void InitLocalTimeOffset(const platform::Clock& clock);
    // UTC to local time: AddOffset(hours, minutes, 0).
    void ToLocal(CTimeDate& moment) const;
};
