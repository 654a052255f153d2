/*
 * Edits the route in place and mirrors it in a list of names. Row i stands for route point i, and
 * the handlers use the selected row directly as the route index, so each change to the route must
 * be matched in the list. Single edits insert or delete one row, while loading refills the whole
 * list. Menu and button commands reach the handlers through one table, which OnCommand runs as
 * well. Changes take effect at once, so closing the window does not undo them.
 */
#include "navigation/ui/RouteDlg.h"

#include <QMenu>

#include "navigation/Gpx.h"
#include "navigation/NavigationMessages.h"
#include "navigation/RouteList.h"
#include "navigation/WaypointList.h"
#include "navigation/ui/GpxFileWindows.h"
#include "navigation/ui/WaypointPickerDlg.h"
#include "platform/Ui.h"
#include "resources/CommandIds.h"
#include "settings/Settings.h"
#include "widgets/BlueMenuBar.h"
#include "widgets/ReportList.h"

namespace {

constexpr int kListStrip = 156;

platform::FileWindowRequest RouteFileRequest(const char* remembered)
{
    return {"Waypoints (*.rte)|*.rte||", "rte", "Dravona.rte", remembered};
}

}  // namespace

CRouteDlg::CRouteDlg(const NavigationContext& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    setWindowTitle(QStringLiteral("Route"));
    setFixedSize(240, 320);
    m_list = new CReportList(this, {{"Name", 0}});
    m_list->setGeometry(0, 0, 240, 320 - CBlueMenuBar::kHeight);

    m_menuBar = new CBlueMenuBar(this);
    QMenu* file = m_menuBar->AddFileMenu();
    AddGpxItems(*m_menuBar, file);
    file->addSeparator();
    m_menuBar->AddItem(file, QStringLiteral("Set From Waypoints"), kCmdSetFromWaypoints,
                       QKeySequence(Qt::CTRL | Qt::Key_W));
    m_menuBar->AddButton(kListStrip, 0, QStringLiteral("Add"), kCmdListAdd, QKeySequence(Qt::Key_Insert));
    m_menuBar->AddButton(kListStrip, 2, QStringLiteral("Delete"), kCmdListDelete, QKeySequence::Delete);
    m_menuBar->AddSeparator();
    m_menuBar->AddButton(kListStrip, 3, QStringLiteral("Move Up"), kCmdMoveUp, QKeySequence(Qt::CTRL | Qt::Key_Up));
    m_menuBar->AddButton(kListStrip, 4, QStringLiteral("Move Down"), kCmdMoveDown,
                         QKeySequence(Qt::CTRL | Qt::Key_Down));
    m_menuBar->AddOk();
    // The table is kept as a member because OnCommand looks commands up in it too; a new menu item
    // needs an entry here to get a handler.
    m_commands = {{kCmdListAdd, [this] { OnAdd(); }},
                  {kCmdListDelete, [this] { OnDelete(); }},
                  {kCmdMoveUp, [this] { OnMove(-1); }},
                  {kCmdMoveDown, [this] { OnMove(1); }},
                  {kCmdSetFromWaypoints, [this] { OnSetFromWaypoints(); }},
                  {kCmdFileLoad, [this] { OnLoad(); }},
                  {kCmdFileSave, [this] { OnSave(); }},
                  {kCmdFileLoadGpx, [this] { OnLoadGpx(); }},
                  {kCmdFileSaveGpx, [this] { OnSaveGpx(); }}};
    m_menuBar->OnCommands(m_commands);
    FillRows();
}

void CRouteDlg::OnCommand(int command)
{
    RunCommand(m_commands, command);
}

// The point must already be in the route at this index, as the name is read back from there; an
// index the route refuses adds no row.
void CRouteDlg::InsertRow(int index)
{
    RoutePoint point;
    if (m_context.route.GetPoint(index, point))
        m_list->InsertRow(index, {QString::fromUtf8(point.name)});
}

void CRouteDlg::FillRows()
{
    m_list->clear();
    for (int i = 0, n = m_context.route.Count(); i < n; ++i)
        InsertRow(i);
}

void CRouteDlg::OnAdd()
{
    // The place is read before the picker opens, and the new point goes in front of the row
    // selected then.
    const int place = m_list->FirstSelectedRow();
    CWaypointPickerDlg picker(m_context.waypoints, this);
    if (picker.exec() != QDialog::Accepted || picker.m_picked < 0)
        return;
    Waypoint w;
    // The order matters: w holds a waypoint only after GetWaypoint succeeds. If either step fails
    // the list gets no row and stays in step with the route.
    if (m_context.waypoints.GetWaypoint(picker.m_picked, w) && m_context.route.InsertPoint(place, w.lat, w.lon, w.name)) {
        InsertRow(place);
        m_list->SelectRow(place);
    } else {
        m_context.ui.ShowMessage(kNavigationCaption, "Unable to Add Route Point", platform::MessageIcon::Error);
    }
}

