/*
 * Paints the sky, the ground and a tape on which x = 120 is the travel direction and each pixel is
 * one degree, so about 120 degrees show on either side. The course is first reduced to a whole
 * heading of 0 to 359, and the letters, bodies and waypoints are all placed by their difference
 * from it. The helpers rely on that range when they wrap differences round north. Later steps
 * cover earlier ones, with the waypoint labels above the bodies.
 */
#include "display/HeadingScreen.h"

#include <cmath>
#include <cstdlib>

#include "astro/BodyPosition.h"
#include "display/MainDisplay.h"
#include "display/PressedFeedback.h"
#include "gps/GpsInterface.h"
#include "navigation/TrakStore.h"
#include "navigation/WaypointList.h"

using platform::PenStyle;

namespace {

constexpr double kDegreeInRadians = 0.017453292519444445;
constexpr int kHorizon = 75;
const Colour kGrey = Rgb(160, 160, 160);

// Truncated whole degrees in -180..180 of any finite angle in radians.
int WholeDegrees(double radians)
{
    // The remainder keeps the angle's sign and stays within one turn, so the cast cannot overflow.
    // Truncation goes towards zero: -0.9 becomes 0.
    const double degrees = std::fmod(radians / kDegreeInRadians, 360.0);
    return static_cast<int>(degrees);
}

void DrawBody(platform::Surface& surface, const CBodyPosition& body, Colour colour, int heading)
{
    if (!body.HasAngles())
        return;
    const CBodyPosition::Angles angles = body.GetAngles();
    // The zenith would be at row 10 and the horizon is at row 75. An elevation of 30 degrees gives
    // 75 - 32 = 43; a body below the horizon is drawn over the ground until it leaves the surface.
    const int y = kHorizon - static_cast<int>(65.0 * std::sin(angles.elevation));
    int delta = WholeDegrees(angles.azimuth) - heading;
    // Takes the short way round: azimuth 350 with heading 10 gives 340, which becomes -20 and so x
    // = 100.
    while (delta > 180)
        delta -= 360;
    while (delta < -180)
        delta += 360;
    const int x = 120 + delta;
    if (x <= 0 || x >= 240 || y <= 0 || y >= 100)
        return;
    surface.SetPen({PenStyle::Solid, 1, colour});
    surface.SetBrush(colour);
    surface.Ellipse({x - 5, y - 5, x + 5, y + 5});
}

void DrawWaypointLabels(platform::Surface& surface, CWaypointList& waypoints, const CTrakStore& trak, int heading)
{
    int seen[kMaxWaypoints];
    int count = 0;
    Waypoint wp;
    for (bool more = waypoints.FirstWaypoint(wp); more && count < kMaxWaypoints;
         more = waypoints.NextWaypoint(wp)) {
        PlanePoint p;
        trak.Project(wp.lat, wp.lon, p);
        if (!p.IsValid())
            continue;
        // With x before y, the angle is measured from the y axis towards the x axis, as a bearing
        // is from north.
        const int bearing = WholeDegrees(std::atan2(p.x, p.y));
        int d = bearing - heading;
        // One correction is enough: the bearing is within -180 to 180 and the heading within 0 to
        // 359, so d is at least -539 and never above 180.
        if (d < -180)
            d += 360;
        // Each earlier waypoint less than 15 degrees away lifts this label by 8 pixels: with
        // differences of 0, 10 and 12, the third label's bottom is at 75 - 16 = 59.
        int stacked = 0;
        for (int i = 0; i < count; ++i)
            stacked += std::abs(seen[i] - d) < 15 ? 1 : 0;
        // Noted before the off-tape test, so a waypoint just beyond the edge still counts and its
        // neighbours do not change height as it slides on or off.
        seen[count++] = d;
        if (std::abs(d) > 120)
            continue;
        const int x = 120 + d;
        const int bottom = kHorizon - 8 * stacked;
        surface.DrawText(wp.abbrev, {x, bottom, x, bottom},
                         platform::kTextCenter | platform::kTextBottom | platform::kTextSingleLine | platform::kTextNoClip);
    }
}

}  // namespace

SkyGround HeadingSkyGround(double e)
{
    if (e > 0.09)
        return {Rgb(0, 0, 255), Rgb(0, 255, 0)};
    if (e > -0.09) {
        // Runs from 32, the night value, through 143 at elevation 0 to 254 at 0.09, so the colours
        // change without a visible jump. Within this branch the remainders leave the value
        // unchanged.
        const int v = ((static_cast<int>(e * 1238.8) + 143) % 256 + 256) % 256;
        return {Rgb(0, 0, v), Rgb(0, v, 0)};
    }
    return {Rgb(0, 0, 32), Rgb(0, 32, 0)};
}

int CompassLetterX(int bearing, int heading)
{
    // For bearing 0 and heading 350 the difference wraps from -350 to 10, giving x = 130. Bearing
    // 270 with heading 10 gives 260 and so x = 20. Visible results lie in 1 to 239, which leaves
    // -1 free as the off-tape mark.
    int p = bearing - heading;
    if (p < 0)
        p += 360;
    if (p < 120)
        return 120 + p;
    if (p > 240)
        return p - 240;
    return -1;
}

void DrawHeadingScreen(platform::Surface& surface, const ScreenColours& colours, const MainDisplayModel& model,
                       int pressedZone)
{
    const double course = model.gps.GetCourse();
    // Whole degrees 0..359 whatever the receiver sent.
    const int heading = std::isfinite(course) ? ((static_cast<int>(std::fmod(course, 360.0)) % 360) + 360) % 360 : 0;
    // Without a sun the elevation counts as 0, which gives the half-bright colours of the horizon.
    const SkyGround sg = HeadingSkyGround(model.sun != nullptr ? model.sun->Elevation() : 0.0);
    surface.FillRect({0, 0, 240, kHorizon}, sg.sky);
    surface.FillRect({0, kHorizon, 240, 100}, sg.ground);

    // Transparent: the sky and the ground show between the dashes.
    surface.SetBackgroundOpaque(false);
    surface.SetPen({PenStyle::Dashed, 1, kGrey});
    surface.Line({120, 0}, {120, 100});

    static const char* const kLetters[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
    surface.SelectFont(platform::FontId::Small);
    surface.SetTextColour(kGrey);
    for (int k = 0; k < 8; ++k) {
        const int x = CompassLetterX(45 * k, heading);
        if (x >= 0)
            surface.DrawText(kLetters[k], {x, kHorizon, x, kHorizon},
                             platform::kTextCenter | platform::kTextSingleLine | platform::kTextNoClip);
    }

    if (model.moon != nullptr)
        DrawBody(surface, *model.moon, Rgb(255, 255, 255), heading);
    if (model.sun != nullptr)
        DrawBody(surface, *model.sun, Rgb(255, 255, 0), heading);
    if (model.waypoints != nullptr)
        DrawWaypointLabels(surface, *model.waypoints, model.presentTrak, heading);

    // The bodies may have left their colour in the brush, so it is reset before the pad highlight.
    surface.SetBrush(colours.background);
    DrawLowerPadHighlight(surface, pressedZone, colours.background);
}
