// The status band between the upper and the lower screen: the headlight
// button, a centre text (local time, speed or route distances) and the
// satellite button. Its redraw is also where the sun and moon are kept current
// and where the display switches between the day and the night colours.
#pragma once

#include "display/Screens.h"
#include "platform/Surface.h"

class CAstronomy;
class CBodyPosition;
class CGpsInterface;
class CMoonSearch;
class CSettings;
struct LocalTimeOffset;
namespace platform {
class Clock;
}

// The sky objects the band keeps current.
struct SkyModel {
    CAstronomy& astronomy;
    CMoonSearch& moonSearch;
    CBodyPosition& sun;
    CBodyPosition& moon;
    const LocalTimeOffset& offset;
};

struct StatusBandInput {
    int mode = BandMode::LocalTime;
    bool lightsPressed = false;
    bool lockPressed = false;
    double speed = 0.0;  // current speed, display units
    double distToNext = 0.0;  // metres
    double distFromPrev = 0.0;  // metres
    const platform::Clock* clock = nullptr;  // for a time the receiver has not given; none: the device's
    // A short notice for the driver (a full disk) along the band's top edge;
    // null for none.
    const char* notice = nullptr;
};

// How a route distance is written: two decimals below 10, one below 100,
// none from there on.
void FormatBandDistance(double distance, char* text, int size);

// Without sky objects the band draws as by day and keeps nothing current.
void DrawStatusBand(platform::Surface& surface, CSettings& settings, const CGpsInterface& gps, const SkyModel* sky,
                    const StatusBandInput& in);
