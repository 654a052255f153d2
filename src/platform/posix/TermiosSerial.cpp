#include "platform/posix/TermiosSerial.h"

// The kernel's own termios2 record is used instead of <termios.h> because it
// carries any baud rate (BOTHER), and 56000, one of the receiver rates, has no
// B-constant. The two headers cannot share a translation unit.
#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <utility>

#include "platform/Registry.h"
#include "platform/posix/NetworkSource.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// A read on a silent line gives up after this long.
constexpr std::chrono::milliseconds kReadTimeout{100};
// Bytes that stop inside a line are followed until the line pauses this long
// (at most kReadTimeout in all), so a slow line arrives in few chunks rather
// than byte by byte. Bytes that end on a line end are taken at once.
constexpr std::chrono::milliseconds kQuietGap{20};
// What one read call may take from the driver: a whole burst of an epoch at
// once, handed out to the small reads of the caller without further calls.
constexpr int kInputBytes = 4096;
constexpr std::chrono::milliseconds kWriteTimeout{100};

// One wrapper per system call; each keeps the errno of its own call.
struct SysResult {
    long value = -1;
    int error = 0;
    bool Failed() const { return value < 0; }
};

SysResult Capture(long value)
{
    return SysResult{value, value < 0 ? errno : 0};
}

SysResult SysOpen(const char* path, int flags)
{
    SysResult r;
    do
        r = Capture(::open(path, flags));
    while (r.Failed() && r.error == EINTR);
    return r;
}

SysResult SysClose(int fd)
{
    return Capture(::close(fd));
}

SysResult SysIoctl(int fd, unsigned long request, void* argument)
{
    SysResult r;
    do
        r = Capture(::ioctl(fd, request, argument));
    while (r.Failed() && r.error == EINTR);
    return r;
}

SysResult SysRead(int fd, char* buffer, std::size_t count)
{
    SysResult r;
    do
        r = Capture(::read(fd, buffer, count));
    while (r.Failed() && r.error == EINTR);
    return r;
}

SysResult SysWrite(int fd, const char* data, std::size_t count)
{
    SysResult r;
    do
        r = Capture(::write(fd, data, count));
    while (r.Failed() && r.error == EINTR);
    return r;
}

// value: 1 ready (revents set), 0 timed out or interrupted (the caller
// recomputes its time left), -1 failed.
SysResult SysPoll(int fd, short events, int timeoutMs, short& revents)
{
    pollfd p{fd, events, 0};
    SysResult r = Capture(::poll(&p, 1, timeoutMs));
    if (r.Failed() && r.error == EINTR)
        r = SysResult{0, 0};
    revents = p.revents;
    return r;
}

void SysSleep(int timeoutMs)
{
    ::poll(nullptr, 0, timeoutMs);
}

int MillisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

struct SpeedCode {
    int baud;
    unsigned code;
};

constexpr SpeedCode kSpeedCodes[] = {
    {1200, B1200},     {2400, B2400},     {4800, B4800},       {9600, B9600},
    {19200, B19200},   {38400, B38400},   {57600, B57600},     {115200, B115200},
    {230400, B230400}, {460800, B460800}, {921600, B921600},
};

// Standard rates keep their B-constant, so every driver understands them;
// any other rate is asked for by number.
void SetSpeed(termios2& t, int baud)
{
    unsigned code = BOTHER;
    for (const SpeedCode& s : kSpeedCodes) {
        if (s.baud == baud)
            code = s.code;
    }
    t.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));  // input speed 0 = same as output
    t.c_cflag |= code;
    t.c_ospeed = static_cast<speed_t>(baud);
    t.c_ispeed = static_cast<speed_t>(baud);
}

bool SetCharacterFormat(termios2& t, const LineSettings& s)
{
    static constexpr unsigned kSizes[] = {CS5, CS6, CS7, CS8};
    if (s.dataBits < 5 || s.dataBits > 8 || s.stopBits < 1 || s.stopBits > 2)
        return false;
    t.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD);
    t.c_cflag |= kSizes[s.dataBits - 5];
    if (s.stopBits == 2)
        t.c_cflag |= CSTOPB;
    if (s.parity)
        t.c_cflag |= PARENB;  // even, the usual choice when parity is asked for
    return true;
}

