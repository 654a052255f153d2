// Receivers over the network through the same worker, parser and events: a
// plain NMEA stream from a TCP server of the test, and the GPS daemon holding
// a receiver on a pseudo-terminal. Both come back after the far end goes away.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "gps/GpsInterface.h"
#include "gps/GpsMessages.h"
#include "gps/NmeaChecksum.h"
#include "platform/FileIo.h"
#include "platform/WindowHandles.h"
#include "platform/WorkerThread.h"
#include "platform/posix/NetworkSource.h"
#include "platform/posix/TermiosSerial.h"
#include "settings/ColourSet.h"
#include "settings/Settings.h"
#include "support/PtyLine.h"
#include "support/RecordingWindow.h"
#include "support/TestPaths.h"

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// One position report and one RMC sentence with status A, a valid fix. The talker is GN here, not
// GP as in the serial tests, and the latitude 4807.038 is the one checked at the end of the daemon
// test.
const std::string kEpoch = NmeaSentence("GNGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,") +
                           NmeaSentence("GNRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");

// Pins what a port path may look like. The daemon form falls back to port 2947, a trailing slash
// is accepted, and an IPv6 address needs brackets, which are stripped from the host. Ports must be
// plain numbers from 1 to 65535; a device path is not a network path.
TEST(NetworkPath, ReadsHostAndPort)
{
    struct Case {
        const char* path;
        bool ok;
        bool gpsd;
        const char* host;
        const char* port;
    };
    const Case cases[] = {
        {"tcp://192.168.1.5:10110", true, false, "192.168.1.5", "10110"},
        {"gpsd://localhost", true, true, "localhost", "2947"},
        {"gpsd://localhost:3000/", true, true, "localhost", "3000"},
        {"gpsd://[::1]:2948", true, true, "::1", "2948"},
        {"gpsd://[::1]", true, true, "::1", "2947"},
        {"tcp://host", false, false, "", ""},  // a plain stream has no usual port
        {"tcp://host:", false, false, "", ""},
        {"tcp://:10110", false, false, "", ""},
        {"tcp://host:0", false, false, "", ""},
        {"tcp://host:65536", false, false, "", ""},
        {"tcp://host:12x", false, false, "", ""},
        {"gpsd://[::1", false, false, "", ""},
        {"/dev/ttyUSB0", false, false, "", ""},
    };
    for (const Case& c : cases) {
        // A new address for each case, so that values from an earlier path cannot make a later one
        // pass.
        platform::NetworkAddress a;
        EXPECT_EQ(platform::ParseNetworkPath(c.path, a), c.ok) << c.path;
        // For a refused path only the refusal counts; the empty host and port in the table are not
        // compared.
        if (!c.ok)
            continue;
        EXPECT_EQ(a.gpsd, c.gpsd) << c.path;
        EXPECT_EQ(a.host, c.host) << c.path;
        EXPECT_EQ(a.port, c.port) << c.path;
    }
}

// A host with a control character in it is no host. Found by the source
// path fuzzing harness: a zero byte (possible in a registry line) cut the
// name the resolver saw, which would connect to some other host.
TEST(NetworkPath, ControlCharactersNameNoHost)
{
    const std::optional<std::string> found = platform::ReadFileBytes(
        std::string(DRAVONA_SOURCE_DIR) + "/tests/gps/fuzz-found/gpsd-host-of-zero-bytes", 1024);
    ASSERT_TRUE(found);
    const std::string cases[] = {
        *found,
        std::string("gpsd://localhost\0.example.org", 29),
        "tcp://local\thost:10110",
        "tcp://localhost\r:10110",
        "gpsd://[::1\n]:2947",
        "gpsd://local\x7fhost",
    };
    for (const std::string& path : cases) {
        platform::NetworkAddress a;
        EXPECT_FALSE(platform::ParseNetworkPath(path, a)) << path;
    }
}

// A listening socket on the loopback address with a port the system chose.
int Listen(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    // The port field stays zero from the initialiser, which makes the system pick a free one;
    // getsockname below reads back which.
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
        // The conditions stop at the first failure, so the descriptor may be valid or not; it is
        // closed only when the socket call had succeeded.
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    port = ntohs(a.sin_port);
    return fd;
}

// Whether every connection of this process to the loopback port has TCP
// keepalive on; false when there is none.
bool KeepAliveToPort(int port)
{
    int connections = 0;
    bool allKept = true;
    DIR* dir = ::opendir("/proc/self/fd");
    if (dir == nullptr)
        return false;
    while (const dirent* entry = ::readdir(dir)) {
        const int fd = std::atoi(entry->d_name);
        struct stat st {};
        if (entry->d_name[0] == '.' || fd == ::dirfd(dir) || ::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode))
            continue;
        sockaddr_in peer{};
        socklen_t size = sizeof peer;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0 || peer.sin_family != AF_INET ||
            ntohs(peer.sin_port) != port)
            continue;
        int on = 0;
        socklen_t onSize = sizeof on;
        ++connections;
        allKept = allKept && ::getsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, &onSize) == 0 && on != 0;
    }
    ::closedir(dir);
    return connections > 0 && allKept;
}

