/*
 * Draws the map onto a recording surface and checks the calls it leaves there, so positions,
 * colours and alignment are compared as numbers and not as an image. A test fills the fixture's
 * traks, route, waypoints, alarms or settings, draws, and looks the calls up by operation name or
 * by text. The expected pixels rest on a map centre at (120, 90) and a scale of two to the power
 * of the zoom in metres per pixel, so zoom 5 gives 32 m a pixel.
 */
#include <gtest/gtest.h>

#include "alarms/AlarmList.h"
#include "display/MapScreen.h"
#include "display/PressedFeedback.h"
#include "display/ScreenFixture.h"

using testsupport::DrawCall;

namespace {

class MapScreenTest : public ScreenFixture {
protected:
    // The old calls are cleared first, so a test that draws twice sees only the second picture.
    // The screen object and its colours are made anew for each draw, which leaves the fixture's
    // data as the only thing carried over.
    void Draw(float zoom)
    {
        upper.calls.clear();
        CMapScreen(zoom).Draw(upper, ScreenColours::From(settings), Model(), false, 0);
    }
    std::vector<DrawCall> Ellipses() const { return upper.Calls("Ellipse"); }
};

struct RingCase {
    const char* name;
    int units;
    float zoom;
    // Both radii are cut from the unrounded R, so an outer 115 goes with an inner 57.
    int outer;  // (int)R
    int inner;  // (int)(R / 2)
    const char* label;
    const char* unit;
};

class MapRings : public MapScreenTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(MapRings, RadiiAndLabelFollowUnitAndZoom)
{
    const RingCase& c = GetParam();
    settings.SetUnits(c.units);
    Draw(c.zoom);
    const auto rings = Ellipses();
    ASSERT_GE(rings.size(), 2u);
    // The rectangle is 2 * outer + 1 wide, 251 for a radius of 125, which puts pixel 120 exactly
    // in its middle. Its left edge is then -5, off the surface, and is expected unclipped.
    EXPECT_EQ(rings[0].rect.left, 120 - c.outer);
    EXPECT_EQ(rings[0].rect.top, 90 - c.outer);
    EXPECT_EQ(rings[0].rect.right, 121 + c.outer);
    EXPECT_EQ(rings[0].rect.bottom, 91 + c.outer);
    EXPECT_EQ(rings[1].rect.left, 120 - c.inner);
    EXPECT_EQ(rings[1].rect.bottom, 91 + c.inner);
    EXPECT_EQ(rings[0].pen.style, platform::PenStyle::Dashed);

