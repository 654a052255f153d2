/*
 * Computes where the sun and the moon stand in the sky, and when they rise and set, from a date, a
 * UT time and a position given as text. ReadInputs turns the texts into numbers, DayNumber makes
 * one time scale of them, the orbit formulas give right ascension and declination, and Observe
 * turns these into the observer's view. Angles are in radians, east and north positive. The sun's
 * times are solved directly, but the moon's come from MoonSearch, which works on the inputs last
 * stored by MoonPosition; its results show at the next MoonPosition call. m_lock guards that
 * shared state.
 */
#include "astro/Astronomy.h"
#include "astro/IntFields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gps/PositionText.h"

namespace {

constexpr double kDeg = CAstronomy::kDegToRad;
constexpr int kMinutesPerDay = 24 * 60;
// Six steps an hour make ten-minute steps. MoonSearch has the 10 minutes written into its
// interpolation, so the two must change together.
constexpr int kSearchStepsPerHour = 6;
constexpr int kSearchSteps = 48 * kSearchStepsPerHour;

// The sun's mean anomaly and argument of perihelion, which the moon's
// perturbations need as well.
double SunMeanAnomaly(double d)
{
    return (356.0470 + 0.9856002585 * d) * kDeg;
}

double SunPerihelion(double d)
{
    return (282.9404 + 4.70935E-5 * d) * kDeg;
}

double Obliquity(double d)
{
    return (23.4393 - 3.563E-7 * d) * kDeg;
}

// One step of Kepler's equation is enough at these eccentricities.
double EccentricAnomaly(double meanAnomaly, double e)
{
    return meanAnomaly + e * std::sin(meanAnomaly) * (1.0 + e * std::cos(meanAnomaly));
}

// Turns ecliptic coordinates about the x axis by the obliquity. The right ascension comes out
// between -pi and pi and is not normalized; Observe uses it only in a difference whose turns do
// not matter.
EquatorialPosition FromEcliptic(double x, double y, double z, double obliquity)
{
    const double ye = y * std::cos(obliquity) - z * std::sin(obliquity);
    const double ze = y * std::sin(obliquity) + z * std::cos(obliquity);
    return {std::atan2(ye, x), std::atan2(ze, std::sqrt(x * x + ye * ye))};
}

// The azimuth and elevation formulas want the hour angle as 0 at the meridian. The one handed out
// is half a turn further on, so a body due on the meridian reports pi, and the value stays within
// one turn from 0.
HorizonPosition Observe(const EquatorialPosition& body, double d, const AstroInputs& at)
{
    const double h = CAstronomy::SiderealAngle(d, at.longitude, at.hours) - body.rightAscension;
    return {CAstronomy::Elevation(at.latitude, body.declination, h),
            CAstronomy::Azimuth(at.latitude, body.declination, h),
            CAstronomy::NormalizeAngle(h + CAstronomy::kPi)};
}

// The order is day, month, year. The year has two digits' range, 0 to 99, and ReadInputs adds 2000
// to it.
bool ReadDate(const char* text, int& day, int& month, int& year)
{
    if (ReadThreeFields(text, '/', day, month, year) != 3)
        return false;
    return day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= 0 && year <= 99;
}

// Second 60 is let through, as a leap second has it; ReadInputs then counts it as a full minute.
bool ReadTime(const char* text, int& hour, int& minute, int& second)
{
    if (ReadThreeFields(text, ':', hour, minute, second) != 3)
        return false;
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 60;
}

// The hemisphere letter must suit the axis, so a latitude marked E is refused. Exactly 180 or 90
// degrees passes. On failure radians is left untouched.
bool ReadPosition(const char* text, bool longitude, double& radians)
{
    PositionText p;
    const bool read = longitude ? ParseLonText(text, p) : ParseLatText(text, p);
    if (!read || p.minutes >= 60.0f)
        return false;
    const char positive = longitude ? 'E' : 'N';
    const char negative = longitude ? 'W' : 'S';
    if (p.hemisphere != positive && p.hemisphere != negative)
        return false;
    const double degrees = p.SignedDegrees();
    if (std::fabs(degrees) > (longitude ? 180.0 : 90.0))
        return false;
    radians = degrees * kDeg;
    return true;
}

// A search text moved to count from a date shiftDays later than its own. An
// event not found stays 00:00:00; one that has fallen before the date too.
void CopyEventText(const char* from, int shiftDays, char* to)
{
    // With shiftDays 1, 26:30:00 becomes 1590 - 1440 = 150 minutes, or 02:30:00, while 10:00:00
    // would fall below zero and becomes 00:00:00. A negative shift, for a date before the searched
    // one, makes the hours grow instead.
    int fields[2] = {};
    if (shiftDays == 0 || ReadIntFields(from, ':', fields, 2) != 2 || (fields[0] == 0 && fields[1] == 0)) {
        std::snprintf(to, kEventTextChars, "%s", from);
        return;
    }
    CAstronomy::WriteEventText(std::max(0, fields[0] * 60 + fields[1] - shiftDays * kMinutesPerDay), to);
}

void WriteSunTexts(const SunEvents& events, char* riseText, char* setText)
{
    // Sun up all day is written as 00:00:00 to 24:00:00, and sun down all day as 00:00:00 twice,
    // so the two texts alone tell the cases apart.
    switch (events.kind) {
    case SunDay::UpAllDay:
        CAstronomy::WriteEventText(0, riseText);
        CAstronomy::WriteEventText(kMinutesPerDay, setText);
        return;
    case SunDay::DownAllDay:
        CAstronomy::WriteEventText(0, riseText);
        CAstronomy::WriteEventText(0, setText);
        return;
    case SunDay::RisesAndSets:
        break;
    }
    // SunRiseSet may give times outside the day, which are wrapped onto the clock here: a rise at
    // -1.5 hours is -90 minutes and shows as 22:30. C++ keeps the sign in %, hence the correction
    // for negative results.
    const auto clock = [](double hours) {
        const int minutes = CAstronomy::RoundedMinutes(hours) % kMinutesPerDay;
        return minutes < 0 ? minutes + kMinutesPerDay : minutes;
    };
    CAstronomy::WriteEventText(clock(events.rise), riseText);
    CAstronomy::WriteEventText(clock(events.set), setText);
}

}  // namespace

