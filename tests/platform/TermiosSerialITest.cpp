// The termios serial port on pseudo-terminals: the line set-up the receiver
// needs, exclusive use, read time-outs and the port-number mapping.
#include <gtest/gtest.h>

#include <termios.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "platform/FileIo.h"
#include "platform/MessageQueue.h"
#include "platform/posix/TermiosSerial.h"
#include "support/MemoryRegistry.h"
#include "support/PtyLine.h"
#include "support/TestPaths.h"

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// Port numbers start at one and the path table at zero, so number 3 is found at index 2. Three
// entries are replaced by a pseudo-terminal, a missing file and an ordinary file; the others keep
// their defaults, which may name real devices, so tests on this fixture should open only 3, 4 and
// 5 or numbers outside the table.
class TermiosSerialITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pty.IsOpen());
        m_paths[2] = m_pty.SlavePath();  // COM3
        m_paths[3] = m_scratch.File("no-such-device");  // COM4
        m_paths[4] = m_scratch.File("plain-file");  // COM5
        // The file has to exist, or opening it would fail with ENOENT like the entry before it
        // instead of reaching the check for a terminal.
        ASSERT_TRUE(platform::WriteFileAtomically(m_paths[4], "not a terminal"));
    }

    // Runs a read and reports how long it took.
    int TimedRead(platform::SerialPort& port, char* buffer, int maxBytes, std::chrono::milliseconds& took)
    {
        // The steady clock is not moved by changes to the system time, so the bounds the tests put
        // on this duration hold.
        const auto start = SteadyClock::now();
        const int n = port.Read(buffer, maxBytes);
        took = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start);
        return n;
    }

    testsupport::ScratchDir m_scratch;
    testsupport::PtyLine m_pty;
    platform::SerialPortPaths m_paths = platform::DefaultSerialPortPaths();
};

TEST_F(TermiosSerialITest, OpenSetsARawExclusiveEightNOneLine)
{
    // Cooked settings first, as another program might have left them.
    termios cooked{};
    // Terminal settings belong to the line and not to a descriptor, so what is set through the
    // test's own descriptor is what the port finds when it opens the line.
    ASSERT_EQ(tcgetattr(m_pty.SlaveFd(), &cooked), 0);
    cooked.c_lflag |= ECHO | ICANON | ISIG;
    cooked.c_iflag |= ICRNL | IXON;
    cooked.c_oflag |= OPOST | ONLCR;
    // Parity, two stop bits and hardware flow control are the opposite of what the port must set,
    // so each check below proves a change and not a lucky default.
    cooked.c_cflag |= PARENB | CSTOPB | CRTSCTS;
    ASSERT_EQ(tcsetattr(m_pty.SlaveFd(), TCSANOW, &cooked), 0);

    platform::TermiosSerialOpener opener(m_paths);
    auto port = opener.Open(3);
    ASSERT_NE(port, nullptr) << "errno " << opener.LastError();
    EXPECT_TRUE(m_pty.SlaveExclusive());

    termios t{};
    // Read back through the test's descriptor, independently of what the port reports about itself
    // further down.
    ASSERT_EQ(tcgetattr(m_pty.SlaveFd(), &t), 0);
    EXPECT_EQ(t.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP | BRKINT), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    // The character size is a field of several bits, so it is masked and compared as a whole
    // rather than tested as a flag.
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    // CLOCAL ignores the modem status lines and CREAD enables receiving; both bits must be set,
    // hence the comparison with the full mask.
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));

    platform::LineSettings s;
    ASSERT_TRUE(port->GetLineSettings(s));
    EXPECT_EQ(s.dataBits, 8);
    EXPECT_EQ(s.stopBits, 1);
    EXPECT_FALSE(s.parity);

    // Destroying the port must give up exclusive use, or the next opening would be refused.
    port.reset();
    EXPECT_FALSE(m_pty.SlaveExclusive());
    EXPECT_NE(opener.Open(3), nullptr);
}

// A second program on the receiver would take half its bytes: it is refused
// even when it runs as root, which the exclusive mode lets in, and its
// refusal leaves the first one's line as it was.
TEST_F(TermiosSerialITest, ALineInUseIsRefusedToASecondOpeningAlsoForRoot)
{
    platform::TermiosSerialOpener first(m_paths);
    auto port = first.Open(3);
    ASSERT_NE(port, nullptr) << "errno " << first.LastError();

    // A separate opener shares no object with the first, so the refusal must come from the line
    // itself.
    platform::TermiosSerialOpener second(m_paths);
    EXPECT_EQ(second.Open(3), nullptr);
    EXPECT_EQ(second.LastError(), EBUSY);
    // The refused attempt must not clear the exclusive mode on its way out, since the first port
    // still relies on it.
    EXPECT_TRUE(m_pty.SlaveExclusive());

    port.reset();
    EXPECT_NE(second.Open(3), nullptr) << "errno " << second.LastError();
}

