// The last 30 speed reports turned into the figures the performance screens
// show: current, top and recent peak speed, and the longitudinal and lateral
// accelerations with their extremes. Fed by the main display thread; the alarm
// monitor reads it concurrently, so every access takes the small lock.
#pragma once

#include <mutex>

class CSettings;

inline constexpr int kMotionRingSize = 30;

class CMotionHistory {
public:
    // Speed queries answer in the display unit of the settings' speed factor.
    explicit CMotionHistory(const CSettings& settings);
    CMotionHistory(const CMotionHistory&) = delete;
    CMotionHistory& operator=(const CMotionHistory&) = delete;

    // speedMps in m/s, course in degrees clockwise from north, utcTime as the
    // number hhmmss.sss. Nothing is validated: every report is taken.
    void Update(double speedMps, double course, double utcTime);

    double CurrentSpeed() const;
    double MaxSpeed() const;
    double RecentPeakSpeed() const;
    double LateralAccel() const;  // m/s², positive while turning right
    double LongitudinalAccel() const;  // m/s², positive while speeding up
    double Course() const;
    double MaxLongitudinal() const;
    double MinLongitudinal() const;
    double MaxLateral() const;
    double MinLateral() const;

    void ResetMaxSpeed();
    void ResetAccelExtremes();

private:
    double Read(const double& member) const;

    const CSettings& m_settings;
    mutable std::mutex m_lock;
    double m_speeds[kMotionRingSize] = {};
    int m_newest = 0;
    double m_maxSpeed = 0.0;
    double m_lastCourse = 0.0;
    double m_lateral = 0.0;
    double m_longitudinal = 0.0;
    double m_maxLongitudinal = 0.0;
    double m_minLongitudinal = 0.0;
    double m_maxLateral = 0.0;
    double m_minLateral = 0.0;
    double m_lastSecond = 0.0;
};
