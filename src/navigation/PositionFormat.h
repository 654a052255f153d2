// Latitudes and longitudes as the waypoint lists and windows show them:
// whole degrees, minutes to the hundredth and the hemisphere ("33:52.27S",
// "151:12.54E"). The Waypoint Set window presets its fields from the same split.
#pragma once

#include <cstddef>

inline constexpr std::size_t kPositionTextBytes = 16;

struct DegreesMinutes {
    int degrees = 0;  // whole degrees of the magnitude
    double minutes = 0.0;  // 0 <= minutes < 60
    bool negative = false;  // south or west
};

// False (out untouched) for an angle no map could mean: not finite or beyond
// a hundred thousand degrees.
bool SplitDegrees(double radians, DegreesMinutes& out);

// The split the texts below show: minutes rounded to the hundredth, 60.00
// carrying into the next degree. The Waypoint Set window presets from it, so
// that an angle shown on a whole degree is offered as that degree and not as
// 59.9999 minutes of the one before, which the window would refuse.
bool SplitShownDegrees(double radians, DegreesMinutes& out);

// "%02d:%05.2fN" / "S". An empty text and false for an angle SplitDegrees refuses.
bool FormatLatitude(double radians, char* out, std::size_t outBytes);
// "%03d:%05.2fE" / "W".
bool FormatLongitude(double radians, char* out, std::size_t outBytes);
