// Where the three areas go on a panel of any size. The screens draw in the
// logical pixels of the 240 x 320 display; a panel shows them at one scale
// for x and y, as large as they fit: stacked on a panel taller than wide,
// and on a wider one the upper area on the left with the band over the lower
// area on its right. What the areas leave of the panel is background.
#pragma once

// A rectangle of panel pixels; right and bottom exclusive.
struct PanelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool Holds(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    bool operator==(const PanelBox&) const = default;
};

// Areas in the order of the display's surfaces: upper, band, lower.
inline constexpr int kPanelAreas = 3;
// Each area's size in logical pixels, and its place on the 240 x 320 display.
inline constexpr PanelBox kLogicalAreas[kPanelAreas] = {{0, 0, 240, 180}, {0, 180, 240, 40}, {0, 220, 240, 100}};

struct PanelLayout {
    int width = 240;  // the panel
    int height = 320;
    double scale = 1.0;  // panel pixels per logical pixel
    bool sideBySide = false;  // the landscape arrangement
    PanelBox areas[kPanelAreas] = {{0, 0, 240, 180}, {0, 180, 240, 40}, {0, 220, 240, 100}};

    bool operator==(const PanelLayout&) const = default;
};

// The arrangement for a panel of that size (at least 1 x 1).
PanelLayout LayOutPanel(int width, int height);

// A panel point on an area: which one (0..2, -1 for none) and where in its
// logical pixels.
struct AreaPoint {
    int area = -1;
    int x = 0;
    int y = 0;
};
AreaPoint PanelToArea(const PanelLayout& layout, int x, int y);

// The point on the 240 x 320 display that the taps and pads are laid out on;
// (-1, -1), on no zone, for a point outside the areas.
void PanelToDisplay(const PanelLayout& layout, int x, int y, int& displayX, int& displayY);

// Panel and window sizes the options take, in pixels a side.
inline constexpr int kMinPanelSide = 120;
inline constexpr int kMaxPanelSide = 8192;
// "WxH" (800x480) with both sides in that range; false for anything else.
bool ReadPanelSize(const char* text, int& width, int& height);
