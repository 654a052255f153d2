#include "display/MainDisplay.h"

#include <algorithm>
#include <cmath>

#include "alarms/AlarmList.h"
#include "settings/Settings.h"
#include "display/AccelerationScreen.h"
#include "display/ClockScreen.h"
#include "display/MapScreen.h"
#include "display/PressedFeedback.h"
#include "display/SatelliteScreens.h"
#include "display/ScreenMath.h"
#include "display/SpeedScreen.h"
#include "display/StatusBand.h"
#include "motion/CarSetup.h"
#include "gps/GpsInterface.h"
#include "gps/GpsMessages.h"
#include "motion/MotionHistory.h"
#include "navigation/RouteProgress.h"
#include "navigation/TrakRecorder.h"
#include "navigation/TrakStore.h"
#include "navigation/WaypointList.h"
#include "platform/SpaceNotice.h"

namespace {

// Past 10 silent ticks (2.2 s) the worker is asked to pause; past 11 (2.4 s)
// the window gives up waiting for its answer and pauses by itself.
constexpr int kPauseWorkerAfter = 10;
constexpr int kDataLostAfter = 11;
constexpr int kTicksPerSecond = 5;

}  // namespace

CMainDisplay::CMainDisplay(const MainDisplayModel& model, const DisplaySurfaces& surfaces)
    : m_model(model), m_surfaces(surfaces)
{
}

unsigned CMainDisplay::OnGpsEvent(unsigned event, platform::WParam fix)
{
    const unsigned areas = TakeGpsEvent(event, fix);
    DrawAreas(areas, false);
    return areas;
}

unsigned CMainDisplay::OnGga()
{
    return OnGpsEvent(WM_GPS_GGA);
}

unsigned CMainDisplay::OnGsv()
{
    return OnGpsEvent(WM_GPS_GSV);
}

unsigned CMainDisplay::OnRmc()
{
    return OnGpsEvent(WM_GPS_RMC);
}

unsigned CMainDisplay::TakeGpsEvent(unsigned event, platform::WParam fix)
{
    unsigned areas = kAreaBand;
    // The fix of the event's own sentence: when the window fell behind, the
    // store already holds later ones. One no longer kept is not recorded.
    FixSnapshot reported;
    const bool known = (event == WM_GPS_GGA || event == WM_GPS_RMC) && m_model.gps.GetFix(fix, reported);
    switch (event) {
    case WM_GPS_GGA:
        if (known)
            RecordGpsEvent(m_model.presentTrak, reported, WM_GPS_GGA, m_model.journal);
        if (m_lowerScreen == 3)
            areas |= kAreaLower;
        break;
    case WM_GPS_GSV:
        if (m_upperScreen == 1)
            areas |= kAreaUpper;
        if (m_lowerScreen == 1)
            areas |= kAreaLower;
        break;
    case WM_GPS_RMC:
        if (known) {
            RecordGpsEvent(m_model.presentTrak, reported, WM_GPS_RMC, m_model.journal);
            m_model.motion.Update(reported.speedMps, reported.course, reported.utcTime);
        }
        if (m_upperScreen >= 2 && m_upperScreen <= 5)
            areas |= kAreaUpper;
        if (m_lowerScreen == 2 || m_lowerScreen == 4 || m_lowerScreen == 5)
            areas |= kAreaLower;
        break;
    default:
        return kAreaNone;
    }
    m_noDataTicks = 0;
    return areas;
}

void CMainDisplay::DrawAreas(unsigned areas, bool bandFirst)
{
    // Drawing the band may switch day and night colours. An epoch drawn at
    // once puts it first, so its screens show the switch as well (drawn one
    // event at a time, an epoch's first event drew the band before the
    // screens that its later events drew); a single event keeps the band last.
    const bool band = (areas & kAreaBand) != 0;
    if (band && bandFirst)
        DrawBand();
    if ((areas & kAreaUpper) != 0)
        DrawUpper();
    if ((areas & kAreaLower) != 0)
        DrawLower();
    if (band && !bandFirst)
        DrawBand();
}

