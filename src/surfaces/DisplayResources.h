// The surfaces every screen composes on: upper 240 x 180, band 240 x 40,
// lower 240 x 100 logical pixels, placed on the panel by its layout (stacked
// to the 240 x 320 display at scale 1 unless told otherwise). Fonts are
// selected on the surfaces by name (the display's five Arial sizes).
#pragma once

#include "display/MainDisplay.h"
#include "display/PanelLayout.h"
#include "platform/qt/QtSurface.h"

class CDisplayResources {
public:
    CDisplayResources();
    virtual ~CDisplayResources() = default;

    DisplaySurfaces Surfaces() { return {m_upperSurface, m_bandSurface, m_lowerSurface}; }

    // The surfaces take the layout's scale, cleared: the screens must be
    // drawn again.
    void SetLayout(const PanelLayout& layout);
    const PanelLayout& Layout() const { return m_layout; }
    const platform::QtSurface& Area(int area) const;

    // The three areas composed into one picture of the panel, background black.
    QImage Compose() const;

    platform::QtSurface m_upperSurface;
    platform::QtSurface m_bandSurface;
    platform::QtSurface m_lowerSurface;

private:
    PanelLayout m_layout;
};
