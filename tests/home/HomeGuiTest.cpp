#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>

#include <string>

#include "gps/GpsInterface.h"
#include "gps/GpsMessages.h"
#include "home/ui/HomeDlg.h"
#include "platform/qt/ModalWindows.h"
#include "platform/qt/QtUi.h"
#include "settings/ColourSet.h"
#include "settings/Settings.h"
#include "support/FakeSerialPort.h"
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
        worker.Start([](platform::MessageQueue& q) {
            platform::Message m;
            while (!q.PeekRemove(TM_QUIT, TM_QUIT, m))
                q.WaitForMessage(std::chrono::milliseconds(50));
            return 1;
        });
    }
    ~HomeScreen() override
    {
        worker.Post(TM_QUIT);
        worker.Join();
    }

    // Runs the screen; script runs inside its modal loop.
    int RunWith(CHomeDlg& home, std::function<void()> script)
    {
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
        QCoreApplication::processEvents();
        EXPECT_FALSE(home.GpsNotFound());
        home.PressMainScreens();
    });
    EXPECT_EQ(result, CHomeDlg::kMainScreens);
    EXPECT_TRUE(ui.Messages().empty());
}

// The buttons are painted by the screen itself (no style sheet, whose
// machinery would stay loaded for the whole drive): each its colour inside a
// raised grey edge, "Main Screens" dark green until a receiver is found and
// bright green after; the Configuration bar blue with a white caption.
TEST_F(HomeScreen, ButtonsShowTheirColoursInsideARaisedEdge)
{
    CHomeDlg home(context);
    home.m_pGpsThread = &worker;
    home.m_reason = kPauseStart;
    RunWith(home, [&] {
        const auto pixel = [&](int x, int y) { return QColor(home.grab().toImage().pixel(x, y)); };
        const QColor lit(192, 192, 192), shaded(128, 128, 128);
        // "Main Screens" spans 12..116 x 193..258, "Exit" 123..227 x 193..258.
        const struct {
            int left;
            const char* name;
        } buttons[] = {{12, "Main Screens"}, {123, "Exit"}};
        for (const auto& b : buttons) {
            SCOPED_TRACE(b.name);
            EXPECT_EQ(pixel(b.left + 50, 193), lit) << "top edge";
            EXPECT_EQ(pixel(b.left + 1, 230), lit) << "left edge";
            EXPECT_EQ(pixel(b.left + 50, 258), shaded) << "bottom edge";
            EXPECT_EQ(pixel(b.left + 103, 230), shaded) << "right edge";
            const QImage face = home.grab(QRect(b.left + 2, 195, 101, 62)).toImage();
            int black = 0;
            for (int y = 0; y < face.height(); ++y)
                for (int x = 0; x < face.width(); ++x)
                    black += QColor(face.pixel(x, y)) == QColor(Qt::black);
            EXPECT_GT(black, 40) << "the caption is written in black";
        }
        EXPECT_EQ(pixel(16, 197), QColor(0, 160, 0)) << "not found yet";
        EXPECT_EQ(pixel(127, 197), QColor(255, 0, 0));
        EXPECT_TRUE(windows.Post(home.Handle(), WM_GPS_FOUND, 0, 0));
        QCoreApplication::processEvents();
        EXPECT_EQ(pixel(16, 197), QColor(0, 255, 0)) << "found";

        const QImage bar = home.grab(QRect(0, 294, 240, 26)).toImage();
        int light = 0, blue = 0;
        for (int y = 0; y < bar.height(); ++y)
            for (int x = 0; x < bar.width(); ++x) {
                const QColor c(bar.pixel(x, y));
                light += c.red() > 160 && c.green() > 160;  // white, or white smoothed into the blue
                blue += c == QColor(0, 0, 255);
            }
        EXPECT_GT(blue, 240 * 26 * 3 / 4);
        EXPECT_GT(light, 40) << "the Configuration caption";
        for (const QWidget* w : home.findChildren<QWidget*>())
            EXPECT_TRUE(w->styleSheet().isEmpty()) << w->metaObject()->className();
        EXPECT_TRUE(qApp->styleSheet().isEmpty());
    });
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
    EXPECT_EQ(home.Run(), CHomeDlg::kFailed);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].caption, "Failure");
}