TickActions CMainDisplay::OnMonitorTick()
{
    TickActions actions;
    ++m_noDataTicks;
    if (m_noDataTicks > kDataLostAfter)
        actions.dataLost = true;
    else if (m_noDataTicks > kPauseWorkerAfter)
        actions.pauseWorker = true;

    const CSettings& settings = m_model.settings;
    if (settings.m_cycleOn != 0) {
        // Wide enough for any int of seconds; the load keeps them in 1..10000.
        const long long period = static_cast<long long>(settings.m_cycleSeconds) * kTicksPerSecond;
        if (++m_upperCycleTicks >= period) {
            m_upperScreen = settings.NextUpperScreen(m_upperScreen);
            m_upperCycleTicks = 0;
        }
        if (++m_lowerCycleTicks >= period) {
            m_lowerScreen = settings.NextLowerScreen(m_lowerScreen);
            m_lowerCycleTicks = 0;
        }
    }
    return actions;
}

int CMainDisplay::TicksUntilChange() const
{
    long long ticks = std::max(1, kPauseWorkerAfter + 1 - m_noDataTicks);
    const CSettings& settings = m_model.settings;
    if (settings.m_cycleOn != 0) {
        const long long period = static_cast<long long>(settings.m_cycleSeconds) * kTicksPerSecond;
        ticks = std::min(ticks, std::max(1LL, period - m_upperCycleTicks));
        ticks = std::min(ticks, std::max(1LL, period - m_lowerCycleTicks));
    }
    return static_cast<int>(ticks);
}

void CMainDisplay::DrawUpper()
{
    const ScreenColours colours = ScreenColours::From(m_model.settings);
    platform::Surface& surface = m_surfaces.upper;
    if (m_upperScreen == 2)
        return CMapScreen(m_mapZoom).Draw(surface, colours, m_model, m_homePressed, m_padZone);
    if (m_upperScreen == 5)
        return DrawClockScreen(surface, colours, m_model, m_homePressed, m_padZone);
    if (m_upperScreen == 1) {
        SatInfo sats[kSatSlots];
        UpperSatellitesInput in;
        in.satCount = m_model.gps.GetSatelliteTable(sats);
        in.sats = sats;
        in.power = m_model.power;
        in.homePressed = m_homePressed;
        in.padZone = m_padZone;
        DrawUpperSatellites(surface, colours, in);
        return;
    }
    if (m_upperScreen == 3)
        return DrawSpeedUpper();
    if (m_upperScreen == 4)
        return DrawAccelerationUpper();
    surface.FillRect({0, 0, 240, 180}, colours.background);
    DrawButtonCell(surface, 200, 0, kBitmapHome, m_homePressed, colours.background);
    surface.SetBrush(colours.background);
    DrawUpperPadHighlight(surface, m_padZone, colours.background);
}

void CMainDisplay::DrawSpeedUpper()
{
    static const CCarSetup kNoGears;
    const CMotionHistory& motion = m_model.motion;
    SpeedScreenInput in;
    in.speed = RoundToInt(motion.CurrentSpeed());
    in.maxSpeed = motion.MaxSpeed();
    in.recentPeak = motion.RecentPeakSpeed();
    in.longitudinal = motion.LongitudinalAccel();
    in.markedSpeed = m_markedSpeed;
    in.homePressed = m_homePressed;
    in.padZone = m_padZone;
    const CSpeedGauge gauge(m_model.settings, m_model.carSetup != nullptr ? *m_model.carSetup : kNoGears);
    gauge.Draw(m_surfaces.upper, ScreenColours::From(m_model.settings), in);
}

