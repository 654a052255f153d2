// The Trak window's map without the window: the view fitted to both tracks,
// the painted layers (old Trak, present Trak, waypoints, proximity alarms,
// route, the selection cross and the selected point's figures), selection by
// tap and stepping from stop to stop along the old Trak.
//
// Everything is projected through the present Trak, whose origin the fit
// moves to the centre of the view; the old Trak takes that projection over
// at every paint.
#pragma once

#include "navigation/TrakStore.h"
#include "platform/Surface.h"

class CRouteList;
class CSettings;
class CWaypointList;

// Positions of the proximity alarms, read from the alarm list by the window.
struct TrakMarks {
    static constexpr int kMax = 20;
    int count = 0;
    double lat[kMax] = {};
    double lon[kMax] = {};
};

// The Waypoint Set window's preset for the selected point.
struct TrakPointPosition {
    int latDegrees = 0;
    double latMinutes = 0.0;
    const char* latHemi = "N";
    int lonDegrees = 0;
    double lonMinutes = 0.0;
    const char* lonHemi = "E";
};

class CTrakView {
public:
    // Where the projection's origin lands on the window.
    static constexpr int kOriginX = 120;
    static constexpr int kOriginY = 130;

    CTrakView(CTrakStore& present, CTrakStore& old, const CWaypointList& waypoints, const CRouteList& route,
              const CSettings& settings);

    // Scale and centre so that both tracks fit 220 pixels across and 240 down;
    // the selection goes to the oldest point of the old Trak.
    void FitView();
    void Paint(platform::Surface& surface, const TrakMarks& alarms);

    // Selects the old-Trak point nearest to the tap, if one lies within 200 pixels.
    void Tap(int x, int y);
    // The next point, back or forward in time, where the vehicle stood more
    // than 50 m away from the selection. The selection stays when there is none.
    void PreviousStop() { StepToStop(true); }
    void NextStop() { StepToStop(false); }

    // The selected old-Trak point; false when the selected slot holds none.
    bool SelectedPoint(TrakPoint& out);
    static TrakPointPosition PositionOf(const TrakPoint& point);

    bool m_showAlarms = true;
    bool m_showWaypoints = true;
    bool m_showRoutes = true;
    bool m_showOldTrak = true;
    bool m_showPresentTrak = true;
    double m_scale = 1.0;  // pixels per metre
    double m_centreLon = 0.0;
    double m_centreLat = 0.0;
    int m_selSlot = 0;
    int m_crossX = kOriginX;
    int m_crossY = kOriginY;
    bool m_crossShown = false;  // false while the selection holds no point

private:
    void DrawTrak(platform::Surface& surface, CTrakStore& trak, Colour ink);
    void Marker(platform::Surface& surface, const PlanePoint& p) const;
    platform::Point ScreenOf(const PlanePoint& p) const;
    bool InsideView(const PlanePoint& p) const;
    void MoveCrossToSelection();
    void StepToStop(bool older);

    CTrakStore& m_present;
    CTrakStore& m_old;
    const CWaypointList& m_waypoints;
    const CRouteList& m_route;
    const CSettings& m_settings;
};
