/*
 * Turns successive speed and course reports into accelerations and peaks. Update compares each
 * report with the one before it and then stores the speed in a ring; the queries read the results
 * under the same lock. Speeds stay in m/s inside and are multiplied by the settings' factor on the
 * way out, so a change of units leaves the stored history as it is. The lock is not recursive, so
 * code that holds it must not call Read or a public method.
 */
#include "motion/MotionHistory.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "settings/Settings.h"

namespace {

constexpr double kDegreesToRadians = std::numbers::pi / 180.0;

// A course change folded into a turn of 0..180 degrees and its direction
// (+1 right, -1 left); the sine of the turn carries the direction.
double SignedTurnSine(double previousCourse, double course)
{
    // From 350 to 10 degrees the difference is -340, which becomes a turn of 20 to the right; from
    // 10 to 350 it is 340, a turn of 20 to the left, and the sine comes out negative.
    const double delta = course - previousCourse;
    double turn = 0.0;
    double direction = 1.0;
    if (delta >= 0.0 && delta <= 180.0) {
        turn = delta;
    } else if (delta > 180.0) {
        turn = 360.0 - delta;
        direction = -1.0;
    } else if (delta >= -180.0) {
        turn = -delta;
        direction = -1.0;
    } else {
        turn = 360.0 + delta;
    }
    return direction * std::sin(turn * kDegreesToRadians);
}

double FiniteOrZero(double v)
{
    // An infinity let through would stay in the extremes until they are reset.
    return std::isfinite(v) ? v : 0.0;
}

}  // namespace

CMotionHistory::CMotionHistory(const CSettings& settings) : m_settings(settings) {}

void CMotionHistory::Update(double speedMps, double course, double utcTime)
{
    const std::lock_guard<std::mutex> hold(m_lock);
    const double previousSpeed = m_speeds[m_newest];
    // Only the seconds field counts, so reports must be less than a minute apart.
    const double second = std::fmod(utcTime, 100.0);
    // From 59.5 to 0.5 the difference is -59, and adding 60 gives a step of 1 second.
    double step = second - m_lastSecond;
    if (step < 0.0) {
        step += 60.0;
    }
    // Two reports of the same second give no rate: the figures of the last
    // step stand. Standing still gives no radius: there is no cornering.
    if (step > 0.0) {
        m_longitudinal = FiniteOrZero((speedMps - previousSpeed) / step);
        m_lateral = speedMps > 0.0 ? FiniteOrZero(2.0 * previousSpeed * previousSpeed *
                                                  SignedTurnSine(m_lastCourse, course) /
                                                  (speedMps * step))
                                   : 0.0;
        // The extremes start from 0, so a maximum is never negative and a minimum never positive.
        m_maxLateral = std::max(m_maxLateral, m_lateral);
        m_minLateral = std::min(m_minLateral, m_lateral);
        m_maxLongitudinal = std::max(m_maxLongitudinal, m_longitudinal);
        m_minLongitudinal = std::min(m_minLongitudinal, m_longitudinal);
    }
    m_lastSecond = second;
    m_lastCourse = course;
    // Moves on before writing, so that m_newest names the slot of the latest report; after slot 29
    // comes slot 0, and the oldest speed is overwritten.
    m_newest = (m_newest + 1) % kMotionRingSize;
    m_speeds[m_newest] = speedMps;
    m_maxSpeed = std::max(m_maxSpeed, speedMps);
}

// Takes a reference so that the member is read once the lock is held; passed by value it would be
// copied before that.
double CMotionHistory::Read(const double& member) const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    return member;
}

double CMotionHistory::CurrentSpeed() const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_speeds[m_newest] * m_settings.m_speedFactor;
}

double CMotionHistory::MaxSpeed() const
{
    return Read(m_maxSpeed) * m_settings.m_speedFactor;
}

double CMotionHistory::RecentPeakSpeed() const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    // Slots not yet filled hold 0 and do not affect the peak.
    double peak = 0.0;
    for (const double speed : m_speeds) {
        peak = std::max(peak, speed);
    }
    return peak * m_settings.m_speedFactor;
}

double CMotionHistory::LateralAccel() const { return Read(m_lateral); }
double CMotionHistory::LongitudinalAccel() const { return Read(m_longitudinal); }
double CMotionHistory::Course() const { return Read(m_lastCourse); }
double CMotionHistory::MaxLongitudinal() const { return Read(m_maxLongitudinal); }
double CMotionHistory::MinLongitudinal() const { return Read(m_minLongitudinal); }
double CMotionHistory::MaxLateral() const { return Read(m_maxLateral); }
double CMotionHistory::MinLateral() const { return Read(m_minLateral); }

void CMotionHistory::ResetMaxSpeed()
{
    const std::lock_guard<std::mutex> hold(m_lock);
    m_maxSpeed = 0.0;
}

void CMotionHistory::ResetAccelExtremes()
{
    const std::lock_guard<std::mutex> hold(m_lock);
    m_maxLongitudinal = 0.0;
    m_minLongitudinal = 0.0;
    m_maxLateral = 0.0;
    m_minLateral = 0.0;
}