void MakeRaw(termios2& t)
{
    // A break on the line must not signal us, and no input byte may be
    // translated, stripped or dropped: the checksums cover them as sent.
    t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | INPCK);
    // Receivers use no software flow control; XON/XOFF bytes in a binary
    // protocol would otherwise stall the line.
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    // The set-baud sentence must go out byte for byte (no LF to CR LF).
    t.c_oflag &= ~OPOST;
    // No echo back to the receiver, no line editing (bytes are wanted as they
    // come), no signals from control bytes.
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // No hardware flow control: most receivers leave CTS unconnected, and
    // writes would wait for it for ever.
    t.c_cflag &= ~CRTSCTS;
    // Ignore the modem lines (a missing DCD must not hang the port up) and
    // switch the receiver on.
    t.c_cflag |= CLOCAL | CREAD;
    SetCharacterFormat(t, LineSettings{});  // 8N1
    // Reads never block in the driver; poll() supplies the time-outs.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
}

class TermiosSerialPort : public SerialPort {
public:
    explicit TermiosSerialPort(int fd) : m_fd(fd) {}
    ~TermiosSerialPort() override
    {
        // The exclusive flag can outlive this descriptor while another one is
        // open on the device; clear it so the port can be opened again.
        SysIoctl(m_fd, TIOCNXCL, nullptr);
        SysClose(m_fd);
    }
    TermiosSerialPort(const TermiosSerialPort&) = delete;
    TermiosSerialPort& operator=(const TermiosSerialPort&) = delete;

    // The tty layer keeps its own buffers (4 KB), larger than any size asked
    // for here, so the request is accepted and has nothing to change.
    bool SetQueueSizes(int, int) override { return true; }

    bool GetLineSettings(LineSettings& out) override
    {
        termios2 t{};
        if (SysIoctl(m_fd, TCGETS2, &t).Failed())
            return false;
        out.baud = static_cast<int>(t.c_ospeed);
        switch (t.c_cflag & CSIZE) {
        case CS5:
            out.dataBits = 5;
            break;
        case CS6:
            out.dataBits = 6;
            break;
        case CS7:
            out.dataBits = 7;
            break;
        default:
            out.dataBits = 8;
            break;
        }
        out.stopBits = (t.c_cflag & CSTOPB) != 0 ? 2 : 1;
        out.parity = (t.c_cflag & PARENB) != 0;
        return true;
    }

    bool SetLineSettings(const LineSettings& settings) override
    {
        termios2 t{};
        if (settings.baud <= 0 || SysIoctl(m_fd, TCGETS2, &t).Failed())
            return false;
        if (!SetCharacterFormat(t, settings))
            return false;
        const auto previous = t.c_ospeed;
        SetSpeed(t, settings.baud);
        if (SysIoctl(m_fd, TCSETS2, &t).Failed())
            return false;
        // Bytes that came in at another rate mean nothing at this one (and a
        // driver that buffers them would let a test at the wrong rate pass).
        // At an unchanged rate the receiver's stream is kept.
        if (previous != t.c_ospeed) {
            ::ioctl(m_fd, TCFLSH, TCIFLUSH);
            DropInput();
        }
        return true;
    }

    int Read(char* buffer, int maxBytes) override
    {
        return ReadOrWake(buffer, maxBytes, -1, static_cast<int>(kReadTimeout.count()));
    }

    int ReadOrWake(char* buffer, int maxBytes, int wakeFd, int waitMs, bool bytesDue = false) override
    {
        if (maxBytes <= 0)
            return 0;
        if (m_inputBegin == m_inputEnd) {
            const int filled = Fill(wakeFd, waitMs, bytesDue);
            if (filled <= 0)
                return filled;
        }
        const int n = std::min(maxBytes, m_inputEnd - m_inputBegin);
        std::memcpy(buffer, m_input + m_inputBegin, static_cast<std::size_t>(n));
        m_inputBegin += n;
        return n;
    }

