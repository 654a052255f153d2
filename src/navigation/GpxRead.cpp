// Reading GPX 1.1 and 1.0. pugixml never expands entities beyond the five of
// XML and character references, and reads no external file; a document type
// declaration (where entity bombs live) is refused outright, since GPX needs none.
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sys/stat.h>

#include "navigation/Gpx.h"
#include "navigation/GpxTime.h"
#include "navigation/NameText.h"
#include "platform/FileIo.h"

namespace {

constexpr double kMaxElevation = 100000.0;
constexpr double kMaxProximity = 1.0e6;
// m/s, beyond any vehicle: a speed read or worked out beyond it is unknown.
constexpr double kMaxSpeed = 1.0e4;
constexpr double kEarthRadius = 6371000.0;
constexpr double kPi = 3.14159265358979323846;

// Element names with the prefixes the file gave the GPX namespace and ours.
struct Names {
    std::string gpx;  // "" or "p:"
    std::string ours;  // "" when the file has none of our extensions

    // The name without the GPX prefix, or null when the node is not a GPX element.
    const char* Local(pugi::xml_node node) const
    {
        // With the root <p:gpx> the prefix is "p:", and "p:trkpt" yields "trkpt". An empty prefix
        // matches every name, but a foreign "x:ele" then comes back unchanged and equals none of
        // the local names asked for.
        const char* name = node.name();
        return std::strncmp(name, gpx.c_str(), gpx.size()) == 0 ? name + gpx.size() : nullptr;
    }
    bool Is(pugi::xml_node node, const char* local) const
    {
        const char* name = Local(node);
        return name != nullptr && std::strcmp(name, local) == 0;
    }
    // Our extension's name without our prefix, or null.
    const char* OursLocal(pugi::xml_node node) const
    {
        const char* name = node.name();
        // An empty prefix would match every name, so a file without our namespace is ruled out
        // first.
        return !ours.empty() && std::strncmp(name, ours.c_str(), ours.size()) == 0 ? name + ours.size() : nullptr;
    }
    pugi::xml_node Child(pugi::xml_node parent, const char* local) const
    {
        for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element && Is(c, local))
                return c;
        // A null node, on which pugixml answers further calls with empty values; callers can
        // therefore chain text() or first_child() without a check.
        return {};
    }
    pugi::xml_node Ours(pugi::xml_node parent, const char* local) const
    {
        if (ours.empty())
            return {};
        for (pugi::xml_node c = Child(parent, "extensions").first_child(); c; c = c.next_sibling()) {
            const char* name = OursLocal(c);
            if (name != nullptr && std::strcmp(name, local) == 0)
                return c;
        }
        return {};
    }
};

