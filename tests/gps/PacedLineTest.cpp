// The start-up port test against receivers paced as a real line delivers
// them: the port opens at any moment of the stream (what came before is lost,
// as on a UART that was closed), and reads behave as the serial service's do
// (up to 100 ms for the first byte, then until 20 ms of quiet or the count).
// Time here is the line's own, so a hundred starts per case cost nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <ostream>
#include <string>

#include "gps/GpsInterface.h"
#include "gps/NmeaChecksum.h"
#include "platform/WindowHandles.h"
#include "settings/ColourSet.h"
#include "settings/Settings.h"

namespace {

enum class Pacing {
    Burst,  // each second's epoch at line speed, then silence
    Spread,  // each second's epoch spread evenly over the second
    Continuous,  // epochs back to back at line speed, no pause at all
};

// One second of a receiver: RMC, GGA, GSA and three GSV, about 420 bytes.
std::string Epoch()
{
    std::string e;
    e += NmeaSentence("GPRMC,123519.000,A,4807.0380,N,01131.0000,E,022.4,084.4,161226,003.1,W,A");
    e += NmeaSentence("GPGGA,123519.000,4807.0380,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,");
    e += NmeaSentence("GPGSA,A,3,04,05,09,12,24,25,29,31,,,,,1.8,0.9,1.5");
    e += NmeaSentence("GPGSV,3,1,11,04,67,123,45,05,12,045,38,09,33,300,41,12,71,190,47");
    e += NmeaSentence("GPGSV,3,2,11,24,20,270,30,25,55,110,44,29,08,330,25,31,40,060,42");
    e += NmeaSentence("GPGSV,3,3,11,02,05,010,,14,02,200,,22,03,150,");
    return e;
}

constexpr double kReadTimeout = 0.100;
constexpr double kQuietGap = 0.020;

// A port on a paced line; "now" is the line's clock in seconds.
class PacedPort : public platform::SerialPort {
public:
    PacedPort(const std::string& epoch, int baud, Pacing pacing, double openedAt, double& now)
        : m_epoch(epoch), m_byteTime(10.0 / baud), m_pacing(pacing), m_now(now)
    {
        m_now = openedAt;
        // Bytes sent before the open are gone.
        while (ArrivalOf(m_next) < openedAt)
            ++m_next;
    }

    bool SetQueueSizes(int, int) override { return true; }
    bool GetLineSettings(platform::LineSettings& out) override
    {
        out = platform::LineSettings{};
        out.baud = 4800;
        return true;
    }
    bool SetLineSettings(const platform::LineSettings&) override { return true; }
    int Write(const char*, int length) override { return length; }

    int Read(char* buffer, int maxBytes) override
    {
        const double deadline = m_now + kReadTimeout;
        if (ArrivalOf(m_next) > deadline) {
            m_now = deadline;
            return 0;
        }
        int got = 0;
        double last = ArrivalOf(m_next);
        while (got < maxBytes) {
            const double at = ArrivalOf(m_next);
            if (got > 0 && at > std::min(deadline, last + kQuietGap))
                break;
            buffer[got++] = m_epoch[m_next % m_epoch.size()];
            ++m_next;
            last = at;
        }
        m_now = got == maxBytes ? last : std::min(deadline, last + kQuietGap);
        return got;
    }

private:
    double ArrivalOf(std::size_t index) const
    {
        const std::size_t size = m_epoch.size();
        const double epoch = static_cast<double>(index / size);
        const double within = static_cast<double>(index % size);
        switch (m_pacing) {
        case Pacing::Burst: return epoch + within * m_byteTime;
        case Pacing::Spread: return epoch + within / static_cast<double>(size);
        case Pacing::Continuous: return static_cast<double>(index) * m_byteTime;
        }
        return 0;
    }

    const std::string& m_epoch;
    double m_byteTime;
    Pacing m_pacing;
    double& m_now;
    std::size_t m_next = 0;
};

class PacedOpener : public platform::SerialPortOpener {
public:
    std::unique_ptr<platform::SerialPort> Open(int) override
    {
        if (silent)
            return std::make_unique<PacedPort>(empty, baud, pacing, openedAt, now);
        return std::make_unique<PacedPort>(epoch, baud, pacing, openedAt, now);
    }

