#include "platform/posix/NetworkSource.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kReadTimeout{100};
constexpr std::chrono::milliseconds kQuietGap{20};
constexpr std::chrono::milliseconds kConnectTimeout{2000};
// A connection that stays open but carries nothing (a phone that left the
// network, a server that hangs) is taken as gone once it has been silent a
// little longer than the main display waits before it reports the data lost:
// the reader then connects again, as after a hang-up.
constexpr std::chrono::milliseconds kSilenceLimit{2500};
// The system's own check of an idle connection: after 10 s without traffic,
// a probe every 5 s, and the peer is given up after 3 unanswered. The
// silence limit above acts sooner on a stream; the probes also end a
// connection whose peer vanished while the reader is not reading.
constexpr int kKeepIdleSeconds = 10;
constexpr int kKeepIntervalSeconds = 5;
constexpr int kKeepProbes = 3;
constexpr const char* kGpsdPort = "2947";
// Asks the daemon for its receivers' sentences as they came.
constexpr const char kWatch[] = "?WATCH={\"enable\":true,\"nmea\":true}\n";

// Rounded up, so 0.4 ms left waits 1 ms instead of polling with 0 and ending the wait early. A
// deadline already past gives 0, never a negative number, which poll takes as no limit.
int MillisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

int PollOne(int fd, short events, int timeoutMs, short& revents)
{
    pollfd p{fd, events, 0};
    int r = 0;
    do
        r = ::poll(&p, 1, timeoutMs);
    while (r < 0 && errno == EINTR);
    revents = p.revents;
    return r;
}

class NetworkPort : public SerialPort {
public:
    NetworkPort(int fd, bool gpsd) : m_fd(fd), m_gpsd(gpsd), m_heardAt(Clock::now()) {}
    ~NetworkPort() override { ::close(m_fd); }
    NetworkPort(const NetworkPort&) = delete;
    NetworkPort& operator=(const NetworkPort&) = delete;

    bool SetQueueSizes(int, int) override { return true; }
    bool GetLineSettings(LineSettings& out) override
    {
        out = m_settings;
        return true;
    }
    bool SetLineSettings(const LineSettings& settings) override
    {
        m_settings = settings;
        return true;
    }

    int Read(char* buffer, int maxBytes) override
    {
        const auto deadline = Clock::now() + kReadTimeout;
        int got = 0;
        while (got < maxBytes) {
            const auto until = got == 0 ? deadline : std::min(deadline, Clock::now() + kQuietGap);
            short revents = 0;
            const int ready = PollOne(m_fd, POLLIN, MillisecondsUntil(until), revents);
            if (ready < 0)
                return GiveUp(deadline, got);
            if (ready == 0)
                break;
            char* at = buffer + got;
            const ssize_t n = ::recv(m_fd, at, static_cast<std::size_t>(maxBytes - got), MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            if (n <= 0)  // closed by the far end, or failed
                return GiveUp(deadline, got);
            m_heardAt = Clock::now();
            got += m_gpsd ? DropReports(at, static_cast<int>(n)) : static_cast<int>(n);
        }
        if (got == 0 && Clock::now() - m_heardAt > kSilenceLimit)
            return -1;
        return got;
    }

    // The only thing ever written is the receiver's baud-rate sentence, which
    // means nothing over a network: the daemon takes commands of its own, and a
    // stream's far end sets its own rate.
    int Write(const char*, int length) override { return length; }

private:
    // The daemon's own reports are JSON lines, each beginning with "{": they
    // are taken out so the stream holds the receivers' sentences only.
    int DropReports(char* bytes, int count)
    {
        // Packs the kept bytes to the front in place, which works because kept never passes i. The
        // line state lives in members since a report may be split over several reads. A report's
        // own newline goes with it: a "{" line followed by "$A\n" leaves 3 bytes.
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const char c = bytes[i];
            if (m_atLineStart)
                m_inReport = c == '{';
            m_atLineStart = c == '\n';
            if (!m_inReport)
                bytes[kept++] = c;
        }
        return kept;
    }

    static int GiveUp(Clock::time_point deadline, int got)
    {
        // Bytes already gathered are delivered first; the failure is left for a later read to
        // meet.
        if (got > 0)
            return got;
        // As a serial line that went away: a caller that reads again does not spin.
        ::poll(nullptr, 0, MillisecondsUntil(deadline));
        return -1;
    }

    int m_fd;
    bool m_gpsd;
    Clock::time_point m_heardAt;  // the last bytes of any kind came
    bool m_atLineStart = true;
    bool m_inReport = false;
    LineSettings m_settings;
};

