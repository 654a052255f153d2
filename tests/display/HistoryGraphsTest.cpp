/*
 * Checks the speed and altitude history charts through the calls recorded on the lower surface.
 * The tests fill the trak with fixes a second apart, give the motion history the current speed
 * where the speed chart needs it, draw in one line mode, and then sort the recorded lines into
 * horizontal scale lines and vertical time lines. The newest fix belongs at x = 240 and older ones
 * to its left, so a column number picks out a fix. Drawing does not empty the record, so a test
 * that draws twice clears it in between.
 */
#include <gtest/gtest.h>

#include <limits>

#include "display/HistoryGraphs.h"
#include "display/ScreenFixture.h"

using testsupport::DrawCall;

namespace {

struct GridCase {
    int mode;
    // Pixels between two vertical time lines.
    int spacing;
    bool solid;
};

class TimeGrids : public ::testing::TestWithParam<GridCase> {};

TEST_P(TimeGrids, SpacingAndStyle)
{
    const GridCase& c = GetParam();
    const TimeGrid grid = HistoryTimeGrid(c.mode);
    EXPECT_EQ(grid.spacing, c.spacing);
    EXPECT_EQ(grid.solid, c.solid);
}

// In mode 0 each pixel column is one fix, so 60 pixels are a minute at a fix a second; mode 1
// takes every second fix, so 30 pixels are the same minute. The spacings of modes 2 to 4 halve in
// whole numbers, 150, 75 and 37.
INSTANTIATE_TEST_SUITE_P(Modes, TimeGrids,
                         ::testing::Values(GridCase{0, 60, false}, GridCase{1, 30, false}, GridCase{2, 150, true},
                                           GridCase{3, 75, true}, GridCase{4, 37, true}));

class HistoryGraphsTest : public ScreenFixture {
protected:
    // One fix a second, newest last.
    void AddPoints(std::initializer_list<double> kph, std::initializer_list<double> metres = {})
    {
        // The altitudes may be fewer than the speeds: they go to the first fixes, and the
        // remaining fixes stay without one.
        auto h = metres.begin();
        for (double v : kph) {
            ++second;
            // The position never changes, since the charts are judged by speed and altitude alone.
            // The speed is given in km/h and stored in metres per second.
            trak.AddFix(80000.0 + second, "15/06/26", "52 12.3078N", "000 07.1232E", v / 3.6, 0.0);
            // Uses the time of the fix just added, which is how the altitude finds its fix.
            if (h != metres.end())
                trak.SetAltitude(80000.0 + second, *h++);
        }
    }

    std::vector<DrawCall> Horizontal() const
    {
        std::vector<DrawCall> out;
        for (const DrawCall& c : lower.Calls("Line"))
            if (c.points[0].y == c.points[1].y)
                out.push_back(c);
        return out;
    }

    std::vector<int> VerticalXs() const
    {
        std::vector<int> out;
        for (const DrawCall& c : lower.Calls("Line"))
            if (c.points[0].x == c.points[1].x)
                out.push_back(c.points[0].x);
        return out;
    }

    // Returns the first dot in that column, or null if there is none. The pointer leads into the
    // surface's record, so it must not be used after the record is cleared or drawn into again.
    const DrawCall* PixelAt(int x) const
    {
        for (const DrawCall& c : lower.calls)
            if (c.op == "Pixel" && c.points[0].x == x)
                return &c;
        return nullptr;
    }

    // Runs on through repeated calls of AddPoints, so the times of the fixes keep rising.
    int second = 0;
};

TEST_F(HistoryGraphsTest, SpeedChartAt130KphShiftsTheScale)
{
    AddPoints({20.0, 130.0});
    // The same speed and time as the newest fix, 80000 + 2, so that the current speed and the
    // history agree.
    motion.Update(130.0 / 3.6, 0.0, 80002.0);
    DrawSpeedChart(lower, ScreenColours::From(settings), Model(), 0, 0);
    const auto lines = Horizontal();
    ASSERT_EQ(lines.size(), 3u);
    // Above 100 the scale moves so that the current speed sits on the top row: 130 shifts it by
    // 30, and a speed v lies at row 130 - v. Hence 50, 80 and 110 stand at 80, 50 and 20. The
    // shift equals the distance between the lines, so they keep the rows they have without it.
    const int ys[] = {80, 50, 20};
    const char* labels[] = {"50", "80", "110"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i].points[0].y, ys[i]);
        EXPECT_EQ(lines[i].pen.style, platform::PenStyle::Dashed);
        const auto t = lower.Texts(labels[i]);
        ASSERT_EQ(t.size(), 1u) << labels[i];
        EXPECT_EQ(t[0].rect.top, ys[i]);
        EXPECT_EQ(t[0].format & platform::kTextVCenter, platform::kTextVCenter);
    }
    const ScreenColours colours = ScreenColours::From(settings);
    const DrawCall* newest = PixelAt(240);
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->points[0].y, 0);
    EXPECT_EQ(newest->colour, colours.hands2);
    const DrawCall* slow = PixelAt(239);
    ASSERT_NE(slow, nullptr);
    // 130 - 20 = 110, past the last row, 99. A slow point is left to fall off the surface here and
    // is not pinned to its edge.
    EXPECT_GE(slow->points[0].y, 100) << "20 km/h is below the surface";

    const auto unit = lower.Texts("kph");
    ASSERT_EQ(unit.size(), 1u);
    EXPECT_EQ(unit[0].rect.top, 100);
    EXPECT_EQ(unit[0].format & platform::kTextBottom, platform::kTextBottom);
}

