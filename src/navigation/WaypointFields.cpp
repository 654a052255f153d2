/*
 * Turns angles in radians into degrees, minutes and a hemisphere letter, and back.
 * PositionToFields also stores the exact angles as presets; PositionFromFields puts them through
 * the same Split again, so equal results show that the fields still stand for the preset. Edited
 * fields are rebuilt from their own numbers.
 */
#include "navigation/WaypointFields.h"

#include <cmath>

#include "navigation/PositionFormat.h"
#include "navigation/TrakStore.h"
#include "navigation/WaypointList.h"

namespace {

void Split(double radians, int& degrees, double& minutes, std::string& hemi, const char* positive,
           const char* negative)
{
    DegreesMinutes split;
    // The result is reset when the angle cannot be split, so nothing half filled reaches the
    // fields.
    if (!SplitShownDegrees(radians, split))
        split = DegreesMinutes{};
    degrees = split.degrees;
    minutes = split.minutes;
    hemi = split.negative ? negative : positive;
}

double Angle(int degrees, double minutes, const std::string& hemi, const std::optional<double>& preset,
             const char* positive, const char* negative)
{
    if (preset && std::isfinite(*preset)) {
        int shownDegrees = 0;
        double shownMinutes = 0.0;
        std::string shownHemi;
        Split(*preset, shownDegrees, shownMinutes, shownHemi, positive, negative);
        // A preset of 51.5083 degrees is 30.498 minutes, shown as 30.50; unchanged fields give
        // back 51.5083, where a rebuild would give 51.50833.
        if (shownDegrees == degrees && std::fabs(shownMinutes - minutes) < 1e-9 && shownHemi == hemi)
            return *preset;
    }
    const double value = degrees + minutes / 60.0;
    return (hemi == negative ? -value : value) * kDegToRad;
}

}  // namespace

void PositionToFields(double lat, double lon, WaypointFields& fields)
{
    Split(lat, fields.latDegrees, fields.latMinutes, fields.latHemi, "N", "S");
    Split(lon, fields.lonDegrees, fields.lonMinutes, fields.lonHemi, "E", "W");
    fields.presetLat = lat;
    fields.presetLon = lon;
}

WaypointFields FieldsFromWaypoint(const Waypoint& waypoint, double distFactor)
{
    WaypointFields f;
    f.name = waypoint.name;
    f.abbrev = waypoint.abbrev;
    PositionToFields(waypoint.lat, waypoint.lon, f);
    f.proximity = waypoint.proximity * distFactor;
    return f;
}

void PositionFromFields(const WaypointFields& fields, double distFactor, double& lat, double& lon,
                        double& proximity)
{
    lat = Angle(fields.latDegrees, fields.latMinutes, fields.latHemi, fields.presetLat, "N", "S");
    lon = Angle(fields.lonDegrees, fields.lonMinutes, fields.lonHemi, fields.presetLon, "E", "W");
    // The test keeps a zero factor out of the division; the proximity then passes through
    // unconverted.
    proximity = distFactor > 0.0 ? fields.proximity / distFactor : fields.proximity;
}
