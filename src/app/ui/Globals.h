// The program's long-lived objects, constructed in this order after the
// platform services and destroyed in reverse, after every worker has ended.
#pragma once

#include "alarms/AlarmList.h"
#include "astro/Astronomy.h"
#include "astro/BodyPosition.h"
#include "astro/LocalTimeOffset.h"
#include "display/LowerScreens.h"
#include "gps/GpsInterface.h"
#include "motion/CarSetup.h"
#include "motion/MotionHistory.h"
#include "navigation/RouteList.h"
#include "navigation/RouteProgress.h"
#include "navigation/TrakStore.h"
#include "navigation/WaypointList.h"
#include "settings/ColourSet.h"
#include "settings/Settings.h"

struct CGlobals {
    CGlobals(platform::SerialPortOpener& ports, platform::WindowTable& windows, const platform::Clock& clock);
    CGlobals(const CGlobals&) = delete;
    CGlobals& operator=(const CGlobals&) = delete;

    CGpsInterface gps;
    CColourSet daySet;
    CColourSet nightSet;
    CSettings settings;
    CAlarmList alarms;
    CWaypointList waypoints;
    CRouteList route;
    CCarSetup carSetup;
    CTrakStore oldTrak;
    LocalTimeOffset timeOffset;  // holds the time-zone name
    CMotionHistory motion;
    CTrakStore presentTrak;
    CAstronomy astronomy;
    CRouteProgress routeProgress;
    CLowerScreens lowerScreens;
    CBodyPosition sun;
    CBodyPosition moon;
};
