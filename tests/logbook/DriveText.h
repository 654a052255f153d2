// Drives as the program keeps them, for the logbook's tests: `seconds` fixes
// northwards at `speed` m/s from hh:00:00 UTC of day/01/27, climbing from
// 100 m at climb metres a second.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "navigation/TrakLine.h"

inline std::string DriveText(int day, int hour, int seconds, double speed, double climb = 0.0,
                             bool newestFirst = true)
{
    std::vector<std::string> lines;
    for (int t = 0; t < seconds; ++t) {
        TrakPoint p;
        p.time = hour * 10000 + (t / 60) * 100 + t % 60;
        std::snprintf(p.date, sizeof p.date, "%02d/01/27", day);
        p.lat = 0.84 + speed * t / 6371008.8;
        p.lon = 0.2;
        p.speed = speed;
        p.altitude = 100.0 + climb * t;
        std::string line;
        AppendTrakLine(line, p);
        lines.push_back(line);
    }
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += lines[newestFirst ? lines.size() - 1 - i : i];
    return text;
}
