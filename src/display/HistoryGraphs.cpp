#include "display/HistoryGraphs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "display/MainDisplay.h"
#include "display/PixelMath.h"
#include "display/PressedFeedback.h"
#include "motion/MotionHistory.h"
#include "navigation/TrakStore.h"
#include "settings/Settings.h"

using platform::PenStyle;
using platform::Point;

namespace {

constexpr unsigned kLeftMiddle = platform::kTextVCenter | platform::kTextSingleLine | platform::kTextNoClip;
// Values beyond this many pixels are off the chart whichever way they go;
// holding them there keeps the integer arithmetic exact.
constexpr double kFarPixels = 10000.0;
// Altitudes at or above this were never recorded.
constexpr double kRecordedBelow = 100000.0;

int StepOf(int mode)
{
    // Modes 0..4 give steps 1, 2, 4, 8 and 16; the clamp also prevents a shift by a negative
    // count, which is undefined.
    return 1 << std::clamp(mode, 0, 4);
}

int Pixels(double v)
{
    return ClampedPixels(v, kFarPixels);
}

// Whatever a receiver claimed, an altitude beyond ±100 km was never a real one.
bool Recorded(double h)
{
    return std::isfinite(h) && h > -kRecordedBelow && h < kRecordedBelow;
}

// The row of a speed w pixels above the chart's bottom speed b. The surface
// ends at row 99, so b itself (a stopped car, below 100 units) goes on that
// bottom row; speeds under b stay below the chart.
int SpeedRow(int w)
{
    if (w >= 100)
        return 0;
    return w == 0 ? 99 : 100 - w;
}

void DrawTimeGrid(platform::Surface& surface, const ScreenColours& colours, int mode)
{
    const TimeGrid grid = HistoryTimeGrid(mode);
    surface.SetPen({grid.solid ? PenStyle::Solid : PenStyle::Dashed, 1, colours.lines});
    // Lines are counted from the right edge, where the newest point is. The spacing must stay
    // positive or this loop would not end.
    for (int x = 240; x > 0; x -= grid.spacing)
        surface.Line({x, 0}, {x, 100});
}

// Uses the pen, font and text colour the caller has selected.
void HorizontalGridLine(platform::Surface& surface, int y, int label)
{
    surface.Line({0, y}, {240, y});
    char text[16];
    std::snprintf(text, sizeof text, "%d", label);
    surface.DrawText(text, {0, y, 0, y}, kLeftMiddle);
}

// Newest altitude among the last fixes; the newest fix may still wait for
// its GGA. A Trak without altitudes gives 0.0.
double NewestAltitude(CTrakStore& trak)
{
    constexpr int kSearched = 240;
    double h = 0.0;
    int n = 0;
    // Looks at up to 240 points one by one, whatever the chart's step, so the altitude found does
    // not depend on the mode.
    for (bool more = trak.FirstAltitude(h); more && n < kSearched; more = trak.OlderAltitude(h, 1), ++n) {
        if (Recorded(h))
            return h;
    }
    return 0.0;
}

}  // namespace

TimeGrid HistoryTimeGrid(int mode)
{
    // Dashed lines are 60 points apart, solid ones about 600. Mode 1 gives 30 columns of 2 points;
    // mode 2 would give 15, too dense, so it becomes 150 columns of 4 points. The spacings for
    // modes 0..4 are 60, 30, 150, 75 and 37.
    double u = 60.0 / StepOf(mode);
    const bool solid = u < 20.0;
    if (solid)
        u *= 10.0;
    return {static_cast<int>(u), solid};
}

