// The built program driven as a driver meets it: a receiver on a pseudo-
// terminal paced like a real 4800-baud line, a gap in its data, a replay, and
// the system shutting down while a message box waits.
#include <gtest/gtest.h>

#include <QImage>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gps/NmeaChecksum.h"
#include "platform/posix/FileRegistry.h"
#include "platform/posix/TermiosSerial.h"
#include "settings/Settings.h"
#include "support/BusyProcessor.h"
#include "support/PtyLine.h"
#include "support/TestPaths.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// One second of a receiver with the given signal for the satellite of slot 0.
std::string Epoch(int second, int snr)
{
    char time[16];
    std::snprintf(time, sizeof time, "12%02d%02d.000", second / 60 % 60, second % 60);
    char gsv[96];
    std::snprintf(gsv, sizeof gsv, "GPGSV,1,1,03,07,90,000,%02d,12,45,045,35,30,10,270,25", snr);
    std::string e;
    e += NmeaSentence(std::string("GPRMC,") + time + ",A,5212.3078,N,00007.1232,E,0.0,74.0,150626,,,A");
    e += NmeaSentence(std::string("GPGGA,") + time + ",5212.3078,N,00007.1232,E,1,03,1.1,18.0,M,47.0,M,,");
    e += NmeaSentence(gsv);
    return e;
}

// A receiver on a 4800-baud line: each second's epoch spread evenly over
// that second (no byte faster than the line's 480 a second); an empty
// epoch is a silent second.
class Receiver {
public:
    Receiver(testsupport::PtyLine& line, std::function<std::string(int)> epochFor)
        : m_line(line), m_epochFor(std::move(epochFor)), m_thread([this] { Run(); })
    {
    }
    ~Receiver()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    void Run()
    {
        const auto start = SteadyClock::now();
        int second = -1;
        std::string epoch;
        std::size_t sent = 0;
        while (!m_stop) {
            const double t = std::chrono::duration<double>(SteadyClock::now() - start).count();
            if (static_cast<int>(t) != second) {
                second = static_cast<int>(t);
                epoch = m_epochFor(second);
                sent = 0;
            }
            const double within = t - second;
            const auto due = std::min(epoch.size(), static_cast<std::size_t>(within * 480.0));
            if (due > sent) {
                m_line.Send(std::string_view(epoch).substr(sent, due - sent));
                sent = due;
            }
            std::this_thread::sleep_for(5ms);
        }
    }

    testsupport::PtyLine& m_line;
    std::function<std::string(int)> m_epochFor;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

struct Outcome {
    int status = -1;
    std::string output;
    double seconds = 0;  // from the signal (or the start) to the end
};

class DriverE2e : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Dravona({"--register"}).status, 0);
        m_registryPath = dir.File("registry");
    }

    // Runs the program with args; with signalAfter > 0 it gets SIGTERM then,
    // and seconds counts from the signal to its end.
    Outcome Dravona(const std::vector<std::string>& args, bool unattended = true, double signalAfter = 0)
    {
        std::vector<std::string> env = {"DRAVONA_REGISTRY=" + dir.File("registry"),
                                        "XDG_DATA_HOME=" + dir.File("data"),
                                        "XDG_CONFIG_HOME=" + dir.File("config"), "QT_QPA_PLATFORM=offscreen",
                                        "HOME=" + dir.File("home")};
        if (unattended)
            env.push_back("DRAVONA_UI=stderr");
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            if (entry.rfind("DRAVONA_", 0) != 0 && entry.rfind("XDG_", 0) != 0 && entry.rfind("QT_QPA", 0) != 0 &&
                entry.rfind("HOME=", 0) != 0)
                env.push_back(entry);
        }
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<std::string> argStore = {DRAVONA_BINARY};
        argStore.insert(argStore.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : argStore)
            argv.push_back(a.data());
        argv.push_back(nullptr);

        const std::string out = dir.File("output.txt");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = -1;
        Outcome run;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            return run;
        auto from = SteadyClock::now();
        bool signalled = signalAfter <= 0;
        int status = 0;
        for (;;) {
            const pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid)
                break;
            const double elapsed = std::chrono::duration<double>(SteadyClock::now() - from).count();
            if (!signalled && elapsed >= signalAfter) {
                kill(pid, SIGTERM);
                signalled = true;
                from = SteadyClock::now();
            } else if (elapsed > 60) {
                kill(pid, SIGKILL);  // a program that does not end fails, not hangs
            }
            std::this_thread::sleep_for(10ms);
        }
        run.seconds = std::chrono::duration<double>(SteadyClock::now() - from).count();
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        run.output = text.str();
        return run;
    }

    std::string RegistryBytes() const
    {
        std::ifstream in(m_registryPath, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // COM1 is the pseudo-terminal, at 4800 baud.
    void UseLine(const testsupport::PtyLine& line)
    {
        platform::FileRegistry registry(m_registryPath);
        ASSERT_TRUE(registry.SetText(platform::RegistryRoot::CurrentUser, platform::kPortsKey, "COM1", line.SlavePath()));
        ASSERT_TRUE(registry.SetText(platform::RegistryRoot::CurrentUser, kUserKey, "Port", "COM1"));
        ASSERT_TRUE(registry.SetNumber(platform::RegistryRoot::CurrentUser, kUserKey, "Baud", 4800));
    }

    bool ConfigurationWritten() const
    {
        std::ifstream config(dir.File("data") + "/dravona/Data/Dravona.conf");
        std::string first;
        return static_cast<bool>(std::getline(config, first));
    }

    testsupport::ScratchDir dir;
    std::string m_registryPath;
};

unsigned At(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return static_cast<unsigned>(qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16));
}

}  // namespace