TEST_F(HistoryGraphsTest, SpeedChartBelowOneHundredAndItsLineModes)
{
    AddPoints({40.0, 50.0, 60.0, 70.0});
    motion.Update(70.0 / 3.6, 0.0, 80004.0);
    DrawSpeedChart(lower, ScreenColours::From(settings), Model(), 1, 0);
    const auto lines = Horizontal();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].points[0].y, 80);
    EXPECT_EQ(lines[2].points[0].y, 20);
    // The lines run left from the newest fix and stop before x = 0.
    EXPECT_EQ(VerticalXs(), (std::vector<int>{240, 210, 180, 150, 120, 90, 60, 30}));
    ASSERT_NE(PixelAt(240), nullptr);
    // Without a shift the row is 100 minus the speed.
    EXPECT_EQ(PixelAt(240)->points[0].y, 30) << "70 km/h";
    ASSERT_NE(PixelAt(239), nullptr);
    // The fix of 60 km/h is skipped, so the column next to the newest shows 50.
    EXPECT_EQ(PixelAt(239)->points[0].y, 50) << "mode 1 plots every second point";

    lower.calls.clear();
    DrawSpeedChart(lower, ScreenColours::From(settings), Model(), 4, 0);
    // 240 less multiples of 37, down to 240 - 6 * 37 = 18.
    EXPECT_EQ(VerticalXs(), (std::vector<int>{240, 203, 166, 129, 92, 55, 18}));
    const auto poly = lower.Calls("Polyline");
    ASSERT_EQ(poly.size(), 1u);
    ASSERT_GE(poly[0].points.size(), 2u);
    EXPECT_EQ(poly[0].points[0].x, 240);
    EXPECT_EQ(poly[0].points[0].y, 30);
    EXPECT_EQ(poly[0].pen.colour, ScreenColours::From(settings).graphs);
    // The solid modes join the points with one polyline in place of single dots.
    EXPECT_TRUE(lower.Calls("Pixel").empty());
}

TEST_F(HistoryGraphsTest, AStoppedCarPlotsOnTheBottomRowInDotsAndLines)
{
    AddPoints({0.0, 30.0, 0.0, 0.0});
    motion.Update(0.0, 0.0, 80004.0);
    DrawSpeedChart(lower, ScreenColours::From(settings), Model(), 0, 0);
    // The columns of the three stops. Speed 0 would give row 100, one below the surface, and the
    // dots would be lost; they are drawn on row 99.
    for (int x : {240, 239, 237}) {
        const DrawCall* stopped = PixelAt(x);
        ASSERT_NE(stopped, nullptr) << x;
        EXPECT_EQ(stopped->points[0].y, 99) << x;
        EXPECT_EQ(stopped->colour, ScreenColours::From(settings).graphs) << x;
    }
    ASSERT_NE(PixelAt(238), nullptr);
    EXPECT_EQ(PixelAt(238)->points[0].y, 70) << "30 km/h keeps its row";
    EXPECT_EQ(PixelAt(236), nullptr) << "nothing before the first fix, which is no stop";

    lower.calls.clear();
    DrawSpeedChart(lower, ScreenColours::From(settings), Model(), 2, 0);
    const auto poly = lower.Calls("Polyline");
    ASSERT_EQ(poly.size(), 1u);
    ASSERT_EQ(poly[0].points.size(), 2u) << "the start and the one point mode 2 takes";
    EXPECT_EQ(poly[0].points[0].y, 99);
    EXPECT_EQ(poly[0].points[1].y, 99);
    EXPECT_EQ(poly[0].points[1].x, 240);
}

