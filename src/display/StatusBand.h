// The status band between the upper and the lower screen: the headlight
// button, a centre text (local time, speed or route distances) and the
// satellite button. Before each redraw the band's upkeep keeps the sun and
// moon current and switches the display between the day and night colours;
// the drawing itself only reads them.
#pragma once

#include "display/ScreenColours.h"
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

// The sun and moon brought to the receiver's moment (with a fix), and the
// day or night colours chosen by them (once the sun's rise and set are
// known). Without sky objects it keeps nothing.
void KeepSkyCurrent(CSettings& settings, const CGpsInterface& gps, const SkyModel* sky, const platform::Clock* clock);

// The band in the colours given. Without sky objects it draws as by day.
void DrawStatusBand(platform::Surface& surface, const ScreenColours& colours, const CSettings& settings,
                    const CGpsInterface& gps, const SkyModel* sky, const StatusBandInput& in);
// The band in the colours in use.
inline void DrawStatusBand(platform::Surface& surface, const CSettings& settings, const CGpsInterface& gps,
                           const SkyModel* sky, const StatusBandInput& in)
{
    DrawStatusBand(surface, ScreenColours::From(settings), settings, gps, sky, in);
}
