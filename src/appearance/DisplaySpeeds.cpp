/*
 * Converts speeds between metres per second and display units, guarding both ways against results
 * that are not usable numbers.
 */
#include "appearance/DisplaySpeeds.h"

#include <cmath>

namespace {

// Far beyond every field's range, yet well inside an int.
constexpr double kLargest = 1.0e6;

}  // namespace

int SpeedToField(double metresPerSecond, double speedFactor)
{
    // At a factor of 2.237, 10 m/s becomes 22.87 here and shows as 22.
    const double shown = metresPerSecond * speedFactor + 0.5;
    if (std::isnan(shown))
        return 0;
    if (shown >= kLargest)
        return static_cast<int>(kLargest);
    if (shown <= -kLargest)
        return -static_cast<int>(kLargest);
    return static_cast<int>(shown);
}

bool FieldToSpeed(int field, double speedFactor, double& metresPerSecond)
{
    // Written as a negation so that a NaN factor fails too.
    if (!(speedFactor > 0.0) || !std::isfinite(speedFactor))
        return false;
    metresPerSecond = field / speedFactor;
    return std::isfinite(metresPerSecond);
}
