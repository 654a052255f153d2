/*
 * Finds the numbered lower screen and has it draw, passing along this object's pad and graph
 * state.
 */
#include "display/LowerScreens.h"

#include "display/Screens.h"

void CLowerScreens::Draw(int screen, platform::Surface& surface, const ScreenColours& colours,
                         const MainDisplayModel& model) const
{
    LowerScreenOf(screen).draw({surface, colours, model, *this});
}
