#include "logbook/DriveSummary.h"

#include <algorithm>
#include <cmath>

#include "navigation/TrakLine.h"

namespace logbook {

namespace {

constexpr double kEarthMetres = 6371008.8;  // mean radius
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;
// A .trk keeps six decimals of a radian, so a place on a pole or on the
// antimeridian may lie a hair beyond it.
constexpr double kAngleSlack = 1.0e-5;
constexpr double kLowestAltitude = -1000.0;
constexpr double kHighestAltitude = 18000.0;

bool TwoDigits(const char* text, int& value)
{
    if (text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9')
        return false;
    value = (text[0] - '0') * 10 + (text[1] - '0');
    return true;
}

// Days from 1970-01-01 to a civil date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(int year, int month, int day)
{
    year -= month <= 2 ? 1 : 0;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return static_cast<std::int64_t>(era) * 146097 + dayOfEra - 719468;
}

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Everything but the moment, which the caller works out anyway.
bool ValuesInRange(const TrakPoint& point)
{
    return std::isfinite(point.lat) && std::isfinite(point.lon) && std::fabs(point.lat) <= kHalfPi + kAngleSlack &&
           std::fabs(point.lon) <= kPi + kAngleSlack && point.speed >= 0.0 && point.speed <= kFastestMps;
}

}  // namespace

bool PointHasAltitude(const TrakPoint& point)
{
    return point.altitude >= kLowestAltitude && point.altitude <= kHighestAltitude;
}

bool PointMoment(const TrakPoint& point, double& secondsUtc)
{
    const char* d = point.date;
    int day = 0, month = 0, yy = 0;
    if (!TwoDigits(d, day) || d[2] != '/' || !TwoDigits(d + 3, month) || d[5] != '/' ||
        !TwoDigits(d + 6, yy) || d[8] != '\0')
        return false;
    const int year = yy >= 80 ? 1900 + yy : 2000 + yy;
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    const double t = point.time;
    if (!(t >= 0.0 && t < 240000.0))
        return false;
    const int whole = static_cast<int>(t);
    const int hours = whole / 10000;
    const int minutes = whole / 100 % 100;
    const double seconds = t - (whole - whole % 100);
    if (minutes > 59 || seconds >= 61.0)
        return false;
    secondsUtc = static_cast<double>(DaysFromCivil(year, month, day)) * 86400.0 + hours * 3600.0 +
                 minutes * 60.0 + seconds;
    return true;
}

bool PointInRange(const TrakPoint& point)
{
    double moment = 0.0;
    return ValuesInRange(point) && PointMoment(point, moment);
}

double GroundMetres(double lat1, double lon1, double lat2, double lon2)
{
    const double sinLat = std::sin((lat2 - lat1) / 2.0);
    const double sinLon = std::sin((lon2 - lon1) / 2.0);
    const double h = sinLat * sinLat + std::cos(lat1) * std::cos(lat2) * sinLon * sinLon;
    return 2.0 * kEarthMetres * std::asin(std::sqrt(std::min(1.0, h)));
}

// The longest run of rising moments that can be picked from the drive
// without reordering it, so that a single damaged time, or a receiver whose
// clock jumped back, loses the fewest points.
std::vector<double> TakenMoments(std::span<const TrakPoint> points)
{
    const std::size_t n = points.size();
    std::vector<double> moment(n, std::nan(""));
    for (std::size_t i = 0; i < n; ++i) {
        double m = 0.0;
        if (ValuesInRange(points[i]) && PointMoment(points[i], m))
            moment[i] = m;
    }
    // tails[k]: the point ending the best rising run of length k + 1 so far.
    std::vector<std::size_t> tails;
    std::vector<std::size_t> before(n, n);
    for (std::size_t i = 0; i < n; ++i) {
        if (std::isnan(moment[i]))
            continue;
        const auto at = std::lower_bound(tails.begin(), tails.end(), moment[i],
                                         [&](std::size_t t, double m) { return moment[t] < m; });
        before[i] = at == tails.begin() ? n : *(at - 1);
        if (at == tails.end())
            tails.push_back(i);
        else
            *at = i;
    }
    std::vector<double> kept(n, std::nan(""));
    for (std::size_t i = tails.empty() ? n : tails.back(); i != n; i = before[i])
        kept[i] = moment[i];
    return kept;
}

DriveSummary SummarisePoints(std::span<const TrakPoint> points)
{
    DriveSummary s;
    const std::vector<double> moments = TakenMoments(points);
    const TrakPoint* previous = nullptr;
    double previousMoment = 0.0;
    double firstMoment = 0.0;
    const TrakPoint* anchor = nullptr;  // the last place the distance counted
    double climbFrom = 0.0;
    bool climbKnown = false;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const TrakPoint& point = points[i];
        const double moment = moments[i];
        if (std::isnan(moment)) {
            ++s.leftOut;
            continue;
        }
        if (previous == nullptr) {
            firstMoment = moment;
            s.startLat = point.lat;
            s.startLon = point.lon;
            anchor = &point;
        } else {
            const double gap = moment - previousMoment;
            if (gap <= kLongestLegSeconds && previous->speed >= kMovingMps && point.speed >= kMovingMps)
                s.movingSeconds += gap;
            s.maxSpeedMps = std::max(s.maxSpeedMps, std::min(previous->speed, point.speed));
            const double away = GroundMetres(anchor->lat, anchor->lon, point.lat, point.lon);
            if (away >= kJitterMetres) {
                s.distanceMetres += away;
                anchor = &point;
            }
        }
        if (PointHasAltitude(point)) {
            if (!climbKnown) {
                climbFrom = point.altitude;
                climbKnown = true;
            } else if (point.altitude - climbFrom >= kClimbStepMetres) {
                s.climbMetres += point.altitude - climbFrom;
                climbFrom = point.altitude;
            } else if (climbFrom - point.altitude >= kClimbStepMetres) {
                s.descentMetres += climbFrom - point.altitude;
                climbFrom = point.altitude;
            }
        }
        previous = &point;
        previousMoment = moment;
        ++s.points;
    }
    if (previous != nullptr) {
        // Whole seconds: a logbook lists them so, and sums of them add up.
        s.startUtc = static_cast<std::int64_t>(std::floor(firstMoment));
        s.endUtc = static_cast<std::int64_t>(std::floor(previousMoment));
        s.endLat = previous->lat;
        s.endLon = previous->lon;
        s.movingSeconds = std::min(s.movingSeconds, s.DurationSeconds());
    }
    return s;
}

std::vector<TrakPoint> ReadDrivePoints(std::string_view text, int& unreadable)
{
    std::vector<TrakPoint> points;
    unreadable = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        TrakTokenReader reader(line);
        if (reader.AtEnd())
            continue;  // a blank line
        TrakPoint point;
        if (ReadTrakPoint(reader, point) && reader.AtEnd())
            points.push_back(point);
        else
            ++unreadable;
    }
    // The program writes the newest point first; a file written the other
    // way round (by hand, by another tool) is taken in its own order, told
    // by most of its steps, so that a clock that jumped cannot turn it.
    int rising = 0;
    double last = std::nan("");
    for (const TrakPoint& point : points) {
        double m = 0.0;
        if (!PointMoment(point, m))
            continue;
        if (!std::isnan(last))
            rising += m > last ? 1 : m < last ? -1 : 0;
        last = m;
    }
    if (rising <= 0)
        std::reverse(points.begin(), points.end());
    return points;
}

DriveSummary SummariseTrakText(std::string_view text)
{
    int unreadable = 0;
    const std::vector<TrakPoint> points = ReadDrivePoints(text, unreadable);
    DriveSummary s = SummarisePoints(points);
    s.unreadable = unreadable;
    return s;
}

}  // namespace logbook
