// GPX through the program's own files and back, as `dravona gpx` does it:
// any text imported into a ".trk", ".wpt" and ".rte" (the kinds it holds),
// those exported into one GPX file, and that imported again. A text the
// reader takes imports; the files of the second import are the files of the
// first (what the program writes, it reads back unchanged), and each holds as
// many entries as the text gave the kind.
#include <vector>

#include "FuzzSupport.h"
#include "app/cli/Gpx.h"
#include "navigation/Gpx.h"
#include "navigation/TrakLine.h"

namespace {

struct Files {
    std::string trk;
    std::string wpt;
    std::string rte;
};

Files FilesNamed(const char* stem)
{
    return {fuzz::ScratchFile(stem) + ".trk", fuzz::ScratchFile(stem) + ".wpt", fuzz::ScratchFile(stem) + ".rte"};
}

void Import(const std::string& gpx, const GpxContents& kinds, const Files& to, const char* what)
{
    std::vector<std::string> args{"gpx", "import", gpx};
    if (kinds.hasTrack)
        args.insert(args.end(), {"--trk", to.trk});
    if (kinds.hasWaypoints)
        args.insert(args.end(), {"--wpt", to.wpt});
    if (kinds.hasRoute)
        args.insert(args.end(), {"--rte", to.rte});
    std::string printed;
    if (fuzz::RunQuietly(cli::RunGpx, args, printed) != 0) {
        std::fprintf(stderr, "%s: the import of %s failed\n--- text\n%s\n", what, gpx.c_str(),
                     fuzz::FileText(gpx).c_str());
        std::abort();
    }
}

std::size_t TrakPointCount(const std::string& path)
{
    std::vector<TrakPoint> points;
    ReadTrakPoints(fuzz::FileText(path), points);
    return points.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = fuzz::InputFile(data, size);
    const Files first = FilesNamed("first");
    const Files second = FilesNamed("second");
    const std::string exported = fuzz::ScratchFile("exported.gpx");
    for (const std::string& path : {first.trk, first.wpt, first.rte, second.trk, second.wpt, second.rte, exported})
        std::remove(path.c_str());

    GpxContents kinds;
    std::string message;
    if (!ReadGpxText(std::string_view(reinterpret_cast<const char*>(data), size), kinds, message))
        return 0;  // the import refuses it too, and writes nothing
    if (!kinds.hasTrack && !kinds.hasWaypoints && !kinds.hasRoute)
        return 0;
    Import(input, kinds, first, "first");
    if (kinds.hasTrack)
        fuzz::Check(TrakPointCount(first.trk) == kinds.track.size(), "every track point read is in the .trk");

    std::vector<std::string> args{"gpx", "export"};
    // A track of no points (an empty trk element) has no ".trk" to export.
    if (kinds.hasTrack && !kinds.track.empty())
        args.insert(args.end(), {"--trk", first.trk});
    if (kinds.hasWaypoints)
        args.insert(args.end(), {"--wpt", first.wpt});
    if (kinds.hasRoute)
        args.insert(args.end(), {"--rte", first.rte});
    if (args.size() == 2)
        return 0;
    args.insert(args.end(), {"--out", exported});
    std::string printed;
    if (fuzz::RunQuietly(cli::RunGpx, args, printed) != 0) {
        std::fprintf(stderr, "the export of the imported files failed\n--- text\n%s\n", fuzz::FileText(input).c_str());
        std::abort();
    }

    GpxContents again;
    fuzz::Check(ReadGpxText(fuzz::FileText(exported), again, message), "our own GPX reads");
    fuzz::Check(again.hasWaypoints == kinds.hasWaypoints && again.hasRoute == kinds.hasRoute &&
                    again.hasTrack == (kinds.hasTrack && !kinds.track.empty()),
                "every kind exported is read back");
    fuzz::Check(again.track.size() == kinds.track.size() && again.waypoints.Count() == kinds.waypoints.Count() &&
                    again.route.Count() == kinds.route.Count(),
                "every entry exported is read back");
    Import(exported, again, second, "second");
    if (again.hasTrack)
        fuzz::CheckStable(fuzz::FileText(first.trk), fuzz::FileText(second.trk), ".trk imported");
    if (again.hasWaypoints)
        fuzz::CheckStable(fuzz::FileText(first.wpt), fuzz::FileText(second.wpt), ".wpt imported");
    if (again.hasRoute)
        fuzz::CheckStable(fuzz::FileText(first.rte), fuzz::FileText(second.rte), ".rte imported");
    return 0;
}
