#include "app/ui/Globals.h"

// The GPS interface is given the settings before they are constructed; it
// keeps the reference and reads them only once its worker runs.
CGlobals::CGlobals(platform::SerialPortOpener& ports, platform::WindowTable& windows, const platform::Clock& clock)
    : gps(ports, settings, windows), settings(daySet, nightSet), motion(settings), sun(clock), moon(clock)
{
}
