// GPX files through the Trak, Waypoints and Route windows' File menus: a file
// another program wrote loads, what the window saves reads back the same, the
// lists' limits are told, and a bad file changes nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include <cmath>
#include <fstream>

#include "navigation/Gpx.h"
#include "navigation/TrakTestFixes.h"
#include "navigation/WindowFixture.h"
#include "navigation/ui/RouteDlg.h"
#include "navigation/ui/TrakDlg.h"
#include "navigation/ui/WaypointsDlg.h"
#include "resources/CommandIds.h"
#include "widgets/BlueMenuBar.h"

namespace {

using platform::MessageIcon;

// DRAVONA_SOURCE_DIR has to be a string literal supplied by the build. The trailing slash lets a
// test append a bare file name.
const std::string kFixtures = std::string(DRAVONA_SOURCE_DIR) + "/tests/navigation/gpx/";

// Drives the windows without a real file dialog: QueueFile sets the answer to the next file
// window, OnCommand runs the menu command, and the messages told are then read from ui. Messages
// gather until ui.Clear(), so a test that counts them clears between its steps.
class GpxWindows : public navtest::WindowFixture {
protected:
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = dir.File(name);
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before a window opens it. Binary mode keeps the line ends as written.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // A GPX 1.1 file of count elements of one kind ("wpt", "rtept" in an
    // rte, or "trkpt" in a trk), named P1, P2, ...
    std::string Generated(const std::string& name, const std::string& kind, int count)
    {
        std::string text = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\" "
                           "xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
        // Waypoints stand directly under gpx, so "wpt" gets no wrapper. The closing tags after the
        // loop must mirror this choice, or the file is no longer well-formed.
        text += kind == "rtept" ? "<rte>\n" : kind == "trkpt" ? "<trk><trkseg>\n" : "";
        // Both coordinates grow by 0.0001 degree a point, which survives the six decimals of
        // std::to_string: P1 lies at 50.000100, 8.000100 and P61 at 50.006100, 8.006100. A
        // position therefore tells which point it came from.
        for (int i = 1; i <= count; ++i)
            text += "<" + kind + " lat=\"" + std::to_string(50.0 + i * 1e-4) + "\" lon=\"" +
                    std::to_string(8.0 + i * 1e-4) + "\"><name>P" + std::to_string(i) + "</name></" + kind + ">\n";
        text += kind == "rtept" ? "</rte>\n" : kind == "trkpt" ? "</trkseg></trk>\n" : "";
        return Write(name, text + "</gpx>\n");
    }
    // The newest point comes first: front() is the last point of a loaded file and back() its
    // first.
    static std::vector<TrakPoint> Points(CTrakStore& trak) { return TrakPointsOf(trak); }
    // The texts of the File menu in order, with "-" for a separator. A bar without such a button
    // gives an empty list, so the comparison fails instead of the test crashing.
    static QStringList FileMenu(const CBlueMenuBar& bar)
    {
        for (const QToolButton* b : bar.findChildren<QToolButton*>())
            if (b->menu() != nullptr && b->text() == QStringLiteral("File")) {
                QStringList texts;
                for (const QAction* a : b->menu()->actions())
                    texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
                return texts;
            }
        return {};
    }
};

TEST_F(GpxWindows, EachWindowsFileMenuOffersGpxBesideItsOwnFiles)
{
    CTrakDlg trak(context);
    CWaypointsDlg list(context);
    CRouteDlg routeDlg(context);
    EXPECT_EQ(FileMenu(*trak.MenuBar()),
              (QStringList{"Load", "Save", "Load GPX", "Save GPX", "-", "Waypoints", "Route", "Alarms"}));
    EXPECT_EQ(FileMenu(*list.MenuBar()), (QStringList{"Load", "Save", "Load GPX", "Save GPX"}));
    EXPECT_EQ(FileMenu(*routeDlg.MenuBar()),
              (QStringList{"Load", "Save", "Load GPX", "Save GPX", "-", "Set From Waypoints"}));
    // The three windows share the same two command ids, so one pair of shortcuts is checked on all
    // of them.
    for (const CBlueMenuBar* bar : {trak.MenuBar(), list.MenuBar(), routeDlg.MenuBar()}) {
        EXPECT_EQ(bar->Command(kCmdFileLoadGpx)->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
        EXPECT_EQ(bar->Command(kCmdFileSaveGpx)->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    }
}

// The GPX file window opens in the folder of the window's own remembered
// file, and a GPX path never replaces that file, which the next start loads.
TEST_F(GpxWindows, FileWindowsOpenBesideTheRememberedFileAndLeaveItAlone)
{
    // Three shapes of remembered path: a file in a folder, a file directly in the root, and none
    // at all.
    std::strcpy(settings.m_lastTrakFile, "/home/driver/traks/monday.trk");
    std::strcpy(settings.m_lastWaypointFile, "/shops.wpt");
    settings.m_lastRouteFile[0] = '\0';
    CTrakDlg trak(context);
    CWaypointsDlg list(context);
    CRouteDlg routeDlg(context);
    const std::string file = kFixtures + "bt451-long-route-waypoints.gpx";
    // One answer for each of the three commands below.
    for (int i = 0; i < 3; ++i)
        ui.QueueFile(file);
    trak.OnCommand(kCmdFileLoadGpx);  // holds no track: refused
    list.OnCommand(kCmdFileLoadGpx);
    // The save is handed the path of the fixture itself. Nothing is written because the route is
    // empty; a route set up earlier in this test would overwrite the file in the source tree.
    routeDlg.OnCommand(kCmdFileSaveGpx);
    ASSERT_EQ(ui.FileRequests().size(), 3u);
    // The expected folders, in the order of the commands. The folder of "/shops.wpt" must stay
    // "/", since cutting at the last slash would leave an empty text, which is the answer for no
    // remembered file.
    const char* folders[] = {"/home/driver/traks", "/", ""};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ui.FileRequests()[i].filter, "GPX (*.gpx)|*.gpx||");
        EXPECT_EQ(ui.FileRequests()[i].defaultExtension, "gpx");
        EXPECT_EQ(ui.FileRequests()[i].defaultName, "Dravona.gpx");
        EXPECT_EQ(ui.FileRequests()[i].initialPath, folders[i]);
    }
    EXPECT_STREQ(settings.m_lastTrakFile, "/home/driver/traks/monday.trk");
    EXPECT_STREQ(settings.m_lastWaypointFile, "/shops.wpt");
    EXPECT_STREQ(settings.m_lastRouteFile, "");

    // A cancelled file window does nothing at all.
    ui.Clear();
    ui.QueueFile(std::nullopt);
    // The list still holds the waypoints loaded above, so the silence comes from the cancel; an
    // empty list would have its own message.
    list.OnCommand(kCmdFileSaveGpx);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(GpxWindows, TrakWindowLoadsAnotherProgramsTrackAsTheOldTrakAndSavesThePresentOne)
{
    CTrakDlg dlg(context);
    ui.QueueFile(kFixtures + "bt451-long-track.gpx");
    dlg.OnCommand(kCmdFileLoadGpx);
    EXPECT_TRUE(ui.Messages().empty());
    const std::vector<TrakPoint> old = Points(oldTrak);
    ASSERT_EQ(old.size(), 105u);
    TrakPoint selected;
    ASSERT_TRUE(dlg.View().SelectedPoint(selected));  // fitted, the oldest point selected
    // Points are stored in radians, hence the division before comparing with degrees.
    EXPECT_NEAR(old.back().lat / kDegToRad, 55.7, 0.2);
    EXPECT_NEAR(old.back().lon / kDegToRad, 23.57, 0.2);
    EXPECT_TRUE(Points(presentTrak).empty());

    // 21 fixes along one parallel, from longitude 151.2 to 151.202.
    for (int i = 0; i <= 20; ++i)
        traktest::AddFixAt(presentTrak, i, -33.8717, 151.2 + i * 0.0001, i == 0 ? 0.0 : 10.0);
    const std::string saved = dir.File("present.gpx");
    ui.QueueFile(saved);
    dlg.OnCommand(kCmdFileSaveGpx);
    EXPECT_TRUE(ui.Messages().empty());
    // Read back through the window: the old Trak becomes the present one.
    ui.QueueFile(saved);
    dlg.OnCommand(kCmdFileLoadGpx);
    EXPECT_TRUE(ui.Messages().empty());
    const std::vector<TrakPoint> present = Points(presentTrak);
    const std::vector<TrakPoint> back = Points(oldTrak);
    // Compared with what the store really holds, not with the 21 fixes offered to it. The old Trak
    // held 105 points before, so an equal size also shows that the load replaced them.
    ASSERT_EQ(back.size(), present.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        SCOPED_TRACE(i);
        // 1e-9 radian is about 6 mm on the ground, room for the trip through decimal degrees in
        // the file.
        EXPECT_NEAR(back[i].lat, present[i].lat, 1e-9);
        EXPECT_NEAR(back[i].lon, present[i].lon, 1e-9);
        EXPECT_NEAR(back[i].time, present[i].time, 1e-3);
        EXPECT_STREQ(back[i].date, present[i].date);
        EXPECT_NEAR(back[i].speed, present[i].speed, 1e-4);
    }
}

TEST_F(GpxWindows, TrakWindowThinsALongTrackAndSaysSo)
{
    CTrakDlg dlg(context);
    ui.QueueFile(Generated("long.gpx", "trkpt", 7001));
    dlg.OnCommand(kCmdFileLoadGpx);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Track of 7001 points thinned evenly to 5000."}));
    EXPECT_EQ(ui.Messages()[0].icon, MessageIcon::Information);
    // Index 0 is P7001 at 50.7001 degrees and the last is P1 at 50.0001. Neighbours in the file
    // lie 0.0001 apart, so the tolerance of 0.000001 would show up P7000 or P2 in their places.
    const std::vector<TrakPoint> old = Points(oldTrak);
    ASSERT_EQ(old.size(), 5000u);
    // The first and the last point of the file are both kept.
    EXPECT_NEAR(old.front().lat / kDegToRad, 50.0 + 7001 * 1e-4, 1e-6);
    EXPECT_NEAR(old.back().lat / kDegToRad, 50.0 + 1e-4, 1e-6);
}

TEST_F(GpxWindows, WaypointsWindowLoadsSavesAndReadsBackTheList)
{
    CWaypointsDlg dlg(context);
    ui.QueueFile(kFixtures + "bt451-long-route-waypoints.gpx");
    dlg.OnCommand(kCmdFileLoadGpx);
    EXPECT_TRUE(ui.Messages().empty());
    ASSERT_EQ(waypoints.Count(), 12);
    EXPECT_EQ(dlg.List()->topLevelItemCount(), 12);
    EXPECT_EQ(dlg.List()->topLevelItem(0)->text(0), QStringLiteral("RPT001"));
    EXPECT_EQ(dlg.List()->topLevelItem(11)->text(0), QStringLiteral("RPT012"));

    // Saved, emptied, loaded again: the same list.
    const CWaypointList before = waypoints;
    const std::string saved = dir.File("list.gpx");
    ui.QueueFile(saved);
    dlg.OnCommand(kCmdFileSaveGpx);
    // Removing index 0 moves the rest up; the call returns false once the list is empty, which
    // ends the loop.
    while (waypoints.RemoveWaypoint(0)) {
    }
    ui.QueueFile(saved);
    dlg.OnCommand(kCmdFileLoadGpx);
    EXPECT_TRUE(ui.Messages().empty());
    ASSERT_EQ(waypoints.Count(), before.Count());
    Waypoint a, b;
    // GetWaypoint returns false past the last entry and so ends the loop.
    for (int i = 0; before.GetWaypoint(i, a); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(waypoints.GetWaypoint(i, b));
        EXPECT_STREQ(b.name, a.name);
        EXPECT_STREQ(b.abbrev, a.abbrev);
        EXPECT_NEAR(b.lat, a.lat, 1e-9);
        EXPECT_NEAR(b.lon, a.lon, 1e-9);
        EXPECT_EQ(b.proximity, a.proximity);
    }
    // The load must rebuild the rows: twelve more added to the first twelve would give 24.
    EXPECT_EQ(dlg.List()->topLevelItemCount(), 12);
}

struct LimitCase {
    const char* kind;
    int inFile;
    int kept;
    // Null where the whole file fits and no message may appear.
    const char* note;
};

TEST_F(GpxWindows, WaypointsAndRouteBeyondTheListsAreLeftOutWithACount)
{
    // Each list is tried exactly at its limit and beyond it: 61 - 50 = 11 and 120 - 100 = 20 are
    // left out. The stores outlive a case, so the second load of a kind meets a full list; the
    // count of 11 shows that it replaces and does not append, which would leave out 61.
    const LimitCase cases[] = {
        {"wpt", 50, 50, nullptr},
        {"wpt", 61, 50, "11 waypoints beyond 50 left out."},
        {"rtept", 100, 100, nullptr},
        {"rtept", 120, 100, "20 route points beyond 100 left out."},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.inFile));
        ui.Clear();
        // Hides the fixture's member of the same name, which is why the count below is read
        // through this->route.
        const bool route = std::string(c.kind) == "rtept";
        ui.QueueFile(Generated("limit.gpx", c.kind, c.inFile));
        CWaypointsDlg list(context);
        CRouteDlg routeDlg(context);
        if (route)
            routeDlg.OnCommand(kCmdFileLoadGpx);
        else
            list.OnCommand(kCmdFileLoadGpx);
        const CReportList& rows = route ? *routeDlg.List() : *list.List();
        EXPECT_EQ(route ? this->route.Count() : waypoints.Count(), c.kept);
        ASSERT_EQ(rows.topLevelItemCount(), c.kept);
        // The last row is P50 for a file of 61, so the first points in file order are kept and the
        // tail is dropped.
        EXPECT_EQ(rows.topLevelItem(c.kept - 1)->text(0).toStdString(), "P" + std::to_string(c.kept));
        if (c.note == nullptr) {
            EXPECT_TRUE(ui.Messages().empty());
        } else {
            EXPECT_EQ(MessageTexts(), (std::vector<std::string>{c.note}));
            EXPECT_EQ(ui.Messages()[0].icon, MessageIcon::Information);
        }
    }
}