// Runs the event loop until done() holds or the limit passes.
template <typename Done>
bool ProcessUntil(Done done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// After "GPS Data Lost." the worker keeps reading: once a sentence arrives
// again (WM_GPS_RMC_SEEN to the registered screen) the main screens open.
TEST_F(HomeScreen, DataFlowingAgainAfterALossOpensTheWay)
{
    CHomeDlg home(context);
    home.m_pGpsThread = &worker;
    home.m_reason = kPauseDataLost;
    const int result = RunWith(home, [&] {
        home.PressMainScreens();
        EXPECT_TRUE(home.isVisible()) << "refused while nothing arrives";
        EXPECT_TRUE(windows.Post(home.Handle(), WM_GPS_RMC_SEEN, 0, 0));
        QCoreApplication::processEvents();
        EXPECT_FALSE(home.GpsNotFound());
        home.PressMainScreens();
    });
    EXPECT_EQ(result, CHomeDlg::kMainScreens);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "GPS not found yet.");
}

// With --main-screens the screens come back by themselves.
TEST_F(HomeScreen, DataFlowingAgainReturnsByItselfWhenAskedTo)
{
    CHomeDlg home(context);
    home.m_pGpsThread = &worker;
    home.m_reason = kPauseDataLost;
    home.m_enterOnFound = true;
    const int result = RunWith(home, [&] {
        EXPECT_TRUE(windows.Post(home.Handle(), WM_GPS_RMC_SEEN, 0, 0));
        QCoreApplication::processEvents();
    });
    EXPECT_EQ(result, CHomeDlg::kMainScreens);
    EXPECT_TRUE(ui.Messages().empty());
}

// "Unable to find GPS data" as a real box that nobody taps: the receiver is
// found meanwhile (the worker kept trying the port), and the box goes away by
// itself, the main screens coming as asked.
TEST_F(HomeScreen, UnableToFindBoxGoesAwayWhenTheReceiverIsFound)
{
    platform::QtUi boxes;
    HomeContext withBoxes{settings, registry, boxes, windows};
    CHomeDlg home(withBoxes);
    home.m_pGpsThread = &worker;
    home.m_reason = kPauseStart;
    home.m_enterOnFound = true;
    // Only the test taps, and only so that it cannot hang.
    bool tapped = false;
    QTimer::singleShot(8000, &home, [&] {
        tapped = true;
        platform::CloseModalWindowsAbove(&home);
    });
    const int result = RunWith(home, [&] {
        EXPECT_TRUE(windows.Post(home.Handle(), WM_GPS_FAIL, 0, 0));
        QTimer::singleShot(500, &home, [&] { windows.Post(home.Handle(), WM_GPS_FOUND, 0, 0); });
        ProcessUntil([&] { return !home.isVisible(); }, 10000);
    });
    EXPECT_FALSE(tapped) << "the box waited for a tap";
    EXPECT_EQ(result, CHomeDlg::kMainScreens);
}

// Escape and the window's close button are "Main Screens", not "Exit".
TEST_F(HomeScreen, EscapeAndCloseAreMainScreensWithItsCheck)
{
    for (const bool found : {false, true}) {
        for (const bool byKey : {true, false}) {
            SCOPED_TRACE(std::string(found ? "found" : "not found") + (byKey ? ", Escape" : ", close"));
            ui.Clear();
            CHomeDlg home(context);
            home.m_pGpsThread = &worker;
            home.m_reason = found ? kPauseUser : kPauseStart;
            const int result = RunWith(home, [&] {
                if (byKey) {
                    // Escape reaches a dialog as reject(); a synthetic key event
                    // here would make Qt's lazily created keyboard outlive the
                    // test's application at exit.
                    static_cast<QDialog&>(home).reject();
                } else {
                    home.close();
                }
                QCoreApplication::processEvents();
                EXPECT_EQ(home.isVisible(), !found);
            });
            if (found) {
                EXPECT_EQ(result, CHomeDlg::kMainScreens);
                EXPECT_TRUE(ui.Messages().empty());
            } else {
                EXPECT_EQ(result, 99) << "stays on the home screen";
                ASSERT_EQ(ui.Messages().size(), 1u);
                EXPECT_EQ(ui.Messages()[0].text, "GPS not found yet.");
            }
        }
    }
}

