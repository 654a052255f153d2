/*
 * Draws the acceleration screen on a 240 by 180 recording surface and checks the recorded bars,
 * cross and peak marks. Each test fills an AccelerationInput, draws it once per surface and picks
 * the calls out by colour. The expected numbers follow from a centre square of x 110 to 130 and y
 * 80 to 100 and a scale of 8 pixels per unit.
 */
#include <gtest/gtest.h>

#include "display/AccelerationScreen.h"
#include "support/RecordingSurface.h"

using testsupport::DrawCall;
using testsupport::RecordingSurface;

namespace {

// All seven colours differ, so a call's colour is enough to tell which part of the screen it
// belongs to.
const ScreenColours kColours{Rgb(0, 0, 0),     Rgb(0, 112, 112), Rgb(0, 255, 255), Rgb(128, 128, 128),
                             Rgb(255, 255, 0), Rgb(0, 200, 0),   Rgb(200, 0, 200)};

// Keeps the drawing order, in which the longitudinal bar comes first and the lateral one second;
// the tests index by that.
std::vector<platform::Rect> Bars(const RecordingSurface& s)
{
    std::vector<platform::Rect> out;
    for (const DrawCall& c : s.Calls("FillRect"))
        if (c.colour == kColours.hands1)
            out.push_back(c.rect);
    return out;
}

void ExpectRect(const platform::Rect& r, int left, int top, int right, int bottom)
{
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

// Positive values grow down from the square's lower edge, negative ones up from its upper edge:
// 2.5 * 8 = 20 gives 100 to 120, and -5.0 gives 80 - 40 = 40 to 80. 0.1 comes to 0.8 pixel, which
// is dropped, leaving a bar of no height.
TEST(AccelerationScreen, LongitudinalBarsGrowOutOfTheCentreSquare)
{
    const struct {
        double a;
        int top;
        int bottom;
    } rows[] = {{2.5, 100, 120}, {-5.0, 40, 80}, {-10.0, 0, 80}, {0.1, 100, 100}};
    for (const auto& row : rows) {
        RecordingSurface s(240, 180);
        AccelerationInput in;
        in.longitudinal = row.a;
        DrawAccelerationScreen(s, kColours, in);
        const auto bars = Bars(s);
        ASSERT_EQ(bars.size(), 2u) << row.a;
        ExpectRect(bars[0], 110, row.top, 130, row.bottom);
    }
}

// Positive values grow to the left and negative ones to the right. Zero is handled with the right
// side, so the bar is still drawn, with no width, at 130.
TEST(AccelerationScreen, LateralBarsAndAZeroWidthBarAtRest)
{
    const struct {
        double b;
        int left;
        int right;
    } rows[] = {{0.0, 130, 130}, {2.5, 90, 110}, {-2.5, 130, 150}};
    for (const auto& row : rows) {
        RecordingSurface s(240, 180);
        AccelerationInput in;
        in.lateral = row.b;
        DrawAccelerationScreen(s, kColours, in);
        const auto bars = Bars(s);
        ASSERT_EQ(bars.size(), 2u);
        ExpectRect(bars[1], row.left, 80, row.right, 100);
    }
}

TEST(AccelerationScreen, CrossAndPeakMarks)
{
    RecordingSurface s(240, 180);
    AccelerationInput in;  // after a reset all four peaks are 0
    DrawAccelerationScreen(s, kColours, in);
    const auto polygons = s.Calls("Polygon");
    ASSERT_FALSE(polygons.empty());
    EXPECT_EQ(polygons[0].points.size(), 13u);
    EXPECT_EQ(polygons[0].brush, Rgb(255, 255, 255));
    EXPECT_EQ(polygons[0].pen.colour, kColours.lines);
    EXPECT_EQ(polygons[0].points[4].y, 179);

    // Marks come in the order max longitudinal, min longitudinal, max lateral, min lateral. With
    // all peaks at 0 they lie on the four edges of the square and reach a little past its corners.
    std::vector<DrawCall> marks;
    for (const DrawCall& c : s.Calls("Line"))
        if (c.pen.colour == kColours.hands2)
            marks.push_back(c);
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[0].points[0].y, 100);
    EXPECT_EQ(marks[0].points[0].x, 106);
    EXPECT_EQ(marks[0].points[1].x, 135);
    EXPECT_EQ(marks[1].points[0].y, 80);
    EXPECT_EQ(marks[2].points[0].x, 110);
    EXPECT_EQ(marks[2].points[0].y, 76);
    EXPECT_EQ(marks[2].points[1].y, 105);
    EXPECT_EQ(marks[3].points[0].x, 130);

    in.maxLongitudinal = 3.0;
    in.minLongitudinal = -6.0;
    in.maxLateral = 2.0;
    in.minLateral = -4.0;
    // A fresh surface keeps the first drawing's marks out of the count.
    RecordingSurface t(240, 180);
    DrawAccelerationScreen(t, kColours, in);
    marks.clear();
    for (const DrawCall& c : t.Calls("Line"))
        if (c.pen.colour == kColours.hands2)
            marks.push_back(c);
    ASSERT_EQ(marks.size(), 4u);
    // Each peak moves its mark outwards from its edge by 8 pixels per unit: 100 + 24, 80 - 48, 110
    // - 16 and 130 + 32.
    EXPECT_EQ(marks[0].points[0].y, 124);
    EXPECT_EQ(marks[1].points[0].y, 32);
    EXPECT_EQ(marks[2].points[0].x, 94);
    EXPECT_EQ(marks[3].points[0].x, 162);
}

}  // namespace
