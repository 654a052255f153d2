// A FIFO where a file is expected, and a guard for calls that must not block
// on it.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>

namespace testsupport {

inline bool MakeFifo(const std::string& path)
{
    return ::mkfifo(path.c_str(), 0644) == 0;
}

// Runs call on its own thread. True when it returned within a generous bound;
// otherwise the FIFO is opened for writing and closed, which ends a read
// blocked on it, and the answer is false.
inline bool ReturnsWithoutBlocking(const std::string& fifo, const std::function<void()>& call)
{
    auto done = std::async(std::launch::async, call);
    if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready)
        return true;
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    if (fd >= 0)
        ::close(fd);
    done.wait();
    return false;
}

}  // namespace testsupport
