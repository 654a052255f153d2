#include "logbook/DrivePlot.h"

#include <algorithm>
#include <cmath>

#include "logbook/DriveSummary.h"
#include "navigation/TrakLine.h"

namespace logbook {

namespace {

constexpr double kEarthMetres = 6371008.8;
constexpr std::uint32_t kInk = 0x303030;
constexpr std::uint32_t kGrid = 0xE0E0E0;
constexpr std::uint32_t kRouteInk = 0xB03020;
constexpr std::uint32_t kSpeedInk = 0x1F5FBF;
constexpr std::uint32_t kAltitudeInk = 0x2E7D4F;
constexpr std::uint32_t kStartInk = 0x2E9E3E;
// A line of more points than a panel has pixels across gains nothing.
constexpr std::size_t kMostPointsDrawn = 2000;
constexpr double kTickSize = 11.0;

struct Axis {
    double low = 0.0;
    double high = 1.0;
    double Fraction(double v) const { return high > low ? (v - low) / (high - low) : 0.5; }
};

std::string Number(double value, int decimals)
{
    std::string out;
    // No "-0" for a tick on zero.
    AppendFixed(out, std::fabs(value) < 0.5 * std::pow(10.0, -decimals) ? 0.0 : value, decimals);
    return out;
}

int DecimalsFor(const std::vector<double>& ticks)
{
    if (ticks.size() < 2)
        return 0;
    const double step = ticks[1] - ticks[0];
    return step >= 1.0 ? 0 : std::min(6, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
}

// The axes, grid and labels of one panel; the data axes are widened to
// whole ticks.
void DrawFrame(PlotPicture& pic, const PlotPanel& p, Axis& x, Axis& y, const std::string& xTitle,
               const std::string& yTitle, double scale)
{
    const double tick = std::max(8.0, kTickSize * scale);
    const double caption = std::max(9.0, 12.0 * scale);
    const std::vector<double> xs = NiceTicks(x.low, x.high, 5);
    const std::vector<double> ys = NiceTicks(y.low, y.high, 4);
    const int xDecimals = DecimalsFor(xs);
    const int yDecimals = DecimalsFor(ys);
    for (double v : xs) {
        const double px = p.left + x.Fraction(v) * p.width;
        pic.lines.push_back({{px, p.top, px, p.top + p.height}, kGrid, 1.0});
        pic.texts.push_back({px, p.top + p.height + 4 + tick, Number(v, xDecimals), PlotText::Anchor::Middle, tick});
    }
    for (double v : ys) {
        const double py = p.top + (1.0 - y.Fraction(v)) * p.height;
        pic.lines.push_back({{p.left, py, p.left + p.width, py}, kGrid, 1.0});
        pic.texts.push_back({p.left - 6 * scale, py + tick / 3, Number(v, yDecimals), PlotText::Anchor::End, tick});
    }
    const double right = p.left + p.width, bottom = p.top + p.height;
    pic.lines.push_back({{p.left, p.top, p.left, bottom, right, bottom}, kInk, 1.5});
    pic.texts.push_back({p.left + p.width / 2, bottom + 8 + tick + caption, xTitle, PlotText::Anchor::Middle, caption});
    pic.texts.push_back({p.left - 44 * scale, p.top + p.height / 2, yTitle, PlotText::Anchor::Middle, caption, true});
}

// Every `step`-th of the values, the last one always, broken where the
// drive has a gap (NaN marks one).
void AddSeries(PlotPicture& pic, const PlotPanel& p, const Axis& x, const Axis& y, const std::vector<double>& xv,
               const std::vector<double>& yv, std::uint32_t rgb)
{
    const std::size_t step = std::max<std::size_t>(1, (xv.size() + kMostPointsDrawn - 1) / kMostPointsDrawn);
    PlotLine line{{}, rgb, 1.5};
    for (std::size_t i = 0; i < xv.size(); ++i) {
        if (std::isnan(yv[i])) {
            if (line.xy.size() >= 4)
                pic.lines.push_back(line);
            line.xy.clear();
            continue;
        }
        if (i % step != 0 && i + 1 != xv.size() && !std::isnan(yv[i + 1]))
            continue;
        line.xy.push_back(p.left + x.Fraction(xv[i]) * p.width);
        line.xy.push_back(p.top + (1.0 - y.Fraction(yv[i])) * p.height);
    }
    if (line.xy.size() >= 4)
        pic.lines.push_back(line);
}

void Widen(Axis& a, double least)
{
    if (a.high - a.low < least) {
        const double mid = (a.high + a.low) / 2;
        a.low = mid - least / 2;
        a.high = mid + least / 2;
    }
    const std::vector<double> ticks = NiceTicks(a.low, a.high, 4);
    if (ticks.size() >= 2) {
        const double step = ticks[1] - ticks[0];
        a.low = std::floor(a.low / step + 1e-9) * step;
        a.high = std::ceil(a.high / step - 1e-9) * step;
    }
}

void Marker(PlotPicture& pic, double x, double y, std::uint32_t rgb)
{
    const double r = 4.0;
    pic.lines.push_back({{x - r, y - r, x + r, y - r, x + r, y + r, x - r, y + r, x - r, y - r}, rgb, 2.0});
}

void XmlText(std::string& out, const std::string& text)
{
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default:
            // Control characters have no place in XML 1.0.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
                out += c;
        }
    }
}

void Colour(std::string& out, std::uint32_t rgb)
{
    static const char kHex[] = "0123456789abcdef";
    out += '#';
    for (int shift = 20; shift >= 0; shift -= 4)
        out += kHex[(rgb >> shift) & 0xF];
}

// Where the three panels go: beside each other on a wide picture, the shape
// above the two graphs on a tall one. Room is left for the tick labels and
// the axis titles around each.
struct Layout {
    PlotPanel route{"route"};
    PlotPanel speed{"speed"};
    PlotPanel altitude{"altitude"};
};

Layout LayOut(double w, double h, double top, double scale)
{
    // The smallest texts (see DrawFrame) still need 30 pixels under a panel.
    const double kLeft = 62 * scale, kBottom = std::max(46 * scale, 30.0), kRight = 16 * scale, kGap = 20 * scale;
    Layout l;
    if (w >= h) {
        const double side = std::max(20.0, std::min(h - top - kBottom, w * 0.5 - kLeft - kRight));
        l.route = {"route", kLeft, top, side, side};
        const double x = kLeft + side + kRight + kLeft;
        const double graph = std::max(20.0, (h - top - 2 * kBottom - kGap) / 2);
        l.speed = {"speed", x, top, std::max(20.0, w - x - kRight), graph};
        l.altitude = {"altitude", x, top + graph + kBottom + kGap, l.speed.width, graph};
    } else {
        const double width = std::max(20.0, w - kLeft - kRight);
        const double side = std::max(20.0, std::min(width, (h - top) * 0.45 - kBottom));
        l.route = {"route", kLeft + (width - side) / 2, top, side, side};
        const double y = top + side + kBottom + kGap;
        const double graph = std::max(20.0, (h - y - 2 * kBottom - kGap) / 2);
        l.speed = {"speed", kLeft, y, width, graph};
        l.altitude = {"altitude", kLeft, y + graph + kBottom + kGap, width, graph};
    }
    return l;
}

}  // namespace