std::string_view Trim(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool ReadNumber(std::string_view text, double& out)
{
    // from_chars accepts neither leading blanks nor a plus sign, so both are taken off first.
    // Unlike strtod it ignores the locale, so the decimal point reads the same everywhere.
    text = Trim(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12.5m" is refused. from_chars also reads "inf" and
    // "nan", which isfinite keeps out. On failure out keeps its old value.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

// Earlier exports wrote a ".trk" point on the antimeridian up to 0.00003
// degrees beyond it (six decimals of a radian); a thousandth of a degree takes
// those with room and is still the meridian's own neighbourhood.
constexpr double kLongitudeSlack = 0.001;

bool ReadPosition(pugi::xml_node node, double& lat, double& lon)
{
    double latDeg = 0.0;
    double lonDeg = 0.0;
    if (!ReadNumber(node.attribute("lat").value(), latDeg) || !ReadNumber(node.attribute("lon").value(), lonDeg) ||
        std::fabs(latDeg) > 90.0 || std::fabs(lonDeg) > 180.0 + kLongitudeSlack)
        return false;
    // 180 and -180 are one meridian, both valid; a hair beyond is the other side.
    if (std::fabs(lonDeg) > 180.0)
        lonDeg -= std::copysign(360.0, lonDeg);
    lat = latDeg * kDegToRad;
    lon = lonDeg * kDegToRad;
    return true;
}

int Characters(std::string_view text)
{
    int count = 0;
    // In UTF-8 the bytes after the first of a character have the form 10xxxxxx and are skipped, so
    // a two-byte letter counts once.
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// A name or abbreviation cut to what its list keeps. A cut that ends on a
// blank (or on a line break, which the list turns into one) would be written
// to the next GPX with that blank, and trimmed when that file is read: the
// cut is trimmed here, so what is imported once comes back the same.
std::string Fitted(std::string_view text, int maxChars)
{
    char cut[NameBytes(kNameChars)];  // no list keeps more
    CopyName(cut, sizeof cut, text, maxChars);
    return std::string(Trim(cut));
}

// Deepest element nesting, walked without recursion.
int Depth(pugi::xml_node root)
{
    int depth = 1;
    int deepest = 1;
    pugi::xml_node node = root;
    for (;;) {
        // Goes down to the first child as long as there is one. Each child node counts as a level,
        // so <gpx><trk><trkseg/></trk></gpx> gives 3 and a root without children 1.
        if (node.first_child()) {
            node = node.first_child();
            deepest = std::max(deepest, ++depth);
            continue;
        }
        // Climbs until a node has a sibling still to visit. Stopping at the root keeps the walk
        // inside its subtree and ends it.
        while (node != root && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (node == root)
            return deepest;
        node = node.next_sibling();
    }
}

// Great-circle distance (m) and initial bearing (degrees true) from a to b.
void Leg(const TrakPoint& a, const TrakPoint& b, double& metres, double& bearing)
{
    const double dLat = b.lat - a.lat;
    const double dLon = b.lon - a.lon;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(a.lat) * std::cos(b.lat) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can lift h just above 1 for points on opposite sides of the globe, and asin would
    // then give NaN. One degree of latitude comes out at about 111195 m.
    metres = 2.0 * kEarthRadius * std::asin(std::sqrt(std::min(1.0, h)));
    const double y = std::sin(dLon) * std::cos(b.lat);
    const double x = std::cos(a.lat) * std::sin(b.lat) - std::sin(a.lat) * std::cos(b.lat) * std::cos(dLon);
    // atan2 gives -180 to 180 degrees; adding 360 and taking the remainder turns -90 into 270 and
    // leaves 90 as it is.
    bearing = std::fmod(std::atan2(y, x) * 180.0 / kPi + 360.0, 360.0);
}

struct ReadPoint {
    TrakPoint point;
    bool hasSpeed = false;
    bool hasCourse = false;
};

// Tracks of other programs carry no speed or course: both come from the leg
// that ends at the point (the first point takes its successor's).
void FillMotion(std::vector<ReadPoint>& points)
{
    for (std::size_t i = 1; i < points.size(); ++i) {
        ReadPoint& p = points[i];
        if (p.hasSpeed && p.hasCourse)
            continue;
        double t0 = 0.0;
        double t1 = 0.0;
        double metres = 0.0;
        double bearing = 0.0;
        Leg(points[i - 1].point, p.point, metres, bearing);
        if (!p.hasCourse && metres > 0.0)
            p.point.course = bearing;
        // A leg too fast to be driven (a jump in the file) would give a speed
        // the next reading of the GPX written from the track refuses, and
        // works out again from positions rounded in between.
        if (!p.hasSpeed && PointSeconds(points[i - 1].point, t0) && PointSeconds(p.point, t1) && t1 > t0 &&
            metres / (t1 - t0) < kMaxSpeed)
            p.point.speed = metres / (t1 - t0);
    }
    if (points.size() > 1) {
        if (!points[0].hasSpeed)
            points[0].point.speed = points[1].point.speed;
        if (!points[0].hasCourse)
            points[0].point.course = points[1].point.course;
    }
}

// One walk over the point's children: a track holds thousands of points.
void ReadTrackPoint(const Names& names, pugi::xml_node node, std::vector<ReadPoint>& out, int& unreadable)
{
    ReadPoint r;
    if (!ReadPosition(node, r.point.lat, r.point.lon)) {
        ++unreadable;
        return;
    }
    const char* ele = nullptr;
    const char* time = nullptr;
    // GPX 1.0 has speed and course of its own; our extensions carry them in
    // 1.1. The file's own come first.
    const char* speed[2] = {nullptr, nullptr};
    const char* course[2] = {nullptr, nullptr};
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        const char* local = c.type() == pugi::node_element ? names.Local(c) : nullptr;
        if (local == nullptr)
            continue;
        if (!ele && std::strcmp(local, "ele") == 0) {
            ele = c.child_value();
        } else if (!time && std::strcmp(local, "time") == 0) {
            time = c.child_value();
        } else if (!speed[0] && std::strcmp(local, "speed") == 0) {
            speed[0] = c.child_value();
        } else if (!course[0] && std::strcmp(local, "course") == 0) {
            course[0] = c.child_value();
        } else if (!names.ours.empty() && std::strcmp(local, "extensions") == 0) {
            for (pugi::xml_node e = c.first_child(); e; e = e.next_sibling()) {
                const char* ours = names.OursLocal(e);
                if (ours == nullptr)
                    continue;
                if (!speed[1] && std::strcmp(ours, "speed") == 0)
                    speed[1] = e.child_value();
                else if (!course[1] && std::strcmp(ours, "course") == 0)
                    course[1] = e.child_value();
            }
        }
    }
    double value = 0.0;
    if (ele != nullptr && ReadNumber(ele, value) && std::fabs(value) < kMaxElevation)
        r.point.altitude = value;
    if (time != nullptr)
        ParseGpxTime(Trim(time), r.point);
    const char* speedText = speed[0] != nullptr ? speed[0] : speed[1];
    const char* courseText = course[0] != nullptr ? course[0] : course[1];
    if (speedText != nullptr && ReadNumber(speedText, value) && value >= 0.0 && value < kMaxSpeed) {
        r.point.speed = value;
        r.hasSpeed = true;
    }
    if (courseText != nullptr && ReadNumber(courseText, value) && value >= 0.0 && value <= 360.0) {
        r.point.course = value;
        r.hasCourse = true;
    }
    out.push_back(r);
}

// Name, else the first of cmt and desc, else the fallback.
std::string NameOf(const Names& names, pugi::xml_node node, const std::string& fallback)
{
    for (const char* field : {"name", "cmt", "desc"}) {
        // A field with nothing but blanks counts as absent, so the next one is tried.
        const std::string_view text = Trim(names.Child(node, field).text().get());
        if (!text.empty())
            return std::string(text);
    }
    return fallback;
}

struct Counts {
    int unreadable = 0;
    int namesCut = 0;
    int waypointsLeftOut = 0;
    int routePointsLeftOut = 0;
    int routesLeftOut = 0;
    std::size_t trackPoints = 0;
};

// Each child of parent named tag that has a readable position, in order;
// one without is counted as unreadable and left out.
template <class Visit>
void ForEachPlace(const Names& names, pugi::xml_node parent, const char* tag, Counts& counts, Visit visit)
{
    for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling()) {
        if (!names.Is(node, tag))
            continue;
        double lat = 0.0;
        double lon = 0.0;
        if (!ReadPosition(node, lat, lon)) {
            ++counts.unreadable;
            continue;
        }
        visit(node, lat, lon);
    }
}

void ReadWaypoints(const Names& names, pugi::xml_node gpx, GpxContents& out, Counts& counts)
{
    int index = 0;
    ForEachPlace(names, gpx, "wpt", counts, [&](pugi::xml_node node, double lat, double lon) {
        out.hasWaypoints = true;
        if (out.waypoints.Count() == kMaxWaypoints) {
            ++counts.waypointsLeftOut;
            return;
        }
        const std::string name = NameOf(names, node, "Waypoint " + std::to_string(++index));
        // A short comment is the abbreviation (this program writes it there);
        // a longer one is prose, and the name's start stands in.
        std::string_view abbrev = Trim(names.Child(node, "cmt").text().get());
        if (abbrev.empty() || Characters(abbrev) > kAbbrevChars)
            abbrev = name;
        double proximity = 0.0;
        if (!ReadNumber(names.Ours(node, "proximity").text().get(), proximity) || proximity < 0.0 ||
            proximity > kMaxProximity)
            proximity = 0.0;
        // The waypoint file keeps its numbers as 32-bit floats: held as the
        // file gives it back, the proximity of an import is saved and loaded
        // unchanged (90.1 would be saved as 90.100000, loaded as 90.099998).
        proximity = static_cast<float>(proximity);
        counts.namesCut += Characters(name) > kNameChars ? 1 : 0;
        out.waypoints.AddWaypoint(proximity, lat, lon, Fitted(name, kNameChars), Fitted(abbrev, kAbbrevChars));
    });
}

void ReadRoute(const Names& names, pugi::xml_node gpx, GpxContents& out, Counts& counts)
{
    bool first = true;
    for (pugi::xml_node rte = gpx.first_child(); rte; rte = rte.next_sibling()) {
        if (!names.Is(rte, "rte"))
            continue;
        if (!first) {
            ++counts.routesLeftOut;
            continue;
        }
        first = false;
        int index = 0;
        ForEachPlace(names, rte, "rtept", counts, [&](pugi::xml_node node, double lat, double lon) {
            out.hasRoute = true;
            ++index;
            if (out.route.Count() == kMaxRoutePoints) {
                ++counts.routePointsLeftOut;
                return;
            }
            const std::string name = NameOf(names, node, "Route point " + std::to_string(index));
            counts.namesCut += Characters(name) > kNameChars ? 1 : 0;
            out.route.AppendPoint(lat, lon, Fitted(name, kNameChars));
        });
    }
}

void ReadTrack(const Names& names, pugi::xml_node gpx, GpxContents& out, Counts& counts)
{
    std::vector<ReadPoint> points;
    // Every segment of every track, one after the other, as one drive.
    for (pugi::xml_node trk = gpx.first_child(); trk; trk = trk.next_sibling()) {
        if (!names.Is(trk, "trk"))
            continue;
        for (pugi::xml_node seg = trk.first_child(); seg; seg = seg.next_sibling()) {
            if (!names.Is(seg, "trkseg"))
                continue;
            for (pugi::xml_node node = seg.first_child(); node; node = node.next_sibling())
                if (names.Is(node, "trkpt"))
                    ReadTrackPoint(names, node, points, counts.unreadable);
        }
    }
    // Without a point the flag stays false, and an import of the track then reports that there is
    // none.
    if (points.empty())
        return;
    out.hasTrack = true;
    // Runs on all points before thinning and while they are still oldest first, so speed and
    // course come from neighbours in the file and not from points far apart.
    FillMotion(points);
    counts.trackPoints = points.size();
    const std::size_t kept = std::min<std::size_t>(points.size(), kTrakSlots);
    out.track.reserve(kept);
    // Evenly thinned, the first and the last point always kept; newest first.
    for (std::size_t i = kept; i-- > 0;) {
        // Adding half the divisor rounds to the nearest index. With 8 points and 4 kept, i = 0 to
        // 3 picks 0, (7 + 1) / 3 = 2, (14 + 1) / 3 = 5 and (21 + 1) / 3 = 7. When nothing is
        // thinned the division is skipped, so a single point never divides by zero.
        const std::size_t from = kept == points.size() ? i : (i * (points.size() - 1) + (kept - 1) / 2) / (kept - 1);
        out.track.push_back(points[from].point);
    }
}

void AddNotes(const Counts& counts, GpxContents& out)
{
    // A count of 0 leaves no note, so a file read in full yields an empty list.
    const auto note = [&](int count, const std::string& text) {
        if (count > 0)
            out.notes.push_back(std::to_string(count) + text);
    };
    if (counts.trackPoints > static_cast<std::size_t>(kTrakSlots))
        out.notes.push_back("Track of " + std::to_string(counts.trackPoints) + " points thinned evenly to " +
                            std::to_string(kTrakSlots) + ".");
    note(counts.waypointsLeftOut, " waypoints beyond " + std::to_string(kMaxWaypoints) + " left out.");
    note(counts.routePointsLeftOut, " route points beyond " + std::to_string(kMaxRoutePoints) + " left out.");
    note(counts.routesLeftOut, " more routes left out (only the first is read).");
    note(counts.namesCut, " names cut to " + std::to_string(kNameChars) + " characters.");
    note(counts.unreadable, " points without a readable position left out.");
}

// The namespace prefix of the root, and the check that it is GPX.
bool ReadNames(pugi::xml_node root, Names& names, std::string& message)
{
    const std::string rootName = root.name();
    // "p:gpx" splits into the prefix "p" and the local name "gpx"; a plain "gpx" has an empty
    // prefix, and its namespace is then in "xmlns" instead of "xmlns:p".
    const std::size_t colon = rootName.find(':');
    const std::string prefix = colon == std::string::npos ? "" : rootName.substr(0, colon);
    const std::string local = colon == std::string::npos ? rootName : rootName.substr(colon + 1);
    if (local != "gpx") {
        message = "not a GPX file: its root element is <" + rootName + ">.";
        return false;
    }
    names.gpx = prefix.empty() ? "" : prefix + ":";
    const pugi::xml_attribute ns = root.attribute(prefix.empty() ? "xmlns" : ("xmlns:" + prefix).c_str());
    const std::string_view version = root.attribute("version").value();
    // Without a namespace the version attribute has to say that this is GPX; with one, the
    // namespace alone decides and the version is not looked at.
    if (!ns) {
        if (version != "1.0" && version != "1.1") {
            message = "not GPX 1.1 or 1.0: no namespace and no version.";
            return false;
        }
    } else if (std::strcmp(ns.value(), kGpx11Namespace) != 0 && std::strcmp(ns.value(), kGpx10Namespace) != 0) {
        message = std::string("not GPX 1.1 or 1.0: the namespace is \"") + ns.value() + "\".";
        return false;
    }
    // The file may bind our namespace to any prefix: xmlns:d gives "d:", the 6 skipping "xmlns:".
    // Only declarations on the root element are searched.
    for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute())
        if (std::strncmp(a.name(), "xmlns:", 6) == 0 && std::strcmp(a.value(), kDravonaGpxNamespace) == 0)
            names.ours = std::string(a.name() + 6) + ":";
    return true;
}

}  // namespace

namespace {

// Parsed in the buffer itself (pugixml keeps pointers into it and writes the
// ends of names and texts there): a 5000-point track is about 1.5 MB, and
// one copy of it less is a good part of the import's time.
bool ReadGpxInPlace(char* data, std::size_t size, GpxContents& out, std::string& message)
{
    const std::string_view text(data, size);
    if (text.size() > kMaxGpxBytes) {
        message = "too large: at most " + std::to_string(kMaxGpxBytes >> 20) + " MB are read.";
        return false;
    }
    // Each element has at least one '<', so this count is never below the number of elements.
    // Closing tags count as well: <ele>5</ele> adds two. It has to come before the parse, which
    // builds the nodes and overwrites the buffer.
    if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '<')) > kMaxGpxElements) {
        message = "too many elements: at most " + std::to_string(kMaxGpxElements) + " are read.";
        return false;
    }
    pugi::xml_document doc;
    // Attribute values are numbers here: their whitespace needs no converting.
    // A text kept as its element's value saves a node for each ele, time,
    // speed and course: most of a track's nodes.
    constexpr unsigned kOptions = (pugi::parse_default & ~pugi::parse_wconv_attribute) | pugi::parse_doctype |
                                  pugi::parse_embed_pcdata;
    // The nodes point into data, so data must outlive doc. What the readers keep is copied into
    // strings and numbers before this function returns.
    const pugi::xml_parse_result result = doc.load_buffer_inplace(data, size, kOptions);
    if (!result) {
        message = std::string("not well-formed XML (") + result.description() + " at byte " +
                  std::to_string(result.offset) + ").";
        return false;
    }
    // pugixml skips a document type silently by default; parse_doctype in the options makes it a
    // node, which is what this loop can find.
    for (pugi::xml_node node = doc.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_doctype) {
            message = "it has a document type declaration, which GPX never needs; its entities are not expanded.";
            return false;
        }
    }
    const pugi::xml_node root = doc.document_element();
    Names names;
    if (!root || !ReadNames(root, names, message))
        return false;
    // Measured before the readers run, by a walk that itself needs no stack per level.
    if (Depth(root) > kMaxGpxDepth) {
        message = "its elements are nested more than " + std::to_string(kMaxGpxDepth) + " deep.";
        return false;
    }

    // Filled apart from out, so that a file with nothing usable leaves the caller's contents as
    // they were.
    GpxContents read;
    Counts counts;
    ReadWaypoints(names, root, read, counts);
    ReadRoute(names, root, read, counts);
    ReadTrack(names, root, read, counts);
    if (!read.hasTrack && !read.hasWaypoints && !read.hasRoute) {
        message = "it holds no track, waypoint or route.";
        return false;
    }
    // Comes after the three readers, since each of them adds to the counts.
    AddNotes(counts, read);
    out = std::move(read);
    return true;
}

}  // namespace

