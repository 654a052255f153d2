// A waypoint as the Waypoint Set window shows it: degrees, minutes and
// hemisphere for each angle, the proximity in the user's distance unit.
#pragma once

#include <string>

struct Waypoint;

struct WaypointFields {
    std::string name;
    std::string abbrev;
    int latDegrees = 0;
    double latMinutes = 0.0;
    std::string latHemi;  // "N" or "S"
    int lonDegrees = 0;
    double lonMinutes = 0.0;
    std::string lonHemi;  // "E" or "W"
    double proximity = 0.0;  // display unit
};

// Degrees and minutes of each angle, "S" and "W" for negative angles;
// proximity times the distance factor.
WaypointFields FieldsFromWaypoint(const Waypoint& waypoint, double distFactor);
// Only the texts "S" and "W" turn an angle negative; the proximity is divided
// by the distance factor, so it is kept in metres.
void PositionFromFields(const WaypointFields& fields, double distFactor, double& lat, double& lon,
                        double& proximity);
