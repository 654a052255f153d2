// Every window the program opens, on the screen the test runs with: all of
// it, frame and every visible control, inside the screen, so that a finger
// reaches each one. Run on a 240 x 320 panel and an 800 x 480 one (see
// CMakeLists.txt); the windows belong to a host put in the screen's corner,
// so a window centred on its parent must still be pulled inside.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "alarms/ui/AlarmSetDlg.h"
#include "alarms/ui/AlarmsDlg.h"
#include "app/cli/WindowPictures.h"
#include "app/ui/Globals.h"
#include "home/ui/HomeDlg.h"
#include "logbook/ui/TripsDlg.h"
#include "motion/ui/CarSetupDlg.h"
#include "navigation/ui/NavigationContext.h"
#include "navigation/ui/RouteDlg.h"
#include "navigation/ui/TrakDlg.h"
#include "navigation/ui/WaypointPickerDlg.h"
#include "navigation/ui/WaypointSetDlg.h"
#include "navigation/ui/WaypointsDlg.h"
#include "platform/SerialPort.h"
#include "platform/qt/FilePicker.h"
#include "platform/qt/ModalWindows.h"
#include "platform/qt/QtUi.h"
#include "platform/qt/ScreenFit.h"
#include "settings/Startup.h"
#include "support/FakeClock.h"
#include "support/MemoryRegistry.h"
#include "support/QtApp.h"
#include "support/ScriptedUi.h"
#include "support/TestPaths.h"

namespace {

// Size first, then position: QRect(70, 110, 100, 100) becomes 100x100+70+110.
std::string Text(const QRect& r)
{
    std::ostringstream out;
    out << r.width() << "x" << r.height() << "+" << r.x() << "+" << r.y();
    return out.str();
}

// The widget must not be null. typeid on the dereferenced pointer gives the real class and not
// QWidget, in whatever spelling the compiler uses, so a button's caption is added to tell it from
// others of its class.
std::string Describe(const QWidget* w)
{
    std::string name = typeid(*w).name();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        name += " '" + button->text().toStdString() + "'";
    return name;
}

// Inside the viewport of a list or a scroll area: reached by scrolling, not
// by where it sits.
bool Scrolled(const QWidget* w, const QWidget* window)
{
    // The climb starts at the parent and asks whether each ancestor is the viewport of the area
    // above it. The viewport itself and the scroll bars beside it are therefore not excused: they
    // must be on the screen, as it is through them that the rest is reached.
    for (const QWidget* p = w->parentWidget(); p != nullptr && p != window; p = p->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
        if (area != nullptr && area->viewport() == p)
            return true;
    }
    return false;
}

// The available geometry leaves out space the desktop reserves, such as a task bar. It needs a
// running QApplication.
QRect Screen()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The window's frame inside the screen, each visible control inside the
// window and the screen. Returns how many controls were looked at.
int ExpectOnScreen(const QWidget* window, const std::string& what)
{
    const QRect screen = Screen();
    EXPECT_TRUE(screen.contains(window->frameGeometry()))
        << what << ": frame " << Text(window->frameGeometry()) << " on screen " << Text(screen);
    // The window without its frame, in global coordinates, so that it can be compared with both
    // the children and the screen.
    const QRect inner(window->mapToGlobal(QPoint(0, 0)), window->size());
    int looked = 0;
    // The search goes through all levels, so controls nested in group boxes or panels are checked
    // as well.
    for (const QWidget* child : window->findChildren<QWidget*>()) {
        // Menus and dialogs owned by the window are windows of their own and may lie outside it.
        // Hidden or empty widgets have nothing to reach.
        if (child->isWindow() || !child->isVisible() || child->size().isEmpty() || Scrolled(child, window))
            continue;
        // Counted so that the caller can tell a window that passed from one where nothing was
        // checked.
        ++looked;
        const QRect at(child->mapToGlobal(QPoint(0, 0)), child->size());
        EXPECT_TRUE(inner.contains(at) && screen.contains(at))
            << what << ": " << Describe(child) << " at " << Text(at) << " in window " << Text(inner);
    }
    return looked;
}

// Holds the objects the windows need and a host window to parent them on. Members are built in the
// order they are declared, and that order matters: the application comes before any widget, ports,
// windows and clock before the globals made from them, and globals before the navigation context
// that takes its parts. Check opens one window, measures it from inside its own event loop and
// closes it again.
class WindowFit : public ::testing::Test {
public:  // the table of windows below reaches in
    WindowFit() : globals(ports, windows, clock)
    {
        platform::ScreenFitter::Install();
        registry.SetText(platform::RegistryRoot::CurrentUser, kUserKey, "Version", "0.1");
        // The host is panel sized and sits at the top left of the screen. A window 300 wide
        // centred on it would start 30 to the left of the edge, so on the larger screen too the
        // placing has work to do.
        host.setFixedSize(240, 320);
        host.show();
        host.move(Screen().topLeft());
    }

