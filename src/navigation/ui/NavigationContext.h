// What the Trak, Waypoints and Route windows work on.
#pragma once

class CAlarmList;
class CRouteList;
class CSettings;
class CTrakStore;
class CWaypointList;
namespace platform {
class Ui;
}

struct NavigationContext {
    CSettings& settings;
    platform::Ui& ui;
    CTrakStore& presentTrak;
    CTrakStore& oldTrak;
    CWaypointList& waypoints;
    CRouteList& route;
    CAlarmList& alarms;
};