TEST_F(GpxWindows, RouteWindowLoadsSavesAndReadsBackTheRoute)
{
    // One point per letter. The load must replace these three: appending would give 15 points, not
    // 12.
    SetRoute("XYZ");
    CRouteDlg dlg(context);
    ui.QueueFile(kFixtures + "bt451-long-route-waypoints.gpx");
    dlg.OnCommand(kCmdFileLoadGpx);
    EXPECT_TRUE(ui.Messages().empty());
    ASSERT_EQ(route.Count(), 12);
    EXPECT_EQ(dlg.List()->topLevelItem(0)->text(0), QStringLiteral("RPT001"));

    const CRouteList before = route;
    const std::string saved = dir.File("route.gpx");
    ui.QueueFile(saved);
    dlg.OnCommand(kCmdFileSaveGpx);
    // A different route in between, so that the points compared below can come only from the saved
    // file.
    SetRoute("Q");
    ui.QueueFile(saved);
    dlg.OnCommand(kCmdFileLoadGpx);
    EXPECT_TRUE(ui.Messages().empty());
    ASSERT_EQ(route.Count(), before.Count());
    RoutePoint a, b;
    for (int i = 0; before.GetPoint(i, a); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(route.GetPoint(i, b));
        EXPECT_STREQ(b.name, a.name);
        EXPECT_NEAR(b.lat, a.lat, 1e-9);
        EXPECT_NEAR(b.lon, a.lon, 1e-9);
    }
    // The rows must follow the reloaded route, not the "Q" set without the window.
    EXPECT_EQ(RowNames(*dlg.List()), RouteNames());
}

