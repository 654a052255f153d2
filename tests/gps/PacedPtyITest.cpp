// The start-up port test through the real serial service, on a pseudo-terminal
// that a writer thread feeds as a receiver does: about baud / 10 bytes a
// second, an epoch a second either as one burst or without any pause. Bytes
// sent while the port is closed are thrown away, as a UART that is not open
// loses them, so every test read starts wherever the stream happens to be.
#include <gtest/gtest.h>

#include <termios.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "gps/GpsInterface.h"
#include "gps/NmeaChecksum.h"
#include "platform/WindowHandles.h"
#include "platform/posix/TermiosSerial.h"
#include "settings/ColourSet.h"
#include "settings/Settings.h"
#include "support/BusyProcessor.h"
#include "support/PtyLine.h"

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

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

// Writes the stream in small steps, each step the bytes the line has carried
// since the last one.
class PacedWriter {
public:
    PacedWriter(testsupport::PtyLine& line, int baud, bool burst)
        : m_line(line), m_bytesPerSecond(baud / 10.0), m_burst(burst), m_thread([this] { Run(); })
    {
    }
    ~PacedWriter()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    void Run()
    {
        const std::string epoch = Epoch();
        const std::size_t size = epoch.size();
        const auto start = SteadyClock::now();
        std::size_t sent = 0;
        while (!m_stop) {
            const double t = std::chrono::duration<double>(SteadyClock::now() - start).count();
            std::size_t due = 0;
            if (m_burst) {
                const auto whole = static_cast<std::size_t>(t);
                due = whole * size + std::min(size, static_cast<std::size_t>((t - static_cast<double>(whole)) * m_bytesPerSecond));
            } else {
                due = static_cast<std::size_t>(t * m_bytesPerSecond);
            }
            std::string chunk;
            for (; sent < due; ++sent)
                chunk += epoch[sent % size];
            if (!chunk.empty())
                m_line.Send(chunk);
            std::this_thread::sleep_for(2ms);
        }
    }

    testsupport::PtyLine& m_line;
    double m_bytesPerSecond;
    bool m_burst;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class PacedPtyITest : public ::testing::Test {
protected:
    PacedPtyITest() : m_settings(m_day, m_night), m_ports(Paths()), m_gps(m_ports, m_settings, m_windows)
    {
        m_settings.m_txOn = false;
    }

    platform::SerialPortPaths Paths()
    {
        platform::SerialPortPaths paths = platform::DefaultSerialPortPaths();
        paths[0] = m_line.SlavePath();
        return paths;
    }

    // One start: what arrived while the port was closed is lost.
    bool Attempt(int baud, std::chrono::milliseconds& took)
    {
        tcflush(m_line.SlaveFd(), TCIFLUSH);
        const auto start = SteadyClock::now();
        const bool works = m_gps.TryPort(1, baud);
        took = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start);
        m_gps.ClosePort();
        return works;
    }

    testsupport::PtyLine m_line;
    CColourSet m_day;
    CColourSet m_night;
    CSettings m_settings;
    platform::WindowTable m_windows;
    platform::TermiosSerialOpener m_ports;
    CGpsInterface m_gps;
};

TEST_F(PacedPtyITest, StreamingReceiverIsFoundAtEveryRateAndPacing)
{
    ASSERT_TRUE(m_line.IsOpen());
    for (const int baud : {4800, 9600, 38400}) {
        for (const bool burst : {true, false}) {
            SCOPED_TRACE(std::to_string(baud) + (burst ? " burst" : " continuous"));
            PacedWriter writer(m_line, baud, burst);
            for (int attempt = 0; attempt < 5; ++attempt) {
                // Starts at different points of the stream.
                std::this_thread::sleep_for(std::chrono::milliseconds(40 + 173 * attempt % 400));
                std::chrono::milliseconds took{};
                EXPECT_TRUE(Attempt(baud, took)) << "attempt " << attempt;
                EXPECT_LT(took, 2000ms);
            }
        }
    }
}

// With the processor busy, the port test still finds a receiver paced at
// 4800 baud in every start: it reads by the clock, and takes what came
// while it waited for the processor.
TEST_F(PacedPtyITest, ReceiverIsFoundWithTheProcessorBusy)
{
    ASSERT_TRUE(m_line.IsOpen());
    PacedWriter writer(m_line, 4800, true);
    const testsupport::BusyProcessor busy(std::chrono::seconds(30));
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(40 + 173 * attempt % 400));
        std::chrono::milliseconds took{};
        EXPECT_TRUE(Attempt(4800, took)) << "attempt " << attempt;
    }
}

TEST_F(PacedPtyITest, SilentLineFailsAsSoonAsBefore)
{
    ASSERT_TRUE(m_line.IsOpen());
    std::chrono::milliseconds took{};
    EXPECT_FALSE(Attempt(4800, took));
    EXPECT_EQ(m_gps.GetInterfaceStatus(), 0xFFFF0000u);
    EXPECT_GE(took, 1000ms);
    EXPECT_LE(took, 1700ms);
}

}  // namespace
