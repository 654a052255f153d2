// The GPS Setup window against the real GPS worker over pseudo-terminals (the
// lamps, the search, a port choice) and against a worker that only records
// what it is told (the states that keep the window open).
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "settings/ColourSet.h"
#include "settings/Settings.h"
#include "gps/GpsInterface.h"
#include "gps/GpsMessages.h"
#include "gps/NmeaChecksum.h"
#include "gps/ui/GpsSetupDlg.h"
#include "platform/WorkerThread.h"
#include "platform/posix/TermiosSerial.h"
#include "platform/qt/QtMenuBar.h"
#include "resources/CommandIds.h"
#include "support/MemoryRegistry.h"
#include "support/PtyLine.h"
#include "support/RecordingWindow.h"
#include "support/QtApp.h"
#include "support/ScriptedUi.h"
#include "support/TestPaths.h"

namespace {

using namespace std::chrono_literals;
using platform::MessageIcon;
using platform::RegistryRoot;
using Lamp = CGpsSetupDlg::Lamp;

// Two sentences of one satellite list: the third field, 07, is the total in view, with four
// satellites described in the first part and three in the second. That total is the 7 in the
// status text the void epoch brings up.
const std::string kGsv = NmeaSentence("GPGSV,2,1,07,07,79,048,42,02,51,062,43,26,36,256,42,27,27,138,42") +
                         NmeaSentence("GPGSV,2,2,07,09,23,313,42,04,19,159,41,15,12,041,42");
// The RMC comes last and has status A. The lamp test traces its fields to the screen: 123519
// becomes 12:35:19, 230394 becomes 23/03/94 and 4807.0380 becomes 48 07.0380N.
const std::string kValidEpoch =
    NmeaSentence("GPGGA,123519,4807.0380,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,") + kGsv +
    NmeaSentence("GPRMC,123519,A,4807.0380,N,01131.0000,E,022.4,084.4,230394,003.1,W");
// One second later than the valid epoch, with status V and empty position fields and no GGA. Time
// and date are still filled in, so the window can show them without a lock.
const std::string kVoidEpoch = kGsv + NmeaSentence("GPRMC,123520,V,,,,,,,230394,,");

// A printf format taking the port and then the baud rate. The finished text is compared whole with
// what the window shows, so a change of spelling, line break or punctuation here makes the count
// of matches zero.
const char* const kFoundText = "GPS data recieved\nCOM%d, Baud %d.";
const char* const kFailText = "Unable to Auto-detect GPS.\n\nManual selection of GPS setup may be possible.";

// Lets the window's events and timers run until the condition holds; false
// when it did not within the time (generous: the machine may be busy).
bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 15s)
{
    // The steady clock keeps a change of the system time from shortening or stretching the wait.
    const auto end = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the deadline, so one that already holds returns true without
    // handling an event, and one that comes true in the last round still counts.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // This must run on the thread that owns the window, often nested inside its modal loop.
        // The call returns as soon as no events are left, so the short sleep after it keeps the
        // loop from spinning.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

// Found(3, 4800) ends in "COM3, Baud 4800.", the text expected when the search stops at the third
// port.
std::string Found(int port, int baud)
{
    char text[64];
    std::snprintf(text, sizeof text, kFoundText, port, baud);
    return text;
}

// A receiver on the master side of a pseudo-terminal, sending an epoch every
// 100 ms of whatever it is told to send (nothing: silence).
class Receiver {
public:
    // The thread keeps a reference to the line, so the line must outlive the receiver. The tests
    // declare the line first, which makes it go last.
    explicit Receiver(testsupport::PtyLine& pty)
        : m_thread([this, &pty] {
              while (!m_stop) {
                  std::string epoch;
                  {
                      // The text is copied under the lock and sent after the lock is released, so
                      // a slow write to the line doesn't hold up a test that is changing the
                      // epoch.
                      std::lock_guard lock(m_mutex);
                      epoch = m_epoch;
                  }
                  if (!epoch.empty())
                      pty.Send(epoch);
                  std::this_thread::sleep_for(100ms);
              }
          })
    {
    }
    ~Receiver()
    {
        // The flag must be set before the join, or the loop would never end. The thread may first
        // finish its pause, so this can take about 100 ms.
        m_stop = true;
        m_thread.join();
    }
    void Send(const std::string& epoch)
    {
        // The new text replaces the old one and goes out on the next round; an epoch already
        // copied by the thread is still sent once after this returns.
        std::lock_guard lock(m_mutex);
        m_epoch = epoch;
    }

private:
    std::mutex m_mutex;
    std::string m_epoch;
    std::atomic<bool> m_stop{false};
    // Declared last because the thread starts as soon as it is constructed and at once uses the
    // mutex, the text and the stop flag, which must exist by then.
    std::thread m_thread;
};

// Holds everything the window and the worker share. A test sets paths and settings, starts one of
// the two workers, builds the window from Context(), gives it the worker thread and then scripts
// it through RunWith.
class GpsSetup : public ::testing::Test {
protected:
    GpsSetup() : settings(day, night)
    {
        // Qt needs its application object before a widget is made, so this comes ahead of any
        // window a test builds.
        testsupport::QtApp();
        // The window stores its choices under this key and does not create it: a choice made
        // without it ends the window with failure.
        registry.CreateKey(RegistryRoot::CurrentUser, kUserKey);
        settings.m_port = 1;
        settings.m_baud = 4800;
        settings.m_txOn = false;
        // Every port names a device that is not there unless a test puts a line on it.
        for (int n = 1; n <= platform::kSerialPortCount; ++n)
            paths[static_cast<std::size_t>(n - 1)] = scratch.File("no-such-device-" + std::to_string(n));
    }
    ~GpsSetup() override
    {
        // The worker has to be stopped here and not left to member destruction: postedMutex and
        // posted are declared after it and would be destroyed while its thread could still be
        // using them.
        worker.Post(TM_QUIT);
        worker.Join();
    }

    // The real worker, with the port it was told to open.
    void StartGpsWorker()
    {
        // The order matters: the interface is built on the opener, and the thread runs the
        // interface, so both exist and the diagnostics are set before the thread starts.
        ports = std::make_unique<platform::TermiosSerialOpener>(paths);
        gps = std::make_unique<CGpsInterface>(*ports, settings, windows);
        gps->SetDiagnostics(&registry, nullptr, scratch.File("TrakDiag.txt"));
        ASSERT_TRUE(worker.Start([this](platform::MessageQueue& q) { return gps->RunWorker(q); }));
        worker.Post(TM_OPEN_PORT, platform::kNoWindow, 0);
        // The home screen takes the answer to the first open, as in the program.
        worker.Post(TM_REGISTER, home.Handle(), 0);
        // Waits for the answer to the first open, found or failed, so that it has gone to the home
        // window before a setup window registers. A port without a device is answered too, so this
        // also ends when COM1 is absent.
        ASSERT_TRUE(PumpUntil([&] { return home.Count(WM_GPS_FOUND) + home.Count(WM_GPS_FAIL) == 1; }));
    }

    // A worker that only records the thread messages it is sent.
    void StartRecordingWorker()
    {
        ports = std::make_unique<platform::TermiosSerialOpener>(paths);
        // The interface is built because Context() needs one, but its RunWorker is never called
        // here; the loop below takes the messages instead, so no port is opened and nothing is
        // answered unless the test posts it.
        gps = std::make_unique<CGpsInterface>(*ports, settings, windows);
        ASSERT_TRUE(worker.Start([this](platform::MessageQueue& q) {
            for (;;) {
                platform::Message m;
                // The range from 0 to the largest unsigned value takes messages of any id, in the
                // order the queue gives them.
                if (q.PeekRemove(0, ~0u, m)) {
                    std::lock_guard lock(postedMutex);
                    posted.push_back(m);
                    // The quit message is recorded first and then ends the loop, which lets the
                    // destructor's join return.
                    if (m.id == TM_QUIT)
                        return 1;
                } else {
                    // An empty queue is waited on for up to 50 ms, so the loop neither spins nor
                    // blocks for good.
                    q.WaitForMessage(std::chrono::milliseconds(50));
                }
            }
        }));
    }
    // Returns a copy, so a test can walk the list while the worker goes on adding to it.
    std::vector<platform::Message> Posted()
    {
        std::lock_guard lock(postedMutex);
        return posted;
    }
    // Posting and recording happen on different threads, so this waits for the message to turn up.
    // It searches the whole history, so an equal message from earlier in the test also satisfies
    // it; a missing one costs the full time limit.
    bool WasPosted(unsigned id, platform::WParam w, platform::LParam l)
    {
        return PumpUntil([&] {
            for (const platform::Message& m : Posted()) {
                if (m.id == id && m.wParam == w && m.lParam == l)
                    return true;
            }
            return false;
        });
    }

    // Call this after one of the Start methods: gps is null until then and is dereferenced here.
    GpsSetupContext Context() { return {settings, *gps, registry, ui, windows, ports.get()}; }

    // Runs the window; script runs inside its modal loop. Returns the result,
    // or 99 when the script left the window open.
    int RunWith(CGpsSetupDlg& dlg, const std::function<void()>& script)
    {
        // A timer of zero fires once the modal loop is running, so the script sees an open window.
        // A failed ASSERT leaves just the script, and the done(99) after it closes the window, so
        // the test fails instead of hanging in Run.
        QTimer::singleShot(0, &dlg, [&] {
            script();
            if (dlg.isVisible())
                dlg.done(99);
        });
        return dlg.Run();
    }

    // Counts exact matches instead of reporting the first, so a test can tell one message from the
    // same message shown twice.
    int MessagesWith(const std::string& text) const
    {
        int count = 0;
        for (const auto& m : ui.Messages())
            count += m.text == text ? 1 : 0;
        return count;
    }

    // A value that was never written reads as an empty text here and as 0 for the baud rate, which
    // is how a test checks that nothing was stored.
    std::string RegistryPort() { return registry.QueryText(RegistryRoot::CurrentUser, kUserKey, "Port").value_or(""); }
    std::uint32_t RegistryBaud() { return registry.QueryNumber(RegistryRoot::CurrentUser, kUserKey, "Baud").value_or(0); }

    testsupport::ScratchDir scratch;
    // Both colour sets stand before settings because its constructor is given them, and members
    // are built in order of declaration.
    CColourSet day;
    CColourSet night;
    CSettings settings;
    testsupport::MemoryRegistry registry;
    testsupport::ScriptedUi ui;
    // Stands before home, which is constructed with it and so is destroyed ahead of it.
    platform::WindowTable windows;
    platform::SerialPortPaths paths;
    std::unique_ptr<platform::TermiosSerialOpener> ports;
    std::unique_ptr<CGpsInterface> gps;
    testsupport::RecordingWindow home{windows};
    platform::WorkerThread worker;
    std::mutex postedMutex;
    std::vector<platform::Message> posted;
};

TEST_F(GpsSetup, LampsFollowTheReceiverFixVoidAndSilence)
{
    testsupport::PtyLine line;
    ASSERT_TRUE(line.IsOpen());
    paths[0] = line.SlavePath();
    Receiver receiver(line);
    receiver.Send(kValidEpoch);
    StartGpsWorker();

    CGpsSetupDlg dlg(Context());
    // Must be set before the window runs, since it reaches the worker through this pointer,
    // starting with its registration.
    dlg.m_pGpsThread = &worker;
    RunWith(dlg, [&] {
        EXPECT_EQ(dlg.DataLamp(), Lamp::Yellow) << "lamps start yellow";
        // The three lamps are awaited together because they need not change at the same moment.
        ASSERT_TRUE(PumpUntil([&] {
            return dlg.InterfaceLamp() == Lamp::Green && dlg.DataLamp() == Lamp::Green &&
                   dlg.LockedLamp() == Lamp::Green;
        })) << dlg.StatusText();
        EXPECT_EQ(dlg.StatusText(), " GPS Tracking.\n\n 12:35:19\n 23/03/94\n\n 48 07.0380N\n 011 31.0000E\n");
        EXPECT_EQ(dlg.PortText(), "\nPort\tCOM1 \nBaud\t4800");

        receiver.Send("");
        // Silence is noticed by the passing of time, not by a message from the receiver, so the
        // change has to be waited for.
        ASSERT_TRUE(PumpUntil([&] { return dlg.DataLamp() == Lamp::Red; }));
        EXPECT_EQ(dlg.LockedLamp(), Lamp::Green) << "the locked lamp keeps its colour";
        EXPECT_EQ(dlg.StatusText(), "\n No GPS data being received.\n");

        receiver.Send(kVoidEpoch);
        ASSERT_TRUE(PumpUntil([&] { return dlg.DataLamp() == Lamp::Green && dlg.LockedLamp() == Lamp::Red; }));
        EXPECT_EQ(dlg.StatusText(), " GPS Data Received.\n\n 12:35:20\n 23/03/94\n\n 7 Statellites in view.\n GPS not Locked.\n");
        dlg.PressOk();
    });
    EXPECT_TRUE(dlg.m_dataSeen);
    EXPECT_TRUE(ui.Messages().empty()) << ui.Messages()[0].text;
}

TEST_F(GpsSetup, RequestedSearchFindsTheReceiver)
{
    testsupport::PtyLine line;
    ASSERT_TRUE(line.IsOpen());
    // The line is on COM3 while the settings still say COM1, where there is no device, so a
    // correct answer can come only from the search.
    paths[2] = line.SlavePath();
    Receiver receiver(line);
    receiver.Send(kValidEpoch);
    StartGpsWorker();

    CGpsSetupDlg dlg(Context());
    dlg.m_pGpsThread = &worker;
    dlg.m_autoDetecting = true;  // as the home screen's offer asks
    const int result = RunWith(dlg, [&] {
        ASSERT_TRUE(PumpUntil([&] { return MessagesWith(Found(3, 4800)) == 1; }));
        EXPECT_EQ(ui.Messages().back().icon, MessageIcon::Information);
        EXPECT_EQ(RegistryPort(), "COM3");
        EXPECT_EQ(RegistryBaud(), 4800u);
        // Menu commands run from kCmdCom1, so port n is kCmdCom1 + n - 1 and COM3 is + 2. The old
        // port must lose its mark as the new one gains it.
        EXPECT_TRUE(dlg.MenuBar()->Item(kCmdCom1 + 2)->isChecked());
        EXPECT_FALSE(dlg.MenuBar()->Item(kCmdCom1)->isChecked());
        dlg.Refresh();
        EXPECT_EQ(dlg.PortText(), "\nPort\tCOM3 \nBaud\t4800");
        // The line about the search has to be gone: while a search is marked as running, OK is
        // refused and the window stays open.
        EXPECT_EQ(dlg.StatusText().find("Auto Detect"), std::string::npos);
        dlg.PressOk();
    });
    EXPECT_EQ(result, CGpsSetupDlg::kOk);
    EXPECT_TRUE(dlg.m_dataSeen);
}

struct FailedSearch {
    const char* name;
    int baud;  // 19200 is refused at once; 4800 with no receiver anywhere fails after 63 tries
};

// Joins the fixture to the parameter interface, so both failing searches run through the same test
// body.
class GpsSetupFailedSearch : public GpsSetup, public ::testing::WithParamInterface<FailedSearch> {};

TEST_P(GpsSetupFailedSearch, SaysSoOnceAndLetsTheWindowClose)
{
    settings.m_baud = GetParam().baud;
    StartGpsWorker();
    CGpsSetupDlg dlg(Context());
    dlg.m_pGpsThread = &worker;
    const int result = RunWith(dlg, [&] {
        dlg.PressAutoDetect();
        ASSERT_TRUE(PumpUntil([&] { return MessagesWith(kFailText) == 1; }));
        EXPECT_EQ(ui.Messages().back().icon, MessageIcon::Exclamation);
        dlg.Refresh();
        EXPECT_EQ(dlg.StatusText().find("Auto Detect"), std::string::npos);
        dlg.PressOk();
    });
    EXPECT_EQ(result, CGpsSetupDlg::kOk);
    // Counted again after the window has closed, so a second notice brought on by OK would be
    // caught.
    EXPECT_EQ(MessagesWith(kFailText), 1);
    EXPECT_FALSE(dlg.m_dataSeen);
    EXPECT_EQ(RegistryPort(), "") << "nothing found, nothing written";
}

// The names become part of the test names, where GoogleTest accepts letters and digits, so a new
// case needs a unique name without spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Searches, GpsSetupFailedSearch,
                         ::testing::Values(FailedSearch{"BaudOutsideTheList", 19200},
                                           FailedSearch{"NoReceiverAnywhere", 4800}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GpsSetup, PortChoiceWritesTheRegistryAndReopensThePort)
{
    testsupport::PtyLine line;
    ASSERT_TRUE(line.IsOpen());
    paths[4] = line.SlavePath();
    Receiver receiver(line);
    receiver.Send(kValidEpoch);
    StartGpsWorker();  // COM1 has no device: the port stays closed

    CGpsSetupDlg dlg(Context());
    dlg.m_pGpsThread = &worker;
    RunWith(dlg, [&] {
        platform::QtMenuBar& bar = *dlg.MenuBar();
        // Beside each number, the device it stands for and whether it is there.
        EXPECT_EQ(bar.Item(kCmdCom1 + 4)->text().toStdString(), "COM5\t" + line.SlavePath());
        EXPECT_TRUE(bar.Item(kCmdCom1 + 1)->text().endsWith(QStringLiteral(" (absent)")));
        EXPECT_TRUE(bar.Item(kCmdCom1 + 1)->text().startsWith(QStringLiteral("COM2\t")));
        EXPECT_TRUE(bar.Item(kCmdCom1)->isChecked());

        ASSERT_TRUE(bar.Choose(kCmdCom1 + 4));
        EXPECT_EQ(RegistryPort(), "COM5");
        EXPECT_EQ(settings.m_port, 5);
        // Offsets 0 to 5 cover COM1 to COM6, with COM5 left out as the one chosen. COM7 and COM8
        // are listed by their own constants, not by a further offset.
        for (int command : {kCmdCom1, kCmdCom1 + 1, kCmdCom1 + 2, kCmdCom1 + 3, kCmdCom1 + 5, kCmdCom7, kCmdCom8})
            EXPECT_FALSE(bar.Item(command)->isChecked()) << command;
        EXPECT_TRUE(bar.Item(kCmdCom1 + 4)->isChecked());
        // The worker reopened the port: data arrives and the lamps say so.
        ASSERT_TRUE(PumpUntil([&] { return dlg.DataLamp() == Lamp::Green && dlg.InterfaceLamp() == Lamp::Green; }));
        EXPECT_EQ(dlg.PortText(), "\nPort\tCOM5 \nBaud\t4800");
        dlg.PressOk();
    });
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(GpsSetup, BaudChoiceAndTransmitSwitch)
{
    StartRecordingWorker();
    CGpsSetupDlg dlg(Context());
    dlg.m_pGpsThread = &worker;
    // Overrides the fixture's false, so the first use of the switch turns transmitting off.
    settings.m_txOn = true;
    RunWith(dlg, [&] {
        platform::QtMenuBar& bar = *dlg.MenuBar();
        // The baud commands run from kCmdBaudFirst: + 5 is 4800, the fixture's rate, and + 9 is
        // 38400.
        EXPECT_TRUE(bar.Item(kCmdBaudFirst + 5)->isChecked()) << "4800";
        ASSERT_TRUE(bar.Choose(kCmdBaudFirst + 9));
        EXPECT_EQ(RegistryBaud(), 38400u);
        EXPECT_EQ(settings.m_baud, 38400);
        EXPECT_TRUE(bar.Item(kCmdBaudFirst + 9)->isChecked());
        EXPECT_FALSE(bar.Item(kCmdBaudFirst + 5)->isChecked());
        EXPECT_TRUE(WasPosted(TM_REOPEN_PORT, 0, 0));

        // The item is marked when transmitting is off, the reverse of m_txOn. Choosing it twice
        // goes from on to off and back to on, with the registry following both times.
        ASSERT_TRUE(bar.Choose(kCmdSwitchesOff));
        EXPECT_EQ(registry.QueryText(RegistryRoot::CurrentUser, kUserKey, "TX").value_or(""), "OFF");
        EXPECT_TRUE(bar.Item(kCmdSwitchesOff)->isChecked());
        EXPECT_FALSE(settings.m_txOn);
        ASSERT_TRUE(bar.Choose(kCmdSwitchesOff));
        EXPECT_EQ(registry.QueryText(RegistryRoot::CurrentUser, kUserKey, "TX").value_or(""), "ON");
        EXPECT_FALSE(bar.Item(kCmdSwitchesOff)->isChecked());
        EXPECT_TRUE(settings.m_txOn);
        dlg.PressOk();
    });
    int reopens = 0;
    for (const platform::Message& m : Posted())
        reopens += m.id == TM_REOPEN_PORT ? 1 : 0;
    EXPECT_EQ(reopens, 1) << "the transmit switch waits for the next open";
}

// All systems and GPS alone are one choice of two, kept in the registry
// beside the port; the parser takes it up without the port being reopened.
TEST_F(GpsSetup, ReceiverMenuChoosesTheSatelliteSystems)
{
    StartRecordingWorker();
    CGpsSetupDlg dlg(Context());
    dlg.m_pGpsThread = &worker;
    settings.m_allSystems = true;
    RunWith(dlg, [&] {
        platform::QtMenuBar& bar = *dlg.MenuBar();
        EXPECT_TRUE(bar.Item(kCmdAllSystems)->isChecked());
        EXPECT_FALSE(bar.Item(kCmdGpsOnly)->isChecked());
        // The repeated first step tells a choice from a switch: a toggle would go back to all
        // systems the second time.
        const struct {
            int command;
            bool allSystems;
            const char* stored;
        } steps[] = {
            {kCmdGpsOnly, false, "GPS"},
            {kCmdGpsOnly, false, "GPS"},  // chosen again: stays
            {kCmdAllSystems, true, "ALL"},
        };
        for (const auto& step : steps) {
            ASSERT_TRUE(bar.Choose(step.command));
            EXPECT_EQ(settings.m_allSystems, step.allSystems) << step.stored;
            EXPECT_EQ(bar.Item(kCmdAllSystems)->isChecked(), step.allSystems) << step.stored;
            EXPECT_EQ(bar.Item(kCmdGpsOnly)->isChecked(), !step.allSystems) << step.stored;
            EXPECT_EQ(registry.QueryText(RegistryRoot::CurrentUser, kUserKey, kTalkersValue).value_or(""),
                      step.stored);
        }
        dlg.PressOk();
    });
    // Both ids are brought to the same unsigned type for the comparison.
    for (const platform::Message& m : Posted())
        EXPECT_NE(m.id, static_cast<unsigned>(TM_REOPEN_PORT));
    EXPECT_TRUE(ui.Messages().empty());
}

// A window opened with GPS alone shows it checked.
TEST_F(GpsSetup, ReceiverMenuShowsAndStoresGpsOnly)
{
    StartRecordingWorker();
    settings.m_allSystems = false;
    {
        CGpsSetupDlg dlg(Context());
        dlg.m_pGpsThread = &worker;
        RunWith(dlg, [&] {
            EXPECT_TRUE(dlg.MenuBar()->Item(kCmdGpsOnly)->isChecked());
            EXPECT_FALSE(dlg.MenuBar()->Item(kCmdAllSystems)->isChecked());
            // Goes to all systems and back, because the setting is already GPS alone and the
            // registry has no value yet; the stored result must then come from the last choice.
            ASSERT_TRUE(dlg.MenuBar()->Choose(kCmdAllSystems));
            ASSERT_TRUE(dlg.MenuBar()->Choose(kCmdGpsOnly));
            dlg.PressOk();
        });
    }
    EXPECT_FALSE(settings.m_allSystems);
    EXPECT_EQ(registry.QueryText(RegistryRoot::CurrentUser, kUserKey, kTalkersValue).value_or(""), kTalkersGps);
}

TEST_F(GpsSetup, DiagnosticRunKeepsTheWindowOpenUntilItEnds)
{
    StartRecordingWorker();
    CGpsSetupDlg dlg(Context());
    dlg.m_pGpsThread = &worker;
    const int result = RunWith(dlg, [&] {
        // The last value is 0 here and 1 when the window is opened to search, so the registration
        // itself carries the request.
        EXPECT_TRUE(WasPosted(TM_REGISTER, dlg.Handle(), 0));
        dlg.PressDiagnostic();
        EXPECT_TRUE(WasPosted(TM_DIAG_START, dlg.Handle(), 0));
        dlg.PressOk();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(MessagesWith("Diagnostic in progress..."), 1);
        dlg.Refresh();
        EXPECT_EQ(dlg.StatusText(), "\n No GPS data being received.\n\n Diagnostic in progress.");

        // The recording worker never answers, so the test posts the end of the run in its place.
        // Until the window has handled that message, OK is refused.
        ASSERT_TRUE(windows.Post(dlg.Handle(), WM_GPS_DIAG_DONE, 0, 0));
        ASSERT_TRUE(PumpUntil([&] { return !dlg.Diagnosing(); }));
        dlg.PressOk();
    });
    EXPECT_EQ(result, CGpsSetupDlg::kOk);
    EXPECT_TRUE(WasPosted(TM_REGISTER, platform::kNoWindow, 0)) << "the worker is told the window is gone";
}

TEST_F(GpsSetup, RealDiagnosticRunEnds)
{
    StartGpsWorker();
    CGpsSetupDlg dlg(Context());
    dlg.m_pGpsThread = &worker;
    const int result = RunWith(dlg, [&] {
        dlg.PressDiagnostic();
        // No events are handled between the press and this check, so the window marks the run as
        // started by itself, without waiting for the worker.
        ASSERT_TRUE(dlg.Diagnosing());
        ASSERT_TRUE(PumpUntil([&] { return !dlg.Diagnosing(); }));
        dlg.PressOk();
    });
    EXPECT_EQ(result, CGpsSetupDlg::kOk);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(GpsSetup, RequestedSearchGoesWithTheRegistrationAndHoldsOk)
{
    StartRecordingWorker();
    CGpsSetupDlg dlg(Context());
    dlg.m_pGpsThread = &worker;
    dlg.m_autoDetecting = true;
    const int result = RunWith(dlg, [&] {
        EXPECT_TRUE(WasPosted(TM_REGISTER, dlg.Handle(), 1));
        dlg.PressOk();
        EXPECT_TRUE(dlg.isVisible());
        // An ASSERT, because the next line reads the last message and needs the list not to be
        // empty.
        ASSERT_EQ(MessagesWith("Auto Detect in progress..."), 1);
        EXPECT_EQ(ui.Messages().back().icon, MessageIcon::Exclamation);
        dlg.Refresh();
        EXPECT_EQ(dlg.StatusText(), "\n No GPS data being received.\n\n Auto Detect in progress.");
        EXPECT_EQ(dlg.PortText(), ".....");

        ASSERT_TRUE(windows.Post(dlg.Handle(), WM_GPS_FAIL, 110, 0));
        ASSERT_TRUE(PumpUntil([&] { return MessagesWith(kFailText) == 1; }));
        dlg.PressOk();
    });
    EXPECT_EQ(result, CGpsSetupDlg::kOk);
}

TEST_F(GpsSetup, RequestedSearchThatCannotBePostedDoesNotHoldTheWindow)
{
    StartRecordingWorker();
    worker.Post(TM_QUIT);
    worker.Join();  // a worker that has ended takes no more messages
    CGpsSetupDlg dlg(Context());
    dlg.m_pGpsThread = &worker;
    dlg.m_autoDetecting = true;
    const int result = RunWith(dlg, [&] {
        // The failed post is the registration made on opening. It also has to drop the search mark
        // set above, or OK would be refused later.
        ASSERT_EQ(MessagesWith("Error Posting Message"), 1);
        dlg.PressAutoDetect();
        EXPECT_EQ(MessagesWith("Error Posting Message"), 2);
        // Clears the two earlier messages, so the single one checked at the end must come from
        // closing the window.
        ui.Clear();
        dlg.PressOk();  // its own post fails too, and is reported, but nothing is running
    });
    EXPECT_EQ(result, CGpsSetupDlg::kOk);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "Error Posting Message");
}

TEST_F(GpsSetup, MissingRegistryKeyEndsTheWindowWithFailure)
{
    StartRecordingWorker();
    CGpsSetupDlg dlg(Context());
    dlg.m_pGpsThread = &worker;
    const int result = RunWith(dlg, [&] {
        // Removed from inside the script, so the window opens normally and meets the missing key
        // at the moment it has to store the choice.
        registry.RemoveKey(RegistryRoot::CurrentUser, kUserKey);
        dlg.MenuBar()->Choose(kCmdCom1 + 1);
    });
    // The menu choice closes the window by itself, with no OK pressed; had it stayed open, the
    // result would be 99.
    EXPECT_EQ(result, CGpsSetupDlg::kFailed);
    ASSERT_FALSE(ui.Messages().empty());
    EXPECT_EQ(ui.Messages().back().caption, "Failure");
    EXPECT_EQ(ui.Messages().back().icon, MessageIcon::Error);
    EXPECT_FALSE(registry.KeyExists(RegistryRoot::CurrentUser, kUserKey)) << "the key is not made again";
}

}  // namespace
