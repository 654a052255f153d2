// The 24-hour sky clock of the upper screen: local time as three hands, the
// travel direction as a needle, the sun and the moon at their azimuth and
// elevation and ticks at their rise and set times.
#pragma once

#include "display/ScreenColours.h"
#include "platform/Surface.h"

struct MainDisplayModel;

// The point at radius r on the dial, at an angle clockwise from north.
platform::Point DialPoint(double radians, double r);

// A hand's three corners: base width w at distance d from the centre, the tip
// at distance t.
void HandCorners(double degrees, int width, double base, double tip, platform::Point out[3]);

// The rim angle of a time of day, in radians.
double ClockAngle(int hour, int minute);

void DrawClockScreen(platform::Surface& surface, const ScreenColours& colours, const MainDisplayModel& model,
                     bool homePressed, int padZone);
