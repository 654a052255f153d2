// The main display's behaviour without a window: which screens each GPS event
// redraws and with what, the monitor tick's data-loss and cycling rules, and
// the composition of the three areas on their surfaces. The window (and the
// headless renderer) feed it events and show the surfaces.
#pragma once

#include "display/LowerScreens.h"
#include "display/Screens.h"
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
    const SkyModel* sky = nullptr;  // sun and moon kept by the band; none: always day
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

    void DrawUpper();
    void DrawLower();
    void DrawBand();

    // Pressed feedback drawn over the areas as they are; each returns the area.
    unsigned DrawHomeButton();
    unsigned DrawSaveButton();
    unsigned DrawUpperPad();
    unsigned DrawLowerPad();

    // What the screen shown does on a pad or key, as its entry in the screen table says.
    void UpperPad(Pad pad);
    void LowerPad(Pad pad);
    void CentreAction() { UpperPad(Pad::Centre); }

    CLowerScreens& LowerScreens() { return m_model.lowerScreens; }
    const CSettings& Settings() const { return m_model.settings; }

    int m_upperScreen = UpperScreen::Satellites;
    int m_lowerScreen = LowerScreen::Satellites;
    int m_bandMode = BandMode::LocalTime;
    float m_mapZoom = 5.0f;
    bool m_homePressed = false;
    bool m_mapButtonPressed = false;
    bool m_lockButtonPressed = false;
    bool m_lightsButtonPressed = false;
    int m_padZone = 0;
    int m_bandZone = 0;
    bool m_keysOnUpper = true;
    double m_markedSpeed = -1.0;
    int m_noDataTicks = 0;
    int m_upperCycleTicks = 0;
    int m_lowerCycleTicks = 0;

private:
    MainDisplayModel m_model;
    DisplaySurfaces m_surfaces;
};
