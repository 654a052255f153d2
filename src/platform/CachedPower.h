// The power state as the gauge needs it: battery charge moves by a percent in
// minutes, yet the gauge is drawn several times a second. Each read of the
// kernel's folder opens a dozen files, so a reading is kept for a few seconds.
#pragma once

#include <chrono>

#include "platform/PowerStatus.h"

namespace platform {

class CachedPower : public PowerStatus {
public:
    using Clock = std::chrono::steady_clock;
    using NowFunction = Clock::time_point (*)();

    explicit CachedPower(const PowerStatus& source, Clock::duration maxAge = std::chrono::seconds(5),
                         NowFunction now = &Clock::now)
        : m_source(source), m_maxAge(maxAge), m_now(now)
    {
    }

    // The source's answer, failures included, read again once older than maxAge.
    bool Read(PowerReading& out) const override;

private:
    const PowerStatus& m_source;
    Clock::duration m_maxAge;
    NowFunction m_now;
    mutable bool m_haveRead = false;
    mutable bool m_ok = false;
    mutable PowerReading m_reading;
    mutable Clock::time_point m_readAt;
};

}  // namespace platform