// Days counted so that 1 January 2000, 0 h UT, gives 734000 - 3500 + 30 + 1 - 730530 = 1. The
// truncations handle month lengths and leap years. hoursUt may be negative or beyond 24 and simply
// runs into the neighbouring day, which SunRiseSet and MoonSearch rely on.
double CAstronomy::DayNumber(double year, double month, double day, double hoursUt)
{
    return 367.0 * year - std::trunc(7.0 * (year + std::trunc((month + 9.0) / 12.0)) / 4.0) +
           std::trunc(275.0 * month / 9.0) + day - 730530.0 + hoursUt / 24.0;
}

// Brings an angle into the range from 0 up to but not including a full turn; -pi/2 becomes 3pi/2.
double CAstronomy::NormalizeAngle(double x)
{
    const double turns = x / kTwoPi;
    double angle = kTwoPi * (turns - std::trunc(turns));
    if (angle < 0.0)
        angle += kTwoPi;
    // A tiny negative angle plus a whole turn rounds to the turn itself.
    return angle >= kTwoPi ? 0.0 : angle;
}

double CAstronomy::SiderealAngle(double d, double longitude, double hoursUt)
{
    return NormalizeAngle((98.9818 + 0.985647352 * d + 15.0 * hoursUt) * kDeg + longitude);
}

// Solves the orbit in its own plane, with distances in units of the semi-major axis, and adds the
// perihelion to get the sun's ecliptic longitude. Its ecliptic latitude is taken as 0, which is
// why the conversion is shorter than FromEcliptic.
EquatorialPosition CAstronomy::SunEquatorial(double d)
{
    const double w = SunPerihelion(d);
    const double e = 0.016709 - 1.151E-9 * d;
    const double eccentric = EccentricAnomaly(SunMeanAnomaly(d), e);
    const double xv = std::cos(eccentric) - e;
    const double yv = std::sqrt(1.0 - e * e) * std::sin(eccentric);
    const double longitude = std::atan2(yv, xv) + w;
    const double obliquity = Obliquity(d);
    return {std::atan2(std::sin(longitude) * std::cos(obliquity), std::cos(longitude)),
            std::asin(std::sin(obliquity) * std::sin(longitude))};
}

