// What a driver's logbook says of one kept drive: when, where, how far, how
// long and how fast, worked out from the drive's points alone.
//
// The rules (the README's logbook section says them in a driver's words):
// - A point is taken when every value lies in the range the receiver's own
//   sentences are held to, and when it comes later than the point before it
//   (UTC date and time); the others are left out and counted.
// - Distance grows only once the car has left a circle of kJitterMetres
//   around the last place counted: a standing receiver's wander stays inside
//   it, a moving car leaves it every second or two.
// - A leg (two taken points in a row) is moving time when the speeds at both
//   its ends reach kMovingMps and the gap between them is at most
//   kLongestLegSeconds; every other second of the drive is stopped time.
// - The top speed is the highest speed two taken points in a row both reach,
//   so a single damaged point cannot set it.
// - Altitude gained and lost count steps of at least kClimbStepMetres from
//   the last altitude counted; points without an altitude are passed over.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "navigation/TrakStore.h"

namespace logbook {

inline constexpr double kJitterMetres = 15.0;
inline constexpr double kMovingMps = 1.0;  // 3.6 km/h, a walk
inline constexpr double kLongestLegSeconds = 120.0;
inline constexpr double kClimbStepMetres = 5.0;
// The fastest speed a sentence may carry (1000 knots), as the parser holds it.
inline constexpr double kFastestMps = 1000.0 * 1852.0 / 3600.0;

struct DriveSummary {
    int points = 0;  // taken
    int leftOut = 0;  // read, but out of range or out of time order
    int unreadable = 0;  // lines that are no point at all
    // Seconds since 1970-01-01 UTC of the first and last taken point.
    std::int64_t startUtc = 0;
    std::int64_t endUtc = 0;
    double startLat = 0.0, startLon = 0.0;  // radians
    double endLat = 0.0, endLon = 0.0;
    double distanceMetres = 0.0;
    double movingSeconds = 0.0;
    double maxSpeedMps = 0.0;
    double climbMetres = 0.0;
    double descentMetres = 0.0;

    bool Empty() const { return points == 0; }
    double DurationSeconds() const { return static_cast<double>(endUtc - startUtc); }
    double StoppedSeconds() const { return DurationSeconds() - movingSeconds; }
    double AverageMovingMps() const { return movingSeconds > 0.0 ? distanceMetres / movingSeconds : 0.0; }
};

// Seconds since 1970-01-01 UTC of a point's date ("dd/mm/yy") and time
// (hhmmss.sss); false when either is no real moment. Years 80..99 are 19yy.
bool PointMoment(const TrakPoint& point, double& secondsUtc);

// Whether every value of the point lies where a fix can be.
bool PointInRange(const TrakPoint& point);

// Metres between two places on the mean Earth sphere (radians).
double GroundMetres(double lat1, double lon1, double lat2, double lon2);

// Whether the point carries an altitude one can believe.
bool PointHasAltitude(const TrakPoint& point);

// Each point's moment (PointMoment) when the drive takes it, NaN when it is
// left out: out of range, or off the longest run of the drive's points that
// lies in time order (points in the order they were driven).
std::vector<double> TakenMoments(std::span<const TrakPoint> points);

// points: in the order they were driven (oldest first).
DriveSummary SummarisePoints(std::span<const TrakPoint> points);

// Every line of a ".trk" text that reads as a point, in the order driven;
// unreadable counts the lines that do not.
std::vector<TrakPoint> ReadDrivePoints(std::string_view text, int& unreadable);

// A ".trk" text, newest point first as the program writes it: every line that
// reads as a point is taken, whatever lies between (a cut or damaged line is
// counted as unreadable, not the end of the drive).
DriveSummary SummariseTrakText(std::string_view text);

}  // namespace logbook
