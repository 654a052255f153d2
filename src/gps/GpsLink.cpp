// The serial link: opening and testing a port, and the search over ports and
// baud rates.
#include "gps/GpsLink.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>

#include "settings/Settings.h"
#include "gps/NmeaChecksum.h"
#include "gps/FieldScan.h"
#include "platform/StartTrace.h"

namespace {

// Progress groups of m_interfaceStatus; each stage passed clears its four bits.
enum Stage : int { kOpened = 0, kQueuesSet = 4, kSettingsRead = 8, kTestRead = 12, kFramed = 16,
                   kChecksumOk = 20 };
constexpr std::uint32_t kNoStagePassed = 0xFFFFFFFFu;

constexpr int kReceiveQueueBytes = 500;
constexpr int kTransmitQueueBytes = 50;

// The test read gathers bytes until they hold one whole sentence with a good
// checksum. It may begin anywhere in the stream, so it reads on across
// sentence boundaries: up to one sentence cut short plus one whole one, and a
// little over (the parser's own line limit is 165 characters): kTestBytes.
// Each read asks for at most this many bytes, as the Part's single read did.
constexpr int kTestReadBytes = 100;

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

// Looks for a sentence whose checksum matches: a "$", the next "*" after it
// with no other "$" between, and two characters after the "*". Clears the
// framing stage at the first "$ ... *" and the checksum stage at a match.
// A sentence whose checksum characters have not arrived yet is left for the
// next look.
bool HasValidSentence(const char* bytes, int count, std::atomic<std::uint32_t>& status)
{
    const char* dollar = nullptr;
    for (const char* p = bytes; p < bytes + count; ++p) {
        if (*p == '$') {
            dollar = p;
            continue;
        }
        if (*p != '*' || dollar == nullptr)
            continue;
        PassStage(status, kFramed);
        if (bytes + count - p < 3)
            return false;
        unsigned sent = 0;
        if (ScanHex(p + 1, sent) && (sent & 0xFFu) == NmeaChecksumBetween(dollar, p)) {
            PassStage(status, kChecksumOk);
            return true;
        }
        dollar = nullptr;
    }
    return false;
}

}  // namespace

bool CGpsLink::TryPort(int portNumber, int baud)
{
    m_interfaceStatus = kNoStagePassed;
    // One port at a time: a port we still hold would refuse its own exclusive
    // reopen, and its handle would be lost.
    Close();
    m_portLost = false;
    m_port = m_ports.Open(portNumber);
    if (!m_port)
        return false;
    PassStage(m_interfaceStatus, kOpened);

    m_port->SetQueueSizes(kReceiveQueueBytes, kTransmitQueueBytes);
    PassStage(m_interfaceStatus, kQueuesSet);

    if (!m_port->GetLineSettings(m_portSettings))
        return false;
    PassStage(m_interfaceStatus, kSettingsRead);

    m_portSettings.baud = baud;
    m_port->SetLineSettings(m_portSettings);

    if (m_settings.m_txOn) {
        // The configured rate, not the one under test: the receiver is told
        // where the user wants it.
        char sentence[48];
        const int length = FormatBaudSentence(sentence, sizeof sentence, m_settings.m_baud);
        m_port->Write(sentence, length);
    }

    // The test read: reads until the bytes hold one good sentence, the
    // buffer is full or the time limit has passed on the clock, and then
    // still takes what the line already holds: a thread that was not
    // scheduled for a while finds the bytes that came meanwhile in the
    // driver. A receiver that streams without pause is caught whatever
    // point of a sentence the first read lands in.
    char* const bytes = m_testBytes;
    int count = 0;
    m_testCount = 0;
    const auto limit = std::chrono::steady_clock::now() + m_testReadLimit;
    bool found = false;
    while (!found && count < kTestBytes) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now());
        const int waitMs = static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
        const int n = m_port->ReadOrWake(bytes + count, std::min(kTestReadBytes, kTestBytes - count), -1, waitMs,
                                          waitMs == 0);
        if (n < 0)
            return false;
        if (n == 0 && waitMs == 0)
            break;
        if (count == 0 && n > 0)
            platform::TraceMark("port test: first bytes");
        count += n;
        found = n > 0 && HasValidSentence(bytes, count, m_interfaceStatus);
    }
    PassStage(m_interfaceStatus, kTestRead);
    // What the receiver sent during the test is its stream's first part: it
    // goes to the parser and the recording before the next read.
    if (found) {
        m_testCount = count;
        m_testEndedAt = std::chrono::steady_clock::now();
    }
    return found;
}

bool CGpsLink::Open()
{
    if (TryPort(m_settings.m_port, m_settings.m_baud))
        return true;
    Close();
    return false;
}

void CGpsLink::Close()
{
    m_owner.LinkClosing();
    m_port.reset();
    m_testCount = 0;
}

int CGpsLink::Read(char* dest, int capacity, int wakeFd, int waitMs, bool bytesDue)
{
    const int count = m_port->ReadOrWake(dest, capacity, wakeFd, waitMs, bytesDue);
    if (count < 0)
        m_portLost = true;
    return count;
}

CGpsLink::TestRead CGpsLink::TakeTestRead()
{
    TestRead test;
    if (m_testCount > 0) {
        test.bytes = m_testBytes;
        test.count = std::exchange(m_testCount, 0);
        test.endedAt = m_testEndedAt;
    }
    return test;
}

bool CGpsLink::IsAutoDetectBaud(int baud)
{
    for (const int listed : kAutoBauds) {
        if (listed == baud)
            return true;
    }
    return false;
}

bool CGpsLink::AutoDetectStep(int& step)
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
    Close();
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
