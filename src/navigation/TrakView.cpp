/*
 * Draws a map of a present and an old track with waypoints, alarms and a route, and moves a
 * selection along the old track. FitView chooses centre and scale and puts the centre into the
 * present store; positions then become pixels through that projection and m_scale. Paint hands the
 * same projection to the old store before walking it. Tap and StepToStop change m_selSlot and then
 * place the cross anew, because the cross is kept in pixels. The walks move the stores' cursors,
 * so these calls belong on the user-interface thread.
 */
#include "navigation/TrakView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "navigation/PositionFormat.h"
#include "navigation/RouteList.h"
#include "navigation/WaypointList.h"
#include "settings/Settings.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// A view of coincident points would have no scale at all; this many metres
// is the least extent a fit shows.
constexpr double kLeastExtent = 20.0;
constexpr double kStopSpeed = 0.1;  // m/s
constexpr double kStopDistance = 50.0;  // metres
constexpr int kTapReach = 200;  // pixels
constexpr double kWalkHalfWidth = 111.0;  // pixels
constexpr double kWalkHalfHeight = 121.0;

constexpr Colour kBlack = Rgb(0, 0, 0);
constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kMagenta = Rgb(255, 0, 255);
constexpr Colour kBlue = Rgb(0, 0, 255);
constexpr Colour kYellow = Rgb(255, 255, 0);
constexpr Colour kCyan = Rgb(0, 255, 255);
constexpr Colour kGreen = Rgb(0, 255, 0);
constexpr Colour kRed = Rgb(255, 0, 0);
constexpr Colour kGround = Rgb(192, 192, 192);

// Truncates towards zero as a C cast does; a far-away point (a waypoint on
// another continent) stays far off the window instead of overflowing.
int Truncate(double v)
{
    // Converting a double outside the range of int is undefined, so the clamp has to come before
    // the cast.
    return static_cast<int>(std::clamp(v, -1.0e6, 1.0e6));
}

// The extent of a set of positions. Longitudes are also gathered turned into
// 0..2 pi, so that points on both sides of the 180th meridian give the narrow
// extent across it rather than the wide one round the globe.
struct Bounds {
    // The limits start inside out, so the first Add sets both ends, and latMax below latMin means
    // that nothing was added.
    double latMax = -1.0e10, latMin = 1.0e10;
    double lonMax = -1.0e10, lonMin = 1.0e10;
    double eastMax = -1.0e10, eastMin = 1.0e10;

    void Add(double lat, double lon)
    {
        latMax = std::max(latMax, lat);
        latMin = std::min(latMin, lat);
        lonMax = std::max(lonMax, lon);
        lonMin = std::min(lonMin, lon);
        const double east = lon < 0.0 ? lon + 2.0 * kPi : lon;
        eastMax = std::max(eastMax, east);
        eastMin = std::min(eastMin, east);
    }
    bool Empty() const { return latMax < latMin; }
    void UseNarrowLongitudes()
    {
        // Longitudes 3.1 and -3.0 lie 6.1 apart, but turned east they are 3.1 and 3.283, only
        // 0.183 apart, so that pair is taken. lonMax may then exceed pi, which FitView allows for
        // when it works out the centre.
        if (lonMax - lonMin > kPi && eastMax - eastMin < lonMax - lonMin) {
            lonMax = eastMax;
            lonMin = eastMin;
        }
    }
};

// Leaves the oldest point in last, as the walk runs from newest to oldest; an empty track leaves
// last and the bounds as they were.
void WalkInto(CTrakStore& trak, Bounds& bounds, TrakPoint& last)
{
    TrakPoint p;
    for (bool ok = trak.First(p); ok; ok = trak.Older(p, 1)) {
        bounds.Add(p.lat, p.lon);
        last = p;
    }
}

}  // namespace

// The stores cannot be copied, so the view refers to the caller's two and must not outlive them.
CTrakView::CTrakView(CTrakStore& present, CTrakStore& old, const CWaypointList& waypoints, const CRouteList& route,
                     const CSettings& settings)
    : m_present(present), m_old(old), m_waypoints(waypoints), m_route(route), m_settings(settings)
{
}

