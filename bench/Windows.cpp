// Opening the navigation, alarm and Trips windows: building each one on full
// lists and drawing it once, as its first showing does.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QPixmap>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "alarms/AlarmList.h"
#include "alarms/ui/AlarmSetDlg.h"
#include "alarms/ui/AlarmsDlg.h"
#include "logbook/DriveLog.h"
#include "logbook/TripMeters.h"
#include "logbook/ui/TripsDlg.h"
#include "navigation/RouteList.h"
#include "navigation/TrakLine.h"
#include "navigation/TrakStore.h"
#include "navigation/WaypointList.h"
#include "navigation/ui/NavigationContext.h"
#include "navigation/ui/RouteDlg.h"
#include "navigation/ui/TrakDlg.h"
#include "navigation/ui/WaypointPickerDlg.h"
#include "navigation/ui/WaypointSetDlg.h"
#include "navigation/ui/WaypointsDlg.h"
#include "platform/posix/StderrUi.h"
#include "settings/ColourSet.h"
#include "settings/Settings.h"

namespace {

// Members are initialised in the order written. The context is given all the others, so it must
// stay last, and settings must follow the two colour sets.
struct Lists {
    CColourSet day, night;
    CSettings settings{day, night};
    platform::StderrUi ui;
    CTrakStore present, old;
    CWaypointList waypoints;
    CRouteList route;
    CAlarmList alarms;
    NavigationContext context{settings, ui, present, old, waypoints, route, alarms};

    Lists()
    {
        char lat[32], lon[32];
        for (int i = 0; i < kTrakSlots; ++i) {
            // Minutes run from 50.0 to 54.999 over 5000 fixes. They stay below 60, so the whole
            // degrees can be fixed in the format.
            std::snprintf(lat, sizeof lat, "33 %07.4fS", 50.0 + 0.001 * i);
            // The sine swings the longitude by up to one minute either way. Minutes can drop below
            // ten, and the zero padding then keeps two digits before the point, as in 09.4700.
            std::snprintf(lon, sizeof lon, "151 %07.4fE", 10.0 + 0.001 * i + std::sin(i / 100.0));
            present.AddFix(i, "16/12/26", lat, lon, 10.0, 0.0);
            // The old track has the same positions as the present one but stands still for the
            // first 10 of every 300 fixes, which makes 17 stops in 5000 fixes.
            old.AddFix(i, "16/12/26", lat, lon, i % 300 < 10 ? 0.0 : 10.0, 0.0);
        }
        // Positions here are in radians, unlike the texts given to AddFix. The number in the name
        // keeps the entries distinct.
        for (int i = 0; i < kMaxWaypoints; ++i)
            waypoints.AddWaypoint(100, -0.591 + 0.0001 * i, 2.639, "Waypoint " + std::to_string(i), "W");
        for (int i = 0; i < kMaxRoutePoints; ++i)
            route.AppendPoint(-0.591 + 0.00005 * i, 2.639, "Route point " + std::to_string(i));
        // Types cycle through 0, 1 and 2 so that the list mixes all three; entry 4 gets type 1 and
        // value 14.0. Fields not set here keep the defaults of AlarmEntry.
        for (int i = 0; i < kMaxAlarms; ++i) {
            AlarmEntry e;
            e.type = i % 3;
            e.latitude = -0.591;
            e.longitude = 2.639;
            e.value = 10.0 + i;
            alarms.Add(e);
        }
    }
};

// One set of lists serves every window benchmark in the run, so a change made by one window would
// still be there for the next.
Lists& TheLists()
{
    static Lists lists;
    return lists;
}

// Times one window from construction through drawing to destruction. The callable must return a
// window made with new and owned by nobody else, since the unique_ptr deletes it at the end of
// each round. Drawing goes through grab, which renders into a pixmap without showing the window.
template <typename Make>
void Open(benchmark::State& state, Make make)
{
    for (auto _ : state) {
        std::unique_ptr<QWidget> window(make(TheLists()));
        benchmark::DoNotOptimize(window->grab());
    }
}

void BM_OpenTrak(benchmark::State& s) { Open(s, [](Lists& l) { return new CTrakDlg(l.context); }); }
void BM_OpenWaypoints(benchmark::State& s) { Open(s, [](Lists& l) { return new CWaypointsDlg(l.context); }); }
// This window edits a single waypoint, so it gets the settings and the message interface instead
// of the whole context.
void BM_OpenWaypointSet(benchmark::State& s)
{
    Open(s, [](Lists& l) { return new CWaypointSetDlg(l.settings, l.ui); });
}
void BM_OpenRoute(benchmark::State& s) { Open(s, [](Lists& l) { return new CRouteDlg(l.context); }); }
void BM_OpenPicker(benchmark::State& s) { Open(s, [](Lists& l) { return new CWaypointPickerDlg(l.waypoints); }); }
void BM_OpenAlarms(benchmark::State& s)
{
    // The alarm windows take their lists one by one; the waypoints go along with the alarms.
    Open(s, [](Lists& l) { return new CAlarmsDlg(l.settings, l.alarms, l.waypoints, l.ui); });
}
void BM_OpenAlarmSet(benchmark::State& s)
{
    Open(s, [](Lists& l) { return new CAlarmSetDlg(l.settings, l.waypoints, l.ui); });
}

// Benchmarks run in the order they are registered, so these windows come before the drive listings
// below.
BENCHMARK(BM_OpenTrak)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWaypoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWaypointSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenRoute)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPicker)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAlarms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAlarmSet)->Unit(benchmark::kMillisecond);

