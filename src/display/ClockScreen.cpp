/*
 * Paints the upper clock from scratch on each call: dial, rise and set ticks, time hands, course
 * needle, then the moon and the sun, later steps covering earlier ones. Dial shapes are placed by
 * DialPoint and HandCorners around the centre (120, 90), with angles running clockwise from the
 * top. The hours go round once in 24, so midnight shares the top with north and noon is at the
 * bottom. Pen and brush are left as the last helper set them, so each step sets its own before it
 * draws.
 */
#include "display/ClockScreen.h"

#include <cmath>
#include <cstdio>

#include "astro/BodyPosition.h"
#include "astro/TimeDate.h"
#include "display/MainDisplay.h"
#include "display/PixelMath.h"
#include "display/PressedFeedback.h"
#include "display/ScreenMoment.h"
#include "gps/GpsInterface.h"
#include "motion/MotionHistory.h"

using platform::Pen;
using platform::PenStyle;
using platform::Point;

namespace {

constexpr double kDegToRadian = 0.017453292519444445;
// The clock's own pi, for hours and the sun and moon markers alike.
constexpr double kClockPi = 3.1415;
// Labels are drawn into rectangles without any size, which centres the text on a point and
// requires that it is not clipped.
constexpr unsigned kCentred =
    platform::kTextCenter | platform::kTextVCenter | platform::kTextSingleLine | platform::kTextNoClip;
const Colour kWhite = Rgb(255, 255, 255);
const Colour kYellow = Rgb(255, 255, 0);

// Draws with the pen that is current, so the caller sets width and colour first.
void RadialLine(platform::Surface& surface, double radians, double from, double to)
{
    surface.Line(DialPoint(radians, from), DialPoint(radians, to));
}

void DrawHand(platform::Surface& surface, Colour colour, double degrees, int width, double tip)
{
    Point corners[3];
    HandCorners(degrees, width, 0.0, tip, corners);
    surface.SetPen({PenStyle::Solid, 1, colour});
    surface.SetBrush(colour);
    surface.Polygon(corners, 3);
}

void DrawHours(platform::Surface& surface, const ScreenColours& colours)
{
    char label[8];
    for (int pass = 0; pass < 2; ++pass) {
        // Odd hours thin, then even hours thick.
        surface.SetPen({PenStyle::Solid, pass == 0 ? 1 : 3, colours.ticks});
        // Pass 0 covers 1, 3 up to 23 and pass 1 covers 2, 4 up to 24; hour 24 gives 360 degrees,
        // the top of the dial.
        for (int hour = pass == 0 ? 1 : 2; hour <= 24; hour += 2) {
            const double a = hour * 15 * kDegToRadian;
            RadialLine(surface, a, 78.0, 90.0);
            std::snprintf(label, sizeof label, "%d", hour);
            const Point at = DialPoint(a, 70.0);
            surface.DrawText(label, {at.x, at.y, at.x, at.y}, kCentred);
        }
    }
}

void DrawCompassPoints(platform::Surface& surface, const ScreenColours& colours)
{
    static const char* const kIntercardinal[] = {"NE", "SE", "SW", "NW"};
    static const char* const kCardinal[] = {"N", "E", "S", "W"};
    surface.SetTextColour(colours.lines);
    surface.SetPen({PenStyle::Solid, 1, colours.lines});
    for (int k = 0; k < 4; ++k) {
        const double a = (45 + 90 * k) * kDegToRadian;
        RadialLine(surface, a, 50.0, 65.0);
        const Point at = DialPoint(a, 43.0);
        surface.DrawText(kIntercardinal[k], {at.x, at.y, at.x, at.y}, kCentred);
    }
    for (int k = 0; k < 4; ++k) {
        Point corners[3];
        HandCorners(90.0 * k, 12, 50.0, 63.0, corners);
        surface.SetPen({PenStyle::Solid, 1, colours.lines});
        surface.SetBrush(colours.lines);
        surface.Polygon(corners, 3);
        const Point at = DialPoint(90 * k * kDegToRadian, 43.0);
        surface.DrawText(kCardinal[k], {at.x, at.y, at.x, at.y}, kCentred);
    }
}

void DrawRiseSetTicks(platform::Surface& surface, const CBodyPosition& body, Colour colour)
{
    // The times are read only once they are known; until then the dial has no ticks for this body.
    if (!body.HasRiseSet())
        return;
    surface.SetPen({PenStyle::Solid, 3, colour});
    int h = 0;
    int m = 0;
    int s = 0;
    body.Rise().GetTime(h, m, s);
    // Seconds are dropped. A rise at 06:30 gives 6.5 * 3.1415 / 12, about 1.70 radians, a little
    // past the right-hand side.
    RadialLine(surface, ClockAngle(h, m), 85.0, 90.0);
    body.Set().GetTime(h, m, s);
    RadialLine(surface, ClockAngle(h, m), 85.0, 90.0);
}

void DrawBody(platform::Surface& surface, const CBodyPosition& body, Colour colour)
{
    if (!body.HasAngles())
        return;
    const CBodyPosition::Angles angles = body.GetAngles();
    surface.SetPen({PenStyle::Solid, 1, colour});
    surface.SetBrush(colour);
    // -0.09 radians is about 5 degrees below the horizon, so a body that has just set is still
    // shown as a disc.
    if (angles.elevation > -0.09) {
        // The horizon is at radius 90 and the zenith at the centre: an elevation of 0.5 radians,
        // about 28.6 degrees, gives a radius of about 61.4. A negative elevation puts the disc's
        // centre outside the rim.
        const double r = 90.0 - angles.elevation * 180.0 / kClockPi;
        const Point at = DialPoint(angles.azimuth, r);
        surface.Ellipse({at.x - 5, at.y - 5, at.x + 5, at.y + 5});
    } else {
        // Deeper down, only a mark across the rim tells the azimuth.
        RadialLine(surface, angles.azimuth, 85.0, 95.0);
    }
}

}  // namespace

