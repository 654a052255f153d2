/*
 * Turns metre offsets from a base position into latitude and longitude in radians, and feeds them
 * to a track store as degree-and-minute texts. The scales are worked out once for the base
 * latitude, so the plane is flat and suits only short distances around it.
 */
#include "support/DriveFixes.h"

#include <cmath>
#include <cstdio>

#include "navigation/TrakStore.h"

namespace testsupport {

namespace {

// The store's figures of the earth, so distances laid out here come back from
// its projection within centimetres over a few kilometres.
constexpr double kEquatorRadius = 6378135.0;
constexpr double kEccSquared = 0.00669437;

void PositionText(double radians, int degreeDigits, char positive, char negative, char* out,
                  int outBytes)
{
    const double degrees = std::fabs(radians / kDegToRad);
    int whole = static_cast<int>(degrees);
    double minutes = std::round((degrees - whole) * 60.0 * 10000.0) / 10000.0;
    // Rounding can carry the minutes up to a full degree. For 51.99999999 degrees they round to
    // 60.0000, and without this step the text would read 51 60.0000 in place of 52 00.0000.
    if (minutes >= 60.0) {
        minutes -= 60.0;
        ++whole;
    }
    std::snprintf(out, outBytes, "%0*d %07.4f%c", degreeDigits, whole, minutes,
                  radians < 0.0 ? negative : positive);
}

}  // namespace

DrivePlane::DrivePlane(double baseLatDegrees, double baseLonDegrees)
    : m_latRad(baseLatDegrees * kDegToRad), m_lonRad(baseLonDegrees * kDegToRad)
{
    const double s = std::sin(m_latRad);
    const double primeVertical = kEquatorRadius / std::sqrt(1.0 - kEccSquared * s * s);
    m_northScale = primeVertical * (1.0 - kEccSquared);
    // Shrinks towards the poles, and Lon divides by it, so the base must lie well away from them.
    m_eastScale = primeVertical * std::cos(m_latRad);
}

double DrivePlane::Lat(double north) const
{
    return m_latRad + north / m_northScale;
}

double DrivePlane::Lon(double east) const
{
    return m_lonRad + east / m_eastScale;
}

void DrivePlane::AddFix(CTrakStore& trak, double north, double east, double speed,
                        double course, double time) const
{
    char lat[400];
    char lon[400];
    PositionText(Lat(north), 2, 'N', 'S', lat, sizeof lat);
    PositionText(Lon(east), 3, 'E', 'W', lon, sizeof lon);
    trak.AddFix(time, "16/12/26", lat, lon, speed, course);
}

}  // namespace testsupport
