// Redraw cost of the screens and the band, alone and through the main
// display's event path, on the same Qt surfaces the program draws on.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <clocale>
#include <cstdio>
#include <memory>
#include <string>

#include "app/ColourSet.h"
#include "app/Settings.h"
#include "display/LowerScreens.h"
#include "astro/Astronomy.h"
#include "astro/BodyPosition.h"
#include "astro/LocalTimeOffset.h"
#include "astro/MoonSearch.h"
#include "display/AccelerationScreen.h"
#include "display/MainDisplay.h"
#include "display/SatelliteScreens.h"
#include "display/SpeedScreen.h"
#include "display/StatusBand.h"
#include "motion/CarSetup.h"
#include "gps/GpsInterface.h"
#include "gps/GpsMessages.h"
#include "gps/NmeaChecksum.h"
#include "motion/MotionHistory.h"
#include "navigation/RouteProgress.h"
#include "navigation/TrakStore.h"
#include "platform/WindowHandles.h"
#include "platform/posix/SystemClock.h"
#include "platform/qt/QtSurface.h"

namespace {

// One epoch of the bundled drive: twelve satellites in view, a valid fix.
const char* const kEpoch[] = {
    "$GPGGA,083000.000,5212.3078,N,00007.1232,E,1,09,1.1,18.0,M,47.0,M,,*69",
    "$GPGSV,3,1,12,02,70,048,45,05,11,311,26,07,44,164,42,09,27,254,38*74",
    "$GPGSV,3,2,12,13,57,290,46,15,08,096,23,18,35,018,40,20,19,134,35*78",
    "$GPGSV,3,3,12,24,63,209,47,26,04,338,22,29,48,072,44,30,01,190,19*79",
    "$GPRMC,083000.000,A,5212.3078,N,00007.1232,E,0.0,74.0,150626,,,A*5D",
};

// The models a main display reads, filled from one epoch, with the three
// areas at the program's sizes.
struct Scene {
    Scene()
        : settings(day, night),
          gps(ports, settings, windows),
          motion(settings),
          moonSearch(astronomy),
          sun(clock),
          moon(clock),
          sky{astronomy, moonSearch, sun, moon, offset}
    {
        for (const char* line : kEpoch)
            gps.ParseSentence(line, false);
        gps.GetSatellites(sats);
        // Two reports a second apart at motorway speed, braking and turning,
        // so that the dial's band, both needles and every bar have work to do.
        motion.Update(31.0, 70.0, 82959.0);
        motion.Update(29.0, 74.0, 83000.0);
        for (int g = 0; g < kGears; ++g) {
            car.m_gearRpm[g] = 3000;
            car.m_gearSpeed[kGears - 1 - g] = 5.0 * (g + 1);
            car.m_gearInUse[g] = 1;
        }
        car.m_torqueRpm = 4000;
        car.m_powerRpm = 5500;
        settings.m_performance = true;
    }

    int SatellitesShown() const
    {
        int n = 0;
        for (const SatInfo& s : sats)
            n += s.prn != 0 ? 1 : 0;
        return n;
    }

