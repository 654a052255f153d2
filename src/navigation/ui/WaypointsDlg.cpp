/*
 * Shows the shared waypoint list as rows and carries out the window's commands on it. Row number
 * and waypoint index are used as one and the same, so each change is made in the waypoint list
 * first and then repeated on the rows at the same index, or the rows are refilled as a whole after
 * a load. Add and Edit get their values from CWaypointSetDlg, with distances converted by the
 * settings' m_distFactor.
 */
#include "navigation/ui/WaypointsDlg.h"

#include <QMenu>

#include "navigation/Gpx.h"
#include "navigation/NavigationMessages.h"
#include "navigation/PositionFormat.h"
#include "navigation/WaypointList.h"
#include "navigation/ui/GpxFileWindows.h"
#include "navigation/ui/WaypointSetDlg.h"
#include "platform/Ui.h"
#include "resources/CommandIds.h"
#include "settings/Settings.h"
#include "widgets/BlueMenuBar.h"
#include "widgets/ReportList.h"

namespace {

platform::FileWindowRequest WaypointFileRequest(const char* remembered)
{
    return {"Waypoints (*.wpt)|*.wpt||", "wpt", "Dravona.wpt", remembered};
}

}  // namespace

CWaypointsDlg::CWaypointsDlg(const NavigationContext& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setWindowTitle(QStringLiteral("Waypoints"));
    setFixedSize(240, 320);
    m_list = new CReportList(this, {{"Name", 0}, {"5LA", 40}, {"Lat", 66}, {"Long", 74}});
    m_list->setGeometry(0, 0, 240, 320 - CBlueMenuBar::kHeight);

    m_menuBar = new CBlueMenuBar(this);
    QMenu* file = m_menuBar->AddListWindowCommands();
    AddGpxItems(*m_menuBar, file);
    // One table serves both the menu bar and OnCommand, so a command added here works from either.
    m_commands = {{kCmdListAdd, [this] { OnAdd(); }},
                  {kCmdListEdit, [this] { OnEdit(); }},
                  {kCmdListDelete, [this] { OnDelete(); }},
                  {kCmdFileLoad, [this] { OnLoad(); }},
                  {kCmdFileSave, [this] { OnSave(); }},
                  {kCmdFileLoadGpx, [this] { OnLoadGpx(); }},
                  {kCmdFileSaveGpx, [this] { OnSaveGpx(); }}};
    m_menuBar->OnCommands(m_commands);
    // A double tap on a row, or Enter, edits it.
    connect(m_list, &QTreeWidget::itemActivated, this, [this] { OnEdit(); });
    FillRows();
}

void CWaypointsDlg::OnCommand(int command)
{
    RunCommand(m_commands, command);
}

void CWaypointsDlg::InsertRow(int index, const Waypoint& w)
{
    char lat[kPositionTextBytes];
    char lon[kPositionTextBytes];
    FormatLatitude(w.lat, lat, sizeof lat);
    FormatLongitude(w.lon, lon, sizeof lon);
    m_list->InsertRow(index, {QString::fromUtf8(w.name), QString::fromUtf8(w.abbrev), QString::fromUtf8(lat),
                              QString::fromUtf8(lon)});
}

// Clears first, because it also runs after loads, when the old rows would otherwise stay beside
// the new ones. The selection goes with them.
void CWaypointsDlg::FillRows()
{
    m_list->clear();
    Waypoint w;
    for (int i = 0; m_context.waypoints.GetWaypoint(i, w); ++i)
        InsertRow(i, w);
}

// SetFields is not called, so the window opens with its own defaults. Cancelling leaves the list
// and the rows as they were.
void CWaypointsDlg::OnAdd()
{
    CWaypointSetDlg set(m_context.settings, m_context.ui, this);
    if (set.exec() != QDialog::Accepted)
        return;
    double lat = 0.0, lon = 0.0, proximity = 0.0;
    PositionFromFields(set.Fields(), m_context.settings.m_distFactor, lat, lon, proximity);
    const int index = m_context.waypoints.AddWaypoint(proximity, lat, lon, set.m_name, set.m_abbrev);
    // A negative index means the list did not take the waypoint; no row may be added then, or rows
    // and waypoints would no longer match.
    if (index < 0) {
        m_context.ui.ShowMessage(kNavigationCaption, "Unable to Add Waypoint", platform::MessageIcon::Error);
        return;
    }
    // Read back from the list, so the row shows what was stored and not what was typed.
    Waypoint w;
    m_context.waypoints.GetWaypoint(index, w);
    InsertRow(index, w);
    m_list->SelectRow(index);
}

