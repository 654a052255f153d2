/*
 * Checks the picture PlotDrive makes of a recorded drive, the axis ticks NiceTicks picks and the
 * SVG text written from a picture. Made-up drives go through PlotDrive, and the tests then look up
 * the result by panel name, by exact text or by line colour. Colour is the one link between a line
 * and its series here: 0xB03020 is the route, 0x1F5FBF the speed and 0x2E7D4F the altitude, so a
 * colour changed in the plot must be changed here too. Picture coordinates grow to the right and
 * downwards.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "logbook/DrivePlot.h"

using logbook::NiceTicks;
using logbook::PlotDrive;
using logbook::PlotPanel;
using logbook::PlotPicture;

namespace {

constexpr double kEarthMetres = 6371008.8;

// A drive of `seconds` fixes: 1000 m north and 500 m east in a straight line,
// its speed rising to 20 m/s and falling, its altitude 100 m to 130 m.
// From the point numbered gapAt on, the fixes come gapSeconds later.
std::vector<TrakPoint> Drive(int seconds = 100, int gapAt = -1, int gapSeconds = 0)
{
    std::vector<TrakPoint> d;
    for (int t = 0; t < seconds; ++t) {
        TrakPoint p;
        // The clock starts at 08:00:00 and the date never changes, so a drive and its gap together
        // must end before midnight, 16 hours later.
        const int s = 8 * 3600 + t + (gapAt >= 0 && t >= gapAt ? gapSeconds : 0);
        // Packs the time of day as the number hhmmss: t = 75 without a gap gives s = 28875, which
        // becomes 80000 + 100 + 15 = 80115.
        p.time = (s / 3600) * 10000 + (s / 60 % 60) * 100 + s % 60;
        std::snprintf(p.date, sizeof p.date, "04/01/27");
        // Runs from 0 at the first point to exactly 1 at the last; this needs at least two points,
        // since a single one would divide zero by zero.
        const double f = static_cast<double>(t) / (seconds - 1);
        p.lat = 0.84 + 1000.0 * f / kEarthMetres;
        // A radian of longitude shrinks with the cosine of the latitude; without the division the
        // drive would go less than 500 m east and the 2:1 shape tested below would be lost.
        p.lon = 0.2 + 500.0 * f / (kEarthMetres * std::cos(0.84));
        // Half a sine wave: 0 at both ends and 20 m/s halfway.
        p.speed = 20.0 * std::sin(3.141592653589793 * f);
        p.altitude = 100.0 + 30.0 * f;
        d.push_back(p);
    }
    return d;
}

// Each name comes with its factor from metres or metres per second, so the drive's top speed of 20
// m/s reads 72 kph.
logbook::Units Metric()
{
    return {"km", 0.001, "kph", 3.6, "m", 1.0};
}

// The reference points into the picture, so the picture must outlive it.
const PlotPanel& Panel(const PlotPicture& pic, const std::string& name)
{
    const auto found = std::find_if(pic.panels.begin(), pic.panels.end(), [&](const PlotPanel& p) { return p.name == name; });
    EXPECT_NE(found, pic.panels.end()) << name;
    return *found;
}

// Matches a whole text, not a part of one: looking for "0" is not satisfied by "10".
bool HasText(const PlotPicture& pic, const std::string& text)
{
    return std::any_of(pic.texts.begin(), pic.texts.end(), [&](const logbook::PlotText& t) { return t.text == text; });
}

// The data line drawn in a colour (the longest of that colour).
const logbook::PlotLine& LineOf(const PlotPicture& pic, std::uint32_t rgb)
{
    const logbook::PlotLine* best = nullptr;
    for (const auto& l : pic.lines) {
        // Gridless comparison by number of coordinates; on a tie the line drawn first is kept.
        if (l.rgb == rgb && (best == nullptr || l.xy.size() > best->xy.size()))
            best = &l;
    }
    EXPECT_NE(best, nullptr);
    return *best;
}

TEST(DrivePlot, NiceTicks)
{
    struct Row {
        double low, high;
        int count;
        std::vector<double> ticks;
    };
    // The count is a wish, not a promise: 0 to 10 with 5 gives six ticks, two apart. Ticks are
    // round multiples inside the range, so 0.13 to 0.87 starts at 0.2. A range that is empty,
    // reversed or has a NaN end gives no ticks.
    const Row rows[] = {
        {0, 10, 5, {0, 2, 4, 6, 8, 10}},
        {0.13, 0.87, 4, {0.2, 0.4, 0.6, 0.8}},
        {-1, 1, 4, {-1, -0.5, 0, 0.5, 1}},
        {95, 455, 4, {100, 200, 300, 400}},
        {1, 1, 4, {}},
        {2, 1, 4, {}},
        {0, NAN, 4, {}},
    };
    for (const Row& r : rows) {
        const std::vector<double> got = NiceTicks(r.low, r.high, r.count);
        // Has to stop the test on a mismatch, because the loop below indexes both vectors by the
        // same i.
        ASSERT_EQ(got.size(), r.ticks.size()) << r.low << ".." << r.high;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], r.ticks[i], 1e-9) << r.low << ".." << r.high;
    }
}

TEST(DrivePlot, PanelsHaveLabelledAxesAndTheirDataInside)
{
    const PlotPicture pic = PlotDrive(Drive(), Metric(), "A drive");
    ASSERT_EQ(pic.panels.size(), 3u);
    for (const char* label :
         {"A drive", "east (km)", "north (km)", "speed (kph)", "altitude (m)", "minutes from start"})
        EXPECT_TRUE(HasText(pic, label)) << label;
    EXPECT_TRUE(HasText(pic, "0")) << "tick labels";
    struct Series {
        const char* panel;
        std::uint32_t rgb;
    };
    for (const Series& s : {Series{"route", 0xB03020}, Series{"speed", 0x1F5FBF}, Series{"altitude", 0x2E7D4F}}) {
        const PlotPanel& p = Panel(pic, s.panel);
        const logbook::PlotLine& line = LineOf(pic, s.rgb);
        ASSERT_GE(line.xy.size(), 4u) << s.panel;
        // Coordinates lie in one flat vector as x, y, x, y, so each step takes two numbers, and
        // the four asked for above are two points.
        for (std::size_t i = 0; i + 1 < line.xy.size(); i += 2) {
            EXPECT_GE(line.xy[i], p.left - 1e-9) << s.panel;
            EXPECT_LE(line.xy[i], p.left + p.width + 1e-9) << s.panel;
            EXPECT_GE(line.xy[i + 1], p.top - 1e-9) << s.panel;
            EXPECT_LE(line.xy[i + 1], p.top + p.height + 1e-9) << s.panel;
        }
    }
    // The shape keeps its proportions: twice as far north as east.
    const logbook::PlotLine& route = LineOf(pic, 0xB03020);
    const double dx = route.xy[route.xy.size() - 2] - route.xy[0];
    // North is up while y grows downwards, so the first y minus the last is the positive height:
    // 1000 m against 500 m gives the ratio 2.
    const double dy = route.xy[1] - route.xy.back();
    EXPECT_NEAR(dy / dx, 2.0, 0.01);
    // Speed: highest in the middle of the drive, at the panel's scale.
    const logbook::PlotLine& speed = LineOf(pic, 0x1F5FBF);
    // The highest point has the smallest y, so the search starts from a value far below any
    // picture.
    double top = 1e9;
    for (std::size_t i = 1; i < speed.xy.size(); i += 2)
        top = std::min(top, speed.xy[i]);
    const PlotPanel& sp = Panel(pic, "speed");
    EXPECT_LT(top, sp.top + sp.height * 0.5);
}

TEST(DrivePlot, PanelsAndTheirLabelsFitEveryPictureSizeWithoutOverlapping)
{
    const std::vector<TrakPoint> d = Drive();
    // The first pair spells out its type so that the bare braces after it can take the same one.
    for (const auto& [w, h] : {std::pair{960, 600}, {240, 320}, {480, 800}, {800, 480}, {1280, 400}}) {
        const PlotPicture pic = PlotDrive(d, Metric(), "Title", w, h);
        EXPECT_EQ(pic.width, w);
        EXPECT_EQ(pic.height, h);
        ASSERT_EQ(pic.panels.size(), 3u);
        for (const PlotPanel& p : pic.panels) {
            EXPECT_GE(p.left, 0) << p.name << " " << w << "x" << h;
            EXPECT_LE(p.left + p.width, w) << p.name << " " << w << "x" << h;
            EXPECT_LE(p.top + p.height, h) << p.name << " " << w << "x" << h;
        }
        for (std::size_t i = 0; i < pic.panels.size(); ++i) {
            for (std::size_t j = i + 1; j < pic.panels.size(); ++j) {
                const PlotPanel& a = pic.panels[i];
                const PlotPanel& b = pic.panels[j];
                // Two rectangles are apart if one ends before the other begins on either axis;
                // shared edges count as apart.
                const bool apart = a.left + a.width <= b.left || b.left + b.width <= a.left ||
                                   a.top + a.height <= b.top || b.top + b.height <= a.top;
                EXPECT_TRUE(apart) << a.name << " and " << b.name << " at " << w << "x" << h;
            }
        }
        // Every label inside the picture, and none inside a panel but the
        // panel's own notes: tick labels and titles lie around the panels.
        for (const auto& t : pic.texts) {
            // A flat text reaches its size upwards from y, an upright one its size leftwards from
            // x, so each kind is tested against the edge it grows towards.
            EXPECT_GE(t.y - (t.upright ? 0 : t.size), 0) << t.text << " " << w << "x" << h;
            EXPECT_LE(t.y, h) << t.text << " " << w << "x" << h;
            EXPECT_GE(t.x - (t.upright ? t.size : 0), 0) << t.text << " " << w << "x" << h;
            for (const PlotPanel& p : pic.panels) {
                // The margin of one unit lets a label whose anchor sits on a panel's border pass.
                const bool inside = t.x > p.left + 1 && t.x < p.left + p.width - 1 && t.y > p.top + 1 &&
                                    t.y < p.top + p.height - 1;
                EXPECT_FALSE(inside) << t.text << " in " << p.name << " at " << w << "x" << h;
            }
        }
    }
}

TEST(DrivePlot, GapsBreakTheLinesAndLongDrivesAreThinned)
{
    const std::vector<TrakPoint> d = Drive(6000, 3000, 600);  // ten minutes without a fix
    const PlotPicture pic = PlotDrive(d, Metric(), "");
    int speedLines = 0;
    for (const auto& l : pic.lines) {
        if (l.rgb == 0x1F5FBF) {
            ++speedLines;
            // Each side of the gap holds 3000 fixes, so staying within 2001 points shows that
            // thinning took place.
            EXPECT_LE(l.xy.size() / 2, 2001u);
        }
    }
    // One line for each side of the gap; a single line would join the two across the ten minutes.
    EXPECT_EQ(speedLines, 2);
}

TEST(DrivePlot, ADriveWithoutPointsOrAltitudesSaysSo)
{
    EXPECT_TRUE(HasText(PlotDrive({}, Metric(), "x"), "No points to draw"));
    std::vector<TrakPoint> d = Drive();
    for (TrakPoint& p : d)
        p.altitude = kNoAltitude;
    const PlotPicture pic = PlotDrive(d, Metric(), "x");
    EXPECT_TRUE(HasText(pic, "No altitude"));
    // The note must replace the line, not accompany a line drawn from the placeholder altitudes.
    EXPECT_FALSE(std::any_of(pic.lines.begin(), pic.lines.end(), [](const auto& l) { return l.rgb == 0x2E7D4F; }));
}

TEST(DrivePlot, SvgIsWellFormedAndHoldsEveryLineAndText)
{
    // The title mixes characters that XML must escape with a control character that XML 1.0
    // forbids; the first kind has to come back unchanged and the second has to vanish.
    const PlotPicture pic = PlotDrive(Drive(), Metric(), "Trip <A & B> \"x\"\x01");
    const std::string svg = logbook::PlotSvg(pic);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(svg.c_str())) << svg.substr(0, 200);
    const pugi::xml_node root = doc.child("svg");
    EXPECT_EQ(root.attribute("width").as_int(), pic.width);
    EXPECT_EQ(root.attribute("height").as_int(), pic.height);
    std::size_t polylines = 0, texts = 0;
    for (const pugi::xml_node n : root.children()) {
        // Adds 1 for each match. Only direct children of the root are seen, so lines and texts
        // wrapped in a group would not be counted.
        polylines += std::string(n.name()) == "polyline";
        texts += std::string(n.name()) == "text";
    }
    EXPECT_EQ(polylines, pic.lines.size());
    EXPECT_EQ(texts, pic.texts.size());
    // The title is found by its font size, as the first text of size 16.
    EXPECT_STREQ(root.find_child_by_attribute("text", "font-size", "16").child_value(), "Trip <A & B> \"x\"");
    EXPECT_NE(svg.find("rotate(-90"), std::string::npos);
}

}  // namespace
