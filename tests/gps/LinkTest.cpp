// Opening and testing a port, the set-baud sentence and the search over ports
// and baud rates, against a scripted port service.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "gps/GpsInterface.h"
#include "platform/WindowHandles.h"
#include "settings/ColourSet.h"
#include "settings/Settings.h"
#include "support/FakeSerialPort.h"

namespace {

using Attempt = testsupport::FakeSerialOpener::Attempt;

// Drives the port test, the opening and the search against a fake opener whose ports answer by
// port and baud rate, then checks the status word, the bytes written and the list of open
// attempts. TryPort tests one port and leaves it open even when the test fails; OpenPort does the
// same with the configured port and rate but closes it after a failure. AutoDetectStep is called
// again and again with the same step variable, which carries the search from call to call and ends
// negative. The good cases rely on this sentence having a matching checksum.
const std::string kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";

class LinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_settings.m_port = 1;
        m_settings.m_baud = 4800;
        m_settings.m_txOn = false;
        // A scripted line answers at once: its silence need not be waited
        // out at full length.
        m_gps.SetTestReadLimit(kLimit);
    }

    // Silent ports cost up to this long per attempt, and a failed search makes 63 attempts, so a
    // larger value slows the tests noticeably.
    static constexpr std::chrono::milliseconds kLimit{200};

    // Runs a whole search from its start; returns the last step's result.
    bool Search(int& step)
    {
        // The value passed in is overwritten: 1 starts a search and 3 means there is more to do.
        // The ends seen in these tests are -1 for a receiver found, -11 for a refused rate and
        // -110 for giving up.
        step = 1;
        bool result = m_gps.AutoDetectStep(step);
        // The guard keeps a search that never leaves step 3 from hanging the test.
        for (int guard = 0; step == 3 && guard < 1000; ++guard)
            result = m_gps.AutoDetectStep(step);
        return result;
    }

    CColourSet m_day;
    CColourSet m_night;
    CSettings m_settings{m_day, m_night};
    platform::WindowTable m_windows;
    testsupport::FakeSerialOpener m_ports;
    CGpsInterface m_gps{m_ports, m_settings, m_windows};
};

