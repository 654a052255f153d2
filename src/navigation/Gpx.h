// GPX 1.1, the format other map and logging programs exchange tracks,
// waypoints and routes in, read and written with pugixml. Written: the track
// as trk/trkseg/trkpt (time from the stored date and time, ele where the
// altitude is known, speed and course in extensions of our own namespace),
// waypoints as wpt (name; the abbreviation as cmt; the proximity in an
// extension), the route as rte/rtept with names. Read: GPX 1.1 and 1.0,
// extensions of any program skipped, within the limits of the lists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "navigation/RouteList.h"
#include "navigation/TrakStore.h"
#include "navigation/WaypointList.h"

inline constexpr const char* kGpx11Namespace = "http://www.topografix.com/GPX/1/1";
inline constexpr const char* kGpx10Namespace = "http://www.topografix.com/GPX/1/0";
inline constexpr const char* kDravonaGpxNamespace = "urn:x-dravona:gpx-extensions:1";
// Files beyond these are refused before they are parsed.
inline constexpr std::size_t kMaxGpxBytes = std::size_t{16} << 20;
inline constexpr std::size_t kMaxGpxElements = 2000000;
inline constexpr int kMaxGpxDepth = 64;

// What to write; any of the three may be absent.
struct GpxExport {
    const std::vector<TrakPoint>* track = nullptr;  // newest first, as in a ".trk" file
    const CWaypointList* waypoints = nullptr;
    const CRouteList* route = nullptr;
};

std::string WriteGpxText(const GpxExport& what);
// Written atomically; false when the file cannot be written.
bool SaveGpxFile(const std::string& path, const GpxExport& what);

// Every point of a store, newest first (walks the store: user-interface thread).
std::vector<TrakPoint> TrakPointsOf(CTrakStore& trak);

// What a GPX file holds, within the lists' limits. The track is newest first
// and at most 5000 points; notes say what was thinned, left out or cut.
struct GpxContents {
    std::vector<TrakPoint> track;
    CWaypointList waypoints;
    CRouteList route;
    bool hasTrack = false;
    bool hasWaypoints = false;
    bool hasRoute = false;
    std::vector<std::string> notes;
};

// False with a message for the user when the text is not GPX this program
// reads (malformed, another namespace, a document type, too deep, too many
// elements, nothing in it); out is then untouched.
bool ReadGpxText(std::string_view text, GpxContents& out, std::string& message);
// As ReadGpxText, refusing a file larger than kMaxGpxBytes before reading it.
bool LoadGpxFile(const std::string& path, GpxContents& out, std::string& message);

// The windows' imports: the kind asked for replaces the list or store only
// when the file is read and holds that kind; otherwise nothing changes and
// message says why. On success message holds the notes (may be empty).
bool ImportGpxTrack(const std::string& path, CTrakStore& trak, std::string& message);
bool ImportGpxWaypoints(const std::string& path, CWaypointList& waypoints, std::string& message);
bool ImportGpxRoute(const std::string& path, CRouteList& route, std::string& message);
