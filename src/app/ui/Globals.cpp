#include "app/ui/Globals.h"

CTrakStore* g_presentTrak = nullptr;
CTrakStore* g_oldTrak = nullptr;

// The GPS interface is given the settings before they are constructed; it
// keeps the reference and reads them only once its worker runs.
CGlobals::CGlobals(platform::SerialPortOpener& ports, platform::WindowTable& windows)
    : gps(ports, settings, windows), settings(daySet, nightSet), motion(settings)
{
    g_presentTrak = &presentTrak;
    g_oldTrak = &oldTrak;
}

CGlobals::~CGlobals()
{
    g_presentTrak = nullptr;
    g_oldTrak = nullptr;
}
