// The logbook of a full Traks folder: 1000 kept drives of 5000 points each.
// Listing them the first time reads every drive; later the index serves the
// summaries of drives that did not change, and the Trips window opens on it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QPixmap>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "logbook/DriveLog.h"
#include "logbook/TripMeters.h"
#include "logbook/ui/TripsDlg.h"
#include "navigation/TrakLine.h"
#include "platform/posix/StderrUi.h"
#include "settings/ColourSet.h"
#include "settings/Settings.h"

namespace {

// Together these make five million track lines; raising either lengthens the setup as well as the
// timed reading.
constexpr int kDrives = 1000;
constexpr int kPoints = 5000;

// An installation whose Traks folder holds the drives, made once.
struct Installation {
    std::string dir;

    Installation()
    {
        // A writable array, because mkdtemp replaces the six X characters in place. The unique
        // name keeps two runs apart.
        char pattern[] = "/tmp/dravona-bench-trips-XXXXXX";
        dir = ::mkdtemp(pattern);
        std::filesystem::create_directories(dir + "/Traks");
        std::filesystem::create_directories(dir + "/Data");
        std::string text;
        for (int d = 0; d < kDrives; ++d) {
            text.clear();
            // Points are written newest first: the first line of a drive is its latest second.
            for (int t = kPoints - 1; t >= 0; --t) {
                TrakPoint p;
                const int s = 8 * 3600 + t;
                // Packs the time as HHMMSS in one integer. The last second, t = 4999, gives s =
                // 33799 and so 92319, which is 09:23:19.
                p.time = (s / 3600) * 10000 + (s / 60 % 60) * 100 + s % 60;
                // Days stop at 28 so that every month is valid, which makes 336 dates a year.
                // Drive 999 gets 20/12/22, and no two drives share a date.
                std::snprintf(p.date, sizeof p.date, "%02d/%02d/%02d", d % 28 + 1, d / 28 % 12 + 1, 20 + d / 336);
                p.lat = 0.84 + 15.0 * t / 6371008.8;
                p.lon = 0.2;
                p.speed = 15.0 + 5.0 * std::sin(t / 60.0);
                p.altitude = 100.0 + t % 50;
                AppendTrakLine(text, p);
            }
            char name[64];
            std::snprintf(name, sizeof name, "/Traks/%04d.trk", d);
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement.
            std::ofstream(dir + name, std::ios::binary) << text;
        }
    }
    ~Installation() { std::filesystem::remove_all(dir); }
};

// The first caller pays for writing the folder and later ones share it. The static is destroyed at
// normal program exit, which removes the folder.
Installation& TheInstallation()
{
    static Installation installation;
    return installation;
}

void BM_ListDrivesWithoutIndex(benchmark::State& state)
{
    const std::string folder = TheInstallation().dir + "/Traks";
    for (auto _ : state)
        benchmark::DoNotOptimize(logbook::ListDrives(folder, ""));
}

void BM_ListDrivesFromIndex(benchmark::State& state)
{
    const Installation& i = TheInstallation();
    // An untimed listing first, so that the loop measures listings made after the index has had
    // its chance to be written.
    logbook::ListDrives(i.dir + "/Traks", logbook::TripIndexPathOf(i.dir));
    for (auto _ : state)
        benchmark::DoNotOptimize(logbook::ListDrives(i.dir + "/Traks", logbook::TripIndexPathOf(i.dir)));
}

void BM_OpenTripsWindow(benchmark::State& state)
{
    const Installation& i = TheInstallation();
    logbook::ListDrives(i.dir + "/Traks", logbook::TripIndexPathOf(i.dir));
    CColourSet day, night;
    CSettings settings(day, night);
    platform::StderrUi ui;
    CTrakStore old;
    // Each round builds the window, draws it into a pixmap without showing it, and destroys it
    // again.
    for (auto _ : state) {
        CTripsDlg window({settings, ui, old, i.dir});
        benchmark::DoNotOptimize(window.grab());
    }
}

// Fixed at one round, because a single listing already reads all the drives.
BENCHMARK(BM_ListDrivesWithoutIndex)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ListDrivesFromIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTripsWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char name[] = "bench_Trips";
    char* qtArgv[] = {name, nullptr};
    QApplication app(qtArgc, qtArgv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    // Initialize takes out the flags it knows; whatever is left is an error and ends the run
    // before any drive is written.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