void CTrakView::FitView()
{
    Bounds bounds;
    TrakPoint start;
    WalkInto(m_present, bounds, start);
    // The present track counts for the bounds only. Its oldest point is dropped here, and without
    // an old track the cross is worked out for latitude 0, longitude 0.
    start = TrakPoint{};
    start.lat = 0.0;
    start.lon = 0.0;
    TrakPoint newest;
    const bool haveOld = m_old.GetNewest(newest);
    if (haveOld) {
        WalkInto(m_old, bounds, start);
        TrakPoint oldest;
        // Steps from where WalkInto left the old store's cursor, so nothing may move that cursor
        // in between; CursorSlot below then reads the slot reached.
        if (m_old.Newer(oldest, 1))
            start = oldest;
        m_selSlot = m_old.CursorSlot();
    }
    // With no track at all the waypoints and the route give the view, so
    // that they can still be seen.
    if (bounds.Empty()) {
        Waypoint w;
        for (int i = 0; m_waypoints.GetWaypoint(i, w); ++i)
            bounds.Add(w.lat, w.lon);
        RoutePoint r;
        for (int i = 0; m_route.GetPoint(i, r); ++i)
            bounds.Add(r.lat, r.lon);
    }
    // With nothing to fit, the earlier centre and scale stay in force and just the cross is
    // hidden.
    if (bounds.Empty()) {
        m_crossShown = false;
        return;
    }
    bounds.UseNarrowLongitudes();

    m_centreLon = bounds.lonMin + (bounds.lonMax - bounds.lonMin) / 2.0;
    m_centreLat = bounds.latMin + (bounds.latMax - bounds.latMin) / 2.0;
    // Brings a centre found across the 180th meridian back into range: 3.1 to 3.283 has its middle
    // at 3.192, which becomes -3.092.
    if (m_centreLon > kPi)
        m_centreLon -= 2.0 * kPi;
    // The origin must be set before the projections below, which measure the extent in metres from
    // it.
    m_present.SetOrigin(m_centreLat, m_centreLon);

    PlanePoint a, b, s;
    m_present.Project(bounds.latMax, bounds.lonMax, a);
    m_present.Project(bounds.latMin, bounds.lonMin, b);
    m_present.Project(start.lat, start.lon, s);
    // Pixels per metre. An extent 1200 m high and 2200 m wide gives 0.2 by height and 0.1 by
    // width; the smaller is used, so both directions fit. Coincident points count as 20 m each way
    // and give 11.
    const double byHeight = 240.0 / std::max(a.y - b.y, kLeastExtent);
    const double byWidth = 220.0 / std::max(a.x - b.x, kLeastExtent);
    m_scale = byHeight < byWidth ? byHeight : byWidth;

    const platform::Point cross = ScreenOf(s);
    m_crossX = cross.x;
    m_crossY = cross.y;
    m_crossShown = s.IsValid();
}

platform::Point CTrakView::ScreenOf(const PlanePoint& p) const
{
    // Screen rows grow downwards while y grows northwards, hence the subtraction. The offset is
    // truncated before the origin is added, so it rounds towards the origin on both sides.
    return {Truncate(m_scale * p.x) + kOriginX, kOriginY - Truncate(m_scale * p.y)};
}

bool CTrakView::InsideView(const PlanePoint& p) const
{
    // Turns the half view of 120 by 130 pixels into metres: at 0.1 pixels per metre, 1200 by 1300.
    // The scale must not be zero.
    return std::fabs(p.x) < 120.0 / m_scale && std::fabs(p.y) < 130.0 / m_scale;
}

// Draws with whatever pen and brush the caller has selected; a point that could not be projected
// is left out.
void CTrakView::Marker(platform::Surface& surface, const PlanePoint& p) const
{
    if (!p.IsValid())
        return;
    const int left = Truncate(m_scale * p.x) + kOriginX - 2;
    const int top = kOriginY - 2 - Truncate(m_scale * p.y);
    surface.Rectangle({left, top, left + 5, top + 5});
}