Point DialPoint(double radians, double r)
{
    // Screen y grows downwards, hence the minus before the cosine part. The casts cut each offset
    // towards zero, so points are pulled inwards alike on all sides.
    return {120 + static_cast<int>(r * std::sin(radians)), 90 - static_cast<int>(r * std::cos(radians))};
}

void HandCorners(double degrees, int width, double base, double tip, Point out[3])
{
    const double s = std::sin(degrees * kDegToRadian);
    const double c = std::cos(degrees * kDegToRadian);
    const int h = width / 2;
    // The added half pixel makes the truncation below round to the nearest pixel. At 0 degrees
    // with width 8, base 0 and tip 64 the corners are (124, 90), (120, 26) and (116, 90).
    const double bx = 120.5 + base * s;
    const double by = 90.5 - base * c;
    out[0] = {static_cast<int>(bx + h * c), static_cast<int>(by + h * s)};
    out[1] = {static_cast<int>(120.5 + tip * s), static_cast<int>(90.5 - tip * c)};
    out[2] = {static_cast<int>(bx - h * c), static_cast<int>(by - h * s)};
}

double ClockAngle(int hour, int minute)
{
    return (hour + minute / 60.0) * kClockPi / 12.0;
}

void DrawClockScreen(platform::Surface& surface, const ScreenColours& colours, const MainDisplayModel& model,
                     bool homePressed, int padZone)
{
    surface.FillRect({0, 0, 240, 180}, colours.background);
    DrawButtonCell(surface, 200, 0, kBitmapHome, homePressed, colours.background);
    surface.SelectFont(platform::FontId::Small);
    surface.SetBackgroundOpaque(false);
    surface.SetTextColour(colours.ticks);
    DrawHours(surface, colours);
    DrawCompassPoints(surface, colours);

    if (model.moon != nullptr)
        DrawRiseSetTicks(surface, *model.moon, kWhite);
    if (model.sun != nullptr)
        DrawRiseSetTicks(surface, *model.sun, kYellow);

    // The moment is taken once and split once, so that the three hands agree with each other.
    const CTimeDate now = ReceiverMoment(model.gps, model.clock, model.timeOffset);
    int h = 0;
    int m = 0;
    int s = 0;
    now.GetTime(h, m, s);
    // Minutes and seconds carry the hour hand on between the hours: 18:30:00 gives 18.5 * 15 =
    // 277.5 degrees.
    DrawHand(surface, colours.hands1, (h + m / 60.0 + s / 3600.0) * 15.0, 8, 64.0);
    DrawHand(surface, colours.hands1, (m + s / 60.0) * 6.0, 6, 78.0);
    DrawHand(surface, colours.hands1, s * 6.0, 2, 90.0);

    // At 1.0 or slower the course is not used: two short triangles, back to back, form a small
    // diamond in the centre instead of a needle.
    if (model.motion.CurrentSpeed() > 1.0) {
        const double course = FiniteOr(model.gps.GetCourse(), 0.0);
        DrawHand(surface, colours.hands2, course, 10, 64.0);
        DrawHand(surface, colours.hands2, course + 180.0, 10, 12.0);
    } else {
        DrawHand(surface, colours.hands2, 0.0, 10, 5.0);
        DrawHand(surface, colours.hands2, 180.0, 10, 5.0);
    }

    // Drawn after the hands so that no hand hides them; the sun comes last and covers the moon
    // where they meet.
    if (model.moon != nullptr)
        DrawBody(surface, *model.moon, kWhite);
    if (model.sun != nullptr)
        DrawBody(surface, *model.sun, kYellow);

    // The hands and bodies leave their own colours in the brush, so it is reset before the pad
    // highlight.
    surface.SetBrush(colours.background);
    DrawUpperPadHighlight(surface, padZone, colours.background);
}
