#include "astro/SunMoonUpdate.h"
#include "astro/IntFields.h"

#include <cstdio>

#include "astro/Astronomy.h"
#include "astro/BodyPosition.h"
#include "astro/LocalTimeOffset.h"
#include "astro/MoonSearch.h"
#include "astro/TimeDate.h"

namespace {

constexpr int kSecondsPerDay = 24 * 3600;
constexpr int kUpdatesBetweenSearches = 10000;

// Hours of 0 with minutes count eastwards, as AddOffset applies them.
int OffsetSeconds(const LocalTimeOffset& offset)
{
    const int minutes = offset.hours >= 0 ? offset.hours * 60 + offset.minutes
                                          : offset.hours * 60 - offset.minutes;
    return minutes * 60;
}

// The moment the given seconds (any sign) after 00:00:00 of the date text.
// AddOffset borrows at most one day per call, so days go one at a time.
CTimeDate MomentAfter(const char* dateText, int seconds)
{
    int days = seconds / kSecondsPerDay;
    int inDay = seconds % kSecondsPerDay;
    if (inDay < 0) {
        inDay += kSecondsPerDay;
        --days;
    }
    const auto second = static_cast<unsigned>(inDay);
    char timeText[9];
    std::snprintf(timeText, sizeof timeText, "%02u:%02u:%02u", second / 3600 % 24, second / 60 % 60,
                  second % 60);
    CTimeDate moment = CTimeDate::FromTexts(timeText, dateText);
    for (; days > 0; --days)
        moment.AddOffset(24, 0, 0);
    for (; days < 0; ++days) {
        moment.AddOffset(-12, 0, 0);
        moment.AddOffset(-12, 0, 0);
    }
    return moment;
}

// The sun's rise and set of the local date. A day without sunset runs from
// 00:00:00 to 23:59:59; a day without sunrise puts the set at 00:00:00 and
// the rise a second later, so that no moment of it counts as day.
void UpdateSunRiseSet(const AstroInputs& at, const CTimeDate& localNow, int offsetSeconds,
                      CBodyPosition& sun)
{
    int day = 0;
    int month = 0;
    int year = 0;
    localNow.GetDate(day, month, year);
    const char* date = localNow.DateText();
    const SunEvents events = CAstronomy::SunRiseSet(year + 2000.0, month, day, at.longitude,
                                                    at.latitude, -offsetSeconds / 3600.0);
    switch (events.kind) {
    case SunDay::UpAllDay:
        sun.SetRiseSet(MomentAfter(date, 0), MomentAfter(date, kSecondsPerDay - 1));
        return;
    case SunDay::DownAllDay:
        sun.SetRiseSet(MomentAfter(date, 1), MomentAfter(date, 0));
        return;
    case SunDay::RisesAndSets:
        break;
    }
    const auto local = [&](double hoursUt) {
        return MomentAfter(date, CAstronomy::RoundedMinutes(hoursUt) * 60 + offsetSeconds);
    };
    sun.SetRiseSet(local(events.rise), local(events.set));
}

// A search text counts hours from 0 h UT of the GPS date; 00:00:00 is an
// event the search did not find, shown as the local midnight.
CTimeDate MoonMoment(const char* text, const char* gpsDate, const CTimeDate& localNow,
                     int offsetSeconds)
{
    int fields[2] = {};
    if (ReadIntFields(text, ':', fields, 2) != 2 || (fields[0] == 0 && fields[1] == 0))
        return MomentAfter(localNow.DateText(), 0);
    return MomentAfter(gpsDate, (fields[0] * 60 + fields[1]) * 60 + offsetSeconds);
}

}  // namespace

BodyUpdate UpdateBodies(CAstronomy& astronomy, const GpsTexts& gps, const CTimeDate& localNow,
                        const LocalTimeOffset& offset, CBodyPosition& sun, CBodyPosition& moon)
{
    AstroInputs at;
    if (!CAstronomy::ReadInputs(gps.date, gps.time, gps.lon, gps.lat, at))
        return BodyUpdate::Unreadable;
    const int offsetSeconds = OffsetSeconds(offset);

    const HorizonPosition sunNow = CAstronomy::SunAt(at);
    sun.SetAngles({sunNow.elevation, sunNow.azimuth, sunNow.hourAngle});
    UpdateSunRiseSet(at, localNow, offsetSeconds, sun);

    const double moonBefore = moon.Elevation();
    char riseText[kEventTextChars];
    char setText[kEventTextChars];
    CBodyPosition::Angles moonNow;
    astronomy.MoonPosition(gps.date, gps.time, gps.lon, gps.lat, riseText, setText,
                           moonNow.azimuth, moonNow.elevation, moonNow.hourAngle);
    moon.SetAngles(moonNow);
    // Until the first search has written its texts the moments stay as they are.
    if (riseText[0] != '\0' && setText[0] != '\0') {
        moon.SetRiseSet(MoonMoment(riseText, gps.date, localNow, offsetSeconds),
                        MoonMoment(setText, gps.date, localNow, offsetSeconds));
    }

    const bool crossed = (moonBefore < 0.0 && moonNow.elevation >= 0.0) ||
                         (moonBefore > 0.0 && moonNow.elevation <= 0.0);
    return crossed ? BodyUpdate::MoonCrossedHorizon : BodyUpdate::Updated;
}

void UpdateSunAndMoon(CAstronomy& astronomy, CMoonSearch& search, const GpsTexts& gps,
                      const CTimeDate& localNow, const LocalTimeOffset& offset, CBodyPosition& sun,
                      CBodyPosition& moon)
{
    const BodyUpdate update = UpdateBodies(astronomy, gps, localNow, offset, sun, moon);
    if (update == BodyUpdate::Unreadable)
        return;
    if (astronomy.SearchCountdown() < 0 || update == BodyUpdate::MoonCrossedHorizon) {
        // A search still running keeps the countdown below 0 so the next update tries again.
        astronomy.SetSearchCountdown(search.Start() ? kUpdatesBetweenSearches : -1);
    } else {
        astronomy.SetSearchCountdown(astronomy.SearchCountdown() - 1);
    }
}

bool IsNight(const CTimeDate& localNow, const CBodyPosition& sun)
{
    const char* date = localNow.DateText();
    const char* time = localNow.TimeText();
    return sun.Rise().Compare(date, time) < 0 || sun.Set().Compare(date, time) > 0;
}