void CMainDisplay::DrawAccelerationUpper()
{
    const CMotionHistory& motion = m_model.motion;
    AccelerationInput in;
    in.longitudinal = motion.LongitudinalAccel();
    in.lateral = motion.LateralAccel();
    in.maxLongitudinal = motion.MaxLongitudinal();
    in.minLongitudinal = motion.MinLongitudinal();
    in.maxLateral = motion.MaxLateral();
    in.minLateral = motion.MinLateral();
    in.homePressed = m_homePressed;
    in.padZone = m_padZone;
    DrawAccelerationScreen(m_surfaces.upper, ScreenColours::From(m_model.settings), in);
}

void CMainDisplay::ClearPresses()
{
    m_homePressed = false;
    m_mapButtonPressed = false;
    m_lockButtonPressed = false;
    m_lightsButtonPressed = false;
    m_padZone = 0;
    m_bandZone = 0;
    m_model.lowerScreens.m_pressedZone = 0;
}

unsigned CMainDisplay::DrawHomeButton()
{
    DrawButtonCell(m_surfaces.upper, 200, 0, kBitmapHome, m_homePressed, m_model.settings.GetBackgroundColour());
    return kAreaUpper;
}

unsigned CMainDisplay::DrawSaveButton()
{
    DrawButtonCell(m_surfaces.upper, 0, 0, kBitmapSave, true, m_model.settings.GetBackgroundColour());
    return kAreaUpper;
}

// Drawn on the picture as it stands, outlined only, so the screen stays
// readable under the finger until the next event redraws it.
unsigned CMainDisplay::DrawUpperPad()
{
    m_surfaces.upper.SetNullBrush();
    DrawUpperPadHighlight(m_surfaces.upper, m_padZone, m_model.settings.GetBackgroundColour());
    return kAreaUpper;
}

unsigned CMainDisplay::DrawLowerPad()
{
    m_surfaces.lower.SetNullBrush();
    DrawLowerPadHighlight(m_surfaces.lower, m_model.lowerScreens.m_pressedZone, m_model.settings.GetBackgroundColour());
    return kAreaLower;
}

void CMainDisplay::CentreAction()
{
    switch (m_upperScreen) {
    case 2: {
        TrakPoint newest;
        if (m_model.waypoints != nullptr && m_model.gps.IsFixValid() && m_model.presentTrak.GetNewest(newest))
            m_model.waypoints->AddAutoWaypoint(newest.lat, newest.lon);
        return;
    }
    case 3: m_model.motion.ResetMaxSpeed(); return;
    case 4: m_model.motion.ResetAccelExtremes(); return;
    default: return;
    }
}

void CMainDisplay::MarkNextAlarmAbove()
{
    double value = m_markedSpeed;
    const bool found = m_model.alarms != nullptr && m_model.alarms->NextValueAbove(value);
    m_markedSpeed = found ? value : -1.0;
}

void CMainDisplay::MarkNextAlarmBelow()
{
    double value = m_markedSpeed < 0.0 ? 1000000.0 : m_markedSpeed;
    const bool found = m_model.alarms != nullptr && m_model.alarms->NextValueBelow(value);
    m_markedSpeed = found ? value : -1.0;
}

void CMainDisplay::DrawLower()
{
    m_model.lowerScreens.Draw(m_lowerScreen, m_surfaces.lower, ScreenColours::From(m_model.settings), m_model);
}

void CMainDisplay::DrawBand()
{
    StatusBandInput in;
    in.mode = m_bandMode;
    in.lightsPressed = m_lightsButtonPressed;
    in.lockPressed = m_lockButtonPressed;
    in.speed = m_model.motion.CurrentSpeed();
    in.clock = m_model.clock;
    in.notice = platform::OutOfSpaceNotice();
    if (m_model.routeProgress != nullptr) {
        in.distToNext = m_model.routeProgress->GetDistToNext();
        in.distFromPrev = m_model.routeProgress->GetDistFromPrev();
    }
    DrawStatusBand(m_surfaces.band, m_model.settings, m_model.gps, m_model.sky, in);
}
