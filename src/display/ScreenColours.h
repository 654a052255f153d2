// The seven element colours of the set in use, taken once per drawing so that
// a screen never mixes the day and the night set.
#pragma once

#include "settings/Settings.h"

struct ScreenColours {
    Colour background;
    Colour lines;
    Colour text;
    Colour ticks;
    Colour graphs;
    Colour hands1;
    Colour hands2;

    bool operator==(const ScreenColours&) const = default;

    static ScreenColours From(const CSettings& settings)
    {
        return {settings.GetBackgroundColour(), settings.GetLinesColour(), settings.GetTextColour(),
                settings.GetTicksColour(),      settings.GetGraphsColour(), settings.GetHands1Colour(),
                settings.GetHands2Colour()};
    }
};