// Whatever is wrong with the file, each window says why and keeps what it had.
TEST_F(GpxWindows, ABadFileGivesAClearMessageAndChangesNothing)
{
    // With gpx itself the elements go 101 deep, past the limit of 64. The tags match and a good
    // waypoint follows, so depth is the one reason to refuse it.
    std::string deep = "<gpx version=\"1.1\">";
    for (int i = 0; i < 100; ++i)
        deep += "<extensions>";
    for (int i = 0; i < 100; ++i)
        deep += "</extensions>";
    deep += "<wpt lat=\"1\" lon=\"2\"/></gpx>";
    // The first four files hold a waypoint that would show in the list if their fault were
    // overlooked, and other.gpx has all three kinds, so no window can refuse it for lacking its
    // own. In bomb.gpx &b; stands for just 60 letters: the document type is refused, not the size
    // of the text.
    const struct {
        const char* name;
        std::string text;  // none: the file does not exist
        // A part of the message that names the cause, not the whole text.
        const char* reason;
    } files[] = {
        {"cut.gpx", "<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\"><wpt lat=\"1\" lon=\"2\">",
         "not well-formed XML"},
        {"other.gpx", "<gpx xmlns=\"urn:other\"><wpt lat=\"1\" lon=\"2\"/><rte><rtept lat=\"1\" lon=\"2\"/></rte>"
                      "<trk><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk></gpx>",
         "namespace"},
        {"bomb.gpx", "<!DOCTYPE gpx [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>"
                     "<gpx version=\"1.1\"><wpt lat=\"1\" lon=\"2\"><name>&b;</name></wpt></gpx>",
         "document type"},
        {"deep.gpx", deep, "nested more than 64 deep"},
        {"none.gpx", "<gpx version=\"1.1\"><metadata/></gpx>", "no track, waypoint or route"},
        {"missing.gpx", "", "cannot read"},
    };

    // Contents unlike those of the files, set before the windows are built, so that a partial load
    // would show.
    AddWaypoints("AB");
    SetRoute("CD");
    traktest::AddFixAt(oldTrak, 0, 10.0, 10.0, 0.0);
    traktest::AddFixAt(oldTrak, 1, 10.0, 10.001, 10.0);
    const std::vector<TrakPoint> oldBefore = Points(oldTrak);
    CTrakDlg trak(context);
    CWaypointsDlg list(context);
    CRouteDlg routeDlg(context);
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const std::string path = f.text.empty() ? dir.File(f.name) : Write(f.name, f.text);
        // The casts give the list one element type. The pointer is then compared with the three
        // windows to call OnCommand on the concrete one.
        for (QDialog* window : {static_cast<QDialog*>(&trak), static_cast<QDialog*>(&list),
                                static_cast<QDialog*>(&routeDlg)}) {
            ui.Clear();
            ui.QueueFile(path);
            if (window == &trak)
                trak.OnCommand(kCmdFileLoadGpx);
            else if (window == &list)
                list.OnCommand(kCmdFileLoadGpx);
            else
                routeDlg.OnCommand(kCmdFileLoadGpx);
            ASSERT_EQ(ui.Messages().size(), 1u);
            const std::string& text = ui.Messages()[0].text;
            // rfind with position 0 can match only at the start, so this asks whether the message
            // begins with the heading and the path.
            EXPECT_EQ(text.rfind("Unable to load GPX.\n" + path, 0), 0u) << text;
            EXPECT_NE(text.find(f.reason), std::string::npos) << text;
            EXPECT_EQ(ui.Messages()[0].icon, MessageIcon::Error);
        }
        // Checked after each file on stores that are never reset, so a change made by one file
        // would still fail the later rounds.
        EXPECT_EQ(RowNames(*list.List()), "AB");
        EXPECT_EQ(RowNames(*routeDlg.List()), "CD");
        EXPECT_EQ(RouteNames(), "CD");
        EXPECT_EQ(waypoints.Count(), 2);
        ASSERT_EQ(Points(oldTrak).size(), oldBefore.size());
        EXPECT_EQ(Points(oldTrak).front().lon, oldBefore.front().lon);
    }
}

