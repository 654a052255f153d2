/*
 * Keeps a body's angles and its rise and set moments behind one mutex, which each setter and
 * reader takes. A setter stores its whole group and raises that group's flag in the same hold, so
 * once HasAngles or HasRiseSet is true, the values read afterwards come from a setter.
 */
#include "astro/BodyPosition.h"

CBodyPosition::CBodyPosition(const platform::Clock& clock)
    : m_rise(clock), m_set(clock)
{
}

void CBodyPosition::SetAngles(const Angles& angles)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_elevation = angles.elevation;
    m_azimuth = angles.azimuth;
    m_hourAngle = angles.hourAngle;
    m_hasAngles = true;
}

void CBodyPosition::SetRiseSet(const CTimeDate& rise, const CTimeDate& set)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_rise = rise;
    m_set = set;
    m_hasRiseSet = true;
}

bool CBodyPosition::HasAngles() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_hasAngles;
}

bool CBodyPosition::HasRiseSet() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_hasRiseSet;
}

CBodyPosition::Angles CBodyPosition::GetAngles() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return {m_elevation, m_azimuth, m_hourAngle};
}

double CBodyPosition::Elevation() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_elevation;
}

CTimeDate CBodyPosition::Rise() const
{
    // The returned copy is built before the guard lets go, so its texts and numbers belong
    // together.
    std::lock_guard<std::mutex> hold(m_lock);
    return m_rise;
}

CTimeDate CBodyPosition::Set() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_set;
}
