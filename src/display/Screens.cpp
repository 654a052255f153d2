/*
 * Ties each screen number to how that screen is drawn, which events redraw it and what its pads
 * do. UpperScreenOf and LowerScreenOf look a number up in two constant tables; the entry's draw
 * function then gathers figures from the model in the view and passes them to the screen's own
 * drawing code, while its pad function changes the state the next drawing reads. RedrawEventOf
 * turns a GPS message into the flag that the entries' redraw flags are made of. The tables never
 * change at run time; what changes lives in the pad target, the lower screens' state and the
 * model.
 */
#include "display/Screens.h"

#include <iterator>

#include "alarms/AlarmList.h"
#include "display/AccelerationScreen.h"
#include "display/ClockScreen.h"
#include "display/DateScreen.h"
#include "display/HeadingScreen.h"
#include "display/HistoryGraphs.h"
#include "display/LowerScreens.h"
#include "display/MainDisplay.h"
#include "display/MapScreen.h"
#include "display/PressedFeedback.h"
#include "display/SatelliteScreens.h"
#include "display/ScreenMath.h"
#include "display/SpeedScreen.h"
#include "gps/GpsInterface.h"
#include "gps/GpsMessages.h"
#include "motion/CarSetup.h"
#include "motion/MotionHistory.h"
#include "navigation/TrakStore.h"
#include "navigation/WaypointList.h"

