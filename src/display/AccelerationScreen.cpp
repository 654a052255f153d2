/*
 * Paints the g-meter back to front in one pass and keeps nothing between calls: background, home
 * button, white cross, bars, extreme marks, pad highlight. Each bar grows outwards from the
 * central square, columns 110..130 and rows 80..100. The marks use the same edges and the same
 * Scaled conversion, so a mark lines up with the bar end of that extreme.
 */
#include "display/AccelerationScreen.h"

#include "display/PressedFeedback.h"
#include "display/ScreenMath.h"

using platform::PenStyle;
using platform::Point;

namespace {

// Pixels per m/s², truncated towards zero.
int Scaled(double a)
{
    return TruncateToInt(8.0 * a);
}

const Point kCross[] = {{132, 78}, {210, 78}, {210, 102}, {132, 102}, {132, 179}, {108, 179}, {108, 102},
                        {30, 102}, {30, 78},  {108, 78},  {108, 0},   {132, 0},   {132, 78}};

}  // namespace

void DrawAccelerationScreen(platform::Surface& surface, const ScreenColours& colours, const AccelerationInput& in)
{
    surface.FillRect({0, 0, 240, 180}, colours.background);
    DrawButtonCell(surface, 200, 0, kBitmapHome, in.homePressed, colours.background);

    surface.SetPen({PenStyle::Solid, 1, colours.lines});
    surface.SetBrush(Rgb(255, 255, 255));
    surface.Polygon(kCross, static_cast<int>(sizeof kCross / sizeof kCross[0]));

    const int a = Scaled(in.longitudinal);
    // The sign of a picks the side and keeps the rectangle's top above its bottom: 2.5 m/s² gives
    // a = 20 and rows 100..120, -2.5 gives rows 60..80.
    if (in.longitudinal > 0.0)
        surface.FillRect({110, 100, 130, 100 + a}, colours.hands1);
    else
        surface.FillRect({110, 80 + a, 130, 80}, colours.hands1);
    const int b = Scaled(in.lateral);
    // Columns subtract b, so a right turn of 2.5 m/s² fills 90..110, left of the centre.
    if (in.lateral > 0.0)
        surface.FillRect({110 - b, 80, 110, 100}, colours.hands1);
    else
        surface.FillRect({130, 80, 130 - b, 100}, colours.hands1);

    surface.SetPen({PenStyle::Solid, 1, colours.hands2});
    const int p1 = 100 + Scaled(in.maxLongitudinal);
    const int p2 = 80 + Scaled(in.minLongitudinal);
    const int p3 = 110 - Scaled(in.maxLateral);
    const int p4 = 130 - Scaled(in.minLateral);
    surface.Line({106, p1}, {135, p1});
    surface.Line({106, p2}, {135, p2});
    surface.Line({p3, 76}, {p3, 105});
    surface.Line({p4, 76}, {p4, 105});

    surface.SetBrush(colours.background);
    DrawUpperPadHighlight(surface, in.padZone, colours.background);
}
