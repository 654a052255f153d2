// The receiver's view of the sky: the upper sky plot with the battery gauge and
// the lower signal bars of twelve satellites. With every satellite system the
// plot shows the whole table and each label begins with its system's letter.
#pragma once

#include "display/ScreenColours.h"
#include "gps/GpsInterface.h"
#include "platform/PowerStatus.h"
#include "platform/Surface.h"

// 0 dB-Hz red, 50 yellow, 100 green, fading in between.
Colour SignalColour(int snr);

// Where a satellite's label centres on the sky plot.
platform::Point SkyPlotPosition(int elevation, int azimuth);

// A satellite's label: its number in two digits (a third is cut off), after
// its system's letter when it has one.
void SatelliteLabel(const SatInfo& sat, char (&label)[8]);

struct UpperSatellitesInput {
    const SatInfo* sats = nullptr;
    int satCount = kShownSats;  // slots in sats, at most kSatSlots
    const platform::PowerStatus* power = nullptr;  // null: no gauge reading
    bool homePressed = false;
    int padZone = 0;
};

void DrawUpperSatellites(platform::Surface& surface, const ScreenColours& colours, const UpperSatellitesInput& in);

void DrawLowerSatellites(platform::Surface& surface, const ScreenColours& colours, const SatInfo* sats,
                         bool fixValid, int pressedZone);
