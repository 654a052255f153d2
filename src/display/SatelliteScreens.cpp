/*
 * Turns satellite tables into two pictures: a sky plot with a battery gauge, and a row of signal
 * bars. For the plot each used slot passes through SatelliteLabel, SignalColour and
 * SkyPlotPosition, which give the text, colour and place of one label; the bars share only the
 * label. Both drawing functions fill their whole area first and add the pressed pad's highlight
 * last, so each call yields a complete picture with the highlight on top. Nothing is remembered
 * between calls except the pen, brush, font and text settings left on the surface.
 */
#include "display/SatelliteScreens.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "display/PressedFeedback.h"

using platform::Pen;
using platform::PenStyle;
using platform::Point;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The frame is drawn before the reading is asked for, so a missing or failed reading leaves an
// empty gauge.
void DrawBatteryGauge(platform::Surface& surface, const ScreenColours& colours, const platform::PowerStatus* power)
{
    surface.SetPen({PenStyle::Solid, 1, colours.lines});
    surface.SetBrush(colours.background);
    surface.Rectangle({4, 38, 26, 142});
    platform::PowerReading reading;
    if (power == nullptr || !power->Read(reading))
        return;
    // Held to 0..100 because the bar is one pixel high per percent and must stay inside the frame.
    const int p = reading.batteryPercent < 0 ? 0 : reading.batteryPercent > 100 ? 100 : reading.batteryPercent;
    Colour colour = p > 50 ? Rgb(0, 255, 0) : Rgb(255, 0, 0);
    if (reading.acLineStatus & 1)
        colour = Rgb(0, 0, 255);
    // The bar grows upwards from y = 140: at 30 percent it covers y = 110 to 140, and at 0 it has
    // no height.
    surface.FillRect({6, 140 - p, 24, 140}, colour);
}

}  // namespace

// Below 50 red stays full and green rises; from 50 green stays full and red falls. So 25 gives
// (255, 127, 0), 50 gives (255, 255, 0) and 75 gives (128, 255, 0).
Colour SignalColour(int q)
{
    // The store keeps 0..101; anything else is held there too, not computed with.
    q = std::clamp(q, 0, 101);
    // Modulo 256 as a byte keeps it, so out-of-range values wrap instead of
    // spilling into the next colour channel.
    if (q >= 50)
        return Rgb((510 - q * 255 / 50) & 0xFF, 255, 0);
    // The largest value here is 249, for q = 49, so the mask changes nothing in this half.
    return Rgb(255, (q * 255 / 50) & 0xFF, 0);
}

// North is up and azimuth runs clockwise around (110, 90), one pixel per degree away from
// overhead. Elevation 30 at azimuth 90 gives r = 60 and the point (170, 90); elevation 90 gives
// the centre for every azimuth.
Point SkyPlotPosition(int elevation, int azimuth)
{
    // Any stored pair lands on the plot: the horizon ring at worst.
    elevation = std::clamp(elevation, 0, 90);
    // The remainder of a negative number is negative in C++, so 360 is added before the second
    // one: -90 becomes 270.
    azimuth = (azimuth % 360 + 360) % 360;
    const double r = 90.0 - elevation;
    // The angle within its quadrant only, so sine and cosine are never negative, and the returns
    // below choose the signs.
    const double alpha = (azimuth % 90) * kPi / 180.0;
    // Cutting the fraction off before the sign is applied rounds towards the centre alike in all
    // four quadrants.
    const int s = static_cast<int>(r * std::sin(alpha));
    const int c = static_cast<int>(r * std::cos(alpha));
    // Screen y grows downwards, so north subtracts from 90. Sine and cosine swap axes in every
    // other quadrant because the angle restarts at 0 there.
    if (azimuth < 90)
        return {110 + s, 90 - c};
    if (azimuth < 180)
        return {110 + c, 90 + s};
    if (azimuth < 270)
        return {110 - s, 90 + c};
    return {110 - c, 90 - s};
}

void SatelliteLabel(const SatInfo& sat, char (&label)[8])
{
    // Only printable characters count as a letter; a system of 0 or a control code leaves the
    // number alone.
    const bool letter = sat.system > ' ' && sat.system < 0x7F;
    // The usual numbers by hand: a formatted print for every label of every
    // epoch cost more than looking up the label's picture.
    if (sat.prn >= 0 && sat.prn <= 99) {
        // Clearing the whole label also supplies the terminator after the two or three characters
        // written below.
        std::memset(label, 0, sizeof label);
        char* p = label;
        if (letter)
            *p++ = static_cast<char>(sat.system);
        // The tens digit is written even when it is 0: number 7 becomes "07", or "G07" with the
        // letter G.
        p[0] = static_cast<char>('0' + sat.prn / 10);
        p[1] = static_cast<char>('0' + sat.prn % 10);
        return;
    }
    // Only numbers above 99 or below 0 come here. The buffer holds any int in full, and the cut
    // follows: 120 becomes "12", or "G12" with the letter G.
    char text[24];
    if (letter) {
        std::snprintf(text, sizeof text, "%c%02d", static_cast<char>(sat.system), static_cast<int>(sat.prn));
        text[3] = '\0';
    } else {
        std::snprintf(text, sizeof text, "%02d", static_cast<int>(sat.prn));
        text[2] = '\0';  // three-digit numbers show their first two digits
    }
    // Copies a full label's worth of bytes; the terminator is at index 3 at the latest, so it
    // always comes along.
    std::memcpy(label, text, sizeof label);
}

