#include "display/LowerScreens.h"

#include "display/PressedFeedback.h"
#include "display/SatelliteScreens.h"
#include "gps/GpsInterface.h"

void CLowerScreens::Draw(int screen, platform::Surface& surface, const ScreenColours& colours,
                         const CGpsInterface& gps) const
{
    switch (screen) {
    case 1: {
        SatInfo sats[kShownSats];
        const bool fix = gps.GetSatellites(sats);
        DrawLowerSatellites(surface, colours, sats, fix, m_pressedZone);
        return;
    }
    default:
        // Speed, Altitude, Date and Heading show their background until drawn.
        surface.FillRect({0, 0, 240, 100}, colours.background);
        DrawLowerPadHighlight(surface, m_pressedZone, colours.background);
        return;
    }
}
