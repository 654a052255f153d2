#include "platform/StartTrace.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

struct Trace {
    bool on = false;
    int fd = -1;
    double startMs = 0.0;  // CLOCK_MONOTONIC at the process's start
};

double MonotonicMs()
{
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// The kernel keeps the process's start in clock ticks since boot; boot time
// runs with the monotonic clock (apart from suspend, which a start does not
// span), so the start is placed on the monotonic clock to a tick.
double ProcessStartMs()
{
    const double now = MonotonicMs();
    timespec boot{};
    ::clock_gettime(CLOCK_BOOTTIME, &boot);
    const double bootMs = static_cast<double>(boot.tv_sec) * 1e3 + static_cast<double>(boot.tv_nsec) / 1e6;
    char text[1024] = {};
    const int fd = ::open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return now;
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return now;
    // Field 22, counted after the command name, which may hold spaces.
    const char* at = std::strrchr(text, ')');
    if (at == nullptr)
        return now;
    int field = 2;
    while (*at != '\0' && field < 22) {
        if (*at++ == ' ')
            ++field;
    }
    const double ticks = std::strtod(at, nullptr);
    const long hz = ::sysconf(_SC_CLK_TCK);
    if (ticks <= 0.0 || hz <= 0)
        return now;
    return now - (bootMs - ticks * 1e3 / static_cast<double>(hz));
}

const Trace& TheTrace()
{
    static const Trace trace = [] {
        Trace t;
        const char* value = std::getenv("DRAVONA_TRACE");
        if (value == nullptr || value[0] == '\0' || std::strcmp(value, "0") == 0)
            return t;
        t.on = true;
        t.startMs = ProcessStartMs();
        t.fd = STDERR_FILENO;
        if (std::strcmp(value, "1") != 0) {
            const int fd = ::open(value, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
            if (fd >= 0)
                t.fd = fd;
        }
        return t;
    }();
    return trace;
}

}  // namespace

bool Tracing()
{
    return TheTrace().on;
}

void TraceMark(const char* what)
{
    const Trace& trace = TheTrace();
    if (!trace.on)
        return;
    char line[200];
    const int n = std::snprintf(line, sizeof line, "dravona-trace %9.2f ms  [%ld] %s\n", MonotonicMs() - trace.startMs,
                                static_cast<long>(::syscall(SYS_gettid)), what);
    if (n <= 0)
        return;
    // One write a line, so lines of several threads never interleave.
    const auto length = static_cast<std::size_t>(std::min(n, static_cast<int>(sizeof line) - 1));
    if (::write(trace.fd, line, length) < 0)
        return;
}

void TraceOnce(bool& done, const char* what)
{
    if (done || !Tracing())
        return;
    done = true;
    TraceMark(what);
}

}  // namespace platform
