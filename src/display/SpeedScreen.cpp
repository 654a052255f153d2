/*
 * Turns settings, car setup and the current speeds into the picture of a 240-degree speed dial.
 * The constructor converts everything to display units and works out the scale, zone colours and
 * gear speeds; the drawing methods are const and only read these results. Draw paints the whole
 * picture in layers, later ones covering earlier ones. DrawOver compares the inputs with those of
 * the last dial, sets a clip to each changed area and runs the same Draw under it, so both ways
 * give one picture. That works only while the bounds methods and boxes here cover what the drawing
 * methods paint.
 */
#include "display/SpeedScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "appearance/DisplaySpeeds.h"
#include "display/PressedFeedback.h"
#include "display/ScreenMath.h"
#include "settings/Settings.h"

using platform::PenStyle;
using platform::Point;

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
// A dial top from a damaged configuration file must neither divide by zero nor
// ask for millions of ticks.
constexpr double kLowestDialTop = 1.0;
constexpr double kHighestDialTop = 10000.0;

// Used with a rectangle of no size whose corners are the point itself; without the no-clip flag
// such a rectangle would leave no room for the text.
constexpr unsigned kCentredOnPoint =
    platform::kTextCenter | platform::kTextVCenter | platform::kTextSingleLine | platform::kTextNoClip;

// Keeps the number of major ticks moderate as the scale grows: a top of 140 gets steps of 10 and
// 15 ticks, a top of 500 steps of 20 and 26 ticks.
int MajorTickStep(double top)
{
    return top > 800 ? 40 : top > 450 ? 20 : 10;
}

// Labels need more room than ticks, so their steps widen earlier: at a top of 260 the ticks are
// still 10 apart, the labels already 20.
int LabelStep(double top)
{
    return top > 600 ? 50 : top > 450 ? 40 : top > 300 ? 30 : top > 170 ? 20 : 10;
}

// (int)(F × V) × rpm ÷ R in whole numbers, kept within an int.
int GearSpeed(int scaledSpeed, int rpm, int referenceRpm)
{
    // Multiplying before dividing keeps the precision, and 64 bits keep the product from
    // overflowing. The caller must not pass a reference rpm of 0.
    const std::int64_t speed = static_cast<std::int64_t>(scaledSpeed) * rpm / referenceRpm;
    return static_cast<int>(std::clamp<std::int64_t>(speed, -1000000, 1000000));
}

// The sine of 180 degrees in radians is not quite 0, which would put points
// straight above the centre one pixel to its left; values within rounding of a
// whole pixel are taken as that pixel before truncating.
int DialPixel(double value)
{
    const double nearest = std::round(value);
    return TruncateToInt(std::fabs(value - nearest) < 1e-9 ? nearest : value);
}

// What the brake/throttle bar shows for a: nothing (0), braking (1) or
// throttle (2), and the bar's length.
std::pair<int, int> BarOf(double a)
{
    // The strict limits leave the range from -0.5 to 0.5 empty, so small changes show no bar, and
    // hold the length to 69 pixels at most: 9.99 gives 69.93, truncated to 69.
    if (a > -10.0 && a < -0.5)
        return {1, TruncateToInt(7.0 * std::fabs(a))};
    if (a > 0.5 && a < 10.0)
        return {2, TruncateToInt(7.0 * std::fabs(a))};
    return {0, 0};
}

// Grows a rectangle to cover another. An empty one counts as nothing on either side, so a union
// can start from {0, 0, 0, 0} without being stretched to the corner of the screen.
void Include(platform::Rect& into, const platform::Rect& r)
{
    if (r.left >= r.right || r.top >= r.bottom)
        return;
    if (into.left >= into.right || into.top >= into.bottom) {
        into = r;
        return;
    }
    into = {std::min(into.left, r.left), std::min(into.top, r.top), std::max(into.right, r.right),
            std::max(into.bottom, r.bottom)};
}

