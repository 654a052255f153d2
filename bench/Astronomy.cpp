// The sun's closed formula against one whole moon search (up to 288 moon
// positions), which has to stay well inside 5 ms on the device.
#include <benchmark/benchmark.h>

#include "astro/Astronomy.h"

namespace {

constexpr const char* kDate = "21/06/06";
constexpr const char* kTime = "12:00:00";
constexpr const char* kLon = "000 07.2000W";
constexpr const char* kLat = "51 30.0000N";

void BM_SunPosition(benchmark::State& state)
{
    CAstronomy astronomy;
    char rise[kEventTextChars];
    char set[kEventTextChars];
    double azimuth = 0.0;
    double elevation = 0.0;
    double hourAngle = 0.0;
    for (auto _ : state) {
        astronomy.SunPosition(kDate, kTime, kLon, kLat, rise, set, azimuth, elevation, hourAngle);
        benchmark::DoNotOptimize(elevation);
        benchmark::DoNotOptimize(rise);
    }
}
BENCHMARK(BM_SunPosition);

// From 85 degrees north at the moon's southern standstill nothing is found, so
// the search runs its full 48 hours: the worst case.
void BM_MoonSearch(benchmark::State& state, const char* date, const char* lat)
{
    CAstronomy astronomy;
    char rise[kEventTextChars];
    char set[kEventTextChars];
    double azimuth = 0.0;
    double elevation = 0.0;
    double hourAngle = 0.0;
    astronomy.MoonPosition(date, kTime, kLon, lat, rise, set, azimuth, elevation, hourAngle);
    for (auto _ : state)
        benchmark::DoNotOptimize(astronomy.MoonSearch());
}
BENCHMARK_CAPTURE(BM_MoonSearch, london, kDate, kLat)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MoonSearch, full_48_hours, "10/06/06", "85 00.0000N")->Unit(benchmark::kMicrosecond);

}  // namespace