    std::string epoch = Epoch();
    std::string empty = std::string(1, '\0');
    int baud = 4800;
    Pacing pacing = Pacing::Burst;
    bool silent = false;
    double openedAt = 0;
    double now = 0;
};

struct PacingCase {
    int baud;
    Pacing pacing;
    const char* name;
};

void PrintTo(const PacingCase& c, std::ostream* os)
{
    *os << c.name;
}

class PacedLineTest : public ::testing::TestWithParam<PacingCase> {
protected:
    PacedLineTest() : m_settings(m_day, m_night), m_gps(m_ports, m_settings, m_windows)
    {
        m_settings.m_txOn = false;
        m_settings.m_port = 1;
    }

    CColourSet m_day;
    CColourSet m_night;
    CSettings m_settings;
    platform::WindowTable m_windows;
    PacedOpener m_ports;
    CGpsInterface m_gps;
};

// A hundred starts, the port opening every 10 ms (plus an odd 3.7 ms) across
// two seconds of the stream: every one finds the receiver, within about a
// second of the line's time.
TEST_P(PacedLineTest, FindsAStreamingReceiverInEveryStart)
{
    m_ports.baud = GetParam().baud;
    m_ports.pacing = GetParam().pacing;
    m_ports.epoch = Epoch();
    // At 4800 baud a second holds 480 bytes: the burst fills most of it.
    ASSERT_LT(static_cast<double>(m_ports.epoch.size()) * 10.0 / 4800.0, 1.0);
    int found = 0;
    double slowest = 0;
    for (int start = 0; start < 100; ++start) {
        m_ports.openedAt = 5.0 + start * 0.020 + 0.0037;
        const bool works = m_gps.TryPort(1, GetParam().baud);
        found += works ? 1 : 0;
        EXPECT_TRUE(works) << "start " << start << " at " << m_ports.openedAt << " s";
        if (works) {
            EXPECT_EQ(m_gps.GetInterfaceStatus(), 0xFF000000u);
        }
        slowest = std::max(slowest, m_ports.now - m_ports.openedAt);
        m_gps.ClosePort();
    }
    EXPECT_EQ(found, 100);
    EXPECT_LT(slowest, 1.25) << "longest test read, in the line's seconds";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PacedLineTest,
    ::testing::Values(PacingCase{4800, Pacing::Burst, "Burst4800"}, PacingCase{4800, Pacing::Spread, "Spread4800"},
                      PacingCase{4800, Pacing::Continuous, "Continuous4800"},
                      PacingCase{9600, Pacing::Burst, "Burst9600"}, PacingCase{9600, Pacing::Spread, "Spread9600"},
                      PacingCase{9600, Pacing::Continuous, "Continuous9600"},
                      PacingCase{38400, Pacing::Burst, "Burst38400"},
                      PacingCase{38400, Pacing::Spread, "Spread38400"},
                      PacingCase{38400, Pacing::Continuous, "Continuous38400"}),
    [](const auto& info) { return std::string(info.param.name); });

// A silent port fails when the test's time is up on the clock, not after a
// count of quiet reads: here each read finds the line quiet at once, and far
// more than twelve of them do not end the test early.
TEST(PacedLineSilentTest, SilentPortFailsWhenItsTimeIsUpOnTheClock)
{
    CColourSet day;
    CColourSet night;
    CSettings settings(day, night);
    settings.m_txOn = false;
    platform::WindowTable windows;
    PacedOpener ports;
    ports.silent = true;
    CGpsInterface gps(ports, settings, windows);
    gps.SetTestReadLimit(std::chrono::milliseconds(300));
    ports.pacing = Pacing::Continuous;
    ports.baud = 1;  // a byte every ten seconds: none arrives in the test
    ports.openedAt = 0.5;
    EXPECT_FALSE(gps.TryPort(1, 4800));
    EXPECT_EQ(gps.GetInterfaceStatus(), 0xFFFF0000u);
    EXPECT_GT(ports.now - ports.openedAt, 1.25) << "no more than twelve quiet reads";
}

}  // namespace
