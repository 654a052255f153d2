// Writes the demo drive: a synthetic but realistic receiver log (town streets,
// a stop at lights, open road with curves and a climb, hard braking, the way
// back) as 1 Hz epochs of GGA, GSV and RMC sentences with good checksums.
//
// Usage: make-demo-drive OUT.nmea
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gps/NmeaChecksum.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
constexpr double kEarthRadius = 6371000.0;
constexpr double kKnotsPerMps = 3600.0 / 1852.0;

// One leg of the drive: hold for seconds, aiming at a speed, turning and
// climbing at the given rates.
struct Leg {
    int seconds;
    double targetKph;
    double turnDegPerS;
    double climbMPerS;
};

const Leg kLegs[] = {
    {25, 0, 0, 0},        // engine warming at the kerb
    {40, 45, 0, 0},       // pull away through town
    {6, 25, 15, 0},       // right turn at the junction
    {50, 48, 0, 0},
    {12, 0, 0, 0},        // brake for the lights
    {20, 0, 0, 0},        // waiting at red
    {30, 50, 0, 0},
    {6, 25, -15, 0},      // left turn onto the ring road
    {60, 70, 0, 0.3},
    {45, 95, 0.6, 0.8},   // open road, long curve, climbing
    {90, 100, 0, 1.2},
    {60, 98, -0.8, 0.2},
    {40, 100, 0, -1.0},   // over the crest and down
    {7, 30, 0, 0},        // hard braking: slow tractor
    {40, 35, 0, 0},
    {25, 90, 0, 0},       // overtake
    {80, 95, 0.4, -0.6},
    {12, 40, 0, 0},       // roundabout approach
    {12, 30, 15, 0},      // round the roundabout, back the way we came
    {12, 30, 15, 0},
    {60, 95, 0, 0.5},
    {90, 100, -0.4, 0.4},
    {60, 98, 0, -1.1},
    {40, 70, 0, -0.8},
    {10, 30, 15, 0},      // back into town
    {60, 48, 0, 0},
    {8, 0, 0, 0},
    {15, 0, 0, 0},        // parked
};

struct Satellite {
    int prn;
    double elevation;  // degrees
    double azimuth;
    double elevationRate;  // degrees per second
    double azimuthRate;
    double baseSnr;
};

// Deterministic noise, so the log is the same every time it is made.
unsigned g_seed = 20261216u;
double Noise()
{
    g_seed = g_seed * 1103515245u + 12345u;
    return ((g_seed >> 16) & 0x7fff) / 32767.0 - 0.5;
}

std::string LatField(double deg)
{
    const char hemi = deg < 0 ? 'S' : 'N';
    deg = std::fabs(deg);
    const int whole = static_cast<int>(deg);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d%07.4f,%c", whole, (deg - whole) * 60.0, hemi);
    return buf;
}

std::string LonField(double deg)
{
    const char hemi = deg < 0 ? 'W' : 'E';
    deg = std::fabs(deg);
    const int whole = static_cast<int>(deg);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%03d%07.4f,%c", whole, (deg - whole) * 60.0, hemi);
    return buf;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fprintf(stderr, "usage: make-demo-drive OUT.nmea\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 2;
    }

    std::vector<Satellite> sats = {
        {2, 71, 48, -0.004, 0.010, 46},  {5, 12, 312, -0.006, -0.004, 33},
        {7, 44, 164, 0.003, 0.008, 43},  {9, 27, 255, 0.005, -0.006, 40},
        {13, 58, 290, -0.002, 0.012, 45}, {15, 8, 96, 0.007, 0.003, 30},
        {18, 36, 18, -0.005, 0.006, 41}, {20, 19, 135, 0.004, -0.005, 36},
        {24, 63, 210, 0.001, -0.011, 47}, {26, 4, 338, 0.009, 0.002, 27},
        {29, 49, 72, -0.003, 0.007, 44}, {30, 2, 190, -0.006, 0.002, 25},
    };

    double lat = 52.20513;  // a market town on a plain
    double lon = 0.11872;
    double altitude = 18.0;
    double speed = 0.0;  // m/s
    double course = 74.0;
    int t = 8 * 3600 + 30 * 60;  // 08:30:00 UTC, 15 June 2026

    for (const Leg& leg : kLegs) {
        for (int s = 0; s < leg.seconds; ++s, ++t) {
            const double target = leg.targetKph / 3.6;
            const double accel = target > speed ? 1.6 : (leg.targetKph < 35 ? -4.5 : -2.2);
            speed += accel;
            if ((accel > 0 && speed > target) || (accel < 0 && speed < target))
                speed = target;
            if (speed > 0.3) {
                course = std::fmod(course + leg.turnDegPerS + 360.0, 360.0);
                altitude += leg.climbMPerS * speed / 27.0;
            }
            const double north = speed * std::cos(course * kDeg);
            const double east = speed * std::sin(course * kDeg);
            lat += north / kEarthRadius / kDeg;
            lon += east / (kEarthRadius * std::cos(lat * kDeg)) / kDeg;

            char time[16];
            std::snprintf(time, sizeof time, "%02d%02d%02d.000", t / 3600 % 24, t / 60 % 60, t % 60);
            const std::string latF = LatField(lat);
            const std::string lonF = LonField(lon);

            // Satellites below the horizon drop out of view; the count follows.
            std::vector<const Satellite*> visible;
            for (Satellite& sat : sats) {
                sat.elevation += sat.elevationRate;
                sat.azimuth = std::fmod(sat.azimuth + sat.azimuthRate + 360.0, 360.0);
                if (sat.elevation > 0.5)
                    visible.push_back(&sat);
            }
            int used = 0;
            for (const Satellite* sat : visible)
                used += sat->elevation > 10 ? 1 : 0;

            char gga[160];
            std::snprintf(gga, sizeof gga, "GPGGA,%s,%s,%s,1,%02d,%.1f,%.1f,M,47.0,M,,", time,
                          latF.c_str(), lonF.c_str(), used, 0.8 + 0.1 * (12 - used), altitude);
            std::fputs(NmeaSentence(gga).c_str(), out);

            const int count = static_cast<int>(visible.size());
            const int messages = (count + 3) / 4;
            for (int m = 0; m < messages; ++m) {
                std::string body = "GPGSV," + std::to_string(messages) + "," + std::to_string(m + 1) +
                                   "," + std::to_string(count);
                for (int j = m * 4; j < count && j < m * 4 + 4; ++j) {
                    const Satellite& sat = *visible[j];
                    const double snr = sat.baseSnr - (sat.elevation < 15 ? 6 : 0) + 3.0 * Noise();
                    char block[40];
                    std::snprintf(block, sizeof block, ",%02d,%02d,%03d,%02d", sat.prn,
                                  static_cast<int>(sat.elevation), static_cast<int>(sat.azimuth),
                                  static_cast<int>(snr));
                    body += block;
                }
                std::fputs(NmeaSentence(body).c_str(), out);
            }

            char rmc[160];
            std::snprintf(rmc, sizeof rmc, "GPRMC,%s,A,%s,%s,%.1f,%.1f,150626,,,A", time, latF.c_str(),
                          lonF.c_str(), speed * kKnotsPerMps, course);
            std::fputs(NmeaSentence(rmc).c_str(), out);
        }
    }
    const bool ok = std::fclose(out) == 0;
    return ok ? 0 : 1;
}
