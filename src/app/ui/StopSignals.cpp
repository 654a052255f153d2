/*
 * Turns a stop signal into an ordinary callback on the event loop: the handler writes one byte to
 * a pipe, and a socket notifier on the other end drains it and calls onStop. The pipe is global
 * because a signal handler receives no object pointer, so one instance at a time can be in use.
 */
#include "app/ui/StopSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace {

// A signal handler may only write to a descriptor; the event loop reads it.
int g_stopPipe[2] = {-1, -1};

void OnStopSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_stopPipe[1], &byte, 1);
}

}  // namespace

CStopSignals::CStopSignals(std::function<void()> onStop) : m_onStop(std::move(onStop))
{
    // Without a pipe no handlers are installed, and the signals keep their previous handling.
    if (::pipe2(g_stopPipe, O_NONBLOCK | O_CLOEXEC) != 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(g_stopPipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
        char bytes[16];
        // Reads until the non-blocking pipe is empty, so several waiting signals cause one call.
        while (::read(g_stopPipe[0], bytes, sizeof bytes) > 0) {
        }
        m_onStop();
    });
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

CStopSignals::~CStopSignals()
{
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    // The notifier must go before the descriptor it watches is closed.
    m_notifier.reset();
    for (int& fd : g_stopPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}
