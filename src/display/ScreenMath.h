// Turning the screens' floating-point figures into pixels and whole display
// units. Receivers and files may hand over any value, so a conversion never
// leaves the range an int can hold.
#pragma once

#include <cmath>

// Truncation towards zero as a C cast does it, with NaN as 0 and the result
// held within +-1000000 (far outside any surface, and safe to multiply by the
// few hundred the screens use).
inline int TruncateToInt(double value)
{
    constexpr double kLimit = 1000000.0;
    if (std::isnan(value))
        return 0;
    if (value > kLimit)
        return static_cast<int>(kLimit);
    if (value < -kLimit)
        return -static_cast<int>(kLimit);
    return static_cast<int>(value);
}

// floor(value + 0.5), within the same bounds.
inline int RoundToInt(double value)
{
    return TruncateToInt(std::floor(value + 0.5));
}
