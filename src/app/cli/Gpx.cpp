/*
 * Converts between the program's own track, waypoint and route files and GPX. RunGpx picks the
 * direction and has ReadOptions fill a Paths, whose null fields mean a kind was not asked for.
 * Export then loads each named file and hands all of them to SaveGpxFile, while Import loads the
 * GPX file whole, checks that the kinds asked for are present and only then writes. Errors go to
 * standard error with status 2: Usage adds the help text for wrong arguments, Fail gives just the
 * message.
 */
#include "app/cli/Gpx.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "navigation/Gpx.h"
#include "navigation/TrakLine.h"
#include "platform/FileIo.h"

namespace cli {

namespace {

constexpr int kFailureStatus = 2;
// A ".trk" of a kept drive may hold a whole day at ten fixes a second.
constexpr std::size_t kMaxTrakBytes = std::size_t{256} << 20;

const char kUsage[] =
    "Usage: dravona gpx export [--trk F.trk] [--wpt F.wpt] [--rte F.rte] --out F.gpx\n"
    "       dravona gpx import F.gpx [--trk OUT.trk] [--wpt OUT.wpt] [--rte OUT.rte]\n"
    "\n"
    "export writes the track (every point of the file, oldest first, with its\n"
    "time and altitude), the waypoints (name; the abbreviation as the comment)\n"
    "and the route into one GPX 1.1 file.\n"
    "import reads a GPX 1.1 or 1.0 file and writes what is asked for: the\n"
    "track (all tracks and segments as one, thinned evenly to 5000 points),\n"
    "the first 50 waypoints, the first route's first 100 points. A file that\n"
    "cannot be read, or lacks a kind asked for, changes nothing.\n";

struct Paths {
    const char* trk = nullptr;
    const char* wpt = nullptr;
    const char* rte = nullptr;
    const char* out = nullptr;
};

int Fail(const std::string& message)
{
    std::fprintf(stderr, "dravona gpx: %s\n", message.c_str());
    return kFailureStatus;
}

int Usage(const char* problem)
{
    std::fprintf(stderr, "dravona gpx: %s\n\n%s", problem, kUsage);
    return kFailureStatus;
}

// Gives the address of the field an option fills, so ReadOptions can both test it for an earlier
// use and store into it. Null marks an unknown option; --out is one unless withOut is set, which
// import leaves off.
const char** Slot(const char* option, Paths& paths, bool withOut)
{
    if (std::strcmp(option, "--trk") == 0)
        return &paths.trk;
    if (std::strcmp(option, "--wpt") == 0)
        return &paths.wpt;
    if (std::strcmp(option, "--rte") == 0)
        return &paths.rte;
    if (withOut && std::strcmp(option, "--out") == 0)
        return &paths.out;
    return nullptr;
}

// Options in pairs, each at most once.
bool ReadOptions(int argc, char** argv, int from, Paths& paths, bool withOut)
{
    for (int i = from; i < argc; i += 2) {
        const char** slot = Slot(argv[i], paths, withOut);
        // The null slot must be tested before it is read through. A slot already filled means the
        // option came twice, and i + 1 >= argc an option without its file.
        if (slot == nullptr || *slot != nullptr || i + 1 >= argc)
            return false;
        *slot = argv[i + 1];
    }
    return true;
}

int Export(const Paths& paths)
{
    std::vector<TrakPoint> track;
    CWaypointList waypoints;
    CRouteList route;
    // Takes only the addresses of the three objects above, so they must live until SaveGpxFile
    // returns. A kind not asked for is left unset.
    GpxExport what;
    if (paths.trk != nullptr) {
        const auto bytes = platform::ReadFileBytes(paths.trk, kMaxTrakBytes);
        if (!bytes)
            return Fail(std::string("cannot read ") + paths.trk);
        ReadTrakPoints(*bytes, track);
        // ReadTrakPoints gives no result that is tested here; a file without a readable point
        // shows as an empty vector.
        if (track.empty())
            return Fail(std::string(paths.trk) + " holds no readable track point");
        what.track = &track;
    }
    if (paths.wpt != nullptr) {
        if (!waypoints.Load(paths.wpt))
            return Fail(std::string("cannot read the waypoints of ") + paths.wpt);
        what.waypoints = &waypoints;
    }
    if (paths.rte != nullptr) {
        if (!route.Load(paths.rte))
            return Fail(std::string("cannot read the route of ") + paths.rte);
        what.route = &route;
    }
    if (!SaveGpxFile(paths.out, what))
        return Fail(std::string("cannot write ") + paths.out);
    std::printf("%zu track points, %d waypoints, %d route points written to %s\n", track.size(),
                waypoints.Count(), route.Count(), paths.out);
    return 0;
}

int Import(const char* gpxPath, const Paths& paths)
{
    GpxContents contents;
    std::string message;
    if (!LoadGpxFile(gpxPath, contents, message))
        return Fail(message);
    // Every kind asked for must be there before anything is written.
    if (paths.trk != nullptr && !contents.hasTrack)
        return Fail(std::string(gpxPath) + " holds no track; nothing written");
    if (paths.wpt != nullptr && !contents.hasWaypoints)
        return Fail(std::string(gpxPath) + " holds no waypoints; nothing written");
    if (paths.rte != nullptr && !contents.hasRoute)
        return Fail(std::string(gpxPath) + " holds no route; nothing written");

    // Files are written in the order track, waypoints, route, and the first failed write ends the
    // run with status 2.
    if (paths.trk != nullptr) {
        std::string text;
        // Makes room for the full text at once, kTrakLineBytes for each point, so that appending
        // thousands of lines does not keep regrowing the string.
        text.reserve(contents.track.size() * kTrakLineBytes);
        for (const TrakPoint& p : contents.track)
            AppendTrakLine(text, p);
        if (!platform::WriteFileAtomically(paths.trk, text))
            return Fail(std::string("cannot write ") + paths.trk);
        std::printf("%zu track points written to %s\n", contents.track.size(), paths.trk);
    }
    if (paths.wpt != nullptr) {
        if (!contents.waypoints.Save(paths.wpt))
            return Fail(std::string("cannot write ") + paths.wpt);
        std::printf("%d waypoints written to %s\n", contents.waypoints.Count(), paths.wpt);
    }
    if (paths.rte != nullptr) {
        if (!contents.route.Save(paths.rte))
            return Fail(std::string("cannot write ") + paths.rte);
        std::printf("%d route points written to %s\n", contents.route.Count(), paths.rte);
    }
    // The loader's notes come last, so they are printed only after the writes asked for have
    // succeeded.
    for (const std::string& note : contents.notes)
        std::printf("%s\n", note.c_str());
    return 0;
}

}  // namespace

int RunGpx(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("%s", kUsage);
        return 0;
    }
    Paths paths;
    if (argc >= 2 && std::strcmp(argv[1], "export") == 0) {
        // Options start at 2 here and at 3 for import, where argv[2] is the GPX file. "gpx export
        // --trk a.trk --out b.gpx" has argc 6 and its pairs at 2 and 4.
        if (!ReadOptions(argc, argv, 2, paths, true) || paths.out == nullptr)
            return Usage("export needs --out F.gpx and options in pairs");
        if (paths.trk == nullptr && paths.wpt == nullptr && paths.rte == nullptr)
            return Usage("export needs at least one of --trk, --wpt and --rte");
        return Export(paths);
    }
    // import without a file name has argc 2 and falls through to the last usage message.
    if (argc >= 3 && std::strcmp(argv[1], "import") == 0) {
        if (!ReadOptions(argc, argv, 3, paths, false))
            return Usage("import takes --trk, --wpt and --rte, each once with a file");
        if (paths.trk == nullptr && paths.wpt == nullptr && paths.rte == nullptr)
            return Usage("import needs at least one of --trk, --wpt and --rte");
        return Import(argv[2], paths);
    }
    return Usage("expected export or import");
}

}  // namespace cli
