// The user's alarms (time of day, approach to a waypoint, speed threshold), at
// most twenty, shared between the windows of the user-interface thread and the
// alarm monitor's passes. Every operation holds the list's one lock, so a pass
// and an edit never see each other half done.
#pragma once

#include <cstdint>
#include <mutex>

class CTrakStore;
namespace platform {
class Sound;
}

inline constexpr int kMaxAlarms = 20;
inline constexpr int kAlarmTimeChars = 6;  // "hh:mm" and the terminator
inline constexpr int kSoundFileChars = 256;  // 255 and the terminator

inline constexpr std::int32_t kAlarmTime = 0;
inline constexpr std::int32_t kAlarmProximity = 1;
inline constexpr std::int32_t kAlarmSpeed = 2;

// A Proximity radius below this means "warn on approach" instead.
inline constexpr double kNoRadius = 0.005;

// Re-arm counter: 0 armed, n > 0 skipped for n more passes, -1 disarmed.
inline constexpr std::int32_t kDisarmed = -1;

struct AlarmEntry {
    std::int32_t type = kAlarmTime;
    char timeText[kAlarmTimeChars] = "00:00";  // Time alarms
    double latitude = 0.0;  // radians, Proximity
    double longitude = 0.0;  // radians, Proximity
    double radius = 0.0;  // metres; below kNoRadius means "warn on approach"
    double value = 0.0;  // m/s, Speed; 0 for the other types
    char soundFile[kSoundFileChars] = "";
    std::int32_t rearmCounter = 0;
};

class CAlarmList {
public:
    CAlarmList() = default;
    virtual ~CAlarmList() = default;
    CAlarmList(const CAlarmList&) = delete;
    CAlarmList& operator=(const CAlarmList&) = delete;

    // The index of the new entry (armed), or -1 when the list is full.
    int Add(const AlarmEntry& entry);
    // The entry at index is replaced and armed; false for a bad index.
    bool Replace(int index, const AlarmEntry& entry);
    bool Get(int index, AlarmEntry& out) const;
    bool Remove(int index);
    void RemoveAll();
    int Count() const;

    // Iteration in list order for the file writer and the map drawings.
    bool First(AlarmEntry& out);
    bool Next(AlarmEntry& out);

    // Steps the speed limit shown on the speed screen through the entries'
    // values, whatever their type. False (value untouched) when none qualifies.
    bool NextValueAbove(double& value) const;
    bool NextValueBelow(double& value) const;

    // One monitor pass: local time "hh:mm:ss", position in radians, speed in
    // m/s, course in degrees. Proximity goes through the track's projection;
    // the sounds are played in list order once the pass has released the lock,
    // so a long sound never holds up the windows. True when any alarm sounded.
    bool Evaluate(const char* localTime, double latitude, double longitude, double speed,
                  double course, const CTrakStore& projection, platform::Sound& sound);

private:
    mutable std::mutex m_mutex;
    AlarmEntry m_entries[kMaxAlarms];
    int m_count = 0;
    int m_cursor = 0;
};
