/*
 * Maps a lower screen number to the function that paints it, handing over the surface, the colours
 * and the held pad zone. The zone and the two graph time scales live in the object as public
 * state; drawing only reads them, so a change shows at the next draw.
 */
#include "display/LowerScreens.h"

#include "display/DateScreen.h"
#include "display/HeadingScreen.h"
#include "display/HistoryGraphs.h"
#include "display/MainDisplay.h"
#include "display/PressedFeedback.h"
#include "display/SatelliteScreens.h"
#include "gps/GpsInterface.h"

void CLowerScreens::Draw(int screen, platform::Surface& surface, const ScreenColours& colours,
                         const MainDisplayModel& model) const
{
    switch (screen) {
    case 1: {
        SatInfo sats[kShownSats];
        // The result of the satellite query also decides the colour of the bars.
        const bool fix = model.gps.GetSatellites(sats);
        DrawLowerSatellites(surface, colours, sats, fix, m_pressedZone);
        return;
    }
    case 2: DrawSpeedChart(surface, colours, model, m_speedMode, m_pressedZone); return;
    case 3: DrawAltitudeChart(surface, colours, model, m_altitudeMode, m_pressedZone); return;
    case 4: DrawDateScreen(surface, colours, model, m_pressedZone); return;
    case 5: DrawHeadingScreen(surface, colours, model, m_pressedZone); return;
    // A number outside 1..5 still clears the area, so no older picture stays behind.
    default:
        surface.FillRect({0, 0, 240, 100}, colours.background);
        DrawLowerPadHighlight(surface, m_pressedZone, colours.background);
        return;
    }
}
