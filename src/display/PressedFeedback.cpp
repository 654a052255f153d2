/*
 * Draws button cells and the dashed outlines of touch pad zones from fixed corner tables. A
 * highlight sets its own pen and background mode and leaves them set on the surface, but takes the
 * brush as it finds it: callers choose a filled or an open shape by the brush they set beforehand.
 */
#include "display/PressedFeedback.h"

namespace {

using platform::Point;

// The side zones are triangles and leave their fourth corner unused; kUpperPadCorners must match,
// or the polygon would run to (0, 0).
const Point kUpperPads[5][4] = {
    {{120, 0}, {160, 60}, {80, 60}, {}},
    {{240, 90}, {160, 130}, {160, 50}, {}},
    {{120, 180}, {160, 120}, {80, 120}, {}},
    {{0, 90}, {80, 130}, {80, 50}, {}},
    {{80, 60}, {160, 60}, {160, 120}, {80, 120}},
};
const int kUpperPadCorners[5] = {3, 3, 3, 3, 4};

const Point kLowerPads[4][3] = {
    {{120, 0}, {160, 50}, {80, 50}},
    {{240, 50}, {160, 100}, {160, 0}},
    {{120, 100}, {160, 50}, {80, 50}},
    {{0, 50}, {80, 100}, {80, 0}},
};

void DrawHighlight(platform::Surface& surface, const Point* corners, int count, Colour background)
{
    // Grey dashes with the gaps in the background colour.
    surface.SetPen({platform::PenStyle::Dashed, 1, Rgb(128, 128, 128)});
    surface.SetBackgroundColour(background);
    surface.SetBackgroundOpaque(true);
    surface.Polygon(corners, count);
}

}  // namespace

void DrawButtonCell(platform::Surface& surface, int x, int y, int iconBitmap, bool pressed, Colour fill)
{
    surface.FillRect({x, y, x + 40, y + 40}, fill);
    surface.DrawBitmap(pressed ? kBitmapFramePressed : kBitmapFrame, x + 1, y + 1);
    surface.DrawBitmap(iconBitmap, x + 5, y + 5);
}

void DrawUpperPadHighlight(platform::Surface& surface, int zone, Colour background)
{
    // Zones count from 1 and the tables from 0, so this test also guards the index.
    if (zone < 1 || zone > 5)
        return;
    DrawHighlight(surface, kUpperPads[zone - 1], kUpperPadCorners[zone - 1], background);
}

void DrawLowerPadHighlight(platform::Surface& surface, int zone, Colour background)
{
    if (zone < 1 || zone > 4)
        return;
    DrawHighlight(surface, kLowerPads[zone - 1], 3, background);
}
