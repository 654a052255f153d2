// The main display's behaviour without a window: which screens each GPS event
// redraws and with what, the monitor tick's data-loss and cycling rules, and
// the composition of the three areas on their surfaces. The window (and the
// headless renderer) feed it events and show the surfaces.
#pragma once

#include "display/LowerScreens.h"
#include "display/Screens.h"
#include "display/SpeedScreen.h"
#include "platform/Messages.h"
#include "platform/Surface.h"

class CSettings;
class CGpsInterface;
class CMotionHistory;
class CTrakStore;
class CAlarmList;
class CWaypointList;
class CDriveJournal;
class CCarSetup;
class CRouteProgress;
struct SkyModel;
class CRouteList;
class CBodyPosition;
struct LocalTimeOffset;
namespace platform {
class Clock;
class PowerStatus;
}

// What the main display reads and feeds.
struct MainDisplayModel {
    CSettings& settings;
    CGpsInterface& gps;
    CMotionHistory& motion;
    CTrakStore& presentTrak;
    CLowerScreens& lowerScreens;
    const platform::PowerStatus* power = nullptr;
    const CAlarmList* alarms = nullptr;  // speed values marked on the Speed screen
    CWaypointList* waypoints = nullptr;  // automatic waypoints from the Map screen
    CDriveJournal* journal = nullptr;  // keeps the drive on disk; none when switched off
    const CCarSetup* carSetup = nullptr;  // gear marks on the Speed screen
    const SkyModel* sky = nullptr;  // sun and moon kept before each band redraw; none: always day
    const CRouteProgress* routeProgress = nullptr;  // the band's route distances
    // What the map, clock, date and heading screens show; each is left out
    // of the picture while absent.
    CTrakStore* oldTrak = nullptr;
    CRouteList* route = nullptr;
    const CBodyPosition* sun = nullptr;
    const CBodyPosition* moon = nullptr;
    const LocalTimeOffset* timeOffset = nullptr;
    // Stands in for the time the receiver has not given yet; none: the device's.
    const platform::Clock* clock = nullptr;
};

struct DisplaySurfaces {
    platform::Surface& upper;  // 240 x 180 at (0, 0)
    platform::Surface& band;  // 240 x 40 at (0, 180)
    platform::Surface& lower;  // 240 x 100 at (0, 220)
};

// Areas an event redrew, to be copied to the display.
enum DisplayArea : unsigned { kAreaNone = 0, kAreaUpper = 1, kAreaBand = 2, kAreaLower = 4 };

// What a monitor tick asks of the window.
struct TickActions {
    bool pauseWorker = false;  // post TM_PAUSE with reason 1 to the GPS worker
    bool dataLost = false;  // stop the timer, post WM_GPS_PAUSED with reason 1 to itself
};

// The parts of the status band a finger can be on.
enum class BandZone { None, Lights, Centre, Lock };

class CMainDisplay {
public:
    CMainDisplay(const MainDisplayModel& model, const DisplaySurfaces& surfaces);

    // The three GPS events; each returns the areas it redrew.
    unsigned OnGga();
    unsigned OnGsv();
    unsigned OnRmc();
    unsigned OnGpsEvent(unsigned event, platform::WParam fix = 0);
    // An event taken without drawing: the areas it would have redrawn, for
    // DrawAreas once the rest of its epoch is in. fix is the event's wParam,
    // the fix it reports (0: the store as it stands).
    unsigned TakeGpsEvent(unsigned event, platform::WParam fix = 0);
    void DrawAreas(unsigned areas, bool bandFirst = true);

    // Every 200 ms while the main screens are shown.
    TickActions OnMonitorTick();
    // How many ticks from now the first one comes that asks for something
    // or changes a screen (at least 1); the ticks before it only count.
    int TicksUntilChange() const;
    // Entering the home screen: the data-loss count starts again.
    void ResetNoDataTicks() { m_noDataTicks = 0; }
    // Forgets every press: after each release, and when the home screen
    // comes while a finger is down (its release never reaches the screens).
    void ClearPresses();

