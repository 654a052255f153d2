/*
 * Tests GPX reading and writing against gpsbabel and through the built program itself. Stored
 * files are loaded directly, while the round trips run the program or gpsbabel as shell commands
 * in a scratch folder and compare what they write. In memory and in .trk files positions are in
 * radians with the newest point first; GPX has degrees and the oldest point first, so comparisons
 * convert and reverse. Tests that need the real logs and gpsbabel are skipped where either is
 * absent.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "navigation/Gpx.h"
#include "navigation/TrakLine.h"
#include "support/TestPaths.h"

// The files under gpx/ were written by gpsbabel from the real logs:
//   gpsbabel -t -i nmea -f bt451-long.nmea -o gpx,gpxver=1.1 -F bt451-long-track.gpx
//   gpsbabel -t -i nmea -f haicom-305N.nmea -o gpx,gpxver=1.0 -F haicom-305N-track-gpx10.gpx
//   gpsbabel -t -i nmea -f bt451-long.nmea -x simplify,count=12 -x transform,rte=trk
//            -x transform,wpt=rte -o gpx,gpxver=1.1 -F bt451-long-route-waypoints.gpx

namespace {

namespace fs = std::filesystem;

const std::string kFixtures = std::string(DRAVONA_SOURCE_DIR) + "/tests/navigation/gpx/";

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Outcome {
    int status = -1;
    std::string out;
};

Outcome Shell(const std::string& command, const testsupport::ScratchDir& dir)
{
    const std::string out = dir.File("output.txt");
    // Both output streams go to one file, which is read after the command has ended and is
    // overwritten by the next call. The single quotes let the path contain spaces, though not a
    // single quote.
    const int raw = std::system((command + " >'" + out + "' 2>&1").c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadAll(out)};
}

Outcome Dravona(const std::string& args, const testsupport::ScratchDir& dir)
{
    return Shell(std::string(DRAVONA_BINARY) + " " + args, dir);
}

bool HaveGpsbabel()
{
    // The shell's own lookup, which exits with 0 only when it can find the program.
    return std::system("command -v gpsbabel >/dev/null 2>&1") == 0;
}

struct LatLon {
    double lat;
    double lon;
};

// gpsbabel's own reading of a file, from the "No,Latitude,Longitude" rows of its unicsv output.
std::vector<LatLon> GpsbabelPoints(const std::string& gpx, const char* kind, const testsupport::ScratchDir& dir)
{
    const std::string csv = dir.File("points.csv");
    Shell(std::string("gpsbabel ") + kind + " -i gpx -f '" + gpx + "' -o unicsv -F '" + csv + "'", dir);
    std::vector<LatLon> points;
    std::istringstream lines(ReadAll(csv));
    std::string line;
    std::getline(lines, line);  // the heading
    while (std::getline(lines, line)) {
        LatLon p{};
        int number = 0;
        // A row counts only if its three leading columns parse; further columns are ignored.
        if (std::sscanf(line.c_str(), "%d,%lf,%lf", &number, &p.lat, &p.lon) == 3)
            points.push_back(p);
    }
    return points;
}

TEST(GpxFromAnotherProgram, TracksOfGpx11And10Read)
{
    struct Case {
        const char* file;
        std::size_t points;
        bool speeds;  // GPX 1.0 carries them
    };
    for (const Case c : {Case{"bt451-long-track.gpx", 105, false}, Case{"haicom-305N-track-gpx10.gpx", 68, true}}) {
        SCOPED_TRACE(c.file);
        GpxContents read;
        std::string message;
        ASSERT_TRUE(LoadGpxFile(kFixtures + c.file, read, message)) << message;
        ASSERT_EQ(read.track.size(), c.points);
        const TrakPoint& oldest = read.track.back();
        // Guards against converting to radians twice: 50 degrees is 0.8727, and converted again
        // 0.0152, which would read back here as 0.87. The fabs admits southern latitudes.
        EXPECT_GT(std::fabs(oldest.lat / kDegToRad), 20.0);
        EXPECT_NE(oldest.altitude, kNoAltitude);
        EXPECT_EQ(std::string(oldest.date).size(), 8u);
        EXPECT_GT(oldest.time, 0.0);
        // The 1.1 file brings no speeds, so there a moving point shows that they were worked out
        // from the positions and times.
        bool moving = false;
        for (const TrakPoint& p : read.track)
            moving = moving || p.speed > 1.0;
        EXPECT_TRUE(moving);
    }
    GpxContents read;
    std::string message;
    ASSERT_TRUE(LoadGpxFile(kFixtures + "bt451-long-route-waypoints.gpx", read, message)) << message;
    EXPECT_EQ(read.waypoints.Count(), 12);
    EXPECT_EQ(read.route.Count(), 12);
    Waypoint w;
    read.waypoints.GetWaypoint(0, w);
    EXPECT_STREQ(w.name, "RPT001");
    EXPECT_STREQ(w.abbrev, "RPT00");
}

// Our export of a recorded drive reads back in gpsbabel with the same points.
TEST(GpxWithAnotherProgram, OurExportReadsBackInGpsbabel)
{
    const std::string nmea = testsupport::NmeaDir();
    if (nmea.empty() || !HaveGpsbabel())
        GTEST_SKIP() << "needs the real logs and gpsbabel";
    testsupport::ScratchDir dir;
    ASSERT_EQ(Dravona("record '" + nmea + "/bt451-long.nmea' '" + dir.File("d.trk") + "'", dir).status, 0);
    std::vector<TrakPoint> track;
    ReadTrakPoints(ReadAll(dir.File("d.trk")), track);
    // The loops below go up to index 6 * 7 = 42, so a much shorter track would be read past its
    // end.
    ASSERT_GT(track.size(), 50u);

    CWaypointList waypoints;
    CRouteList route;
    for (int i = 0; i < 7; ++i) {
        // The & here and the < and > in the route names are special in XML, so the export has to
        // escape them or the file would not be well-formed.
        waypoints.AddWaypoint(i * 10.0, track[i * 5].lat, track[i * 5].lon, "W & " + std::to_string(i), "W");
        route.AppendPoint(track[i * 7].lat, track[i * 7].lon, "R<" + std::to_string(i) + ">");
    }
    const std::string gpx = dir.File("all.gpx");
    GpxExport what;
    what.track = &track;
    what.waypoints = &waypoints;
    what.route = &route;
    ASSERT_TRUE(SaveGpxFile(gpx, what));

    const std::vector<LatLon> trk = GpsbabelPoints(gpx, "-t", dir);
    ASSERT_EQ(trk.size(), track.size());
    for (std::size_t i = 0; i < trk.size(); ++i) {
        const TrakPoint& p = track[track.size() - 1 - i];  // GPX runs oldest first
        // The tolerance is in degrees, 1e-6 being about 11 cm on the ground.
        EXPECT_NEAR(trk[i].lat, p.lat / kDegToRad, 1e-6) << i;
        EXPECT_NEAR(trk[i].lon, p.lon / kDegToRad, 1e-6) << i;
    }
    const std::vector<LatLon> wpt = GpsbabelPoints(gpx, "-w", dir);
    ASSERT_EQ(wpt.size(), 7u);
    const std::vector<LatLon> rte = GpsbabelPoints(gpx, "-r", dir);
    ASSERT_EQ(rte.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_NEAR(wpt[i].lat, track[i * 5].lat / kDegToRad, 1e-6);
        EXPECT_NEAR(rte[i].lon, track[i * 7].lon / kDegToRad, 1e-6);
    }
}

// gpsbabel's conversion of a real log imports with the points we record from
// the same log: our fixes are among its points, at the same places.
TEST(GpxWithAnotherProgram, GpsbabelsTrackOfARealLogImports)
{
    const std::string nmea = testsupport::NmeaDir();
    if (nmea.empty() || !HaveGpsbabel())
        GTEST_SKIP() << "needs the real logs and gpsbabel";
    testsupport::ScratchDir dir;
    const std::string log = "'" + nmea + "/bundg_zeus_9.nmea'";
    const std::string gpx = dir.File("babel.gpx");
    ASSERT_EQ(Shell("gpsbabel -t -i nmea -f " + log + " -o gpx,gpxver=1.1 -F '" + gpx + "'", dir).status, 0);
    const Outcome imported = Dravona("gpx import '" + gpx + "' --trk '" + dir.File("babel.trk") + "'", dir);
    ASSERT_EQ(imported.status, 0) << imported.out;
    std::vector<TrakPoint> fromBabel;
    ReadTrakPoints(ReadAll(dir.File("babel.trk")), fromBabel);
    ASSERT_EQ(Dravona("record " + log + " '" + dir.File("ours.trk") + "'", dir).status, 0);
    std::vector<TrakPoint> ours;
    ReadTrakPoints(ReadAll(dir.File("ours.trk")), ours);
    ASSERT_GT(ours.size(), 100u);
    // gpsbabel leaves out a few fixes and takes some positions from GGA (a
    // few metres apart on this receiver).
    std::size_t found = 0;
    for (const TrakPoint& p : ours) {
        // Time alone could match a fix of another day, so the date must agree too. The margin of 1
        // ms absorbs rounding of the fraction.
        const auto same = std::find_if(fromBabel.begin(), fromBabel.end(), [&](const TrakPoint& b) {
            return std::fabs(b.time - p.time) < 1e-3 && std::string(b.date) == p.date;
        });
        if (same == fromBabel.end())
            continue;
        ++found;
        // In radians: 5e-6 of the earth's radius of 6371 km is about 32 m.
        EXPECT_NEAR(same->lat, p.lat, 5e-6) << p.time;
        EXPECT_NEAR(same->lon, p.lon, 5e-6) << p.time;
    }
    // Leaves room for the fixes that have no partner: with 200 of ours, more than 180 must be
    // matched.
    EXPECT_GT(found, ours.size() * 9 / 10);
}

TEST(GpxCommand, ExportThenImportEachKind)
{
    testsupport::ScratchDir dir;
    // The text mixes short and six-decimal numbers. Both must come back as six decimals with the
    // same value, although the position passes through degrees: 0.839810 becomes about 48.11757
    // and has to round back to 0.839810.
    std::ofstream(dir.File("in.trk")) << "123520.0000 23/03/94 0.839810 0.201010 11.5 84.4 546.0\n"
                                         "123519.0000 23/03/94 0.839805 0.201004 11.523555 84.400002 545.400024\n";
    std::ofstream(dir.File("in.wpt")) << "-0.591163 2.639095 500.000000\nHome\nHOME\n";
    std::ofstream(dir.File("in.rte")) << "0.5 0.6\nStart\n0.51 0.61\nEnd\n";
    const Outcome out = Dravona("gpx export --trk '" + dir.File("in.trk") + "' --wpt '" + dir.File("in.wpt") +
                                    "' --rte '" + dir.File("in.rte") + "' --out '" + dir.File("all.gpx") + "'",
                                dir);
    ASSERT_EQ(out.status, 0) << out.out;
    EXPECT_EQ(out.out, "2 track points, 1 waypoints, 2 route points written to " + dir.File("all.gpx") + "\n");
    const Outcome in = Dravona("gpx import '" + dir.File("all.gpx") + "' --trk '" + dir.File("out.trk") +
                                   "' --wpt '" + dir.File("out.wpt") + "' --rte '" + dir.File("out.rte") + "'",
                               dir);
    ASSERT_EQ(in.status, 0) << in.out;
    EXPECT_EQ(ReadAll(dir.File("out.trk")),
              "123520.0000 23/03/94 0.839810 0.201010 11.500000 84.400000 546.000000\n"
              "123519.0000 23/03/94 0.839805 0.201004 11.523555 84.400002 545.400024\n");
    // This input already has the written form, so it must come back byte for byte; the route went
    // in as 0.5 and 0.6 and is compared with its six-decimal form instead.
    EXPECT_EQ(ReadAll(dir.File("out.wpt")), ReadAll(dir.File("in.wpt")));
    EXPECT_EQ(ReadAll(dir.File("out.rte")), "0.500000 0.600000\nStart\n0.510000 0.610000\nEnd\n");
}

TEST(GpxCommand, RefusedFilesChangeNothing)
{
    testsupport::ScratchDir dir;
    std::ofstream(dir.File("kept.wpt")) << "0.1 0.2 0.0\nKept\nK\n";
    const std::string before = ReadAll(dir.File("kept.wpt"));
    // A gigabyte, sparse: refused by its size before a byte is read.
    {
        // The stream closes at the end of its statement, so its text is written before resize_file
        // stretches the file to 2^30 bytes, the 1024 MB of the message.
        std::ofstream(dir.File("huge.gpx")) << "<gpx>";
    }
    fs::resize_file(dir.File("huge.gpx"), std::uintmax_t{1} << 30);
    std::ofstream(dir.File("route-only.gpx"))
        << "<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\"><rte><rtept lat=\"1\" lon=\"2\"/></rte></gpx>";
    std::ofstream(dir.File("broken.gpx")) << "<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\"><wpt";
    struct Case {
        const char* file;
        const char* says;
    };
    // One file per reason to refuse: size, nothing of the wanted kind, broken XML and no file at
    // all. Each must give exit code 2 and leave the existing waypoint file as it was.
    for (const Case c : {Case{"huge.gpx", "too large (1024 MB)"}, Case{"route-only.gpx", "holds no waypoints"},
                         Case{"broken.gpx", "not well-formed XML"}, Case{"missing.gpx", "cannot read"}}) {
        SCOPED_TRACE(c.file);
        const Outcome run =
            Dravona("gpx import '" + dir.File(c.file) + "' --wpt '" + dir.File("kept.wpt") + "'", dir);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
        EXPECT_EQ(ReadAll(dir.File("kept.wpt")), before);
    }
    // The same refusal through the function: the entry already in the list must survive.
    CWaypointList list;
    list.AddWaypoint(0.0, 0.1, 0.2, "Kept", "K");
    std::string message;
    EXPECT_FALSE(ImportGpxWaypoints(dir.File("huge.gpx"), list, message));
    EXPECT_EQ(list.Count(), 1);
    CRouteList route;
    // The file refused above for its lack of waypoints is accepted as a route, so the refusal
    // depends on what is asked for.
    EXPECT_TRUE(ImportGpxRoute(dir.File("route-only.gpx"), route, message)) << message;
    EXPECT_EQ(route.Count(), 1);
}

}  // namespace