// The logbook of a full Traks folder: 1000 kept drives of 5000 points each.
// Listing them the first time reads every drive; later the index serves the
// summaries of drives that did not change, and the Trips window opens on it.
constexpr int kDrives = 1000;
// One point a second, so a drive lasts 5000 seconds, or 1 hour 23 minutes 20 seconds from first to
// last line inclusive.
constexpr int kPoints = 5000;

// An installation whose Traks folder holds the drives, made once.
struct Installation {
    std::string dir;

    Installation()
    {
        // mkdtemp writes the unique suffix into this array, so it cannot be a string literal.
        char pattern[] = "/tmp/dravona-bench-trips-XXXXXX";
        dir = ::mkdtemp(pattern);
        std::filesystem::create_directories(dir + "/Traks");
        std::filesystem::create_directories(dir + "/Data");
        std::string text;
        for (int d = 0; d < kDrives; ++d) {
            text.clear();
            // Counting down puts the latest point on the first line of the file and 08:00:00 on
            // the last.
            for (int t = kPoints - 1; t >= 0; --t) {
                TrakPoint p;
                const int s = 8 * 3600 + t;
                // Hours, minutes and seconds become the decimal digits HHMMSS. For t = 61, s is
                // 28861 and the result is 80101, which is 08:01:01.
                p.time = (s / 3600) * 10000 + (s / 60 % 60) * 100 + s % 60;
                // Day, month and year advance like an odometer of 28 and 12 steps: drive 28 is
                // 01/02/20 and drive 336 is 01/01/21.
                std::snprintf(p.date, sizeof p.date, "%02d/%02d/%02d", d % 28 + 1, d / 28 % 12 + 1, 20 + d / 336);
                // Only the latitude changes, in equal steps, so the drive is a straight line along
                // one meridian.
                p.lat = 0.84 + 15.0 * t / 6371008.8;
                p.lon = 0.2;
                // The speed swings between 10 and 20 around a mean of 15.
                p.speed = 15.0 + 5.0 * std::sin(t / 60.0);
                p.altitude = 100.0 + t % 50;
                AppendTrakLine(text, p);
            }
            char name[64];
            std::snprintf(name, sizeof name, "/Traks/%04d.trk", d);
            std::ofstream(dir + name, std::ios::binary) << text;
        }
    }
    // Removes the folder with everything in it, including files the benchmarks added later.
    ~Installation() { std::filesystem::remove_all(dir); }
};

// Built on first use, so a run filtered to the other windows does not write the thousand drives.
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
    // Lists once before timing, so that the loop does not include the first full reading.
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
    // Left empty on purpose of the measurement: the window is timed on the drives in the folder,
    // not on a loaded track.
    CTrakStore old;
    for (auto _ : state) {
        CTripsDlg window({settings, ui, old, i.dir});
        benchmark::DoNotOptimize(window.grab());
    }
}

// One round only, as each one reads every drive from its file.
BENCHMARK(BM_ListDrivesWithoutIndex)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ListDrivesFromIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTripsWindow)->Unit(benchmark::kMillisecond);


}  // namespace

int main(int argc, char** argv)
{
    // Must precede the application object, which chooses its platform plugin on construction. It
    // lets the windows be drawn without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char name[] = "bench_Windows";
    char* qtArgv[] = {name, nullptr};
    // Widgets need a QApplication, and it must exist before the first window is built and outlive
    // the last.
    QApplication app(qtArgc, qtArgv);
    // Constructing the application can switch the C locale to the user's. Lists formats its
    // minutes with snprintf later, and those texts need a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
