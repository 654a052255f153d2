/*
 * Converts a waypoint's radians and metres into the degrees, minutes, hemisphere letters and
 * display-unit proximity that the user edits, and back again.
 */
#include "navigation/WaypointFields.h"

#include "navigation/PositionFormat.h"
#include "navigation/TrakStore.h"
#include "navigation/WaypointList.h"

namespace {

void Split(double radians, int& degrees, double& minutes, std::string& hemi, const char* positive,
           const char* negative)
{
    DegreesMinutes split;
    if (!SplitDegrees(radians, split))
        split = DegreesMinutes{};
    degrees = split.degrees;
    minutes = split.minutes;
    hemi = split.negative ? negative : positive;
}

double Angle(int degrees, double minutes, const std::string& hemi, const char* negative)
{
    // The sign applies to the whole sum and not to the degrees, so 0 degrees 30 minutes S still
    // gives -0.5 degrees, about -0.00873 rad.
    const double value = degrees + minutes / 60.0;
    return (hemi == negative ? -value : value) * kDegToRad;
}

}  // namespace

WaypointFields FieldsFromWaypoint(const Waypoint& waypoint, double distFactor)
{
    WaypointFields f;
    f.name = waypoint.name;
    f.abbrev = waypoint.abbrev;
    Split(waypoint.lat, f.latDegrees, f.latMinutes, f.latHemi, "N", "S");
    Split(waypoint.lon, f.lonDegrees, f.lonMinutes, f.lonHemi, "E", "W");
    f.proximity = waypoint.proximity * distFactor;
    return f;
}

void PositionFromFields(const WaypointFields& fields, double distFactor, double& lat, double& lon,
                        double& proximity)
{
    lat = Angle(fields.latDegrees, fields.latMinutes, fields.latHemi, "S");
    lon = Angle(fields.lonDegrees, fields.lonMinutes, fields.lonHemi, "W");
    // Dividing by a factor of zero would give no usable distance, so with a factor of zero or less
    // the figure is taken over unchanged.
    proximity = distFactor > 0.0 ? fields.proximity / distFactor : fields.proximity;
}
