// The home screen's way into the GPS Setup, Colour Setup and Displays windows:
// its Configuration items and its offer to search when the port fails.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <functional>
#include <mutex>
#include <vector>

#include "gps/GpsInterface.h"
#include "gps/GpsMessages.h"
#include "gps/ui/GpsSetupDlg.h"
#include "home/ui/HomeDlg.h"
#include "platform/qt/QtMenuBar.h"
#include "resources/CommandIds.h"
#include "settings/ColourSet.h"
#include "settings/Settings.h"
#include "support/MemoryRegistry.h"
#include "support/QtApp.h"
#include "support/ScriptedUi.h"

namespace {

using platform::RegistryRoot;

// Fixture whose worker thread records the messages it receives and answers none of them, so a test
// that needs the receiver's reply posts it to the window itself. The order of the fields matters:
// settings is built from day and night, and gps from noPorts, settings and windows, so those stand
// before them.
class HomeConfiguration : public ::testing::Test {
protected:
    HomeConfiguration() : settings(day, night), gps(noPorts, settings, windows)
    {
        testsupport::QtApp();
        // The key must exist before a home screen runs; without it Run() ends with kFailed.
        registry.SetText(RegistryRoot::CurrentUser, kUserKey, "Version", "0.1");
        settings.m_port = 2;
        settings.m_baud = 4800;
        worker.Start([this](platform::MessageQueue& q) {
            for (;;) {
                platform::Message m;
                // The range 0 to ~0u takes a message of any id, so TM_QUIT is recorded like the
                // others before it ends the thread.
                if (!q.PeekRemove(0, ~0u, m)) {
                    q.WaitForMessage(std::chrono::milliseconds(50));
                    continue;
                }
                // Tests read posted from their own thread through WasPosted while this one may be
                // appending.
                std::lock_guard lock(mutex);
                posted.push_back(m);
                if (m.id == TM_QUIT)
                    return 1;
            }
        });
    }
    ~HomeConfiguration() override
    {
        // The loop returns on TM_QUIT alone, so Join() would wait forever without this post.
        // Joining here, in the destructor's body, also ends the thread before posted and mutex are
        // destroyed.
        worker.Post(TM_QUIT);
        worker.Join();
    }

    int RunWith(CHomeDlg& home, const std::function<void()>& script)
    {
        // Queued before Run(), so the script starts inside the modal loop. An ASSERT that fails in
        // the script leaves just the script, and the screen is still closed below. A result of 99
        // means that nothing in the script had closed it.
        QTimer::singleShot(0, &home, [script, &home] {
            script();
            if (home.isVisible())
                home.done(99);
        });
        return home.Run();
    }

    // Runs `inside` once a window the home screen opens is up.
    static void WhenOpened(CHomeDlg& home, const std::function<void(QWidget*)>& inside)
    {
        // A timer is needed because the call that opens a modal window does not return until that
        // window closes; the ticks arrive in the window's own event loop.
        auto* poll = new QTimer(&home);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, &home, inside] {
            QWidget* top = QApplication::activeModalWidget();
            if (top == nullptr || top == &home)
                return;
            // Stopped first, so that events processed by inside() cannot start it a second time.
            // deleteLater() rather than delete, because this lambda and its captured inside belong
            // to the timer's connection and are still in use.
            poll->stop();
            poll->deleteLater();
            inside(top);
        });
        poll->start(10);
    }

    static QAction* Item(CHomeDlg& home, int command)
    {
        // An action without data reads as 0, so command must not be 0.
        for (QAction* action : home.findChildren<QAction*>()) {
            if (action->data().toInt() == command)
                return action;
        }
        return nullptr;
    }

    bool WasPosted(unsigned id, platform::LParam lParam)
    {
        std::lock_guard lock(mutex);
        for (const auto& m : posted) {
            if (m.id == id && m.lParam == lParam)
                return true;
        }
        return false;
    }

    CColourSet day;
    CColourSet night;
    CSettings settings;
    testsupport::MemoryRegistry registry;
    testsupport::ScriptedUi ui;
    platform::WindowTable windows;
    platform::NoSerialPorts noPorts;
    CGpsInterface gps;
    platform::WorkerThread worker;
    std::mutex mutex;
    std::vector<platform::Message> posted;
    HomeContext context{settings, registry, ui, windows, &gps, &noPorts};
};

