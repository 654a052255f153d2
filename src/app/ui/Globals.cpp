#include "app/ui/Globals.h"

CTrakStore* g_presentTrak = nullptr;
CTrakStore* g_oldTrak = nullptr;
CWaypointList* g_waypoints = nullptr;
CRouteList* g_route = nullptr;
CRouteProgress* g_routeProgress = nullptr;

// The GPS interface is given the settings before they are constructed; it
// keeps the reference and reads them only once its worker runs.
CGlobals::CGlobals(platform::SerialPortOpener& ports, platform::WindowTable& windows, const platform::Clock& clock)
    : gps(ports, settings, windows), settings(daySet, nightSet), motion(settings), sun(clock), moon(clock)
{
    g_presentTrak = &presentTrak;
    g_oldTrak = &oldTrak;
    g_waypoints = &waypoints;
    g_route = &route;
    g_routeProgress = &routeProgress;
}

CGlobals::~CGlobals()
{
    g_presentTrak = nullptr;
    g_oldTrak = nullptr;
    g_waypoints = nullptr;
    g_route = nullptr;
    g_routeProgress = nullptr;
}