// A read-only or full disk: the box says what failed and the screen carries on.
TEST_F(HomeScreen, FailedPortWriteIsReportedAndTheScreenCarriesOn)
{
    registry.FailWrites(true);
    CHomeDlg home(context);
    home.m_pGpsThread = &worker;
    home.m_reason = kPauseUser;
    EXPECT_EQ(RunWith(home, [&] { home.PressMainScreens(); }), CHomeDlg::kMainScreens);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "Unable to save the GPS port and baud rate in the registry.");
    EXPECT_EQ(ui.Messages()[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_NE(ui.Messages()[0].caption, "Failure");
}

// While a replay stands in for the receiver, its port never reaches the registry.
TEST_F(HomeScreen, ReplayPortStaysOutOfTheRegistry)
{
    const int writesBefore = registry.WriteCount();
    HomeContext replay = context;
    replay.keepPortInRegistry = false;
    CHomeDlg home(replay);
    home.m_pGpsThread = &worker;
    home.m_reason = kPauseUser;
    EXPECT_EQ(RunWith(home, [&] { home.PressExit(); }), CHomeDlg::kExit);
    EXPECT_EQ(registry.WriteCount(), writesBefore);
    EXPECT_FALSE(registry.QueryText(RegistryRoot::CurrentUser, kUserKey, "Port").has_value());
}

// A fresh install names no port and no rate: OK in the "Unable to find GPS
// data" box searches every port and rate, and the receiver it finds is kept.
TEST_F(HomeScreen, OkAfterAFailedOpenSearchesAndKeepsWhatItFinds)
{
    worker.Post(TM_QUIT);
    worker.Join();
    settings.m_port = 0;
    settings.m_baud = 0;
    settings.m_txOn = false;
    testsupport::FakeSerialOpener ports;
    ports.AddPort(1);
    ports.AddPort(6);
    ports.Script(6, 38400, "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n");
    CGpsInterface gps(ports, settings, windows);
    ASSERT_TRUE(worker.Start([&gps](platform::MessageQueue& q) { return gps.RunWorker(q); }));

    CHomeDlg home(context);
    home.m_pGpsThread = &worker;
    home.m_reason = kPauseStart;
    ui.QueueAnswer(platform::MessageResult::Ok);
    const int result = RunWith(home, [&] {
        EXPECT_TRUE(windows.Post(home.Handle(), WM_GPS_FAIL, 0, 0));
        EXPECT_TRUE(ProcessUntil([&] { return !home.GpsNotFound(); }, 20000)) << "the search found nothing";
        home.PressMainScreens();
    });
    EXPECT_EQ(result, CHomeDlg::kMainScreens);
    EXPECT_EQ(settings.m_port.load(), 6);
    EXPECT_EQ(settings.m_baud.load(), 38400);
    EXPECT_EQ(registry.QueryText(RegistryRoot::CurrentUser, kUserKey, "Port").value_or(""), "COM6");
    EXPECT_EQ(registry.QueryNumber(RegistryRoot::CurrentUser, kUserKey, "Baud").value_or(0), 38400u);
    ASSERT_EQ(ui.Messages().size(), 1u) << "only the offer; nothing refused afterwards";
    EXPECT_EQ(ui.Messages()[0].text,
              "Unable to find GPS data\nCOM0, Baud 0.\n\nPlease ensure Bluetooth is bound and running.\n\n"
              "Press OK to Auto-detect GPS.");
    worker.Post(TM_QUIT);
    worker.Join();
}

}  // namespace
