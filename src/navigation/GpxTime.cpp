/*
 * Converts a track point's stored date and time to and from ISO 8601 text, and to seconds since
 * 1970. Reading a stored point goes through SplitPoint, which checks every part before anything is
 * formatted or counted. Parsing goes the other way: the fields are checked, the offset is taken
 * off a count of minutes since 1970, and the result is split back into a calendar date. No state
 * is kept between calls, and a false return leaves the caller's output as it was.
 */
#include "navigation/GpxTime.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Days from 1 Jan 1970 of a proleptic Gregorian date, and back; eras of 400
// years keep the arithmetic in whole numbers.
long long DaysFromCivil(long long y, int m, int d)
{
    // January and February count as months 10 and 11 of the year before, so a leap day ends its
    // year and shifts no later month.
    y -= m <= 2 ? 1 : 0;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    // With March as month 0, (153 * month + 2) / 5 gives the days before it: April gives 155 / 5 =
    // 31, May 308 / 5 = 61.
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(long long z, long long& y, int& m, int& d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. Day 1460, the leap day closing the first
    // four years, becomes 1459 and so stays in year 3.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

// Takes exactly count digits, no sign or blank. After a failure value may hold a partial number.
bool Digits(std::string_view text, std::size_t from, std::size_t count, int& value)
{
    if (from + count > text.size())
        return false;
    value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

int DaysInMonth(long long y, int m)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}

// The point's date and time split into their parts, checked.
bool SplitPoint(const TrakPoint& point, long long& year, int& month, int& day, int& hour, int& minute,
                double& second)
{
    const std::string_view date(point.date);
    int yy = 0;
    if (date.size() != 8 || date[2] != '/' || date[5] != '/' || !Digits(date, 0, 2, day) ||
        !Digits(date, 3, 2, month) || !Digits(date, 6, 2, yy))
        return false;
    // Receivers give two digits; the track files began in the 1990s.
    year = yy < 80 ? 2000 + yy : 1900 + yy;
    // The month is tested first because DaysInMonth indexes its table with it.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    const double t = point.time;
    // NaN would slip through both comparisons, and converting it to int below is undefined.
    if (!std::isfinite(t) || t < 0.0 || t >= 240000.0)
        return false;
    // 123456.5 splits into hour 12, minute 1234 % 100 = 34 and second 123456.5 - 120000 - 3400 =
    // 56.5.
    hour = static_cast<int>(t / 10000.0);
    minute = static_cast<int>(t / 100.0) % 100;
    second = t - hour * 10000.0 - minute * 100.0;
    return hour < 24 && minute < 60 && second >= 0.0 && second < 61.0;
}

}  // namespace

bool FormatGpxTime(const TrakPoint& point, std::string& out)
{
    long long year = 0;
    int month = 0, day = 0, hour = 0, minute = 0;
    double second = 0.0;
    if (!SplitPoint(point, year, month, day, hour, minute, second))
        return false;
    long long millis = std::llround(second * 1000.0);
    // A second of 60.9996 rounds to 61000; the cap holds it at 60.999.
    if (millis > 60999)
        millis = 60999;
    char text[96];
    if (millis % 1000 == 0)
        std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02lldZ", year, month, day, hour, minute,
                      millis / 1000);
    else
        std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02lld.%03lldZ", year, month, day, hour,
                      minute, millis / 1000, millis % 1000);
    out = text;
    return true;
}

bool ParseGpxTime(std::string_view text, TrakPoint& point)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The length test comes before the first direct index, so text[4] to text[16] exist when they
    // are read.
    if (!Digits(text, 0, 4, year) || text.size() < 19 || text[4] != '-' || !Digits(text, 5, 2, month) ||
        text[7] != '-' || !Digits(text, 8, 2, day) || (text[10] != 'T' && text[10] != 't' && text[10] != ' ') ||
        !Digits(text, 11, 2, hour) || text[13] != ':' || !Digits(text, 14, 2, minute) || text[16] != ':' ||
        !Digits(text, 17, 2, second))
        return false;
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 60)
        return false;
    std::size_t i = 19;
    double fraction = 0.0;
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        ++i;
        const std::size_t start = i;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10.0)
            fraction += (text[i] - '0') * scale;
        // A decimal point needs at least one digit after it.
        if (i == start)
            return false;
    }
    int offsetMinutes = 0;
    if (i < text.size() && (text[i] == 'Z' || text[i] == 'z')) {
        ++i;
    } else if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        const int sign = text[i] == '-' ? -1 : 1;
        int oh = 0, om = 0;
        if (!Digits(text, i + 1, 2, oh))
            return false;
        std::size_t at = i + 3;
        if (at < text.size() && text[at] == ':')
            ++at;
        if (!Digits(text, at, 2, om) || oh > 23 || om > 59)
            return false;
        // +09:30 and +0930 both give 570; -03:30 gives -210.
        offsetMinutes = sign * (oh * 60 + om);
        i = at + 2;
    }
    // Text without a zone arrives here with offset 0 and is taken as UTC; leftover characters are
    // refused.
    if (i != text.size())
        return false;

    // To UTC: local moment minus its offset.
    long long minutes = DaysFromCivil(year, month, day) * 1440 + hour * 60 + minute - offsetMinutes;
    // Rounds down before 1970 too: minute -1 gives day -1, leaving minute 1439 of that day, where
    // plain division would give day 0 and a negative remainder.
    const long long days = minutes >= 0 ? minutes / 1440 : -((-minutes + 1439) / 1440);
    minutes -= days * 1440;
    long long y = 0;
    int m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    if (y < 1980 || y > 2079)  // a two-digit year names one of these
        return false;
    // "dd/mm/yy" by hand: this runs for every point of a track.
    const int yy = static_cast<int>(y % 100);
    const char date[] = {static_cast<char>('0' + d / 10),  static_cast<char>('0' + d % 10),  '/',
                         static_cast<char>('0' + m / 10),  static_cast<char>('0' + m % 10),  '/',
                         static_cast<char>('0' + yy / 10), static_cast<char>('0' + yy % 10), '\0'};
    static_assert(sizeof date <= sizeof point.date);
    std::memcpy(point.date, date, sizeof date);
    // Minute 1170 of the day becomes 19 * 10000 + 30 * 100 = 193000. Offsets are whole minutes, so
    // the seconds are added unchanged.
    point.time = static_cast<double>(minutes / 60 * 10000 + minutes % 60 * 100) + second + fraction;
    return true;
}

bool PointSeconds(const TrakPoint& point, double& seconds)
{
    long long year = 0;
    int month = 0, day = 0, hour = 0, minute = 0;
    double second = 0.0;
    if (!SplitPoint(point, year, month, day, hour, minute, second))
        return false;
    // A leap second has no count of its own: second 60 equals second 0 of the next minute.
    seconds = static_cast<double>(DaysFromCivil(year, month, day)) * 86400.0 + hour * 3600.0 + minute * 60.0 + second;
    return true;
}
