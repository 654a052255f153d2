// A waypoint as the Waypoint Set window shows it: degrees, minutes and
// hemisphere for each angle, the proximity in the user's distance unit.
#pragma once

#include <optional>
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
    // The angles the fields were preset from. The fields show them rounded, so
    // an angle whose fields still show it is kept whole rather than rebuilt.
    std::optional<double> presetLat;
    std::optional<double> presetLon;
};

// Degrees and minutes of each angle as the lists show them (minutes to the
// hundredth, carried into the degrees), "S" and "W" for negative angles; the
// angles become the presets.
void PositionToFields(double lat, double lon, WaypointFields& fields);
// The position as PositionToFields gives it; proximity times the distance factor.
WaypointFields FieldsFromWaypoint(const Waypoint& waypoint, double distFactor);
// Only the texts "S" and "W" turn an angle negative; an angle whose fields
// still show its preset is the preset. The proximity is divided
// by the distance factor, so it is kept in metres.
void PositionFromFields(const WaypointFields& fields, double distFactor, double& lat, double& lon,
                        double& proximity);
