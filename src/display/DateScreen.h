// The lower Date screen: today's local date, the sun's and the moon's rise
// and set times, azimuths and elevations, and the time zone.
#pragma once

#include "display/ScreenColours.h"
#include "platform/Surface.h"

struct MainDisplayModel;

void DrawDateScreen(platform::Surface& surface, const ScreenColours& colours, const MainDisplayModel& model,
                    int pressedZone);