// Marks the newest point of the walk red and the oldest green, with single pixels between. The
// store projects with its own origin, so that must already match m_scale.
void CTrakView::DrawTrak(platform::Surface& surface, CTrakStore& trak, Colour ink)
{
    // The fit puts the extreme points exactly on the 220 x 240 pixel window's
    // edges, where the walk's strict test would lose them to rounding; the
    // walk looks one pixel further, the drawing test below still applies.
    PlanePoint p;
    if (!trak.FirstVisible(p, kWalkHalfWidth / m_scale, kWalkHalfHeight / m_scale, 1))
        return;
    surface.SetPen({platform::PenStyle::Solid, 1, ink});
    surface.SetBrush(kRed);
    if (InsideView(p))
        Marker(surface, p);
    // Follows the walk even through points that are not drawn, so the green marker belongs to the
    // last point found near the window, which need not be the track's start. With a single point
    // it covers the red one.
    PlanePoint last = p;
    while (trak.NextVisible(p)) {
        if (InsideView(p))
            surface.SetPixel(ScreenOf(p), ink);
        last = p;
    }
    surface.SetBrush(kGreen);
    if (InsideView(last))
        Marker(surface, last);
}

void CTrakView::Paint(platform::Surface& surface, const TrakMarks& alarms)
{
    surface.FillRect({0, 0, surface.Width(), surface.Height()}, kGround);
    double radius = 0.0, originLon = 0.0, originLat = 0.0;
    m_present.GetProjection(radius, originLon, originLat);
    // The old store's visible walk uses its own projection; without this copy the two tracks would
    // be drawn about different origins.
    m_old.SetProjection(radius, originLon, originLat);

    // DrawTrak divides by the scale, so both tracks are skipped until it is a usable number.
    if (m_scale > 0.0 && std::isfinite(m_scale)) {
        if (m_showOldTrak)
            DrawTrak(surface, m_old, kBlack);
        if (m_showPresentTrak)
            DrawTrak(surface, m_present, kWhite);
    }

    surface.SetPen({platform::PenStyle::Solid, 1, kBlack});
    surface.SetBrush(kCyan);
    PlanePoint p;
    if (m_showWaypoints) {
        Waypoint w;
        for (int i = 0; m_waypoints.GetWaypoint(i, w); ++i) {
            m_present.Project(w.lat, w.lon, p);
            Marker(surface, p);
        }
    }
    surface.SetBrush(kYellow);
    if (m_showAlarms) {
        for (int i = 0; i < alarms.count && i < TrakMarks::kMax; ++i) {
            m_present.Project(alarms.lat[i], alarms.lon[i], p);
            Marker(surface, p);
        }
    }
    surface.SetPen({platform::PenStyle::Solid, 1, kMagenta});
    RoutePoint r;
    if (m_showRoutes && m_route.GetPoint(0, r)) {
        // The first point goes in twice, so even a route of one point gives the polyline two
        // vertices. A full route needs 1 + 100 entries, exactly the array's size, and the loop's
        // test on count keeps to it.
        platform::Point line[kMaxRoutePoints + 1];
        int count = 0;
        m_present.Project(r.lat, r.lon, p);
        line[count++] = ScreenOf(p);
        for (int i = 0; m_route.GetPoint(i, r) && count <= kMaxRoutePoints; ++i) {
            m_present.Project(r.lat, r.lon, p);
            line[count++] = ScreenOf(p);
        }
        surface.Polyline(line, count);
    }

    if (m_crossShown) {
        surface.SetPen({platform::PenStyle::Solid, 1, kBlue});
        surface.Line({m_crossX - 3, m_crossY}, {m_crossX + 4, m_crossY});
        surface.Line({m_crossX, m_crossY - 3}, {m_crossX, m_crossY + 4});
    }

    TrakPoint selected;
    // The captions are the last thing painted, so returning here when the slot holds no point
    // loses nothing else.
    if (!m_old.GetAt(m_selSlot, selected))
        return;
    surface.SelectFont(platform::FontId::Small);
    surface.SetTextColour(kBlack);
    surface.SetBackgroundOpaque(false);
    // The text ends at the right edge of a box 5 pixels wide and, unclipped, runs out of it to the
    // left.
    const unsigned format = platform::kTextRight | platform::kTextBottom | platform::kTextSingleLine |
                            platform::kTextNoClip;
    char unit[16] = "";
    m_settings.GetSpeedUnitName(unit);
    char text[48];
    std::snprintf(text, sizeof text, "%.1f%s", selected.speed * m_settings.m_speedFactor, unit);
    surface.DrawText(text, {230, 230, 235, 240}, format);
    const TrakPointPosition at = PositionOf(selected);
    // The minutes are padded to four characters, so 5 degrees 7.3 minutes north reads "5 07.3N"
    // after two blanks.
    std::snprintf(text, sizeof text, "%3d %04.1f%s", at.latDegrees, at.latMinutes, at.latHemi);
    surface.DrawText(text, {230, 242, 235, 252}, format);
    std::snprintf(text, sizeof text, "%3d %04.1f%s", at.lonDegrees, at.lonMinutes, at.lonHemi);
    surface.DrawText(text, {230, 254, 235, 264}, format);
}