void CWaypointsDlg::OnEdit()
{
    const int index = m_list->FirstSelectedRow();
    Waypoint w;
    // An index without a waypoint ends here, before the window opens.
    if (!m_context.waypoints.GetWaypoint(index, w)) {
        m_context.ui.ShowMessage(kNavigationCaption, "Cannot Find Waypoint", platform::MessageIcon::Exclamation);
        return;
    }
    CWaypointSetDlg set(m_context.settings, m_context.ui, this);
    // The factor used here must be the one given to PositionFromFields below, or an untouched
    // proximity would change with each edit.
    set.SetFields(FieldsFromWaypoint(w, m_context.settings.m_distFactor));
    if (set.exec() != QDialog::Accepted)
        return;
    double lat = 0.0, lon = 0.0, proximity = 0.0;
    PositionFromFields(set.Fields(), m_context.settings.m_distFactor, lat, lon, proximity);
    if (!m_context.waypoints.UpdateWaypoint(index, proximity, lat, lon, set.m_name, set.m_abbrev))
        return;
    m_context.waypoints.GetWaypoint(index, w);
    // The row is replaced by deleting and inserting at the same index: for row 2, the old row 3
    // moves up to 2 and back to 3, so the later rows keep their numbers. The new row has to be
    // selected again.
    m_list->DeleteRow(index);
    InsertRow(index, w);
    m_list->SelectRow(index);
}

void CWaypointsDlg::OnDelete()
{
    const int index = m_list->FirstSelectedRow();
    // The row goes only once the waypoint is gone; a refused removal leaves both in place.
    if (m_context.waypoints.RemoveWaypoint(index))
        m_list->DeleteRow(index);
    else
        m_context.ui.ShowMessage(kNavigationCaption, "Unable to Delete Waypoint", platform::MessageIcon::Error);
    update();
}

void CWaypointsDlg::OnLoad()
{
    std::string path;
    if (!m_context.ui.ChooseOpenFile(WaypointFileRequest(m_context.settings.m_lastWaypointFile), path))
        return;
    // Remembered before the load is tried, so a file that fails to load is still the remembered
    // one. Cancelling keeps the earlier path.
    RememberPath(m_context.settings.m_lastWaypointFile, path.c_str());
    if (!m_context.waypoints.Load(path))
        m_context.ui.ShowMessage(kNavigationCaption, kUnableToLoadWaypoints, platform::MessageIcon::Error);
    // Refilled after a failed load too, so the rows match whatever the list then holds.
    FillRows();
    update();
}

void CWaypointsDlg::OnSave()
{
    std::string path;
    if (!m_context.ui.ChooseSaveFile(WaypointFileRequest(m_context.settings.m_lastWaypointFile), path))
        return;
    RememberPath(m_context.settings.m_lastWaypointFile, path.c_str());
    if (!m_context.waypoints.Save(path))
        m_context.ui.ShowMessage(kNavigationCaption, kUnableToSaveWaypoints, platform::MessageIcon::Error);
}

// Supplies the import step and the refill as callbacks to LoadGpxIntoList. The remembered path is
// the same one the ".wpt" commands use.
void CWaypointsDlg::OnLoadGpx()
{
    LoadGpxIntoList(*this, m_context.ui, m_context.settings.m_lastWaypointFile,
                    [this](const std::string& path, std::string& message) {
                        return ImportGpxWaypoints(path, m_context.waypoints, message);
                    },
                    [this] { FillRows(); });
}

void CWaypointsDlg::OnSaveGpx()
{
    GpxExport what;
    // Points at the live list, not a copy, and is the only part of the export set here. The
    // emptiness test is passed as a function beside the text for an empty list.
    what.waypoints = &m_context.waypoints;
    SaveListAsGpx(m_context.ui, m_context.settings.m_lastWaypointFile, what,
                  [this] { return m_context.waypoints.Count() == 0; }, "There are no waypoints.");
}
