/*
 * Shows the alarm list as rows and carries out the add, edit, delete, load and save commands on
 * it. A row's number is also the alarm's index in the list, so each change is made in the list
 * first and then repeated on the rows. Adding and editing run a CAlarmSetDlg, whose members
 * EntryFrom turns into an AlarmEntry. Speeds are stored in m/s and multiplied by m_speedFactor for
 * display.
 */
#include "alarms/ui/AlarmsDlg.h"

#include <QMenu>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "alarms/AlarmFile.h"
#include "alarms/AlarmList.h"
#include "alarms/ui/AlarmSetDlg.h"
#include "navigation/PositionFormat.h"
#include "platform/Ui.h"
#include "resources/CommandIds.h"
#include "settings/Settings.h"
#include "widgets/BlueMenuBar.h"
#include "widgets/ReportList.h"

namespace {

const char* const kCaption = "Dravona";

platform::FileWindowRequest AlarmFileRequest(const char* remembered)
{
    return {"Alarms (*.alm)|*.alm||", "alm", "Dravona.alm", remembered};
}

// A figure from a file may be any finite number; the whole part is kept
// within what a row can show.
int WholeOf(double value)
{
    // The clamp comes before the cast because converting a double beyond int's range is undefined
    // behaviour in C++.
    return static_cast<int>(std::clamp(std::floor(value), -1.0e9, 1.0e9));
}

}  // namespace

// The one command table serves both the menu bar and OnCommand, so the two run the same handlers.
// FillRows comes last, as it needs the list widget.
CAlarmsDlg::CAlarmsDlg(CSettings& settings, CAlarmList& alarms, const CWaypointList& waypoints, platform::Ui& ui,
                       QWidget* parent)
    : QDialog(parent), m_settings(settings), m_alarms(alarms), m_waypoints(waypoints), m_ui(ui)
{
    setWindowTitle(QStringLiteral("Alarms"));
    setFixedSize(240, 320);
    m_list = new CReportList(this, {{"Type", 80}, {"Data", 0}});
    m_list->setGeometry(0, 0, 240, 320 - CBlueMenuBar::kHeight);

    m_menuBar = new CBlueMenuBar(this);
    m_menuBar->AddListWindowCommands();
    m_commands = {{kCmdListAdd, [this] { OnAdd(); }},
                  {kCmdListEdit, [this] { OnEdit(); }},
                  {kCmdListDelete, [this] { OnDelete(); }},
                  {kCmdFileLoad, [this] { OnLoad(); }},
                  {kCmdFileSave, [this] { OnSave(); }}};
    m_menuBar->OnCommands(m_commands);
    connect(m_list, &QTreeWidget::itemActivated, this, [this] { OnEdit(); });
    FillRows();
}

void CAlarmsDlg::OnCommand(int command)
{
    RunCommand(m_commands, command);
}

// A type that matches none of the branches still gets a row, with empty cells; skipping it would
// shift every later row away from its alarm's index.
void CAlarmsDlg::FormatAlarmRow(int index, const AlarmEntry& entry)
{
    QString type;
    QString data;
    if (entry.type == kAlarmTime) {
        type = QStringLiteral("Time");
        // strnlen keeps the read inside the array even if the text has no terminator.
        data = QString::fromLatin1(entry.timeText, static_cast<int>(strnlen(entry.timeText, sizeof entry.timeText)));
    } else if (entry.type == kAlarmProximity) {
        type = QStringLiteral("Proximity");
        char lat[kPositionTextBytes];
        char lon[kPositionTextBytes];
        FormatLatitude(entry.latitude, lat, sizeof lat);
        FormatLongitude(entry.longitude, lon, sizeof lon);
        data = QString::fromLatin1(lat) + QLatin1Char(' ') + QString::fromLatin1(lon);
    } else if (entry.type == kAlarmSpeed) {
        type = QStringLiteral("Speed");
        char unit[16] = "";
        m_settings.GetSpeedUnitName(unit);
        char text[48];
        std::snprintf(text, sizeof text, "%d %s", ShownSpeed(entry.value), unit);
        data = QString::fromUtf8(text);
    }
    m_list->InsertRow(index, {type, data});
}

int CAlarmsDlg::ShownSpeed(double metresPerSecond) const
{
    // Adding a half before the floor rounds to the nearest whole unit: 13.8 m/s at a factor of 3.6
    // is 49.68, then 50.18, shown as 50.
    return WholeOf(metresPerSecond * m_settings.m_speedFactor + 0.5);
}

void CAlarmsDlg::FillRows()
{
    m_list->clear();
    AlarmEntry entry;
    // Get copies one entry at a time under the list's lock and returns false past the last one,
    // which ends the loop.
    for (int i = 0; m_alarms.Get(i, entry); ++i)
        FormatAlarmRow(i, entry);
}