void CRouteDlg::OnDelete()
{
    const int index = m_list->FirstSelectedRow();
    // The route decides first, and the row goes only when the point is gone; an index the route
    // refuses leaves both unchanged.
    if (m_context.route.RemovePoint(index))
        m_list->DeleteRow(index);
    else
        m_context.ui.ShowMessage(kNavigationCaption, "Unable to Delete Route Point", platform::MessageIcon::Error);
    update();
}

// The point is taken out and put in again one place further; where that
// place does not exist (before the first, or at or after the last, which
// InsertPoint cannot reach) it goes back where it was.
void CRouteDlg::OnMove(int by)
{
    const int index = m_list->FirstSelectedRow();
    RoutePoint point;
    // The copy is taken before the removal, since it is what gets inserted again afterwards.
    if (!m_context.route.GetPoint(index, point)) {
        m_context.ui.ShowMessage(kNavigationCaption, "Unable to Move Route Point", platform::MessageIcon::Error);
        return;
    }
    m_context.route.RemovePoint(index);
    m_list->DeleteRow(index);
    // The index counts in the route without the point. For A, B, C with C moved up, removal leaves
    // A, B and place 1 gives A, C, B. With A moved up, place -1 is refused and A returns to 0.
    int place = index + by;
    if (!m_context.route.InsertPoint(place, point.lat, point.lon, point.name)) {
        place = index;
        // For A, B, C with C moved down, places 3 and 2 are both refused once two points are left,
        // so C is appended and its place becomes 2. Without the append the point would be lost.
        if (!m_context.route.InsertPoint(place, point.lat, point.lon, point.name)) {
            m_context.route.AppendPoint(point.lat, point.lon, point.name);
            place = m_context.route.Count() - 1;
        }
    }
    InsertRow(place);
    m_list->SelectRow(place);
    update();
}

void CRouteDlg::OnSetFromWaypoints()
{
    // Removing the first point until the route refuses empties it, whatever its length.
    while (m_context.route.RemovePoint(0)) {
    }
    m_list->clear();
    Waypoint w;
    // The loop ends at the first index without a waypoint. The route starts empty, so while the
    // appends succeed waypoint i becomes route point i, and i serves as the row too.
    for (int i = 0; m_context.waypoints.GetWaypoint(i, w); ++i)
        if (m_context.route.AppendPoint(w.lat, w.lon, w.name))
            InsertRow(i);
}

void CRouteDlg::OnLoad()
{
    std::string path;
    if (!m_context.ui.ChooseOpenFile(RouteFileRequest(m_context.settings.m_lastRouteFile), path))
        return;
    RememberPath(m_context.settings.m_lastRouteFile, path.c_str());
    const bool loaded = m_context.route.Load(path);
    // Done after a failed load as well, so the rows show whatever the route holds now.
    FillRows();
    if (!loaded)
        m_context.ui.ShowMessage(kNavigationCaption, kUnableToLoadRoute, platform::MessageIcon::Error);
}

void CRouteDlg::OnSave()
{
    std::string path;
    if (!m_context.ui.ChooseSaveFile(RouteFileRequest(m_context.settings.m_lastRouteFile), path))
        return;
    RememberPath(m_context.settings.m_lastRouteFile, path.c_str());
    if (!m_context.route.Save(path))
        m_context.ui.ShowMessage(kNavigationCaption, kUnableToSaveRoute, platform::MessageIcon::Error);
}

void CRouteDlg::OnLoadGpx()
{
    LoadGpxIntoList(
        *this, m_context.ui, m_context.settings.m_lastRouteFile,
        [this](const std::string& path, std::string& message) { return ImportGpxRoute(path, m_context.route, message); },
        [this] { FillRows(); });
}

void CRouteDlg::OnSaveGpx()
{
    GpxExport what;
    // The export holds a pointer to the route, not a copy, so the points are read when the file is
    // written.
    what.route = &m_context.route;
    SaveListAsGpx(m_context.ui, m_context.settings.m_lastRouteFile, what,
                  [this] { return m_context.route.Count() == 0; }, "The route is empty.");
}
