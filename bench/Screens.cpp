// Redraw cost of the screens and the band, alone and through the main
// display's event path, on the same Qt surfaces the program draws on.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <clocale>
#include <cmath>
#include <vector>
#include <cstdio>
#include <memory>
#include <string>

#include "settings/ColourSet.h"
#include "settings/Settings.h"
#include "alarms/AlarmList.h"
#include "astro/BodyPosition.h"
#include "astro/LocalTimeOffset.h"
#include "display/ClockScreen.h"
#include "display/DateScreen.h"
#include "display/HeadingScreen.h"
#include "display/HistoryGraphs.h"
#include "display/MapScreen.h"
#include "display/LowerScreens.h"
#include "astro/Astronomy.h"
#include "astro/MoonSearch.h"
#include "display/AccelerationScreen.h"
#include "display/MainDisplay.h"
#include "display/PanelLayout.h"
#include "display/SatelliteScreens.h"
#include "display/SpeedScreen.h"
#include "display/StatusBand.h"
#include "motion/CarSetup.h"
#include "gps/GpsInterface.h"
#include "gps/GpsMessages.h"
#include "gps/NmeaChecksum.h"
#include "motion/MotionHistory.h"
#include "navigation/RouteProgress.h"
#include "navigation/RouteList.h"
#include "navigation/TrakStore.h"
#include "navigation/WaypointList.h"
#include "platform/posix/SystemClock.h"
#include "platform/WindowHandles.h"
#include "platform/qt/ChangedParts.h"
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
    // No port is opened: the sentences go straight into the parser, and the other models are then
    // filled by hand.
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
        // Read only after the third GSV sentence, since the twelve satellites are spread over
        // three messages of four.
        gps.GetSatellites(sats);
        // Two reports a second apart at motorway speed, braking and turning,
        // so that the dial's band, both needles and every bar have work to do.
        motion.Update(31.0, 70.0, 82959.0);
        // The times are hhmmss, so 82959 to 83000 is one second, not 41. In it the speed falls by
        // 2 m/s and the course turns by 4 degrees.
        motion.Update(29.0, 74.0, 83000.0);
        for (int g = 0; g < kGears; ++g) {
            car.m_gearRpm[g] = 3000;
            // Filled from the far end: the last index gets 5.0 and index 0 gets 5.0 * kGears, at
            // the same 3000 rpm for each gear.
            car.m_gearSpeed[kGears - 1 - g] = 5.0 * (g + 1);
            car.m_gearInUse[g] = 1;
        }
        car.m_torqueRpm = 4000;
        car.m_powerRpm = 5500;
        settings.m_performance = true;
    }

    int SatellitesShown() const
    {
        // A prn of 0 marks an empty slot.
        int n = 0;
        for (const SatInfo& s : sats)
            n += s.prn != 0 ? 1 : 0;
        return n;
    }

    // Members are constructed in this order, whatever the initialiser list says. Each stands below
    // what it is built from: settings after the colour sets, gps after ports, settings and
    // windows, moonSearch after astronomy, and sky after the five models it is given. Moving one
    // up could hand a constructor an object that does not exist yet.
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
    // The three areas share a width of 240, and their heights add up to 320.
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
    // This only marks the run as failed. The caller must still return on false before it reaches
    // its timed loop.
    state.SkipWithError("the epoch did not fill twelve satellite slots");
    return false;
}