    platform::NoSerialPorts ports;
    CColourSet day;
    CColourSet night;
    CSettings settings;
    platform::WindowTable windows;
    CGpsInterface gps;
    CMotionHistory motion;
    CTrakStore trak;
    CLowerScreens lowerScreens;
    CCarSetup car;
    platform::SystemClock clock;
    LocalTimeOffset offset;
    CAstronomy astronomy;
    CMoonSearch moonSearch;
    CBodyPosition sun;
    CBodyPosition moon;
    SkyModel sky;
    CRouteProgress routeProgress;
    platform::QtSurface upper{240, 180};
    platform::QtSurface band{240, 40};
    platform::QtSurface lower{240, 100};
    SatInfo sats[kShownSats];
};

// A table that silently lost satellites would make the figures meaningless.
bool CheckTwelve(benchmark::State& state, const Scene& scene)
{
    if (scene.SatellitesShown() == kShownSats)
        return true;
    state.SkipWithError("the epoch did not fill twelve satellite slots");
    return false;
}

void BM_UpperSatellites(benchmark::State& state)
{
    Scene scene;
    if (!CheckTwelve(state, scene))
        return;
    const ScreenColours colours = ScreenColours::From(scene.settings);
    UpperSatellitesInput in;
    in.sats = scene.sats;
    for (auto _ : state) {
        DrawUpperSatellites(scene.upper, colours, in);
        benchmark::DoNotOptimize(scene.upper.Image().constBits());
    }
}
BENCHMARK(BM_UpperSatellites);

void BM_LowerSatellites(benchmark::State& state)
{
    Scene scene;
    if (!CheckTwelve(state, scene))
        return;
    const ScreenColours colours = ScreenColours::From(scene.settings);
    for (auto _ : state) {
        DrawLowerSatellites(scene.lower, colours, scene.sats, scene.gps.IsFixValid(), 0);
        benchmark::DoNotOptimize(scene.lower.Image().constBits());
    }
}
BENCHMARK(BM_LowerSatellites);

void BM_MainDisplayGsvEvent(benchmark::State& state)
{
    Scene scene;
    if (!CheckTwelve(state, scene))
        return;
    CMainDisplay display({scene.settings, scene.gps, scene.motion, scene.trak, scene.lowerScreens, nullptr},
                         {scene.upper, scene.band, scene.lower});
    display.m_upperScreen = 1;
    display.m_lowerScreen = 1;
    const unsigned wanted = kAreaUpper | kAreaBand | kAreaLower;
    for (auto _ : state) {
        const unsigned drawn = display.OnGpsEvent(WM_GPS_GSV);
        if (drawn != wanted) {
            state.SkipWithError("a GSV event did not redraw all three areas");
            break;
        }
        benchmark::DoNotOptimize(drawn);
    }
}
BENCHMARK(BM_MainDisplayGsvEvent);

void BM_SpeedScreen(benchmark::State& state)
{
    Scene scene;
    const ScreenColours colours = ScreenColours::From(scene.settings);
    SpeedScreenInput in;
    in.speed = static_cast<int>(scene.motion.CurrentSpeed() + 0.5);
    in.maxSpeed = scene.motion.MaxSpeed();
    in.recentPeak = scene.motion.RecentPeakSpeed();
    in.longitudinal = scene.motion.LongitudinalAccel();
    if (in.speed < 50) {
        state.SkipWithError("the scene's speed leaves the dial's band nearly empty");
        return;
    }
    for (auto _ : state) {
        const CSpeedGauge gauge(scene.settings, scene.car);
        gauge.Draw(scene.upper, colours, in);
        benchmark::DoNotOptimize(scene.upper.Image().constBits());
    }
}
BENCHMARK(BM_SpeedScreen);

void BM_AccelerationScreen(benchmark::State& state)
{
    Scene scene;
    const ScreenColours colours = ScreenColours::From(scene.settings);
    AccelerationInput in;
    in.longitudinal = scene.motion.LongitudinalAccel();
    in.lateral = scene.motion.LateralAccel();
    in.maxLongitudinal = scene.motion.MaxLongitudinal();
    in.minLongitudinal = scene.motion.MinLongitudinal();
    in.maxLateral = scene.motion.MaxLateral();
    in.minLateral = scene.motion.MinLateral();
    for (auto _ : state) {
        DrawAccelerationScreen(scene.upper, colours, in);
        benchmark::DoNotOptimize(scene.upper.Image().constBits());
    }
}
BENCHMARK(BM_AccelerationScreen);

// Mode 1 with a valid fix: the local time, the sun and moon upkeep and the
// day/night decision, as after every GPS event.
void BM_StatusBand(benchmark::State& state)
{
    Scene scene;
    if (!scene.gps.IsFixValid()) {
        state.SkipWithError("the epoch has no valid fix, so the sun and moon would not be kept");
        return;
    }
    StatusBandInput in;
    in.mode = static_cast<int>(state.range(0));
    in.speed = scene.motion.CurrentSpeed();
    for (auto _ : state) {
        DrawStatusBand(scene.band, scene.settings, scene.gps, &scene.sky, in);
        benchmark::DoNotOptimize(scene.band.Image().constBits());
    }
}
BENCHMARK(BM_StatusBand)->Arg(1)->Arg(2)->Arg(3);

// One RMC event with the Speed screen or the g-meter above and the speed
// history below: the track, the motion history and all three areas.
void BM_MainDisplayRmcEvent(benchmark::State& state)
{
    Scene scene;
    // At 58 knots (30 m/s), so that the Speed screen's band is drawn on every event.
    const std::string moving = NmeaSentence("GPRMC,083000.000,A,5212.3078,N,00007.1232,E,58.0,74.0,150626,,,A", false);
    scene.gps.ParseSentence(moving.c_str(), false);
    MainDisplayModel model{scene.settings, scene.gps, scene.motion, scene.trak, scene.lowerScreens, nullptr};
    model.carSetup = &scene.car;
    model.sky = &scene.sky;
    model.routeProgress = &scene.routeProgress;
    CMainDisplay display(model, {scene.upper, scene.band, scene.lower});
    display.m_upperScreen = static_cast<int>(state.range(0));
    display.m_lowerScreen = 2;
    const unsigned wanted = kAreaUpper | kAreaBand | kAreaLower;
    for (auto _ : state) {
        const unsigned drawn = display.OnGpsEvent(WM_GPS_RMC);
        if (drawn != wanted) {
            state.SkipWithError("an RMC event did not redraw all three areas");
            break;
        }
        benchmark::DoNotOptimize(drawn);
    }
}
BENCHMARK(BM_MainDisplayRmcEvent)->Arg(3)->Arg(4);

}  // namespace

// Qt's painting needs an application object for fonts, and the program draws
// without a display.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char name[] = "bench_Screens";
    char* qtArgv[] = {name, nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    std::setlocale(LC_NUMERIC, "C");  // Qt took the user's locale; the parser reads decimal points
    platform::LoadBitmapResources();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
