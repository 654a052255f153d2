// The display fixture with everything the map, clock, date, heading and
// history screens read, handed to them as one model.
#pragma once

#include <cmath>
#include <string>

#include "astro/BodyPosition.h"
#include "astro/LocalTimeOffset.h"
#include "display/DisplayFixture.h"
#include "navigation/RouteList.h"
#include "support/FakeClock.h"

class ScreenFixture : public DisplayFixture {
protected:
    ScreenFixture() : sun(clock), moon(clock) { settings.SetUnits(0); }

    MainDisplayModel Model()
    {
        MainDisplayModel model{settings, gps, motion, trak, lowerScreens, nullptr, &alarms, &waypoints};
        model.oldTrak = &oldTrak;
        model.route = &route;
        model.sun = &sun;
        model.moon = &moon;
        model.timeOffset = &offset;
        model.clock = &clock;
        return model;
    }

    // An RMC at the given UTC time text (hhmmss) near Cambridge.
    void FeedRmc(const std::string& hhmmss, bool valid = true, double knots = 0.0, double course = 0.0)
    {
        char body[160];
        std::snprintf(body, sizeof body, "GPRMC,%s.000,%c,5212.3078,N,00007.1232,E,%.1f,%.1f,150626,,,A",
                      hhmmss.c_str(), valid ? 'A' : 'V', knots, course);
        Feed(body);
    }

    // Radians of the fix FeedRmc reports, and a point metres north and east of it.
    static constexpr double kLat = (52.0 + 12.3078 / 60.0) * kDegToRad;
    static constexpr double kLon = (7.1232 / 60.0) * kDegToRad;
    static double LatNorth(double metres) { return kLat + metres / 6378135.0; }
    static double LonEast(double metres) { return kLon + metres / (6378135.0 * std::cos(kLat)); }

    // A receiver without a time yet, and a device at 13:22:41 in Paris in
    // winter (12:22:41 UTC) with the offset taken from it.
    void ColdStart()
    {
        clock.SetLocal(2026, 12, 18, 13, 22, 41);
        clock.SetUtc(2026, 12, 18, 12, 22, 41);
        clock.SetZone(1, -60, "Central European Standard Time", 0, "Central European Summer Time", -60);
        offset.InitLocalTimeOffset(clock);
        Feed("GPRMC,,V,,,,,,,,,,N");
    }

    void SetBody(CBodyPosition& body, double azimuthDegrees, double elevationDegrees)
    {
        CBodyPosition::Angles a;
        a.azimuth = azimuthDegrees * 0.017453292519444445;
        a.elevation = elevationDegrees * 0.017453292519444445;
        body.SetAngles(a);
    }

    testsupport::FakeClock clock;
    CTrakStore oldTrak;
    CRouteList route;
    CBodyPosition sun;
    CBodyPosition moon;
    LocalTimeOffset offset;
};