// Follows the moon's mean orbit first, tilts it by node and inclination into ecliptic longitude
// and latitude, then adds the sun's disturbances before turning to the equator.
EquatorialPosition CAstronomy::MoonEquatorial(double d)
{
    const double node = NormalizeAngle((125.1228 - 0.0529538083 * d) * kDeg);
    const double inclination = 5.1454 * kDeg;
    const double w = NormalizeAngle((318.0634 + 0.1643573223 * d) * kDeg);
    const double a = 60.2666;
    const double e = 0.054900;
    const double m = NormalizeAngle((115.3654 + 13.0649929509 * d) * kDeg);
    const double ms = NormalizeAngle(SunMeanAnomaly(d));
    const double ws = NormalizeAngle(SunPerihelion(d));

    const double eccentric = EccentricAnomaly(m, e);
    const double xv = a * (std::cos(eccentric) - e);
    const double yv = a * std::sqrt(1.0 - e * e) * std::sin(eccentric);
    const double v = std::atan2(yv, xv);
    double r = std::sqrt(xv * xv + yv * yv);

    const double xh = r * (std::cos(node) * std::cos(v + w) -
                           std::sin(node) * std::sin(v + w) * std::cos(inclination));
    const double yh = r * (std::sin(node) * std::cos(v + w) +
                           std::cos(node) * std::sin(v + w) * std::cos(inclination));
    const double zh = r * std::sin(v + w) * std::sin(inclination);
    double lon = std::atan2(yh, xh);
    double lat = std::atan2(zh, std::sqrt(xh * xh + yh * yh));

    // The correction terms are built on the moon's mean longitude lm, its mean elongation from the
    // sun dm and its mean distance from the node f. Their coefficients are degrees, so each sum is
    // converted once at its end.
    const double lm = m + w + node;
    const double dm = lm - (ms + ws);
    const double f = lm - node;
    lon += (-1.274 * std::sin(m - 2 * dm) + 0.658 * std::sin(2 * dm) - 0.186 * std::sin(ms) -
            0.059 * std::sin(2 * m - 2 * dm) - 0.057 * std::sin(m - 2 * dm + ms) +
            0.053 * std::sin(m + 2 * dm) + 0.046 * std::sin(2 * dm - ms) +
            0.041 * std::sin(m - ms) - 0.035 * std::sin(dm) - 0.031 * std::sin(m + ms) -
            0.015 * std::sin(2 * f - 2 * dm) + 0.011 * std::sin(m - 4 * dm)) *
           kDeg;
    lat += (-0.173 * std::sin(f - 2 * dm) - 0.055 * std::sin(m - f - 2 * dm) -
            0.046 * std::sin(m + f - 2 * dm) + 0.033 * std::sin(f + 2 * dm) +
            0.017 * std::sin(2 * m + f)) *
           kDeg;
    r += -0.58 * std::cos(m - 2 * dm) - 0.46 * std::cos(2 * dm);

    return FromEcliptic(r * std::cos(lon) * std::cos(lat), r * std::sin(lon) * std::cos(lat),
                        r * std::sin(lat), Obliquity(d));
}

double CAstronomy::RiseHourAngle(double latitude, double declination)
{
    return std::acos(-std::tan(latitude) * std::tan(declination));
}

double CAstronomy::Elevation(double latitude, double declination, double hourAngle)
{
    // Rounding can push the sine a hair past 1 at the zenith or the nadir.
    const double s = std::sin(latitude) * std::sin(declination) +
                     std::cos(latitude) * std::cos(declination) * std::cos(hourAngle);
    return std::asin(std::clamp(s, -1.0, 1.0));
}

