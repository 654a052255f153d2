#include "alarms/AlarmList.h"

#include <cmath>
#include <cstring>

#include "astro/TimeDate.h"
#include "navigation/TrakStore.h"
#include "platform/Sound.h"

namespace {

// A Time alarm sounds within this many seconds after its minute.
constexpr int kTimeWindowSeconds = 30;
// Passes of 500 ms: a Proximity alarm repeats after a minute, a Speed alarm is
// tested again five seconds after the speed fell back.
constexpr std::int32_t kProximityRepeat = 120;
constexpr std::int32_t kSpeedRearm = 10;
// How far below its threshold the speed must fall before a Speed alarm re-arms.
constexpr double kSpeedHysteresis = 1.0;
// Look-ahead of the approach warning: within one minute of travel.
constexpr double kApproachSeconds = 60.0;
// Values above this are not speed limits.
constexpr double kValueCeiling = 1000000.0;
constexpr double kValueFloor = -1.0;

void CopyArmed(const AlarmEntry& from, AlarmEntry& to)
{
    to = from;
    to.timeText[kAlarmTimeChars - 1] = '\0';
    to.soundFile[kSoundFileChars - 1] = '\0';
    // The alarm file keeps one path per line: a line break inside a path
    // would split its record and lose every later alarm.
    for (char& c : to.soundFile) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    to.rearmCounter = 0;
}

// Sets the counter to disarmed when the alarm sounds or its time has passed.
bool TimeAlarmDue(const AlarmEntry& entry, const char* localTime, std::int32_t& counter)
{
    CTimeDate alarmAt;
    alarmAt.SetTimeText(entry.timeText);
    const int d = alarmAt.SecondsSince(localTime);
    if (d >= 0 && d < kTimeWindowSeconds) {
        counter = kDisarmed;
        return true;
    }
    if (d > kTimeWindowSeconds)
        counter = kDisarmed;  // its time has passed
    return false;
}

bool ProximityAlarmDue(const AlarmEntry& entry, double latitude, double longitude, double speed,
                       double course, const CTrakStore& projection)
{
    PlanePoint here;
    PlanePoint target;
    projection.Project(latitude, longitude, here);
    projection.Project(entry.latitude, entry.longitude, target);
    // Without a reference point (or a position) both would come back as the
    // same sentinel, a distance of zero: nothing is known, so nothing sounds.
    if (!here.IsValid() || !target.IsValid())
        return false;
    const double dx = target.x - here.x;
    const double dy = target.y - here.y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (entry.radius >= kNoRadius)
        return distance < entry.radius;
    const double heading = course * kDegToRad;
    const double aheadX = dx - speed * std::sin(heading);
    const double aheadY = dy - speed * std::cos(heading);
    const double distanceAhead = std::sqrt(aheadX * aheadX + aheadY * aheadY);
    return distance < speed * kApproachSeconds && distanceAhead < distance;
}

}  // namespace

int CAlarmList::Add(const AlarmEntry& entry)
{
    std::lock_guard lock(m_mutex);
    if (m_count == kMaxAlarms)
        return -1;
    CopyArmed(entry, m_entries[m_count]);
    return m_count++;
}

bool CAlarmList::Replace(int index, const AlarmEntry& entry)
{
    std::lock_guard lock(m_mutex);
    if (index < 0 || index >= m_count)
        return false;
    CopyArmed(entry, m_entries[index]);
    return true;
}

bool CAlarmList::Get(int index, AlarmEntry& out) const
{
    std::lock_guard lock(m_mutex);
    if (index < 0 || index >= m_count)
        return false;
    out = m_entries[index];
    return true;
}

bool CAlarmList::Remove(int index)
{
    std::lock_guard lock(m_mutex);
    if (index < 0 || index >= m_count)
        return false;
    for (int i = index; i + 1 < m_count; ++i)
        m_entries[i] = m_entries[i + 1];
    --m_count;
    m_entries[m_count] = AlarmEntry{};
    return true;
}

void CAlarmList::RemoveAll()
{
    std::lock_guard lock(m_mutex);
    for (int i = 0; i < m_count; ++i)
        m_entries[i] = AlarmEntry{};
    m_count = 0;
}

int CAlarmList::Count() const
{
    std::lock_guard lock(m_mutex);
    return m_count;
}

bool CAlarmList::First(AlarmEntry& out)
{
    std::lock_guard lock(m_mutex);
    m_cursor = 0;
    if (m_count == 0)
        return false;
    out = m_entries[0];
    return true;
}

bool CAlarmList::Next(AlarmEntry& out)
{
    std::lock_guard lock(m_mutex);
    if (m_cursor + 1 >= m_count) {
        m_cursor = m_count;
        return false;
    }
    ++m_cursor;
    out = m_entries[m_cursor];
    return true;
}

bool CAlarmList::NextValueAbove(double& value) const
{
    std::lock_guard lock(m_mutex);
    bool found = false;
    double best = kValueCeiling;
    for (int i = 0; i < m_count; ++i) {
        const double v = m_entries[i].value;
        if (v > value && v < best) {
            best = v;
            found = true;
        }
    }
    if (found)
        value = best;
    return found;
}

bool CAlarmList::NextValueBelow(double& value) const
{
    std::lock_guard lock(m_mutex);
    bool found = false;
    double best = kValueFloor;
    for (int i = 0; i < m_count; ++i) {
        const double v = m_entries[i].value;
        if (v < value && v > best) {
            best = v;
            found = true;
        }
    }
    if (found)
        value = best;
    return found;
}

bool CAlarmList::Evaluate(const char* localTime, double latitude, double longitude, double speed,
                          double course, const CTrakStore& projection, platform::Sound& sound)
{
    char toPlay[kMaxAlarms][kSoundFileChars];
    int playCount = 0;
    {
        std::lock_guard lock(m_mutex);
        for (int i = 0; i < m_count; ++i) {
            AlarmEntry& entry = m_entries[i];
            std::int32_t& counter = entry.rearmCounter;
            if (counter > 0) {
                --counter;
                continue;
            }
            bool sounds = false;
            if (counter == 0) {
                switch (entry.type) {
                case kAlarmTime:
                    sounds = TimeAlarmDue(entry, localTime, counter);
                    break;
                case kAlarmProximity:
                    sounds = ProximityAlarmDue(entry, latitude, longitude, speed, course, projection);
                    if (sounds)
                        counter = kProximityRepeat;
                    break;
                case kAlarmSpeed:
                    sounds = speed - entry.value >= 0.0;
                    if (sounds)
                        counter = kDisarmed;
                    break;
                default:
                    break;
                }
            }
            if (entry.type == kAlarmSpeed && counter == kDisarmed
                && speed - entry.value < -kSpeedHysteresis)
                counter = kSpeedRearm;
            if (sounds)
                std::memcpy(toPlay[playCount++], entry.soundFile, kSoundFileChars);
        }
    }
    for (int i = 0; i < playCount; ++i)
        sound.PlaySync(toPlay[i]);
    return playCount > 0;
}