void BM_UpperSatellites(benchmark::State& state)
{
    Scene scene;
    if (!CheckTwelve(state, scene))
        return;
    // Taken once outside the loop, so the figure is for drawing and not for looking up colours.
    const ScreenColours colours = ScreenColours::From(scene.settings);
    UpperSatellitesInput in;
    in.sats = scene.sats;
    for (auto _ : state) {
        DrawUpperSatellites(scene.upper, colours, in);
        // Handing over the pixel pointer keeps the compiler from treating the picture as unused.
        // constBits gets it without the deep copy that bits can make of a shared image.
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
        // The RMC sentence in kEpoch has status A, so this draws the screen as it looks with a
        // valid fix.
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
    display.ShowUpper(1);
    display.ShowLower(1);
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

// What goes to the window after an epoch of the satellite screens: the parts
// of each area that changed from one second to the next (a clock, a few
// bars, labels and dots), found in the pictures as drawn.
void BM_ChangedParts(benchmark::State& state)
{
    Scene scene;
    if (!CheckTwelve(state, scene))
        return;
    MainDisplayModel model{scene.settings, scene.gps, scene.motion, scene.trak, scene.lowerScreens, nullptr};
    model.sky = &scene.sky;
    CMainDisplay display(model, {scene.upper, scene.band, scene.lower});
    display.ShowUpper(1);
    display.ShowLower(1);
    display.OnGpsEvent(WM_GPS_GSV);
    display.OnGpsEvent(WM_GPS_GSV);  // past a fresh surface's first picture
    const QImage before[] = {scene.upper.Image().copy(), scene.band.Image().copy(), scene.lower.Image().copy()};
    const char* const next[] = {
        "GPGGA,083001.000,5212.3080,N,00007.1262,E,1,09,1.1,18.4,M,47.0,M,,",
        "GPGSV,3,1,12,02,70,048,44,05,11,311,28,07,44,165,42,09,27,254,36",
        "GPGSV,3,2,12,13,57,290,46,15,09,096,23,18,35,018,41,20,19,134,35",
        "GPGSV,3,3,12,24,63,209,47,26,04,338,20,29,48,072,44,30,01,190,21",
        "GPRMC,083001.000,A,5212.3080,N,00007.1262,E,3.2,74.0,150626,,,A",
    };
    for (const char* body : next)
        scene.gps.ParseSentence(NmeaSentence(body, false).c_str(), false);
    scene.gps.GetSatellites(scene.sats);
    display.OnGpsEvent(WM_GPS_GSV);
    const QImage* now[] = {&scene.upper.Image(), &scene.band.Image(), &scene.lower.Image()};
    platform::ShownPicture shown[3];
    for (int area = 0; area < 3; ++area)
        shown[area].Painted(before[area], before[area].rect());
    std::vector<QRect> parts;
    for (int area = 0; area < 3; ++area)
        shown[area].AppendChangedParts(*now[area], QPoint(0, 0), parts);
    double pixels = 0;
    for (const QRect& r : parts)
        pixels += r.width() * r.height();
    const double rects = static_cast<double>(parts.size());
    if (pixels == 0) {
        state.SkipWithError("the second epoch changed nothing on the screens");
        return;
    }
    // As the window finds them: appended to one list, reused.
    for (auto _ : state) {
        parts.clear();
        for (int area = 0; area < 3; ++area)
            shown[area].AppendChangedParts(*now[area], QPoint(0, 0), parts);
        benchmark::DoNotOptimize(parts.data());
    }
    state.counters["pixels"] = pixels;
    state.counters["rects"] = rects;
}
BENCHMARK(BM_ChangedParts);

void BM_SpeedScreen(benchmark::State& state)
{
    Scene scene;
    const ScreenColours colours = ScreenColours::From(scene.settings);
    SpeedScreenInput in;
    // Adding 0.5 before the cut rounds to the nearest whole number, as the speed is not negative:
    // 64.9 becomes 65.
    in.speed = static_cast<int>(scene.motion.CurrentSpeed() + 0.5);
    in.maxSpeed = scene.motion.MaxSpeed();
    in.recentPeak = scene.motion.RecentPeakSpeed();
    in.longitudinal = scene.motion.LongitudinalAccel();
    // The scene ends at 29 m/s, which is 104 km/h, 65 mph or 56 knots, so it passes in any of
    // these units. A scene slowed below 50 would time a nearly empty dial.
    if (in.speed < 50) {
        state.SkipWithError("the scene's speed leaves the dial's band nearly empty");
        return;
    }
    for (auto _ : state) {
        // Built anew in every round, so setting up the gauge from the settings and the car counts
        // towards the redraw.
        const CSpeedGauge gauge(scene.settings, scene.car);
        gauge.Draw(scene.upper, colours, in);
        benchmark::DoNotOptimize(scene.upper.Image().constBits());
    }
}
BENCHMARK(BM_SpeedScreen);

// The dial on the way up and down, an epoch apart: whole (0) or repainting
// only what changed (1), as on the main screens.
void BM_SpeedScreenMoving(benchmark::State& state)
{
    Scene scene;
    const ScreenColours colours = ScreenColours::From(scene.settings);
    const bool repaint = state.range(0) != 0;
    SpeedDialShown shown;
    SpeedScreenInput in;
    int step = 0;
    double top = 0.0;
    for (auto _ : state) {
        // 0.3 units an epoch, up to 120 and back, as a car at ten fixes a second.
        const double v = 60.0 + 60.0 * std::sin(step++ * 0.005);
        top = std::max(top, v);
        in.speed = static_cast<int>(v + 0.5);
        in.recentPeak = v + 3.0;
        in.maxSpeed = top;
        in.longitudinal = step % 40 < 20 ? 1.5 : -1.5;
        const CSpeedGauge gauge(scene.settings, scene.car);
        if (repaint)
            gauge.DrawOver(scene.upper, colours, in, shown);
        else
            gauge.Draw(scene.upper, colours, in);
        benchmark::DoNotOptimize(scene.upper.Image().constBits());
    }
}
BENCHMARK(BM_SpeedScreenMoving)->Arg(0)->Arg(1);

void BM_AccelerationScreen(benchmark::State& state)
{
    Scene scene;
    const ScreenColours colours = ScreenColours::From(scene.settings);
    AccelerationInput in;
    // The values come from the scene's two motion reports and are read once, so the loop times the
    // drawing alone.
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
    // Takes the registered arguments 1, 2 and 3, one band mode for each run.
    in.mode = static_cast<int>(state.range(0));
    in.speed = scene.motion.CurrentSpeed();
    for (auto _ : state) {
        // The sky model goes in with the call, so its upkeep is timed together with the drawing.
        DrawStatusBand(scene.band, scene.settings, scene.gps, &scene.sky, in);
        benchmark::DoNotOptimize(scene.band.Image().constBits());
    }
}
BENCHMARK(BM_StatusBand)->Arg(1)->Arg(2)->Arg(3);

// The band's clock when every redraw shows another second, as at each fix:
// put together from its digits (1) or laid out by the painter (0).
void BM_ChangingClockText(benchmark::State& state)
{
    platform::QtSurface surface(240, 40);
    // Set before anything is drawn, so a run uses one way of making text from start to end.
    surface.SetStamping(state.range(0) != 0);
    surface.SetBackgroundOpaque(false);
    surface.SelectFont(platform::FontId::Large);
    surface.SetTextColour(Rgb(0, 255, 255));
    const unsigned format = platform::kTextCenter | platform::kTextVCenter | platform::kTextSingleLine | platform::kTextNoClip;
    char text[16];
    int second = 0;
    for (auto _ : state) {
        // Runs through one day and starts again: 86399 shows 23:59:59 and the next round 00:00:00.
        // The text therefore differs from the one before it in every round, and a picture kept for
        // the last text would not help.
        second = (second + 1) % 86400;
        // Second 3661 becomes 01:01:01.
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", second / 3600, second / 60 % 60, second % 60);
        surface.DrawText(text, {40, 0, 200, 40}, format);
        benchmark::DoNotOptimize(surface.Image().constBits());
    }
}
BENCHMARK(BM_ChangingClockText)->Arg(0)->Arg(1);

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
    display.ShowUpper(static_cast<int>(state.range(0)));
    display.ShowLower(2);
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

// A whole dashboard drawn again on panels of other sizes, all three areas
// through the event path, at the scale the panel's layout gives: the time
// per pixel drawn ("per_pixel") compares the sizes. Arg 0: the satellite
// screens after a GSV event, 1: Speed over the speed history after an RMC;
// arg 1: the panel (0: 240 x 320, 1: 800 x 480, 2: 480 x 800, 3: 1024 x 600).
void BM_PanelRedraw(benchmark::State& state)
{
    static const int kSizes[][2] = {{240, 320}, {800, 480}, {480, 800}, {1024, 600}};
    Scene scene;
    if (!CheckTwelve(state, scene))
        return;
    const bool rmc = state.range(0) != 0;
    const int* size = kSizes[state.range(1)];
    const PanelLayout layout = LayOutPanel(size[0], size[1]);
    for (platform::QtSurface* surface : {&scene.upper, &scene.band, &scene.lower})
        surface->SetScale(layout.scale);
    const std::string moving = NmeaSentence("GPRMC,083000.000,A,5212.3078,N,00007.1232,E,58.0,74.0,150626,,,A", false);
    scene.gps.ParseSentence(moving.c_str(), false);
    MainDisplayModel model{scene.settings, scene.gps, scene.motion, scene.trak, scene.lowerScreens, nullptr};
    model.carSetup = &scene.car;
    model.sky = &scene.sky;
    model.routeProgress = &scene.routeProgress;
    CMainDisplay display(model, {scene.upper, scene.band, scene.lower});
    display.ShowUpper(rmc ? 3 : 1);
    display.ShowLower(rmc ? 2 : 1);
    const unsigned wanted = kAreaUpper | kAreaBand | kAreaLower;
    for (auto _ : state) {
        const unsigned drawn = display.OnGpsEvent(rmc ? WM_GPS_RMC : WM_GPS_GSV);
        if (drawn != wanted) {
            state.SkipWithError("the event did not redraw all three areas");
            break;
        }
        benchmark::DoNotOptimize(scene.upper.Image().constBits());
    }
    double pixels = 0;
    for (const platform::QtSurface* surface : {&scene.upper, &scene.band, &scene.lower})
        pixels += static_cast<double>(surface->Image().width()) * surface->Image().height();
    state.counters["pixels"] = pixels;
    state.counters["per_pixel"] =
        benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PanelRedraw)->ArgsProduct({{0, 1}, {0, 1, 2, 3}});

// Everything the map and the other screens can show, at its fullest: both
// Traks of 5000 fixes (the present one circling within 400 m, so at 4 m a
// pixel every fix is in view; the old one a spiral out to 30 km), 50
// waypoints, a 100-point route and 20 proximity alarms.
struct FullScene : Scene {
    // Scene is built first, with its satellites and motion; this body then adds to its trak and
    // motion and fills the lists declared below.
    FullScene() : sun(clock), moon(clock)
    {
        constexpr double kLat = 52.2;
        constexpr double kLon = 0.12;
        constexpr double kMetresPerDegree = 111320.0;
        // A degree of longitude shrinks with the cosine of the latitude: at 52.2 degrees that is
        // 0.613, so one degree east is about 68 km against 111 km north. Without it the circles
        // would be squeezed from east to west.
        const double lonScale = std::cos(kLat * 3.14159265358979 / 180.0);
        char lat[16];
        char lon[16];
        // Turns metres from the centre into the degrees and minutes text that AddFix takes;
        // text(0, 0) gives 52 12.0000N and 000 07.2000E. The result goes into the shared lat and
        // lon buffers, so each call must be followed by its AddFix before the next one overwrites
        // them.
        const auto text = [&](double north, double east) {
            const double la = kLat + north / kMetresPerDegree;
            const double lo = kLon + east / (kMetresPerDegree * lonScale);
            std::snprintf(lat, sizeof lat, "%02d %07.4fN", static_cast<int>(la), (la - static_cast<int>(la)) * 60.0);
            std::snprintf(lon, sizeof lon, "%03d %07.4fE", static_cast<int>(lo), (lo - static_cast<int>(lo)) * 60.0);
        };
        for (int i = 0; i < kTrakSlots; ++i) {
            const double a = i * 0.01;
            // With 5000 slots the radius grows by 6 m a fix, while the angle runs to about 50
            // radians, close to eight turns. The 30000.0 keeps the division from being done in
            // whole numbers.
            const double r = 30000.0 * i / kTrakSlots;
            text(r * std::cos(a), r * std::sin(a));
            oldTrak.AddFix(80000.0 + i, "14/06/26", lat, lon, 15.0, 0.0);
        }
        for (int i = 0; i < kTrakSlots; ++i) {
            const double a = i * 0.05;
            // Steps through 97 radii, from 100 m up to 397 m, and starts again, so the fixes
            // spread over a ring and do not retrace one circle.
            const double r = 100.0 + 300.0 * (i % 97) / 97.0;
            text(r * std::cos(a), r * std::sin(a));
            // Speeds cycle from 10 to 49, so they vary along the track.
            trak.AddFix(80000.0 + i, "15/06/26", lat, lon, 10.0 + (i % 40), 90.0);
            // Uses the same time as the AddFix before it, so that the altitude belongs to that
            // fix.
            trak.SetAltitude(80000.0 + i, 20.0 + (i % 50));
        }
        // The lists take radians where the Trak takes text, hence kDegToRad. The points step about
        // 220 m northwards, with 25 of them south of the centre, and cycle through seven columns.
        for (int i = 0; i < kMaxWaypoints; ++i)
            waypoints.AddWaypoint(0.0, (kLat + (i - 25) * 0.002) * kDegToRad, (kLon + (i % 7 - 3) * 0.003) * kDegToRad,
                                  "Waypoint", "WP");
        // A step of 0.001 degrees is about 111 m, so a hundred points run some 11 km, moving east
        // and jumping back west every ten.
        for (int i = 0; i < kMaxRoutePoints; ++i)
            route.AppendPoint((kLat + (i - 50) * 0.001) * kDegToRad, (kLon + (i % 10 - 5) * 0.002) * kDegToRad, "Leg");
        for (int i = 0; i < 20; ++i) {
            AlarmEntry a;
            a.type = kAlarmProximity;
            // Half a thousandth of a degree is about 56 m, which keeps the twenty alarms within
            // roughly 560 m north or south of the centre.
            a.latitude = (kLat + (i - 10) * 0.0005) * kDegToRad;
            a.longitude = (kLon + (i % 5 - 2) * 0.0008) * kDegToRad;
            alarms.Add(a);
        }
        // One object serves both bodies: only the azimuth changes for the moon, which keeps the
        // sun's elevation of 0.5. Both are positive and so above the horizon.
        CBodyPosition::Angles angles;
        angles.azimuth = 2.0;
        angles.elevation = 0.5;
        sun.SetAngles(angles);
        angles.azimuth = 4.0;
        moon.SetAngles(angles);
        // Follows on from the last Trak fix at 84999, and gives two reports one second apart from
        // which an acceleration and a turn can be found.
        motion.Update(30.0, 90.0, 85000.0);
        motion.Update(31.0, 92.0, 85001.0);
        model.oldTrak = &oldTrak;
        model.route = &route;
        model.sun = &sun;
        model.moon = &moon;
        model.timeOffset = &offset;
    }

    // The clock, sun, moon and offset here hide Scene's members of the same names. The angles set
    // above and the pointers in model concern these, while Scene's sky was built from the hidden
    // ones.
    platform::SystemClock clock;
    CTrakStore oldTrak;
    CRouteList route;
    CWaypointList waypoints;
    CAlarmList alarms;
    CBodyPosition sun;
    CBodyPosition moon;
    LocalTimeOffset offset;
    // Stays last, because it takes the addresses of alarms and waypoints and refers to Scene's
    // members. The constructor body fills in the rest by name.
    MainDisplayModel model{settings, gps, motion, trak, lowerScreens, nullptr, &alarms, &waypoints};
};

void BM_Map(benchmark::State& state)
{
    FullScene scene;
    const ScreenColours colours = ScreenColours::From(scene.settings);
    const auto zoom = static_cast<float>(state.range(0));
    for (auto _ : state) {
        // A new map object in every round, so nothing it might hold is carried from one redraw to
        // the next.
        CMapScreen(zoom).Draw(scene.upper, colours, scene.model, false, 0);
        benchmark::DoNotOptimize(scene.upper.Image().constBits());
    }
}
// Three zoom values, because how much of the full scene falls within the picture depends on the
// zoom.
BENCHMARK(BM_Map)->Arg(2)->Arg(8)->Arg(15);

void BM_Clock(benchmark::State& state)
{
    FullScene scene;
    const ScreenColours colours = ScreenColours::From(scene.settings);
    for (auto _ : state) {
        DrawClockScreen(scene.upper, colours, scene.model, false, 0);
        benchmark::DoNotOptimize(scene.upper.Image().constBits());
    }
}
BENCHMARK(BM_Clock);

void BM_Date(benchmark::State& state)
{
    FullScene scene;
    const ScreenColours colours = ScreenColours::From(scene.settings);
    for (auto _ : state) {
        DrawDateScreen(scene.lower, colours, scene.model, 0);
        benchmark::DoNotOptimize(scene.lower.Image().constBits());
    }
}
BENCHMARK(BM_Date);

void BM_Heading(benchmark::State& state)
{
    FullScene scene;
    const ScreenColours colours = ScreenColours::From(scene.settings);
    for (auto _ : state) {
        DrawHeadingScreen(scene.lower, colours, scene.model, 0);
        benchmark::DoNotOptimize(scene.lower.Image().constBits());
    }
}
BENCHMARK(BM_Heading);

void BM_SpeedChart(benchmark::State& state)
{
    FullScene scene;
    const ScreenColours colours = ScreenColours::From(scene.settings);
    const int mode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        DrawSpeedChart(scene.lower, colours, scene.model, mode, 0);
        benchmark::DoNotOptimize(scene.lower.Image().constBits());
    }
}
// The argument is the chart's mode, passed on unchanged to DrawSpeedChart.
BENCHMARK(BM_SpeedChart)->Arg(0)->Arg(2)->Arg(4);

void BM_AltitudeChart(benchmark::State& state)
{
    FullScene scene;
    const ScreenColours colours = ScreenColours::From(scene.settings);
    const int mode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        DrawAltitudeChart(scene.lower, colours, scene.model, mode, 0);
        benchmark::DoNotOptimize(scene.lower.Image().constBits());
    }
}
BENCHMARK(BM_AltitudeChart)->Arg(0)->Arg(4);

}  // namespace

// Qt's painting needs an application object for fonts, and the program draws
// without a display.
int main(int argc, char** argv)
{
    // Set only when the variable is missing or empty, so another platform can still be chosen from
    // outside. It must come before the QGuiApplication, which picks its platform as it is
    // constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt gets an argument list of its own, holding just a name, so it cannot take options meant
    // for the benchmark library. QGuiApplication keeps a reference to the count, so these
    // variables have to live as long as app does.
    int qtArgc = 1;
    char name[] = "bench_Screens";
    char* qtArgv[] = {name, nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    std::setlocale(LC_NUMERIC, "C");  // Qt took the user's locale; the parser reads decimal points
    platform::LoadBitmapResources();

    // Initialize removes the options it knows from argc and argv. Anything still there is unknown,
    // and the program ends with 1 before a benchmark runs.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The surfaces are local to the benchmark functions, so they are gone before app is destroyed
    // at the end of main.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