// Counted from north through east. atan2 alone counts from south, and adding pi moves the zero: at
// hour angle 0, latitude 50 and declination 0 it gives 0, so the result is pi, due south.
double CAstronomy::Azimuth(double latitude, double declination, double hourAngle)
{
    return std::atan2(std::sin(hourAngle), std::cos(hourAngle) * std::sin(latitude) -
                                               std::tan(declination) * std::cos(latitude)) +
           kPi;
}

bool CAstronomy::ReadInputs(const char* dateText, const char* timeText, const char* lonText,
                            const char* latText, AstroInputs& out)
{
    int day = 0;
    int month = 0;
    int year = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    // Parsing goes into a local copy, so out changes only when all four texts are valid.
    AstroInputs read;
    if (!ReadDate(dateText, day, month, year) || !ReadTime(timeText, hour, minute, second) ||
        !ReadPosition(lonText, true, read.longitude) || !ReadPosition(latText, false, read.latitude))
        return false;
    read.year = year + 2000.0;
    read.month = month;
    read.day = day;
    read.hours = hour + minute / 60.0 + second / 3600.0;
    out = read;
    return true;
}

SunEvents CAstronomy::SunRiseSet(double year, double month, double day, double longitude,
                                 double latitude, double windowStart)
{
    const double d0 = DayNumber(year, month, day, 0.0);
    const EquatorialPosition sun0 = SunEquatorial(d0);
    // k is where the sun transits, as a sidereal angle past 0 h UT; it has to
    // land inside the window, or west longitudes get the day before's times.
    const double start = windowStart / kRadToHours;
    const double k = start + NormalizeAngle(sun0.rightAscension - SiderealAngle(d0, longitude, 0.0) - start);

    SunEvents events;
    const double h0 = RiseHourAngle(latitude, sun0.declination);
    // No crossing means the sun stays on one side all day: above when latitude and declination
    // have the same sign, below when they differ.
    if (std::isnan(h0)) {
        const bool up = std::tan(latitude) * std::tan(sun0.declination) > 0.0;
        events.kind = up ? SunDay::UpAllDay : SunDay::DownAllDay;
        return events;
    }
    // First estimate, with the declination of 0 h UT. Each event is then worked out once more with
    // the declination at its own estimated time; the transit k is kept.
    events.rise = (k - h0) * kRadToHours;
    events.set = (k + h0) * kRadToHours;

    // Near the polar circles the refined declination may leave no crossing;
    // the first estimate stands then.
    const double hRise = RiseHourAngle(latitude, SunEquatorial(DayNumber(year, month, day, events.rise)).declination);
    if (!std::isnan(hRise))
        events.rise = (k - hRise) * kRadToHours;
    const double hSet = RiseHourAngle(latitude, SunEquatorial(DayNumber(year, month, day, events.set)).declination);
    if (!std::isnan(hSet))
        events.set = (k + hSet) * kRadToHours;
    return events;
}

HorizonPosition CAstronomy::SunAt(const AstroInputs& at)
{
    const double d = DayNumber(at.year, at.month, at.day, at.hours);
    return Observe(SunEquatorial(d), d, at);
}

HorizonPosition CAstronomy::MoonAt(const AstroInputs& at)
{
    const double d = DayNumber(at.year, at.month, at.day, at.hours);
    return Observe(MoonEquatorial(d), d, at);
}

// Adding 0.49 and not 0.5 sends an exact half minute down: 10.5 minutes become 10. floor keeps the
// same rule for negative times, where a plain cast would round towards zero.
int CAstronomy::RoundedMinutes(double hours)
{
    return static_cast<int>(std::floor(hours * 60.0 + 0.49));
}

void CAstronomy::WriteEventText(int minutes, char* text)
{
    // Two hour digits are all the text has room for.
    const auto bounded = static_cast<unsigned>(std::clamp(minutes, 0, 99 * 60 + 59));
    std::snprintf(text, kEventTextChars, "%02u:%02u:00", bounded / 60 % 100, bounded % 60);
}

