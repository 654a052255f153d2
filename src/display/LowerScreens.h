// The renderer of the five lower screens and the state that belongs to them.
#pragma once

#include "display/ScreenColours.h"
#include "platform/Surface.h"

struct MainDisplayModel;

class CLowerScreens {
public:
    virtual ~CLowerScreens() = default;

    // Composes lower screen n (1..5) on the 240 x 100 surface.
    void Draw(int screen, platform::Surface& surface, const ScreenColours& colours,
              const MainDisplayModel& model) const;

    int m_pressedZone = 0;  // lower pad zone held (0 none, 1..4)
    int m_speedMode = 0;  // time scale of the speed graph, 0..4
    int m_altitudeMode = 0;  // time scale of the altitude graph, 0..4
};