void DrawSpeedChart(platform::Surface& surface, const ScreenColours& colours, const MainDisplayModel& model,
                    int mode, int pressedZone)
{
    surface.FillRect({0, 0, 240, 100}, colours.background);
    const double c = model.motion.CurrentSpeed();
    const int b = std::max(0, Pixels(c - 100.0));

    surface.SelectFont(platform::FontId::Small);
    surface.SetBackgroundOpaque(false);
    surface.SetTextColour(colours.text);
    char unit[16] = "";
    model.settings.GetSpeedUnitName(unit);
    surface.DrawText(unit, {0, 100, 0, 100}, platform::kTextBottom | platform::kTextSingleLine | platform::kTextNoClip);

    DrawTimeGrid(surface, colours, mode);
    surface.SetPen({PenStyle::Dashed, 1, colours.lines});
    surface.SetTextColour(colours.lines);
    for (int v = 20; v < b + 100; v += 30) {
        if (v > b)
            HorizontalGridLine(surface, 100 - (v - b), v);
    }

    CTrakStore& trak = model.presentTrak;
    const int step = StepOf(mode);
    const double factor = model.settings.m_speedFactor;
    surface.SetPen({PenStyle::Solid, 1, colours.graphs});
    const bool dots = mode < 2;
    // One column per point from x = 240 to the first left of the surface,
    // plus the line's starting point.
    Point line[243];
    int count = 0;
    int x = 240;
    // The walk of whole points ends at the oldest one recorded; the speed
    // walk runs on through the empty slots, whose speed 0 would draw on the
    // bottom row as if the car had stood there.
    TrakPoint point;
    for (bool more = trak.First(point); more && x >= -1; more = trak.Older(point, step), --x) {
        const int w = Pixels(point.speed * factor) - b;
        if (dots) {
            surface.SetPixel({x, SpeedRow(w)}, w >= 100 ? colours.hands2 : colours.graphs);
            continue;
        }
        if (count == 0)
            line[count++] = {240, SpeedRow(w)};
        line[count++] = {x, SpeedRow(w)};
    }
    if (count > 1)
        surface.Polyline(line, count);

    surface.SetBrush(colours.background);
    DrawLowerPadHighlight(surface, pressedZone, colours.background);
}

void DrawAltitudeChart(platform::Surface& surface, const ScreenColours& colours, const MainDisplayModel& model,
                       int mode, int pressedZone)
{
    surface.FillRect({0, 0, 240, 100}, colours.background);
    DrawTimeGrid(surface, colours, mode);

    CTrakStore& trak = model.presentTrak;
    const double a = NewestAltitude(trak);
    const bool feet = model.settings.m_units == 1 || model.settings.m_units == 3;
    // The scale is 4 metres per pixel: 100 m is 25 pixels, and 500 ft is 152.4 m or about 38.
    const double spacingMetres = feet ? 152.4 : 100.0;
    const int linePixels = feet ? 38 : 25;
    const int labelStep = feet ? 500 : 100;
    // y0 is the height above the bottom of the grid line one step below the newest altitude's own.
    // For a = 230 m it is 25 - 7 = 18 with label 100, row 82, just where an altitude of 100 is
    // plotted.
    int y0 = (feet ? 12 : 25) - static_cast<int>(std::fmod(a, spacingMetres) / 4.0);
    int label = static_cast<int>(std::trunc(a / spacingMetres)) * labelStep - labelStep;

    surface.SetPen({PenStyle::Dashed, 1, colours.lines});
    surface.SelectFont(platform::FontId::Small);
    surface.SetBackgroundOpaque(false);
    surface.SetTextColour(colours.lines);
    for (; y0 < 100; y0 += linePixels, label += labelStep) {
        // In feet y0 can start at or below zero; that line is skipped, but its label still
        // advances.
        if (y0 > 0)
            HorizontalGridLine(surface, 100 - y0, label);
    }

    char readout[32];
    if (feet)
        std::snprintf(readout, sizeof readout, "%.1fft", a * 3.280839895013123);
    else
        std::snprintf(readout, sizeof readout, "%.1fm", a);
    surface.SelectFont(platform::FontId::Medium);
    surface.SetTextColour(colours.text);
    surface.DrawText(readout, {30, 45, 170, 55},
                     platform::kTextRight | platform::kTextVCenter | platform::kTextSingleLine | platform::kTextNoClip);

    const int step = StepOf(mode);
    double h = 0.0;
    int x = 240;
    for (bool more = trak.FirstAltitude(h); more && x >= 0; more = trak.OlderAltitude(h, step), --x) {
        // A point without a usable altitude leaves its column empty; x still moves, so the older
        // points keep their place in time.
        if (!Recorded(h))
            continue;
        // With a = 230, an altitude of 190 gives row 60. More than 196 m above or below the newest
        // is marked at the edge in the other colour, and testing t before the cast keeps the row
        // on the chart.
        const double t = 50.0 + (a - h) / 4.0;
        if (t < 1.0)
            surface.SetPixel({x, 0}, colours.hands2);
        else if (t > 99.0)
            surface.SetPixel({x, 99}, colours.hands2);
        else
            surface.SetPixel({x, static_cast<int>(t)}, colours.graphs);
    }

    surface.SetBrush(colours.background);
    DrawLowerPadHighlight(surface, pressedZone, colours.background);
}
