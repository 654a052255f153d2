// The Route window: the route's points by name, built from the waypoints one
// by one (inserted before the selected point) or all at once, reordered with
// Move Up and Down, and saved to and loaded from ".rte" and GPX files.
#pragma once

#include <QDialog>

#include "navigation/ui/NavigationContext.h"
#include "widgets/BlueMenuBar.h"

class CReportList;

class CRouteDlg : public QDialog {
public:
    CRouteDlg(const NavigationContext& context, QWidget* parent = nullptr);

    void OnCommand(int command);
    CReportList* List() const { return m_list; }
    CBlueMenuBar* MenuBar() const { return m_menuBar; }

private:
    void OnAdd();
    void OnDelete();
    void OnMove(int by);
    void OnSetFromWaypoints();
    void OnLoad();
    void OnSave();
    void OnLoadGpx();
    void OnSaveGpx();
    void FillRows();
    void InsertRow(int index);

    NavigationContext m_context;
    WindowCommands m_commands;
    CBlueMenuBar* m_menuBar;
    CReportList* m_list;
};
