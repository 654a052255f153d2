// Three busy loops on the machine's cores, as at a car PC's boot, for the
// life of the object and at most the given time.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

namespace testsupport {

class BusyProcessor {
public:
    explicit BusyProcessor(std::chrono::seconds limit)
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        for (std::thread& t : m_threads) {
            t = std::thread([this, until] {
                for (unsigned long spins = 1; !m_stop.load(std::memory_order_relaxed); ++spins) {
                    if (spins % 65536 == 0 && std::chrono::steady_clock::now() >= until)
                        break;
                }
            });
        }
    }
    ~BusyProcessor()
    {
        m_stop = true;
        for (std::thread& t : m_threads)
            t.join();
    }
    BusyProcessor(const BusyProcessor&) = delete;
    BusyProcessor& operator=(const BusyProcessor&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::thread m_threads[3];
};

}  // namespace testsupport
