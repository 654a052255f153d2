// The surfaces every screen composes on: upper 240 x 180, band 240 x 40,
// lower 240 x 100, stacked to the full display. Fonts are selected on the
// surfaces by name (the display's five Arial sizes).
#pragma once

#include "display/MainDisplay.h"
#include "platform/qt/QtSurface.h"

class CDisplayResources {
public:
    CDisplayResources();
    virtual ~CDisplayResources() = default;

    DisplaySurfaces Surfaces() { return {m_upperSurface, m_bandSurface, m_lowerSurface}; }

    // The three areas composed into one 240 x 320 picture.
    QImage Compose() const;

    platform::QtSurface m_upperSurface;
    platform::QtSurface m_bandSurface;
    platform::QtSurface m_lowerSurface;
};
