// The moving map of the upper screen: north up around the newest fix, both
// Traks as dots, the route, the waypoints, the proximity alarms, range rings
// and the position texts, at 2^zoom metres per pixel.
#pragma once

#include "display/ScreenColours.h"
#include "navigation/TrakStore.h"
#include "platform/Surface.h"

struct MainDisplayModel;

class CMapScreen {
public:
    explicit CMapScreen(float zoom);
    virtual ~CMapScreen() = default;

    void Draw(platform::Surface& surface, const ScreenColours& colours, const MainDisplayModel& model,
              bool homePressed, int padZone) const;

    // A point of the projection inside the 240 x 180 view around the centre.
    bool InView(const PlanePoint& p) const;
    platform::Point ToScreen(const PlanePoint& p) const;
    // Stored points the visible-point walk steps over at once: at coarse
    // scales many fixes fall on one pixel.
    int TrakStep() const;

    double m_metresPerPixel;

private:
    void DrawRings(platform::Surface& surface, const ScreenColours& colours, const CSettings& settings) const;
    void DrawTrak(platform::Surface& surface, CTrakStore& trak, Colour colour) const;
};

// The range label's text: the outer ring's radius in display units.
void FormatRingLabel(double distance, char* out, int size);