    // Each area drawn from the state as it is; drawing changes none of it.
    void DrawUpper();
    void DrawLower();
    void DrawBand();

    // A finger down: each press notes its place and returns the areas whose
    // pressed feedback it drew over the picture as it is.
    unsigned PressHome();
    unsigned PressSave();  // only the Map screen has the button
    unsigned PressUpperPad(int zone);  // 1 up, 2 right, 3 down, 4 left, 5 centre; 0: none here
    unsigned PressLowerPad(int zone);  // 1 up, 2 right, 3 down, 4 left; 0: none here
    void PressBand(BandZone zone);
    // The pads and band zone pressed since the last release (0, None: none).
    int UpperPadPressed() const { return m_padZone; }
    int LowerPadPressed() const;
    BandZone BandPressed() const { return m_bandZone; }
    bool HomePressed() const { return m_homePressed; }

    // Which area the direction and action keys work on: the one last touched.
    void AimKeys(bool atUpper) { m_keysOnUpper = atUpper; }
    bool KeysOnUpper() const { return m_keysOnUpper; }

    // What the screen shown does on a pad or key, as its entry in the screen table says.
    void UpperPad(Pad pad);
    void LowerPad(Pad pad);
    void CentreAction() { UpperPad(Pad::Centre); }
    // The side pads and keys: the next or previous screen the settings select.
    void StepUpper(bool next);
    void StepLower(bool next);
    // The band's buttons: the headlight shows the Clock over the Date, the
    // satellite button the Satellites screens; its centre steps its mode.
    void ShowClockAndDate();
    void ShowSatellites();
    void NextBandMode();

    // The map's scale, 2^zoom metres a pixel.
    float MapZoom() const { return m_mapZoom; }
    void SetMapZoom(float zoom) { m_mapZoom = zoom; }
    double MarkedSpeed() const { return m_markedSpeed; }
    int NoDataTicks() const { return m_noDataTicks; }

    // The screens shown and the band's mode (numbers of the screen table);
    // the start-up options and the renderer choose them before the first draw.
    int UpperShown() const { return m_upperScreen; }
    int LowerShown() const { return m_lowerScreen; }
    int BandModeShown() const { return m_bandMode; }
    void ShowUpper(int screen) { m_upperScreen = screen; }
    void ShowLower(int screen) { m_lowerScreen = screen; }
    void SetBandMode(int mode) { m_bandMode = mode; }

private:
    int m_upperScreen = UpperScreen::Satellites;
    int m_lowerScreen = LowerScreen::Satellites;
    int m_bandMode = BandMode::LocalTime;

    // The sun and moon and the day or night colours brought to the receiver's
    // moment: the upkeep of each event that redraws the band, before it is drawn.
    void KeepSkyCurrent();
    void DrawBand(const ScreenColours& colours);
    // Pressed feedback drawn over the areas as they are; each returns the area.
    unsigned DrawHomeButton();
    unsigned DrawSaveButton();
    unsigned DrawUpperPad();
    unsigned DrawLowerPad();

    MainDisplayModel m_model;
    DisplaySurfaces m_surfaces;
    float m_mapZoom = 5.0f;
    bool m_homePressed = false;
    bool m_lockButtonPressed = false;
    bool m_lightsButtonPressed = false;
    int m_padZone = 0;
    BandZone m_bandZone = BandZone::None;
    bool m_keysOnUpper = true;
    double m_markedSpeed = -1.0;
    // Kept so that the Speed screen repaints only what changed.
    SpeedDialShown m_speedShown;
    int m_noDataTicks = 0;
    bool m_lastRmcValid = false;  // the fix flag of the last RMC taken
    int m_upperCycleTicks = 0;
    int m_lowerCycleTicks = 0;
};