// One arrangement of port 1 and what TryPort must make of it. The name becomes part of the
// GoogleTest test name, so it must be unique and hold no spaces or punctuation.
struct StatusCase {
    const char* name;
    std::function<void(testsupport::FakeSerialOpener&)> arrange;
    std::uint32_t status;
    bool works;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of StatusCase;
// without it a failure would print the raw bytes of the struct.
void PrintTo(const StatusCase& c, std::ostream* os)
{
    *os << c.name;
}

// LinkTest is already a ::testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class TryPortStatusTest : public LinkTest, public ::testing::WithParamInterface<StatusCase> {};

// The word starts with all bits set. Opening the port clears the lowest 8 bits; reading the line
// settings, a read that does not fail, a "*" found and a matching checksum then clear 4 bits each.
// A good port therefore ends at FF000000, and the lowest group still set tells where the test
// stopped.
TEST_P(TryPortStatusTest, ClearsOneGroupPerStagePassed)
{
    GetParam().arrange(m_ports);
    EXPECT_EQ(m_gps.TryPort(1, 4800), GetParam().works);
    EXPECT_EQ(m_gps.GetInterfaceStatus(), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    Stages, TryPortStatusTest,
    ::testing::Values(
        StatusCase{"Missing", [](auto&) {}, 0xFFFFFFFFu, false},
        StatusCase{"SettingsUnreadable",
                   [](auto& p) {
                       p.AddPort(1);
                       p.FailLineSettingsRead(1);
                   },
                   0xFFFFFF00u, false},
        StatusCase{"ReadFails",
                   [](auto& p) {
                       p.AddPort(1);
                       p.FailReads(1);
                   },
                   0xFFFFF000u, false},
        StatusCase{"Silent", [](auto& p) { p.AddPort(1); }, 0xFFFF0000u, false},
        StatusCase{"NoStar",
                   [](auto& p) {
                       p.AddPort(1);
                       // Text without a "*" gets no further than a silent line, so the two share
                       // one status.
                       p.Script(1, 4800, "$GPGGA,123519,4807.038,N");
                   },
                   0xFFFF0000u, false},
        StatusCase{"OtherBaudOnly",
                   [](auto& p) {
                       p.AddPort(1);
                       // A receiver at another rate also looks like a silent line, which is why
                       // the search has to go through the rates.
                       p.Script(1, 38400, kGga);
                   },
                   0xFFFF0000u, false},
        StatusCase{"BadChecksum",
                   [](auto& p) {
                       p.AddPort(1);
                       // Only the last digit differs from the good sentence: the "*" is found, so
                       // its group is cleared, but the checksum group stays set.
                       p.Script(1, 4800, "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*48\r\n");
                   },
                   0xFFF00000u, false},
        // A streaming receiver is met wherever the read lands: a cut sentence
        // first, noise before the first sentence, a damaged one before a good one.
        StatusCase{"MidSentence",
                   [](auto& p) {
                       p.AddPort(1);
                       // The tail has a "*" but no "$" before it. It must be passed over and not
                       // end the test as a bad checksum.
                       p.Script(1, 4800, "0.9,545.4,M,46.9,M,,*47\r\n" + kGga);
                   },
                   0xFF000000u, true},
        StatusCase{"MidSentenceInSmallReads",
                   [](auto& p) {
                       p.AddPort(1);
                       p.Script(1, 4800, "4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n" + kGga);
                       // Both the cut tail and the good sentence are spread over many reads, so
                       // the test has to join them before it looks for a sentence.
                       p.SetReadChunk(1, 7);
                   },
                   0xFF000000u, true},
        StatusCase{"SentenceAfterHundredBytesOfNoise",
                   [](auto& p) {
                       p.AddPort(1);
                       // The whole sentence ends 167 bytes into the stream and must still be
                       // found.
                       p.Script(1, 4800, std::string(100, 'x') + kGga);
                   },
                   0xFF000000u, true},
        StatusCase{"DamagedThenGood",
                   [](auto& p) {
                       p.AddPort(1);
                       // One failed checksum must not settle the result while a later sentence can
                       // still pass.
                       p.Script(1, 4800, "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*48\r\n" + kGga);
                   },
                   0xFF000000u, true},
        StatusCase{"SentenceBeyondTheTestBuffer",
                   [](auto& p) {
                       p.AddPort(1);
                       // The "*" comes only after 462 bytes, beyond what the test looks at, so the
                       // outcome equals that of a silent line.
                       p.Script(1, 4800, std::string(400, 'x') + kGga);
                   },
                   0xFFFF0000u, false},
        StatusCase{"ChecksumCutOff",
                   [](auto& p) {
                       p.AddPort(1);
                       // One checksum digit is not enough to pass, even though it agrees with the
                       // right value so far.
                       p.Script(1, 4800, "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*4");
                   },
                   0xFFF00000u, false},
        StatusCase{"Good",
                   [](auto& p) {
                       p.AddPort(1);
                       p.Script(1, 4800, kGga + kGga);
                   },
                   0xFF000000u, true},
        StatusCase{"GoodInSmallReads",
                   [](auto& p) {
                       p.AddPort(1);
                       p.Script(1, 4800, kGga);
                       // The sentence is 67 bytes with its CR LF, so it takes eight reads of at
                       // most 9 bytes.
                       p.SetReadChunk(1, 9);
                   },
                   0xFF000000u, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkTest, PortStaysOpenAfterAFailedTestButOpenPortClosesIt)
{
    m_ports.AddPort(1);
    // The port exists but says nothing: the open succeeds and only the test fails, which is the
    // case where the two calls differ.
    EXPECT_FALSE(m_gps.TryPort(1, 4800));
    EXPECT_TRUE(m_gps.IsPortOpen());
    EXPECT_TRUE(m_ports.IsOpen(1));

    EXPECT_FALSE(m_gps.OpenPort(platform::kNoWindow));
    EXPECT_FALSE(m_gps.IsPortOpen());
    EXPECT_FALSE(m_ports.IsOpen(1));
}

TEST_F(LinkTest, OpenPortUsesTheConfiguredPortAndRateAndCanOpenAgain)
{
    m_settings.m_port = 4;
    m_settings.m_baud = 38400;
    m_ports.AddPort(4);
    m_ports.Script(4, 38400, kGga);
    ASSERT_TRUE(m_gps.OpenPort(platform::kNoWindow));
    // A second open while the port is held must not be refused by our own hold.
    ASSERT_TRUE(m_gps.OpenPort(platform::kNoWindow));
    m_gps.ClosePort();
    EXPECT_FALSE(m_ports.IsOpen(4));
    // Two attempts show that the second OpenPort really let go of the port and opened it again.
    ASSERT_EQ(m_ports.Attempts().size(), 2u);
    EXPECT_EQ(m_ports.Attempts()[1].port, 4);
    EXPECT_EQ(m_ports.Attempts()[1].baud, 38400);
}

// The port test reads by the clock, not by its count of quiet reads: reads
// that find the line quiet, however many and however short (a wait cut
// short), do not end it before its time, and the bytes that came while the
// reader was not scheduled (its read returned only after the limit) are
// still read before the line is given up.
TEST_F(LinkTest, PortTestEndsByTheClockAndReadsWhatCameMeanwhile)
{
    using std::chrono::milliseconds;
    // The first case spends 40 reads in almost no time, so counting reads would give up too early.
    // In the second a single quiet read returns after 300 ms, past the limit of 200, and the
    // sentence waiting by then must still count.
    const struct {
        const char* name;
        int quietReads;
        milliseconds each;
    } cases[] = {{"many quiet reads at once", 40, milliseconds(0)},
                 {"a read that returned after the limit", 1, kLimit + milliseconds(100)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::FakeSerialOpener ports;
        ports.AddPort(1);
        ports.Script(1, 4800, kGga);
        ports.QuietReadsFirst(1, c.quietReads, c.each);
        CGpsInterface gps(ports, m_settings, m_windows);
        // The fixture set the limit on its own interface only, so this local one needs it too.
        gps.SetTestReadLimit(kLimit);
        EXPECT_TRUE(gps.TryPort(1, 4800));
        EXPECT_EQ(gps.GetInterfaceStatus(), 0xFF000000u);
    }
}

struct SentenceCase {
    int baud;
    const char* sentence;
};

class BaudSentenceTest : public LinkTest, public ::testing::WithParamInterface<SentenceCase> {};

TEST_P(BaudSentenceTest, AnnouncesTheConfiguredRateNotTheOneUnderTest)
{
    m_settings.m_txOn = true;
    m_settings.m_baud = GetParam().baud;
    m_ports.AddPort(2);
    // The port is silent, so the test fails and its result is ignored; the sentence must have been
    // written all the same.
    m_gps.TryPort(2, 57600);
    EXPECT_EQ(m_ports.Written(2), GetParam().sentence);
}

// The checksum is the XOR of the characters between "$" and "*", in lower-case hex. The digits of
// 4800 give 0c and those of 9600 give 0f, a difference of 03, which turns 0e into 0d.
INSTANTIATE_TEST_SUITE_P(Rates, BaudSentenceTest,
                         ::testing::Values(SentenceCase{4800, "$PSRF100,1,4800,8,1,0*0e\r\n"},
                                           SentenceCase{9600, "$PSRF100,1,9600,8,1,0*0d\r\n"},
                                           SentenceCase{38400, "$PSRF100,1,38400,8,1,0*3d\r\n"},
                                           SentenceCase{115200, "$PSRF100,1,115200,8,1,0*05\r\n"}),
                         [](const auto& info) { return std::to_string(info.param.baud); });

TEST_F(LinkTest, TransmitOffWritesNothingAnywhere)
{
    for (int port = 1; port <= 8; ++port)
        m_ports.AddPort(port);
    // The receiver is off the configured port and rate, so the search must pass many silent ports,
    // each a chance to write, before it succeeds.
    m_ports.Script(6, 9600, kGga);
    m_gps.TryPort(1, 4800);
    m_gps.OpenPort(platform::kNoWindow);
    int step = 0;
    ASSERT_TRUE(Search(step));
    EXPECT_EQ(step, -1);
    EXPECT_EQ(m_ports.WrittenAnywhere(), "");
}

TEST_F(LinkTest, SearchFollowsThePortsThenTheNextRateAndAdoptsTheReceiver)
{
    m_settings.m_port = 3;
    m_settings.m_baud = 9600;
    for (int port = 1; port <= 8; ++port)
        m_ports.AddPort(port);
    m_ports.Script(5, 38400, kGga);

    int step = 0;
    EXPECT_TRUE(Search(step));
    EXPECT_EQ(step, -1);

    std::vector<std::pair<int, int>> seen;
    for (const Attempt& a : m_ports.Attempts())
        seen.emplace_back(a.port, a.baud);
    // A pass has nine attempts, so it comes back to its first port, 3, at the old rate. The next
    // pass goes on with port 4, not 3, at the next rate.
    const std::vector<std::pair<int, int>> expected = {
        {3, 9600}, {4, 9600}, {5, 9600}, {6, 9600}, {7, 9600}, {8, 9600},
        {1, 9600}, {2, 9600}, {3, 9600}, {4, 38400}, {5, 38400}};
    EXPECT_EQ(seen, expected);
    // Success stores the port and rate found in the settings, and the port stays open for use.
    EXPECT_EQ(m_settings.m_port.load(), 5);
    EXPECT_EQ(m_settings.m_baud.load(), 38400);
    EXPECT_TRUE(m_ports.IsOpen(5));
}

TEST_F(LinkTest, RateOutsideTheListIsRefusedWithoutTouchingAPort)
{
    m_settings.m_baud = 19200;
    m_ports.AddPort(1);
    int step = 1;
    EXPECT_FALSE(m_gps.AutoDetectStep(step));
    // The refusal comes on the first step, before any open, and the negative step keeps a caller
    // from going on.
    EXPECT_EQ(step, -11);
    EXPECT_TRUE(m_ports.Attempts().empty());
}

TEST_F(LinkTest, NothingAnywhereGivesUpAfterSevenPassesOfNinePorts)
{
    m_settings.m_port = 7;
    m_settings.m_baud = 57600;
    for (int port = 1; port <= 8; ++port)
        m_ports.AddPort(port);

    int step = 0;
    EXPECT_FALSE(Search(step));
    EXPECT_EQ(step, -110);

    const auto& attempts = m_ports.Attempts();
    ASSERT_EQ(attempts.size(), 63u);
    // The rates begin at the configured one, wrap from the highest to the lowest and end with the
    // configured one again, which makes seven passes.
    const int bauds[] = {57600, 115200, 4800, 9600, 38400, 56000, 57600};
    for (std::size_t i = 0; i < attempts.size(); ++i) {
        // Ports run on through 1 to 8 across the passes: attempt 0 is port 7, attempt 2 is port 1,
        // attempt 8 is port 7 again, and attempt 9 is port 8 at 115200.
        EXPECT_EQ(attempts[i].port, static_cast<int>((6 + i) % 8 + 1)) << "attempt " << i;
        EXPECT_EQ(attempts[i].baud, bauds[i / 9]) << "attempt " << i;
    }
    // A failed search must leave the user's port and rate as they were.
    EXPECT_EQ(m_settings.m_port.load(), 7);
    EXPECT_EQ(m_settings.m_baud.load(), 57600);
    EXPECT_FALSE(m_gps.IsPortOpen());

    // A finished search does nothing more until it is started again.
    EXPECT_FALSE(m_gps.AutoDetectStep(step));
    EXPECT_EQ(attempts.size(), 63u);
}

TEST_F(LinkTest, SearchReleasesThePortItWasReadingSoItCanBeTestedAgain)
{
    m_settings.m_port = 2;
    m_settings.m_baud = 4800;
    m_ports.AddPort(2);
    m_ports.Script(2, 4800, kGga);
    ASSERT_TRUE(m_gps.OpenPort(platform::kNoWindow));

    int step = 0;
    EXPECT_TRUE(Search(step));
    EXPECT_EQ(step, -1);
    // One attempt is OpenPort's and one the search's: the receiver was found at once on the port
    // the interface itself had been holding.
    EXPECT_EQ(m_ports.Attempts().size(), 2u);
}

}  // namespace