// A receiver that streams without pause at 4800 baud is found at start-up
// and the main screens come (two whole starts; the port test itself runs a
// hundred times per rate and pacing in the unit and integration tests).
TEST_F(DriverE2e, StreamingReceiverIsFoundAtEveryStart)
{
    testsupport::PtyLine line;
    ASSERT_TRUE(line.IsOpen());
    UseLine(line);
    Receiver receiver(line, [](int s) { return Epoch(s, 40); });
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        const std::string shot = dir.File("start.png");
        const Outcome run = Dravona({"--main-screens", "--quit-after", "4", "--snapshot", shot});
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find("Unable to find GPS data"), std::string::npos) << run.output;
        const QImage image(QString::fromStdString(shot));
        ASSERT_EQ(image.size(), QSize(240, 320));
        EXPECT_EQ(At(image, 20, 220 + 13 + 30), 0x00FF00u) << "slot 0's bar: the main screens showed the data";
    }
}

// Two seconds of data, four of silence ("GPS Data Lost."), then data again
// with a stronger signal: with --main-screens the screens come back by
// themselves and show the new data.
TEST_F(DriverE2e, MainScreensComeBackWhenDataFlowsAgain)
{
    testsupport::PtyLine line;
    ASSERT_TRUE(line.IsOpen());
    UseLine(line);
    Receiver receiver(line, [](int s) { return s < 2 ? Epoch(s, 20) : s < 6 ? std::string() : Epoch(s, 60); });
    const std::string shot = dir.File("back.png");
    const Outcome run = Dravona({"--main-screens", "--quit-after", "10", "--snapshot", shot});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("GPS Data Lost."), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("GPS not found yet."), std::string::npos) << run.output;
    const QImage image(QString::fromStdString(shot));
    ASSERT_EQ(image.size(), QSize(240, 320));
    EXPECT_EQ(At(image, 20, 220 + 13 + 50), 0x00FF00u) << "slot 0's bar at 60 dB-Hz: drawn after the gap";
}