// Right and bottom edges are exclusive, so rectangles that only touch do not overlap.
bool Overlap(const platform::Rect& a, const platform::Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Past these the readout's texts may reach beyond the box they are redrawn in.
constexpr int kReadoutSpeedLimit = 999;
constexpr double kReadoutMaxLimit = 9999.0;
// Where the centre readout (speed, unit, top speed) and the marked-speed sign
// draw, with room for the widest texts within the limits above.
constexpr platform::Rect kReadoutBox{40, 60, 200, 146};
// The sign's outline runs through 86 to 154 with a pen 9 wide, which reaches four to five pixels
// further out; the box must stay larger than that.
constexpr platform::Rect kMarkedSignBox{74, 74, 166, 166};
// Two pixels wider than the bar's frame at the left, right and top; the bottom is already the end
// of the 180-pixel area.
constexpr platform::Rect kBarBox{81, 156, 159, 180};

}  // namespace

// The zone limits and gear speeds are multiplied by the speed factor here, so that the drawing
// methods work in display units throughout.
CSpeedGauge::CSpeedGauge(const CSettings& settings, const CCarSetup& car)
{
    const double f = settings.m_speedFactor;
    m_factor = std::isfinite(f) ? f : 1.0;
    // The dial ends at the whole top the Displays window shows: stored in
    // m/s, 140 mph comes back as 139.99999 and would lose its label and tick.
    const double top = SpeedToField(settings.m_dialTop, m_factor);
    m_dialTop = std::clamp(top, kLowestDialTop, kHighestDialTop);
    // The clamp above keeps this divisor at 1 or more. A top of 120 gives 2 degrees for each unit.
    m_degPerUnit = 240.0 / m_dialTop;

    m_greenEnd = TruncateToInt(settings.m_greenEnd * m_factor);
    m_yellowStart = TruncateToInt(settings.m_yellowStart * m_factor);
    m_yellowEnd = TruncateToInt(settings.m_yellowEnd * m_factor);
    m_redStart = TruncateToInt(settings.m_redStart * m_factor);

    // Between green and yellow the red part rises to 255. With green ending at 80 and yellow
    // starting at 100 the step is 255 / 20 = 12 and the offset 100 * 12 - 255 = 945, so speed 90
    // gets 1080 - 945 = 135. A width above 1 truncates to at least 1, so the division cannot be by
    // zero.
    const double d1 = (settings.m_yellowStart - settings.m_greenEnd) * m_factor;
    if (d1 > 1.0) {
        m_riseStep = 255 / TruncateToInt(d1);
        m_riseOffset = m_yellowStart * m_riseStep - 255;
    } else {
        // With hardly any room for a transition, a step of 0 and this offset give a fixed red part
        // of 127.
        m_riseStep = 0;
        m_riseOffset = -127;
    }
    // Between yellow and red the green part falls to 0. With yellow ending at 120 and red starting
    // at 140 the step is -12 and the offset -1680, so speed 130 gets -1560 + 1680 = 120.
    const double d2 = (settings.m_redStart - settings.m_yellowEnd) * m_factor;
    if (d2 > 1.0) {
        m_fallStep = -(255 / TruncateToInt(d2));
        m_fallOffset = m_redStart * m_fallStep;
    } else {
        m_fallStep = 0;
        m_fallOffset = -127;
    }

    for (int g = 0; g < kGears; ++g) {
        const int referenceRpm = car.m_gearRpm[g];
        if (car.m_gearInUse[g] == 0 || referenceRpm == 0) {
            // The -1 marks the gear as not shown for both kinds of mark: DrawGearMarks tests the
            // economy speed before it uses the torque and power speeds, which stay 0 here.
            m_economySpeed[g] = -1;
            continue;
        }
        const double speed = car.m_gearSpeed[kGears - 1 - g];  // the speeds run from the 6th gear down
        // 3000 stands where the other two speeds have their rpm, but is multiplied in before
        // truncating, so fractions of the speed survive. A scaled speed of 45.72 at a reference of
        // 4000 gives 137160 / 4000 = 34, while 45 * 3000 / 4000 would give 33.
        m_economySpeed[g] = GearSpeed(TruncateToInt(3000.0 * m_factor * speed), 1, referenceRpm);
        const int scaled = TruncateToInt(m_factor * speed);
        m_torqueSpeed[g] = GearSpeed(scaled, car.m_torqueRpm, referenceRpm);
        m_powerSpeed[g] = GearSpeed(scaled, car.m_powerRpm, referenceRpm);
    }

    m_economy = settings.m_economy;
    m_performance = settings.m_performance;
    settings.GetSpeedUnitName(m_unitName);
}