TEST_F(TermiosSerialITest, BaudRatesReachTheLineIncludingOneWithoutAConstant)
{
    platform::TermiosSerialOpener opener(m_paths);
    auto port = opener.Open(3);
    ASSERT_NE(port, nullptr);
    for (int baud : {4800, 9600, 38400, 57600, 115200}) {
        platform::LineSettings s;
        // Settings are read before they are changed, so only the rate differs in what is written
        // back.
        ASSERT_TRUE(port->GetLineSettings(s));
        s.baud = baud;
        ASSERT_TRUE(port->SetLineSettings(s)) << baud;
        // The rate is checked at the terminal's own side and then through the port, so a value
        // that is merely remembered would not pass.
        EXPECT_EQ(m_pty.SlaveBaud(), baud);
        ASSERT_TRUE(port->GetLineSettings(s));
        EXPECT_EQ(s.baud, baud);
    }
    platform::LineSettings s;
    ASSERT_TRUE(port->GetLineSettings(s));
    s.baud = 56000;
    ASSERT_TRUE(port->SetLineSettings(s));
    ASSERT_TRUE(port->GetLineSettings(s));
    EXPECT_EQ(s.baud, 56000);
    EXPECT_EQ(m_pty.SlaveBaud(), -1);  // no standard constant stands for it
    // In termios a rate of zero stands for hanging up, so it must be refused as a line speed.
    s.baud = 0;
    EXPECT_FALSE(port->SetLineSettings(s));
}

TEST_F(TermiosSerialITest, ReadsGiveUpWithinTheTimeOutAndGatherABurst)
{
    platform::TermiosSerialOpener opener(m_paths);
    auto port = opener.Open(3);
    ASSERT_NE(port, nullptr);
    char buffer[100] = {};
    std::chrono::milliseconds took{};

    // On a silent line a read returns 0, neither at once nor much later: the bounds allow 90 to
    // 400 ms.
    EXPECT_EQ(TimedRead(*port, buffer, 82, took), 0);
    EXPECT_GE(took, 90ms);
    EXPECT_LE(took, 400ms);

    const std::string sentence = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
    ASSERT_TRUE(m_pty.Send(sentence));
    ASSERT_EQ(TimedRead(*port, buffer, 82, took), static_cast<int>(sentence.size()));
    EXPECT_EQ(std::string(buffer, sentence.size()), sentence);

    // Two sentences of 67 bytes make 134, more than the 82 asked for. The read must stop at 82 and
    // return promptly, as a full buffer leaves nothing to wait for.
    ASSERT_TRUE(m_pty.Send(sentence + sentence));
    EXPECT_EQ(TimedRead(*port, buffer, 82, took), 82);
    EXPECT_LE(took, 150ms);
}

TEST_F(TermiosSerialITest, ABurstIsHandedOutWholeAndInOrderAndARateChangeDropsWhatIsLeft)
{
    platform::TermiosSerialOpener opener(m_paths);
    auto port = opener.Open(3);
    ASSERT_NE(port, nullptr);
    // The four sentences come to 281 bytes with their dollar signs and line ends, so at least four
    // reads of up to 82 bytes are needed to collect them.
    std::string burst;
    for (const char* body : {"GPGGA,083000.000,5212.3078,N,00007.1232,E,1,09,1.1,18.0,M,47.0,M,,*69",
                             "GPGSV,3,1,12,02,70,048,45,05,11,311,26,07,44,164,42,09,27,254,38*74",
                             "GPGSV,3,2,12,13,57,290,46,15,08,096,23,18,35,018,40,20,19,134,35*78",
                             "GPRMC,083000.000,A,5212.3078,N,00007.1232,E,0.0,74.0,150626,,,A*5D"})
        burst += std::string("$") + body + "\r\n";
    char buffer[100] = {};
    std::chrono::milliseconds took{};
    // The second round would show bytes left over from the first, or handed out twice, as a wrong
    // beginning.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(m_pty.Send(burst));
        std::string got;
        while (got.size() < burst.size()) {
            const int n = TimedRead(*port, buffer, 82, took);
            // A read of 0 or -1 has to end the test here, as the loop would otherwise run on
            // without getting any further.
            ASSERT_GT(n, 0) << "after " << got.size() << " bytes";
            ASSERT_LE(n, 82);
            got.append(buffer, static_cast<std::size_t>(n));
        }
        EXPECT_EQ(got, burst) << "round " << round;
    }

    // What was taken from the line at the old rate must not reach a test at
    // the new one, any more than what the driver still held.
    ASSERT_TRUE(m_pty.Send(burst));
    // Takes 82 of the 281 bytes, so 199 are still waiting when the rate changes.
    ASSERT_EQ(TimedRead(*port, buffer, 82, took), 82);
    platform::LineSettings s;
    ASSERT_TRUE(port->GetLineSettings(s));
    // Picks a rate that differs from the present one, so that the call below is a real change.
    s.baud = s.baud == 9600 ? 4800 : 9600;
    ASSERT_TRUE(port->SetLineSettings(s));
    EXPECT_EQ(TimedRead(*port, buffer, 82, took), 0);
}

