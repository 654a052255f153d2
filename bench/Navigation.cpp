// Costs of the navigation lists and the route follower: a phase-0 search over
// a full route, the waypoint and route files at capacity, and the follower's
// processor use at rest.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>

#include "gps/GpsMessages.h"
#include "navigation/RouteFollower.h"
#include "navigation/WaypointList.h"
#include "platform/WorkerThread.h"

namespace {

// The fix every benchmark stands on, and metres to radians around it.
constexpr const char* kFixLat = "33 48.0000S";
constexpr const char* kFixLon = "151 12.0000E";
const double kBaseLat = -(33.0 + 48.0 / 60.0) * kDegToRad;
const double kBaseLon = (151.0 + 12.0 / 60.0) * kDegToRad;
constexpr double kMetresPerRadian = 6378135.0;

double LatAt(double north)
{
    return kBaseLat + north / kMetresPerRadian;
}

double LonAt(double east)
{
    return kBaseLon + east / (kMetresPerRadian * std::cos(kBaseLat));
}

// A folder of its own for the files, removed when the program ends.
struct ScratchFolder {
    ScratchFolder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dravona-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

std::string Scratch(const char* name)
{
    static const ScratchFolder folder;
    return folder.path + "/" + name;
}

// A full route running north from 100 m ahead of the vehicle: no leg has the
// vehicle beside it, so every cycle stays in phase 0 and measures all 99 legs.
void FillRoute(CRouteList& route)
{
    for (int i = 0; i < kMaxRoutePoints; ++i) {
        const std::string name = "Route point " + std::to_string(i) + " with a long name ...";
        route.AppendPoint(LatAt(100.0 + 150.0 * i), LonAt(20.0 * (i % 2)), name);
    }
}

void FillWaypoints(CWaypointList& list)
{
    for (int i = 0; i < kMaxWaypoints; ++i) {
        const std::string name = "Waypoint " + std::to_string(i) + " named to the full fifty chars";
        list.AddWaypoint(250.0 + i, LatAt(100.0 * i), LonAt(-70.0 * i), name.substr(0, 50), "WPT");
    }
}

void BM_FindLegOverFullRoute(benchmark::State& state)
{
    CTrakStore trak;
    trak.AddFix(120000.0, "16/12/26", kFixLat, kFixLon, 15.0, 0.0);
    CRouteList route;
    FillRoute(route);
    CRouteProgress progress;
    CRouteFollower follower(trak, route, progress);
    for (auto _ : state) {
        follower.RunCycle();
        benchmark::DoNotOptimize(follower.CurrentPhase());
    }
    if (follower.CurrentPhase() != CRouteFollower::kFindLeg)
        state.SkipWithError("the search found a leg");
}
BENCHMARK(BM_FindLegOverFullRoute);

void BM_WaypointFileSave(benchmark::State& state)
{
    CWaypointList list;
    FillWaypoints(list);
    const std::string path = Scratch("bench.wpt");
    for (auto _ : state) {
        if (!list.Save(path))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_WaypointFileSave)->Unit(benchmark::kMicrosecond);

void BM_WaypointFileLoad(benchmark::State& state)
{
    CWaypointList list;
    FillWaypoints(list);
    const std::string path = Scratch("bench.wpt");
    list.Save(path);
    for (auto _ : state) {
        if (!list.Load(path) || list.Count() != kMaxWaypoints)
            state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_WaypointFileLoad)->Unit(benchmark::kMicrosecond);

void BM_RouteFileSave(benchmark::State& state)
{
    CRouteList route;
    FillRoute(route);
    const std::string path = Scratch("bench.rte");
    for (auto _ : state) {
        if (!route.Save(path))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_RouteFileSave)->Unit(benchmark::kMicrosecond);

void BM_RouteFileLoad(benchmark::State& state)
{
    CRouteList route;
    FillRoute(route);
    const std::string path = Scratch("bench.rte");
    route.Save(path);
    for (auto _ : state) {
        if (!route.Load(path) || route.Count() != kMaxRoutePoints)
            state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_RouteFileLoad)->Unit(benchmark::kMicrosecond);

// The same texts without the disk: what the lists themselves cost.
void BM_RouteTextRoundTrip(benchmark::State& state)
{
    CRouteList route;
    FillRoute(route);
    std::string text;
    for (auto _ : state) {
        route.WriteText(text);
        if (!route.ReadText(text))
            state.SkipWithError("read failed");
    }
}
BENCHMARK(BM_RouteTextRoundTrip)->Unit(benchmark::kMicrosecond);

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The follower at rest for 30 s: a full route, one old fix, nothing new.
// Reports its thread's processor time as a share of one core.
void BM_RouteFollowerAtRest(benchmark::State& state)
{
    CTrakStore trak;
    trak.AddFix(120000.0, "16/12/26", kFixLat, kFixLon, 15.0, 0.0);
    CRouteList route;
    FillRoute(route);
    CRouteProgress progress;
    for (auto _ : state) {
        std::atomic<double> cpu{0.0};
        platform::WorkerThread thread;
        const auto started = std::chrono::steady_clock::now();
        thread.Start(
            [&](platform::MessageQueue& queue) {
                const int code = RouteFollowThread(queue, trak, route, progress);
                cpu = ThreadCpuSeconds();
                return code;
            },
            platform::ThreadPriority::JustAboveIdle);
        std::this_thread::sleep_for(std::chrono::seconds(30));
        thread.Post(TM_QUIT);
        thread.Join();
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - started;
        state.SetIterationTime(wall.count());
        state.counters["cpu_percent"] = 100.0 * cpu.load() / wall.count();
        state.counters["cpu_ms"] = 1000.0 * cpu.load();
    }
}
BENCHMARK(BM_RouteFollowerAtRest)
    ->Iterations(1)
    ->Repetitions(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
