// The sun and moon upkeep that the status band runs after each GPS event with
// a valid fix: positions now, rise and set moments in local time, and the
// restart of the moon search when it is due.
#pragma once

class CAstronomy;
class CBodyPosition;
class CMoonSearch;
class CTimeDate;
struct LocalTimeOffset;

// The receiver's texts of one moment, as the GPS data store hands them out.
struct GpsTexts {
    const char* date = "";  // dd/mm/yy, UT
    const char* time = "";  // hh:mm:ss, UT
    const char* lat = "";  // "DD MM.MMMMH"
    const char* lon = "";  // "DDD MM.MMMMH"
};

enum class BodyUpdate { Unreadable, Updated, MoonCrossedHorizon };

// Sets the angles and the rise and set moments of the two bodies. localNow is
// the GPS moment in local time: the sun's rise and set are those of its date.
// Unreadable texts change nothing.
BodyUpdate UpdateBodies(CAstronomy& astronomy, const GpsTexts& gps, const CTimeDate& localNow,
                        const LocalTimeOffset& offset, CBodyPosition& sun, CBodyPosition& moon);

// UpdateBodies, then a new moon search when the countdown has run out or the
// moon has just crossed the horizon.
void UpdateSunAndMoon(CAstronomy& astronomy, CMoonSearch& search, const GpsTexts& gps,
                      const CTimeDate& localNow, const LocalTimeOffset& offset, CBodyPosition& sun,
                      CBodyPosition& moon);

// Night when the local moment is before the sun's rise or after its set.
bool IsNight(const CTimeDate& localNow, const CBodyPosition& sun);
