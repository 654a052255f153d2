/*
 * Runs the home screen in its real modal loop and checks when it lets the user on to the main
 * screens. The reason it was opened for decides whether the receiver counts as found, and messages
 * posted to its window handle change that while it runs. Each test sets the thread and the reason
 * before running the screen, and does its work in a script called from inside the loop.
 */
#include <gtest/gtest.h>

#include <QTimer>

#include "app/ColourSet.h"
#include "app/Settings.h"
#include "app/ui/HomeDlg.h"
#include "gps/GpsMessages.h"
#include "support/MemoryRegistry.h"
#include "support/QtApp.h"
#include "support/ScriptedUi.h"

namespace {

using platform::RegistryRoot;

class HomeScreen : public ::testing::Test {
protected:
    HomeScreen() : settings(day, night)
    {
        testsupport::QtApp();
        registry.SetText(RegistryRoot::CurrentUser, kUserKey, "Version", "0.1");
        registry.SetText(RegistryRoot::CurrentUser, kUserKey, "Date", "16/12/26");
        settings.m_port = 3;
        settings.m_baud = 9600;
        // The worker only waits for TM_QUIT, looking again at least every 50 ms, so the screen has
        // a live thread that sends it nothing.
        worker.Start([](platform::MessageQueue& q) {
            platform::Message m;
            while (!q.PeekRemove(TM_QUIT, TM_QUIT, m))
                q.WaitForMessage(std::chrono::milliseconds(50));
            return 1;
        });
    }
    // The thread is ended here, before any member it could use is destroyed.
    ~HomeScreen() override
    {
        worker.Post(TM_QUIT);
        worker.Join();
    }

    // Runs the screen; script runs inside its modal loop.
    int RunWith(CHomeDlg& home, std::function<void()> script)
    {
        // A zero timer fires once the modal loop handles events, so the script sees the screen
        // running. If the script leaves it open it is closed with 99, so that result means nothing
        // in the script ended the screen.
        QTimer::singleShot(0, &home, [script, &home] {
            script();
            if (home.isVisible())
                home.done(99);
        });
        return home.Run();
    }

    CColourSet day;
    CColourSet night;
    CSettings settings;
    testsupport::MemoryRegistry registry;
    testsupport::ScriptedUi ui;
    platform::WindowTable windows;
    platform::WorkerThread worker;
    // Holds the members above it and so comes after them.
    HomeContext context{settings, registry, ui, windows};
};

TEST_F(HomeScreen, RefusesTheMainScreensUntilAReceiverIsFound)
{
    CHomeDlg home(context);
    home.m_pGpsThread = &worker;
    home.m_reason = kPauseStart;
    const int result = RunWith(home, [&] {
        home.PressMainScreens();
        EXPECT_TRUE(home.isVisible()) << "refused";
    });
    EXPECT_EQ(result, 99);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "GPS not found yet.");
    EXPECT_EQ(ui.Messages()[0].caption, "Dravona");
    EXPECT_EQ(ui.Messages()[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(home.VersionText(), "Version 0.1");
    EXPECT_EQ(home.ReleaseText(), "Release 16/12/26");
    // Running the screen also writes the port to the registry, number 3 as the text COM3.
    EXPECT_EQ(registry.QueryText(RegistryRoot::CurrentUser, kUserKey, "Port").value_or(""), "COM3");
    EXPECT_EQ(registry.QueryNumber(RegistryRoot::CurrentUser, kUserKey, "Baud").value_or(0), 9600u);
}

TEST_F(HomeScreen, FoundReceiverOpensTheWay)
{
    CHomeDlg home(context);
    home.m_pGpsThread = &worker;
    home.m_reason = kPauseDataLost;
    const int result = RunWith(home, [&] {
        EXPECT_TRUE(home.GpsNotFound()) << "kept after lost data";
        // The event arrives as the worker would post it, through the window table.
        EXPECT_TRUE(windows.Post(home.Handle(), WM_GPS_FOUND, 0, 0));
        // Posting only queues the message. It has to be delivered before the state is checked.
        QCoreApplication::processEvents();
        EXPECT_FALSE(home.GpsNotFound());
        home.PressMainScreens();
    });
    EXPECT_EQ(result, CHomeDlg::kMainScreens);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(HomeScreen, UserReturnIsAlreadyFoundAndExitEnds)
{
    CHomeDlg home(context);
    home.m_pGpsThread = &worker;
    home.m_reason = kPauseUser;
    EXPECT_EQ(RunWith(home, [&] {
                  EXPECT_FALSE(home.GpsNotFound());
                  home.PressExit();
              }),
              CHomeDlg::kExit);
}

TEST_F(HomeScreen, FailedPortOffersAutoDetect)
{
    CHomeDlg home(context);
    home.m_pGpsThread = &worker;
    home.m_reason = kPauseStart;
    // Queued before the run, because the failure message asks its question while the script is
    // being carried out.
    ui.QueueAnswer(platform::MessageResult::Cancel);
    RunWith(home, [&] {
        EXPECT_TRUE(windows.Post(home.Handle(), WM_GPS_FAIL, 0, 0));
        QCoreApplication::processEvents();
    });
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text,
              "Unable to find GPS data\nCOM3, Baud 9600.\n\nPlease ensure Bluetooth is bound and running.\n\n"
              "Press OK to Auto-detect GPS.");
    EXPECT_EQ(ui.Messages()[0].buttons, platform::MessageButtons::OkCancel);
    EXPECT_TRUE(home.GpsNotFound()) << "Cancel leaves the user where they were";
}

TEST_F(HomeScreen, MissingUserKeyFailsWithOneBox)
{
    testsupport::MemoryRegistry empty;
    HomeContext bare{settings, empty, ui, windows};
    CHomeDlg home(bare);
    // Run is called without a script, since it is expected to return by itself before any modal
    // loop.
    EXPECT_EQ(home.Run(), CHomeDlg::kFailed);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].caption, "Failure");
}

}  // namespace