Point CSpeedGauge::DialPoint(double v, double radius) const
{
    return Ray(v).At(radius);
}

// Angles run clockwise from straight down: value 0 lies at 60 degrees, half the dial top at 180
// (straight up) and the top at 300. At radius 120 value 0 lands on (16, 180), the lower edge of
// the upper area.
CSpeedGauge::DialRay CSpeedGauge::Ray(double v) const
{
    const double phi = (60.0 + v * m_degPerUnit) * kDegToRad;
    return {std::sin(phi), std::cos(phi)};
}

Point CSpeedGauge::DialRay::At(double radius) const
{
    return {DialPixel(120.0 - radius * sine), DialPixel(120.0 + radius * cosine)};
}

// The tests run from the highest zone down, so where the settings make zones meet or overlap, the
// higher one wins. The two mixed colours use the steps and offsets from the constructor.
Colour CSpeedGauge::BandColour(int i) const
{
    if (i >= m_redStart)
        return Rgb(255, 0, 0);
    if (i > m_yellowEnd)
        return Rgb(255, (i * m_fallStep - m_fallOffset) & 0xFF, 0);
    if (i >= m_yellowStart)
        return Rgb(255, 255, 0);
    if (i > m_greenEnd)
        return Rgb((i * m_riseStep - m_riseOffset) & 0xFF, 255, 0);
    return Rgb(0, 255, 0);
}

// Paints everything, whatever clip is set; DrawOver depends on this to restore all layers inside a
// changed area. The order matters: the band covers the ticks and marks from radius 80 outwards,
// and the needles must lie on top of the band.
void CSpeedGauge::Draw(platform::Surface& surface, const ScreenColours& colours, const SpeedScreenInput& in) const
{
    surface.FillRect({0, 0, 240, 180}, colours.background);
    DrawButtonCell(surface, 200, 0, kBitmapHome, in.homePressed, colours.background);
    surface.SetBackgroundOpaque(false);

    DrawScale(surface, colours);
    DrawGearMarks(surface, colours);
    DrawBand(surface, in.speed);
    DrawNeedle(surface, in.recentPeak, 5.0, colours.text);
    DrawNeedle(surface, in.maxSpeed, 3.0, colours.lines);
    if (in.markedSpeed < 0.0)
        DrawReadout(surface, colours, in);
    else
        DrawMarkedSpeed(surface, in.speed, in.markedSpeed);
    DrawAccelerationBar(surface, colours, in.longitudinal);

    surface.SetBrush(colours.background);
    DrawUpperPadHighlight(surface, in.padZone, colours.background);
}

// Walks every whole speed in the range instead of its two ends, because an arc across the top of
// the dial rises above both. The radii must match DrawBand's, and the margin of two pixels leaves
// room for the outline.
platform::Rect CSpeedGauge::BandBounds(int from, int to) const
{
    // The segments from whole speed `from` to `to`: their corners bound them.
    platform::Rect r{0, 0, 0, 0};
    const int top = static_cast<int>(m_dialTop);
    from = std::clamp(from, 0, top);
    to = std::clamp(to, 0, top);
    for (int i = std::min(from, to); i <= std::max(from, to); ++i) {
        const DialRay ray = Ray(i);
        for (double radius : {80.0, 120.0}) {
            const Point p = ray.At(radius);
            Include(r, {p.x - 2, p.y - 2, p.x + 3, p.y + 3});
        }
    }
    return r;
}

// Uses the same three corners as DrawNeedle; a change of the needle's shape there must be made
// here too.
platform::Rect CSpeedGauge::NeedleBounds(double v, double width) const
{
    const double half = width / 2.0 / m_degPerUnit;
    platform::Rect r{0, 0, 0, 0};
    for (const Point p : {DialPoint(v - half, 50), DialPoint(v, 120), DialPoint(v + half, 50)})
        Include(r, {p.x - 2, p.y - 2, p.x + 3, p.y + 3});
    return r;
}