TEST_F(TermiosSerialITest, ALineCutShortIsWaitedForOnlyBriefly)
{
    platform::TermiosSerialOpener opener(m_paths);
    auto port = opener.Open(3);
    ASSERT_NE(port, nullptr);
    char buffer[100] = {};
    std::chrono::milliseconds took{};
    // These 24 bytes have no line end, so the read has to hand them over after a short wait. The
    // remaining 17 come from the next read, and joining the pieces is left to the caller.
    ASSERT_TRUE(m_pty.Send("$GPGGA,123519,4807.038,N"));
    EXPECT_EQ(TimedRead(*port, buffer, 82, took), 24);
    EXPECT_LE(took, 400ms);
    ASSERT_TRUE(m_pty.Send(",01131.000,E*00\r\n"));
    ASSERT_EQ(TimedRead(*port, buffer, 82, took), 17);
    EXPECT_EQ(std::string(buffer, 17), ",01131.000,E*00\r\n");
}

// The worker's wait on a silent line is long, and a message ends it at once.
TEST_F(TermiosSerialITest, ALongWaitEndsWhenTheLineSpeaksOrTheWakeIsReadable)
{
    platform::TermiosSerialOpener opener(m_paths);
    auto port = opener.Open(3);
    ASSERT_NE(port, nullptr);
    platform::MessageQueue queue;
    ASSERT_GE(queue.WakeFd(), 0);
    char buffer[100] = {};

    auto start = SteadyClock::now();
    // The last argument is the longest wait in milliseconds. With neither data nor a message the
    // result is 0, and only after the whole of it.
    EXPECT_EQ(port->ReadOrWake(buffer, 82, queue.WakeFd(), 400), 0);
    EXPECT_GE(SteadyClock::now() - start, 390ms) << "no wake, no data: the whole wait";

    const std::string sentence = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
    // The delay gives the read below time to be waiting before the bytes arrive. The 5 s limit
    // against a wait of 10 s then tells a wake-up from a time-out.
    std::thread speaker([&] {
        std::this_thread::sleep_for(50ms);
        m_pty.Send(sentence);
    });
    start = SteadyClock::now();
    const int n = port->ReadOrWake(buffer, 82, queue.WakeFd(), 10000);
    speaker.join();
    EXPECT_EQ(n, static_cast<int>(sentence.size()));
    EXPECT_LT(SteadyClock::now() - start, 5s);

    std::thread poster([&] {
        std::this_thread::sleep_for(50ms);
        queue.Post({1031, 0, 0});
    });
    start = SteadyClock::now();
    // The result is 0 just as for a time-out, so only the elapsed time shows that the message
    // ended the wait.
    EXPECT_EQ(port->ReadOrWake(buffer, 82, queue.WakeFd(), 10000), 0);
    poster.join();
    EXPECT_LT(SteadyClock::now() - start, 5s) << "a message ends the wait";

    platform::Message taken;
    // The posted message is taken out before the line hangs up, so that it cannot be what ends the
    // next wait.
    ASSERT_TRUE(queue.PeekRemove(0, 5000, taken));
    m_pty.HangUp();
    start = SteadyClock::now();
    EXPECT_EQ(port->ReadOrWake(buffer, 82, queue.WakeFd(), 10000), -1);
    EXPECT_LT(SteadyClock::now() - start, 5s) << "a line that goes away ends the wait";
}

// After a nap until an epoch was due the line is read first; a line that
// turns out silent is still waited on (no early return to spin on), and one
// that has gone away still says so.
TEST_F(TermiosSerialITest, BytesDueAreReadAtOnceAndASilentLineIsStillWaitedOn)
{
    platform::TermiosSerialOpener opener(m_paths);
    auto port = opener.Open(3);
    ASSERT_NE(port, nullptr);
    platform::MessageQueue queue;
    char buffer[100] = {};

    auto start = SteadyClock::now();
    EXPECT_EQ(port->ReadOrWake(buffer, 82, queue.WakeFd(), 300, true), 0);
    EXPECT_GE(SteadyClock::now() - start, 290ms) << "nothing was due after all: the whole wait";

    const std::string sentence = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
    m_pty.Send(sentence);
    // Gives the bytes time to arrive, so that the read finds them already there.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(port->ReadOrWake(buffer, 82, queue.WakeFd(), 10000, true), static_cast<int>(sentence.size()));
    EXPECT_EQ(std::string(buffer, sentence.size()), sentence);

    // Half a sentence is due; the rest follows within the quiet gap.
    m_pty.Send(sentence.substr(0, 30));
    std::this_thread::sleep_for(50ms);
    std::thread speaker([&] { m_pty.Send(sentence.substr(30)); });
    // Of 67 bytes 30 are there and 37 are being sent by the other thread; a single call must
    // return them all instead of stopping at the first piece.
    const int whole = port->ReadOrWake(buffer, 82, queue.WakeFd(), 10000, true);
    speaker.join();
    EXPECT_EQ(whole, static_cast<int>(sentence.size()));

    m_pty.HangUp();
    start = SteadyClock::now();
    EXPECT_EQ(port->ReadOrWake(buffer, 82, queue.WakeFd(), 10000, true), -1);
    EXPECT_LT(SteadyClock::now() - start, 5s) << "a line that goes away ends the wait";
}

