#include "display/MainDisplay.h"

#include <algorithm>
#include <utility>

#include "settings/Settings.h"
#include "display/PressedFeedback.h"
#include "display/Screens.h"
#include "display/StatusBand.h"
#include "gps/GpsInterface.h"
#include "gps/GpsMessages.h"
#include "motion/MotionHistory.h"
#include "navigation/RouteProgress.h"
#include "navigation/TrakRecorder.h"
#include "navigation/TrakStore.h"
#include "platform/SpaceNotice.h"

namespace {

// Past 10 silent ticks (2.2 s) the worker is asked to pause; past 11 (2.4 s)
// the window gives up waiting for its answer and pauses by itself.
constexpr int kPauseWorkerAfter = 10;
constexpr int kDataLostAfter = 11;
// Turns the cycle time from seconds into 200 ms ticks: 10 s is 50 ticks.
constexpr int kTicksPerSecond = 5;

}  // namespace

// The model is copied, but its references and pointers still lead to the caller's objects, as do
// the surfaces. All of them must outlive this display.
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
    // The fix of the event's own sentence: when the window fell behind, the
    // store already holds later ones. One no longer kept is not recorded.
    FixSnapshot reported;
    const bool known = (event == WM_GPS_GGA || event == WM_GPS_RMC) && m_model.gps.GetFix(fix, reported);
    switch (event) {
    case WM_GPS_GGA:
        if (known)
            RecordGpsEvent(m_model.presentTrak, reported, WM_GPS_GGA, m_model.journal);
        break;
    case WM_GPS_GSV: break;
    case WM_GPS_RMC:
        if (known) {
            RecordGpsEvent(m_model.presentTrak, reported, WM_GPS_RMC, m_model.journal);
            m_model.motion.Update(reported.speedMps, reported.course, reported.utcTime);
        }
        break;
    default:
        return kAreaNone;
    }
    unsigned areas = kAreaBand;
    unsigned redraw = RedrawEventOf(event);
    if (event == WM_GPS_RMC) {
        const bool valid = known ? reported.fixValid : m_model.gps.IsFixValid();
        if (valid != std::exchange(m_lastRmcValid, valid))
            redraw |= kRedrawOnFixChange;
    }
    if ((UpperScreenOf(m_upperScreen).redrawnBy & redraw) != 0)
        areas |= kAreaUpper;
    if ((LowerScreenOf(m_lowerScreen).redrawnBy & redraw) != 0)
        areas |= kAreaLower;
    m_noDataTicks = 0;
    return areas;
}

void CMainDisplay::DrawAreas(unsigned areas, bool bandFirst)
{
    // The sky's upkeep may switch between the day and night colours; it runs
    // just before the band is drawn. An epoch drawn at once puts the band
    // first, so its screens show the switch as well (drawn one event at a
    // time, an epoch's first event drew the band before the screens that its
    // later events drew); a single event keeps the band last. The band itself
    // shows the set in use as the event's drawing began, and a switch from its
    // next redraw.
    const ScreenColours bandColours = ScreenColours::From(m_model.settings);
    const bool band = (areas & kAreaBand) != 0;
    if (band && bandFirst) {
        KeepSkyCurrent();
        DrawBand(bandColours);
    }
    if ((areas & kAreaUpper) != 0)
        DrawUpper();
    if ((areas & kAreaLower) != 0)
        DrawLower();
    if (band && !bandFirst) {
        KeepSkyCurrent();
        DrawBand(bandColours);
    }
}

void CMainDisplay::KeepSkyCurrent()
{
    ::KeepSkyCurrent(m_model.settings, m_model.gps, m_model.sky, m_model.clock);
}

// The count goes up before it is compared, so the 11th silent tick asks for the worker's pause and
// the 12th reports the loss. Only one of the two flags is set on a tick, and dataLost comes again
// on each later tick until the count is reset.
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
        // Upper and lower areas count separately, so resetting one counter does not shift the
        // other's cycle. While cycling is off both stand still and later go on from where they
        // stopped. Only the screen number changes here; the caller has to notice it and redraw.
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

// Takes the nearest of the coming events. With no silence yet the pause is 11 ticks away; with a
// period of 50 and an upper counter at 45 the screen changes in 5, so the answer is 5. This must
// stay in step with the comparisons in OnMonitorTick, or a caller that relies on it would wake too
// late.
int CMainDisplay::TicksUntilChange() const
{
    long long ticks = std::max(1, kPauseWorkerAfter + 1 - m_noDataTicks);
    const CSettings& settings = m_model.settings;
    if (settings.m_cycleOn != 0) {
        const long long period = static_cast<long long>(settings.m_cycleSeconds) * kTicksPerSecond;
        ticks = std::min(ticks, std::max(1LL, period - m_upperCycleTicks));
        ticks = std::min(ticks, std::max(1LL, period - m_lowerCycleTicks));
    }
    // Fits an int, since the value starts from the small silence distance and the cycle periods
    // can only lower it.
    return static_cast<int>(ticks);
}

