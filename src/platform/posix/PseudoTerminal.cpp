#include "platform/posix/PseudoTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

PseudoTerminal::PseudoTerminal()
{
    char name[256] = "";
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        m_master = m_slave = -1;
        return;
    }
    // Raw at once: a line left in canonical mode with echo would send every
    // byte back to the master and block once nobody drained it.
    termios raw{};
    if (::tcgetattr(m_slave, &raw) == 0) {
        ::cfmakeraw(&raw);
        ::tcsetattr(m_slave, TCSANOW, &raw);
    }
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    m_slavePath = name;
}

PseudoTerminal::~PseudoTerminal()
{
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
}

int PseudoTerminal::Write(const char* data, int length, int timeoutMs)
{
    int written = 0;
    while (written < length) {
        const ssize_t n = ::write(m_master, data + written, static_cast<size_t>(length - written));
        if (n > 0) {
            written += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return written > 0 ? written : -1;
        pollfd p{m_master, POLLOUT, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            break;  // the line is full: nobody is reading
    }
    return written;
}

}  // namespace platform