    int Write(const char* data, int length) override
    {
        const auto deadline = Clock::now() + kWriteTimeout;
        int sent = 0;
        while (sent < length) {
            const SysResult n = SysWrite(m_fd, data + sent, static_cast<std::size_t>(length - sent));
            if (!n.Failed()) {
                sent += static_cast<int>(n.value);
                continue;
            }
            if (n.error != EAGAIN)
                return sent > 0 ? sent : -1;
            short revents = 0;
            const int left = MillisecondsUntil(deadline);
            if (left == 0 || SysPoll(m_fd, POLLOUT, left, revents).value <= 0)
                break;
        }
        return sent;
    }

private:
    // Sleeps in poll until the line speaks, waitMs pass or wakeFd wakes it,
    // then takes everything the line holds in one call. The clock is read
    // only when the bytes stop inside a line and the rest is waited for.
    // Returns the bytes taken, 0 on a silent line (or a wait cut short by a
    // signal or the wake: the caller reads again) and -1 when the line has
    // gone away. With bytesDue the line is read first, and waited on only
    // when it turns out silent.
    int Fill(int wakeFd, int waitMs, bool bytesDue)
    {
        m_inputBegin = 0;
        m_inputEnd = 0;
        short revents = 0;
        if (!bytesDue || !ReadNow()) {
            pollfd waits[2] = {{m_fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};  // a negative fd is left out
            const SysResult ready = Capture(::poll(waits, 2, waitMs));
            if (ready.Failed() && ready.error != EINTR)
                return GiveUp();
            if (ready.value <= 0 || waits[0].revents == 0)
                return 0;
            revents = waits[0].revents;
            if ((revents & POLLIN) == 0)
                return GiveUp();  // hung up or in error
        }
        Clock::time_point deadline{};
        for (bool readNow = m_inputEnd == 0;; readNow = true) {
            if (readNow) {
                const SysResult n =
                    SysRead(m_fd, m_input + m_inputEnd, static_cast<std::size_t>(kInputBytes - m_inputEnd));
                if (!n.Failed() && n.value > 0)
                    m_inputEnd += static_cast<int>(n.value);
                else if (!n.Failed() || n.error != EAGAIN)
                    return m_inputEnd > 0 ? m_inputEnd : GiveUp();  // end of file or a failed read
            }
            if (m_inputEnd == kInputBytes || (m_inputEnd > 0 && m_input[m_inputEnd - 1] == '\n'))
                break;
            if (deadline == Clock::time_point{})
                deadline = Clock::now() + kReadTimeout;
            const int left = std::min(static_cast<int>(kQuietGap.count()), MillisecondsUntil(deadline));
            if (left == 0 || SysPoll(m_fd, POLLIN, left, revents).value <= 0 || (revents & POLLIN) == 0)
                break;  // the line paused, or went away: the next read finds out
        }
        return m_inputEnd;
    }

    // One read without a wait; false when the line held nothing (or failed:
    // the wait that follows finds out how).
    bool ReadNow()
    {
        const SysResult n = SysRead(m_fd, m_input, static_cast<std::size_t>(kInputBytes));
        if (n.Failed() || n.value <= 0)
            return false;
        m_inputEnd = static_cast<int>(n.value);
        return true;
    }

    // A line that has gone away answers every call at once; waiting out the
    // read time-out keeps a caller that simply reads again from spinning.
    static int GiveUp()
    {
        SysSleep(static_cast<int>(kReadTimeout.count()));
        return -1;
    }

    // Forgets what was read from the driver and not yet handed out.
    void DropInput()
    {
        m_inputBegin = 0;
        m_inputEnd = 0;
    }

    int m_fd;
    char m_input[kInputBytes];
    int m_inputBegin = 0;
    int m_inputEnd = 0;
};

}  // namespace

SerialPortPaths DefaultSerialPortPaths()
{
    return {"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyACM0", "/dev/ttyACM1",
            "/dev/rfcomm0", "/dev/rfcomm1", "/dev/serial0", "/dev/ttyS0"};
}