TEST_F(HistoryGraphsTest, AltitudeChartAt1234MetresMetric)
{
    // The newest altitude, 1234, sets the scale; the two before it lie exactly 200 m below and
    // above.
    AddPoints({50.0, 50.0, 50.0}, {1434.0, 1034.0, 1234.0});
    DrawAltitudeChart(lower, ScreenColours::From(settings), Model(), 0, 0);
    const auto lines = Horizontal();
    ASSERT_EQ(lines.size(), 4u);
    const int ys[] = {83, 58, 33, 8};
    const char* labels[] = {"1100", "1200", "1300", "1400"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i].points[0].y, ys[i]);
        const auto t = lower.Texts(labels[i]);
        ASSERT_EQ(t.size(), 1u) << labels[i];
        EXPECT_EQ(t[0].rect.top, ys[i]);
    }
    const auto readout = lower.Texts("1234.0m");
    ASSERT_EQ(readout.size(), 1u);
    EXPECT_EQ(readout[0].font, platform::FontId::Medium);
    EXPECT_EQ(readout[0].rect.right, 170);

    const ScreenColours colours = ScreenColours::From(settings);
    ASSERT_NE(PixelAt(240), nullptr);
    EXPECT_EQ(PixelAt(240)->points[0].y, 50);
    EXPECT_EQ(PixelAt(240)->colour, colours.graphs);
    ASSERT_NE(PixelAt(239), nullptr);
    // 200 m are 50 pixels, which would give row 100, just outside the surface.
    EXPECT_EQ(PixelAt(239)->points[0].y, 99) << "200 m below is pinned to the bottom";
    EXPECT_EQ(PixelAt(239)->colour, colours.hands2);
    ASSERT_NE(PixelAt(238), nullptr);
    EXPECT_EQ(PixelAt(238)->points[0].y, 0) << "200 m above is pinned to the top";
    EXPECT_EQ(PixelAt(238)->colour, colours.hands2);
}

TEST_F(HistoryGraphsTest, AltitudeInFeetWithMilesAndKnots)
{
    settings.SetUnits(1);
    AddPoints({50.0}, {1234.0});
    DrawAltitudeChart(lower, ScreenColours::From(settings), Model(), 0, 0);
    // fmod(1234, 152.4) = 14.8 -> y0 = 12 - 3 = 9; labels from 8 * 500 - 500.
    const auto lines = Horizontal();
    ASSERT_EQ(lines.size(), 3u);
    // 500 feet are 152.4 m, or 38 pixels at the same 4 m a pixel, so the rows go 91, 53, 15.
    EXPECT_EQ(lines[0].points[0].y, 91);
    EXPECT_EQ(lines[1].points[0].y, 53);
    EXPECT_EQ(lines[2].points[0].y, 15);
    EXPECT_EQ(lower.Texts("3500").size(), 1u);
    EXPECT_EQ(lower.Texts("4500").size(), 1u);
    EXPECT_EQ(lower.Texts("4048.6ft").size(), 1u);
}

TEST_F(HistoryGraphsTest, EmptyTrakShowsGridsAndAZeroReadout)
{
    DrawAltitudeChart(lower, ScreenColours::From(settings), Model(), 0, 0);
    EXPECT_EQ(lower.Texts("0.0m").size(), 1u);
    EXPECT_TRUE(lower.Calls("Pixel").empty());
    // The time grid does not depend on there being any fixes.
    EXPECT_EQ(VerticalXs(), (std::vector<int>{240, 180, 120, 60}));
    lower.calls.clear();
    DrawSpeedChart(lower, ScreenColours::From(settings), Model(), 2, 0);
    EXPECT_TRUE(lower.Calls("Polyline").empty());
    EXPECT_EQ(Horizontal().size(), 3u);
}

TEST_F(HistoryGraphsTest, NewestFixStillWaitingForItsAltitudeKeepsTheScale)
{
    // Two fixes but one altitude, so the newest has none. The readout and the scale fall back to
    // the last known one, and the empty column is kept so that the older dot stays at its own
    // time.
    AddPoints({50.0, 50.0}, {1234.0});
    DrawAltitudeChart(lower, ScreenColours::From(settings), Model(), 0, 0);
    EXPECT_EQ(lower.Texts("1234.0m").size(), 1u);
    EXPECT_EQ(PixelAt(240), nullptr) << "no altitude, nothing plotted";
    ASSERT_NE(PixelAt(239), nullptr);
    EXPECT_EQ(PixelAt(239)->points[0].y, 50);
}

TEST_F(HistoryGraphsTest, AltitudesNoReceiverCouldMeasureAreLeftOut)
{
    // One value is finite but absurd and one is infinite, so a test for finite numbers alone would
    // let the first through and ruin the scale.
    AddPoints({50.0, 50.0, 50.0}, {1234.0, -1.0e30, std::numeric_limits<double>::infinity()});
    DrawAltitudeChart(lower, ScreenColours::From(settings), Model(), 0, 0);
    EXPECT_EQ(lower.Texts("1234.0m").size(), 1u);
    EXPECT_EQ(PixelAt(240), nullptr);
    EXPECT_EQ(PixelAt(239), nullptr);
    // The one good altitude still sets the scale, and its dot stays in its own column on the
    // middle row.
    ASSERT_NE(PixelAt(238), nullptr);
    EXPECT_EQ(PixelAt(238)->points[0].y, 50);
}

}  // namespace