    // Runs the window; when it shows, checks it and each menu of its bar,
    // then closes everything above the host.
    void Check(const std::string& what, const std::function<void()>& run)
    {
        // Set from inside the timer. If run returns without a window having been seen, it is still
        // false and the last line of Check fails.
        bool looked = false;
        // run blocks until its window closes, so the check has to be queued before run is called.
        // The zero timer fires once the window's own event loop is turning, and by then the window
        // is the active modal one.
        QTimer::singleShot(0, &host, [&] {
            QWidget* top = QApplication::activeModalWidget();
            if (top == nullptr) {
                ADD_FAILURE() << what << ": no window opened";
                return;
            }
            looked = true;
            EXPECT_GT(ExpectOnScreen(top, what), 0) << what << ": no control seen";
            for (QToolButton* button : top->findChildren<QToolButton*>()) {
                if (button->menu() == nullptr || !button->isVisible())
                    continue;
                const std::string menu = what + " menu " + button->text().toStdString();
                // showMenu does not return until the menu is closed, so this check too is queued
                // first and runs inside the menu's loop.
                QTimer::singleShot(0, &host, [menu, button] {
                    QWidget* popup = QApplication::activePopupWidget();
                    if (popup == nullptr) {
                        ADD_FAILURE() << menu << ": did not open";
                        return;
                    }
                    ExpectOnScreen(popup, menu);
                    // A bar's menu opens over its window, not below it, where
                    // the screen has room above its button.
                    const QWidget* window = button->window();
                    // Measured from the top of the screen to the top of the button. With the
                    // button at y 290 on a screen starting at 0, a menu 200 high fits above and
                    // must not reach below the window; one 300 high does not fit and is let off
                    // this test, though it must still be on the screen.
                    const int roomAbove = button->mapToGlobal(QPoint(0, 0)).y() - Screen().top();
                    if (popup->frameGeometry().height() <= roomAbove) {
                        EXPECT_LE(popup->frameGeometry().bottom(), window->frameGeometry().bottom())
                            << menu << ": " << Text(popup->frameGeometry()) << " below its window "
                            << Text(window->frameGeometry());
                    }
                    // An item's geometry is relative to the menu, so it is moved to global
                    // coordinates before the comparison. Checking items as well as the frame
                    // catches a menu that fits only because some of its items are cut off.
                    for (QAction* item : static_cast<QMenu*>(popup)->actions())
                        EXPECT_TRUE(Screen().contains(static_cast<QMenu*>(popup)->actionGeometry(item).translated(
                            popup->mapToGlobal(QPoint(0, 0)))))
                            << menu << ": item " << item->text().toStdString() << " at "
                            << Text(static_cast<QMenu*>(popup)->actionGeometry(item)) << " in menu "
                            << Text(popup->frameGeometry());
                    // Closing the menu lets showMenu return, and the loop goes on to the next
                    // button.
                    popup->close();
                });
                button->showMenu();
            }
            // This ends the window's event loop, without which run would never return. The host
            // stays open for the next window.
            platform::CloseModalWindowsAbove(&host);
        });
        run();
        EXPECT_TRUE(looked) << what;
    }