void CSpeedGauge::DrawOver(platform::Surface& surface, const ScreenColours& colours, const SpeedScreenInput& in,
                           SpeedDialShown& shown) const
{
    // A reference into shown, so all comparisons have to be done before the new inputs are stored
    // at the end.
    const SpeedScreenInput& was = shown.in;
    const auto readoutFits = [](const SpeedScreenInput& i) {
        return i.speed >= -kReadoutSpeedLimit && i.speed <= kReadoutSpeedLimit &&
               std::fabs(i.maxSpeed) <= kReadoutMaxLimit;
    };
    // Anything else that drew on the surface, another look, a press or a
    // change between readout and marked sign: the dial is drawn whole.
    const bool whole = shown.surface != &surface || surface.Operations() != shown.operations || !shown.gauge ||
                       !(*this == *shown.gauge) || !(colours == shown.colours) ||
                       in.homePressed != was.homePressed || in.padZone != was.padZone ||
                       (in.markedSpeed < 0.0) != (was.markedSpeed < 0.0) || !readoutFits(in) || !readoutFits(was) ||
                       !std::isfinite(in.recentPeak) || !std::isfinite(in.maxSpeed) ||
                       !std::isfinite(was.recentPeak) || !std::isfinite(was.maxSpeed);
    // A fresh SpeedDialShown has a null surface and so always takes this way first; the test for a
    // missing gauge comes before the comparison that dereferences it.
    if (whole) {
        Draw(surface, colours, in);
    } else {
        // At most five areas are added below: the band, two needles, the centre and the bar.
        platform::Rect parts[6];
        int count = 0;
        const auto add = [&](const platform::Rect& r) {
            if (r.left < r.right && r.top < r.bottom)
                parts[count++] = r;
        };
        const int top = static_cast<int>(m_dialTop);
        // The band ends at the dial top and starts above 0, so changes beyond either end leave it
        // alone: with a top of 140, going from 150 to 160 redraws no band, while 60 to 63 redraws
        // the segments between.
        if (std::min(in.speed, top) != std::min(was.speed, top) && std::max(in.speed, was.speed) > 0)
            add(BandBounds(std::max(0, std::min(in.speed, was.speed)), std::max(in.speed, was.speed)));
        if (in.recentPeak != was.recentPeak) {
            // Covers the needle's old place as well as its new one, so that the old needle is
            // wiped and what lay under it comes back.
            platform::Rect r = NeedleBounds(in.recentPeak, 5.0);
            Include(r, NeedleBounds(was.recentPeak, 5.0));
            add(r);
        }
        if (in.maxSpeed != was.maxSpeed) {
            platform::Rect r = NeedleBounds(in.maxSpeed, 3.0);
            Include(r, NeedleBounds(was.maxSpeed, 3.0));
            add(r);
        }
        // The top speed is also a number in the readout, and the sign's colour depends on the
        // current speed, so a change of either can alter the centre.
        if (in.speed != was.speed || in.maxSpeed != was.maxSpeed || in.markedSpeed != was.markedSpeed)
            add(in.markedSpeed < 0.0 ? kReadoutBox : kMarkedSignBox);
        // Compares the bars as shown, not the accelerations: 1.00 and 1.05 both give 7 pixels and
        // need no redraw.
        if (BarOf(in.longitudinal) != BarOf(was.longitudinal))
            add(kBarBox);
        // Overlapping parts go as one, so that no pixel is drawn twice over.
        for (bool merged = true; merged;) {
            merged = false;
            for (int i = 0; i < count && !merged; ++i) {
                for (int j = i + 1; j < count && !merged; ++j) {
                    if (Overlap(parts[i], parts[j])) {
                        Include(parts[i], parts[j]);
                        // The last part fills the gap. The search then starts again, since the
                        // grown rectangle may now overlap one it was clear of before. Each merge
                        // removes a part, so the loop ends.
                        parts[j] = parts[--count];
                        merged = true;
                    }
                }
            }
        }
        for (int i = 0; i < count; ++i) {
            // When the clip is refused, one full drawing covers all the parts, so the rest are
            // skipped.
            if (!surface.SetClip(&parts[i])) {
                Draw(surface, colours, in);  // a surface that draws everything
                break;
            }
            Draw(surface, colours, in);
        }
        if (count > 0)
            surface.SetClip(nullptr);
    }
    shown.surface = &surface;
    // Read after the last call on the surface, so that a different count next time means something
    // else has used it.
    shown.operations = surface.Operations();
    // Kept as a copy, because the gauge itself is made for one redraw and the next call needs its
    // look to compare with.
    shown.gauge = *this;
    shown.colours = colours;
    shown.in = in;
}

