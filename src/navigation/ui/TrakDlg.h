// The Trak window: the map of both tracks, the waypoints, the route and the
// proximity alarms, with the selection of an old-Trak point by tap, stepping
// from stop to stop, a waypoint from the selected point, the tracks' Load and
// Save (".trk" and GPX), the Waypoints, Route and Alarms windows and the View switches.
#pragma once

#include <QDialog>

#include "navigation/TrakView.h"
#include "navigation/ui/NavigationContext.h"
#include "platform/qt/QtSurface.h"

class CBlueMenuBar;

class CTrakDlg : public QDialog {
public:
    CTrakDlg(const NavigationContext& context, QWidget* parent = nullptr);

    void OnCommand(int command);
    void FitView() { m_view.FitView(); }
    CTrakView& View() { return m_view; }
    CBlueMenuBar* MenuBar() const { return m_menuBar; }
    // Paints the map as the window shows it (tests, render and benchmarks).
    const QImage& PaintMap();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void OnLoad();
    void OnSave();
    void OnLoadGpx();
    void OnSaveGpx();
    void OnAddWaypoint();
    void Toggle(int command, bool& flag);
    void Repaint();

    NavigationContext m_context;
    CTrakView m_view;
    platform::QtSurface m_surface;
    CBlueMenuBar* m_menuBar;
};

// The proximity alarms' positions, in list order.
TrakMarks ProximityMarks(const CAlarmList& alarms);
