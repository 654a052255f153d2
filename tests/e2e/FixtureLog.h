// A receiver log the end-to-end tests replay: three satellites at known places
// and strengths, a valid fix each second for 20 seconds.
#pragma once

#include <cstdio>
#include <string>

#include "gps/NmeaChecksum.h"

namespace e2e {

inline std::string FixtureLog()
{
    std::string log;
    for (int s = 0; s < 20; ++s) {
        char time[16];
        std::snprintf(time, sizeof time, "1200%02d.000", s);
        log += NmeaSentence(std::string("GPGGA,") + time + ",5212.3078,N,00007.1232,E,1,03,1.1,18.0,M,47.0,M,,");
        log += NmeaSentence("GPGSV,1,1,03,07,90,000,40,12,45,045,75,30,10,270,20");
        log += NmeaSentence(std::string("GPRMC,") + time + ",A,5212.3078,N,00007.1232,E,0.0,74.0,150626,,,A");
    }
    return log;
}

}  // namespace e2e
