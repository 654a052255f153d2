// Painting the Trak window's map: both tracks full (5000 fixes each), fifty
// waypoints, a hundred route points and twenty proximity alarms, all in view.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <clocale>
#include <cmath>
#include <cstdio>

#include "navigation/RouteList.h"
#include "navigation/TrakView.h"
#include "navigation/WaypointList.h"
#include "platform/qt/QtSurface.h"
#include "settings/ColourSet.h"
#include "settings/Settings.h"

namespace {

// Writes whole degrees and decimal minutes, turning the sign into a hemisphere letter. Latitude
// -33.87 becomes 33 52.2000S and longitude 151.2 becomes 151 12.0000E.
void PositionText(double degrees, bool longitude, char* out, std::size_t size)
{
    const double magnitude = std::fabs(degrees);
    const int whole = static_cast<int>(magnitude);
    const char hemisphere = longitude ? (degrees < 0 ? 'W' : 'E') : (degrees < 0 ? 'S' : 'N');
    std::snprintf(out, size, longitude ? "%03d %07.4f%c" : "%02d %07.4f%c", whole, (magnitude - whole) * 60.0,
                  hemisphere);
}

// A winding drive of 5000 fixes over a few kilometres, with a stop every 500.
void Fill(CTrakStore& trak, double phase)
{
    char lat[32], lon[32];
    for (int i = 0; i < kTrakSlots; ++i) {
        const double t = i / 5000.0;
        // The phase shifts the winding, so the two tracks, filled with 0.0 and 1.0, follow
        // different lines.
        PositionText(-33.87 + 0.03 * t + 0.004 * std::sin(20 * t + phase), false, lat, sizeof lat);
        PositionText(151.2 + 0.04 * t + 0.004 * std::cos(13 * t + phase), true, lon, sizeof lon);
        trak.AddFix(i, "16/12/26", lat, lon, i % 500 < 20 ? 0.0 : 15.0, 90.0);
    }
}

// Members are built in declaration order, so the view stands last, after the stores, lists and
// settings it is given.
struct Scene {
    CColourSet day, night;
    CSettings settings{day, night};
    CTrakStore present, old;
    CWaypointList waypoints;
    CRouteList route;
    TrakMarks marks;
    CTrakView view{present, old, waypoints, route, settings};

    Scene()
    {
        Fill(present, 0.0);
        Fill(old, 1.0);
        // Waypoints, route points and marks take radians, while AddFix takes position texts.
        for (int i = 0; i < kMaxWaypoints; ++i)
            waypoints.AddWaypoint(100, (-33.87 + 0.0006 * i) * kDegToRad, (151.2 + 0.0008 * i) * kDegToRad, "W", "W");
        for (int i = 0; i < kMaxRoutePoints; ++i)
            route.AppendPoint((-33.87 + 0.0003 * i) * kDegToRad, (151.2 + 0.0004 * i) * kDegToRad, "R");
        for (int i = 0; i < TrakMarks::kMax; ++i) {
            marks.lat[i] = (-33.86 + 0.001 * i) * kDegToRad;
            marks.lon[i] = (151.21 + 0.001 * i) * kDegToRad;
        }
        marks.count = TrakMarks::kMax;
        // The fit comes after all the filling, so that it works on the complete content.
        view.FitView();
    }
};

void BM_TrakWindowPaint(benchmark::State& state)
{
    // Built before the loop, so filling the lists is not timed.
    Scene scene;
    platform::QtSurface surface(240, 292);
    for (auto _ : state)
        scene.view.Paint(surface, scene.marks);
}
BENCHMARK(BM_TrakWindowPaint)->Unit(benchmark::kMillisecond);

void BM_TrakWindowFit(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
        scene.view.FitView();
}
BENCHMARK(BM_TrakWindowFit)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while the application object is constructed, so this must come
    // first. A value the user has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt may edit the arguments it is given, so it gets its own and argv stays whole for the
    // benchmark library.
    int qtArgc = 1;
    char name[] = "bench";
    char* qtArgv[] = {name, nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    // On Unix the application object adopts the user's locale, whose decimal comma could get into
    // the position texts. The reset must therefore follow it.
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
