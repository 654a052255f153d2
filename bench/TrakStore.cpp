// Costs of the track store: appending a fix, one map screen's visible-point
// walk over a full ring, and saving and loading a full ".trk" file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "navigation/TrakStore.h"

namespace {

// A drive of 5000 one-second fixes at about 20 m/s, winding north-east from
// 48N 11E.
struct Drive {
    // Position texts, one latitude and one longitude per slot, so index i in both arrays is the
    // same fix.
    std::string lat[kTrakSlots];
    std::string lon[kTrakSlots];
};

// Formats every position in advance, so the timed loops pay for the store's work and not for
// snprintf. The ten thousand strings live on the heap because they would take a large piece of the
// stack.
std::unique_ptr<Drive> MakeDrive()
{
    auto drive = std::make_unique<Drive>();
    double north = 48.0 * 60.0;  // minutes of arc
    double east = 11.0 * 60.0;
    for (int i = 0; i < kTrakSlots; ++i) {
        // The heading swings between 0.2 and 1.4 radians, where sine and cosine are both positive,
        // so the track winds but never turns back. A step of 0.0108 minutes of latitude is 20 m;
        // near 48N, 0.0162 minutes of longitude is about the same.
        const double heading = 0.8 + 0.6 * std::sin(i / 300.0);
        north += 0.0108 * std::cos(heading);
        east += 0.0162 * std::sin(heading);
        char text[512];
        // Whole degrees, then the remaining minutes padded to seven characters: 2880 minutes gives
        // "48 00.0000N".
        std::snprintf(text, sizeof text, "%02d %07.4fN", static_cast<int>(north / 60), std::fmod(north, 60.0));
        drive->lat[i] = text;
        std::snprintf(text, sizeof text, "%03d %07.4fE", static_cast<int>(east / 60), std::fmod(east, 60.0));
        drive->lon[i] = text;
    }
    return drive;
}

std::unique_ptr<CTrakStore> FullStore(const Drive& drive)
{
    auto store = std::make_unique<CTrakStore>();
    for (int i = 0; i < kTrakSlots; ++i) {
        store->AddFix(100000.0 + i, "16/12/26", drive.lat[i].c_str(), drive.lon[i].c_str(), 20.0, 45.0);
        // The altitude is given the same time value as the fix just added.
        store->SetAltitude(100000.0 + i, 500.0);
    }
    return store;
}

std::string ScratchFile()
{
    // The process id keeps two runs at the same time from sharing a file.
    return "/tmp/dravona-bench-" + std::to_string(::getpid()) + ".trk";
}

void BM_AddFix(benchmark::State& state)
{
    const auto drive = MakeDrive();
    CTrakStore store;
    int i = 0;
    for (auto _ : state) {
        store.AddFix(100000.0 + i, "16/12/26", drive->lat[i].c_str(), drive->lon[i].c_str(), 20.0, 45.0);
        // Wraps because the drive holds only kTrakSlots texts; the store is not emptied, so later
        // passes add to one that has already taken a whole drive.
        i = (i + 1) % kTrakSlots;
    }
}
BENCHMARK(BM_AddFix);

// The map screen at s metres per pixel: a 240 x 180 window, every k-th point.
void BM_VisibleWalk(benchmark::State& state)
{
    const double s = static_cast<double>(state.range(0));
    // At 4 metres per pixel the step is 1, every point; at 32000 it is 1255.
    const int step = static_cast<int>(std::ceil(s / 25.5));
    const auto drive = MakeDrive();
    const auto store = FullStore(*drive);
    int points = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter reports the points of one walk, not the sum over all
        // passes.
        points = 0;
        PlanePoint p;
        for (bool more = store->FirstVisible(p, 120.0 * s, 90.0 * s, step); more; more = store->NextVisible(p))
            ++points;
        benchmark::DoNotOptimize(p);
    }
    state.counters["points"] = points;
}
BENCHMARK(BM_VisibleWalk)->Arg(4)->Arg(32000)->Unit(benchmark::kMicrosecond);

void BM_Save(benchmark::State& state)
{
    const auto drive = MakeDrive();
    const auto store = FullStore(*drive);
    const std::string path = ScratchFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(store->Save(path));
    std::remove(path.c_str());
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state)
{
    const auto drive = MakeDrive();
    const std::string path = ScratchFile();
    // Written once before timing starts; the loop then loads the same file into one reused store.
    FullStore(*drive)->Save(path);
    CTrakStore store;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.Load(path));
    std::remove(path.c_str());
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

}  // namespace
