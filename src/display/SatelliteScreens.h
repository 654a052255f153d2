// The receiver's view of the sky: the upper sky plot with the battery gauge and
// the lower signal bars, both from the first twelve satellite slots.
#pragma once

#include "display/ScreenColours.h"
#include "gps/GpsInterface.h"
#include "platform/PowerStatus.h"
#include "platform/Surface.h"

// 0 dB-Hz red, 50 yellow, 100 green, fading in between.
Colour SignalColour(int snr);

// Where a satellite's label centres on the sky plot.
platform::Point SkyPlotPosition(int elevation, int azimuth);

struct UpperSatellitesInput {
    const SatInfo* sats = nullptr;  // kShownSats slots
    const platform::PowerStatus* power = nullptr;  // null: no gauge reading
    bool homePressed = false;
    int padZone = 0;
};

void DrawUpperSatellites(platform::Surface& surface, const ScreenColours& colours, const UpperSatellitesInput& in);

void DrawLowerSatellites(platform::Surface& surface, const ScreenColours& colours, const SatInfo* sats,
                         bool fixValid, int pressedZone);
