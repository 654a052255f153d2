// A patch of ground around a base position, laid out in metres north and east,
// for the navigation tests: radians for route points and waypoints, and fixes
// fed into a track store as the GPS store's position texts.
#pragma once

class CTrakStore;

namespace testsupport {

class DrivePlane {
public:
    DrivePlane(double baseLatDegrees, double baseLonDegrees);

    double Lat(double north) const;  // radians
    double Lon(double east) const;  // radians

    // Appends a fix at (north, east) to the store, as the main display does on
    // each RMC sentence. Positions are rounded as the texts round them (0.2 m).
    void AddFix(CTrakStore& trak, double north, double east, double speed, double course,
                double time) const;

private:
    double m_latRad;
    double m_lonRad;
    double m_northScale;  // metres per radian of latitude
    double m_eastScale;  // metres per radian of longitude
};

}  // namespace testsupport
