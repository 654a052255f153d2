// The Alarms window: every alarm as a row of type and figures, with Add,
// Edit, Delete and the ".alm" file's Load and Save. Changes go straight into
// the alarm list, which the alarm monitor may be reading at the same time.
#pragma once

#include <QDialog>

#include "widgets/BlueMenuBar.h"

class CAlarmList;
class CReportList;
class CAlarmSetDlg;
class CSettings;
class CWaypointList;
struct AlarmEntry;
namespace platform {
class Ui;
}

class CAlarmsDlg : public QDialog {
public:
    CAlarmsDlg(CSettings& settings, CAlarmList& alarms, const CWaypointList& waypoints, platform::Ui& ui,
               QWidget* parent = nullptr);

    void OnCommand(int command);
    // Inserts the row of entry at index.
    void FormatAlarmRow(int index, const AlarmEntry& entry);
    CReportList* List() const { return m_list; }
    CBlueMenuBar* MenuBar() const { return m_menuBar; }

private:
    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnLoad();
    void OnSave();
    void FillRows();
    AlarmEntry EntryFrom(const CAlarmSetDlg& set) const;
    // A speed in the unit of the settings, as the rows show it.
    int ShownSpeed(double metresPerSecond) const;

    CSettings& m_settings;
    CAlarmList& m_alarms;
    const CWaypointList& m_waypoints;
    platform::Ui& m_ui;
    WindowCommands m_commands;
    CBlueMenuBar* m_menuBar;
    CReportList* m_list;
};