TrakPointPosition CTrakView::PositionOf(const TrakPoint& point)
{
    TrakPointPosition at;
    DegreesMinutes split;
    // When a coordinate cannot be split, its fields keep the defaults of TrakPointPosition.
    if (SplitDegrees(point.lat, split)) {
        at.latDegrees = split.degrees;
        at.latMinutes = split.minutes;
        at.latHemi = split.negative ? "S" : "N";
    }
    if (SplitDegrees(point.lon, split)) {
        at.lonDegrees = split.degrees;
        at.lonMinutes = split.minutes;
        at.lonHemi = split.negative ? "W" : "E";
    }
    return at;
}

void CTrakView::MoveCrossToSelection()
{
    TrakPoint point;
    if (!m_old.GetAt(m_selSlot, point)) {
        m_crossShown = false;
        return;
    }
    PlanePoint p;
    // Projects through the present store, although the point is the old track's, because FitView
    // set the origin there.
    m_present.Project(point.lat, point.lon, p);
    const platform::Point cross = ScreenOf(p);
    m_crossX = cross.x;
    m_crossY = cross.y;
    m_crossShown = p.IsValid();
}

void CTrakView::Tap(int x, int y)
{
    // Just points nearer than 200 pixels qualify. If there are none, candidate stays 0, which the
    // store takes as the newest position.
    int best = kTapReach;
    int candidate = 0;
    TrakPoint point;
    for (bool ok = m_old.First(point); ok; ok = m_old.Older(point, 1)) {
        PlanePoint p;
        m_present.Project(point.lat, point.lon, p);
        const double column = m_scale * p.x + 120.0;
        const double row = 130.0 - m_scale * p.y;
        const double distance = std::hypot(column - x, row - y);
        // Compared as whole pixels, so a tie keeps the newer point.
        if (distance < best && static_cast<int>(distance) < best) {
            best = static_cast<int>(distance);
            candidate = m_old.CursorSlot();
        }
    }
    m_selSlot = candidate;
    MoveCrossToSelection();
}

// Moves the selection to the next fix that is slower than 0.1 m/s and over 50 m from the selected
// one; when the walk finds none, the selection stays.
void CTrakView::StepToStop(bool older)
{
    TrakPoint point;
    if (m_old.GetAt(m_selSlot, point)) {
        PlanePoint from;
        m_present.Project(point.lat, point.lon, from);
        // The walk goes on from the cursor as GetAt left it. The distance is measured from the
        // starting point throughout, so further fixes of the same halt, say 40 m off, are passed
        // over.
        while (older ? m_old.Older(point, 1) : m_old.Newer(point, 1)) {
            if (point.speed >= kStopSpeed)
                continue;
            PlanePoint p;
            m_present.Project(point.lat, point.lon, p);
            if (std::hypot(p.x - from.x, p.y - from.y) > kStopDistance) {
                m_selSlot = m_old.CursorSlot();
                break;
            }
        }
    }
    MoveCrossToSelection();
}

bool CTrakView::SelectedPoint(TrakPoint& out)
{
    // The selection is a slot number, not a copy, so this reads what the old track holds there
    // now.
    return m_old.GetAt(m_selSlot, out);
}