// A file of one kind offered to the window of another says what it lacks;
// a window with nothing to save says so and writes no file.
TEST_F(GpxWindows, TheWrongKindOrNothingToSaveIsToldAndWritesNothing)
{
    CTrakDlg trak(context);
    CWaypointsDlg list(context);
    CRouteDlg routeDlg(context);
    const std::string track = kFixtures + "bt451-long-track.gpx";
    ui.QueueFile(track);
    list.OnCommand(kCmdFileLoadGpx);
    ui.QueueFile(track);
    routeDlg.OnCommand(kCmdFileLoadGpx);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Unable to load GPX.\n" + track + " holds no waypoints.",
                                                        "Unable to load GPX.\n" + track + " holds no route."}));

    ui.Clear();
    const std::string out = dir.File("out.gpx");
    for (int i = 0; i < 3; ++i)
        ui.QueueFile(out);
    trak.OnCommand(kCmdFileSaveGpx);
    list.OnCommand(kCmdFileSaveGpx);
    routeDlg.OnCommand(kCmdFileSaveGpx);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Unable to save GPX.\nThe present Trak is empty.",
                                                        "Unable to save GPX.\nThere are no waypoints.",
                                                        "Unable to save GPX.\nThe route is empty."}));
    // Opening for reading fails when there is no file, so even an empty one left behind would be
    // noticed.
    EXPECT_FALSE(std::ifstream(out).good());

    // A folder that does not exist.
    ui.Clear();
    // Without a waypoint the save would stop at "There are no waypoints." and never reach the
    // write that is to fail.
    AddWaypoints("A");
    const std::string nowhere = dir.File("no/folder/w.gpx");
    ui.QueueFile(nowhere);
    list.OnCommand(kCmdFileSaveGpx);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Unable to save GPX.\nCannot write " + nowhere + "."}));
    EXPECT_EQ(ui.Messages()[0].icon, MessageIcon::Error);
}

}  // namespace