std::vector<double> NiceTicks(double low, double high, int count)
{
    std::vector<double> ticks;
    if (!std::isfinite(low) || !std::isfinite(high) || high <= low || count < 1)
        return ticks;
    const double rough = (high - low) / count;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * power;
        if (step >= rough)
            break;
    }
    for (double v = std::ceil(low / step - 1e-9) * step; v <= high + step * 1e-9; v += step)
        ticks.push_back(v);
    return ticks;
}

namespace {

// The points a picture draws, with their moments.
struct Taken {
    std::vector<const TrakPoint*> points;
    std::vector<double> at;
};

// The shape: distances east and north of the first point, on a plain
// equirectangular view around the drive's middle latitude, one scale for
// both so that the shape keeps its proportions.
void DrawRoute(PlotPicture& pic, const PlotPanel& route, const Taken& taken, const Units& units, double scale)
{
    double latLow = taken.points[0]->lat, latHigh = latLow;
    for (const TrakPoint* p : taken.points) {
        latLow = std::min(latLow, p->lat);
        latHigh = std::max(latHigh, p->lat);
    }
    const double across = std::cos((latLow + latHigh) / 2);
    std::vector<double> east, north;
    Axis ex{0, 0}, ny{0, 0};
    for (const TrakPoint* p : taken.points) {
        double dLon = p->lon - taken.points[0]->lon;
        dLon -= 2 * 3.141592653589793 * std::round(dLon / (2 * 3.141592653589793));  // across the antimeridian
        east.push_back(dLon * across * kEarthMetres * units.distFactor);
        north.push_back((p->lat - taken.points[0]->lat) * kEarthMetres * units.distFactor);
        ex.low = std::min(ex.low, east.back());
        ex.high = std::max(ex.high, east.back());
        ny.low = std::min(ny.low, north.back());
        ny.high = std::max(ny.high, north.back());
    }
    const double side = 1.1 * std::max({ex.high - ex.low, ny.high - ny.low, 100.0 * units.distFactor});
    for (Axis* a : {&ex, &ny}) {
        const double mid = (a->low + a->high) / 2;
        *a = Axis{mid - side / 2, mid + side / 2};
    }
    pic.panels.push_back(route);
    DrawFrame(pic, route, ex, ny, "east (" + units.distance + ")", "north (" + units.distance + ")", scale);
    AddSeries(pic, route, ex, ny, east, north, kRouteInk);
    Marker(pic, route.left + ex.Fraction(east.front()) * route.width,
           route.top + (1 - ny.Fraction(north.front())) * route.height, kStartInk);
    Marker(pic, route.left + ex.Fraction(east.back()) * route.width,
           route.top + (1 - ny.Fraction(north.back())) * route.height, kRouteInk);
}

// Speed and altitude against minutes from the start, broken at gaps.
void DrawGraphs(PlotPicture& pic, const Layout& layout, const Taken& taken, const Units& units, double scale)
{
    const std::vector<double>& at = taken.at;
    std::vector<double> minutes, speed, altitude;
    Axis tx{0, std::max(1.0, (at.back() - at.front()) / 60.0)};
    Axis sy{0, 0}, ay{1e9, -1e9};
    for (std::size_t i = 0; i < taken.points.size(); ++i) {
        if (i > 0 && at[i] - at[i - 1] > kLongestLegSeconds) {
            minutes.push_back(minutes.back());
            speed.push_back(std::nan(""));
            altitude.push_back(std::nan(""));
        }
        const TrakPoint& p = *taken.points[i];
        minutes.push_back((at[i] - at.front()) / 60.0);
        speed.push_back(p.speed * units.speedFactor);
        sy.high = std::max(sy.high, speed.back());
        if (PointHasAltitude(p)) {
            altitude.push_back(p.altitude * units.altitudeFactor);
            ay.low = std::min(ay.low, altitude.back());
            ay.high = std::max(ay.high, altitude.back());
        } else {
            altitude.push_back(std::nan(""));
        }
    }
    Widen(tx, 1.0);
    Widen(sy, 10.0);
    pic.panels.push_back(layout.speed);
    DrawFrame(pic, layout.speed, tx, sy, "minutes from start", "speed (" + units.speed + ")", scale);
    AddSeries(pic, layout.speed, tx, sy, minutes, speed, kSpeedInk);

    const PlotPanel& a = layout.altitude;
    pic.panels.push_back(a);
    if (ay.low > ay.high) {
        ay = Axis{0, 100};
        pic.texts.push_back({a.left + a.width / 2, a.top + a.height / 2, "No altitude", PlotText::Anchor::Middle, 14.0});
    }
    Widen(ay, 10.0);
    DrawFrame(pic, a, tx, ay, "minutes from start", "altitude (" + units.altitude + ")", scale);
    AddSeries(pic, a, tx, ay, minutes, altitude, kAltitudeInk);
}

}  // namespace