bool ValidPort(const std::string& port)
{
    // Five digits at most, so strtol cannot overflow; 0 and 65536 fail the range test below.
    if (port.empty() || port.size() > 5)
        return false;
    for (char c : port) {
        if (c < '0' || c > '9')
            return false;
    }
    const long value = std::strtol(port.c_str(), nullptr, 10);
    return value >= 1 && value <= 65535;
}

// Failures are not examined: a connection without probes still works, and
// the silence limit still ends it.
void KeepAlive(int fd)
{
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &kKeepIdleSeconds, sizeof kKeepIdleSeconds);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &kKeepIntervalSeconds, sizeof kKeepIntervalSeconds);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &kKeepProbes, sizeof kKeepProbes);
}

int Connect(const addrinfo* a, int& errorOut)
{
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (fd < 0) {
        errorOut = errno;
        return -1;
    }
    if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
        if (errno != EINPROGRESS) {
            errorOut = errno;
            ::close(fd);
            return -1;
        }
        short revents = 0;
        int soError = ETIMEDOUT;
        socklen_t size = sizeof soError;
        if (PollOne(fd, POLLOUT, static_cast<int>(kConnectTimeout.count()), revents) <= 0 ||
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &size) != 0 || soError != 0) {
            errorOut = soError != 0 ? soError : ETIMEDOUT;
            ::close(fd);
            return -1;
        }
    }
    KeepAlive(fd);
    return fd;
}

}  // namespace

// Looks at the prefix only; a path accepted here can still fail to parse.
bool IsNetworkPath(const std::string& path)
{
    return path.rfind("tcp://", 0) == 0 || path.rfind("gpsd://", 0) == 0;
}

bool ParseNetworkPath(const std::string& path, NetworkAddress& address)
{
    std::string rest;
    if (path.rfind("tcp://", 0) == 0) {
        address.gpsd = false;
        rest = path.substr(6);
    } else if (path.rfind("gpsd://", 0) == 0) {
        address.gpsd = true;
        rest = path.substr(7);
    } else {
        return false;
    }
    if (!rest.empty() && rest.back() == '/')
        rest.pop_back();
    std::string host;
    std::string port;
    if (!rest.empty() && rest[0] == '[') {  // [::1]:2947
        const std::size_t close = rest.find(']');
        if (close == std::string::npos)
            return false;
        host = rest.substr(1, close - 1);
        if (close + 1 < rest.size()) {
            if (rest[close + 1] != ':')
                return false;
            port = rest.substr(close + 2);
            if (port.empty())
                return false;
        }
    } else {
        const std::size_t colon = rest.find(':');
        host = rest.substr(0, colon);
        if (colon != std::string::npos) {
            port = rest.substr(colon + 1);
            if (port.empty())
                return false;
        }
    }
    // A control character names no host; a zero byte above all, where the
    // resolver would read the name as ending, and connect to another host.
    const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; };
    if (host.empty() || host.find_first_of("/?# ") != std::string::npos ||
        std::any_of(host.begin(), host.end(), control))
        return false;
    if (port.empty()) {
        if (!address.gpsd)
            return false;
        port = kGpsdPort;
    }
    if (!ValidPort(port))
        return false;
    address.host = host;
    address.port = port;
    return true;
}

std::unique_ptr<SerialPort> OpenNetworkSource(const std::string& path, int& errorOut)
{
    NetworkAddress address;
    if (!ParseNetworkPath(path, address)) {
        errorOut = EINVAL;
        return nullptr;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type, getaddrinfo may list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int resolved = ::getaddrinfo(address.host.c_str(), address.port.c_str(), &hints, &found);
    if (resolved != 0) {
        errorOut = -resolved;
        return nullptr;
    }
    int fd = -1;
    // Stands if no address is tried; otherwise the last failed attempt overwrites it.
    errorOut = ECONNREFUSED;
    for (const addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next)
        fd = Connect(a, errorOut);
    ::freeaddrinfo(found);
    if (fd < 0)
        return nullptr;
    // The terminating zero is not sent. MSG_NOSIGNAL turns a connection already closed into an
    // error instead of a SIGPIPE, which would end the process.
    if (address.gpsd && ::send(fd, kWatch, sizeof kWatch - 1, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof kWatch - 1)) {
        errorOut = errno;
        ::close(fd);
        return nullptr;
    }
    // Clears what an earlier address that failed may have left.
    errorOut = 0;
    return std::make_unique<NetworkPort>(fd, address.gpsd);
}

}  // namespace platform