// Fields of the other types are copied too, whatever they hold; the type decides which of them are
// used. The re-arm counter keeps its default of 0, armed.
AlarmEntry CAlarmsDlg::EntryFrom(const CAlarmSetDlg& set) const
{
    AlarmEntry entry;
    entry.type = set.m_type;
    std::snprintf(entry.soundFile, sizeof entry.soundFile, "%s", set.m_soundFile.c_str());
    entry.latitude = set.m_latitude;
    entry.longitude = set.m_longitude;
    entry.radius = set.m_proximityRadius;
    // Turns the user's unit back into m/s: 50 at a factor of 3.6 becomes about 13.89. A factor of
    // zero or less is not divided by, and the figure is then stored as it stands.
    entry.value = m_settings.m_speedFactor > 0.0 ? set.m_speed / m_settings.m_speedFactor : set.m_speed;
    std::memcpy(entry.timeText, set.m_alarmTime, sizeof entry.timeText);
    entry.timeText[sizeof entry.timeText - 1] = '\0';
    return entry;
}

void CAlarmsDlg::OnAdd()
{
    CAlarmSetDlg set(m_settings, m_waypoints, m_ui, this);
    if (set.exec() != QDialog::Accepted)
        return;
    const AlarmEntry entry = EntryFrom(set);
    // A full list is noticed only here, after the window has been confirmed. Otherwise the new
    // alarm goes at the end, and its row is inserted at the same index.
    const int index = m_alarms.Add(entry);
    if (index < 0) {
        m_ui.ShowMessage(kCaption, "Unable to Add Alarm", platform::MessageIcon::Error);
        return;
    }
    FormatAlarmRow(index, entry);
    m_list->SelectRow(index);
}

void CAlarmsDlg::OnEdit()
{
    const int index = m_list->FirstSelectedRow();
    AlarmEntry entry;
    // Get checks the index, so a row number outside the list stops here, before the window opens.
    if (!m_alarms.Get(index, entry)) {
        m_ui.ShowMessage(kCaption, "Unable to Access Alarm", platform::MessageIcon::Error);
        return;
    }
    CAlarmSetDlg set(m_settings, m_waypoints, m_ui, this);
    // The type has to be set before exec(), which uses it to tell an edit from a new alarm.
    set.m_type = entry.type;
    set.m_soundFile = entry.soundFile;
    set.m_latitude = entry.latitude;
    set.m_longitude = entry.longitude;
    // Kept, so that an edit that picks no other waypoint leaves the radius.
    set.m_proximityRadius = entry.radius;
    std::memcpy(set.m_alarmTime, entry.timeText, sizeof set.m_alarmTime);
    set.m_speed = ShownSpeed(entry.value);
    if (set.exec() != QDialog::Accepted)
        return;
    // Taking the speed straight from here would alter an untouched alarm: 13.8 m/s is offered as
    // 50, which converts back to 13.89.
    AlarmEntry changed = EntryFrom(set);
    // The figure offered is rounded to the unit; a speed not typed stays as stored.
    if (!set.m_speedEntered)
        changed.value = entry.value;
    // Replace also re-arms the alarm, even when no figure was changed. If the index has left the
    // list, the rows stay as they are.
    if (!m_alarms.Replace(index, changed))
        return;
    // The row is removed and inserted again at the same index, which keeps the order; the
    // selection then has to be set anew.
    m_list->DeleteRow(index);
    FormatAlarmRow(index, changed);
    m_list->SelectRow(index);
}

void CAlarmsDlg::OnDelete()
{
    const int index = m_list->FirstSelectedRow();
    // Remove moves the later alarms down by one, and deleting the row does the same on screen, so
    // the numbers still agree.
    if (m_alarms.Remove(index))
        m_list->DeleteRow(index);
    else
        m_ui.ShowMessage(kCaption, "Unable to Delete Alarm", platform::MessageIcon::Error);
    update();
}

void CAlarmsDlg::OnLoad()
{
    std::string path;
    if (!m_ui.ChooseOpenFile(AlarmFileRequest(m_settings.m_lastAlarmFile), path))
        return;
    // Remembered before the load is tried, so the next file window starts from this path even
    // after a failure.
    RememberPath(m_settings.m_lastAlarmFile, path.c_str());
    if (LoadAlarmFile(path, m_alarms, AlarmLoadMode::ReplaceAll) < 0)
        m_ui.ShowMessage(kCaption, "Unable to Load Alarms", platform::MessageIcon::Error);
    // The rows are rebuilt after a failure as well; the list is untouched then, so they show the
    // same alarms as before.
    FillRows();
    update();
}

void CAlarmsDlg::OnSave()
{
    std::string path;
    if (!m_ui.ChooseSaveFile(AlarmFileRequest(m_settings.m_lastAlarmFile), path))
        return;
    // As with loading, the path is kept whether or not the save succeeds.
    RememberPath(m_settings.m_lastAlarmFile, path.c_str());
    if (!SaveAlarmFile(path, m_alarms))
        m_ui.ShowMessage(kCaption, "Unable to Open Alarms", platform::MessageIcon::Error);
}
