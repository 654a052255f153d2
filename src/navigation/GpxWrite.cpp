// Writing GPX 1.1. Numbers go through to_chars (the locale must not turn a
// decimal point into a comma).
#include <pugixml.hpp>

#include <cmath>

#include "navigation/Gpx.h"
#include "navigation/GpxTime.h"
#include "navigation/TrakLine.h"
#include "platform/FileIo.h"

namespace {

// Trailing zeros dropped. Six decimals keep every digit of a ".trk" value.
std::string Fixed(double value, int precision = 6)
{
    std::string text;
    AppendFixed(text, value, precision);
    // One digit stays after the point: 12.500000 becomes 12.5 and 3.000000 becomes 3.0.
    while (text.size() > 1 && text.back() == '0' && text[text.size() - 2] != '.')
        text.pop_back();
    return text;
}

// Nine decimals of a degree: about a millimetre.
std::string Degrees(double radians)
{
    return Fixed(radians / kDegToRad, 9);
}

// GPX longitudes run from -180 up to, not including, 180. A ".trk" keeps six
// decimals of a radian, so a place on the antimeridian comes back a hair
// beyond it; the same meridian is written inside the range.
std::string Longitude(double radians)
{
    double degrees = std::remainder(std::round(radians / kDegToRad * 1e9) / 1e9, 360.0);
    if (degrees >= 180.0)
        degrees -= 360.0;
    return Fixed(degrees, 9);
}

void Position(pugi::xml_node node, double lat, double lon)
{
    node.append_attribute("lat").set_value(Degrees(lat).c_str());
    node.append_attribute("lon").set_value(Longitude(lon).c_str());
}

void Child(pugi::xml_node parent, const char* name, const std::string& text)
{
    parent.append_child(name).text().set(text.c_str());
}

constexpr const char* kTrackMark = "track points";
// Points printed from one small document at a time: a track of 5000 points
// as one tree would take megabytes, each page touched once.
constexpr int kPointsPerBatch = 250;

// The caller lends time as scratch space, so one string serves all points. The children keep the
// order GPX 1.1 asks for: ele, time, extensions.
void AppendTrackPoint(pugi::xml_node segment, const TrakPoint& p, std::string& time)
{
    pugi::xml_node point = segment.append_child("trkpt");
    Position(point, p.lat, p.lon);
    if (p.altitude != kNoAltitude && std::isfinite(p.altitude))
        Child(point, "ele", Fixed(p.altitude));
    // A point whose date or time does not read is still written, just without a time element.
    if (FormatGpxTime(p, time))
        Child(point, "time", time);
    pugi::xml_node ext = point.append_child("extensions");
    Child(ext, "dravona:speed", Fixed(p.speed));
    Child(ext, "dravona:course", Fixed(p.course));
}

void WriteWaypoints(pugi::xml_node gpx, const CWaypointList& list)
{
    Waypoint w;
    for (int i = 0; list.GetWaypoint(i, w); ++i) {
        pugi::xml_node node = gpx.append_child("wpt");
        Position(node, w.lat, w.lon);
        Child(node, "name", w.name);
        if (w.abbrev[0] != '\0')
            Child(node, "cmt", w.abbrev);
        // A zero or non-finite proximity leaves out the whole extensions element.
        if (w.proximity != 0.0 && std::isfinite(w.proximity))
            Child(node.append_child("extensions"), "dravona:proximity", Fixed(w.proximity));
    }
}

void WriteRoute(pugi::xml_node gpx, const CRouteList& route)
{
    pugi::xml_node rte = gpx.append_child("rte");
    Child(rte, "name", "Dravona route");
    RoutePoint p;
    for (int i = 0; route.GetPoint(i, p); ++i) {
        pugi::xml_node node = rte.append_child("rtept");
        Position(node, p.lat, p.lon);
        Child(node, "name", p.name);
    }
}

class StringWriter : public pugi::xml_writer {
public:
    // Holds a reference, so the string must outlive the writer; later output lands wherever the
    // string then ends.
    explicit StringWriter(std::string& out) : m_out(out) {}
    void write(const void* data, size_t size) override { m_out.append(static_cast<const char*>(data), size); }

private:
    std::string& m_out;
};

}  // namespace

// Saves the document with a comment in place of the points, cuts the text at that comment, appends
// the points in batches and puts the cut-off end back. Null parts are left out; without a track
// the first save is already the result.
std::string WriteGpxText(const GpxExport& what)
{
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node gpx = doc.append_child("gpx");
    gpx.append_attribute("version") = "1.1";
    gpx.append_attribute("creator") = "Dravona";
    gpx.append_attribute("xmlns") = kGpx11Namespace;
    gpx.append_attribute("xmlns:dravona") = kDravonaGpxNamespace;
    // GPX 1.1 orders waypoints, then routes, then tracks.
    if (what.waypoints != nullptr)
        WriteWaypoints(gpx, *what.waypoints);
    if (what.route != nullptr)
        WriteRoute(gpx, *what.route);
    pugi::xml_node segment;
    if (what.track != nullptr) {
        segment = gpx.append_child("trk").append_child("trkseg");
        // Marks where the points go; text of the lists is escaped and cannot look like it.
        segment.append_child(pugi::node_comment).set_value(kTrackMark);
    }
    std::string text;
    text.reserve(what.track != nullptr ? what.track->size() * 320 + 4096 : 4096);
    StringWriter writer(text);
    doc.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    if (what.track == nullptr)
        return text;

    // Must match the saved comment exactly: it sits three levels deep, inside gpx, trk and trkseg,
    // at two blanks a level, and ends its line. The same depth of 3 goes to print below, so the
    // points line up with their segment.
    const std::string mark = std::string("      <!--") + kTrackMark + "-->\n";
    const std::size_t at = text.find(mark);
    if (at == std::string::npos)
        return text;
    // The end is copied before the resize drops it. The writer still refers to text, so the points
    // follow directly on the cut.
    std::string tail = text.substr(at + mark.size());
    text.resize(at);
    std::string time;
    pugi::xml_document batch;
    pugi::xml_node batchSegment = batch.append_child("trkseg");
    int inBatch = 0;
    const auto flush = [&] {
        // Prints the children without their parent, as the opening and closing trkseg already
        // stand on either side of the cut.
        for (pugi::xml_node point = batchSegment.first_child(); point; point = point.next_sibling())
            point.print(writer, "  ", pugi::format_default, pugi::encoding_utf8, 3);
        // The reset frees the batch's nodes and leaves batchSegment stale, so a new parent is made
        // before the next point.
        batch.reset();
        batchSegment = batch.append_child("trkseg");
        inBatch = 0;
    };
    // TrakPointsOf collects from First towards older points; walking its list backwards writes the
    // track oldest first.
    for (auto it = what.track->rbegin(); it != what.track->rend(); ++it) {
        if (!it->HoldsPoint())
            continue;
        AppendTrackPoint(batchSegment, *it, time);
        if (++inBatch == kPointsPerBatch)
            flush();
    }
    // Prints the last, partly filled batch: 600 points leave 100 for this call. An empty batch
    // prints nothing.
    flush();
    text += tail;
    return text;
}

bool SaveGpxFile(const std::string& path, const GpxExport& what)
{
    // The whole text is built in memory before the file is written.
    return platform::WriteFileAtomically(path, WriteGpxText(what));
}

std::vector<TrakPoint> TrakPointsOf(CTrakStore& trak)
{
    std::vector<TrakPoint> points;
    points.reserve(kTrakSlots);
    TrakPoint p;
    for (bool more = trak.First(p); more; more = trak.Older(p, 1))
        points.push_back(p);
    return points;
}