    // Number and unit stand on either side of the inner ring's top. With an inner radius of 62 the
    // ring passes y = 28; the number ends at 27 and the unit begins at 29.
    const auto label = upper.Texts(c.label);
    ASSERT_EQ(label.size(), 1u);
    EXPECT_EQ(label[0].rect.left, 120);
    EXPECT_EQ(label[0].rect.top, 89 - c.inner);
    EXPECT_EQ(label[0].format & (platform::kTextCenter | platform::kTextBottom),
              platform::kTextCenter | platform::kTextBottom);
    EXPECT_FALSE(label[0].backgroundOpaque);
    const auto unit = upper.Texts(c.unit);
    ASSERT_EQ(unit.size(), 1u);
    EXPECT_EQ(unit[0].rect.top, 91 - c.inner);
    EXPECT_EQ(unit[0].format & platform::kTextBottom, 0u);
}

// The label gives the outer radius in the chosen unit, although it stands at the inner ring. At
// zoom 5, 125 * 32 m is 4000 m or "4.0" km, and 100 * 32 m is 3200 m, about 2 miles. At zoom 15 a
// pixel is 32768 m, so 125 of them make 4096 km.
INSTANTIATE_TEST_SUITE_P(
    Units, MapRings,
    ::testing::Values(RingCase{"kph_zoom5", 0, 5.0f, 125, 62, "4.0", "km"},
                      RingCase{"mph_zoom5", 1, 5.0f, 100, 50, "2.0", "miles"},
                      RingCase{"kts_zoom5", 3, 5.0f, 115, 57, "2.0", "nm"},
                      RingCase{"mps_zoom5", 2, 5.0f, 125, 62, "4000", "m"},
                      RingCase{"kph_zoom2_half_has_one_decimal", 0, 2.0f, 125, 62, "0.5", "km"},
                      RingCase{"mph_zoom2_two_decimals_below_half", 1, 2.0f, 100, 50, "0.25", "miles"},
                      RingCase{"kph_zoom3", 0, 3.0f, 125, 62, "1.0", "km"},
                      RingCase{"kph_zoom15_whole_numbers", 0, 15.0f, 125, 62, "4096", "km"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MapScale, StepOfTheVisibleWalkGrowsWithTheScale)
{
    // A step of 1 visits each fix, so nothing is left out at close range.
    EXPECT_EQ(CMapScreen(2.0f).TrakStep(), 1);
    EXPECT_EQ(CMapScreen(5.0f).TrakStep(), 2);
    EXPECT_EQ(CMapScreen(15.0f).TrakStep(), 1286);
    EXPECT_DOUBLE_EQ(CMapScreen(5.0f).m_metresPerPixel, 32.0);
}

TEST_F(MapScreenTest, CompassLettersAtTheEdgesOnAnOpaqueBackground)
{
    Draw(5.0f);
    const struct {
        const char* text;
        int x;
        int y;
        unsigned align;
    } letters[] = {{"N", 120, 0, platform::kTextCenter},
                   {"E", 240, 90, platform::kTextRight | platform::kTextVCenter},
                   {"S", 120, 180, platform::kTextCenter | platform::kTextBottom},
                   {"W", 0, 90, platform::kTextVCenter}};
    for (const auto& l : letters) {
        const auto t = upper.Texts(l.text);
        ASSERT_EQ(t.size(), 1u) << l.text;
        EXPECT_EQ(t[0].rect.left, l.x) << l.text;
        EXPECT_EQ(t[0].rect.top, l.y) << l.text;
        // Only the alignment bits are compared. Left and top have no bit of their own, so N
        // expects centre alone and W expects vertical centre alone.
        EXPECT_EQ(t[0].format & 0xF, l.align) << l.text;
        EXPECT_TRUE(t[0].backgroundOpaque) << l.text;
    }
}

TEST_F(MapScreenTest, WaypointsInsideTheViewAreLabelledAtTheirPixel)
{
    // The origin fixes the map's centre directly, so this test needs no recorded fix.
    trak.SetOrigin(kLat, kLon);
    waypoints.AddWaypoint(0.0, LatNorth(1000.0), kLon, "Near", "NEAR");
    waypoints.AddWaypoint(0.0, LatNorth(3000.0), kLon, "Far", "FAR");
    waypoints.AddWaypoint(0.0, kLat, LonEast(-2000.0), "West", "WEST");
    Draw(5.0f);
    const auto near = upper.Texts("NEAR");
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0].rect.left, 120);
    // 1000 m is 31.25 pixels at 32 m each; 90 - 31.25 = 58.75 is cut to 58.
    EXPECT_EQ(near[0].rect.top, 58);
    EXPECT_EQ(near[0].format & 0xF, platform::kTextCenter | platform::kTextVCenter);
    EXPECT_TRUE(upper.Texts("FAR").empty()) << "3000 m north is beyond 90 pixels of 32 m";
    const auto west = upper.Texts("WEST");
    ASSERT_EQ(west.size(), 1u);
    EXPECT_NEAR(west[0].rect.left, 120 - 2000 / 32, 1);
}

TEST_F(MapScreenTest, PositionTextsOnlyWithAValidFix)
{
    FeedRmc("083000", true);
    Draw(5.0f);
    const auto lat = upper.Texts("52 12.3078N");
    const auto lon = upper.Texts("000 07.1232E");
    ASSERT_EQ(lat.size(), 1u);
    ASSERT_EQ(lon.size(), 1u);
    EXPECT_EQ(lat[0].rect.left, 5);
    EXPECT_EQ(lat[0].rect.top, 170);
    EXPECT_EQ(lon[0].rect.left, 0);
    EXPECT_EQ(lon[0].rect.top, 180);
    EXPECT_EQ(lat[0].format & platform::kTextBottom, platform::kTextBottom);

    FeedRmc("083001", false);
    Draw(5.0f);
    EXPECT_TRUE(upper.Texts("52 12.3078N").empty());
}

TEST_F(MapScreenTest, ProximityAlarmsRouteAndTraksAroundTheNewestFix)
{
    trak.AddFix(83000.0, "15/06/26", "52 12.3078N", "000 07.1232E", 10.0, 0.0);
    // Two fixes in the same place, because the walk steps by two at this zoom: they give one
    // pixel, and the single old fix gives the other.
    trak.AddFix(83001.0, "15/06/26", "52 12.3078N", "000 07.1232E", 10.0, 0.0);
    oldTrak.AddFix(80000.0, "14/06/26", "52 12.3618N", "000 07.1232E", 10.0, 0.0);  // ~100 m north
    AlarmEntry proximity;
    proximity.type = kAlarmProximity;
    proximity.latitude = LatNorth(640.0);
    proximity.longitude = kLon;
    alarms.Add(proximity);
    AlarmEntry time;  // not drawn
    alarms.Add(time);
    route.AppendPoint(kLat, kLon, "Here");
    route.AppendPoint(LatNorth(320.0), LonEast(320.0), "There");

    // Without a valid fix the map still shows everything around the last fix.
    FeedRmc("083001", false);
    Draw(5.0f);
    const ScreenColours colours = ScreenColours::From(settings);

    const auto squares = upper.Calls("Rectangle");
    ASSERT_EQ(squares.size(), 1u);
    // The square is 5 pixels wide and centred on the alarm, so it starts 2 pixels left of and
    // above it. 640 m north is 20 pixels up.
    EXPECT_EQ(squares[0].rect.left, 118);
    EXPECT_NEAR(squares[0].rect.top, 88 - 20, 1);
    EXPECT_EQ(squares[0].rect.right - squares[0].rect.left, 5);
    EXPECT_EQ(squares[0].pen.colour, colours.text);

    const auto routeLine = upper.Calls("Polyline");
    ASSERT_EQ(routeLine.size(), 1u);
    ASSERT_EQ(routeLine[0].points.size(), 2u);
    EXPECT_EQ(routeLine[0].points[0].x, 120);
    EXPECT_EQ(routeLine[0].points[0].y, 90);
    EXPECT_NEAR(routeLine[0].points[1].x, 130, 1);
    EXPECT_NEAR(routeLine[0].points[1].y, 80, 1);

    const auto pixels = upper.Calls("Pixel");
    ASSERT_EQ(pixels.size(), 2u) << "at 32 m a pixel the walk takes every second fix";
    EXPECT_EQ(pixels[0].colour, colours.lines) << "the old Trak first";
    EXPECT_EQ(pixels[0].points[0].x, 120);
    EXPECT_NEAR(pixels[0].points[0].y, 90 - 100 / 32, 1);
    EXPECT_EQ(pixels[1].colour, colours.graphs);
    EXPECT_EQ(pixels[1].points[0].x, 120);
    EXPECT_EQ(pixels[1].points[0].y, 90);

    double r1 = 0, lon1 = 0, lat1 = 0, r2 = 0, lon2 = 0, lat2 = 0;
    trak.GetProjection(r1, lon1, lat1);
    oldTrak.GetProjection(r2, lon2, lat2);
    // Compared exactly, not nearly: drawing must leave both stores with the same projection, or
    // the old Trak would be shifted against the new one.
    EXPECT_EQ(r1, r2);
    EXPECT_EQ(lat1, lat2);
    EXPECT_EQ(lon1, lon2);
}

TEST_F(MapScreenTest, RoutePointsFarOffTheSurfaceStayFinite)
{
    trak.SetOrigin(kLat, kLon);
    route.AppendPoint(kLat, kLon, "Here");
    // The longitude is 3 radians away and the latitude changes sign. At 4 m a pixel that is nearly
    // three million pixels south, so the limit of 1000000 from the centre has to take effect
    // without turning the direction round.
    route.AppendPoint(-kLat, kLon + 3.0, "Antipodes");
    Draw(2.0f);
    const auto line = upper.Calls("Polyline");
    ASSERT_EQ(line.size(), 1u);
    EXPECT_LE(std::abs(line[0].points[1].y), 1000000 + 90);
    EXPECT_GT(line[0].points[1].y, 90) << "south stays south";
}

TEST_F(MapScreenTest, HomeButtonStaysWholeOverTheOuterRing)
{
    Draw(5.0f);
    int ring = -1;
    int button = -1;
    for (int i = 0; i < static_cast<int>(upper.calls.size()); ++i) {
        // Takes the first ellipse, the outer ring, since the inner one does not reach the button.
        // The point (200, 40) is about 94 pixels from the centre, well within 125.
        if (upper.calls[i].op == "Ellipse" && ring < 0)
            ring = i;
        if (upper.calls[i].op == "Bitmap" && upper.calls[i].bitmapId == kBitmapHome)
            button = i;
    }
    ASSERT_GE(ring, 0);
    ASSERT_GE(button, 0);
    EXPECT_GT(button, ring) << "a 125-pixel ring filled with the background covers (200, 40)";
}

TEST_F(MapScreenTest, PadHighlightIsTheLastThingDrawn)
{
    // Drawn directly, because the fixture's Draw passes zone 0.
    CMapScreen(5.0f).Draw(upper, ScreenColours::From(settings), Model(), true, 3);
    ASSERT_FALSE(upper.calls.empty());
    EXPECT_EQ(upper.calls.back().op, "Polygon");
    EXPECT_EQ(upper.calls.back().points[0].y, 180);
}

}  // namespace
