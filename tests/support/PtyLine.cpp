/*
 * Drives both ends of a pseudo-terminal: bytes go out and come in through the master, while a
 * second descriptor on the slave reads back the terminal settings. The constructor opens the pair
 * and then the probe. HangUp drops only the master, after which Send returns false and Receive an
 * empty string.
 */
#include "support/PtyLine.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace testsupport {

PtyLine::PtyLine() : m_pty(std::make_unique<platform::PseudoTerminal>())
{
    // On failure m_probe stays -1 and the path empty, which IsOpen reports.
    if (!m_pty->IsOpen())
        return;
    m_path = m_pty->SlavePath();
    // Opened before the program takes the line exclusively.
    m_probe = ::open(m_path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
}

PtyLine::~PtyLine()
{
    m_pty.reset();
    if (m_probe >= 0)
        ::close(m_probe);
}

bool PtyLine::Send(std::string_view bytes)
{
    const int length = static_cast<int>(bytes.size());
    return m_pty && m_pty->Write(bytes.data(), length, 1000) == length;
}

std::string PtyLine::Receive(std::chrono::milliseconds wait)
{
    std::string got;
    if (!m_pty)
        return got;
    int timeout = static_cast<int>(wait.count());
    char buffer[256];
    for (;;) {
        pollfd p{m_pty->MasterFd(), POLLIN, 0};
        // A timeout, a poll error or a hang-up with nothing left to read ends the collection.
        if (::poll(&p, 1, timeout) != 1 || (p.revents & POLLIN) == 0)
            break;
        const ssize_t n = ::read(m_pty->MasterFd(), buffer, sizeof buffer);
        if (n <= 0)
            break;
        got.append(buffer, static_cast<std::size_t>(n));
        // Only the first wait uses the caller's limit. With 1000, a reply may take a second to
        // start, but a later gap of 50 ms ends it.
        timeout = 50;
    }
    return got;
}

int PtyLine::SlaveBaud() const
{
    termios t{};
    if (::tcgetattr(m_probe, &t) != 0)
        return -1;
    struct Rate {
        speed_t code;
        int baud;
    };
    static constexpr Rate kRates[] = {{B1200, 1200},   {B2400, 2400},   {B4800, 4800},
                                      {B9600, 9600},   {B19200, 19200}, {B38400, 38400},
                                      {B57600, 57600}, {B115200, 115200}};
    // termios speeds are codes, not necessarily the rate itself, hence the table. A rate outside
    // it, such as 230400, gives -1, as a failed tcgetattr does.
    const speed_t code = ::cfgetospeed(&t);
    for (const Rate& r : kRates) {
        if (r.code == code)
            return r.baud;
    }
    return -1;
}

bool PtyLine::SlaveExclusive() const
{
    int exclusive = 0;
    return ::ioctl(m_probe, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
}

void PtyLine::HangUp()
{
    m_pty.reset();
}

}  // namespace testsupport