SerialPortPaths ReadSerialPortPaths(Registry& registry)
{
    SerialPortPaths paths = DefaultSerialPortPaths();
    for (int i = 0; i < kSerialPortCount; ++i) {
        const auto value = registry.QueryText(RegistryRoot::CurrentUser, kPortsKey,
                                              "COM" + std::to_string(i + 1));
        if (value && !value->empty())
            paths[static_cast<std::size_t>(i)] = *value;
    }
    return paths;
}

TermiosSerialOpener::TermiosSerialOpener(SerialPortPaths paths) : m_paths(std::move(paths)) {}

std::unique_ptr<SerialPort> TermiosSerialOpener::Open(int portNumber)
{
    if (portNumber < 1 || portNumber > kSerialPortCount ||
        m_paths[static_cast<std::size_t>(portNumber - 1)].empty()) {
        m_lastError = ENOENT;
        return nullptr;
    }
    const std::string& path = m_paths[static_cast<std::size_t>(portNumber - 1)];
    if (IsNetworkPath(path)) {
        std::unique_ptr<SerialPort> source = OpenNetworkSource(path, m_lastError);
        return source;
    }
    // The path is only ever opened, never handed to a shell. O_NOCTTY: the
    // receiver must not become our controlling terminal. O_NONBLOCK: the open
    // must not wait for a carrier, and reads wait in poll() instead.
    const SysResult opened = SysOpen(m_paths[static_cast<std::size_t>(portNumber - 1)].c_str(),
                                     O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (opened.Failed()) {
        m_lastError = opened.error;
        return nullptr;
    }
    const int fd = static_cast<int>(opened.value);
    // The exclusive mode below does not refuse a second program run as root
    // (a car PC's autostart often is); a lock on the line does, and it is let
    // go with the descriptor, even when the program dies. It comes first: a
    // refused opening must not clear the mode the line's user set.
    SysResult locked;
    do
        locked = Capture(::flock(fd, LOCK_EX | LOCK_NB));
    while (locked.Failed() && locked.error == EINTR);
    if (locked.Failed()) {
        m_lastError = locked.error == EWOULDBLOCK ? EBUSY : locked.error;
        SysClose(fd);
        return nullptr;
    }
    auto fail = [&](const SysResult& r) -> std::unique_ptr<SerialPort> {
        m_lastError = r.error;
        SysIoctl(fd, TIOCNXCL, nullptr);
        SysClose(fd);
        return nullptr;
    };
    // Not shared: a second program on the same receiver would steal bytes.
    // This also refuses anything that is not a terminal (ENOTTY).
    const SysResult exclusive = SysIoctl(fd, TIOCEXCL, nullptr);
    if (exclusive.Failed())
        return fail(exclusive);
    termios2 t{};
    const SysResult got = SysIoctl(fd, TCGETS2, &t);
    if (got.Failed())
        return fail(got);
    MakeRaw(t);
    const SysResult set = SysIoctl(fd, TCSETS2, &t);
    if (set.Failed())
        return fail(set);
    // What the receiver has already sent is kept: a receiver that streams
    // without pause has nothing else to offer, and the port test and the
    // parser both find their way in from any point of the stream. Setting a
    // new rate throws away what came at the old one.
    m_lastError = 0;
    return std::make_unique<TermiosSerialPort>(fd);
}

std::string TermiosSerialOpener::DevicePath(int portNumber) const
{
    if (portNumber < 1 || portNumber > kSerialPortCount)
        return {};
    return m_paths[static_cast<std::size_t>(portNumber - 1)];
}

bool TermiosSerialOpener::IsSerialLine(int portNumber) const
{
    return portNumber >= 1 && portNumber <= kSerialPortCount &&
           !IsNetworkPath(m_paths[static_cast<std::size_t>(portNumber - 1)]);
}

void TermiosSerialOpener::SetPath(int portNumber, const std::string& path)
{
    if (portNumber >= 1 && portNumber <= kSerialPortCount)
        m_paths[static_cast<std::size_t>(portNumber - 1)] = path;
}

}  // namespace platform