bool CAstronomy::SunPosition(const char* dateText, const char* timeText, const char* lonText,
                             const char* latText, char* riseText, char* setText, double& azimuth,
                             double& elevation, double& hourAngle) const
{
    AstroInputs at;
    if (!ReadInputs(dateText, timeText, lonText, latText, at))
        return false;
    const HorizonPosition now = SunAt(at);
    azimuth = now.azimuth;
    elevation = now.elevation;
    hourAngle = now.hourAngle;
    WriteSunTexts(SunRiseSet(at.year, at.month, at.day, at.longitude, at.latitude), riseText, setText);
    return true;
}

// Gives the position for the new inputs and stores them for the next MoonSearch, but does not
// search itself. The rise and set texts are those of the last search, moved to the new date. If an
// input is invalid, neither the outputs nor the stored inputs change.
bool CAstronomy::MoonPosition(const char* dateText, const char* timeText, const char* lonText,
                              const char* latText, char* riseText, char* setText,
                              double& azimuth, double& elevation, double& hourAngle)
{
    AstroInputs at;
    if (!ReadInputs(dateText, timeText, lonText, latText, at))
        return false;
    const HorizonPosition now = MoonAt(at);
    azimuth = now.azimuth;
    elevation = now.elevation;
    hourAngle = now.hourAngle;
    std::lock_guard<std::mutex> hold(m_lock);
    m_year = at.year;
    m_month = at.month;
    m_day = at.day;
    m_time = at.hours;
    m_longitude = at.longitude;
    m_latitude = at.latitude;
    // Both day numbers are taken at 0 h, so the difference is whole days; rounding only removes
    // floating-point noise.
    const int shiftDays = static_cast<int>(std::lround(DayNumber(at.year, at.month, at.day, 0.0) - m_searchDay));
    CopyEventText(m_moonriseText, shiftDays, riseText);
    CopyEventText(m_moonsetText, shiftDays, setText);
    return true;
}

// Steps the moon's elevation forward from the stored time for just under 48 hours and notes the
// first rise and the first set. Times count from 0 h of the stored date, so an event after
// midnight has more than 24 hours: 26:30:00 is 02:30 the next day.
int CAstronomy::MoonSearch()
{
    AstroInputs at;
    {
        // Only the copy is made under the lock. The long calculation runs without it, so
        // MoonPosition need not wait for the search.
        std::lock_guard<std::mutex> hold(m_lock);
        at = {m_year, m_month, m_day, m_time, m_longitude, m_latitude};
    }
    const double start = at.hours;
    double before = MoonAt(at).elevation;
    int rise = 0;
    int set = 0;
    bool riseFound = false;
    bool setFound = false;
    for (int step = 1; step < kSearchSteps && !(riseFound && setFound); ++step) {
        at.hours = start + static_cast<double>(step) / kSearchStepsPerHour;
        const double after = MoonAt(at).elevation;
        // Linear within the ten-minute step; before is not 0 when it is used.
        const auto crossing = [&] {
            // Goes back from the step's end by the share of the step that lies after the crossing.
            // With before -1, after 3 and the step ending at 10:00, that is 3/4 of ten minutes, so
            // 9.875 hours or 592.5 minutes, written as 09:52.
            return RoundedMinutes(at.hours - std::fabs(after) * 10.0 /
                                                 (60.0 * (std::fabs(before) + std::fabs(after))));
        };
        // An elevation of exactly 0 counts as a crossing at the end of a step but not at the start
        // of the next, so one event is not found twice.
        if (!riseFound && before < 0.0 && after >= 0.0) {
            rise = crossing();
            riseFound = true;
        }
        if (!setFound && before > 0.0 && after <= 0.0) {
            set = crossing();
            setFound = true;
        }
        before = after;
    }
    // Texts and search day are stored under one lock so that they match. MoonPosition may have
    // stored another date meanwhile; the day kept here is the searched one, from which the shift
    // is counted. An event not found is written as 00:00:00.
    std::lock_guard<std::mutex> hold(m_lock);
    WriteEventText(rise, m_moonriseText);
    WriteEventText(set, m_moonsetText);
    m_searchDay = DayNumber(at.year, at.month, at.day, 0.0);
    return 0;
}
