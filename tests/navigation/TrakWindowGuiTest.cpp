/*
 * Runs the trak window as a user would, through its menus, commands and a mouse release, and
 * checks the painted map, the stores, the remembered path and the messages. The fixture's stores
 * are shared with the window through its context, so a test can fill them beforehand and inspect
 * them afterwards. Loading goes into the old trak, while saving writes the present one. File
 * choices and answers to dialogs have to be arranged before the command that asks for them.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

#include <cstdio>

#include "alarms/ui/AlarmsDlg.h"
#include "navigation/TrakTestFixes.h"
#include "navigation/WindowFixture.h"
#include "navigation/ui/RouteDlg.h"
#include "navigation/ui/TrakDlg.h"
#include "navigation/ui/WaypointSetDlg.h"
#include "navigation/ui/WaypointsDlg.h"
#include "platform/FileIo.h"
#include "resources/CommandIds.h"
#include "support/ModalAnswer.h"
#include "widgets/BlueMenuBar.h"

namespace {

using testsupport::ModalAnswer;
using traktest::AddFixAt;

// Alpha, red, green and blue all at full: the colour in which the present trak is painted.
constexpr QRgb kWhitePixel = 0xFFFFFFFF;

class TrakWindow : public navtest::WindowFixture {
protected:
    // A drive of 21 fixes 10 m apart going east, near Sydney.
    void Drive(CTrakStore& trak, double lat = -33.8717)
    {
        // Times run from 0 to 20, so a test can recognise the oldest and newest fix by time alone.
        // The first fix stands still and the others move at speed 10.
        for (int i = 0; i <= 20; ++i)
            AddFixAt(trak, i, lat, 151.2 + i * 0.0001, i == 0 ? 0.0 : 10.0);
    }
    static int CountPixels(const QImage& image, QRgb colour)
    {
        // Only exact matches count, alpha included; a blended shade is not taken for the colour.
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == colour;
        return n;
    }
    static QStringList MenuTexts(const QMenu* menu)
    {
        QStringList texts;
        for (const QAction* a : menu->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return texts;
    }
};

TEST_F(TrakWindow, MenusCarryTheCommandsAndTheViewSwitchesTheirCheckMarks)
{
    Drive(presentTrak);
    CTrakDlg dlg(context);
    const auto buttons = dlg.MenuBar()->findChildren<QToolButton*>();
    QStringList menus;
    // Buttons without a menu are left out of this list; the stop and waypoint commands are looked
    // up by their numbers further down.
    for (const QToolButton* b : buttons)
        if (b->menu() != nullptr)
            menus << b->text() + ": " + MenuTexts(b->menu()).join(',');
    EXPECT_EQ(menus, (QStringList{"File: Load,Save,Load GPX,Save GPX,-,Waypoints,Route,Alarms",
                                  "View: Alarms,Waypoints,Routes,Old Trak,Present Trak"}));
    for (int command : {kCmdViewAlarms, kCmdViewWaypoints, kCmdViewRoutes, kCmdViewOldTrak, kCmdViewPresentTrak})
        EXPECT_TRUE(dlg.MenuBar()->Command(command)->isChecked());
    for (int command : {kCmdPreviousStop, kCmdAddTrakWaypoint, kCmdNextStop})
        EXPECT_NE(dlg.MenuBar()->Command(command), nullptr);

    // Twenty of the 21 fixes are drawn as single pixels and the newest as a marker, so a complete
    // trak gives at least 20. The exact count is kept for comparison after the trak is switched
    // back on.
    const int white = CountPixels(dlg.PaintMap(), kWhitePixel);
    EXPECT_GT(white, 19);
    dlg.MenuBar()->Command(kCmdViewPresentTrak)->trigger();
    EXPECT_FALSE(dlg.MenuBar()->Command(kCmdViewPresentTrak)->isChecked());
    EXPECT_FALSE(dlg.View().m_showPresentTrak);
    EXPECT_EQ(CountPixels(dlg.PaintMap(), kWhitePixel), 0);
    // The first switch went through the menu action, this one goes straight to the command. Both
    // have to change the view and its check mark together.
    dlg.OnCommand(kCmdViewPresentTrak);
    EXPECT_TRUE(dlg.MenuBar()->Command(kCmdViewPresentTrak)->isChecked());
    EXPECT_EQ(CountPixels(dlg.PaintMap(), kWhitePixel), white);
}

TEST_F(TrakWindow, LoadFitsTheOldTrakAndAFailedLoadLeavesItEmpty)
{
    Drive(oldTrak, -33.9);
    const std::string path = dir.File("drive.trk");
    ASSERT_TRUE(oldTrak.Save(path));
    // Loading a file that does not exist empties the store. Whatever the old trak holds later must
    // therefore have come from the window's own load.
    oldTrak.Load(dir.File("nothing"));
    CTrakDlg dlg(context);
    ui.QueueFile(path);
    dlg.OnCommand(kCmdFileLoad);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_STREQ(settings.m_lastTrakFile, path.c_str());
    EXPECT_EQ(ui.FileRequests()[0].filter, "Traks (*.trk)|*.trk||");
    EXPECT_EQ(ui.FileRequests()[0].defaultExtension, "trk");
    EXPECT_EQ(ui.FileRequests()[0].defaultName, "Dravona.trk");
    TrakPoint selected;
    ASSERT_TRUE(dlg.View().SelectedPoint(selected));
    EXPECT_EQ(selected.time, 0.0);  // the oldest point
    // The drive covers 0.002 degrees of longitude, about 185 metres at this latitude, so 220
    // columns give about 1.19 pixels a metre.
    EXPECT_NEAR(dlg.View().m_scale, 220.0 / (20 * 0.0001 * 111319.5 * std::cos(33.9 * kDegToRad)), 0.05);

    ui.QueueFile(dir.File("missing.trk"));
    dlg.OnCommand(kCmdFileLoad);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Unable to load Trak."}));
    EXPECT_EQ(ui.Messages()[0].icon, platform::MessageIcon::Error);
    // The earlier drive is gone as well: a failed load does not bring back the trak that was shown
    // before.
    EXPECT_FALSE(dlg.View().SelectedPoint(selected));
    // No old Trak and no figures: only the map's ground and the cross remain.
    const QImage map = dlg.PaintMap();
    EXPECT_EQ(CountPixels(map, 0xFF000000), 0);
}

TEST_F(TrakWindow, SaveWritesThePresentTrakAndSaysWhenItCannot)
{
    CTrakDlg dlg(context);
    // The path can be written, so the message is due to the empty trak alone.
    ui.QueueFile(dir.File("empty.trk"));
    dlg.OnCommand(kCmdFileSave);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Unable to save Trak."}));
    Drive(presentTrak);
    // Drops the first message, so the check for none below speaks for the second save only.
    ui.Clear();
    const std::string path = dir.File("present.trk");
    ui.QueueFile(path);
    dlg.OnCommand(kCmdFileSave);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_STREQ(settings.m_lastTrakFile, path.c_str());
    CTrakStore back;
    ASSERT_TRUE(back.Load(path));
    TrakPoint newest;
    ASSERT_TRUE(back.GetNewest(newest));
    EXPECT_EQ(newest.time, 20.0);
}

TEST_F(TrakWindow, AnEmptyPresentTrakLeavesAnExistingFileAndTheRememberedPathAlone)
{
    CTrakStore earlier;
    Drive(earlier);
    const std::string path = dir.File("earlier.trk");
    ASSERT_TRUE(earlier.Save(path));
    // Read before the window exists, to be compared byte for byte after the refused save.
    const auto before = platform::ReadFileBytes(path, 1 << 20);
    // Guards the later comparison, which would also hold between two failed or empty reads.
    ASSERT_TRUE(before && !before->empty());
    // A name that differs from the chosen path, so that remembering the path by mistake would
    // show.
    std::snprintf(settings.m_lastTrakFile, sizeof settings.m_lastTrakFile, "%s", "remembered.trk");

    CTrakDlg dlg(context);
    ui.QueueFile(path);
    dlg.OnCommand(kCmdFileSave);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Unable to save Trak."}));
    EXPECT_EQ(platform::ReadFileBytes(path, 1 << 20), before);
    EXPECT_STREQ(settings.m_lastTrakFile, "remembered.trk");
}

TEST_F(TrakWindow, AddWaypointOffersTheSelectedPointsPosition)
{
    // As the only point, it is the one the window has selected when it opens.
    AddFixAt(oldTrak, 1, -(33 + 52.3 / 60.0), 151.21);
    CTrakDlg dlg(context);
    ModalAnswer<CWaypointSetDlg> answer([](CWaypointSetDlg& set) {
        EXPECT_EQ(set.m_nameEdit->text(), "Trak Waypoint");
        EXPECT_EQ(set.m_abbrevEdit->text(), "TRAK");
        EXPECT_EQ(set.m_latDegreesEdit->text(), "33");
        EXPECT_EQ(set.m_latMinutesEdit->text(), "52.3");
        EXPECT_EQ(set.m_latHemiList->currentText(), "S");
        EXPECT_EQ(set.m_lonDegreesEdit->text(), "151");
        EXPECT_EQ(set.m_lonHemiList->currentText(), "E");
        EXPECT_EQ(set.m_proximityEdit->text(), "0");
        // The edit and the store differ by a factor of 1000: 0.25 typed here is stored as 250.
        set.m_proximityEdit->setText("0.25");
        set.accept();
    });
    dlg.OnCommand(kCmdAddTrakWaypoint);
    ASSERT_EQ(answer.Answered(), 1);
    Waypoint w;
    ASSERT_TRUE(waypoints.GetWaypoint(0, w));
    EXPECT_STREQ(w.name, "Trak Waypoint");
    // The position goes through the dialog's texts and back, so it is compared within a small
    // tolerance and not exactly.
    EXPECT_NEAR(w.lat, -(33 + 52.3 / 60.0) * kDegToRad, 1e-7);
    EXPECT_NEAR(w.proximity, 250.0, 1e-9);

    // Starts at 1 because the waypoint just added already takes one place; the loop fills the
    // others.
    for (int i = 1; i < kMaxWaypoints; ++i)
        waypoints.AddWaypoint(0, 0, 0, "W", "W");
    // The dialog still opens when the list is full. The refusal comes only after it has been
    // accepted.
    ModalAnswer<CWaypointSetDlg> full([](CWaypointSetDlg& set) { set.accept(); });
    dlg.OnCommand(kCmdAddTrakWaypoint);
    EXPECT_EQ(full.Answered(), 1);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Unable to Add Waypoint"}));
}

TEST_F(TrakWindow, ATapSelectsTheNearestOldTrakPointAndMovesTheCross)
{
    Drive(oldTrak);
    CTrakDlg dlg(context);
    dlg.resize(240, 320);
    // The fit spreads the drive over 220 columns from x = 10; the newest fix is at the right.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(229, 130), QPointF(229, 130), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // Delivered at once, so the selection can be checked on the next line without running the
    // event loop.
    QApplication::sendEvent(&dlg, &release);
    TrakPoint selected;
    ASSERT_TRUE(dlg.View().SelectedPoint(selected));
    // Neighbouring fixes are 11 columns apart (220 / 20), so a tap one pixel beside the newest
    // cannot be nearer to another.
    EXPECT_EQ(selected.time, 20.0);
    // The cross moves to the selected point, near column 230, and not to the tapped one at 229.
    EXPECT_NEAR(dlg.View().m_crossX, 230, 1);
    EXPECT_EQ(dlg.View().m_crossY, 130);
}

TEST_F(TrakWindow, TheFileMenuOpensTheWaypointsRouteAndAlarmsWindows)
{
    CTrakDlg dlg(context);
    // Each answer is tied to one dialog class and made before the command that opens it, as the
    // command waits for the dialog to close.
    ModalAnswer<CWaypointsDlg> waypointsWindow([](CWaypointsDlg& w) {
        EXPECT_EQ(w.windowTitle(), "Waypoints");
        w.accept();
    });
    dlg.OnCommand(kCmdOpenWaypoints);
    ModalAnswer<CRouteDlg> routeWindow([](CRouteDlg& w) {
        EXPECT_EQ(w.windowTitle(), "Route");
        w.accept();
    });
    dlg.OnCommand(kCmdOpenRoute);
    ModalAnswer<CAlarmsDlg> alarmsWindow([](CAlarmsDlg& w) {
        EXPECT_EQ(w.windowTitle(), "Alarms");
        w.accept();
    });
    dlg.OnCommand(kCmdOpenAlarms);
    // The sum is 3 when each window has opened and been answered once.
    EXPECT_EQ(waypointsWindow.Answered() + routeWindow.Answered() + alarmsWindow.Answered(), 3);
}

}  // namespace