// A replay on another port leaves the registry byte for byte as it was.
TEST_F(DriverE2e, ReplayLeavesTheRegistryAsItFoundIt)
{
    const std::string log = dir.File("drive.nmea");
    {
        std::ofstream out(log, std::ios::binary);
        for (int s = 0; s < 10; ++s)
            out << Epoch(s, 40);
    }
    const std::string before = RegistryBytes();
    ASSERT_FALSE(before.empty());
    const Outcome run = Dravona({"--replay", log, "--port", "5", "--rate", "10", "--main-screens", "--quit-after", "2"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(RegistryBytes(), before);
}

// SIGTERM while the "Unable to find GPS data" box waits for an answer (a
// real box: no unattended mode): the program ends within two seconds, as
// Exit does, with the configuration written.
TEST_F(DriverE2e, TermSignalEndsTheProgramWhileABoxIsShowing)
{
    const Outcome run = Dravona({}, false, 2.0);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_LT(run.seconds, 2.0);
    EXPECT_TRUE(ConfigurationWritten());
}

// With the processor busy, a receiver paced like a real 4800-baud one is
// found by the start's port test every time.
TEST_F(DriverE2e, PacedReceiverIsFoundAtStartWithTheProcessorBusy)
{
    testsupport::PtyLine line;
    ASSERT_TRUE(line.IsOpen());
    UseLine(line);
    Receiver receiver(line, [](int s) { return Epoch(s, 40); });
    const testsupport::BusyProcessor busy(std::chrono::seconds(30));
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        const Outcome run = Dravona({"--quit-after", "3"});
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find("Unable to find GPS data"), std::string::npos) << run.output;
    }
}

// The receiver appears 20 s after the start (a Bluetooth receiver bonding,
// a USB one enumerating): "Unable to find GPS data" is said once, the port is
// tried again meanwhile, and once data flows the main screens come by
// themselves and show it.
TEST_F(DriverE2e, ReceiverThatAppearsLateIsFoundWithoutATap)
{
    const std::string link = dir.File("late-receiver");
    {
        platform::FileRegistry registry(m_registryPath);
        ASSERT_TRUE(registry.SetText(platform::RegistryRoot::CurrentUser, platform::kPortsKey, "COM1", link));
        ASSERT_TRUE(registry.SetText(platform::RegistryRoot::CurrentUser, kUserKey, "Port", "COM1"));
        ASSERT_TRUE(registry.SetNumber(platform::RegistryRoot::CurrentUser, kUserKey, "Baud", 4800));
    }
    testsupport::PtyLine line;
    ASSERT_TRUE(line.IsOpen());
    std::atomic<bool> stop{false};
    std::thread plugIn([&] {
        const auto at = SteadyClock::now() + 20s;
        while (!stop && SteadyClock::now() < at)
            std::this_thread::sleep_for(50ms);
        if (stop || ::symlink(line.SlavePath().c_str(), link.c_str()) != 0)
            return;
        Receiver receiver(line, [](int s) { return Epoch(s, 40); });
        while (!stop)
            std::this_thread::sleep_for(50ms);
    });
    const std::string shot = dir.File("late.png");
    const Outcome run = Dravona({"--main-screens", "--quit-after", "28", "--snapshot", shot});
    stop = true;
    plugIn.join();
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Unable to find GPS data"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("GPS not found yet."), std::string::npos) << run.output;
    const QImage image(QString::fromStdString(shot));
    ASSERT_EQ(image.size(), QSize(240, 320));
    EXPECT_EQ(At(image, 20, 220 + 13 + 30), 0x00FF00u) << "slot 0's bar: the main screens showed the late data";
}

// "GPS Data Lost." as a real box that nobody taps (a driver cannot): when the
// data comes back the box closes by itself and the main screens go on.
TEST_F(DriverE2e, DataLostBoxClosesByItselfWhenDataReturns)
{
    testsupport::PtyLine line;
    ASSERT_TRUE(line.IsOpen());
    UseLine(line);
    Receiver receiver(line, [](int s) { return s < 2 ? Epoch(s, 20) : s < 6 ? std::string() : Epoch(s, 60); });
    const std::string shot = dir.File("untapped.png");
    const Outcome run = Dravona({"--main-screens", "--quit-after", "11", "--snapshot", shot}, false);
    EXPECT_EQ(run.status, 0) << run.output;
    const QImage image(QString::fromStdString(shot));
    ASSERT_EQ(image.size(), QSize(240, 320));
    EXPECT_EQ(At(image, 20, 220 + 13 + 50), 0x00FF00u) << "slot 0's bar at 60 dB-Hz: drawn after the gap";
}
