// Builds fixes for the track store tests the way the GPS store hands them
// over: position texts of the fixed shapes, from signed degrees.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include "navigation/TrakStore.h"

namespace traktest {

// "DD MM.MMMMH" or "DDD MM.MMMMH"; whole minutes keep the texts exact.
inline std::string PositionText(double degrees, bool longitude)
{
    const double magnitude = std::fabs(degrees);
    const int whole = static_cast<int>(magnitude);
    const double minutes = (magnitude - whole) * 60.0;
    const char hemisphere = longitude ? (degrees < 0 ? 'W' : 'E') : (degrees < 0 ? 'S' : 'N');
    char text[512];
    std::snprintf(text, sizeof text, longitude ? "%03d %07.4f%c" : "%02d %07.4f%c", whole, minutes,
                  hemisphere);
    return text;
}

inline void AddFixAt(CTrakStore& store, double time, double latDegrees, double lonDegrees,
                     double speed = 0.0, double course = 0.0, const char* date = "23/03/94")
{
    store.AddFix(time, date, PositionText(latDegrees, false).c_str(),
                 PositionText(lonDegrees, true).c_str(), speed, course);
}

// Fix i of a numbered sequence: time i, speed i, heading north 0.001 degree a fix.
inline void AddNumberedFix(CTrakStore& store, int i)
{
    AddFixAt(store, i, 10.0 + 0.001 * (i % 1000), 20.0, i, 0.0);
}

// The angle the store computes from a text with the minutes read as a float.
inline double Radians(int degrees, float minutes, bool negative = false)
{
    const double angle = degrees + minutes / 60.0;
    return (negative ? -angle : angle) * kDegToRad;
}

}  // namespace traktest
