/*
 * Paints the map in layers on a 240 x 180 surface whose centre is pixel (120, 90). Positions pass
 * through the present Trak's projection into plane metres and are then divided by the metres per
 * pixel. The old Trak is given the same projection before it is walked, so everything shares one
 * origin. Later layers cover earlier ones: the rings come first, then the texts, alarms, route and
 * waypoints, then the Traks, and the pad highlight lies on top.
 */
#include "display/MapScreen.h"

#include <cmath>
#include <cstdio>

#include "alarms/AlarmList.h"
#include "display/MainDisplay.h"
#include "display/PixelMath.h"
#include "display/PressedFeedback.h"
#include "gps/GpsInterface.h"
#include "navigation/RouteList.h"
#include "navigation/WaypointList.h"

using platform::PenStyle;
using platform::Point;

namespace {

constexpr unsigned kCentreX = platform::kTextCenter | platform::kTextSingleLine | platform::kTextNoClip;
// The route is drawn without a view test; points far off the surface are
// pulled in to a distance the drawing code still handles exactly.
constexpr double kFarPixels = 1.0e6;

}  // namespace

// Fewer decimals as the value grows: 0.25 stays 0.25, 2.5 stays 2.5 and 40.2 becomes 40. The
// choice looks at the value before rounding, so 9.96 prints as 10.0. The size must be positive; a
// longer text is cut to fit.
void FormatRingLabel(double distance, char* out, int size)
{
    const char* format = distance < 0.5 ? "%.2f" : distance < 10.0 ? "%.1f" : "%.0f";
    std::snprintf(out, static_cast<std::size_t>(size), format, distance);
}

// Each whole zoom step doubles the scale. Zoom 5 gives 32 metres per pixel, so the view spans 7680
// by 5760 metres.
CMapScreen::CMapScreen(float zoom) : m_metresPerPixel(std::pow(2.0, static_cast<double>(zoom))) {}

bool CMapScreen::InView(const PlanePoint& p) const
{
    // The limits are strict, so a point that passes lands on x 1..239 and y 1..179 in ToScreen. An
    // invalid point is never in view.
    return p.IsValid() && std::fabs(p.x) < 120.0 * m_metresPerPixel && std::fabs(p.y) < 90.0 * m_metresPerPixel;
}

// Plane y grows to the north while screen y grows downwards, hence the minus. At 32 metres per
// pixel the point (1000, -500) gives 31 and -15 after truncation, so pixel (151, 105). Test with
// InView first: a far point could exceed the range of an int.
Point CMapScreen::ToScreen(const PlanePoint& p) const
{
    return {120 + static_cast<int>(p.x / m_metresPerPixel), 90 - static_cast<int>(p.y / m_metresPerPixel)};
}

int CMapScreen::TrakStep() const
{
    // Rounding up keeps the step at 1 or more: 16 metres per pixel gives 1, 32 gives 2.
    return static_cast<int>(std::ceil(m_metresPerPixel / 25.5));
}

void CMapScreen::DrawRings(platform::Surface& surface, const ScreenColours& colours, const CSettings& settings) const
{
    surface.SetPen({PenStyle::Dashed, 1, colours.lines});
    surface.SetBrush(colours.background);
    surface.SelectFont(platform::FontId::Small);
    surface.SetBackgroundColour(colours.background);
    surface.SetBackgroundOpaque(false);

    // The radius in pixels depends on the setting and not on the zoom; zooming changes only the
    // label. A setting of 1000 gives 62.5 pixels, which at 32 metres per pixel stands for 2000
    // metres before the unit factor.
    const double r = settings.m_ringMetres * 2.0 / 32.0;
    const double label = r * m_metresPerPixel * settings.m_distFactor;
    const int ri = static_cast<int>(r);
    // Ellipses are filled with the background, so the order shapes the picture: the cross must
    // follow the outer ring to be seen, and the inner ring then clears the part of the cross
    // inside it.
    surface.Ellipse({120 - ri, 90 - ri, 121 + ri, 91 + ri});
    surface.Line({120, 0}, {120, 180});
    surface.Line({0, 90}, {240, 90});
    const int r2 = static_cast<int>(r / 2.0);
    surface.Ellipse({120 - r2, 90 - r2, 121 + r2, 91 + r2});

    surface.SetTextColour(colours.lines);
    char text[32];
    FormatRingLabel(label, text, sizeof text);
    surface.DrawText(text, {120, 89 - r2, 120, 89 - r2}, kCentreX | platform::kTextBottom);
    char unit[16] = "";
    settings.GetDistanceUnitName(unit);
    surface.DrawText(unit, {120, 91 - r2, 120, 91 - r2}, kCentreX);

    surface.SetBackgroundOpaque(true);
    surface.DrawText("N", {120, 0, 120, 0}, kCentreX);
    surface.DrawText("E", {240, 90, 240, 90},
                     platform::kTextRight | platform::kTextVCenter | platform::kTextSingleLine | platform::kTextNoClip);
    surface.DrawText("S", {120, 180, 120, 180}, kCentreX | platform::kTextBottom);
    surface.DrawText("W", {0, 90, 0, 90}, platform::kTextVCenter | platform::kTextSingleLine | platform::kTextNoClip);
}

