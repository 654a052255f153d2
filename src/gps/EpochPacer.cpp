#include "gps/EpochPacer.h"

#include <algorithm>

namespace {

// Closes closer together than this, or further apart, are no pace to sleep
// by. A nap lasts about one period, so the driver holds one epoch meanwhile.
// A slower pace (a long epoch on a slow line) is napped in parts: the part
// read when the nap ends goes out then, so the window hears within
// kMaxDeliveryGap.
constexpr std::chrono::milliseconds kShortestPeriod{20};
constexpr std::chrono::milliseconds kLongestPeriod{2500};
constexpr std::chrono::milliseconds kLongestNap{kMaxDeliveryGap};

}  // namespace

void CEpochPacer::NoteClose(TimePoint at, bool seen)
{
    if (!seen && m_periodCount == kPeriodsKept) {
        // Read after a nap: the close came at some moment since the last read,
        // at the latest now. Taken where the pace puts it, never later, the
        // next nap does not drift later epoch by epoch.
        const auto period = ShortestPeriod();
        const auto due = m_lastCloseAt + period;
        if (at - due <= period / 2) {
            m_lastCloseAt = std::min(at, due);
            ++m_closesSinceSeen;
            return;
        }
        // Far off the pace (a stalled thread, a receiver that paused): learn
        // it again from closes that are seen.
        ForgetPace();
    }
    const int epochs = m_closesSinceSeen + 1;
    const auto period = (at - m_lastSeenCloseAt) / epochs;
    if (m_lastSeenCloseAt != TimePoint{} && period >= kShortestPeriod && period <= kLongestPeriod) {
        m_periods[m_periodNext] = period;
        m_periodNext = (m_periodNext + 1) % kPeriodsKept;
        m_periodCount = std::min(m_periodCount + 1, kPeriodsKept);
    } else {
        m_periodCount = 0;
    }
    m_lastSeenCloseAt = at;
    m_lastCloseAt = at;
    m_closesSinceSeen = 0;
}

void CEpochPacer::ForgetPace()
{
    m_periodCount = 0;
    m_lastCloseAt = {};
    m_lastSeenCloseAt = {};
    m_closesSinceSeen = 0;
}

CEpochPacer::Clock::duration CEpochPacer::ShortestPeriod() const
{
    auto shortest = m_periods[0];
    for (const auto& period : m_periods)
        shortest = std::min(shortest, period);
    return shortest;
}

// Just after the next epoch's last sentence is due (a thirty-second of the
// shortest of the last few periods late), so one read takes the epoch whole;
// every few epochs an eighth of a period before it instead, so the close is
// seen arriving and the pace stays true. Nothing until the pace is known.
int CEpochPacer::NapMs(TimePoint now) const
{
    if (m_periodCount < kPeriodsKept)
        return 0;
    const auto period = ShortestPeriod();
    const auto wake = m_closesSinceSeen + 1 >= kClosesBetweenSightings ? m_lastCloseAt + period - period / 8
                                                                        : m_lastCloseAt + period + period / 32;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(wake - now);
    return static_cast<int>(std::clamp(left, std::chrono::milliseconds{0}, kLongestNap).count());
}

void CEpochPacer::KeepPaused(const HeldEvent& news)
{
    // News for another window makes what was kept for the first one moot.
    if (m_pausedCount > 0 && m_paused[0].window != news.window)
        m_pausedCount = 0;
    // The kind's earlier news gives way and the latest goes to the end, so
    // the order is that of the sentences last read.
    int kept = 0;
    for (int i = 0; i < m_pausedCount; ++i) {
        if (m_paused[i].event == news.event)
            continue;
        m_paused[kept] = m_paused[i];
        m_pausedAt[kept] = m_pausedAt[i];
        ++kept;
    }
    if (kept == kMaxPaused) {  // a fourth kind: the oldest goes
        for (int i = 1; i < kMaxPaused; ++i) {
            m_paused[i - 1] = m_paused[i];
            m_pausedAt[i - 1] = m_pausedAt[i];
        }
        --kept;
    }
    m_paused[kept] = news;
    m_pausedAt[kept] = m_now();
    m_pausedCount = kept + 1;
}

CEpochPacer::TimePoint CEpochPacer::HoldDeadline() const
{
    return std::min(m_heldSince + kMaxEpochHold, m_deliveredAt + kMaxDeliveryGap);
}

int CEpochPacer::HeldWaitMs(int longestMs, TimePoint now) const
{
    if (m_heldCount == 0)
        return longestMs;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(HoldDeadline() - now);
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, longestMs));
}

bool CEpochPacer::HoldExpired(TimePoint now) const
{
    return m_heldCount > 0 && now >= HoldDeadline();
}
