/*
 * Checks the two satellite screens by drawing them on a surface that records its calls, then
 * comparing operations, rectangles, colours and texts with expected numbers. The position, colour
 * and label functions are also tested directly, and the drawing tests build on them: a label's
 * rectangle is expected around the point SkyPlotPosition gives. Battery readings come from a stub
 * handed in through the input struct. Each test makes its own surface and satellite table, so the
 * tests share only the constant colours and can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "display/SatelliteScreens.h"
#include "support/RecordingSurface.h"

using testsupport::RecordingSurface;

namespace {

// Filled by position, so the order has to follow the fields of ScreenColours. The seven values all
// differ, so a part drawn with the wrong field does not match by chance.
const ScreenColours kColours{Rgb(0, 0, 0),     Rgb(0, 112, 112), Rgb(0, 255, 255), Rgb(128, 128, 128),
                             Rgb(255, 255, 0), Rgb(0, 255, 0),   Rgb(255, 0, 0)};

struct FixedPower : platform::PowerStatus {
    bool ok;
    platform::PowerReading reading;
    FixedPower(bool ok_, int percent, int ac) : ok(ok_), reading{percent, ac} {}
    bool Read(platform::PowerReading& out) const override
    {
        // A failed read leaves the caller's reading untouched, so the gauge has to go by the
        // return value and not by the numbers.
        if (ok)
            out = reading;
        return ok;
    }
};

// One row of the position table. The name becomes part of the test's name, so it has to be unique
// and use only letters, digits and underscores.
struct PlotCase {
    const char* name;
    int elevation;
    int azimuth;
    int x;
    int y;
};

class SkyPlot : public ::testing::TestWithParam<PlotCase> {};

TEST_P(SkyPlot, LabelsSitWhereTheTableSays)
{
    const PlotCase& c = GetParam();
    // The expected points fit a centre of (110, 90) and a distance of 90 minus the elevation, with
    // north up and east to the right. Each offset is truncated towards zero: elevation 10 at
    // azimuth 225 gives 80 * 0.707 = 56.6, cut to 56, hence (110 - 56, 90 + 56) = (54, 146).
    const platform::Point p = SkyPlotPosition(c.elevation, c.azimuth);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
}

INSTANTIATE_TEST_SUITE_P(Positions, SkyPlot,
                         ::testing::Values(PlotCase{"zenith", 90, 0, 110, 90}, PlotCase{"east_horizon", 0, 90, 200, 90},
                                           PlotCase{"north_east_45", 45, 45, 141, 59},
                                           PlotCase{"north_horizon", 0, 0, 110, 0},
                                           PlotCase{"south_30", 30, 180, 110, 150},
                                           PlotCase{"west_horizon", 0, 270, 20, 90},
                                           PlotCase{"south_west_truncates_inwards", 10, 225, 54, 146}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SignalColour, FadesRedYellowGreen)
{
    EXPECT_EQ(SignalColour(0), Rgb(255, 0, 0));
    // Below 50 green rises by 255/50 per unit, so 25 gives 127.5, cut to 127. Above 50 the same
    // cut amount is taken from red, so 75 gives 255 - 127 = 128 and not 127.
    EXPECT_EQ(SignalColour(25), Rgb(255, 127, 0));
    EXPECT_EQ(SignalColour(50), Rgb(255, 255, 0));
    EXPECT_EQ(SignalColour(75), Rgb(128, 255, 0));
    EXPECT_EQ(SignalColour(100), Rgb(0, 255, 0));
    // The same sum at 101 takes 51 * 255 / 50 = 260 from 255, and the -5 left over reads as 251 in
    // a byte.
    EXPECT_EQ(SignalColour(101), Rgb(251, 255, 0)) << "the out-of-range mark wraps within the red byte";
}

TEST(UpperSatellites, LabelsOnlyFilledSlotsInTheirSignalColour)
{
    SatInfo sats[kShownSats] = {};
    // The values are number, elevation, azimuth and signal. Slot 5 is filled with a gap before it,
    // so the drawing has to pass over empty slots and not stop at the first one.
    sats[0] = {7, 90, 0, 25};
    sats[5] = {123, 45, 45, 75};
    RecordingSurface s(240, 180);
    UpperSatellitesInput in;
    in.sats = sats;
    DrawUpperSatellites(s, kColours, in);

    const auto seven = s.Texts("07");
    ASSERT_EQ(seven.size(), 1u);
    // The zenith point is (110, 90), and the label's box runs from 5 before it to 10 after it on
    // both axes.
    EXPECT_EQ(seven[0].rect.left, 105);
    EXPECT_EQ(seven[0].rect.top, 85);
    EXPECT_EQ(seven[0].rect.right, 120);
    EXPECT_EQ(seven[0].rect.bottom, 100);
    EXPECT_EQ(seven[0].colour, Rgb(255, 127, 0));

    const auto twelve = s.Texts("12");
    ASSERT_EQ(twelve.size(), 1u) << "three-digit numbers show their first two digits";
    EXPECT_EQ(twelve[0].rect.left, 136);
    EXPECT_EQ(twelve[0].rect.top, 54);
    EXPECT_EQ(twelve[0].colour, Rgb(128, 255, 0));

    // Satellite labels without a system letter are two characters long, so the length alone tells
    // them from "N" and "BAT".
    int labels = 0;
    for (const auto& t : s.Calls("Text"))
        labels += (t.text.size() == 2 && t.text != "N") ? 1 : 0;
    EXPECT_EQ(labels, 2);
}

TEST(UpperSatellites, FrameCircleAxesAndTexts)
{
    RecordingSurface s(240, 180);
    UpperSatellitesInput in;
    in.homePressed = true;
    DrawUpperSatellites(s, kColours, in);

    ASSERT_FALSE(s.calls.empty());
    // The background fill has to come first, since it would wipe out whatever was drawn before it.
    EXPECT_EQ(s.calls[0].op, "FillRect");
    const auto circle = s.Calls("Ellipse");
    ASSERT_EQ(circle.size(), 1u);
    EXPECT_EQ(circle[0].rect.left, 30);
    EXPECT_EQ(circle[0].rect.right, 210);
    EXPECT_EQ(circle[0].pen.width, 2);
    EXPECT_EQ(circle[0].brush, kColours.background);

    const auto lines = s.Calls("Line");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].pen.style, platform::PenStyle::Dashed);

    const auto bitmaps = s.Calls("Bitmap");
    ASSERT_EQ(bitmaps.size(), 2u);
    EXPECT_EQ(bitmaps[0].bitmapId, 142) << "home frame pressed";
    EXPECT_EQ(bitmaps[1].bitmapId, 133);
    EXPECT_EQ(bitmaps[1].points[0].x, 205);

    const auto north = s.Texts("N");
    ASSERT_EQ(north.size(), 1u);
    EXPECT_TRUE(north[0].backgroundOpaque);
    const auto bat = s.Texts("BAT");
    ASSERT_EQ(bat.size(), 1u);
    EXPECT_FALSE(bat[0].backgroundOpaque);
    EXPECT_TRUE(bat[0].format & platform::kTextBottom);
    // The text is aligned to the bottom of its box, and 38 is also the top of the gauge's frame,
    // so "BAT" stands right on the battery.
    EXPECT_EQ(bat[0].rect.bottom, 38);
}

struct GaugeCase {
    const char* name;
    bool ok;
    int percent;
    int ac;
    bool filled;
    Colour colour;
};

class BatteryGauge : public ::testing::TestWithParam<GaugeCase> {};

TEST_P(BatteryGauge, FillsByChargeAndPower)
{
    const GaugeCase& c = GetParam();
    FixedPower power(c.ok, c.percent, c.ac);
    RecordingSurface s(240, 180);
    UpperSatellitesInput in;
    in.power = &power;
    DrawUpperSatellites(s, kColours, in);
    const auto frames = s.Calls("Rectangle");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].rect.top, 38);
    EXPECT_EQ(frames[0].rect.bottom, 142);
    const auto fills = s.Calls("FillRect");
    // The charge bar is the last fill when there is one. Without a battery the last fill is the
    // background, which starts at row 0, so the list is not empty in either case.
    const auto& last = fills.back();
    if (!c.filled) {
        EXPECT_EQ(last.rect.top, 0) << "only the background fill";
        return;
    }
    EXPECT_EQ(last.rect.left, 6);
    EXPECT_EQ(last.rect.right, 24);
    // One row for each percent, growing upwards from 140: a charge of 30 fills rows 110 to 140.
    EXPECT_EQ(last.rect.top, 140 - c.percent);
    EXPECT_EQ(last.rect.bottom, 140);
    EXPECT_EQ(last.colour, c.colour);
}

// On battery power (0) the colour follows the charge, with 50 still on the red side. The other two
// power values, 1 and 255, both give blue whatever the charge, as the 20 percent row shows.
INSTANTIATE_TEST_SUITE_P(
    Readings, BatteryGauge,
    ::testing::Values(GaugeCase{"no_battery", false, 0, 0, false, 0},
                      GaugeCase{"low_on_battery", true, 30, 0, true, Rgb(255, 0, 0)},
                      GaugeCase{"half_is_still_red", true, 50, 0, true, Rgb(255, 0, 0)},
                      GaugeCase{"high_on_battery", true, 80, 0, true, Rgb(0, 255, 0)},
                      GaugeCase{"on_mains", true, 80, 1, true, Rgb(0, 0, 255)},
                      GaugeCase{"unknown_status", true, 20, 255, true, Rgb(0, 0, 255)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LowerSatellites, ColumnsByIndexAndBarsBySignalAndFix)
{
    SatInfo sats[kShownSats] = {};
    sats[0] = {3, 10, 10, 40};
    sats[4] = {17, 10, 10, 120};
    sats[11] = {31, 10, 10, 95};
    // Both fix states use the same table, so the only difference allowed between the passes is the
    // colour of a bar whose signal is in range.
    for (bool fix : {true, false}) {
        RecordingSurface s(240, 100);
        DrawLowerSatellites(s, kColours, sats, fix, 0);
        const auto seventeen = s.Texts("17");
        ASSERT_EQ(seventeen.size(), 1u);
        // Columns are 18 wide and go by slot index, not by the count of filled slots: slot 4
        // starts its label at 72 + 12 = 84 although it is the second satellite.
        EXPECT_EQ(seventeen[0].rect.left, 18 * 4 + 12);
        EXPECT_EQ(seventeen[0].rect.right, 18 * 4 + 32);
        EXPECT_EQ(seventeen[0].colour, kColours.text);

        const auto fills = s.Calls("FillRect");
        ASSERT_EQ(fills.size(), 4u) << "background and three bars";
        EXPECT_EQ(fills[1].rect.left, 16);
        // The bar hangs from the top and its lower edge is the signal plus 13, so 40 ends at 53.
        EXPECT_EQ(fills[1].rect.bottom, 53);
        EXPECT_EQ(fills[1].colour, fix ? Rgb(0, 255, 0) : Rgb(255, 255, 0));
        EXPECT_EQ(fills[2].colour, Rgb(255, 0, 0)) << "out-of-range mark";
        EXPECT_EQ(fills[3].rect.left, 18 * 11 + 16);
    }
}

TEST(PadHighlights, DrawnLastInDashedGrey)
{
    RecordingSurface upper(240, 180);
    UpperSatellitesInput in;
    in.padZone = 5;
    DrawUpperSatellites(upper, kColours, in);
    // The highlight has to be the last call, or later drawing would cover parts of it.
    ASSERT_EQ(upper.calls.back().op, "Polygon");
    EXPECT_EQ(upper.calls.back().points.size(), 4u);
    EXPECT_EQ(upper.calls.back().pen.style, platform::PenStyle::Dashed);
    EXPECT_EQ(upper.calls.back().pen.colour, Rgb(128, 128, 128));

    RecordingSurface lower(240, 100);
    // A null table is accepted and draws no satellites, which leaves the highlight to be checked
    // alone.
    DrawLowerSatellites(lower, kColours, nullptr, true, 2);
    ASSERT_EQ(lower.calls.back().op, "Polygon");
    EXPECT_EQ(lower.calls.back().points[0].x, 240);
    EXPECT_EQ(lower.calls.back().points[0].y, 50);

    RecordingSurface none(240, 100);
    DrawLowerSatellites(none, kColours, nullptr, true, 0);
    EXPECT_TRUE(none.Calls("Polygon").empty());
}

}  // namespace

// Whatever a slot holds, drawing computes nothing that overflows (the
// sanitizer build checks) and puts labels and bars inside their areas.
TEST(SatelliteScreens, AnyStoredValueDrawsInsideTheArea)
{
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    // The integer limits would overflow a plain negation or subtraction, and the others sit on or
    // next to the edges of the angle ranges.
    const int extremes[] = {kMin, -9000000, -91, -1, 0, 90, 359, 360, 361, kMax};
    for (const int value : extremes) {
        // Blue is the third byte of a colour, so the shift leaves zero only if blue and the byte
        // above it are empty.
        EXPECT_EQ(SignalColour(value) >> 16, 0u) << "no blue: " << value;
        for (const int other : extremes) {
            const platform::Point p = SkyPlotPosition(value, other);
            // The bounds are the centre (110, 90) plus and minus the radius of 90.
            EXPECT_GE(p.x, 20) << value << " " << other;
            EXPECT_LE(p.x, 200) << value << " " << other;
            EXPECT_GE(p.y, 0) << value << " " << other;
            EXPECT_LE(p.y, 180) << value << " " << other;
        }
    }
    SatInfo sats[kShownSats] = {};
    // The shifts of 3 and 7 give the fields of one slot different extremes: slot 0 gets the
    // smallest int, -1 and 360. There are more slots than extremes, so each field meets every
    // value.
    for (int i = 0; i < kShownSats; ++i)
        sats[i] = {i + 1, extremes[i % 10], extremes[(i + 3) % 10], extremes[(i + 7) % 10]};
    RecordingSurface upper(240, 180);
    UpperSatellitesInput in;
    in.sats = sats;
    // Nothing is asserted on this surface; the call is here for the sanitizer.
    DrawUpperSatellites(upper, kColours, in);
    RecordingSurface lower(240, 100);
    DrawLowerSatellites(lower, kColours, sats, true, 0);
    for (const auto& fill : lower.Calls("FillRect"))
        EXPECT_LE(fill.rect.bottom, 114) << "a bar is 101 high at most";
}

namespace {

// A table of every system: all its satellites on the plot, each label led by
// its system's letter; one without a place given is left off the plot.
TEST(UpperSatellites, EverySystemsSatellitesWithTheirLetters)
{
    SatInfo sats[kSatSlots] = {};
    int n = 0;
    for (int i = 0; i < 20; ++i)
        sats[n++] = {i + 1, 10 + i * 4, i * 18, 30, 'G'};
    sats[n++] = {67, 56, 54, 40, 'R'};
    sats[n++] = {3, 44, 149, 40, 'E'};
    sats[n++] = {127, 78, 59, 44, 'C'};
    // Counted in satCount but without a place, which is why n - 1 labels are expected below.
    sats[n++] = {89, kNoPosition, kNoPosition, 42, 'R'};
    RecordingSurface s(240, 180);
    UpperSatellitesInput in;
    in.sats = sats;
    in.satCount = n;
    DrawUpperSatellites(s, kColours, in);

    EXPECT_EQ(s.Texts("G01").size(), 1u);
    EXPECT_EQ(s.Texts("G20").size(), 1u) << "beyond the first twelve";
    ASSERT_EQ(s.Texts("R67").size(), 1u);
    const platform::Point at = SkyPlotPosition(56, 54);
    EXPECT_EQ(s.Texts("R67")[0].rect.left, at.x - 5);
    EXPECT_EQ(s.Texts("R67")[0].rect.top, at.y - 5);
    EXPECT_EQ(s.Texts("E03").size(), 1u);
    EXPECT_EQ(s.Texts("C12").size(), 1u) << "three-digit numbers keep their first two digits";
    EXPECT_TRUE(s.Texts("R89").empty()) << "no place given, no place on the plot";
    int labels = 0;
    // With a letter the labels are three characters long, as is "BAT", so that text has to be left
    // out by name.
    for (const auto& t : s.Calls("Text"))
        labels += t.text.size() == 3 && t.text != "BAT" ? 1 : 0;
    EXPECT_EQ(labels, n - 1);
}

// GPS alone: a satellite whose place came out of range keeps its bar but
// has no place on the plot.
TEST(Satellites, GpsAloneSatelliteWithoutAPlaceHasOnlyItsBar)
{
    SatInfo sats[kShownSats] = {};
    sats[0] = {5, 40, 83, 44, 0};
    sats[1] = {9, kNoPosition, kNoPosition, 35, 0};
    // Only the azimuth is missing here, so testing the elevation alone would wrongly plot this
    // one.
    sats[2] = {12, 30, kNoPosition, 38, 0};
    RecordingSurface upper(240, 180);
    UpperSatellitesInput in;
    in.sats = sats;
    in.satCount = kShownSats;
    DrawUpperSatellites(upper, kColours, in);
    EXPECT_EQ(upper.Texts("05").size(), 1u);
    EXPECT_TRUE(upper.Texts("09").empty()) << "no place, no place on the plot";
    EXPECT_TRUE(upper.Texts("12").empty()) << "half a place is none";
    RecordingSurface lower(240, 100);
    DrawLowerSatellites(lower, kColours, sats, true, 0);
    EXPECT_EQ(lower.Texts("09").size(), 1u) << "its bar stays";
    EXPECT_EQ(lower.Texts("12").size(), 1u);
}

TEST(LowerSatellites, BarLabelsCarryTheSystemLetter)
{
    SatInfo sats[kShownSats] = {};
    sats[0] = {5, 40, 83, 44, 'G'};
    sats[1] = {66, 9, 27, 20, 'R'};
    RecordingSurface s(240, 100);
    DrawLowerSatellites(s, kColours, sats, true, 0);
    ASSERT_EQ(s.Texts("G05").size(), 1u);
    ASSERT_EQ(s.Texts("R66").size(), 1u);
    EXPECT_EQ(s.Texts("R66")[0].rect.left, 18 + 12);
}

// A label is the letter (when it is printable) and the number as "%02d",
// cut to three characters with a letter and to two without.
TEST(SatelliteLabels, ReadAsTheFormattedNumberCutToTheirWidth)
{
    const int numbers[] = {0, 1, 9, 10, 42, 99, 100, 123, 999, 1000, -1, -42, std::numeric_limits<int>::min()};
    // Space and 0x7F lie just outside the printable range, while 200 and -3 are far outside it;
    // these and 0 must give no letter.
    const int systems[] = {0, 'G', 'R', '?', ' ', 0x7F, 200, -3};
    for (const int number : numbers) {
        for (const int system : systems) {
            const bool letter = system > ' ' && system < 0x7F;
            char text[32];
            if (letter)
                std::snprintf(text, sizeof text, "%c%02d", static_cast<char>(system), number);
            else
                std::snprintf(text, sizeof text, "%02d", number);
            // "%02d" writes at least two characters, so the cut falls inside the text or on its
            // end. With 'G', 123 becomes "G12" and -42 becomes "G-4".
            text[letter ? 3 : 2] = '\0';
            SatInfo sat;
            sat.prn = number;
            sat.system = system;
            char label[8];
            // Filled with a non-zero byte so that a missing terminator shows up. The memchr check
            // has to stop the test before std::string reads past the buffer.
            std::memset(label, 'x', sizeof label);
            SatelliteLabel(sat, label);
            ASSERT_NE(std::memchr(label, '\0', sizeof label), nullptr) << number << " " << system;
            EXPECT_EQ(std::string(label), std::string(text)) << number << " " << system;
        }
    }
}

}  // namespace