// Runs the real interface on a real worker thread, with a network path in place of a serial
// device. The test talks to it through posted messages only and sees results as events: RMC events
// at the owner window, the found event at the home window.
class NetworkSourceITest : public ::testing::Test {
protected:
    // Builds the port service and interface for one path, then starts the worker. The settings are
    // filled in before the thread starts, so its first open already sees them, and the messages
    // are queued in the order resume, open, register.
    void Start(const std::string& path)
    {
        platform::SerialPortPaths paths;
        // The other ports point at names that do not exist in the scratch folder, so no real
        // device of the machine can be opened by accident.
        for (int i = 0; i < platform::kSerialPortCount; ++i)
            paths[static_cast<std::size_t>(i)] = m_scratch.File("absent" + std::to_string(i + 1));
        // Index 1 is port 2, the port chosen in the settings below.
        paths[1] = path;
        m_ports = std::make_unique<platform::TermiosSerialOpener>(paths);
        m_gps = std::make_unique<CGpsInterface>(*m_ports, m_settings, m_windows);
        m_settings.m_port = 2;
        m_settings.m_baud = 4800;
        m_settings.m_txOn = true;  // nothing may reach the daemon or the stream
        // A short wait between reconnects lets several of them fit into the time limits of the
        // tests.
        m_gps->SetReopenInterval(100ms);
        ASSERT_TRUE(m_worker.Start([this](platform::MessageQueue& queue) { return m_gps->RunWorker(queue); }));
        ASSERT_TRUE(m_worker.Post(TM_RESUME));
        ASSERT_TRUE(m_worker.Post(TM_OPEN_PORT, m_owner.Handle()));
        ASSERT_TRUE(m_worker.Post(TM_REGISTER, m_home.Handle(), 0));
    }

    // The worker function uses the interface and the ports through this fixture, so the thread has
    // to end before those members are destroyed.
    void TearDown() override
    {
        m_worker.Post(TM_QUIT);
        m_worker.Join();
    }