    // The comma discards what QtApp returns and leaves a bool, so that the call becomes a member
    // initializer. As the first member it runs before host, a widget, is built.
    const bool app = (testsupport::QtApp(), true);
    testsupport::ScratchDir dir;
    // Empty until the test has made the folder; the save file entry reads it when it runs.
    std::string deepFolder;
    platform::NoSerialPorts ports;
    platform::WindowTable windows;
    testsupport::FakeClock clock;
    CGlobals globals;
    testsupport::MemoryRegistry registry;
    testsupport::ScriptedUi scripted;
    // host is declared below, so only its address exists at this point and it must not be used
    // until the fixture is built.
    platform::QtUi qtUi{&host};
    QDialog host;
    // Takes its parts from globals, with the scripted user interface in place of a real one, so
    // messages and file questions from these windows open nothing on the screen.
    NavigationContext navigation{globals.settings, scripted,          globals.presentTrak, globals.oldTrak,
                                 globals.waypoints, globals.route, globals.alarms};
};

TEST_F(WindowFit, EveryWindowLiesInsideTheScreen)
{
    const WindowPictureObjects pictures{globals.settings, globals.gps, registry, scripted, windows, &ports, false};
    // Each entry opens one window and blocks until it is closed, as Check requires. The entries
    // take the fixture as an argument and capture nothing, which is why its members are public.
    const struct {
        const char* name;
        std::function<void(WindowFit&)> run;
    } kWindows[] = {
        {"home",
         [](WindowFit& t) {
             HomeContext context{t.globals.settings, t.registry, t.scripted, t.windows};
             context.navigation = &t.navigation;
             context.carSetup = &t.globals.carSetup;
             context.gps = &t.globals.gps;
             CHomeDlg home(context, &t.host);
             home.m_reason = kPauseUser;
             home.Run();
         }},
        {"trak", [](WindowFit& t) { CTrakDlg(t.navigation, &t.host).exec(); }},
        {"waypoints", [](WindowFit& t) { CWaypointsDlg(t.navigation, &t.host).exec(); }},
        {"waypoint-set", [](WindowFit& t) { CWaypointSetDlg(t.globals.settings, t.scripted, &t.host).exec(); }},
        {"waypoint-picker", [](WindowFit& t) { CWaypointPickerDlg(t.globals.waypoints, &t.host).exec(); }},
        {"route", [](WindowFit& t) { CRouteDlg(t.navigation, &t.host).exec(); }},
        {"trips",
         [](WindowFit& t) {
             CTripsDlg({t.globals.settings, t.scripted, t.globals.oldTrak, t.dir.Path()}, &t.host).exec();
         }},
        {"alarms",
         [](WindowFit& t) {
             CAlarmsDlg(t.globals.settings, t.globals.alarms, t.globals.waypoints, t.scripted, &t.host).exec();
         }},
        {"alarm-set",
         [](WindowFit& t) { CAlarmSetDlg(t.globals.settings, t.globals.waypoints, t.scripted, &t.host).exec(); }},
        {"car-setup",
         [](WindowFit& t) { CCarSetupDlg(t.globals.settings, t.globals.carSetup, t.scripted, &t.host).exec(); }},
        {"message Ok",
         [](WindowFit& t) {
             t.qtUi.ShowMessage("Dravona",
                                "Unable to find GPS data\nCOM2, Baud 4800.\n\nPlease ensure Bluetooth is bound "
                                "and running.\n\nPress OK to Auto-detect GPS.",
                                platform::MessageIcon::Exclamation, platform::MessageButtons::Ok);
         }},
        {"message OkCancel",
         [](WindowFit& t) {
             t.qtUi.ShowMessage("Dravona", "Unable to save the GPS port and baud rate in the registry.",
                                platform::MessageIcon::Error, platform::MessageButtons::OkCancel);
         }},
        {"message YesNo",
         [](WindowFit& t) {
             t.qtUi.ShowMessage("Navigation",
                                "/home/driver/.local/share/dravona/Waypoints/a-rather-long-file-name.wpt "
                                "already exists. Replace it?",
                                platform::MessageIcon::Question, platform::MessageButtons::YesNo);
         }},
        {"load file",
         [](WindowFit& t) {
             std::string path;
             t.qtUi.ChooseOpenFile({"Trak (*.trk)|*.trk||", "trk", "Dravona.trk", t.dir.Path()}, path);
         }},
        {"save file",
         [](WindowFit& t) {
             std::string path;
             // A folder deep enough that its path is far wider than the panel.
             t.qtUi.ChooseSaveFile({"GPX (*.gpx)|*.gpx||", "gpx", "Dravona.gpx", t.deepFolder}, path);
         }},
    };
    // A folder full enough to scroll, with a long name in it.
    for (int i = 0; i < 30; ++i)
        std::ofstream(dir.File("drive-" + std::to_string(i) + ".trk")) << "x";
    // Wider than the panel, so the list must keep it inside its viewport and not push the window
    // wider.
    std::ofstream(dir.File("a-drive-with-a-name-far-longer-than-any-panel-is-wide.trk")) << "x";
    std::filesystem::create_directory(dir.File("older"));
    // Set before the loop below, since the save file entry reads it from the fixture.
    deepFolder = dir.File("drives-kept-from-the-summer-holiday/the-long-way-round-by-the-coast");
    std::filesystem::create_directories(deepFolder);
    for (const auto& w : kWindows)
        Check(w.name, [this, &w] { w.run(*this); });
    // These windows come ready made and not yet shown from MakeWindowPicture, so they are run from
    // here and not from the table.
    for (const char* name : {"gps-setup", "colour-setup", "displays"}) {
        std::unique_ptr<QDialog> window = MakeWindowPicture(name, pictures);
        ASSERT_NE(window, nullptr) << name;
        // The flags are passed again because setParent without them would turn the dialog into a
        // plain child inside the host. The unique_ptr still owns the window and deletes it at the
        // end of each pass, before the host goes.
        window->setParent(&host, window->windowFlags());
        Check(name, [&window] { window->exec(); });
    }
}

// The file window lists the folders and the files of its kind, moves into
// a folder and out, and names the file to save with the default extension.
TEST_F(WindowFit, FilePickerListsTheKindAndWalksFolders)
{
    std::filesystem::create_directory(dir.File("older"));
    // One file of another kind and one inside the folder: neither may appear in the first list.
    for (const char* name : {"b.trk", "A.trk", "notes.txt", "older/c.trk"})
        std::ofstream(dir.File(name)) << "x";
    const platform::FileWindowRequest request{"Trak (*.trk)|*.trk||", "trk", "Dravona.trk", dir.Path()};

    platform::FilePicker open(request, platform::FilePicker::Mode::Open, &host);
    // The way up comes first, then folders marked with a slash, then the matching files in order
    // of name. notes.txt is left out.
    EXPECT_EQ(open.Rows(), (QStringList{"..", "older/", "A.trk", "b.trk"}));
    open.OpenFolder(QString::fromStdString(dir.File("older")));
    EXPECT_EQ(open.Rows(), (QStringList{"..", "c.trk"}));
    // The picker owns the list. Its signal is emitted directly, so no mouse event or visible
    // window is needed.
    auto* list = open.findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    // Tapping ".." goes back up, as a finger would.
    emit list->itemClicked(list->item(0));
    EXPECT_EQ(open.Folder().toStdString(), std::filesystem::path(dir.Path()).lexically_normal().string());
    // Rows count from 0, so after .., older/ and A.trk row 3 is b.trk.
    list->setCurrentRow(3);
    open.Finish();
    EXPECT_EQ(open.result(), QDialog::Accepted);
    EXPECT_EQ(open.ChosenPath().toStdString(), dir.File("b.trk"));

    platform::FilePicker save({"GPX (*.gpx)|*.gpx||", "gpx", "Dravona.gpx", dir.Path()},
                              platform::FilePicker::Mode::Save, &host);
    EXPECT_EQ(save.Rows(), (QStringList{"..", "older/"})) << "no .trk or .txt in a GPX window";
    auto* name = save.findChild<QLineEdit*>();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "Dravona.gpx");
    // Typed without an extension; the request's gpx is added, giving evening drive.gpx in the
    // folder shown.
    name->setText("evening drive");
    save.Finish();
    EXPECT_EQ(save.ChosenPath().toStdString(), dir.File("evening drive.gpx"));