bool ReadGpxText(std::string_view text, GpxContents& out, std::string& message)
{
    // Checked here as well, so that an oversized text is refused before it is copied.
    if (text.size() > kMaxGpxBytes) {
        message = "too large: at most " + std::to_string(kMaxGpxBytes >> 20) + " MB are read.";
        return false;
    }
    // The parser writes into its buffer, and the caller's text is read-only, so it works on a
    // copy.
    std::string buffer(text);
    return ReadGpxInPlace(buffer.data(), buffer.size(), out, message);
}

bool LoadGpxFile(const std::string& path, GpxContents& out, std::string& message)
{
    struct stat info {};
    // Folders, pipes and devices are refused here; opening a pipe could wait for a writer that
    // never comes.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        message = path + ": cannot read the file.";
        return false;
    }
    if (static_cast<std::uint64_t>(info.st_size) > kMaxGpxBytes) {
        message = path + ": too large (" + std::to_string(info.st_size >> 20) + " MB): at most " +
                  std::to_string(kMaxGpxBytes >> 20) + " MB are read.";
        return false;
    }
    // The file may have grown since stat looked at it; ReadGpxInPlace checks the size it is given
    // once more.
    auto bytes = platform::ReadFileBytes(path, kMaxGpxBytes + 1);
    if (!bytes) {
        message = path + ": cannot read the file.";
        return false;
    }
    // Parsed in the bytes just read, which belong to this function and are not needed afterwards,
    // so no copy is made.
    if (!ReadGpxInPlace(bytes->data(), bytes->size(), out, message)) {
        message = path + ": " + message;
        return false;
    }
    return true;
}

