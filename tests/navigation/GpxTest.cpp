/*
 * Checks GPX reading and writing mostly by round trips: lists are written as GPX text, or a text
 * is built in the test, then read into a GpxContents and compared with what went in. Files are in
 * degrees, metres per second and ISO times, while the lists hold radians, hhmmss clock readings
 * and dd/mm/yy dates, so the comparisons allow small rounding. Tracks are held newest first but
 * stand oldest first in a GPX file, so the order turns round in both directions. Refused texts
 * must give a telling message and leave the contents passed in as they were.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "navigation/Gpx.h"
#include "navigation/GpxTime.h"
#include "navigation/TrakLine.h"

namespace {

// The fields vary with different periods so that mixed-up points show: odd points carry half a
// second, and one altitude in three is missing. Point(61) is at 120000 + 100 + 1 + 0.5 = 120101.5.
TrakPoint Point(int i, const char* date = "15/10/24")
{
    TrakPoint p;
    p.time = 120000.0 + (i / 60) * 100 + i % 60 + (i % 2) * 0.5;
    std::snprintf(p.date, sizeof p.date, "%s", date);
    p.lat = (51.5 + i * 1e-4) * kDegToRad;
    p.lon = (-0.12 - i * 1e-4) * kDegToRad;
    p.speed = 10.0 + i % 7;
    p.course = (i * 13) % 360;
    p.altitude = i % 3 == 0 ? kNoAltitude : 20.0 + i;
    return p;
}

// Newest first, as a ".trk" file holds them.
std::vector<TrakPoint> Track(int count)
{
    std::vector<TrakPoint> points;
    for (int i = count - 1; i >= 0; --i)
        points.push_back(Point(i));
    return points;
}

// The first line is 22 characters long with its line end, which the cases that put a header of
// their own in front cut off again with substr(22). The closing tag is fixed, so a root with a
// prefix can't be built here.
std::string Gpx(const std::string& body, const std::string& root = "<gpx version=\"1.1\" creator=\"t\" "
                                                                   "xmlns=\"http://www.topografix.com/GPX/1/1\">")
{
    return "<?xml version=\"1.0\"?>\n" + root + body + "</gpx>\n";
}

TEST(Gpx, TrackRoundTripKeepsEveryField)
{
    const std::vector<TrakPoint> track = Track(300);
    GpxExport what;
    what.track = &track;
    GpxContents read;
    std::string message;
    ASSERT_TRUE(ReadGpxText(WriteGpxText(what), read, message)) << message;
    ASSERT_TRUE(read.hasTrack);
    EXPECT_FALSE(read.hasWaypoints);
    EXPECT_TRUE(read.notes.empty());
    ASSERT_EQ(read.track.size(), track.size());
    for (std::size_t i = 0; i < track.size(); ++i) {
        SCOPED_TRACE(i);
        // 1e-9 radian is about 6 mm on the ground.
        EXPECT_NEAR(read.track[i].lat, track[i].lat, 1e-9);
        EXPECT_NEAR(read.track[i].lon, track[i].lon, 1e-9);
        EXPECT_NEAR(read.track[i].time, track[i].time, 1e-6);
        EXPECT_STREQ(read.track[i].date, track[i].date);
        EXPECT_NEAR(read.track[i].speed, track[i].speed, 1e-3);
        EXPECT_NEAR(read.track[i].course, track[i].course, 1e-2);
        // The missing altitude is a marker value, so it's compared exactly: it must come back as
        // missing, not as some height near it.
        if (track[i].altitude == kNoAltitude)
            EXPECT_EQ(read.track[i].altitude, kNoAltitude);
        else
            EXPECT_NEAR(read.track[i].altitude, track[i].altitude, 1e-2);
    }
}

TEST(Gpx, WaypointAndRouteRoundTrip)
{
    CWaypointList waypoints;
    // Positions are in radians. The names carry the characters XML has to escape and letters
    // outside ASCII, so both escaping and encoding are tried.
    waypoints.AddWaypoint(500.0, -0.591163, 2.639095, "Home <& \"quoted\">", "HOME");
    waypoints.AddWaypoint(0.0, 0.9, -0.002, "Ünïcödé café", "CAFÉ");
    waypoints.AddWaypoint(0.0, 0.1, 0.2, "No abbreviation", "");
    CRouteList route;
    route.AppendPoint(0.5, 0.6, "Start");
    route.AppendPoint(0.51, 0.61, "Middle & more");
    route.AppendPoint(0.52, 0.62, "End");
    GpxExport what;
    what.waypoints = &waypoints;
    what.route = &route;
    GpxContents read;
    std::string message;
    ASSERT_TRUE(ReadGpxText(WriteGpxText(what), read, message)) << message;
    EXPECT_FALSE(read.hasTrack);
    ASSERT_EQ(read.waypoints.Count(), 3);
    ASSERT_EQ(read.route.Count(), 3);
    // Abbreviations aren't compared in this loop, since the third waypoint goes out without one
    // and comes back with one taken from its name.
    for (int i = 0; i < 3; ++i) {
        Waypoint a, b;
        waypoints.GetWaypoint(i, a);
        read.waypoints.GetWaypoint(i, b);
        EXPECT_NEAR(a.lat, b.lat, 1e-9);
        EXPECT_NEAR(a.lon, b.lon, 1e-9);
        EXPECT_DOUBLE_EQ(a.proximity, b.proximity);
        EXPECT_STREQ(a.name, b.name);
        RoutePoint r, s;
        route.GetPoint(i, r);
        read.route.GetPoint(i, s);
        EXPECT_NEAR(r.lat, s.lat, 1e-9);
        EXPECT_NEAR(r.lon, s.lon, 1e-9);
        EXPECT_STREQ(r.name, s.name);
    }
    Waypoint w;
    read.waypoints.GetWaypoint(0, w);
    EXPECT_STREQ(w.abbrev, "HOME");
    read.waypoints.GetWaypoint(1, w);
    EXPECT_STREQ(w.abbrev, "CAFÉ");
    // Without a comment the name's start stands in.
    read.waypoints.GetWaypoint(2, w);
    EXPECT_STREQ(w.abbrev, "No ab");
}

// Found by the GPX round-trip fuzzing harness: a name cut to what the list
// keeps (the abbreviation taken from a longer name, a long route point name)
// ended on a blank, which the GPX written from the lists kept and the next
// reading trimmed, so the files of a second import differed from the first.
TEST(Gpx, NamesCutAtABlankComeBackTheSameFromTheGpxWritten)
{
    GpxContents first;
    std::string message;
    ASSERT_TRUE(LoadGpxFile(std::string(DRAVONA_SOURCE_DIR) + "/tests/navigation/gpx/names-cut-at-a-blank.gpx",
                            first, message))
        << message;
    ASSERT_EQ(first.waypoints.Count(), 2);
    ASSERT_EQ(first.route.Count(), 1);
    Waypoint w;
    first.waypoints.GetWaypoint(0, w);
    // An abbreviation holds five characters; here the fifth was a blank and is dropped, which
    // leaves four.
    EXPECT_STREQ(w.abbrev, "p 17");
    first.waypoints.GetWaypoint(1, w);
    EXPECT_STREQ(w.abbrev, "Stop");
    RoutePoint r;
    first.route.GetPoint(0, r);
    // The text is 49 characters long: the blank that stood fiftieth is gone.
    EXPECT_STREQ(r.name, "A route point whose fiftieth character is a blank");

    GpxExport what;
    what.waypoints = &first.waypoints;
    what.route = &first.route;
    GpxContents second;
    ASSERT_TRUE(ReadGpxText(WriteGpxText(what), second, message)) << message;
    ASSERT_EQ(second.waypoints.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        Waypoint a, b;
        first.waypoints.GetWaypoint(i, a);
        second.waypoints.GetWaypoint(i, b);
        EXPECT_STREQ(a.name, b.name);
        EXPECT_STREQ(a.abbrev, b.abbrev);
    }
    RoutePoint again;
    ASSERT_TRUE(second.route.GetPoint(0, again));
    EXPECT_STREQ(r.name, again.name);
}

// Found by the GPX round-trip fuzzing harness: a leg too fast to be driven
// (48 degrees in five minutes) gave a speed the reader refuses from a file,
// so the next import of the GPX written from the track worked it out again
// from rounded positions, and the track changed at every round trip.
TEST(Gpx, ALegTooFastToDriveLeavesTheSpeedUnknownAndTheRoundTripStable)
{
    GpxContents first;
    std::string message;
    ASSERT_TRUE(LoadGpxFile(std::string(DRAVONA_SOURCE_DIR) + "/tests/navigation/gpx/leg-too-fast-to-drive.gpx",
                            first, message))
        << message;
    ASSERT_EQ(first.track.size(), 3u);
    // Newest first: the last leg is 111 m in ten seconds, the one before a jump.
    EXPECT_NEAR(first.track[0].speed, 11.1, 0.1);
    // 48 degrees are over 5000 km, which in five minutes would be some 17 km a second. Such a
    // speed becomes exactly 0, which stands for unknown.
    EXPECT_EQ(first.track[1].speed, 0.0);
    GpxExport what;
    what.track = &first.track;
    GpxContents second;
    ASSERT_TRUE(ReadGpxText(WriteGpxText(what), second, message)) << message;
    ASSERT_EQ(second.track.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(second.track[i].speed, first.track[i].speed, 1e-6) << i;
}

// Found by the GPX round-trip fuzzing harness: a proximity of 90.1 was
// written to the waypoint file as 90.100000, which the file's reader gives
// back as the float 90.099998, so the file changed at the next save.
TEST(Gpx, AnImportedProximityIsSavedAndLoadedUnchanged)
{
    GpxContents read;
    std::string message;
    // The prefix here is "d" where another test has "dravona": the address of the namespace
    // decides, not the prefix.
    ASSERT_TRUE(ReadGpxText(Gpx("<wpt lat=\"52.2\" lon=\"0.14\"><name>Stop 9</name><extensions>"
                                "<d:proximity>90.1</d:proximity></extensions></wpt>",
                                "<gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
                                "xmlns:d=\"urn:x-dravona:gpx-extensions:1\">"),
                            read, message))
        << message;
    Waypoint w;
    ASSERT_TRUE(read.waypoints.GetWaypoint(0, w));
    // The nearest float to 90.1 is off by less than 2e-6, so the tolerance lets that through.
    EXPECT_NEAR(w.proximity, 90.1, 1e-5);
    std::string saved;
    read.waypoints.WriteText(saved);
    CWaypointList loaded;
    ASSERT_TRUE(loaded.ReadText(saved));
    std::string again;
    loaded.WriteText(again);
    // Comparing the texts and not the numbers catches a value that changes in its last written
    // digit from one save to the next.
    EXPECT_EQ(saved, again);
}

TEST(Gpx, LimitsOfTheListsWithTheirMessages)
{
    std::string body;
    // Each list gets more than it can hold: 60 waypoints for 50 places, 120 route points for 100
    // and 6001 track points for 5000. One route name of 70 characters and a second route fill the
    // remaining notes.
    for (int i = 0; i < 60; ++i)
        body += "<wpt lat=\"10." + std::to_string(i) + "\" lon=\"20\"><name>W" + std::to_string(i) + "</name></wpt>";
    body += "<rte>";
    for (int i = 0; i < 120; ++i)
        body += "<rtept lat=\"1\" lon=\"2\"><name>" + std::string(i == 0 ? 70 : 3, 'r') + "</name></rtept>";
    body += "</rte><rte><rtept lat=\"1\" lon=\"2\"/></rte>";
    body += "<trk><trkseg>";
    // Steps of 0.001 degree make the latitude tell which of the 6001 points survived: the last one
    // lies at 6.0.
    for (int i = 0; i < 6001; ++i)
        body += "<trkpt lat=\"" + std::to_string(i * 0.001) + "\" lon=\"3\"/>";
    body += "</trkseg></trk>";
    GpxContents read;
    std::string message;
    ASSERT_TRUE(ReadGpxText(Gpx(body), read, message)) << message;
    EXPECT_EQ(read.waypoints.Count(), 50);
    EXPECT_EQ(read.route.Count(), 100);
    ASSERT_EQ(read.track.size(), 5000u);
    // Thinned evenly: the first and the last point stay, newest first.
    EXPECT_NEAR(read.track.front().lat / kDegToRad, 6.0, 1e-9);
    EXPECT_NEAR(read.track.back().lat / kDegToRad, 0.0, 1e-9);
    double widest = 0.0;
    for (std::size_t i = 1; i < read.track.size(); ++i)
        widest = std::max(widest, (read.track[i - 1].lat - read.track[i].lat) / kDegToRad);
    // Keeping 5000 of 6001 points means going forward 1.2 steps on average, so two kept points are
    // one or two steps apart, at most 0.002 degree. Leaving out a whole stretch would give a wider
    // gap.
    EXPECT_LE(widest, 0.0021);
    RoutePoint first;
    read.route.GetPoint(0, first);
    EXPECT_EQ(std::string(first.name), std::string(50, 'r'));
    const std::vector<std::string> expected = {
        "Track of 6001 points thinned evenly to 5000.",
        "10 waypoints beyond 50 left out.",
        "20 route points beyond 100 left out.",
        "1 more routes left out (only the first is read).",
        "1 names cut to 50 characters.",
    };
    // The order of the notes is compared too, so it counts as part of the result.
    EXPECT_EQ(read.notes, expected);
}

TEST(Gpx, OtherVersionsPrefixesAndExtensionsRead)
{
    struct Case {
        const char* name;
        std::string text;
    };
    // All three texts describe the same older point in different ways. The second surrounds the
    // speed with nested elements of another namespace that have to be passed over, and the third
    // gives the time as 16:33:06 at +02:00, which is 14:33:06 UTC.
    const Case cases[] = {
        {"GPX 1.0 with its speed and course",
         Gpx("<trk><trkseg><trkpt lat=\"1\" lon=\"2\"><time>2009-12-09T14:33:06Z</time><course>90.5</course>"
             "<speed>12.25</speed></trkpt><trkpt lat=\"1.001\" lon=\"2\"/></trkseg></trk>",
             "<gpx version=\"1.0\" xmlns=\"http://www.topografix.com/GPX/1/0\">")},
        {"extensions of another program",
         Gpx("<trk><extensions><x:colour>red</x:colour></extensions><trkseg><trkpt lat=\"1\" lon=\"2\">"
             "<time>2009-12-09T14:33:06Z</time><extensions><x:hr><x:a><x:b>1</x:b></x:a></x:hr>"
             "<dravona:speed>12.25</dravona:speed><course>90.5</course></extensions></trkpt>"
             "<trkpt lat=\"1.001\" lon=\"2\"/></trkseg></trk>",
             "<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\" xmlns:x=\"urn:other\" "
             "xmlns:dravona=\"urn:x-dravona:gpx-extensions:1\">")},
        {"a prefixed GPX namespace",
         "<g:gpx version=\"1.1\" xmlns:g=\"http://www.topografix.com/GPX/1/1\"><g:trk><g:trkseg>"
         "<g:trkpt lat=\"1\" lon=\"2\"><g:time>2009-12-09T16:33:06+02:00</g:time><g:speed>12.25</g:speed>"
         "</g:trkpt><g:trkpt lat=\"1.001\" lon=\"2\"/></g:trkseg></g:trk></g:gpx>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GpxContents read;
        std::string message;
        ASSERT_TRUE(ReadGpxText(c.text, read, message)) << message;
        ASSERT_EQ(read.track.size(), 2u);
        // The second point has neither time nor speed; it's there as the newer end of the track,
        // so the point under test is at the back.
        const TrakPoint& p = read.track.back();  // the older one
        EXPECT_NEAR(p.lat / kDegToRad, 1.0, 1e-9);
        EXPECT_NEAR(p.speed, 12.25, 1e-9);
        EXPECT_STREQ(p.date, "09/12/09");
        EXPECT_NEAR(p.time, 143306.0, 1e-9);
    }
}

TEST(Gpx, SpeedAndCourseComeFromTheLegsWhenTheFileHasNone)
{
    // 0.001 degree of latitude northwards (about 111 m) every 10 s.
    const std::string text = Gpx(
        "<trk><trkseg><trkpt lat=\"50.000\" lon=\"8\"><time>2024-01-01T10:00:00Z</time></trkpt>"
        "<trkpt lat=\"50.001\" lon=\"8\"><time>2024-01-01T10:00:10Z</time></trkpt>"
        "<trkpt lat=\"50.002\" lon=\"8\"><time>2024-01-01T10:00:20Z</time></trkpt></trkseg></trk>");
    GpxContents read;
    std::string message;
    ASSERT_TRUE(ReadGpxText(text, read, message)) << message;
    ASSERT_EQ(read.track.size(), 3u);
    for (const TrakPoint& p : read.track) {
        // 111.2 m in 10 s are 11.12 m/s. The first point has no leg before it, so its speed has to
        // come from the leg that follows.
        EXPECT_NEAR(p.speed, 11.12, 0.05);
        // North may come out as 0.001 or as 359.999. Shifting by half a turn and back makes the
        // second -0.001, so both count as close to 0.
        EXPECT_NEAR(std::fmod(p.course + 180.0, 360.0) - 180.0, 0.0, 0.01);
    }
}

TEST(Gpx, FilesThatAreNotGpxChangeNothing)
{
    // The tags are left open on purpose: this text is refused as not well-formed, while the next
    // test closes them to reach the limit on depth.
    std::string deep = "<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\"><extensions>";
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    // One element over two million. The text has no single root and so isn't XML either, yet the
    // message must name the number of elements, so that limit has to come first.
    std::string tooMany;
    for (int i = 0; i < 2000001; ++i)
        tooMany += "<a/>";
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    };
    // The binary text gives its length because it begins with a zero byte, which would otherwise
    // end the string at once. The nested entities would grow to only 10 * 6 * 6 = 360 characters,
    // so it's the document type declaration itself that is refused, whatever its size. The last
    // case is good XML, but both positions are invalid and dropped, which leaves nothing to
    // import.
    const Case cases[] = {
        {"not XML", "lat=1 lon=2", "not well-formed XML"},
        {"cut short", Gpx("<wpt lat=\"1\" lon=\"2\"><name>x</name></wpt>").substr(0, 120), "not well-formed XML"},
        {"binary", std::string("\0\x01\xff<gpx", 8), "not well-formed XML"},
        {"another root", "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Placemark/></kml>", "root element is <kml>"},
        {"another namespace", Gpx("<wpt lat=\"1\" lon=\"2\"/>", "<gpx version=\"1.1\" xmlns=\"urn:not-gpx\">"),
         "namespace is \"urn:not-gpx\""},
        {"no namespace, no version", Gpx("<wpt lat=\"1\" lon=\"2\"/>", "<gpx>"), "no namespace and no version"},
        {"entity expansion",
         "<?xml version=\"1.0\"?><!DOCTYPE gpx [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;\">]>" +
             Gpx("<wpt lat=\"1\" lon=\"2\"><name>&c;</name></wpt>").substr(22),
         "document type declaration"},
        {"an external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE gpx [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>" +
             Gpx("<wpt lat=\"1\" lon=\"2\"><name>&x;</name></wpt>").substr(22),
         "document type declaration"},
        {"deep nesting", deep, "not well-formed XML"},
        {"too many elements", tooMany, "too many elements"},
        {"nothing in it", Gpx("<metadata><name>empty</name></metadata>"), "no track, waypoint or route"},
        {"positions out of range", Gpx("<wpt lat=\"91\" lon=\"2\"/><wpt lat=\"1\" lon=\"nan\"/>"),
         "no track, waypoint or route"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GpxContents read;
        // A waypoint put in beforehand shows whether a failed read touches the caller's contents:
        // it must still be the only one afterwards.
        read.waypoints.AddWaypoint(0.0, 0.1, 0.2, "Kept", "K");
        std::string message;
        EXPECT_FALSE(ReadGpxText(c.text, read, message));
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_EQ(read.waypoints.Count(), 1);
    }
}

TEST(Gpx, DeepNestingThatIsWellFormedIsRefused)
{
    std::string text = "<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\"><wpt lat=\"1\" lon=\"2\"/>"
                       "<extensions>";
    // Each opened element is closed again, so the text is valid XML and depth is the one thing
    // left to refuse.
    for (int i = 0; i < 100000; ++i)
        text += "<a>";
    for (int i = 0; i < 100000; ++i)
        text += "</a>";
    text += "</extensions></gpx>";
    GpxContents read;
    std::string message;
    EXPECT_FALSE(ReadGpxText(text, read, message));
    EXPECT_NE(message.find("nested more than 64 deep"), std::string::npos) << message;
}

// Apart by a whole number of turns: the same meridian.
double LongitudeGap(double a, double b)
{
    const double turn = 2 * 3.14159265358979323846;
    const double gap = std::fmod(std::fabs(a - b), turn);
    // Two longitudes either side of the antimeridian differ by nearly a whole turn, so the shorter
    // way round is the real distance: 3.141592 and -3.141592 are about 1.3e-6 apart.
    return std::min(gap, turn - gap);
}

// What import, export and import again do with a place: through the files
// the program keeps (".trk", ".wpt", ".rte", with their six decimals of a
// radian) and out to GPX again.
GpxContents ImportExportImport(const std::string& lon)
{
    const std::string text = Gpx("<wpt lat=\"-16.5\" lon=\"" + lon + "\"><name>W</name></wpt>"
                                 "<rte><rtept lat=\"-16.5\" lon=\"" + lon + "\"><name>R</name></rtept></rte>"
                                 "<trk><trkseg><trkpt lat=\"-16.5\" lon=\"" + lon + "\">"
                                 "<time>2024-10-15T12:00:00Z</time></trkpt></trkseg></trk>");
    GpxContents first;
    std::string message;
    // EXPECT and not ASSERT, because ASSERT returns without a value and so can't be used in a
    // function that returns one.
    EXPECT_TRUE(ReadGpxText(text, first, message)) << message;

    // The six decimals matter here: pi is written as 3.141593, which is more than pi and reads
    // back as about 180.00002 degrees. The export or the second import has to bring such a
    // longitude back into range.
    std::string trk;
    for (const TrakPoint& p : first.track)
        AppendTrakLine(trk, p);
    std::vector<TrakPoint> track;
    ReadTrakPoints(trk, track);
    std::string wpt;
    first.waypoints.WriteText(wpt);
    CWaypointList waypoints;
    EXPECT_TRUE(waypoints.ReadText(wpt));
    std::string rte;
    first.route.WriteText(rte);
    CRouteList route;
    EXPECT_TRUE(route.ReadText(rte));

    GpxExport what;
    what.track = &track;
    what.waypoints = &waypoints;
    what.route = &route;
    GpxContents again;
    EXPECT_TRUE(ReadGpxText(WriteGpxText(what), again, message)) << message;
    return again;
}

// 180 and -180 are one meridian, and both are valid longitudes; a hair
// beyond is what earlier exports of a ".trk" point on it wrote.
TEST(Gpx, PlacesOnTheAntimeridianSurviveImportExportImport)
{
    // The texts go into the GPX as they stand, so the spelling of the number is tried as well as
    // its value. 0 is the ordinary case far from the antimeridian.
    for (const char* text : {"180", "-180", "180.000000000", "179.9999999", "-179.9999999", "180.000015", "0"}) {
        SCOPED_TRACE(text);
        const double lon = std::stod(text);
        const GpxContents again = ImportExportImport(text);
        ASSERT_EQ(again.track.size(), 1u);
        ASSERT_EQ(again.waypoints.Count(), 1);
        ASSERT_EQ(again.route.Count(), 1);
        Waypoint w;
        again.waypoints.GetWaypoint(0, w);
        RoutePoint r;
        again.route.GetPoint(0, r);
        for (const double got : {again.track[0].lon, w.lon, r.lon}) {
            // The sign may change on the way, so the meridian is compared and not the number; the
            // check after it keeps the result within half a turn either side of 0.
            EXPECT_LT(LongitudeGap(got, lon * kDegToRad), 1e-6);
            EXPECT_LE(std::fabs(got), 180.0 * kDegToRad);
        }
        EXPECT_NEAR(again.track[0].lat, -16.5 * kDegToRad, 1e-6);
    }
}

TEST(GpxTime, MomentsBothWays)
{
    struct Case {
        const char* iso;
        const char* date;  // empty: refused
        double time;
    };
    // A time with an offset is moved to UTC and can change the day: 00:30 at +02:00 is 22:30 the
    // day before, and 23:30 on 31 December at -0100 is 00:30 in the new year, written 3000. A time
    // without a zone is taken as UTC. Days that don't exist, missing seconds and text after the
    // zone are refused.
    const Case cases[] = {
        {"2024-10-15T12:35:19Z", "15/10/24", 123519.0},
        {"2024-10-15T12:35:19.25Z", "15/10/24", 123519.25},
        {"2024-10-15T12:35:19", "15/10/24", 123519.0},
        {"2024-10-15T00:30:00+02:00", "14/10/24", 223000.0},
        {"2024-12-31T23:30:00-0100", "01/01/25", 3000.0},
        {"2024-02-29T10:00:00Z", "29/02/24", 100000.0},
        {"1994-03-23T12:35:19Z", "23/03/94", 123519.0},
        {"2023-02-29T10:00:00Z", "", 0.0},
        {"2024-13-01T10:00:00Z", "", 0.0},
        {"2024-10-15 12:35", "", 0.0},
        {"2024-10-15T12:35:19Zjunk", "", 0.0},
        {"1970-01-01T00:00:00Z", "", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iso);
        TrakPoint p;
        const bool read = ParseGpxTime(c.iso, p);
        EXPECT_EQ(read, c.date[0] != '\0');
        // A refused text has no date or time to compare.
        if (!read)
            continue;
        EXPECT_STREQ(p.date, c.date);
        EXPECT_NEAR(p.time, c.time, 1e-9);
    }
    TrakPoint p;
    // The other direction writes three decimals of a second and turns the two-digit year 94 into
    // 1994.
    p.time = 123519.5;
    std::snprintf(p.date, sizeof p.date, "23/03/94");
    std::string text;
    ASSERT_TRUE(FormatGpxTime(p, text));
    EXPECT_EQ(text, "1994-03-23T12:35:19.500Z");
    // A point without a date can't be given as a moment, so the call reports failure.
    std::snprintf(p.date, sizeof p.date, "-");
    EXPECT_FALSE(FormatGpxTime(p, text));
}

}  // namespace
