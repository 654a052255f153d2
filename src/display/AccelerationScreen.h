// The upper Acceleration screen, a g-meter: a cross whose vertical arm carries
// the longitudinal acceleration (braking up, speeding up down) and whose
// horizontal arm the lateral one, with marks at the extremes since the reset.
#pragma once

#include "display/ScreenColours.h"
#include "platform/Surface.h"

// All in m/s².
struct AccelerationInput {
    double longitudinal = 0.0;  // positive while speeding up
    double lateral = 0.0;  // positive while turning right
    double maxLongitudinal = 0.0;
    double minLongitudinal = 0.0;
    double maxLateral = 0.0;
    double minLateral = 0.0;
    bool homePressed = false;
    int padZone = 0;
};

void DrawAccelerationScreen(platform::Surface& surface, const ScreenColours& colours, const AccelerationInput& in);
