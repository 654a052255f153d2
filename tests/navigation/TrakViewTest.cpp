/*
 * Checks what the trak view draws and selects, without a window. A test adds fixes to the old or
 * present store, calls FitView to set the scale, the centre and the selection, and then paints
 * onto a surface that records the drawing calls. The calls are told apart by operation and colour:
 * white belongs to the present trak and black to the old one. Tap, NextStop and PreviousStop move
 * the selection, which is read back through SelectedPoint or the view's own fields.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "settings/ColourSet.h"
#include "settings/Settings.h"
#include "navigation/RouteList.h"
#include "navigation/TrakView.h"
#include "navigation/WaypointList.h"
#include "navigation/TrakTestFixes.h"
#include "support/RecordingSurface.h"

namespace {

using testsupport::DrawCall;
using traktest::AddFixAt;

constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kBlack = Rgb(0, 0, 0);
// Metres to degrees along the equator, near enough for laying out tracks.
constexpr double kDegreesPerMetre = 1.0 / 111319.5;

// Members are built in the order they are declared, and the view is handed the stores, lists and
// settings, so it has to stay last. The colour sets likewise come before the settings that take
// them.
class TrakViewTest : public ::testing::Test {
protected:
    // Unit setting 0 is the one that shows speeds in kph, which the figures test relies on.
    TrakViewTest() : settings(day, night) { settings.SetUnits(0); }

    testsupport::RecordingSurface Paint()
    {
        // Each call starts with a fresh recording, so one painting's calls do not mix with the
        // next.
        testsupport::RecordingSurface surface(240, 292);
        view.Paint(surface, marks);
        return surface;
    }

    std::vector<DrawCall> PixelsOf(const testsupport::RecordingSurface& s, Colour colour)
    {
        std::vector<DrawCall> out;
        for (const DrawCall& c : s.Calls("Pixel"))
            if (c.colour == colour)
                out.push_back(c);
        return out;
    }

    CColourSet day, night;
    CSettings settings;
    CTrakStore present, old;
    CWaypointList waypoints;
    CRouteList route;
    TrakMarks marks;
    CTrakView view{present, old, waypoints, route, settings};
};

TEST_F(TrakViewTest, WidthGovernsTheScaleAndThePresentTrakSpans220Columns)
{
    // 100 m east-west and 50 m north-south along the equator.
    for (int i = 0; i <= 20; ++i)
        AddFixAt(present, i, 50.0 * i / 20 * kDegreesPerMetre, 100.0 * i / 20 * kDegreesPerMetre);
    view.FitView();
    // 220 columns over 100 metres give 2.2 pixels a metre. The 50 metres of height need only 110
    // rows at that scale, so they do not limit it.
    EXPECT_NEAR(view.m_scale, 2.2, 0.01);

    const auto surface = Paint();
    const auto pixels = PixelsOf(surface, kWhite);
    ASSERT_EQ(pixels.size(), 20u);  // every point but the newest, which has its marker
    int left = 1000, right = -1000;
    for (const DrawCall& c : surface.calls)
        if ((c.op == "Pixel" && c.colour == kWhite) || (c.op == "Rectangle" && c.pen.colour == kWhite)) {
            // A marker starts two pixels left of its point, so adding 2 gives the column of the
            // newest point, which has no pixel of its own.
            const platform::Point at = c.op == "Pixel" ? c.points[0] : platform::Point{c.rect.left + 2, 0};
            left = std::min(left, at.x);
            right = std::max(right, at.x);
        }
    EXPECT_NEAR(right - left, 220, 2);
}

TEST_F(TrakViewTest, OnePointFitsWithAFiniteScaleAndSitsAtTheCentre)
{
    AddFixAt(present, 1, -33.8717, 151.21);
    view.FitView();
    // A single point has no extent, and dividing the 220 columns by it would give an infinite
    // scale.
    ASSERT_TRUE(std::isfinite(view.m_scale));
    EXPECT_GT(view.m_scale, 0.0);
    const auto rects = Paint().Calls("Rectangle");
    ASSERT_EQ(rects.size(), 2u);  // newest (red) and oldest (green) on the same point
    // The point is at (120, 130): the marker begins two pixels before it and ends three after it,
    // both across and down.
    EXPECT_EQ(rects[0].rect.left, 118);
    EXPECT_EQ(rects[0].rect.top, 128);
    EXPECT_EQ(rects[0].rect.right, 123);
    EXPECT_EQ(rects[0].rect.bottom, 133);
}

TEST_F(TrakViewTest, PointsAcrossThe180thMeridianFitTheirNarrowExtent)
{
    // About 111 m apart across the date line, not round the globe.
    AddFixAt(old, 1, -16.5, 179.9995);
    AddFixAt(old, 2, -16.5, -179.9995);
    view.FitView();
    // The centre may come out as +180 or -180 degrees, which are the same meridian, so only the
    // magnitude counts.
    EXPECT_NEAR(std::fabs(view.m_centreLon), 180.0 * kDegToRad, 1e-6);
    // Taking the longitudes at face value would make the extent almost 360 degrees and the scale
    // close to zero.
    EXPECT_GT(view.m_scale, 1.5);
    const auto surface = Paint();
    const auto rects = surface.Calls("Rectangle");
    ASSERT_EQ(rects.size(), 2u);
    for (const DrawCall& r : rects) {
        EXPECT_GT(r.rect.left, 0);
        EXPECT_LT(r.rect.right, 240);
    }
    // The expected distance is about 211 pixels, and the tolerance accepts roughly 199 to 223.
    EXPECT_NEAR(std::abs(rects[0].rect.left - rects[1].rect.left), 220 * std::cos(16.5 * kDegToRad), 12);
}

TEST_F(TrakViewTest, NoPointAnywhereLeavesAnEmptyViewWithoutACross)
{
    view.FitView();
    const auto surface = Paint();
    // Without a point nothing can be selected, so neither the cross nor the figures have anything
    // to show.
    EXPECT_TRUE(surface.Calls("Line").empty());
    EXPECT_TRUE(surface.Calls("Text").empty());
}

// Two decoys 2 km north and south put the target on the projection origin,
// screen (120, 130).
class TrakTapTest : public TrakViewTest {
protected:
    TrakTapTest()
    {
        // The fixes take slots 0, 1 and 2 in this order, so the target in the middle is slot 1.
        AddFixAt(old, 1, 2000 * kDegreesPerMetre, 10.0);
        AddFixAt(old, 2, 0.0, 10.0);
        AddFixAt(old, 3, -2000 * kDegreesPerMetre, 10.0);
        view.FitView();
    }
};

TEST_F(TrakTapTest, ATapWithin199PixelsSelectsAnd200DoesNot)
{
    // The column, 319, lies beyond the 240-pixel surface. Tap works on distance alone, which lets
    // the limit be tested at its exact value.
    view.Tap(120 + 199, 130);
    EXPECT_EQ(view.m_selSlot, 1);
    EXPECT_EQ(view.m_crossX, 120);
    EXPECT_EQ(view.m_crossY, 130);
    view.Tap(120 + 200, 130);
    // Slot 0 is also where the northern decoy lies, so this result alone does not tell a miss from
    // a hit on that point.
    EXPECT_EQ(view.m_selSlot, 0);  // nothing within reach: slot 0
}

TEST_F(TrakTapTest, TheSelectedPointsFiguresShowRightAlignedAt235)
{
    // One pixel off in both directions, which still selects the target.
    view.Tap(121, 131);
    const auto surface = Paint();
    const auto texts = surface.Calls("Text");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "0.0kph");
    // Latitude zero counts as north, and the degrees are padded with blanks to three places.
    EXPECT_EQ(texts[1].text, "  0 00.0N");
    EXPECT_EQ(texts[2].text, " 10 00.0E");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(texts[i].rect.right, 235);
        // The three lines start at rows 230, 242 and 254.
        EXPECT_EQ(texts[i].rect.top, 230 + 12 * i);
        EXPECT_TRUE(texts[i].format & platform::kTextRight);
    }
}

TEST_F(TrakViewTest, StopsAreStationaryPointsMoreThan50MetresAway)
{
    int time = 0;
    for (int i = 0; i < 30; ++i)  // standing at the start, drifting a little
        AddFixAt(old, ++time, 0.0, i * 0.5 * kDegreesPerMetre);
    for (int i = 1; i <= 100; ++i)  // 2 km east
        AddFixAt(old, ++time, 0.0, 15.0 + i * 20.0 * kDegreesPerMetre, 20.0);
    // Times 1 to 30 are the first stop, 31 to 130 the drive at speed 20, and 131 to 135 the second
    // stop. The search should land on 131, the first fix standing there.
    const int secondStop = time + 1;
    for (int i = 0; i < 5; ++i)
        AddFixAt(old, ++time, 0.0, 15.0 + 2010.0 * kDegreesPerMetre);
    view.FitView();
    TrakPoint selected;
    ASSERT_TRUE(view.SelectedPoint(selected));
    EXPECT_EQ(selected.time, 1.0);  // the fit selects the oldest point

    view.PreviousStop();  // nothing older: stays
    ASSERT_TRUE(view.SelectedPoint(selected));
    EXPECT_EQ(selected.time, 1.0);

    view.NextStop();
    ASSERT_TRUE(view.SelectedPoint(selected));
    EXPECT_EQ(selected.time, secondStop);
    // Fixes 132 to 135 are stationary too, but at the selected point's own position, so they do
    // not count as another stop.
    view.NextStop();  // no stop after the last: stays
    ASSERT_TRUE(view.SelectedPoint(selected));
    EXPECT_EQ(selected.time, secondStop);
    view.PreviousStop();
    ASSERT_TRUE(view.SelectedPoint(selected));
    // Any fix of the first stop will do; the test does not fix which of the thirty is chosen.
    EXPECT_LE(selected.time, 30.0);
}

TEST_F(TrakViewTest, LayersPaintInOrderAndEachSwitchRemovesItsOwn)
{
    AddFixAt(old, 1, 0.0, 0.0);
    AddFixAt(old, 2, 0.0, 0.0005);
    AddFixAt(old, 3, 0.0, 0.001);
    AddFixAt(present, 1, 0.0005, 0.0);
    AddFixAt(present, 2, 0.0005, 0.0005);
    AddFixAt(present, 3, 0.0005, 0.001);
    // The lists and the alarm marks take radians, while AddFixAt takes degrees.
    waypoints.AddWaypoint(0, 0.0002 * kDegToRad, 0.0002 * kDegToRad, "W", "W");
    route.AppendPoint(0.0, 0.0, "A");
    route.AppendPoint(0.0005 * kDegToRad, 0.001 * kDegToRad, "B");
    marks.count = 1;
    marks.lat[0] = 0.0003 * kDegToRad;
    marks.lon[0] = 0.0003 * kDegToRad;
    view.FitView();

    const auto all = Paint();
    std::vector<std::string> order;
    for (const DrawCall& c : all.calls) {
        std::string layer;
        if (c.op == "Pixel" && c.colour == kBlack)
            layer = "old";
        else if (c.op == "Pixel" && c.colour == kWhite)
            layer = "present";
        else if (c.op == "Rectangle" && c.brush == Rgb(0, 255, 255))
            layer = "waypoints";
        else if (c.op == "Rectangle" && c.brush == Rgb(255, 255, 0))
            layer = "alarms";
        else if (c.op == "Polyline")
            layer = "route";
        else if (c.op == "Line" && c.pen.colour == Rgb(0, 0, 255))
            layer = "cross";
        // A run of calls from one layer is recorded once. A layer that was interrupted and resumed
        // would appear twice and fail the comparison. Calls that match no layer, such as the trak
        // markers, are passed over.
        if (!layer.empty() && (order.empty() || order.back() != layer))
            order.push_back(layer);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"old", "present", "waypoints", "alarms", "route", "cross"}));
    EXPECT_EQ(all.Calls("Polyline")[0].points.size(), 3u);  // the first point twice, then the second

    view.m_showPresentTrak = false;
    const auto noPresent = Paint();
    EXPECT_TRUE(PixelsOf(noPresent, kWhite).empty());
    // The trak's marker must go along with its pixels; its white pen identifies it.
    for (const DrawCall& r : noPresent.Calls("Rectangle"))
        EXPECT_NE(r.pen.colour, kWhite);
    EXPECT_FALSE(PixelsOf(noPresent, kBlack).empty());

    // The old trak, waypoints, alarms and route go together here, with the present trak still off
    // from the step before.
    view.m_showOldTrak = view.m_showWaypoints = view.m_showAlarms = view.m_showRoutes = false;
    const auto bare = Paint();
    EXPECT_TRUE(bare.Calls("Pixel").empty());
    EXPECT_TRUE(bare.Calls("Rectangle").empty());
    EXPECT_TRUE(bare.Calls("Polyline").empty());
}

TEST(TrakPointPosition, SplitsIntoTheWaypointWindowsDegreesMinutesAndHemisphere)
{
    TrakPoint p;
    // The sign moves into the hemisphere letter, leaving positive degrees and minutes: -(33 + 52.3
    // / 60) becomes 33, 52.3 and "S".
    p.lat = -(33 + 52.3 / 60.0) * kDegToRad;
    p.lon = (151 + 12.6 / 60.0) * kDegToRad;
    const TrakPointPosition at = CTrakView::PositionOf(p);
    EXPECT_EQ(at.latDegrees, 33);
    EXPECT_NEAR(at.latMinutes, 52.3, 1e-9);
    EXPECT_STREQ(at.latHemi, "S");
    EXPECT_EQ(at.lonDegrees, 151);
    EXPECT_NEAR(at.lonMinutes, 12.6, 1e-9);
    EXPECT_STREQ(at.lonHemi, "E");
}

}  // namespace
