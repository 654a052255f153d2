// Screen arithmetic on values that come from a receiver or a file: whatever
// they hold (infinite, not a number, far off the surface), a coordinate stays
// an integer the drawing code handles exactly.
#pragma once

#include <algorithm>
#include <cmath>

// Truncated towards zero, held within ±limit; not a number gives 0.
inline int ClampedPixels(double v, double limit)
{
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::clamp(v, -limit, limit));
}

inline double FiniteOr(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}
