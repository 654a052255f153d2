// The pace of a receiver's epochs and the events held until an epoch is
// whole. It learns the period from the moments the epochs' last sentence was
// seen, tells the worker how long to nap so one read takes the next epoch
// whole, and keeps an epoch's events until they go out together, by their
// deadline at the latest. No threads and no I/O: every moment comes from the
// caller or from the clock it was given, and a delivery goes to the callable
// the caller hands in.
#pragma once

#include <chrono>

#include "gps/GpsMessages.h"
#include "platform/WindowHandles.h"

// An epoch's events wait at most this long for its last sentence (a lost
// sentence, or a receiver that stopped): longer than an evenly paced
// once-a-second epoch takes to arrive, shorter than the main display's
// patience before it calls the data lost.
inline constexpr std::chrono::milliseconds kMaxEpochHold{1000};
// Nor may holding leave the window longer than this without news: on a slow
// line an epoch takes more than a second to arrive, and sentence by sentence
// its events would have come well inside the main display's patience.
inline constexpr std::chrono::milliseconds kMaxDeliveryGap{1500};

class CEpochPacer {
public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;
    // Read when the first event is held and when held events have gone out.
    using Now = TimePoint (*)();

    explicit CEpochPacer(Now now = &Clock::now) : m_now(now) {}

    // The epoch's last sentence came in a read that ended at `at`; seen when
    // that read waited for its bytes, so they arrived then (a read after a
    // nap finds them waiting, and they came at some moment before).
    void NoteClose(TimePoint at, bool seen);
    // The next line may carry another receiver, with a pace of its own.
    void ForgetPace();
    // Known once the last few periods were all in the range worth napping by.
    bool PaceKnown() const { return m_periodCount == kPeriodsKept; }
    Clock::duration ShortestPeriod() const;
    // How long to nap from now so the next read finds the next epoch whole;
    // 0 while the pace is not known.
    int NapMs(TimePoint now) const;

    struct HeldEvent {
        platform::WindowHandle window;
        unsigned event;
        platform::WParam wParam;
    };
    static constexpr int kMaxHeldEvents = 16;

    int HeldCount() const { return m_heldCount; }
    // The window every held event goes to; meaningful while any is held.
    platform::WindowHandle HeldWindow() const { return m_held[0].window; }

    // Holds an event until the epoch is whole. Held events all go to one
    // window, so they can go out as one delivery: an event for another
    // window, or one more than the queue holds, first sends those held.
    // deliver(window, const platform::Message* batch, int count) posts.
    template <class Deliver>
    void Hold(const HeldEvent& held, Deliver&& deliver)
    {
        if (m_heldCount == kMaxHeldEvents || (m_heldCount > 0 && m_held[0].window != held.window))
            FlushHeld(deliver);
        if (m_heldCount == 0)
            m_heldSince = m_now();
        m_held[m_heldCount++] = held;
    }

    // Sends the held events, followed by WM_GPS_EPOCH_END, in one delivery
    // that wakes the window once for the whole epoch.
    template <class Deliver>
    void FlushHeld(Deliver&& deliver)
    {
        if (m_heldCount == 0)
            return;
        platform::Message batch[kMaxHeldEvents + 1];
        for (int i = 0; i < m_heldCount; ++i)
            batch[i] = platform::Message{m_held[i].event, m_held[i].wParam, 0};
        batch[m_heldCount] = platform::Message{WM_GPS_EPOCH_END, 0, 0};
        deliver(m_held[0].window, static_cast<const platform::Message*>(batch), m_heldCount + 1);
        m_heldCount = 0;
        m_deliveredAt = m_now();
    }

    // While events are paused the worker still reads and parses; the news of
    // what it read is kept (the latest event of each kind, in the order they
    // came), so that the resume can hand the window the epoch in hand at once
    // rather than leave its screens blank until the next sentence: at start
    // the port test's first sentences are read while the home screen is up.
    void KeepPaused(const HeldEvent& news);
    // What was kept no longer counts (the window has heard newer news).
    void ForgetPaused() { m_pausedCount = 0; }
    int PausedCount() const { return m_pausedCount; }
    // Sends the kept news no older than kMaxEpochHold as one epoch, followed
    // by WM_GPS_EPOCH_END; older news is dropped, as the epoch it belongs to
    // is over. Nothing is kept afterwards.
    template <class Deliver>
    void ReleasePaused(Deliver&& deliver)
    {
        const TimePoint now = m_now();
        for (int i = 0; i < m_pausedCount; ++i) {
            if (now - m_pausedAt[i] <= kMaxEpochHold)
                Hold(m_paused[i], deliver);
        }
        m_pausedCount = 0;
        FlushHeld(deliver);
    }

    // When held events must go out at the latest: kMaxEpochHold after the
    // first was held, kMaxDeliveryGap after the last delivery.
    TimePoint HoldDeadline() const;
    // A wait of at most longestMs that ends by the deadline of held events.
    int HeldWaitMs(int longestMs, TimePoint now) const;
    bool HoldExpired(TimePoint now) const;

private:
    static constexpr int kPeriodsKept = 4;
    static constexpr int kClosesBetweenSightings = 8;

    Now m_now;
    TimePoint m_lastCloseAt;  // seen, or where the pace put it
    TimePoint m_lastSeenCloseAt;
    int m_closesSinceSeen = 0;
    Clock::duration m_periods[kPeriodsKept] = {};
    int m_periodCount = 0;
    int m_periodNext = 0;

    HeldEvent m_held[kMaxHeldEvents] = {};
    int m_heldCount = 0;
    TimePoint m_heldSince;
    TimePoint m_deliveredAt;  // the last held events went out

    // One of each kind (RMC, GGA, GSV) and the moment it was kept.
    static constexpr int kMaxPaused = 3;
    HeldEvent m_paused[kMaxPaused] = {};
    TimePoint m_pausedAt[kMaxPaused];
    int m_pausedCount = 0;
};
