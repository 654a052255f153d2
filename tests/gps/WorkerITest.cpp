// The GPS worker thread for real, over pseudo-terminals standing in for the
// ports: the message protocol, pause and resume, the search, the diagnostic
// log, and that the thread stays responsive without burning the processor.
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "settings/ColourSet.h"
#include "settings/Settings.h"
#include "gps/GpsInterface.h"
#include "gps/NmeaChecksum.h"
#include "gps/GpsMessages.h"
#include "platform/FileIo.h"
#include "platform/WindowHandles.h"
#include "platform/WorkerThread.h"
#include "platform/posix/TermiosSerial.h"
#include "support/FakeClock.h"
#include "support/MemoryRegistry.h"
#include "support/PtyLine.h"
#include "support/RecordingWindow.h"
#include "support/TestPaths.h"

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

std::string Sentence(const std::string& body)
{
    return NmeaSentence(body);
}

const std::string kEpoch = Sentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,") +
                           Sentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");

enum class AtOtherRates { Silent, Noise };

// A receiver on the master side of a pseudo-terminal: an epoch every 50 ms
// while the line is set to its baud rate, and at any other rate silence or a
// little line noise (as a real receiver looks at the wrong speed). The noise
// is short enough that one burst slipping in just before the rate changes
// still leaves a whole sentence within a 100-byte test read.
class Receiver {
public:
    Receiver(testsupport::PtyLine& pty, int baud, int epochs = 1 << 30,
             AtOtherRates other = AtOtherRates::Silent)
        : m_thread([this, &pty, baud, epochs, other] {
              for (int i = 0; i < epochs && !m_stop; ++i) {
                  if (pty.SlaveBaud() == baud)
                      pty.Send(kEpoch);
                  else if (other == AtOtherRates::Noise)
                      pty.Send(std::string(16, '\xF8'));
                  std::this_thread::sleep_for(50ms);
              }
          })
    {
    }
    ~Receiver()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Processor time of one thread of this process, in clock ticks.
long ThreadTicks(long tid)
{
    const auto stat = platform::ReadFileBytes("/proc/self/task/" + std::to_string(tid) + "/stat", 4096);
    if (!stat)
        return -1;
    // Fields after the command name (which ends with the last ")"): state is
    // field 3, utime 14 and stime 15.
    const std::string rest = stat->substr(stat->rfind(')') + 2);
    long utime = 0;
    long stime = 0;
    std::sscanf(rest.c_str(), "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &utime, &stime);
    return utime + stime;
}

// Times the thread went to sleep and was woken, from its status file.
long ThreadSleeps(long tid)
{
    const auto status = platform::ReadFileBytes("/proc/self/task/" + std::to_string(tid) + "/status", 8192);
    if (!status)
        return -1;
    const std::size_t at = status->find("voluntary_ctxt_switches:");
    return at == std::string::npos ? -1 : std::atol(status->c_str() + at + 24);
}

// A receiver on a slow line, one sentence every 25 ms so that an epoch of
// four takes the whole 100 ms: RMC, GGA and a GSV group of two.
// One epoch of a receiver at ten fixes a second: RMC, GGA and a GSV group of two.
std::vector<std::string> EpochSentences(int epoch)
{
    char time[16];
    std::snprintf(time, sizeof time, "12%02d%02d.%d0", (epoch / 600) % 60, (epoch / 10) % 60, epoch % 10);
    return {Sentence(std::string("GPRMC,") + time + ",A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"),
            Sentence(std::string("GPGGA,") + time + ",4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"),
            Sentence("GPGSV,2,1,05,04,67,123,45,05,12,045,38,09,33,300,41,12,71,190,47"),
            Sentence("GPGSV,2,2,05,24,20,270,30")};
}

// Sends those epochs one sentence at a time, `spacing` apart.
class EvenReceiver {
public:
    explicit EvenReceiver(testsupport::PtyLine& pty, SteadyClock::duration spacing = 25ms)
        : m_thread([this, &pty, spacing] {
              auto next = SteadyClock::now();
              for (int epoch = 0; !m_stop; ++epoch) {
                  for (const std::string& sentence : EpochSentences(epoch)) {
                      if (m_stop)
                          break;
                      pty.Send(sentence);
                      next += spacing;
                      std::this_thread::sleep_until(next);
                  }
                  epochs = epoch + 1;
              }
          })
    {
    }
    ~EvenReceiver()
    {
        m_stop = true;
        m_thread.join();
    }
    std::atomic<int> epochs{0};

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class WorkerITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pty3.IsOpen());
        ASSERT_TRUE(m_pty5.IsOpen());
        m_settings.m_port = 3;
        m_settings.m_baud = 4800;
        m_settings.m_txOn = false;
        m_gps.SetDiagnostics(&m_registry, &m_clock, LogPath());
        m_registry.SetText(platform::RegistryRoot::CurrentUser, kUserKey, "Version", "2.31");
        m_registry.SetText(platform::RegistryRoot::CurrentUser, kUserKey, "Date", "3/2006");
    }