namespace {

std::string JoinNotes(const std::vector<std::string>& notes)
{
    std::string text;
    // The line break goes between notes, not after the last; no notes give an empty text.
    for (const std::string& n : notes)
        text += (text.empty() ? "" : "\n") + n;
    return text;
}

}  // namespace

namespace {

// Reads the file and hands its contents to take only when it holds the kind
// asked for; otherwise nothing changes and message says why.
template <typename Take>
bool ImportKind(const std::string& path, bool GpxContents::*holds, const char* kind, std::string& message,
                Take take)
{
    // The whole file is read into this local first, so a failure at any step leaves the caller's
    // list or store alone.
    GpxContents contents;
    if (!LoadGpxFile(path, contents, message))
        return false;
    // The pointer to member picks which of the three flags is asked for. A good file of another
    // kind ends here: a file with only a route refuses a track import.
    if (!(contents.*holds)) {
        message = path + " holds no " + kind + ".";
        return false;
    }
    take(contents);
    message = JoinNotes(contents.notes);
    return true;
}

}  // namespace

bool ImportGpxTrack(const std::string& path, CTrakStore& trak, std::string& message)
{
    return ImportKind(path, &GpxContents::hasTrack, "track", message, [&trak](const GpxContents& contents) {
        // The track is already newest first and holds at most kTrakSlots points, so it goes over
        // as it is and its size fits an int.
        trak.ReplacePoints(contents.track.data(), static_cast<int>(contents.track.size()));
    });
}

bool ImportGpxWaypoints(const std::string& path, CWaypointList& waypoints, std::string& message)
{
    return ImportKind(path, &GpxContents::hasWaypoints, "waypoints", message,
                      [&waypoints](const GpxContents& contents) { waypoints = contents.waypoints; });
}

bool ImportGpxRoute(const std::string& path, CRouteList& route, std::string& message)
{
    return ImportKind(path, &GpxContents::hasRoute, "route", message,
                      [&route](const GpxContents& contents) { route = contents.route; });
}