    // Polls every 5 ms, since the events come from another thread. The condition is tested before
    // the deadline, so one that already holds succeeds whatever the limit. The steady clock keeps
    // the limit right when the system time is changed.
    static bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
    {
        const auto deadline = SteadyClock::now() + limit;
        while (!condition()) {
            if (SteadyClock::now() > deadline)
                return false;
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    testsupport::ScratchDir m_scratch;
    CColourSet m_day;
    CColourSet m_night;
    CSettings m_settings{m_day, m_night};
    platform::WindowTable m_windows;
    testsupport::RecordingWindow m_owner{m_windows};
    testsupport::RecordingWindow m_home{m_windows};
    // Created in Start, when the path is known. It is declared before m_gps because the interface
    // works on this object and must be destroyed first.
    std::unique_ptr<platform::TermiosSerialOpener> m_ports;
    std::unique_ptr<CGpsInterface> m_gps;
    platform::WorkerThread m_worker;
};

TEST_F(NetworkSourceITest, TcpStreamGivesFixesAndComesBackAfterTheServerCloses)
{
    int port = 0;
    const int listener = Listen(port);
    ASSERT_GE(listener, 0);
    // Shared with the server thread while it runs, hence atomic. The received text is a plain
    // string: only the server writes it, and the test reads it after the join.
    std::atomic<bool> stop{false};
    std::atomic<int> connections{0};
    std::string received;
    // Each connection gets epochs for a while, then the server closes it.
    std::thread server([&] {
        while (!stop) {
            // Waiting at most 50 ms keeps the loop able to notice the stop flag; a blocking accept
            // without a client would hang the join.
            pollfd p{listener, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int c = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0)
                continue;
            ++connections;
            // 40 rounds of 25 ms hold a connection for about a second before the server closes it.
            // MSG_NOSIGNAL turns a send to a departed client into an error instead of a SIGPIPE
            // that would end the test program.
            for (int i = 0; i < 40 && !stop; ++i) {
                ::send(c, kEpoch.data(), kEpoch.size(), MSG_NOSIGNAL);
                char buffer[256];
                // Does not wait: it only picks up what the worker may have written, which should
                // be nothing although transmitting is switched on.
                const ssize_t n = ::recv(c, buffer, sizeof buffer, MSG_DONTWAIT);
                if (n > 0)
                    received.append(buffer, static_cast<std::size_t>(n));
                std::this_thread::sleep_for(25ms);
            }
            ::close(c);
        }
    });
    Start("tcp://127.0.0.1:" + std::to_string(port));
    // EXPECT rather than ASSERT while the server thread runs: leaving the test early would destroy
    // a joinable thread and terminate the program.
    EXPECT_TRUE(WaitUntil([&] { return m_home.Count(WM_GPS_FOUND) == 1; }, 5s));
    EXPECT_TRUE(WaitUntil([&] { return m_owner.Count(WM_GPS_RMC) > 0; }, 5s));
    EXPECT_TRUE(m_gps->IsFixValid());
    // A third connection means that the worker has come back after two closes.
    EXPECT_TRUE(WaitUntil([&] { return connections >= 3; }, 15s)) << "the worker connects again after each close";
    // The count is taken after the reconnects, so the growth awaited next can only come from
    // sentences parsed since then.
    const int rmc = m_owner.Count(WM_GPS_RMC);
    EXPECT_TRUE(WaitUntil([&] { return m_owner.Count(WM_GPS_RMC) > rmc; }, 5s));
    // The join has to come before the listener is closed and before the received text is read, as
    // the server thread uses both.
    stop = true;
    server.join();
    ::close(listener);
    EXPECT_EQ(received, "") << "the worker wrote to the stream";
}

// A stream that stays open but goes silent (a phone that left the network, a
// server that hangs) is given up after the silence that makes the screens
// report the loss, and connected again until data flows; the connection is
// kept alive by TCP probes.
TEST_F(NetworkSourceITest, SilentStreamIsConnectedAgainAndKeptAlive)
{
    int port = 0;
    const int listener = Listen(port);
    ASSERT_GE(listener, 0);
    std::atomic<bool> stop{false};
    std::atomic<int> connections{0};
    std::vector<int> held;
    // Each connection gets a second of epochs and is then held open, silent.
    std::thread server([&] {
        while (!stop) {
            pollfd p{listener, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int c = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0)
                continue;
            held.push_back(c);
            ++connections;
            for (int i = 0; i < 40 && !stop; ++i) {
                ::send(c, kEpoch.data(), kEpoch.size(), MSG_NOSIGNAL);
                std::this_thread::sleep_for(25ms);
            }
        }
    });
    Start("tcp://127.0.0.1:" + std::to_string(port));
    EXPECT_TRUE(WaitUntil([&] { return m_home.Count(WM_GPS_FOUND) == 1; }, 5s));
    EXPECT_TRUE(KeepAliveToPort(port)) << "the connection has no keepalive";
    EXPECT_TRUE(WaitUntil([&] { return connections >= 2; }, 10s)) << "the silent stream was never left";
    const int rmc = m_owner.Count(WM_GPS_RMC);
    EXPECT_TRUE(WaitUntil([&] { return m_owner.Count(WM_GPS_RMC) > rmc; }, 5s)) << "no data after connecting again";
    stop = true;
    server.join();
    for (const int c : held)
        ::close(c);
    ::close(listener);
}

// The GPS daemon of the system, on the loopback address and a free port,
// holding a receiver played on a pseudo-terminal.
TEST_F(NetworkSourceITest, GpsdPassesItsReceiversSentences)
{
    const char* const daemon = "/usr/sbin/gpsd";
    if (::access(daemon, X_OK) != 0) {
        GTEST_SKIP() << "gpsd is not installed";
    }
    testsupport::PtyLine receiver;
    ASSERT_TRUE(receiver.IsOpen());
    int port = 0;
    // Opened only to learn a free port number and closed again before the fork, because the daemon
    // has to bind that port itself.
    const int probe = Listen(port);
    ASSERT_GE(probe, 0);
    ::close(probe);
    const std::string portText = std::to_string(port);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // In the child: -N keeps the daemon in the foreground, so this pid stays the one to signal and
    // wait for; -n makes it read the receiver without waiting for a client, and -b keeps it from
    // writing to the device. If exec fails, _exit leaves without running the test program's own
    // cleanup a second time.
    if (pid == 0) {
        ::execl(daemon, daemon, "-N", "-n", "-b", "-S", portText.c_str(), receiver.SlavePath().c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::atomic<bool> stop{false};
    // Feeds the receiver without pause, since the daemon must see sentences to recognise the
    // device and may start reading at any moment.
    std::thread feeder([&] {
        while (!stop) {
            receiver.Send(kEpoch);
            std::this_thread::sleep_for(50ms);
        }
    });
    Start("gpsd://127.0.0.1:" + portText);
    // The daemon needs a moment to listen and to know its receiver: the port
    // is opened again, as the GPS Setup window would, until sentences flow.
    bool fixes = false;
    // Up to ten rounds of two seconds each. More than three RMC events are asked for, so a single
    // stray one does not pass as a flow.
    for (int attempt = 0; attempt < 10 && !fixes; ++attempt) {
        fixes = WaitUntil([&] { return m_owner.Count(WM_GPS_RMC) > 3; }, 2s);
        if (!fixes) {
            ASSERT_TRUE(m_worker.Post(TM_REOPEN_PORT));
        }
    }
    stop = true;
    feeder.join();
    ::kill(pid, SIGTERM);
    // Waiting for the child after the signal collects it, so no finished process is left behind;
    // its exit status is not judged.
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(fixes) << "no RMC through the daemon";
    EXPECT_TRUE(m_gps->IsFixValid());
    // "48 07.038 N" is 11 characters, so the buffer holds it exactly with the closing zero. The
    // text splits 4807.038 into 48 degrees and 07.038 minutes.
    char lat[12];
    m_gps->GetLatText(lat);
    EXPECT_STREQ(lat, "48 07.038 N");
}

}  // namespace