void CSpeedGauge::DrawScale(platform::Surface& surface, const ScreenColours& colours) const
{
    surface.SetPen({PenStyle::Solid, 1, colours.ticks});
    surface.SelectFont(platform::FontId::Small);
    surface.SetTextColour(colours.ticks);

    const int major = MajorTickStep(m_dialTop);
    // Starting at radius 70 leaves ten pixels of each major tick visible inside the band.
    for (int v = 0; v <= m_dialTop; v += major) {
        const DialRay ray = Ray(v);
        surface.Line(ray.At(70), ray.At(121));
    }

    const int labelStep = LabelStep(m_dialTop);
    for (int v = 0; v <= m_dialTop; v += labelStep) {
        char label[16];
        std::snprintf(label, sizeof label, "%d", v);
        const Point at = DialPoint(v, 60);
        // A label of the small font centred on its point stays well inside this.
        if (surface.OutsideClip({at.x - 24, at.y - 14, at.x + 25, at.y + 15}))
            continue;
        surface.DrawText(label, {at.x, at.y, at.x, at.y}, kCentredOnPoint);
    }

    // Below 300 the major step is 10, so these shorter ticks at 5, 15, 25 and so on fall midway
    // between the major ones.
    if (m_dialTop < 300) {
        for (int v = 5; v <= m_dialTop; v += 10) {
            const DialRay ray = Ray(v);
            surface.Line(ray.At(80), ray.At(121));
        }
    }
}

// Economy marks are radial. A performance mark runs from the torque speed at the inner radius to
// the power speed at the outer one, so it slants when the two differ.
void CSpeedGauge::DrawGearMarks(platform::Surface& surface, const ScreenColours& colours) const
{
    if (m_economy) {
        surface.SetPen({PenStyle::Solid, 2, colours.hands1});
        for (int speed : m_economySpeed) {
            if (speed > 0)
                surface.Line(DialPoint(speed, 70), DialPoint(speed, 120));
        }
    }
    if (m_performance) {
        surface.SetPen({PenStyle::Solid, 2, colours.hands2});
        for (int g = 0; g < kGears; ++g) {
            if (m_economySpeed[g] > 0)
                surface.Line(DialPoint(m_torqueSpeed[g], 80), DialPoint(m_powerSpeed[g], 120));
        }
    }
}

// Draws one four-cornered segment for each whole speed, the one for i reaching from i - 1 to i. A
// speed of 0 or below draws nothing, one above the dial top fills the band to its end.
void CSpeedGauge::DrawBand(platform::Surface& surface, int speed) const
{
    const int last = std::min(speed, static_cast<int>(m_dialTop));
    // Each segment's far side is the next one's near side.
    DialRay nearSide = Ray(0);
    Point nearInner = nearSide.At(80);
    Point nearOuter = nearSide.At(120);
    for (int i = 1; i <= last; ++i) {
        const Colour colour = BandColour(i);
        surface.SetPen({PenStyle::Solid, 1, colour});
        surface.SetBrush(colour);
        const DialRay farSide = Ray(i);
        const Point farInner = farSide.At(80);
        const Point farOuter = farSide.At(120);
        const Point corners[4] = {nearInner, nearOuter, farOuter, farInner};
        surface.Polygon(corners, 4);
        nearInner = farInner;
        nearOuter = farOuter;
    }
}

// A triangle with its tip at radius 120 on the value and its base at radius 50. With 2 degrees to
// a unit, a width of 5 puts the base corners 1.25 units, or 2.5 degrees, to either side.
void CSpeedGauge::DrawNeedle(platform::Surface& surface, double v, double width, Colour colour) const
{
    // Half the needle's width in dial units, so the base spans width degrees.
    const double half = width / 2.0 / m_degPerUnit;
    surface.SetPen({PenStyle::Solid, 1, colour});
    surface.SetBrush(colour);
    const Point corners[3] = {DialPoint(v - half, 50), DialPoint(v, 120), DialPoint(v + half, 50)};
    surface.Polygon(corners, 3);
}