TEST_F(HomeConfiguration, AcceptedOfferSearchesInTheGpsSetupWindow)
{
    CHomeDlg home(context);
    home.m_pGpsThread = &worker;
    home.m_reason = kPauseStart;
    ui.QueueAnswer(platform::MessageResult::Ok);
    bool searching = false;
    RunWith(home, [&] {
        // Set up before the failure is processed: handling WM_GPS_FAIL shows the offer, takes the
        // queued Ok and opens the setup window, all within processEvents() below.
        WhenOpened(home, [&](QWidget* top) {
            auto* setup = dynamic_cast<CGpsSetupDlg*>(top);
            ASSERT_NE(setup, nullptr);
            searching = setup->m_autoDetecting;
            // The worker's answer, as it comes after a successful search.
            settings.m_port = 4;
            windows.Post(setup->Handle(), WM_GPS_FOUND, 1, 0);
            // The posted WM_GPS_FOUND is handled later by the event loop, so OK has to wait until
            // m_autoDetecting clears.
            auto* poll = new QTimer(setup);
            QObject::connect(poll, &QTimer::timeout, setup, [setup] {
                if (!setup->m_autoDetecting)
                    setup->PressOk();
            });
            poll->start(10);
        });
        windows.Post(home.Handle(), WM_GPS_FAIL, 0, 0);
        QCoreApplication::processEvents();
        EXPECT_FALSE(home.GpsNotFound()) << "the window saw a receiver";
    });
    EXPECT_TRUE(searching);
    EXPECT_TRUE(WasPosted(TM_REGISTER, 1)) << "the search starts with the window's registration";
    ASSERT_EQ(ui.Messages().size(), 2u);
    // Message 0 is the offer to search. COM4 comes from the port set inside the window, 4800 from
    // the fixture.
    EXPECT_EQ(ui.Messages()[1].text, "GPS data recieved\nCOM4, Baud 4800.");
    EXPECT_EQ(registry.QueryText(RegistryRoot::CurrentUser, kUserKey, "Port").value_or(""), "COM4");
}

TEST_F(HomeConfiguration, ItemsOpenTheirWindows)
{
    const struct {
        int command;
        const char* title;
    } items[] = {{kCmdGps, "GPS Setup"}, {kCmdColours, "Colour Setup"}, {kCmdDisplay, "Displays"}};
    for (const auto& item : items) {
        CHomeDlg home(context);
        home.m_pGpsThread = &worker;
        home.m_reason = kPauseUser;
        QString opened;
        RunWith(home, [&] {
            QAction* action = Item(home, item.command);
            ASSERT_NE(action, nullptr);
            ASSERT_TRUE(action->isEnabled());
            WhenOpened(home, [&](QWidget* top) {
                ASSERT_NE(top, nullptr);
                // Copied out because the title is compared after the window has closed.
                opened = top->windowTitle();
                static_cast<QDialog*>(top)->done(QDialog::Accepted);
            });
            action->trigger();
        });
        EXPECT_EQ(opened.toStdString(), item.title);
    }
}

TEST_F(HomeConfiguration, GpsItemNeedsTheReceiverLink)
{
    // Without the last two members, the GPS interface and the port opener, the item is present but
    // disabled.
    HomeContext bare{settings, registry, ui, windows};
    CHomeDlg home(bare);
    home.m_pGpsThread = &worker;
    RunWith(home, [&] { EXPECT_FALSE(Item(home, kCmdGps)->isEnabled()); });
}

TEST_F(HomeConfiguration, LostRegistryKeyInTheGpsWindowEndsTheProgram)
{
    CHomeDlg home(context);
    home.m_pGpsThread = &worker;
    const int result = RunWith(home, [&] {
        WhenOpened(home, [&](QWidget* top) {
            auto* setup = dynamic_cast<CGpsSetupDlg*>(top);
            ASSERT_NE(setup, nullptr);
            registry.RemoveKey(RegistryRoot::CurrentUser, kUserKey);
            setup->MenuBar()->Choose(kCmdCom1);
        });
        Item(home, kCmdGps)->trigger();
    });
    // kFailed rather than 99 shows that the failure in the setup window closed the home screen
    // too, before RunWith could.
    EXPECT_EQ(result, CHomeDlg::kFailed);
    ASSERT_FALSE(ui.Messages().empty());
    EXPECT_EQ(ui.Messages().back().caption, "Failure");
}

}  // namespace
