/*
 * Checks the round speed dial by what it draws: the tests fill in settings, car data and a
 * SpeedScreenInput, let a CSpeedGauge draw on a recording surface and read the recorded calls
 * back. The fixture's filters tell parts of the dial apart by pen, colour and number of corners,
 * so a new element that shares those traits would be counted with them. Some expected positions
 * come from the gauge's own DialPoint, while fixed pixel values elsewhere pin down that geometry.
 * Units must be chosen before the zones are set, because the thresholds are converted with the
 * factor in force at that moment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/SpeedScreen.h"
#include "settings/ColourSet.h"
#include "settings/Settings.h"
#include "support/RecordingSurface.h"

using platform::Point;
using testsupport::DrawCall;
using testsupport::RecordingSurface;

namespace {

// The seven colours all differ, so the colour of a recorded call tells which role it was drawn in.
// The filters below depend on that.
const ScreenColours kColours{Rgb(0, 0, 0),     Rgb(0, 112, 112), Rgb(0, 255, 255), Rgb(128, 128, 128),
                             Rgb(255, 255, 0), Rgb(0, 200, 0),   Rgb(200, 0, 200)};

constexpr int kKph = 0;
constexpr int kMetresPerSecond = 2;

class SpeedScreen : public ::testing::Test {
protected:
    SpeedScreen() : settings(day, night), surface(240, 180) { settings.SetUnits(kKph); }

    // Thresholds and dial top in display units of the units in force.
    void Zones(double greenEnd, double yellowStart, double yellowEnd, double redStart, double top)
    {
        // Settings hold speeds independent of the display unit, and multiplying by this factor
        // gives the number shown. In kph a top of 200 is stored as 200 / 3.6, about 55.6 m/s.
        // Calling SetUnits after this would leave the stored speeds alone but change the numbers
        // they stand for on the dial.
        const double f = settings.m_speedFactor;
        settings.m_greenEnd = greenEnd / f;
        settings.m_yellowStart = yellowStart / f;
        settings.m_yellowEnd = yellowEnd / f;
        settings.m_redStart = redStart / f;
        settings.m_dialTop = top / f;
    }

    void Draw(const SpeedScreenInput& in)
    {
        // Without clearing, the calls of an earlier Draw in the same test would be counted again.
        // The gauge is built anew each time, so settings and car data changed between two draws
        // are taken in.
        surface.calls.clear();
        CSpeedGauge(settings, car).Draw(surface, kColours, in);
    }

    // Lines drawn with this pen colour and width, in order.
    std::vector<DrawCall> Lines(Colour colour, int width = 1) const
    {
        std::vector<DrawCall> out;
        // Width matters as well as colour: ticks are drawn with a pen 1 wide and gear marks with
        // one 2 wide. Order is kept because the tick test finds its lines by index.
        for (const DrawCall& c : surface.Calls("Line"))
            if (c.pen.colour == colour && c.pen.width == width)
                out.push_back(c);
        return out;
    }

    std::vector<std::string> Labels() const
    {
        std::vector<std::string> out;
        // The tick colour is what separates the dial's numbers from the readout, the unit and the
        // top speed, which use other colours.
        for (const DrawCall& c : surface.Calls("Text"))
            if (c.colour == kColours.ticks)
                out.push_back(c.text);
        return out;
    }

    // Band segments: four-cornered polygons with their corners on radii 80 and 120.
    std::vector<DrawCall> BandSegments() const
    {
        std::vector<DrawCall> out;
        // Four corners leave out the needles, which have three, and the eight-cornered sign, whose
        // pen is also 9 wide.
        for (const DrawCall& c : surface.Calls("Polygon"))
            if (c.points.size() == 4 && c.pen.width == 1)
                out.push_back(c);
        return out;
    }

    // settings is built from day and night, and members are initialised in the order they are
    // declared, so these two must stay above it.
    CColourSet day;
    CColourSet night;
    CSettings settings;
    CCarSetup car;
    RecordingSurface surface;
};

// With a top of 200 the scale sweeps 240 degrees, 1.2 degrees per unit, which puts 100 at the very
// top of the dial.
TEST_F(SpeedScreen, DialTop200HasTicksEveryTenLabelsEveryTwentyAndMinorTicks)
{
    Zones(60, 70, 90, 100, 200);
    Draw({});
    const CSpeedGauge gauge(settings, car);
    ASSERT_DOUBLE_EQ(gauge.DialTop(), 200.0);

    std::vector<DrawCall> ticks = Lines(kColours.ticks);
    ASSERT_EQ(ticks.size(), 21u + 20u) << "21 major ticks (0..200) and 20 minor ones (5..195)";
    // The major ticks come first in the recording, in rising order, so index k is the tick at 10 *
    // k. They run from radius 70 to 121.
    for (int k = 0; k <= 20; ++k) {
        const Point inner = gauge.DialPoint(10 * k, 70);
        const Point outer = gauge.DialPoint(10 * k, 121);
        EXPECT_EQ(ticks[k].points[0].x, inner.x) << "major tick " << 10 * k;
        EXPECT_EQ(ticks[k].points[1].y, outer.y) << "major tick " << 10 * k;
    }
    for (int k = 0; k < 20; ++k) {
        const Point inner = gauge.DialPoint(5 + 10 * k, 80);
        // Minor ticks follow the 21 major ones, hence the offset. They start further out, at
        // radius 80, halfway between two major ticks.
        EXPECT_EQ(ticks[21 + k].points[0].x, inner.x) << "minor tick " << 5 + 10 * k;
        EXPECT_EQ(ticks[21 + k].points[0].y, inner.y) << "minor tick " << 5 + 10 * k;
    }
    EXPECT_EQ(Labels(), (std::vector<std::string>{"0", "20", "40", "60", "80", "100", "120", "140", "160", "180",
                                                  "200"}));

    const std::vector<DrawCall> hundred = surface.Texts("100");
    ASSERT_EQ(hundred.size(), 1u);
    EXPECT_EQ(hundred[0].rect.left, 120) << "100 sits straight above the centre";
    EXPECT_EQ(hundred[0].rect.top, 60);
    // Speed 0 lies to the lower left, the top to the lower right.
    EXPECT_EQ(gauge.DialPoint(0, 100).x, 33);
    // The top lies 30 degrees below the horizontal: 100 * cos 30° is 86.6, and the fraction is
    // dropped, giving 86 where rounding would give 87. The height is 120 + 100 * sin 30° = 170.
    EXPECT_EQ(gauge.DialPoint(200, 100).x, 120 + 86);
    EXPECT_EQ(gauge.DialPoint(200, 100).y, 170);
}

// The default top, 140 mph, is 139.99999 mph once multiplied out, and a
// little over 140 once the file has kept it as a float: both show 140 with
// its label and tick, as the Displays window shows it. In kph the same
// speed is 225.3 and the dial ends on the 225 the window shows.
TEST_F(SpeedScreen, TheDefaultDialTopEndsOnTheWholeTopShown)
{
    // A separate object keeps the default top intact, since the loop below overwrites the
    // fixture's own m_dialTop.
    const CSettings defaults(day, night);
    struct Case {
        int units;
        double stored;
        double top;
        int lastMark;  // the last label and major tick
    } const cases[] = {
        {1, defaults.m_dialTop, 140.0, 140},
        {1, static_cast<float>(defaults.m_dialTop), 140.0, 140},
        {kKph, defaults.m_dialTop, 225.0, 220},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        settings.SetUnits(c.units);
        settings.m_dialTop = c.stored;
        // The zones are left at their defaults here; just the unit and the stored top differ
        // between the cases.
        Draw({});
        const CSpeedGauge gauge(settings, car);
        EXPECT_DOUBLE_EQ(gauge.DialTop(), c.top);
        ASSERT_FALSE(Labels().empty());
        EXPECT_EQ(Labels().back(), std::to_string(c.lastMark));
        const Point inner = gauge.DialPoint(c.lastMark, 70);
        const Point outer = gauge.DialPoint(c.lastMark, 121);
        // Both ends are compared, so a tick of another length or place does not count, and a tick
        // drawn twice gives 2 and fails. On the 225 dial the last multiple of 10 that is also
        // labelled is 220.
        int ticks = 0;
        for (const DrawCall& line : Lines(kColours.ticks))
            ticks += line.points[0].x == inner.x && line.points[0].y == inner.y && line.points[1].x == outer.x &&
                     line.points[1].y == outer.y;
        EXPECT_EQ(ticks, 1) << "the major tick at " << c.lastMark;
    }
}

// On a long scale the steps double: 500 / 20 + 1 gives 26 ticks. 500 is not a multiple of 40, so
// the last label is 480 although the last tick is at 500.
TEST_F(SpeedScreen, DialTop500HasTicksEveryTwentyLabelsEveryFortyAndNoMinorTicks)
{
    Zones(60, 70, 90, 100, 500);
    Draw({});
    EXPECT_EQ(Lines(kColours.ticks).size(), 26u) << "0, 20, ..., 500";
    std::vector<std::string> expected;
    for (int v = 0; v <= 500; v += 40)
        expected.push_back(std::to_string(v));
    EXPECT_EQ(Labels(), expected);
}

TEST_F(SpeedScreen, BandColoursFollowTheZones)
{
    settings.SetUnits(kMetresPerSecond);
    Zones(60, 70, 90, 100, 200);
    const CSpeedGauge gauge(settings, car);
    // Each fade spans 10 units, so its step is 255 / 10 = 25 in whole numbers. Rising, red is 255
    // - 25 * (70 - speed): 61 gives 30 and 69 gives 230. Falling, green is 25 * (100 - speed): 91
    // gives 225 and 99 gives 25. The thresholds themselves already have the full colour of their
    // zone.
    const struct {
        int speed;
        Colour colour;
    } rows[] = {
        {1, Rgb(0, 255, 0)},    {60, Rgb(0, 255, 0)},    {61, Rgb(30, 255, 0)},  {65, Rgb(130, 255, 0)},
        {69, Rgb(230, 255, 0)}, {70, Rgb(255, 255, 0)},  {90, Rgb(255, 255, 0)}, {91, Rgb(255, 225, 0)},
        {95, Rgb(255, 125, 0)}, {99, Rgb(255, 25, 0)},   {100, Rgb(255, 0, 0)},  {180, Rgb(255, 0, 0)},
    };
    for (const auto& row : rows)
        EXPECT_EQ(gauge.BandColour(row.speed), row.colour) << "speed " << row.speed;

    // Drawn: one segment per whole speed, each outlined and filled in its colour.
    SpeedScreenInput in;
    in.speed = 95;
    Draw(in);
    const std::vector<DrawCall> band = BandSegments();
    ASSERT_EQ(band.size(), 95u);
    // Segment 94 runs from 94 to 95 and takes the colour of its upper end, 95. Points 0 and 2 are
    // opposite corners, so checking them fixes both the speeds and the radii of the segment.
    EXPECT_EQ(band[94].brush, Rgb(255, 125, 0));
    EXPECT_EQ(band[94].pen.colour, Rgb(255, 125, 0));
    const Point innerFrom = gauge.DialPoint(94, 80);
    const Point outerTo = gauge.DialPoint(95, 120);
    EXPECT_EQ(band[94].points[0].x, innerFrom.x);
    EXPECT_EQ(band[94].points[0].y, innerFrom.y);
    EXPECT_EQ(band[94].points[2].x, outerTo.x);
    EXPECT_EQ(band[94].points[2].y, outerTo.y);
}

TEST_F(SpeedScreen, NoFadeWhenYellowStartsOneUnitAfterGreen)
{
    settings.SetUnits(kMetresPerSecond);
    Zones(60, 61, 90, 91, 200);
    const CSpeedGauge gauge(settings, car);
    // With a gap of one unit no whole speed lies between the zones, so there is nothing to fade
    // and the step is 0. The colour jumps straight from 60 to 61 and from 90 to 91.
    EXPECT_EQ(gauge.m_riseStep, 0);
    EXPECT_EQ(gauge.m_fallStep, 0);
    EXPECT_EQ(gauge.BandColour(60), Rgb(0, 255, 0));
    EXPECT_EQ(gauge.BandColour(61), Rgb(255, 255, 0));
    EXPECT_EQ(gauge.BandColour(90), Rgb(255, 255, 0));
    EXPECT_EQ(gauge.BandColour(91), Rgb(255, 0, 0));
}

// A speed of 250 on a dial of 200 fills the 200 segments there are and no more; standing still
// draws none.
TEST_F(SpeedScreen, BandStopsAtTheDialTop)
{
    Zones(60, 70, 90, 100, 200);
    SpeedScreenInput in;
    in.speed = 250;
    Draw(in);
    EXPECT_EQ(BandSegments().size(), 200u);
    in.speed = 0;
    Draw(in);
    EXPECT_TRUE(BandSegments().empty());
}

TEST_F(SpeedScreen, MarkedSpeedSignByExcess)
{
    Zones(60, 70, 90, 100, 200);
    // The mark is 50. Up to it the sign is white; above it green and blue drop by 25 for each unit
    // of excess, so 55 gives 255 - 5 * 25 = 130. From 10 over, the round sign becomes a red
    // octagon with white text.
    const struct {
        int speed;
        const char* shape;
        Colour fill;
        Colour text;
    } rows[] = {
        {40, "Ellipse", Rgb(255, 255, 255), Rgb(0, 0, 0)},
        {50, "Ellipse", Rgb(255, 255, 255), Rgb(0, 0, 0)},
        {51, "Ellipse", Rgb(255, 230, 230), Rgb(0, 0, 0)},
        {55, "Ellipse", Rgb(255, 130, 130), Rgb(0, 0, 0)},
        {59, "Ellipse", Rgb(255, 30, 30), Rgb(0, 0, 0)},
        {60, "Polygon", Rgb(255, 0, 0), Rgb(255, 255, 255)},
    };
    for (const auto& row : rows) {
        SpeedScreenInput in;
        in.speed = row.speed;
        // The marked speed is given in m/s while the speed is in display units, so 50 km/h has to
        // be divided by 3.6.
        in.markedSpeed = 50.0 / 3.6;
        Draw(in);
        // The dial labels go up in twenties, so a text of "50" can come from the sign alone.
        const std::vector<DrawCall> marks = surface.Texts("50");
        ASSERT_EQ(marks.size(), 1u) << row.speed;
        EXPECT_EQ(marks[0].colour, row.text) << row.speed;
        EXPECT_EQ(marks[0].font, platform::FontId::Large);
        EXPECT_EQ(marks[0].rect.left, 120);
        EXPECT_EQ(marks[0].rect.top, 120);
        bool found = false;
        for (const DrawCall& c : surface.Calls(row.shape)) {
            // The band segments and needles are polygons too; the 9 wide pen singles out the sign.
            if (c.pen.width != 9)
                continue;
            found = true;
            EXPECT_EQ(c.pen.colour, Rgb(255, 0, 0));
            EXPECT_EQ(c.brush, row.fill) << row.speed;
            if (c.op == "Ellipse") {
                EXPECT_EQ(c.rect.left, 86);
                EXPECT_EQ(c.rect.bottom, 154);
            } else {
                EXPECT_EQ(c.points.size(), 8u);
            }
        }
        // If no shape matched, the checks inside the loop would never run and the row would pass
        // unseen.
        EXPECT_TRUE(found) << row.speed;
        for (const DrawCall& c : surface.Calls("Text"))
            EXPECT_NE(c.font, platform::FontId::Huge) << "no current speed while marked";
        EXPECT_TRUE(surface.Texts("kph").empty());
    }
}

TEST_F(SpeedScreen, ReadoutWithoutAMark)
{
    Zones(60, 70, 90, 100, 200);
    SpeedScreenInput in;
    in.speed = 87;
    in.maxSpeed = 123.45;
    Draw(in);
    const std::vector<DrawCall> speed = surface.Texts("87");
    ASSERT_EQ(speed.size(), 1u);
    EXPECT_EQ(speed[0].font, platform::FontId::Huge);
    EXPECT_EQ(speed[0].colour, kColours.text);
    // The number is set against a fixed right edge, so further digits grow to the left and the
    // unit below keeps its place.
    EXPECT_EQ(speed[0].rect.right, 150);
    EXPECT_TRUE(speed[0].format & platform::kTextRight);
    const std::vector<DrawCall> unit = surface.Texts("kph");
    ASSERT_EQ(unit.size(), 1u);
    EXPECT_EQ(unit[0].rect.top, 135);
    // The top speed is shown with one decimal: 123.45 reads 123.5.
    const std::vector<DrawCall> top = surface.Texts("123.5");
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].colour, kColours.lines);
    EXPECT_EQ(top[0].font, platform::FontId::Medium);
}

TEST_F(SpeedScreen, AccelerationBarLimits)
{
    Zones(60, 70, 90, 100, 200);
    // Both limits are exclusive: 0.5 and 10 in either direction leave the bar empty. In between
    // the width is 7 pixels per m/s², cut to a whole number, so 9.99 gives 69.93 and thus 69. The
    // sign chooses the word and the colour.
    const struct {
        double a;
        const char* word;
        int width;
        Colour colour;
    } rows[] = {
        {0.5, nullptr, 0, 0},       {-0.5, nullptr, 0, 0},   {10.0, nullptr, 0, 0},
        {-10.0, nullptr, 0, 0},     {0.0, nullptr, 0, 0},    {-2.0, "BRAKE", 14, Rgb(255, 0, 0)},
        {3.0, "THROTTLE", 21, Rgb(0, 255, 0)}, {-9.99, "BRAKE", 69, Rgb(255, 0, 0)},
    };
    for (const auto& row : rows) {
        SpeedScreenInput in;
        in.longitudinal = row.a;
        Draw(in);
        std::vector<DrawCall> frame;
        for (const DrawCall& c : surface.Calls("Rectangle"))
            if (c.rect.left == 83 && c.rect.top == 158 && c.rect.right == 157 && c.rect.bottom == 180)
                frame.push_back(c);
        // The frame is expected in every row, including those where the bar stays empty.
        ASSERT_EQ(frame.size(), 1u) << row.a;
        EXPECT_EQ(frame[0].brush, Rgb(0, 0, 0));
        EXPECT_EQ(frame[0].pen.colour, kColours.ticks);
        std::vector<DrawCall> fills;
        for (const DrawCall& c : surface.Calls("FillRect"))
            if (c.rect.left == 85 && c.rect.top == 160)
                fills.push_back(c);
        const bool brake = !surface.Texts("BRAKE").empty();
        const bool throttle = !surface.Texts("THROTTLE").empty();
        if (row.word == nullptr) {
            EXPECT_TRUE(fills.empty()) << row.a;
            EXPECT_FALSE(brake || throttle) << row.a;
            continue;
        }
        ASSERT_EQ(fills.size(), 1u) << row.a;
        EXPECT_EQ(fills[0].rect.right, 85 + row.width) << row.a;
        EXPECT_EQ(fills[0].rect.bottom, 178);
        EXPECT_EQ(fills[0].colour, row.colour);
        const std::vector<DrawCall> word = surface.Texts(row.word);
        ASSERT_EQ(word.size(), 1u) << row.a;
        EXPECT_EQ(word[0].colour, Rgb(255, 255, 255));
    }
}

TEST_F(SpeedScreen, GearMarksOnlyForGearsInUseWithAnRpm)
{
    Zones(60, 70, 90, 100, 200);
    // 1st: 36 km/h at 3000 rpm; 2nd: in use but no rpm; 3rd: rpm but not in use.
    car.m_gearRpm[0] = 3000;
    // Gear speeds are stored in reverse order, gear g at kGears - 1 - g, while the rpm and in-use
    // arrays count upwards. First gear therefore has its speed at index 5 and its rpm at index 0.
    car.m_gearSpeed[5] = 10.0;
    car.m_gearInUse[0] = 1;
    car.m_gearInUse[1] = 1;
    car.m_gearSpeed[4] = 20.0;
    car.m_gearRpm[2] = 3000;
    car.m_gearSpeed[3] = 30.0;
    car.m_torqueRpm = 2000;
    car.m_powerRpm = 5000;
    const CSpeedGauge gauge(settings, car);
    // 10 m/s is 36 km/h at 3000 rpm, and speed scales with rpm: 36 * 2000 / 3000 = 24 at the
    // torque rpm and 36 * 5000 / 3000 = 60 at the power rpm. A gear without a mark holds -1.
    EXPECT_EQ(gauge.m_economySpeed[0], 36);
    EXPECT_EQ(gauge.m_torqueSpeed[0], 24);
    EXPECT_EQ(gauge.m_powerSpeed[0], 60);
    for (int g = 1; g < kGears; ++g)
        EXPECT_EQ(gauge.m_economySpeed[g], -1) << "gear " << g + 1;

    settings.m_economy = true;
    Draw({});
    std::vector<DrawCall> economy = Lines(kColours.hands1, 2);
    ASSERT_EQ(economy.size(), 1u);
    EXPECT_EQ(economy[0].points[0].x, gauge.DialPoint(36, 70).x);
    EXPECT_EQ(economy[0].points[1].y, gauge.DialPoint(36, 120).y);
    EXPECT_TRUE(Lines(kColours.hands2, 2).empty());

    settings.m_economy = false;
    settings.m_performance = true;
    Draw({});
    std::vector<DrawCall> performance = Lines(kColours.hands2, 2);
    ASSERT_EQ(performance.size(), 1u);
    // The performance mark is one slanting line for each gear, from the torque speed at radius 80
    // to the power speed at radius 120, whereas the economy mark stays at a single speed.
    EXPECT_EQ(performance[0].points[0].x, gauge.DialPoint(24, 80).x);
    EXPECT_EQ(performance[0].points[1].x, gauge.DialPoint(60, 120).x);
    EXPECT_TRUE(Lines(kColours.hands1, 2).empty());
}

// Order decides what is seen where the needles overlap: the top speed is drawn later and so lies
// over the recent peak.
TEST_F(SpeedScreen, NeedlesRecentPeakFirstThenTopSpeed)
{
    Zones(60, 70, 90, 100, 200);
    SpeedScreenInput in;
    in.recentPeak = 100.0;
    in.maxSpeed = 150.0;
    Draw(in);
    std::vector<DrawCall> needles;
    for (const DrawCall& c : surface.Calls("Polygon"))
        if (c.points.size() == 3)
            needles.push_back(c);
    ASSERT_EQ(needles.size(), 2u);
    EXPECT_EQ(needles[0].brush, kColours.text);
    EXPECT_EQ(needles[0].points[1].x, 120) << "the tip of 100 km/h points straight up";
    // The tip is at radius 120 and the centre at y 120, so it just reaches the top edge.
    EXPECT_EQ(needles[0].points[1].y, 0);
    EXPECT_EQ(needles[1].brush, kColours.lines);
    // 5 degrees of base at radius 50 is about 4 pixels wide; 3 degrees about 2.6.
    EXPECT_NEAR(needles[0].points[2].x - needles[0].points[0].x, 4, 1);
}

// The band takes one polygon per unit, so speed and dial top must both be bounded, or two thousand
// million km/h on a dial of 1e12 would never finish drawing. The top is damaged after Zones, which
// leaves the thresholds sensible.
TEST_F(SpeedScreen, DamagedSettingsStillDrawABoundedDial)
{
    Zones(60, 70, 90, 100, 200);
    settings.m_dialTop = 0.0;
    SpeedScreenInput in;
    in.speed = 2000000000;
    in.maxSpeed = 1.0e300;
    Draw(in);
    EXPECT_EQ(BandSegments().size(), 1u) << "a dial top of 0 counts as one unit";
    settings.m_dialTop = 1.0e12;
    Draw(in);
    EXPECT_LE(surface.calls.size(), 30000u);
}

}  // namespace