void CMapScreen::DrawTrak(platform::Surface& surface, CTrakStore& trak, Colour colour) const
{
    PlanePoint p;
    const double s = m_metresPerPixel;
    // The store gets half the view in metres and the step once, at the start; the walk then goes
    // on with only the point passed along.
    for (bool more = trak.FirstVisible(p, 120.0 * s, 90.0 * s, TrakStep()); more; more = trak.NextVisible(p)) {
        if (InView(p))
            surface.SetPixel(ToScreen(p), colour);
    }
}

void CMapScreen::Draw(platform::Surface& surface, const ScreenColours& colours, const MainDisplayModel& model,
                      bool homePressed, int padZone) const
{
    surface.FillRect({0, 0, 240, 180}, colours.background);
    DrawRings(surface, colours, model.settings);
    // After the rings: the outer ring's fill would cut into it wherever its
    // radius passes 94 pixels (kph and m/s).
    DrawButtonCell(surface, 200, 0, kBitmapHome, homePressed, colours.background);

    const CGpsInterface& gps = model.gps;
    surface.SetTextColour(colours.text);
    // Without a valid fix the texts are left out, while the rest of the map is still drawn.
    if (gps.IsFixValid()) {
        char lat[16] = "";
        char lon[16] = "";
        gps.GetLatText(lat);
        gps.GetLonText(lon);
        const unsigned bottomLeft = platform::kTextBottom | platform::kTextSingleLine | platform::kTextNoClip;
        surface.DrawText(lat, {5, 170, 5, 170}, bottomLeft);
        surface.DrawText(lon, {0, 180, 0, 180}, bottomLeft);
    }

    CTrakStore& present = model.presentTrak;
    const double s = m_metresPerPixel;
    surface.SetPen({PenStyle::Solid, 1, colours.text});
    surface.SetBrush(colours.background);
    if (model.alarms != nullptr) {
        AlarmEntry alarm;
        for (int i = 0; model.alarms->Get(i, alarm); ++i) {
            if (alarm.type != kAlarmProximity)
                continue;
            PlanePoint p;
            present.Project(alarm.latitude, alarm.longitude, p);
            if (!InView(p))
                continue;
            // Two pixels left of and above the point, so the 5-pixel square has the alarm at its
            // middle.
            const int x = 118 + static_cast<int>(p.x / s);
            const int y = 88 - static_cast<int>(p.y / s);
            surface.Rectangle({x, y, x + 5, y + 5});
        }
    }

    if (model.route != nullptr) {
        Point line[kMaxRoutePoints];
        int count = 0;
        RoutePoint point;
        for (bool more = model.route->FirstPoint(point); more; more = model.route->NextPoint(point)) {
            PlanePoint p;
            present.Project(point.lat, point.lon, p);
            // Points outside the view are kept, since a leg between two of them may still cross
            // it. Invalid points are dropped, which joins their neighbours directly, and points
            // beyond the array's capacity are ignored.
            if (p.IsValid() && count < kMaxRoutePoints)
                line[count++] = {120 + ClampedPixels(p.x / s, kFarPixels), 90 - ClampedPixels(p.y / s, kFarPixels)};
        }
        if (count > 1)
            surface.Polyline(line, count);
    }

    if (model.waypoints != nullptr) {
        Waypoint wp;
        for (bool more = model.waypoints->FirstWaypoint(wp); more; more = model.waypoints->NextWaypoint(wp)) {
            PlanePoint p;
            present.Project(wp.lat, wp.lon, p);
            if (!InView(p))
                continue;
            // Truncates after adding the centre, unlike ToScreen: 10.5 pixels north gives y 79
            // here and 80 there, so a label may sit one pixel away from a Trak dot of the same
            // place.
            const int x = static_cast<int>(120.0 + p.x / s);
            const int y = static_cast<int>(90.0 - p.y / s);
            surface.DrawText(wp.abbrev, {x, y, x, y}, kCentreX | platform::kTextVCenter);
        }
    }

    if (model.oldTrak != nullptr) {
        double radius = 0.0;
        double originLon = 0.0;
        double originLat = 0.0;
        // Copied on every draw, because the old Trak's points would otherwise be placed around a
        // different origin than the present one's.
        present.GetProjection(radius, originLon, originLat);
        model.oldTrak->SetProjection(radius, originLon, originLat);
        DrawTrak(surface, *model.oldTrak, colours.lines);
    }
    // Drawn after the old Trak, so the present one wins where both fall on one pixel.
    DrawTrak(surface, present, colours.graphs);

    surface.SetBrush(colours.background);
    DrawUpperPadHighlight(surface, padZone, colours.background);
}
