// The GPX reader over any text, then write, read and write again. The first
// reading may cut names and fill in speeds and courses, so stability is
// checked from the second write on: the second and third writes must be the
// same text, and nothing may be lost between them.
#include "FuzzSupport.h"
#include "navigation/Gpx.h"

namespace {

std::string WriteAll(const GpxContents& contents)
{
    GpxExport what;
    if (contents.hasTrack)
        what.track = &contents.track;
    if (contents.hasWaypoints)
        what.waypoints = &contents.waypoints;
    if (contents.hasRoute)
        what.route = &contents.route;
    return WriteGpxText(what);
}

void ReadBack(const std::string& text, const GpxContents& before, GpxContents& after)
{
    std::string message;
    if (!ReadGpxText(text, after, message)) {
        std::fprintf(stderr, "our own GPX is refused: %s\n--- text\n%s\n", message.c_str(), text.c_str());
        std::abort();
    }
    fuzz::Check(after.hasTrack == before.hasTrack && after.hasWaypoints == before.hasWaypoints &&
                    after.hasRoute == before.hasRoute,
                "every kind written is read back");
    fuzz::Check(after.track.size() == before.track.size(), "every track point written is read back");
    fuzz::Check(after.waypoints.Count() == before.waypoints.Count(), "every waypoint written is read back");
    fuzz::Check(after.route.Count() == before.route.Count(), "every route point written is read back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    GpxContents first;
    std::string message;
    if (!ReadGpxText(std::string_view(reinterpret_cast<const char*>(data), size), first, message)) {
        fuzz::Check(!message.empty(), "a refused file says why");
        return 0;
    }
    fuzz::Check(first.track.size() <= static_cast<std::size_t>(kTrakSlots), "a track fits the store");
    fuzz::Check(first.waypoints.Count() <= kMaxWaypoints, "waypoints fit the list");
    fuzz::Check(first.route.Count() <= kMaxRoutePoints, "route points fit the list");
    const std::string a = WriteAll(first);
    GpxContents second;
    ReadBack(a, first, second);
    const std::string b = WriteAll(second);
    GpxContents third;
    ReadBack(b, second, third);
    fuzz::CheckStable(b, WriteAll(third), "GPX text");
    return 0;
}