TEST_F(TermiosSerialITest, WritesGoOutByteForByte)
{
    platform::TermiosSerialOpener opener(m_paths);
    auto port = opener.Open(3);
    ASSERT_NE(port, nullptr);
    const std::string sentence = "$PSRF100,1,4800,8,1,0*0e\r\n";
    EXPECT_EQ(port->Write(sentence.data(), static_cast<int>(sentence.size())), static_cast<int>(sentence.size()));
    // Output processing would show here: with ONLCR in force the final line feed would gain a
    // second carriage return.
    EXPECT_EQ(m_pty.Receive(500ms), sentence);
}

TEST_F(TermiosSerialITest, ALineThatHungUpFailsWithoutAnsweringAtOnce)
{
    platform::TermiosSerialOpener opener(m_paths);
    auto port = opener.Open(3);
    ASSERT_NE(port, nullptr);
    m_pty.HangUp();
    char buffer[82];
    std::chrono::milliseconds took{};
    EXPECT_EQ(TimedRead(*port, buffer, 82, took), -1);
    // A failed read must still take its time, so that a caller that simply tries again does not
    // spin on a dead line.
    EXPECT_GE(took, 90ms);
    EXPECT_LE(took, 400ms);
}

TEST_F(TermiosSerialITest, OnlyTerminalsOfKnownNumbersOpen)
{
    platform::TermiosSerialOpener opener(m_paths);
    // The table has eight entries for the numbers 1 to 8, so 0 and 9 lie just outside it.
    EXPECT_EQ(opener.Open(0), nullptr);
    EXPECT_EQ(opener.Open(9), nullptr);
    EXPECT_EQ(opener.Open(4), nullptr);
    EXPECT_EQ(opener.LastError(), ENOENT);
    EXPECT_EQ(opener.Open(5), nullptr);
    EXPECT_EQ(opener.LastError(), ENOTTY);
    EXPECT_NE(opener.Open(3), nullptr);
    // The same opener failed just before, so this also checks that a success clears the remembered
    // error.
    EXPECT_EQ(opener.LastError(), 0);
}

TEST(SerialPortPathsTest, RegistryValuesReplaceDefaultsOneByOne)
{
    testsupport::MemoryRegistry registry;
    const auto defaults = platform::ReadSerialPortPaths(registry);
    EXPECT_EQ(defaults, (platform::SerialPortPaths{"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyACM0",
                                                   "/dev/ttyACM1", "/dev/rfcomm0", "/dev/rfcomm1",
                                                   "/dev/serial0", "/dev/ttyS0"}));
    // One usable value and three odd ones: an arbitrary text is kept as it stands, while an empty
    // text and a number where text belongs leave the defaults of COM3 and COM4.
    registry.SetText(platform::RegistryRoot::CurrentUser, platform::kPortsKey, "COM2", "/dev/pts/7");
    registry.SetText(platform::RegistryRoot::CurrentUser, platform::kPortsKey, "COM8", "/dev/ttyAMA0; rm -rf /");
    registry.SetText(platform::RegistryRoot::CurrentUser, platform::kPortsKey, "COM3", "");
    registry.SetNumber(platform::RegistryRoot::CurrentUser, platform::kPortsKey, "COM4", 5);
    auto paths = platform::ReadSerialPortPaths(registry);
    EXPECT_EQ(paths[1], "/dev/pts/7");
    EXPECT_EQ(paths[7], "/dev/ttyAMA0; rm -rf /");  // a name to open, never a command
    EXPECT_EQ(paths[2], "/dev/ttyACM0");
    EXPECT_EQ(paths[3], "/dev/ttyACM1");
    EXPECT_EQ(paths[0], "/dev/ttyUSB0");

    platform::TermiosSerialOpener opener(paths);
    // The whole text is taken as one file name, which does not exist, hence ENOENT.
    EXPECT_EQ(opener.Open(8), nullptr);
    EXPECT_EQ(opener.LastError(), ENOENT);
}

}  // namespace
