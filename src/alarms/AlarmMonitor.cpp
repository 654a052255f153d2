#include "alarms/AlarmMonitor.h"

#include <climits>

#include "alarms/AlarmList.h"
#include "astro/TimeDate.h"
#include "gps/GpsInterface.h"
#include "gps/GpsMessages.h"
#include "gps/PositionText.h"
#include "motion/MotionHistory.h"
#include "navigation/TrakStore.h"
#include "settings/Settings.h"

namespace {

constexpr std::chrono::hours kRestWait{1};

// Takes every waiting message, so none can keep the wait from waiting; only
// TM_QUIT means anything to this thread.
bool QuitArrived(platform::MessageQueue& queue)
{
    bool quit = false;
    platform::Message message;
    while (queue.PeekRemove(0, UINT_MAX, message))
        quit = quit || message.id == TM_QUIT;
    return quit;
}

// Radians, or the empty-slot sentinel when the store holds no position, which
// the projection turns into "no point".
double ToRadians(bool read, const PositionText& position)
{
    return read ? position.SignedDegrees() * kDegToRad : kTrakEmpty;
}

}  // namespace

AlarmMonitor::AlarmMonitor(const CGpsInterface& gps, const CMotionHistory& motion,
                           const CTrakStore& trak, const CSettings& settings,
                           const LocalTimeOffset& offset, CAlarmList& alarms,
                           platform::Sound& sound)
    : m_gps(gps),
      m_motion(motion),
      m_trak(trak),
      m_settings(settings),
      m_offset(offset),
      m_alarms(alarms),
      m_sound(sound)
{
}

AlarmMonitor::~AlarmMonitor()
{
    Quit();
    Join();
}

bool AlarmMonitor::Start()
{
    if (m_thread.IsRunning() && !m_quitPosted)
        return true;
    m_thread.Join();
    m_quitPosted = false;
    return m_thread.Start([this](platform::MessageQueue& queue) { return Run(queue); },
                          platform::ThreadPriority::JustAboveIdle);
}

void AlarmMonitor::Quit()
{
    if (m_thread.Post(TM_QUIT))
        m_quitPosted = true;
}

void AlarmMonitor::Join()
{
    m_thread.Join();
}

bool AlarmMonitor::Pass()
{
    char timeText[9] = "";
    char dateText[9] = "";
    m_gps.GetTimeText(timeText);
    m_gps.GetDateText(dateText);
    // Without a whole time from the receiver (none yet, or the blanks of an
    // empty field at a cold start) the moment would read as some other time
    // and fire or disarm Time alarms for nothing.
    if (!IsCompleteTimeText(timeText))
        return false;
    CTimeDate now = CTimeDate::FromTexts(timeText, dateText);
    m_offset.ToLocal(now);

    char latText[12] = "";
    char lonText[13] = "";
    m_gps.GetLatText(latText);
    m_gps.GetLonText(lonText);
    PositionText lat;
    PositionText lon;
    const bool latRead = ParseLatText(latText, lat);
    const bool lonRead = ParseLonText(lonText, lon);

    const double speed = m_motion.CurrentSpeed() / m_settings.m_speedFactor;
    return m_alarms.Evaluate(now.TimeText(), ToRadians(latRead, lat), ToRadians(lonRead, lon),
                             speed, m_motion.Course(), m_trak, m_sound);
}

int AlarmMonitor::Run(platform::MessageQueue& queue)
{
    using Clock = std::chrono::steady_clock;
    for (;;) {
        if (QuitArrived(queue))
            return 0;
        // The list changes only in the home screen's windows, and the home
        // screen ends this thread first: with nothing to watch it sleeps
        // until it is told to quit.
        if (m_alarms.Count() == 0) {
            queue.WaitForMessage(kRestWait);
            continue;
        }
        Pass();
        // Waiting on the queue rather than sleeping lets TM_QUIT end the
        // thread at once; any other message does not shorten the interval.
        const auto deadline = Clock::now() + kPassInterval;
        for (auto now = Clock::now(); now < deadline; now = Clock::now()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
            if (queue.WaitForMessage(left) && QuitArrived(queue))
                return 0;
        }
    }
}
