// The alarm monitor: a worker thread, just above idle, that tests the alarm
// list against the GPS store, the motion history and the present Trak's
// projection twice a second while the main screens are shown, and plays the
// sounds of the alarms that go off.
#pragma once

#include <atomic>
#include <chrono>

#include "platform/WorkerThread.h"

class CAlarmList;
class CGpsInterface;
class CMotionHistory;
class CSettings;
class CTrakStore;
struct LocalTimeOffset;
namespace platform {
class Sound;
}

class AlarmMonitor {
public:
    static constexpr std::chrono::milliseconds kPassInterval{500};

    AlarmMonitor(const CGpsInterface& gps, const CMotionHistory& motion, const CTrakStore& trak,
                 const CSettings& settings, const LocalTimeOffset& offset, CAlarmList& alarms,
                 platform::Sound& sound);
    // Ends the thread (after the pass under way) before the sources go.
    ~AlarmMonitor();
    AlarmMonitor(const AlarmMonitor&) = delete;
    AlarmMonitor& operator=(const AlarmMonitor&) = delete;

    // Starts the thread unless it already runs; a thread told to quit is
    // waited for and started anew. False when no thread could be started.
    bool Start();
    // Posts TM_QUIT: the thread ends without another pass.
    void Quit();
    void Join();
    bool IsRunning() const { return m_thread.IsRunning(); }

    // One pass on the caller's thread, as the monitor makes it. No pass is
    // made before the receiver has given a time. True when an alarm sounded.
    bool Pass();

private:
    int Run(platform::MessageQueue& queue);

    const CGpsInterface& m_gps;
    const CMotionHistory& m_motion;
    const CTrakStore& m_trak;
    const CSettings& m_settings;
    const LocalTimeOffset& m_offset;
    CAlarmList& m_alarms;
    platform::Sound& m_sound;
    std::atomic<bool> m_quitPosted{false};
    platform::WorkerThread m_thread;
};
