// The waypoint picker of the Route window's Add: the waypoint names, one
// tapped and confirmed.
#pragma once

#include <QDialog>

class CReportList;
class CWaypointList;

class CWaypointPickerDlg : public QDialog {
public:
    CWaypointPickerDlg(const CWaypointList& waypoints, QWidget* parent = nullptr);

    CReportList* List() const { return m_list; }
    // The tapped waypoint's index; -1 when nothing is picked.
    int m_picked = -1;

private:
    CReportList* m_list;
};