namespace {

// The map's scale runs from 2^2 to 2^15 metres a pixel; the graphs' time
// scales from 0 to 4.
constexpr float kNearestZoom = 2.0f;
constexpr float kFarthestZoom = 15.0f;
constexpr int kWidestGraphMode = 4;

void DrawSatellitesUpper(const UpperScreenView& v)
{
    // The table is a local copy that the input only points to, so the input must not outlive this
    // call.
    SatInfo sats[kSatSlots];
    UpperSatellitesInput in;
    in.satCount = v.model.gps.GetSatelliteTable(sats);
    in.sats = sats;
    in.power = v.model.power;
    in.homePressed = v.homePressed;
    in.padZone = v.padZone;
    DrawUpperSatellites(v.surface, v.colours, in);
}

void DrawMapUpper(const UpperScreenView& v)
{
    // The map object lives for this one drawing, so a zoom changed by a pad takes effect at the
    // next.
    CMapScreen(v.mapZoom).Draw(v.surface, v.colours, v.model, v.homePressed, v.padZone);
}

void DrawSpeedUpper(const UpperScreenView& v)
{
    // Stands in when the model has no car setup. Being static, it is built once and outlives every
    // gauge that is given it.
    static const CCarSetup kNoGears;
    const CMotionHistory& motion = v.model.motion;
    SpeedScreenInput in;
    // Rounded to the nearest whole unit, so 49.5 shows as 50; a speed that is not a number becomes
    // 0.
    in.speed = RoundToInt(motion.CurrentSpeed());
    in.maxSpeed = motion.MaxSpeed();
    in.recentPeak = motion.RecentPeakSpeed();
    in.longitudinal = motion.LongitudinalAccel();
    in.markedSpeed = v.markedSpeed;
    in.homePressed = v.homePressed;
    in.padZone = v.padZone;
    const CSpeedGauge gauge(v.model.settings, v.model.carSetup != nullptr ? *v.model.carSetup : kNoGears);
    // With a record of what is already on the surface the gauge can repaint just the changes;
    // without one the whole screen is drawn.
    if (v.speedShown != nullptr)
        gauge.DrawOver(v.surface, v.colours, in, *v.speedShown);
    else
        gauge.Draw(v.surface, v.colours, in);
}

void DrawAccelerationUpper(const UpperScreenView& v)
{
    const CMotionHistory& motion = v.model.motion;
    AccelerationInput in;
    in.longitudinal = motion.LongitudinalAccel();
    in.lateral = motion.LateralAccel();
    in.maxLongitudinal = motion.MaxLongitudinal();
    in.minLongitudinal = motion.MinLongitudinal();
    in.maxLateral = motion.MaxLateral();
    in.minLateral = motion.MinLateral();
    in.homePressed = v.homePressed;
    in.padZone = v.padZone;
    DrawAccelerationScreen(v.surface, v.colours, in);
}

void DrawClockUpper(const UpperScreenView& v)
{
    DrawClockScreen(v.surface, v.colours, v.model, v.homePressed, v.padZone);
}

// Shown for a number outside the table. The home button and the pad highlight stay, so a press
// still gets its feedback here.
void DrawEmptyUpper(const UpperScreenView& v)
{
    v.surface.FillRect({0, 0, 240, 180}, v.colours.background);
    DrawButtonCell(v.surface, 200, 0, kBitmapHome, v.homePressed, v.colours.background);
    v.surface.SetBrush(v.colours.background);
    DrawUpperPadHighlight(v.surface, v.padZone, v.colours.background);
}

// Up and down zoom the map; the centre keeps the newest fix as a waypoint.
void MapPad(UpperPadTarget& t, Pad pad)
{
    const MainDisplayModel& model = t.model;
    switch (pad) {
    case Pad::Up:
        // The zoom is an exponent, so each step doubles the metres per pixel: from 5 to 6 goes
        // from 32 to 64. At 15 the press does nothing.
        if (t.mapZoom < kFarthestZoom)
            t.mapZoom += 1.0f;
        return;
    case Pad::Down:
        // The step back halves the metres per pixel and stops at 2, which is 4 metres.
        if (t.mapZoom > kNearestZoom)
            t.mapZoom -= 1.0f;
        return;
    case Pad::Centre: {
        TrakPoint newest;
        // The order matters: the point is filled by the last test and used only when that
        // succeeds. Without a waypoint list, a valid fix or a stored point the press does nothing.
        if (model.waypoints != nullptr && model.gps.IsFixValid() && model.presentTrak.GetNewest(newest))
            model.waypoints->AddAutoWaypoint(newest.lat, newest.lon);
        return;
    }
    }
}

// Up and down step the marked speed through the alarms' values; the centre
// resets the top speed.
void SpeedPad(UpperPadTarget& t, Pad pad)
{
    // The alarm list may be absent; up and down then both leave no speed marked, which is -1.
    const CAlarmList* alarms = t.model.alarms;
    switch (pad) {
    case Pad::Up: {
        // Having no mark is -1, so the search upwards then starts below the lowest value. With
        // alarms at 50 and 80, repeated presses give 50, 80, no mark, then 50 again.
        double value = t.markedSpeed;
        const bool found = alarms != nullptr && alarms->NextValueAbove(value);
        t.markedSpeed = found ? value : -1.0;
        return;
    }
    case Pad::Down: {
        // Without a mark the search downwards starts far above any real speed and so finds the
        // highest value first: 80, 50, then no mark.
        double value = t.markedSpeed < 0.0 ? 1000000.0 : t.markedSpeed;
        const bool found = alarms != nullptr && alarms->NextValueBelow(value);
        t.markedSpeed = found ? value : -1.0;
        return;
    }
    case Pad::Centre: t.model.motion.ResetMaxSpeed(); return;
    }
}

void AccelerationPad(UpperPadTarget& t, Pad pad)
{
    // The extremes are the only state this screen's pads change; the current accelerations stay as
    // they are.
    if (pad == Pad::Centre)
        t.model.motion.ResetAccelExtremes();
}

void DrawSatellitesLower(const LowerScreenView& v)
{
    SatInfo sats[kShownSats];
    // One call fills the slots and returns the fix flag, which decides between green and yellow
    // bars.
    const bool fix = v.model.gps.GetSatellites(sats);
    DrawLowerSatellites(v.surface, v.colours, sats, fix, v.state.m_pressedZone);
}

void DrawSpeedLower(const LowerScreenView& v)
{
    DrawSpeedChart(v.surface, v.colours, v.model, v.state.m_speedMode, v.state.m_pressedZone);
}

void DrawAltitudeLower(const LowerScreenView& v)
{
    DrawAltitudeChart(v.surface, v.colours, v.model, v.state.m_altitudeMode, v.state.m_pressedZone);
}

void DrawDateLower(const LowerScreenView& v)
{
    DrawDateScreen(v.surface, v.colours, v.model, v.state.m_pressedZone);
}

void DrawHeadingLower(const LowerScreenView& v)
{
    DrawHeadingScreen(v.surface, v.colours, v.model, v.state.m_pressedZone);
}

void DrawEmptyLower(const LowerScreenView& v)
{
    v.surface.FillRect({0, 0, 240, 100}, v.colours.background);
    DrawLowerPadHighlight(v.surface, v.state.m_pressedZone, v.colours.background);
}

// Up and down widen and narrow a graph's time scale.
void StepGraphMode(int& mode, Pad pad)
{
    // The mode stays within 0..4: a press at either end, or a pad other than up and down, leaves
    // it unchanged.
    if (pad == Pad::Up && mode < kWidestGraphMode)
        ++mode;
    else if (pad == Pad::Down && mode > 0)
        --mode;
}

// The speed and altitude graphs each have their own mode, so changing one time scale leaves the
// other alone.
void SpeedGraphPad(CLowerScreens& lower, Pad pad)
{
    StepGraphMode(lower.m_speedMode, pad);
}

void AltitudeGraphPad(CLowerScreens& lower, Pad pad)
{
    StepGraphMode(lower.m_altitudeMode, pad);
}

// An entry's place must match its number, since the lookup uses number minus 1 as the index. A
// null pad function means the screen has no pad actions, so it has to be tested before a call.
constexpr UpperScreenEntry kUpperScreens[] = {
    {UpperScreen::Satellites, "Satellites", DrawSatellitesUpper, kRedrawOnGsv, nullptr, 0},
    {UpperScreen::Map, "Map", DrawMapUpper, kRedrawOnRmc, MapPad, 1},
    {UpperScreen::Speed, "Speed", DrawSpeedUpper, kRedrawOnRmc, SpeedPad, 2},
    {UpperScreen::Acceleration, "Acceleration", DrawAccelerationUpper, kRedrawOnRmc, AccelerationPad, 3},
    {UpperScreen::Clock, "Clock", DrawClockUpper, kRedrawOnRmc, nullptr, 4},
};
// The fallback for unknown numbers: no event redraws it, it has no pad function, and its last
// field is -1 where the table's entries count from 0.
constexpr UpperScreenEntry kNoUpperScreen{0, "", DrawEmptyUpper, kRedrawNever, nullptr, -1};

// The lower screens' fourth flag is reserved: no screen uses it.
constexpr LowerScreenEntry kLowerScreens[] = {
    {LowerScreen::Satellites, "Satellites", DrawSatellitesLower, kRedrawOnGsv | kRedrawOnFixChange, nullptr, 0},
    {LowerScreen::Speed, "Speed", DrawSpeedLower, kRedrawOnRmc, SpeedGraphPad, 1},
    {LowerScreen::Altitude, "Altitude", DrawAltitudeLower, kRedrawOnGga, AltitudeGraphPad, 2},
    {LowerScreen::Date, "Date", DrawDateLower, kRedrawOnRmc, nullptr, 4},
    {LowerScreen::Heading, "Heading", DrawHeadingLower, kRedrawOnRmc, nullptr, 5},
};
constexpr LowerScreenEntry kNoLowerScreen{0, "", DrawEmptyLower, kRedrawNever, nullptr, -1};

// True when the entry at index i has number i + 1 throughout. It can run while compiling, so the
// tables are checked without any cost at run time.
template <typename Entry, std::size_t N>
constexpr bool NumberedInOrder(const Entry (&table)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        if (table[i].id != static_cast<int>(i) + 1)
            return false;
    return true;
}
// An entry added out of order or with a repeated number stops the build, where the lookup would
// otherwise return the wrong screen.
static_assert(NumberedInOrder(kUpperScreens) && NumberedInOrder(kLowerScreens), "looked up by number");
// Both tables must also grow together with kScreensPerArea.
static_assert(std::size(kUpperScreens) == kScreensPerArea && std::size(kLowerScreens) == kScreensPerArea);

// Number 1 gives the first entry and N the last; 0, negative and larger numbers give the fallback,
// so no number reads outside the table.
template <typename Entry, std::size_t N>
const Entry& EntryOf(const Entry (&table)[N], const Entry& none, int id)
{
    return id >= 1 && id <= static_cast<int>(N) ? table[id - 1] : none;
}

}  // namespace

// The result is meant to be tested against an entry's redraw flags, which may combine several. No
// message yields kRedrawOnFixChange here, so a change of fix has to be noticed separately.
unsigned RedrawEventOf(unsigned event)
{
    switch (event) {
    case WM_GPS_GGA: return kRedrawOnGga;
    case WM_GPS_GSV: return kRedrawOnGsv;
    case WM_GPS_RMC: return kRedrawOnRmc;
    default: return kRedrawNever;
    }
}

// The span refers to the constant table and stays valid for the whole run; screen n is at index n
// - 1.
std::span<const UpperScreenEntry> UpperScreenTable()
{
    return kUpperScreens;
}

std::span<const LowerScreenEntry> LowerScreenTable()
{
    return kLowerScreens;
}

// Always returns a usable entry with a draw function, so the caller needs no check for an unknown
// number.
const UpperScreenEntry& UpperScreenOf(int id)
{
    return EntryOf(kUpperScreens, kNoUpperScreen, id);
}

const LowerScreenEntry& LowerScreenOf(int id)
{
    return EntryOf(kLowerScreens, kNoLowerScreen, id);
}
