// The lower Heading screen: a compass tape one pixel per degree centred on
// the travel direction, over a sky and a ground that brighten with the sun,
// with the sun, the moon and the waypoints at their bearings.
#pragma once

#include "display/ScreenColours.h"
#include "platform/Surface.h"

struct MainDisplayModel;

// Sky and ground for the sun's elevation in radians.
struct SkyGround {
    Colour sky;
    Colour ground;
};
SkyGround HeadingSkyGround(double sunElevation);

// Where a compass letter at the given bearing centres on the tape for a
// heading, or -1 when it is off the tape.
int CompassLetterX(int bearing, int heading);

void DrawHeadingScreen(platform::Surface& surface, const ScreenColours& colours, const MainDisplayModel& model,
                       int pressedZone);
