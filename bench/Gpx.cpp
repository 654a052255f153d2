// GPX export and import of a full 5000-point track, and the cost of a
// journal append on the display thread.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "navigation/DriveJournal.h"
#include "navigation/Gpx.h"

namespace {

// Measures GPX writing and reading with and without the disk, and the cost of
// CDriveJournal::Append to its caller. Track builds the same points on each call, and GpxExport
// only points at them, so the vector has to outlive the export. The file benchmarks work on fixed
// names in the temporary folder and remove them after the timed loop. The journal benchmark makes
// and destroys a journal every round with the clock stopped.
std::vector<TrakPoint> Track()
{
    std::vector<TrakPoint> points;
    // Counts down, so the latest fix comes first in the vector.
    for (int i = kTrakSlots - 1; i >= 0; --i) {
        TrakPoint p;
        // The time is hhmmss written as one number, so hours, minutes and seconds are placed
        // separately: i = 4999 is 1 h 23 min 19 s, giving 112319.
        p.time = 100000.0 + (i / 3600) * 10000 + (i / 60 % 60) * 100 + i % 60;
        std::snprintf(p.date, sizeof p.date, "15/10/24");
        p.lat = 0.9 + i * 1e-5;
        p.lon = -0.002 + i * 1e-5;
        p.speed = 13.4;
        p.course = 84.4;
        p.altitude = 120.5 + i % 50;
        points.push_back(p);
    }
    return points;
}

std::string Scratch(const char* name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

void BM_ExportGpx5000(benchmark::State& state)
{
    const std::vector<TrakPoint> track = Track();
    GpxExport what;
    what.track = &track;
    const std::string path = Scratch("dravona-bench-export.gpx");
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveGpxFile(path, what));
    std::filesystem::remove(path);
}
BENCHMARK(BM_ExportGpx5000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImportGpx5000(benchmark::State& state)
{
    const std::vector<TrakPoint> track = Track();
    GpxExport what;
    what.track = &track;
    const std::string path = Scratch("dravona-bench-import.gpx");
    SaveGpxFile(path, what);
    CTrakStore store;
    std::string message;
    for (auto _ : state)
        benchmark::DoNotOptimize(ImportGpxTrack(path, store, message));
    std::filesystem::remove(path);
}
BENCHMARK(BM_ImportGpx5000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The conversion alone, without the disk.
void BM_WriteGpxText5000(benchmark::State& state)
{
    const std::vector<TrakPoint> track = Track();
    GpxExport what;
    what.track = &track;
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteGpxText(what));
}
BENCHMARK(BM_WriteGpxText5000)->Unit(benchmark::kMillisecond);

void BM_ReadGpxText5000(benchmark::State& state)
{
    const std::vector<TrakPoint> track = Track();
    GpxExport what;
    what.track = &track;
    const std::string text = WriteGpxText(what);
    std::string message;
    for (auto _ : state) {
        // New in each round, so that points from earlier rounds cannot pile up; making and freeing
        // it is part of the figure.
        GpxContents contents;
        benchmark::DoNotOptimize(ReadGpxText(text, contents, message));
    }
}
BENCHMARK(BM_ReadGpxText5000)->Unit(benchmark::kMillisecond);

// What the display thread pays per fix (items/s); the writer thread does the
// rest. Each round is a drive of 1000 fixes, within one sync period.
void BM_JournalAppend(benchmark::State& state)
{
    constexpr int kFixes = 1000;
    const std::string folder = Scratch("dravona-bench-traks");
    const TrakPoint first = Track().front();
    for (auto _ : state) {
        state.PauseTiming();
        auto journal = std::make_unique<CDriveJournal>(folder);
        TrakPoint p = first;
        state.ResumeTiming();
        for (int i = 0; i < kFixes; ++i) {
            journal->Append(p);
            p.time += 1.0;
        }
        state.PauseTiming();
        // The journal is destroyed before its folder is deleted, so it no longer uses the files
        // when they go.
        journal.reset();
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFixes);
}
// The round count is fixed because the untimed making and clearing of a journal would stretch a
// run whose length the library chose.
BENCHMARK(BM_JournalAppend)->Iterations(30)->Unit(benchmark::kMicrosecond);

}  // namespace
