// The lower strip charts of the present Trak: speed and altitude, newest at
// the right edge, one column per plotted point, every 2^mode-th point.
#pragma once

#include "display/ScreenColours.h"
#include "platform/Surface.h"

struct MainDisplayModel;

// Pixels between the vertical time lines of a mode, and whether they are solid.
struct TimeGrid {
    int spacing;
    bool solid;
};
TimeGrid HistoryTimeGrid(int mode);

void DrawSpeedChart(platform::Surface& surface, const ScreenColours& colours, const MainDisplayModel& model,
                    int mode, int pressedZone);
void DrawAltitudeChart(platform::Surface& surface, const ScreenColours& colours, const MainDisplayModel& model,
                       int mode, int pressedZone);