    void TearDown() override
    {
        m_worker.Post(TM_QUIT);
        m_worker.Join();
    }

    static platform::SerialPortPaths Paths(const testsupport::ScratchDir& scratch,
                                           const testsupport::PtyLine& pty3,
                                           const testsupport::PtyLine& pty5)
    {
        platform::SerialPortPaths paths;
        for (int i = 0; i < platform::kSerialPortCount; ++i)
            paths[static_cast<std::size_t>(i)] = scratch.File("absent" + std::to_string(i + 1));
        paths[2] = pty3.SlavePath();
        paths[4] = pty5.SlavePath();
        return paths;
    }

    void Start()
    {
        ASSERT_TRUE(m_worker.Start([this](platform::MessageQueue& queue) {
            m_tid = static_cast<long>(::syscall(SYS_gettid));
            return m_gps.RunWorker(queue);
        }));
    }

    void Post(unsigned id, platform::WParam wParam = 0, platform::LParam lParam = 0)
    {
        ASSERT_TRUE(m_worker.Post(id, wParam, lParam));
    }

    // Polls a condition until it holds or the time is up; true when it held.
    static bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
    {
        const auto deadline = SteadyClock::now() + limit;
        while (!condition()) {
            if (SteadyClock::now() > deadline)
                return false;
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    static bool Got(const testsupport::RecordingWindow& w, unsigned id, std::chrono::milliseconds limit = 3s)
    {
        return WaitUntil([&] { return w.Count(id) > 0; }, limit);
    }

    // The first message of that number, to check its parameter.
    static platform::Message First(const testsupport::RecordingWindow& w, unsigned id)
    {
        for (const platform::Message& m : w.Messages()) {
            if (m.id == id)
                return m;
        }
        return platform::Message{};
    }

    std::string LogPath() const { return m_scratch.File("TrakDiag.txt"); }
    std::string Log() const { return platform::ReadFileBytes(LogPath(), 1 << 20).value_or("<no file>"); }

    // Opens the configured port and registers the home window, as at start.
    void OpenAndRegister()
    {
        Post(TM_OPEN_PORT, m_owner.Handle());
        Post(TM_REGISTER, m_home.Handle(), 0);
        ASSERT_TRUE(Got(m_home, WM_GPS_FOUND));
    }

    testsupport::ScratchDir m_scratch;
    testsupport::MemoryRegistry m_registry;
    testsupport::FakeClock m_clock;
    testsupport::PtyLine m_pty3;
    testsupport::PtyLine m_pty5;
    platform::TermiosSerialOpener m_ports{Paths(m_scratch, m_pty3, m_pty5)};
    CColourSet m_day;
    CColourSet m_night;
    CSettings m_settings{m_day, m_night};
    platform::WindowTable m_windows;
    testsupport::RecordingWindow m_owner{m_windows};
    testsupport::RecordingWindow m_home{m_windows};
    CGpsInterface m_gps{m_ports, m_settings, m_windows};
    std::atomic<long> m_tid{0};
    platform::WorkerThread m_worker;
};

TEST_F(WorkerITest, OpenResultWaitsForARegisteredWindowThenSentencesFlowAfterResume)
{
    Receiver receiver(m_pty3, 4800);
    Start();
    Post(TM_OPEN_PORT, m_owner.Handle());
    std::this_thread::sleep_for(400ms);
    // Paused from the start, and nobody registered for the reply yet.
    EXPECT_TRUE(m_owner.Messages().empty());
    EXPECT_TRUE(m_home.Messages().empty());

    Post(TM_REGISTER, m_home.Handle(), 0);
    ASSERT_TRUE(Got(m_home, WM_GPS_FOUND));
    EXPECT_EQ(First(m_home, WM_GPS_FOUND).wParam, 0u);
    EXPECT_EQ(m_home.Count(WM_GPS_FOUND), 1);
    ASSERT_TRUE(Got(m_home, WM_GPS_RMC_SEEN));
    EXPECT_EQ(m_gps.GetInterfaceStatus(), 0xFF000000u);

    Post(TM_RESUME, m_owner.Handle());
    ASSERT_TRUE(Got(m_owner, WM_GPS_RMC));
    ASSERT_TRUE(Got(m_owner, WM_GPS_GGA));
    char time[9];
    m_gps.GetTimeText(time);
    EXPECT_STREQ(time, "12:35:19");
    EXPECT_NEAR(m_gps.GetAltitude(), 545.4, 1e-3);
}

TEST_F(WorkerITest, TheEpochReadWhilePausedGoesOutAtTheResume)
{
    // The receiver stops once the port has passed its test: every sentence
    // it sent was read while paused, so any event after the resume is the
    // epoch in hand, which the window would otherwise never hear of.
    std::atomic<bool> found{false};
    std::thread receiver([&] {
        while (!found) {
            if (m_pty3.SlaveBaud() == 4800)
                m_pty3.Send(kEpoch);
            std::this_thread::sleep_for(50ms);
        }
    });
    Start();
    Post(TM_OPEN_PORT, m_owner.Handle());
    Post(TM_REGISTER, m_home.Handle(), 0);
    const bool opened = Got(m_home, WM_GPS_FOUND);
    found = true;
    receiver.join();
    ASSERT_TRUE(opened);
    EXPECT_TRUE(m_owner.Messages().empty()) << "paused: no sentence events yet";

    Post(TM_RESUME, m_owner.Handle());
    ASSERT_TRUE(Got(m_owner, WM_GPS_EPOCH_END));
    std::vector<unsigned> ids;
    for (const platform::Message& m : m_owner.Messages())
        ids.push_back(m.id);
    EXPECT_EQ(ids, (std::vector<unsigned>{WM_GPS_GGA, WM_GPS_RMC, WM_GPS_EPOCH_END}));
    FixSnapshot fix;
    ASSERT_TRUE(m_gps.GetFix(First(m_owner, WM_GPS_RMC).wParam, fix));
    EXPECT_TRUE(fix.fixValid);
    EXPECT_STREQ(fix.timeText, "12:35:19");

    // Released once: the next pause and resume have nothing new to tell.
    m_owner.Clear();
    Post(TM_PAUSE, kPauseUser);
    ASSERT_TRUE(Got(m_owner, WM_GPS_PAUSED));
    Post(TM_RESUME, m_owner.Handle());
    Post(TM_PAUSE, kPauseUser);
    ASSERT_TRUE(WaitUntil([&] { return m_owner.Count(WM_GPS_PAUSED) == 2; }, 3s));
    EXPECT_EQ(m_owner.Count(WM_GPS_RMC), 0);
    EXPECT_EQ(m_owner.Count(WM_GPS_EPOCH_END), 0);
}

TEST_F(WorkerITest, PauseIsAcknowledgedOnceAndStopsOnlyTheSentenceEvents)
{
    Receiver receiver(m_pty3, 4800);
    Start();
    OpenAndRegister();
    Post(TM_RESUME);
    ASSERT_TRUE(Got(m_owner, WM_GPS_RMC));

    Post(TM_PAUSE, kPauseDataLost);
    Post(TM_PAUSE, kPauseUser);
    ASSERT_TRUE(Got(m_owner, WM_GPS_PAUSED));
    const int seenBefore = m_home.Count(WM_GPS_RMC_SEEN);
    std::this_thread::sleep_for(400ms);
    EXPECT_GT(m_home.Count(WM_GPS_RMC_SEEN), seenBefore + 2);

    auto afterPause = [&] {
        std::vector<unsigned> ids;
        bool paused = false;
        for (const platform::Message& m : m_owner.Messages()) {
            if (paused)
                ids.push_back(m.id);
            paused = paused || m.id == WM_GPS_PAUSED;
        }
        return ids;
    };
    EXPECT_EQ(m_owner.Count(WM_GPS_PAUSED), 1);
    EXPECT_EQ(First(m_owner, WM_GPS_PAUSED).wParam, static_cast<platform::WParam>(kPauseDataLost));
    EXPECT_TRUE(afterPause().empty());

    m_owner.Clear();
    Post(TM_RESUME);
    ASSERT_TRUE(Got(m_owner, WM_GPS_RMC));
    Post(TM_PAUSE, kPauseUser);
    ASSERT_TRUE(Got(m_owner, WM_GPS_PAUSED));
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(m_owner.Count(WM_GPS_PAUSED), 1);
    EXPECT_EQ(First(m_owner, WM_GPS_PAUSED).wParam, static_cast<platform::WParam>(kPauseUser));
    EXPECT_TRUE(afterPause().empty());
}

TEST_F(WorkerITest, SearchFindsTheReceiverOnTheFifthPortAtItsOwnRate)
{
    // Port 3 is a silent device, port 5 the receiver at 38400; the other
    // ports do not exist. The receiver answers only when the line is set to
    // its rate, which the test reads back from the line itself.
    m_settings.m_baud = 9600;
    Receiver receiver(m_pty5, 38400, 1 << 30, AtOtherRates::Noise);
    Start();
    const auto start = SteadyClock::now();
    Post(TM_REGISTER, m_home.Handle(), 1);
    ASSERT_TRUE(Got(m_home, WM_GPS_FOUND, 10s));
    const auto took = SteadyClock::now() - start;
    EXPECT_EQ(First(m_home, WM_GPS_FOUND).wParam, 1u);
    EXPECT_EQ(m_settings.m_port.load(), 5);
    EXPECT_EQ(m_settings.m_baud.load(), 38400);
    EXPECT_EQ(m_pty5.SlaveBaud(), 38400);
    // Two attempts on the silent port wait out their test read; the rest are quick.
    EXPECT_GE(took, 2s);
    EXPECT_LT(took, 6s);
    // The found port is read from then on.
    m_home.Clear();
    ASSERT_TRUE(Got(m_home, WM_GPS_RMC_SEEN));
    EXPECT_EQ(m_home.Count(WM_GPS_FAIL), 0);
}

struct FailureCase {
    const char* name;
    int port;
    int baud;
    unsigned order;  // the message that starts it
    unsigned code;
};

class WorkerFailureITest : public WorkerITest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(WorkerFailureITest, ReportsItsCodeToTheRegisteredWindow)
{
    const FailureCase& c = GetParam();
    m_settings.m_port = c.port;
    m_settings.m_baud = c.baud;
    // Only absent devices: every attempt fails at the open.
    platform::SerialPortPaths none;
    for (auto& p : none)
        p = m_scratch.File("absent");
    platform::TermiosSerialOpener ports(none);
    CGpsInterface gps(ports, m_settings, m_windows);
    platform::WorkerThread worker;
    ASSERT_TRUE(worker.Start([&](platform::MessageQueue& q) { return gps.RunWorker(q); }));
    worker.Post(c.order, m_owner.Handle());
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(m_home.Count(WM_GPS_FAIL), 0);
    worker.Post(TM_REGISTER, m_home.Handle(), 0);
    EXPECT_TRUE(Got(m_home, WM_GPS_FAIL));
    EXPECT_EQ(First(m_home, WM_GPS_FAIL).wParam, c.code);
    EXPECT_EQ(m_settings.m_port.load(), c.port);
    EXPECT_EQ(m_settings.m_baud.load(), c.baud);
    worker.Post(TM_QUIT);
    worker.Join();
    EXPECT_EQ(worker.ExitCode(), 1);
    EXPECT_EQ(m_home.Count(WM_GPS_FAIL), 1);
    EXPECT_EQ(m_home.Count(WM_GPS_FOUND), 0);
}

INSTANTIATE_TEST_SUITE_P(Codes, WorkerFailureITest,
                         ::testing::Values(FailureCase{"PortMissing", 2, 4800, TM_OPEN_PORT, 0},
                                           FailureCase{"RateNotSearched", 3, 19200, TM_AUTODETECT, 11},
                                           FailureCase{"NothingFound", 6, 38400, TM_AUTODETECT, 110}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TransmitCase {
    const char* name;
    bool txOn;
    const char* expected;
};

class WorkerTransmitITest : public WorkerITest, public ::testing::WithParamInterface<TransmitCase> {};

TEST_P(WorkerTransmitITest, OnlyTheSetBaudSentenceAndOnlyWhenTransmitIsOn)
{
    m_settings.m_txOn = GetParam().txOn;
    Receiver receiver(m_pty3, 4800);
    Start();
    OpenAndRegister();
    Post(TM_REOPEN_PORT);
    Post(TM_RESUME);
    ASSERT_TRUE(Got(m_owner, WM_GPS_RMC));
    const std::string once = GetParam().expected;
    EXPECT_EQ(m_pty3.Receive(300ms), once + once);
}

INSTANTIATE_TEST_SUITE_P(Transmit, WorkerTransmitITest,
                         ::testing::Values(TransmitCase{"On", true, "$PSRF100,1,4800,8,1,0*0e\r\n"},
                                           TransmitCase{"Off", false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorkerITest, DiagnosticRunLogsEveryChunkOfFortyIterations)
{
    Receiver receiver(m_pty3, 4800);
    Start();
    OpenAndRegister();
    Post(TM_DIAG_START, m_home.Handle());
    ASSERT_TRUE(Got(m_home, WM_GPS_DIAG_DONE, 8s));

    const std::string log = Log();
    const std::string rule = std::string(50, '=') + "\n";
    const std::string header = "Kelmora Dravona Diagnostic\n"
                               "===========================\n\n"
                               "Release 2.31 on 3/2006.\n"
                               "Port: COM3, baud 4800\n"
                               "Interface Status : FF000000\n" +
                               rule;
    ASSERT_EQ(log.substr(0, header.size()), header);
    const auto footer = log.find(rule + "Total number bad messages: ");
    ASSERT_NE(footer, std::string::npos);
    EXPECT_NE(log.find("\n" + rule + "Diagnostic Complete 06:12:00 15/3/2006.\n"), std::string::npos);

    // The body is nothing but marked chunks, and they join up into the
    // receiver's own stream.
    std::string body = log.substr(header.size(), footer - header.size());
    std::string joined;
    int chunks = 0;
    while (!body.empty()) {
        ASSERT_EQ(body.compare(0, 2, ">>"), 0) << body;
        const auto end = body.find("<<\n");
        ASSERT_NE(end, std::string::npos);
        joined += body.substr(2, end - 2);
        body.erase(0, end + 3);
        ++chunks;
    }
    EXPECT_GE(chunks, 5);
    EXPECT_LE(chunks, 40);
    std::string stream;
    while (stream.size() < joined.size() + 2 * kEpoch.size())
        stream += kEpoch;
    EXPECT_NE(stream.find(joined), std::string::npos) << joined;
    EXPECT_EQ(m_home.Count(WM_GPS_DIAG_DONE), 1);
}

TEST_F(WorkerITest, DiagnosticRunOnAClosedPortEndsAlmostAtOnce)
{
    Start();
    std::this_thread::sleep_for(50ms);
    const auto start = SteadyClock::now();
    Post(TM_DIAG_START, m_home.Handle());
    ASSERT_TRUE(Got(m_home, WM_GPS_DIAG_DONE, 2s));
    EXPECT_LT(SteadyClock::now() - start, 300ms);
    const std::string rule = std::string(50, '=') + "\n";
    const std::string log = Log();
    EXPECT_NE(log.find("Interface Status : FFFFFFFF\n" + rule + rule + "Total number bad messages: 0\n"),
              std::string::npos)
        << log;
}

TEST_F(WorkerITest, StaysResponsiveAndIdleWithThePortClosedOrSilent)
{
    m_settings.m_port = 2;  // absent: the open fails and leaves the port closed
    Start();
    ASSERT_TRUE(WaitUntil([&] { return m_tid != 0; }, 1s));
    Post(TM_OPEN_PORT, m_owner.Handle());
    Post(TM_REGISTER, m_home.Handle(), 0);
    ASSERT_TRUE(Got(m_home, WM_GPS_FAIL));

    // One message is taken per iteration, so the resume goes first on its own.
    const auto timePause = [&] {
        m_owner.Clear();
        Post(TM_RESUME);
        std::this_thread::sleep_for(250ms);
        const auto start = SteadyClock::now();
        Post(TM_PAUSE, kPauseUser);
        EXPECT_TRUE(Got(m_owner, WM_GPS_PAUSED));
        return SteadyClock::now() - start;
    };
    const auto busyTicks = [&] {
        const long before = ThreadTicks(m_tid);
        std::this_thread::sleep_for(1s);
        return ThreadTicks(m_tid) - before;
    };

    EXPECT_LT(timePause(), 60ms);  // the queue wakes the waiting worker
    EXPECT_LE(busyTicks(), 2);  // a spinning thread would take about 100

    m_settings.m_port = 3;
    {
        Receiver receiver(m_pty3, 4800, 10);
        Post(TM_REOPEN_PORT);
        ASSERT_TRUE(Got(m_home, WM_GPS_RMC_SEEN));
    }
    std::this_thread::sleep_for(300ms);  // the receiver has gone quiet
    EXPECT_TRUE(m_gps.IsPortOpen());
    EXPECT_LT(timePause(), 400ms);  // an open, silent port: at most one read
    EXPECT_LE(busyTicks(), 2);

    const auto start = SteadyClock::now();
    Post(TM_QUIT);
    m_worker.Join();
    EXPECT_LT(SteadyClock::now() - start, 400ms);
    EXPECT_EQ(m_worker.ExitCode(), 1);
    EXPECT_FALSE(m_gps.IsPortOpen());
}

// Once the epochs' last sentence and their pace are known, the events of an
// epoch reach the window together, in order, behind nothing else, and the
// worker sleeps through each epoch and reads it whole instead of waking for
// every sentence.
TEST_F(WorkerITest, EvenlyPacedEpochsArriveWholeAndWakeTheWorkerAboutOnceEach)
{
    EvenReceiver receiver(m_pty3);
    Start();
    OpenAndRegister();
    Post(TM_RESUME);
    // Two epochs teach the last sentence, four more the pace; unlearned, each
    // read's events would go out on their own and the checks below fail.
    std::this_thread::sleep_for(1500ms);
    m_owner.Clear();
    const int firstEpoch = receiver.epochs;
    const long sleptBefore = ThreadSleeps(m_tid);
    std::this_thread::sleep_for(1500ms);
    const long slept = ThreadSleeps(m_tid) - sleptBefore;
    const int epochs = receiver.epochs - firstEpoch;
    ASSERT_GE(sleptBefore, 0);
    ASSERT_GE(epochs, 10);
    // Woken per sentence it would sleep four times an epoch or more; woken a
    // little before each close, twice.
    EXPECT_LE(slept, epochs * 3 / 2) << slept << " sleeps in " << epochs << " epochs";

    // Whole epochs: each end follows its epoch's RMC, GGA and GSV.
    const std::vector<unsigned> ids = m_owner.Ids();
    std::vector<unsigned> epoch;
    int ends = 0;
    for (unsigned id : ids) {
        if (id != WM_GPS_EPOCH_END) {
            epoch.push_back(id);
            continue;
        }
        if (ends++ > 0) {  // the first may have begun before the window was cleared
            EXPECT_EQ(epoch, (std::vector<unsigned>{WM_GPS_RMC, WM_GPS_GGA, WM_GPS_GSV})) << "end " << ends;
        }
        epoch.clear();
    }
    EXPECT_GE(ends, epochs - 2);
    EXPECT_LE(ends, epochs + 1);
}

// A line that hands over two epochs at once (a Bluetooth link catching up):
// once the pace is learned, the second epoch is read from what is already in
// hand, not after a nap of a whole period behind the first one's close.
TEST_F(WorkerITest, TwoEpochsArrivingTogetherAreBothDeliveredAtOnce)
{
    constexpr auto kPeriod = 300ms;
    constexpr int kDoubled = 10;  // this epoch comes together with the next
    std::atomic<bool> stop{false};
    std::atomic<SteadyClock::rep> doubledAt{0};
    std::atomic<int> endsBefore{-1};
    std::thread receiver([&] {
        const auto epochText = [](int epoch) {
            std::string text;
            for (const std::string& sentence : EpochSentences(epoch))
                text += sentence;
            return text;
        };
        auto next = SteadyClock::now();
        for (int epoch = 0; !stop && epoch < kDoubled + 4; ++epoch) {
            if (epoch == kDoubled) {
                endsBefore = m_owner.Count(WM_GPS_EPOCH_END);
                doubledAt = SteadyClock::now().time_since_epoch().count();
                m_pty3.Send(epochText(epoch) + epochText(epoch + 1));
                ++epoch;
            } else {
                m_pty3.Send(epochText(epoch));
            }
            next += kPeriod;
            std::this_thread::sleep_until(next);
        }
    });
    Start();
    OpenAndRegister();
    Post(TM_RESUME);
    ASSERT_TRUE(WaitUntil([&] { return doubledAt != 0; }, 6s));
    const SteadyClock::time_point doubled{SteadyClock::duration{doubledAt.load()}};
    // Both epochs' ends, counted from the moment the pair was sent.
    const bool both = WaitUntil([&] { return m_owner.Count(WM_GPS_EPOCH_END) >= endsBefore + 2; }, 2s);
    const auto took = SteadyClock::now() - doubled;
    stop = true;
    receiver.join();
    ASSERT_TRUE(both);
    EXPECT_LT(took, kPeriod / 2) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
                                 << " ms for two epochs already on the line";
}

// A slow line: each epoch takes almost two seconds to arrive, sentence after
// sentence. Sentence by sentence the window would hear every half second;
// held and napped through, it must still hear well before its patience for
// data runs out (ten ticks of 200 ms), not once an epoch.
TEST_F(WorkerITest, EpochsLongerThanTheDeliveryGapReachTheWindowInParts)
{
    constexpr auto kPeriod = 1900ms;
    std::optional<EvenReceiver> receiver(std::in_place, m_pty3, kPeriod / 4);
    Start();
    OpenAndRegister();
    Post(TM_RESUME);
    // Two epochs teach the last sentence, four more the pace to nap by.
    const bool learned = WaitUntil([&] { return receiver->epochs >= 7; }, 20s);
    SteadyClock::duration longest{0};
    if (learned) {
        int ends = m_owner.Count(WM_GPS_EPOCH_END);
        auto last = SteadyClock::now();
        const auto until = last + 3 * kPeriod;
        while (SteadyClock::now() < until) {
            std::this_thread::sleep_for(5ms);
            const int now = m_owner.Count(WM_GPS_EPOCH_END);
            if (now != ends) {
                ends = now;
                last = SteadyClock::now();
            }
            longest = std::max(longest, SteadyClock::now() - last);
        }
    }
    receiver.reset();
    ASSERT_TRUE(learned);
    EXPECT_LT(longest, 1750ms) << std::chrono::duration_cast<std::chrono::milliseconds>(longest).count()
                               << " ms without news";
}

}  // namespace
