// The logbook over any file: as a drive (".trk" and journal), as the index of
// summaries and as the trip meters. Summaries keep their invariants, the
// index gives back exactly what was worked out, the meters file reads back
// as it was written, and the drive's picture is well-formed SVG.
#include <pugixml.hpp>

#include <cmath>
#include <filesystem>

#include "FuzzSupport.h"
#include "logbook/DriveLog.h"
#include "logbook/DrivePlot.h"
#include "logbook/TripMeters.h"

namespace {

// Runs on summaries worked out straight from the files; the ones served by the index are tied to
// these through Same. A NaN fails each comparison here, but an infinite distance would pass >= 0,
// hence isfinite.
void CheckSummary(const logbook::DriveSummary& s)
{
    fuzz::Check(s.points >= 0 && s.leftOut >= 0 && s.unreadable >= 0, "counts are never negative");
    fuzz::Check(std::isfinite(s.distanceMetres) && s.distanceMetres >= 0.0, "distance is a real length");
    fuzz::Check(s.DurationSeconds() >= 0.0, "a drive never ends before it starts");
    // The two bounds meet for a drive of zero duration, whose moving time must then be exactly 0.
    fuzz::Check(s.movingSeconds >= 0.0 && s.movingSeconds <= s.DurationSeconds(), "moving time fits the drive");
    fuzz::Check(s.maxSpeedMps >= 0.0 && s.maxSpeedMps <= logbook::kFastestMps, "top speed in range");
    fuzz::Check(s.climbMetres >= 0.0 && s.descentMetres >= 0.0, "climb and descent are heights");
}

// Doubles are compared with ==, without a tolerance, so the index has to store them in a form that
// reads back to the same value; one rounded digit makes the check fail.
bool Same(const logbook::DriveSummary& a, const logbook::DriveSummary& b)
{
    return a.points == b.points && a.leftOut == b.leftOut && a.unreadable == b.unreadable && a.startUtc == b.startUtc &&
           a.endUtc == b.endUtc && a.startLat == b.startLat && a.endLon == b.endLon &&
           a.distanceMetres == b.distanceMetres && a.movingSeconds == b.movingSeconds &&
           a.maxSpeedMps == b.maxSpeedMps && a.climbMetres == b.climbMetres && a.descentMetres == b.descentMetres;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace fs = std::filesystem;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string folder = fuzz::ScratchFile("Traks");
    const std::string index = fuzz::ScratchFile("Trips.index");
    // The scratch names repeat from input to input, so a file left by the last one would upset the
    // count of two drives below.
    fs::remove_all(folder);
    fs::create_directory(folder);
    // One input serves as all three files. The stems differ by a day, so the .trk and the .journal
    // count as two drives.
    platform::WriteFileAtomically(folder + "/2027-01-01_080000.trk", bytes);
    platform::WriteFileAtomically(folder + "/2027-01-02_080000.journal", bytes);
    platform::WriteFileAtomically(index, bytes);

    // This listing is not given the index file, so its summaries are the reference for the two
    // that follow.
    const logbook::DriveListing fresh = logbook::ListDrives(folder, "");
    fuzz::Check(fresh.drives.size() == 2, "both drives are listed");
    for (const auto& d : fresh.drives)
        CheckSummary(d.summary);
    // The input as an index is either refused or describes other files.
    const logbook::DriveListing first = logbook::ListDrives(folder, index);
    // Must come after the first listing, which leaves the index up to date: only then can nothing
    // remain to be worked out.
    const logbook::DriveListing second = logbook::ListDrives(folder, index);
    fuzz::Check(second.summariesWorkedOut == 0, "the index serves drives that did not change");
    for (std::size_t i = 0; i < fresh.drives.size(); ++i) {
        fuzz::Check(first.drives[i].name == fresh.drives[i].name, "the same order");
        // The second listing is compared because its summaries all came out of the index, which
        // covers both writing and reading them.
        fuzz::Check(Same(second.drives[i].summary, fresh.drives[i].summary), "the index keeps summaries exactly");
    }

    logbook::CTripMeters meters;
    std::string problem;
    // A refused text is an allowed outcome and skips the block.
    if (meters.Load(index, problem)) {
        meters.CountEnded(fresh, false);
        const std::string path = fuzz::ScratchFile("Trips.meters");
        fuzz::Check(meters.Save(path), "meters save");
        logbook::CTripMeters back;
        fuzz::Check(back.Load(path, problem), "saved meters load");
        fuzz::CheckStable(meters.Text(), back.Text(), "meters");
    }

    int unreadable = 0;
    const std::vector<TrakPoint> points = logbook::ReadDrivePoints(bytes, unreadable);
    // Up to 40 raw input bytes go in as text, so characters such as < and & must come out escaped.
    const std::string svg = logbook::PlotSvg(logbook::PlotDrive(points, {}, bytes.substr(0, 40)));
    pugi::xml_document doc;
    // load_string stops at the first zero byte, so one inside the SVG would cut off the closing
    // tags and fail here.
    fuzz::Check(static_cast<bool>(doc.load_string(svg.c_str())), "the picture is well-formed");
    return 0;
}
