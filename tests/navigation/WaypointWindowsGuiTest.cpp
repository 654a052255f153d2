/*
 * Drives the waypoint list window and the Waypoint Set window through their real widgets. A test
 * sends a command to CWaypointsDlg, a ModalAnswer callback checks or fills the window this opens
 * and accepts it, and the test then compares the stored waypoints, the rows and the messages kept
 * by the scripted Ui. The answer or the queued file name has to be in place before the command,
 * because the command does not return until the window is done. The last test runs the field
 * conversion alone, without windows.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

#include "navigation/WaypointFields.h"
#include "navigation/ui/WaypointSetDlg.h"
#include "navigation/ui/WaypointsDlg.h"
#include "navigation/WindowFixture.h"
#include "resources/CommandIds.h"
#include "support/ModalAnswer.h"

namespace {

using platform::MessageIcon;
using testsupport::ModalAnswer;

// Enters everything as text, just as a user types it, so that entries such as "abc" or an empty
// degree reach the checks that run on accept.
void Fill(CWaypointSetDlg& set, const char* name, const char* latDeg, const char* latMin, const char* latHemi,
          const char* lonDeg, const char* lonMin, const char* lonHemi, const char* proximity, const char* abbrev)
{
    set.m_nameEdit->setText(name);
    set.m_latDegreesEdit->setText(latDeg);
    set.m_latMinutesEdit->setText(latMin);
    set.m_latHemiList->setCurrentText(latHemi);
    set.m_lonDegreesEdit->setText(lonDeg);
    set.m_lonMinutesEdit->setText(lonMin);
    set.m_lonHemiList->setCurrentText(lonHemi);
    set.m_proximityEdit->setText(proximity);
    set.m_abbrevEdit->setText(abbrev);
}

class WaypointWindows : public navtest::WindowFixture {};

TEST_F(WaypointWindows, AddBuildsTheWaypointFromAFreshWaypointSetWindowAndListsIt)
{
    CWaypointsDlg dlg(context);
    ModalAnswer<CWaypointSetDlg> answer([](CWaypointSetDlg& set) {
        EXPECT_EQ(set.m_latHemiList->currentText(), "N");  // fresh windows: N and W
        EXPECT_EQ(set.m_lonHemiList->currentText(), "W");
        EXPECT_EQ(set.m_unitsLabel->text(), "km");
        EXPECT_EQ(set.m_nameEdit->text(), "");
        Fill(set, "Home", "33", "52.27", "S", "151", "12.54", "E", "0.5", "HOME");
        set.accept();
    });
    dlg.OnCommand(kCmdListAdd);
    ASSERT_EQ(answer.Answered(), 1);
    EXPECT_FALSE(answer.LeftOpen());
    Waypoint w;
    ASSERT_TRUE(waypoints.GetWaypoint(0, w));
    // Minutes typed with two decimals can be off by 0.005, which is about 1.5e-6 rad, so the
    // tolerance lies just above that.
    EXPECT_NEAR(w.lat, -0.591163, 2e-6);
    EXPECT_NEAR(w.lon, 2.639095, 2e-6);
    // The window takes the proximity in the unit on its label, the waypoint keeps metres: 0.5 km
    // is stored as 500.
    EXPECT_NEAR(w.proximity, 500.0, 1e-9);
    EXPECT_STREQ(w.name, "Home");
    EXPECT_STREQ(w.abbrev, "HOME");
    EXPECT_EQ(dlg.List()->RowTexts(0), (QStringList{"Home", "HOME", "33:52.27S", "151:12.54E"}));
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(WaypointWindows, TheFiftyFirstWaypointIsRefusedAndGetsNoRow)
{
    // Fills the list to its limit directly, before the window is built, so that the window starts
    // with a row for each of them.
    for (int i = 0; i < kMaxWaypoints; ++i)
        waypoints.AddWaypoint(0, 0.1, 0.1, "W" + std::to_string(i), "W");
    CWaypointsDlg dlg(context);
    ModalAnswer<CWaypointSetDlg> answer([](CWaypointSetDlg& set) {
        // The fields are all valid, so the window itself accepts them and the one message expected
        // below can only come from the full list.
        Fill(set, "One too many", "1", "0", "N", "1", "0", "E", "0", "X");
        set.accept();
    });
    dlg.OnCommand(kCmdListAdd);
    EXPECT_EQ(answer.Answered(), 1);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "Unable to Add Waypoint");
    EXPECT_EQ(ui.Messages()[0].icon, MessageIcon::Error);
    EXPECT_EQ(waypoints.Count(), kMaxWaypoints);
    EXPECT_EQ(dlg.List()->topLevelItemCount(), kMaxWaypoints);
}

// One set of typed entries with the message they must bring up. The hemispheres are left out
// because they are chosen from lists.
struct RangeCase {
    const char* field;
    const char* latDeg;
    const char* latMin;
    const char* lonDeg;
    const char* lonMin;
    const char* proximity;
    const char* message;
};

TEST_F(WaypointWindows, ConfirmingChecksTheFieldsInOrderAndStaysOnTheFirstWrongOne)
{
    // Most rows have a single wrong field. The row with latitude degrees 91 and longitude minutes
    // 61 has two, and its message is the one for minutes, which shows that both minute fields are
    // checked before the degrees.
    const RangeCase cases[] = {
        {"latitude minutes 60", "33", "60", "151", "12", "0", "Please enter a number between 0 and 59.9999."},
        {"latitude degrees 91", "91", "0", "151", "12", "0", "Please enter an integer between 0 and 90."},
        {"longitude degrees 181", "33", "0", "181", "12", "0", "Please enter an integer between 0 and 180."},
        {"proximity 10001", "33", "0", "151", "12", "10001", "Please enter a number between 0 and 10000."},
        {"minutes not a number", "33", "abc", "151", "12", "0", "Please enter a number."},
        {"degrees empty", "", "0", "151", "12", "0", "Please enter an integer."},
        {"longitude minutes before latitude degrees", "91", "0", "151", "61", "0",
         "Please enter a number between 0 and 59.9999."},
        {"negative proximity", "33", "0", "151", "12", "-1", "Please enter a number between 0 and 10000."},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.field);
        ui.Clear();
        // A new window for each case, so no result or text is left from the one before.
        CWaypointSetDlg set(settings, ui);
        Fill(set, "Name", c.latDeg, c.latMin, "N", c.lonDeg, c.lonMin, "E", c.proximity, "AB");
        // Shown first because a dialog that was never shown is invisible anyway, and the
        // visibility check after accept would then prove nothing.
        set.show();
        set.accept();
        EXPECT_TRUE(set.isVisible());
        EXPECT_NE(set.result(), QDialog::Accepted);
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages()[0].text, c.message);
        EXPECT_EQ(ui.Messages()[0].icon, MessageIcon::Exclamation);
    }
    CWaypointSetDlg set(settings, ui);
    Fill(set, "Name", "33", "60", "N", "151", "0", "E", "0", "AB");
    set.show();
    set.accept();
    // The focus goes to the field that failed, so the user can correct it at once. focusWidget
    // asks the window for its own focus child and does not need the window to be active.
    EXPECT_EQ(set.focusWidget(), set.m_latMinutesEdit);
    // The upper limits themselves are accepted.
    Fill(set, "Name", "90", "59.9999", "S", "180", "59.9999", "W", "10000", "ABCDE");
    // Drops the message of the refused attempt, so the list is empty only if this accept raised
    // none.
    ui.Clear();
    set.accept();
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(set.result(), QDialog::Accepted);
    EXPECT_EQ(set.m_latDegrees, 90);
    EXPECT_EQ(set.m_lonHemi, "W");
    // Still the number as typed, in the shown unit; the window does not convert it to metres.
    EXPECT_EQ(set.m_proximity, 10000.0);
}

TEST_F(WaypointWindows, EditPresetsTheWaypointAndReplacesItsRowInPlace)
{
    AddWaypoints("ABCDE");  // C has a 200 m proximity
    CWaypointsDlg dlg(context);
    dlg.List()->SelectRow(2);
    ModalAnswer<CWaypointSetDlg> answer([](CWaypointSetDlg& set) {
        EXPECT_EQ(set.m_nameEdit->text(), "C");
        EXPECT_EQ(set.m_proximityEdit->text(), "0.2");  // km
        EXPECT_EQ(set.m_latHemiList->currentText(), "N");
        EXPECT_EQ(set.m_lonHemiList->currentText(), "E");
        set.m_nameEdit->setText("Charlie");
        set.accept();
    });
    // A double tap on the row edits it.
    emit dlg.List()->itemActivated(dlg.List()->topLevelItem(2), 0);
    ASSERT_EQ(answer.Answered(), 1);
    // An edit that removed the row and appended the new one would read "ABDECharlie".
    EXPECT_EQ(navtest::WindowFixture::RowNames(*dlg.List()), "ABCharlieDE");
    Waypoint w;
    ASSERT_TRUE(waypoints.GetWaypoint(2, w));
    EXPECT_STREQ(w.name, "Charlie");
    EXPECT_NEAR(w.proximity, 200.0, 1e-6);
    // 0.5002 rad is 28 degrees 39.5609 minutes and is preset as 39.56. Rebuilding the latitude
    // from that would shift it by 2.7e-7, more than is allowed here, so changing only the name
    // must leave the position alone.
    EXPECT_NEAR(w.lat, 0.5002, 2e-7);
    EXPECT_EQ(waypoints.Count(), 5);
}

TEST_F(WaypointWindows, AWaypointOnAWholeDegreeReadFromItsFileIsEditedAsThatDegree)
{
    // 41 deg N, 2 deg W as a ".wpt" file keeps them: 40 deg 59.99993 min N.
    const double lat = 0.715585f, lon = -0.034907f;
    waypoints.AddWaypoint(0, lat, lon, "Whole", "WHOLE");
    CWaypointsDlg dlg(context);
    dlg.List()->SelectRow(0);
    ModalAnswer<CWaypointSetDlg> answer([](CWaypointSetDlg& set) {
        EXPECT_EQ(set.m_latDegreesEdit->text(), "41");
        EXPECT_EQ(set.m_latMinutesEdit->text(), "0");
        EXPECT_EQ(set.m_lonDegreesEdit->text(), "2");
        EXPECT_EQ(set.m_lonMinutesEdit->text(), "0");
        EXPECT_EQ(set.m_lonHemiList->currentText(), "W");
        // Nothing was typed, so the stored angles must come back bit for bit. Rebuilding them from
        // 41 degrees 0 minutes would give a slightly different latitude.
        set.accept();
    });
    dlg.OnCommand(kCmdListEdit);
    ASSERT_EQ(answer.Answered(), 1);
    EXPECT_FALSE(answer.LeftOpen());
    EXPECT_TRUE(ui.Messages().empty());
    Waypoint w;
    ASSERT_TRUE(waypoints.GetWaypoint(0, w));
    // Untouched fields keep the waypoint where it was.
    EXPECT_EQ(w.lat, lat);
    EXPECT_EQ(w.lon, lon);
    EXPECT_EQ(dlg.List()->RowTexts(0), (QStringList{"Whole", "WHOLE", "41:00.00N", "002:00.00W"}));

    // A changed minute field is the new latitude; the untouched longitude stays.
    ModalAnswer<CWaypointSetDlg> moved([](CWaypointSetDlg& set) {
        set.m_latMinutesEdit->setText("30");
        set.accept();
    });
    dlg.OnCommand(kCmdListEdit);
    ASSERT_EQ(moved.Answered(), 1);
    ASSERT_TRUE(waypoints.GetWaypoint(0, w));
    // The new latitude comes from the fields, 41 degrees and 30 minutes, and not from the old
    // angle moved by half a degree, which would carry the file's rounding error along.
    EXPECT_NEAR(w.lat, 41.5 * kDegToRad, 1e-12);
    EXPECT_EQ(w.lon, lon);
}

TEST_F(WaypointWindows, DeleteMovesTheLaterRowsUpAndRefusesWithoutASelection)
{
    AddWaypoints("ABC");
    CWaypointsDlg dlg(context);
    // No row is selected yet. No ModalAnswer stands by either, since Edit has to refuse before it
    // opens a window.
    dlg.OnCommand(kCmdListEdit);
    dlg.OnCommand(kCmdListDelete);
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(ui.Messages()[0].text, "Cannot Find Waypoint");
    EXPECT_EQ(ui.Messages()[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(ui.Messages()[1].text, "Unable to Delete Waypoint");
    EXPECT_EQ(ui.Messages()[1].icon, MessageIcon::Error);

    dlg.List()->SelectRow(0);
    dlg.OnCommand(kCmdListDelete);
    EXPECT_EQ(navtest::WindowFixture::RowNames(*dlg.List()), "BC");
    Waypoint w;
    // Row and list index must stay in step after a delete, because later commands find the
    // waypoint by its row.
    ASSERT_TRUE(waypoints.GetWaypoint(0, w));
    EXPECT_STREQ(w.name, "B");
    EXPECT_EQ(waypoints.Count(), 2);
}

TEST_F(WaypointWindows, SaveAndLoadGoThroughTheFileWindowsAndRememberThePath)
{
    AddWaypoints("ABC");
    CWaypointsDlg dlg(context);
    const std::string path = dir.File("mine.wpt");
    ui.QueueFile(path);
    dlg.OnCommand(kCmdFileSave);
    ASSERT_EQ(ui.FileRequests().size(), 1u);
    EXPECT_EQ(ui.FileRequests()[0].filter, "Waypoints (*.wpt)|*.wpt||");
    EXPECT_EQ(ui.FileRequests()[0].defaultExtension, "wpt");
    EXPECT_EQ(ui.FileRequests()[0].defaultName, "Dravona.wpt");
    EXPECT_STREQ(settings.m_lastWaypointFile, path.c_str());

    // Makes the list differ from the file while the count stays 3. Index 1 now holds C, with
    // latitude 0.5002 and 200 m; only a real load brings back B, with 0.5001 and 100 m, as checked
    // below.
    waypoints.RemoveWaypoint(0);
    waypoints.AddWaypoint(0, 0.2, 0.2, "Z", "Z");
    ui.QueueFile(std::nullopt);  // cancelled: nothing happens
    dlg.OnCommand(kCmdFileLoad);
    EXPECT_EQ(waypoints.Count(), 3);

    ui.QueueFile(path);
    dlg.OnCommand(kCmdFileLoad);
    EXPECT_EQ(navtest::WindowFixture::RowNames(*dlg.List()), "ABC");
    Waypoint w;
    ASSERT_TRUE(waypoints.GetWaypoint(1, w));
    EXPECT_NEAR(w.lat, 0.5001, 1e-6);
    EXPECT_NEAR(w.proximity, 100.0, 1e-4);
    EXPECT_TRUE(ui.Messages().empty());

    // One load and one save that must fail: a file that does not exist, and a folder that does not
    // exist.
    ui.QueueFile(dir.File("missing.wpt"));
    dlg.OnCommand(kCmdFileLoad);
    ui.QueueFile(dir.File("no/such/folder/x.wpt"));
    dlg.OnCommand(kCmdFileSave);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Unable to Load Waypoints", "Unable to Save Waypoints"}));
    EXPECT_EQ(waypoints.Count(), 3);  // a failed load changes nothing
    EXPECT_EQ(dlg.List()->topLevelItemCount(), 3);
}

TEST(WaypointFields, RoundTripThroughTheWindowsDegreesMinutesAndUnits)
{
    Waypoint w;
    w.lat = -0.591163;
    w.lon = 2.639095;
    w.proximity = 500.0;
    // 0.001 is kilometres per metre; the way out multiplies by it and the way back divides, so
    // both calls need the same factor.
    const WaypointFields f = FieldsFromWaypoint(w, 0.001);
    EXPECT_EQ(f.latDegrees, 33);
    EXPECT_EQ(f.latHemi, "S");
    EXPECT_EQ(f.lonDegrees, 151);
    EXPECT_EQ(f.lonHemi, "E");
    EXPECT_NEAR(f.proximity, 0.5, 1e-12);
    double lat = 0, lon = 0, proximity = 0;
    PositionFromFields(f, 0.001, lat, lon, proximity);
    // The preset minutes are rounded, and 52.27 alone would put the latitude about 4e-7 rad off.
    // To meet this tolerance the fields must also carry the original angle.
    EXPECT_NEAR(lat, w.lat, 1e-12);
    EXPECT_NEAR(lon, w.lon, 1e-12);
    EXPECT_NEAR(proximity, 500.0, 1e-9);
}

}  // namespace