PlotPicture PlotDrive(std::span<const TrakPoint> points, const Units& units, const std::string& title, int width,
                      int height)
{
    PlotPicture pic;
    pic.width = std::clamp(width, 120, 8192);
    pic.height = std::clamp(height, 120, 8192);
    // Margins and texts shrink with a small picture, down to half.
    const double scale = std::clamp(std::min(pic.width, pic.height) / 600.0, 0.5, 1.0);
    if (!title.empty())
        pic.texts.push_back({16 * scale, 28 * scale, title, PlotText::Anchor::Start, std::max(10.0, 16.0 * scale)});
    const std::vector<double> moments = TakenMoments(points);
    Taken taken;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!std::isnan(moments[i])) {
            taken.points.push_back(&points[i]);
            taken.at.push_back(moments[i]);
        }
    }
    if (taken.points.empty()) {
        pic.texts.push_back({pic.width / 2.0, pic.height / 2.0, "No points to draw", PlotText::Anchor::Middle, 16.0});
        return pic;
    }
    const Layout layout = LayOut(pic.width, pic.height, (title.empty() ? 16.0 : 56.0) * scale, scale);
    DrawRoute(pic, layout.route, taken, units, scale);
    DrawGraphs(pic, layout, taken, units, scale);
    return pic;
}

std::string PlotSvg(const PlotPicture& pic)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
    out += std::to_string(pic.width) + "\" height=\"" + std::to_string(pic.height) + "\" viewBox=\"0 0 " +
           std::to_string(pic.width) + " " + std::to_string(pic.height) + "\">\n<rect width=\"100%\" height=\"100%\" fill=\"";
    Colour(out, pic.background);
    out += "\"/>\n";
    for (const PlotLine& line : pic.lines) {
        out += "<polyline fill=\"none\" stroke=\"";
        Colour(out, line.rgb);
        out += "\" stroke-width=\"" + Number(line.width, 1) + "\" points=\"";
        for (std::size_t i = 0; i + 1 < line.xy.size(); i += 2)
            out += (i ? " " : "") + Number(line.xy[i], 1) + "," + Number(line.xy[i + 1], 1);
        out += "\"/>\n";
    }
    for (const PlotText& t : pic.texts) {
        const std::string x = Number(t.x, 1), y = Number(t.y, 1);
        out += "<text x=\"" + x + "\" y=\"" + y + "\" font-family=\"sans-serif\" font-size=\"" + Number(t.size, 0) +
               "\" fill=\"";
        Colour(out, kInk);
        out += "\"";
        if (t.anchor != PlotText::Anchor::Start)
            out += t.anchor == PlotText::Anchor::Middle ? " text-anchor=\"middle\"" : " text-anchor=\"end\"";
        if (t.upright)
            out += " transform=\"rotate(-90 " + x + " " + y + ")\"";
        out += ">";
        XmlText(out, t.text);
        out += "</text>\n";
    }
    out += "</svg>\n";
    return out;
}

}  // namespace logbook