    // However long the folder's path, the window keeps the width it is given.
    const std::string deep = dir.File("drives-kept-from-the-summer-holiday-by-the-long-way-round-along-the-coast");
    std::filesystem::create_directory(deep);
    platform::FilePicker far({"GPX (*.gpx)|*.gpx||", "gpx", "Dravona.gpx", deep}, platform::FilePicker::Mode::Save,
                             &host);
    // The size is worked out from the screen, so the same test holds on either panel.
    const QSize given = platform::FilePickerSize(Screen().size());
    far.resize(given);
    far.show();
    // Qt enlarges a window on show when its layout needs more than it was given. A label demanding
    // the full width of the path would show up here as a larger size.
    EXPECT_EQ(far.size(), given);
    far.hide();

    // The filter alternates labels and patterns between bars and ends with two bars. The second
    // and fourth parts, *.trk and *.*, are the patterns.
    EXPECT_EQ(platform::PatternsOfDeviceFilter("Trak (*.trk)|*.trk|All (*.*)|*.*||"), (QStringList{"*.trk", "*.*"}));
    // No filter gives an empty list, not a list holding one empty pattern.
    EXPECT_EQ(platform::PatternsOfDeviceFilter(""), QStringList{});
}

TEST(PlaceInside, CentresOnTheParentThenPullsInside)
{
    // First case below: (240 - 100) / 2 = 70 across and (320 - 100) / 2 = 110 down. Second: (50 -
    // 200) / 2 = -75 both ways, which is pulled to 0.
    const QRect area(0, 0, 240, 320);
    EXPECT_EQ(platform::PlaceInside({100, 100}, area, area), QRect(70, 110, 100, 100));
    // Centred on a parent at the corner, it would hang off the top left.
    EXPECT_EQ(platform::PlaceInside({200, 200}, QRect(0, 0, 50, 50), area), QRect(0, 0, 200, 200));
    // Larger than the area, its top left stays on the screen.
    EXPECT_EQ(platform::PlaceInside({624, 412}, area, area).topLeft(), QPoint(0, 0));
    // Centred on a parent of its own size the window would stay at 700, 400. Across, 700 + 100
    // just meets the edge at 800; down, 400 + 100 passes 480 by 20, so only the top moves, to 380.
    EXPECT_EQ(platform::PlaceInside({100, 100}, QRect(700, 400, 100, 100), QRect(0, 0, 800, 480)),
              QRect(700, 380, 100, 100));
}

}  // namespace
