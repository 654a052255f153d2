// The stored date and time of a track point (dd/mm/yy and hhmmss.ssss, UTC)
// and GPX's ISO 8601 moments.
#pragma once

#include <string>
#include <string_view>

#include "navigation/TrakStore.h"

// "yyyy-mm-ddThh:mm:ss[.sss]Z", or false when the point's date or time does
// not read as a moment.
bool FormatGpxTime(const TrakPoint& point, std::string& out);

// Reads "yyyy-mm-ddThh:mm:ss[.f...][Z|+hh:mm|-hh:mm|+hhmm]" into the point's
// date and time in UTC; false (point untouched) for anything else.
bool ParseGpxTime(std::string_view text, TrakPoint& point);

// Seconds from 1 Jan 1970 of the point's moment, or false.
bool PointSeconds(const TrakPoint& point, double& seconds);
