/*
 * Runs the home screen with and without a navigation context and checks that the Trak and Trips
 * items are enabled, and open their windows, just when the context is given. Both tests go through
 * one template that takes the window type, the command id and the expected title. Each pass queues
 * a script before Run(), which triggers the item inside the modal loop and then closes the screen,
 * while a ModalAnswer prepared beforehand checks the title and accepts the window.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTimer>

#include "alarms/AlarmList.h"
#include "home/ui/HomeDlg.h"
#include "logbook/ui/TripsDlg.h"
#include "navigation/RouteList.h"
#include "navigation/TrakStore.h"
#include "navigation/WaypointList.h"
#include "navigation/ui/NavigationContext.h"
#include "navigation/ui/TrakDlg.h"
#include "resources/CommandIds.h"
#include "settings/ColourSet.h"
#include "settings/Settings.h"
#include "support/MemoryRegistry.h"
#include "support/ModalAnswer.h"
#include "support/QtApp.h"
#include "support/ScriptedUi.h"
#include "support/TestPaths.h"

namespace {

// Looks through the menus' own actions and returns nullptr when none carries the command.
QAction* ConfigurationItem(const CHomeDlg& home, int command)
{
    for (QMenu* menu : home.findChildren<QMenu*>())
        for (QAction* action : menu->actions())
            if (action->data().toInt() == command)
                return action;
    return nullptr;
}

// The item is there and opens its window only when the lists are given.
template <typename Window>
void ItemOpensItsWindowWhenTheListsAreGiven(int command, const char* title)
{
    testsupport::QtApp();
    CColourSet day, night;
    CSettings settings(day, night);
    testsupport::MemoryRegistry registry;
    registry.SetText(platform::RegistryRoot::CurrentUser, kUserKey, "Version", "0.1");
    testsupport::ScratchDir installDir;
    registry.SetText(platform::RegistryRoot::LocalMachine, kMachineKey, "InstallDir", installDir.Path());
    testsupport::ScriptedUi ui;
    platform::WindowTable windows;
    CTrakStore present, old;
    CWaypointList waypoints;
    CRouteList route;
    CAlarmList alarms;
    const NavigationContext navigation{settings, ui, present, old, waypoints, route, alarms};

    // The cast gives both entries one type, which the braced list needs to be deduced.
    for (const NavigationContext* lists : {static_cast<const NavigationContext*>(nullptr), &navigation}) {
        HomeContext context{settings, registry, ui, windows};
        context.navigation = lists;
        CHomeDlg home(context);
        testsupport::ModalAnswer<Window> opened([title](Window& window) {
            EXPECT_EQ(window.windowTitle(), title);
            window.accept();
        });
        bool enabled = false;
        QTimer::singleShot(0, &home, [&] {
            QAction* item = ConfigurationItem(home, command);
            ASSERT_NE(item, nullptr);
            enabled = item->isEnabled();
            item->trigger();
            // Reached after the opened window has been accepted, since trigger() returns when that
            // window closes.
            home.done(99);
        });
        home.Run();
        EXPECT_EQ(enabled, lists != nullptr);
        // The item is triggered in both passes, so the 0 shows that a disabled item opens nothing.
        EXPECT_EQ(opened.Answered(), lists != nullptr ? 1 : 0);
    }
}

TEST(HomeTrak, TheTrakItemOpensTheTrakWindowWhenTheListsAreGiven)
{
    ItemOpensItsWindowWhenTheListsAreGiven<CTrakDlg>(kCmdTrak, "Trak");
}

TEST(HomeTrak, TheTripsItemOpensTheLogbookOfTheInstallation)
{
    ItemOpensItsWindowWhenTheListsAreGiven<CTripsDlg>(kCmdTrips, "Trips");
}

}  // namespace