void CMainDisplay::DrawUpper()
{
    const ScreenColours colours = ScreenColours::From(m_model.settings);
    UpperScreenOf(m_upperScreen)
        .draw({m_surfaces.upper, colours, m_model, m_mapZoom, m_markedSpeed, m_homePressed, m_padZone,
               &m_speedShown});
}

void CMainDisplay::ClearPresses()
{
    m_homePressed = false;
    m_lockButtonPressed = false;
    m_lightsButtonPressed = false;
    m_padZone = 0;
    m_bandZone = BandZone::None;
    m_model.lowerScreens.m_pressedZone = 0;
}

unsigned CMainDisplay::PressHome()
{
    m_homePressed = true;
    return DrawHomeButton();
}

unsigned CMainDisplay::PressSave()
{
    if (m_upperScreen != UpperScreen::Map)
        return kAreaNone;
    return DrawSaveButton();
}

// A press outside the pads keeps the zone an earlier one noted, and its
// feedback is drawn again.
unsigned CMainDisplay::PressUpperPad(int zone)
{
    if (zone != 0)
        m_padZone = zone;
    return m_padZone != 0 ? DrawUpperPad() : kAreaNone;
}

unsigned CMainDisplay::PressLowerPad(int zone)
{
    int& pressed = m_model.lowerScreens.m_pressedZone;
    if (zone != 0)
        pressed = zone;
    return pressed != 0 ? DrawLowerPad() : kAreaNone;
}

int CMainDisplay::LowerPadPressed() const
{
    return m_model.lowerScreens.m_pressedZone;
}

void CMainDisplay::PressBand(BandZone zone)
{
    if (zone == BandZone::None)
        return;
    m_bandZone = zone;
    if (zone == BandZone::Lights)
        m_lightsButtonPressed = true;
    if (zone == BandZone::Lock)
        m_lockButtonPressed = true;
}

unsigned CMainDisplay::DrawHomeButton()
{
    DrawButtonCell(m_surfaces.upper, 200, 0, kBitmapHome, m_homePressed, m_model.settings.GetBackgroundColour());
    return kAreaUpper;
}

unsigned CMainDisplay::DrawSaveButton()
{
    // Drawn in the pressed state on each call; there is no flag for this button as there is for
    // the home button.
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
    // Without the null brush the highlight would be filled and hide the chart beneath it. With no
    // zone held nothing is drawn, yet the area is still returned.
    m_surfaces.lower.SetNullBrush();
    DrawLowerPadHighlight(m_surfaces.lower, m_model.lowerScreens.m_pressedZone, m_model.settings.GetBackgroundColour());
    return kAreaLower;
}

void CMainDisplay::UpperPad(Pad pad)
{
    if (const auto act = UpperScreenOf(m_upperScreen).pad) {
        UpperPadTarget target{m_model, m_mapZoom, m_markedSpeed};
        act(target, pad);
    }
}

void CMainDisplay::LowerPad(Pad pad)
{
    if (const auto act = LowerScreenOf(m_lowerScreen).pad)
        act(m_model.lowerScreens, pad);
}

void CMainDisplay::StepUpper(bool next)
{
    const CSettings& settings = m_model.settings;
    m_upperScreen = next ? settings.NextUpperScreen(m_upperScreen) : settings.PrevUpperScreen(m_upperScreen);
}

void CMainDisplay::StepLower(bool next)
{
    const CSettings& settings = m_model.settings;
    m_lowerScreen = next ? settings.NextLowerScreen(m_lowerScreen) : settings.PrevLowerScreen(m_lowerScreen);
}

void CMainDisplay::ShowClockAndDate()
{
    m_upperScreen = UpperScreen::Clock;
    m_lowerScreen = LowerScreen::Date;
}

void CMainDisplay::ShowSatellites()
{
    m_upperScreen = UpperScreen::Satellites;
    m_lowerScreen = LowerScreen::Satellites;
}

void CMainDisplay::NextBandMode()
{
    m_bandMode = m_bandMode % kBandModes + 1;
}

void CMainDisplay::DrawLower()
{
    m_model.lowerScreens.Draw(m_lowerScreen, m_surfaces.lower, ScreenColours::From(m_model.settings), m_model);
}

void CMainDisplay::DrawBand()
{
    DrawBand(ScreenColours::From(m_model.settings));
}

void CMainDisplay::DrawBand(const ScreenColours& colours)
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
    DrawStatusBand(m_surfaces.band, colours, m_model.settings, m_model.gps, m_model.sky, in);
}
