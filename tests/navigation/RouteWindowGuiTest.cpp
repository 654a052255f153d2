/*
 * Drives the route window through its commands and checks both the stored route and the rows on
 * show. The tests fill the stores first, then build the window, select a row and send a command;
 * with single-letter names a whole route reads as one string, such as "ADBC". Where a command
 * opens the picker or asks for a file, the reply is arranged beforehand, because the command deals
 * with it before returning. The last test edits the route while a second thread reads it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <thread>

#include "navigation/ui/RouteDlg.h"
#include "navigation/ui/WaypointPickerDlg.h"
#include "navigation/WindowFixture.h"
#include "resources/CommandIds.h"
#include "support/ModalAnswer.h"

namespace {

using platform::MessageIcon;
using testsupport::ModalAnswer;

class RouteWindow : public navtest::WindowFixture {};

struct MoveCase {
    const char* route;
    int row;
    int command;
    const char* after;
    int selected;  // the moved point's row
};

// Row 0 cannot go up, and a downward move does not reach the last place: in "ABC" row 0 goes down
// to give "BAC", but row 1 stays put. The last point changes only by being moved up. A move that
// cannot happen raises no message and keeps the selection.
TEST_F(RouteWindow, MovesStopAtTheEndsAsInsertPointAllows)
{
    const MoveCase cases[] = {
        {"ABC", 2, kCmdMoveUp, "ACB", 1},   {"ABC", 1, kCmdMoveUp, "BAC", 0},
        {"ABC", 0, kCmdMoveUp, "ABC", 0},   {"ABC", 0, kCmdMoveDown, "BAC", 1},
        {"ABC", 2, kCmdMoveDown, "ABC", 2}, {"ABC", 1, kCmdMoveDown, "ABC", 1},
        {"A", 0, kCmdMoveUp, "A", 0},       {"A", 0, kCmdMoveDown, "A", 0},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(std::string(c.route) + " row " + std::to_string(c.row) +
                     (c.command == kCmdMoveUp ? " up" : " down"));
        SetRoute(c.route);
        CRouteDlg dlg(context);
        dlg.List()->SelectRow(c.row);
        dlg.OnCommand(c.command);
        EXPECT_EQ(RouteNames(), c.after);
        EXPECT_EQ(RowNames(*dlg.List()), c.after);
        // The selection follows the moved point, so repeating the command goes on moving the same
        // one.
        EXPECT_EQ(dlg.List()->FirstSelectedRow(), c.selected);
        EXPECT_TRUE(ui.Messages().empty());
    }
}

TEST_F(RouteWindow, CommandsWithoutASelectedRowSayWhyAndChangeNothing)
{
    SetRoute("ABC");
    AddWaypoints("D");
    CRouteDlg dlg(context);
    dlg.OnCommand(kCmdMoveUp);
    dlg.OnCommand(kCmdListDelete);
    // Must exist before the add command is sent, since the picker is answered while OnCommand is
    // still running.
    ModalAnswer<CWaypointPickerDlg> answer([](CWaypointPickerDlg& picker) {
        picker.List()->SelectRow(0);
        picker.accept();
    });
    dlg.OnCommand(kCmdListAdd);
    EXPECT_EQ(answer.Answered(), 1);
    // The texts come in the order of the commands. The add is refused although a waypoint was
    // picked, because no route row says where to insert it.
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Unable to Move Route Point", "Unable to Delete Route Point",
                                                        "Unable to Add Route Point"}));
    for (const auto& m : ui.Messages())
        EXPECT_EQ(m.icon, MessageIcon::Error);
    EXPECT_EQ(RouteNames(), "ABC");
}

TEST_F(RouteWindow, AddInsertsThePickedWaypointBeforeTheSelectedPoint)
{
    SetRoute("ABC");
    AddWaypoints("XYD");
    CRouteDlg dlg(context);
    dlg.List()->SelectRow(1);
    ModalAnswer<CWaypointPickerDlg> answer([](CWaypointPickerDlg& picker) {
        EXPECT_EQ(navtest::WindowFixture::RowNames(*picker.List()), "XYD");
        EXPECT_EQ(picker.m_picked, -1);
        // Row 2 of "XYD" is D, which differs from the route's selected row 1, so mixing up the two
        // indices would show.
        picker.List()->SelectRow(2);
        EXPECT_EQ(picker.m_picked, 2);
        picker.accept();
    });
    dlg.OnCommand(kCmdListAdd);
    ASSERT_EQ(answer.Answered(), 1);
    // D takes index 1, the selected row, and B and C shift down by one.
    EXPECT_EQ(RouteNames(), "ADBC");
    EXPECT_EQ(RowNames(*dlg.List()), "ADBC");
    RoutePoint d;
    ASSERT_TRUE(route.GetPoint(1, d));
    Waypoint w;
    waypoints.GetWaypoint(2, w);
    // Exact equality: the position reaches the route without any rounding.
    EXPECT_EQ(d.lat, w.lat);
    EXPECT_EQ(d.lon, w.lon);

    // A cancelled picker adds nothing.
    ModalAnswer<CWaypointPickerDlg> cancel([](CWaypointPickerDlg& picker) {
        // A row is chosen before the cancel, so only the rejection can be what prevents the
        // insertion.
        picker.List()->SelectRow(0);
        picker.reject();
    });
    dlg.OnCommand(kCmdListAdd);
    EXPECT_EQ(cancel.Answered(), 1);
    EXPECT_EQ(RouteNames(), "ADBC");
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(RouteWindow, SetFromWaypointsReplacesTheRouteInWaypointOrder)
{
    // The old route is one point longer than the waypoint list; a replacement that only overwrote
    // would leave Q at the end.
    SetRoute("XYZQ");
    AddWaypoints("ABC");
    CRouteDlg dlg(context);
    dlg.OnCommand(kCmdSetFromWaypoints);
    EXPECT_EQ(RouteNames(), "ABC");
    EXPECT_EQ(RowNames(*dlg.List()), "ABC");
}

TEST_F(RouteWindow, LoadShowsExactlyTheFilesPointsAndSaveRemembersThePath)
{
    SetRoute("ABCDE");
    CRouteDlg dlg(context);
    ASSERT_EQ(dlg.List()->topLevelItemCount(), 5);
    const std::string two = dir.File("two.rte");
    // Two lines make a point: its position, then its name. The temporary stream closes at the end
    // of the statement, so the text is on disk before the load.
    std::ofstream(two) << "-0.591163 2.639095\nHome\n0.5 0.1\nWork\n";
    ui.QueueFile(two);
    dlg.OnCommand(kCmdFileLoad);
    EXPECT_EQ(RowNames(*dlg.List()), "HomeWork");
    EXPECT_STREQ(settings.m_lastRouteFile, two.c_str());
    EXPECT_EQ(ui.FileRequests()[0].filter, "Waypoints (*.rte)|*.rte||");
    EXPECT_EQ(ui.FileRequests()[0].defaultName, "Dravona.rte");

    const std::string empty = dir.File("empty.rte");
    // Opening the stream creates the empty file. The call to flush keeps this an expression;
    // without it the line would declare a second variable called empty.
    std::ofstream(empty).flush();
    ui.QueueFile(empty);
    dlg.OnCommand(kCmdFileLoad);  // an empty file fails after emptying the route
    EXPECT_EQ(dlg.List()->topLevelItemCount(), 0);
    // The folder does not exist, so the file cannot be created and the save has to fail.
    ui.QueueFile(dir.File("no/folder/r.rte"));
    dlg.OnCommand(kCmdFileSave);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Unable to Load Route.", "Unable to Save Route."}));
}

// A file named with a line break is saved, but its name would split the
// configuration's line: the path remembered before stays.
TEST_F(RouteWindow, AFileNamedWithALineBreakIsSavedButNotRemembered)
{
    SetRoute("AB");
    CRouteDlg dlg(context);
    const std::string kept = dir.File("kept.rte");
    std::strcpy(settings.m_lastRouteFile, kept.c_str());
    const std::string odd = dir.File("two\nlines.rte");
    ui.QueueFile(odd);
    dlg.OnCommand(kCmdFileSave);
    EXPECT_TRUE(std::ifstream(odd).good());
    EXPECT_STREQ(settings.m_lastRouteFile, kept.c_str());
}

// The route follower may still be finishing a cycle while the window edits:
// every point it reads is whole.
TEST_F(RouteWindow, AReaderOnAnotherThreadSeesOnlyWholePoints)
{
    // Route and waypoints hold the same eight names, so neither moves nor a refill can bring in a
    // name outside A to H. A longer name or another letter therefore means a torn read.
    AddWaypoints("ABCDEFGH");
    SetRoute("ABCDEFGH");
    CRouteDlg dlg(context);
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        RoutePoint p;
        while (!stop)
            for (int i = 0; i < kMaxRoutePoints && route.GetPoint(i, p); ++i)
                if (std::strlen(p.name) != 1 || p.name[0] < 'A' || p.name[0] > 'H')
                    ++torn;
    });
    for (int round = 0; round < 200; ++round) {
        dlg.List()->SelectRow(round % 8);
        // Even rows go down and odd rows go up. Rounds 2 and 3, for example, swap the third and
        // fourth points and swap them back, so the route keeps changing under the reader.
        dlg.OnCommand(round % 2 ? kCmdMoveUp : kCmdMoveDown);
        // Rounds 0, 50, 100 and 150 also rewrite the whole route, not just two neighbours.
        if (round % 50 == 0)
            dlg.OnCommand(kCmdSetFromWaypoints);
    }
    // Has to come before the join, as the reader loops until it sees the flag.
    stop = true;
    reader.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(route.Count(), 8);
}

}  // namespace