void CSpeedGauge::DrawReadout(platform::Surface& surface, const ScreenColours& colours,
                              const SpeedScreenInput& in) const
{
    char text[32];
    std::snprintf(text, sizeof text, "%d", in.speed);
    surface.SelectFont(platform::FontId::Huge);
    surface.SetTextColour(colours.text);
    // Unclipped: at 96 dpi the 32- and 16-point digits are taller than their boxes.
    surface.DrawText(text, {72, 70, 150, 106}, platform::kTextRight | platform::kTextSingleLine | platform::kTextNoClip);

    surface.SelectFont(platform::FontId::Small);
    surface.DrawText(m_unitName, {120, 135, 120, 135},
                     platform::kTextCenter | platform::kTextSingleLine | platform::kTextNoClip);

    // The clamp bounds the length of the text: without it a huge value would print hundreds of
    // digits and be cut off by the buffer.
    std::snprintf(text, sizeof text, "%.1f", std::clamp(in.maxSpeed, -1.0e6, 1.0e6));
    surface.SelectFont(platform::FontId::Medium);
    surface.SetTextColour(colours.lines);
    surface.DrawText(text, {72, 110, 150, 122}, platform::kTextRight | platform::kTextSingleLine | platform::kTextNoClip);
}

void CSpeedGauge::DrawMarkedSpeed(platform::Surface& surface, int speed, double markedSpeed) const
{
    // The marked speed comes in m/s, unlike the current speed, and is rounded to the whole number
    // the sign shows: 13.9 at a factor of 3.6 gives 50.04 and so 50. The excess is counted from
    // that shown number.
    const int marked = TruncateToInt(markedSpeed * m_factor + 0.5);
    const int excess = speed - marked;
    surface.SetPen({PenStyle::Solid, 9, Rgb(255, 0, 0)});
    Colour textColour = Rgb(0, 0, 0);
    if (excess <= 0) {
        surface.SetBrush(Rgb(255, 255, 255));
        surface.Ellipse({86, 86, 154, 154});
    } else if (excess <= 9) {
        // The white fades to red by 25 for each unit too fast: 5 over gives 130, 9 over gives 30.
        // From 10 over the octagon takes its place.
        const int fade = 255 - 25 * excess;
        surface.SetBrush(Rgb(255, fade, fade));
        surface.Ellipse({86, 86, 154, 154});
    } else {
        // Fills the same square from 86 to 154 as the round sign, so one box serves for redrawing
        // both.
        static const Point kOctagon[8] = {{86, 134},  {86, 106},  {106, 86},  {134, 86},
                                          {154, 106}, {154, 134}, {134, 154}, {106, 154}};
        surface.SetBrush(Rgb(255, 0, 0));
        surface.Polygon(kOctagon, 8);
        textColour = Rgb(255, 255, 255);
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", marked);
    surface.SelectFont(platform::FontId::Large);
    surface.SetTextColour(textColour);
    surface.DrawText(text, {120, 120, 120, 120}, kCentredOnPoint);
}

void CSpeedGauge::DrawAccelerationBar(platform::Surface& surface, const ScreenColours& colours, double a) const
{
    constexpr platform::Rect kBar{83, 158, 157, 180};
    surface.SetPen({PenStyle::Solid, 1, colours.ticks});
    surface.SetBrush(Rgb(0, 0, 0));
    // The black frame is painted even when there is no bar to show, which wipes the previous one.
    surface.Rectangle(kBar);

    const auto [kind, length] = BarOf(a);
    if (kind == 0)
        return;
    const char* word = kind == 1 ? "BRAKE" : "THROTTLE";
    const Colour colour = kind == 1 ? Rgb(255, 0, 0) : Rgb(0, 255, 0);
    // The longest bar, 69 pixels, ends at 154 and so stays inside the frame. The word is drawn
    // afterwards, centred in the whole frame, so it keeps its place whatever the length.
    surface.FillRect({85, 160, 85 + length, 178}, colour);
    surface.SelectFont(platform::FontId::Small);
    surface.SetTextColour(Rgb(255, 255, 255));
    surface.DrawText(word, kBar, platform::kTextCenter | platform::kTextVCenter | platform::kTextSingleLine);
}
