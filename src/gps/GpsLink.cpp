// The serial link: opening and testing a port, and the search over ports and
// baud rates.
#include <cstdio>
#include <cstring>

#include "app/Settings.h"
#include "gps/NmeaChecksum.h"
#include "gps/FieldScan.h"
#include "gps/GpsInterface.h"

namespace {

// Progress groups of m_interfaceStatus; each stage passed clears its four bits.
enum Stage : int { kOpened = 0, kQueuesSet = 4, kSettingsRead = 8, kTestRead = 12, kFramed = 16,
                   kChecksumOk = 20 };
constexpr std::uint32_t kNoStagePassed = 0xFFFFFFFFu;

constexpr int kReceiveQueueBytes = 500;
constexpr int kTransmitQueueBytes = 50;

constexpr int kTestReadBytes = 100;
// A read gives up after at most 100 ms on a silent line; twelve of them wait
// about 1.2 s, long enough to catch a receiver's once-a-second burst.
constexpr int kTestReadCalls = 12;

constexpr int kAutoBauds[] = {4800, 9600, 38400, 56000, 57600, 115200};
constexpr int kAutoBaudCount = 6;
constexpr int kPortCount = 8;
constexpr int kTriesPerPass = 8;  // "exceeds 8": nine ports a pass
constexpr int kLastPass = 6;  // "exceeds 6": seven passes

void PassStage(std::atomic<std::uint32_t>& status, Stage stage)
{
    status &= ~(0xFu << stage);
}

// The receiver's set-serial-port sentence, announcing 8 data bits, 1 stop bit
// and no parity at the given rate.
int FormatBaudSentence(char* out, std::size_t size, int baud)
{
    char body[40];
    const int length = std::snprintf(body, sizeof body, "PSRF100,1,%d,8,1,0", baud);
    return std::snprintf(out, size, "$%s*%02x\r\n", body, NmeaChecksum(std::string_view(body, static_cast<std::size_t>(length))));
}

// True when the bytes hold a "$" and a "*" and the XOR of the bytes between
// them (none when the "*" comes first) matches the number after the "*".
bool HasValidFrame(const char* bytes, int count, std::atomic<std::uint32_t>& status)
{
    const auto* dollar = static_cast<const char*>(std::memchr(bytes, '$', static_cast<std::size_t>(count)));
    const auto* star = static_cast<const char*>(std::memchr(bytes, '*', static_cast<std::size_t>(count)));
    if (dollar == nullptr || star == nullptr)
        return false;
    PassStage(status, kFramed);
    unsigned sent = 0;
    if (!ScanHex(star + 1, sent) || (sent & 0xFFu) != NmeaChecksumBetween(dollar, star))
        return false;
    PassStage(status, kChecksumOk);
    return true;
}

}  // namespace

bool CGpsInterface::TryPort(int portNumber, int baud)
{
    m_interfaceStatus = kNoStagePassed;
    // One port at a time: a port we still hold would refuse its own exclusive
    // reopen, and its handle would be lost.
    ClosePort();
    m_portLost = false;
    m_hPort = m_ports.Open(portNumber);
    if (!m_hPort)
        return false;
    PassStage(m_interfaceStatus, kOpened);

    m_hPort->SetQueueSizes(kReceiveQueueBytes, kTransmitQueueBytes);
    PassStage(m_interfaceStatus, kQueuesSet);

    if (!m_hPort->GetLineSettings(m_portSettings))
        return false;
    PassStage(m_interfaceStatus, kSettingsRead);

    m_portSettings.baud = baud;
    m_hPort->SetLineSettings(m_portSettings);

    if (m_settings.m_txOn) {
        // The configured rate, not the one under test: the receiver is told
        // where the user wants it.
        char sentence[48];
        const int length = FormatBaudSentence(sentence, sizeof sentence, m_settings.m_baud);
        m_hPort->Write(sentence, length);
    }

    // One test read of up to 100 bytes, gathered over reads that each give up
    // after 100 ms so that a silent line costs about a second.
    char bytes[kTestReadBytes + 1] = {};
    int count = 0;
    for (int call = 0; call < kTestReadCalls && count < kTestReadBytes; ++call) {
        const int n = m_hPort->Read(bytes + count, kTestReadBytes - count);
        if (n < 0)
            return false;
        count += n;
    }
    PassStage(m_interfaceStatus, kTestRead);
    return HasValidFrame(bytes, count, m_interfaceStatus);
}

bool CGpsInterface::OpenPort(platform::WindowHandle window)
{
    m_hUpdateWnd = window;
    if (TryPort(m_settings.m_port, m_settings.m_baud))
        return true;
    ClosePort();
    return false;
}

void CGpsInterface::ClosePort()
{
    m_hPort.reset();
}

void CGpsInterface::SetRmcWindow(platform::WindowHandle window)
{
    m_hRmcWnd = window;
}

bool CGpsInterface::AutoDetectStep(int& step)
{
    AutoDetectState& s = m_autoDetect;
    if (step == 1) {
        s.startBaud = m_settings.m_baud;
        s.portUnderTest = m_settings.m_port;
        s.baudIndex = 0;
        while (s.baudIndex < kAutoBaudCount && kAutoBauds[s.baudIndex] != s.startBaud)
            ++s.baudIndex;
        if (s.baudIndex == kAutoBaudCount) {
            step = -11;
            return false;
        }
        s.tries = 0;
        s.passes = 0;
        step = 3;
        return true;
    }
    if (step != 3)
        return false;

    // A network source is no serial line to search: the attempt fails unopened.
    if (m_ports.IsSerialLine(s.portUnderTest) && TryPort(s.portUnderTest, kAutoBauds[s.baudIndex])) {
        m_settings.m_port = s.portUnderTest;
        m_settings.m_baud = kAutoBauds[s.baudIndex];
        step = -1;
        return true;
    }
    ClosePort();
    ++s.tries;
    s.portUnderTest = s.portUnderTest % kPortCount + 1;
    if (s.tries > kTriesPerPass) {
        s.tries = 0;
        ++s.passes;
        s.baudIndex = (s.baudIndex + 1) % kAutoBaudCount;
        if (s.passes > kLastPass)
            step = -110;
    }
    return false;
}
