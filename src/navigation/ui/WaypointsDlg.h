// The Waypoints window: the waypoint list with Add, Edit (also by a double
// tap or Enter on a row), Delete, and the ".wpt" file's Load and Save, and
// the waypoints of a GPX file's.
#pragma once

#include <QDialog>

#include "navigation/ui/NavigationContext.h"
#include "widgets/BlueMenuBar.h"

class CReportList;
struct Waypoint;

class CWaypointsDlg : public QDialog {
public:
    CWaypointsDlg(const NavigationContext& context, QWidget* parent = nullptr);

    void OnCommand(int command);
    CReportList* List() const { return m_list; }
    CBlueMenuBar* MenuBar() const { return m_menuBar; }

private:
    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnLoad();
    void OnSave();
    void OnLoadGpx();
    void OnSaveGpx();
    void FillRows();
    void InsertRow(int index, const Waypoint& waypoint);

    NavigationContext m_context;
    WindowCommands m_commands;
    CBlueMenuBar* m_menuBar;
    CReportList* m_list;
};