void DrawUpperSatellites(platform::Surface& surface, const ScreenColours& colours, const UpperSatellitesInput& in)
{
    const Pen dashed{PenStyle::Dashed, 1, colours.lines};
    surface.SetPen(dashed);
    surface.SetBrush(colours.background);
    surface.FillRect({0, 0, 240, 180}, colours.background);

    surface.SetPen({PenStyle::Solid, 2, colours.lines});
    surface.Ellipse({30, 0, 210, 180});

    surface.SetPen(dashed);
    DrawButtonCell(surface, 200, 0, kBitmapHome, in.homePressed, colours.background);
    // Selected again so that the cross is dashed whatever pen the button cell leaves behind.
    surface.SetPen(dashed);
    surface.Line({120, 0}, {120, 180});
    surface.Line({30, 90}, {210, 90});

    surface.SelectFont(platform::FontId::Default);
    surface.SetTextColour(colours.lines);
    surface.SetBackgroundColour(colours.background);
    // The N stands on the vertical line, so its background is painted to blank the dashes behind
    // it. The texts after it are transparent again and leave the plot visible.
    surface.SetBackgroundOpaque(true);
    surface.DrawText("N", {119, 2, 122, 10}, platform::kTextCenter | platform::kTextSingleLine | platform::kTextNoClip);
    surface.SetBackgroundOpaque(false);
    const unsigned bottomCentre = platform::kTextCenter | platform::kTextBottom | platform::kTextSingleLine | platform::kTextNoClip;
    surface.DrawText("BAT", {5, 30, 26, 38}, bottomCentre);
    // The next two texts get rectangles without area: aligned right and bottom and not clipped,
    // they end at that point.
    const unsigned bottomRight = platform::kTextRight | platform::kTextBottom | platform::kTextSingleLine | platform::kTextNoClip;
    surface.DrawText("2026", {240, 168, 240, 168}, bottomRight);
    surface.DrawText("Kelmora", {240, 180, 240, 180}, bottomRight);

    // The count is held to the table's size, so a wrong one cannot lead the loop past the last
    // slot.
    const int count = in.satCount < 0 ? 0 : in.satCount > kSatSlots ? kSatSlots : in.satCount;
    for (int i = 0; in.sats != nullptr && i < count; ++i) {
        const SatInfo& sat = in.sats[i];
        // Number 0 marks an empty slot; used ones may follow, so the loop goes on.
        if (sat.prn == 0)
            continue;
        // A satellite whose place the receiver did not give, or gave out of range, has none on the plot.
        if (sat.elevation == kNoPosition || sat.azimuth == kNoPosition)
            continue;
        char label[8];
        SatelliteLabel(sat, label);
        surface.SetTextColour(SignalColour(sat.snr));
        const Point at = SkyPlotPosition(sat.elevation, sat.azimuth);
        surface.DrawText(label, {at.x - 5, at.y - 5, at.x + 10, at.y + 10},
                         platform::kTextCenter | platform::kTextVCenter | platform::kTextSingleLine | platform::kTextNoClip);
    }

    DrawBatteryGauge(surface, colours, in.power);
    surface.SetBrush(colours.background);
    DrawUpperPadHighlight(surface, in.padZone, colours.background);
}

// The slot number fixes the column, so an empty slot leaves a gap and the others keep their
// places: slot 2 has its label at x = 48 to 68 and its bar at 52 to 64. A table that is not null
// must hold kShownSats slots; null leaves a bare background.
void DrawLowerSatellites(platform::Surface& surface, const ScreenColours& colours, const SatInfo* sats,
                         bool fixValid, int pressedZone)
{
    surface.SetTextColour(colours.text);
    surface.FillRect({0, 0, 240, 100}, colours.background);
    surface.SetBackgroundColour(colours.background);
    surface.SelectFont(platform::FontId::Default);
    for (int i = 0; sats != nullptr && i < kShownSats; ++i) {
        if (sats[i].prn == 0)
            continue;
        char label[8];
        SatelliteLabel(sats[i], label);
        // Three characters fit a column of 18 pixels only in the smallest letters.
        surface.SelectFont(sats[i].system != 0 ? platform::FontId::Tiny : platform::FontId::Default);
        surface.DrawText(label, {18 * i + 12, 0, 18 * i + 32, 10},
                         platform::kTextCenter | platform::kTextSingleLine | platform::kTextNoClip);
    }
    for (int i = 0; sats != nullptr && i < kShownSats; ++i) {
        // One pixel per unit, so 45 reaches from y = 13 to 58. A satellite without signal keeps
        // its label but gets no bar.
        const int snr = std::min(sats[i].snr, 101);
        if (sats[i].prn == 0 || snr <= 0)
            continue;
        // Values over 100 are red with or without a fix; otherwise green means a valid fix and
        // yellow none.
        const Colour colour = snr > 100 ? Rgb(255, 0, 0) : fixValid ? Rgb(0, 255, 0) : Rgb(255, 255, 0);
        // Bars hang from y = 13; the surface cuts off what passes its bottom.
        surface.FillRect({18 * i + 16, 13, 18 * i + 28, 13 + snr}, colour);
    }
    surface.SetBrush(colours.background);
    DrawLowerPadHighlight(surface, pressedZone, colours.background);
}
