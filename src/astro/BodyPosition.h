// Where the sun or the moon stands and when it rises and sets, in local time.
// The drawing thread writes it once per fix; any thread reads whole copies.
#pragma once

#include <mutex>

#include "astro/TimeDate.h"

namespace platform {
class Clock;
}

class CBodyPosition {
public:
    struct Angles {
        double elevation = 0.0;  // radians above the horizon
        double azimuth = 0.0;  // radians clockwise from north
        double hourAngle = 0.0;  // radians in [0, 2pi), 0 at the lower transit
    };

    // Angles 0; rise and set both the device's local time now, until the
    // first fix replaces them. Until then they are not known either: the
    // screens leave them out and the colours stay as they are.
    explicit CBodyPosition(const platform::Clock& clock);
    CBodyPosition(const CBodyPosition&) = delete;
    CBodyPosition& operator=(const CBodyPosition&) = delete;
    virtual ~CBodyPosition() = default;

    void SetAngles(const Angles& angles);
    void SetRiseSet(const CTimeDate& rise, const CTimeDate& set);

    // Whether a fix has given the angles, and the rise and set moments (the
    // moon's come later, from its search).
    bool HasAngles() const;
    bool HasRiseSet() const;
    Angles GetAngles() const;
    double Elevation() const;
    CTimeDate Rise() const;
    CTimeDate Set() const;

private:
    double m_elevation = 0.0;
    double m_azimuth = 0.0;
    double m_hourAngle = 0.0;
    CTimeDate m_rise;
    CTimeDate m_set;
    bool m_hasAngles = false;
    bool m_hasRiseSet = false;
    mutable std::mutex m_lock;
};
