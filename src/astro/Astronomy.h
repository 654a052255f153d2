// Positions, rises and sets of the sun and the moon from the receiver's texts:
// low-precision mean orbital elements, no parallax, no refraction. One shared
// instance also carries the inputs and the results of the moon search, which a
// low-priority thread runs beside the drawing thread.
#pragma once

#include <mutex>

inline constexpr int kEventTextChars = 9;  // "hh:mm:00" and its terminator

// Year, month, day, UT and position as the calculations take them.
struct AstroInputs {
    double year = 2000.0;  // four digits
    double month = 1.0;
    double day = 1.0;
    double hours = 0.0;  // UT
    double longitude = 0.0;  // radians, east positive
    double latitude = 0.0;  // radians, north positive
};

struct EquatorialPosition {
    double rightAscension = 0.0;
    double declination = 0.0;
};

struct HorizonPosition {
    double elevation = 0.0;
    double azimuth = 0.0;  // clockwise from north
    double hourAngle = 0.0;  // in [0, 2pi), 0 at the lower transit
};

enum class SunDay { RisesAndSets, UpAllDay, DownAllDay };

// Hours of rise and set counted from 0 h UT of the date; they may fall
// outside 0..24. Only meaningful for RisesAndSets.
struct SunEvents {
    SunDay kind = SunDay::RisesAndSets;
    double rise = 0.0;
    double set = 0.0;
};

class CAstronomy {
public:
    // Computed from one pi so that every conversion agrees with the others.
    static constexpr double kPi = 3.14159265;
    static constexpr double kDegToRad = kPi / 180.0;
    static constexpr double kRadToHours = 12.0 / kPi;
    static constexpr double kTwoPi = 2.0 * kPi;

    CAstronomy() = default;
    CAstronomy(const CAstronomy&) = delete;
    CAstronomy& operator=(const CAstronomy&) = delete;

    static double DayNumber(double year, double month, double day, double hoursUt);
    static double NormalizeAngle(double x);
    static double SiderealAngle(double d, double longitude, double hoursUt);
    static EquatorialPosition SunEquatorial(double d);
    static EquatorialPosition MoonEquatorial(double d);
    // Not a number where the body stays above or below the horizon all day.
    static double RiseHourAngle(double latitude, double declination);
    static double Elevation(double latitude, double declination, double hourAngle);
    static double Azimuth(double latitude, double declination, double hourAngle);

    // Reads the receiver's date (dd/mm/yy), UT time (hh:mm:ss) and position
    // texts. False, with out unchanged, when any of them is not of its shape.
    static bool ReadInputs(const char* dateText, const char* timeText, const char* lonText,
                           const char* latText, AstroInputs& out);

    // The sun's rise and set around the transit that falls in the window of
    // 24 hours starting windowStart hours after 0 h UT of the date.
    static SunEvents SunRiseSet(double year, double month, double day, double longitude,
                                double latitude, double windowStart = 0.0);

    // Where the body stands at the moment of the inputs.
    static HorizonPosition SunAt(const AstroInputs& at);
    static HorizonPosition MoonAt(const AstroInputs& at);

    // Minutes of the day from hours, the minute rounded the way the event texts
    // round it; a rounding up to 60 carries into the hour.
    static int RoundedMinutes(double hours);
    // "hh:mm:00" from minutes since 0 h; the hours may exceed 24.
    static void WriteEventText(int minutes, char* text);

    // The sun now and its rise and set of the UT date, written as the UT clock
    // times they fall at; the date's transit decides which rise and set those
    // are. Up all day: 00:00:00 and 24:00:00; down all day: 00:00:00 twice.
    // False, with nothing written, when a text does not scan.
    bool SunPosition(const char* dateText, const char* timeText, const char* lonText,
                     const char* latText, char* riseText, char* setText, double& azimuth,
                     double& elevation, double& hourAngle) const;
    // The moon now; keeps the inputs for the next search and hands out the
    // rise and set texts the last search wrote (empty before the first),
    // counted from 0 h UT of this date even when the search ran on another.
    bool MoonPosition(const char* dateText, const char* timeText, const char* lonText,
                      const char* latText, char* riseText, char* setText, double& azimuth,
                      double& elevation, double& hourAngle);

    // The search: the next moonrise and moonset within 48 hours of the kept
    // moment, in hours from 0 h UT of its date (00:00:00 when not found).
    int MoonSearch();

    // Updates left before the next search; below 0 at start.
    int SearchCountdown() const { return m_searchCountdown; }
    void SetSearchCountdown(int updates) { m_searchCountdown = updates; }

private:
    // The search's inputs and texts are guarded by m_lock: the search thread
    // reads and writes them while the drawing thread copies them.
    double m_year = 2000.0;
    double m_month = 1.0;
    double m_day = 1.0;
    double m_time = 0.0;
    double m_longitude = 0.0;
    double m_latitude = 0.0;
    int m_searchCountdown = -1;
    char m_moonriseText[kEventTextChars] = "";
    char m_moonsetText[kEventTextChars] = "";
    double m_searchDay = 0.0;  // day number of 0 h UT of the date the texts count from
    mutable std::mutex m_lock;
};
