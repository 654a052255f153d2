/*
 * Shows the map and turns commands and taps into changes of the view or of the shared navigation
 * data. Loading a file replaces the old Trak, while saving writes the present one, so a load
 * followed by a save does not write the same track back. A successful load must be followed by
 * FitView, which sets the scale, the centre and the selection for the new points. Painting draws
 * the view into an off-screen surface and copies that to the window. The handlers repaint after
 * their work, because the view and the lists do not do so themselves here.
 */
#include "navigation/ui/TrakDlg.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "alarms/AlarmList.h"
#include "alarms/ui/AlarmsDlg.h"
#include "navigation/Gpx.h"
#include "navigation/NavigationMessages.h"
#include "navigation/WaypointFields.h"
#include "navigation/WaypointList.h"
#include "navigation/ui/GpxFileWindows.h"
#include "navigation/ui/RouteDlg.h"
#include "navigation/ui/WaypointSetDlg.h"
#include "navigation/ui/WaypointsDlg.h"
#include "platform/Ui.h"
#include "resources/CommandIds.h"
#include "settings/Settings.h"
#include "widgets/BlueMenuBar.h"

namespace {

constexpr int kTrakStrip = 175;

platform::FileWindowRequest TrakFileRequest(const char* remembered)
{
    return {"Traks (*.trk)|*.trk||", "trk", "Dravona.trk", remembered};
}

}  // namespace

// Collects the proximity alarms for one paint, skipping other types. The index i runs over the
// alarm list and count over the marks, so proximity alarms at 0 and 3 become marks 0 and 1. The
// walk ends when the alarm list does or when the arrays are full; testing count first keeps the
// writes inside them.
TrakMarks ProximityMarks(const CAlarmList& alarms)
{
    TrakMarks marks;
    AlarmEntry entry;
    for (int i = 0; marks.count < TrakMarks::kMax && alarms.Get(i, entry); ++i) {
        if (entry.type != kAlarmProximity)
            continue;
        marks.lat[marks.count] = entry.latitude;
        marks.lon[marks.count] = entry.longitude;
        ++marks.count;
    }
    return marks;
}

// The view is bound to the Traks, waypoints, route and settings of the context, so these must
// outlive the window. The surface covers the part above the menu bar, and its height also
// separates map taps from the bar.
CTrakDlg::CTrakDlg(const NavigationContext& context, QWidget* parent)
    : QDialog(parent),
      m_context(context),
      m_view(context.presentTrak, context.oldTrak, context.waypoints, context.route, context.settings),
      m_surface(240, 320 - CBlueMenuBar::kHeight)
{
    setWindowTitle(QStringLiteral("Trak"));
    setFixedSize(240, 320);
    m_menuBar = new CBlueMenuBar(this);
    QMenu* file = m_menuBar->AddFileMenu();
    AddGpxItems(*m_menuBar, file);
    file->addSeparator();
    m_menuBar->AddItem(file, QStringLiteral("Waypoints"), kCmdOpenWaypoints, QKeySequence(Qt::CTRL | Qt::Key_W));
    m_menuBar->AddItem(file, QStringLiteral("Route"), kCmdOpenRoute, QKeySequence(Qt::CTRL | Qt::Key_R));
    m_menuBar->AddItem(file, QStringLiteral("Alarms"), kCmdOpenAlarms, QKeySequence(Qt::CTRL | Qt::Key_A));
    QMenu* view = m_menuBar->AddMenu(QStringLiteral("View"), QKeySequence(Qt::ALT | Qt::Key_V));
    const struct {
        const char* text;
        int command;
        Qt::Key key;
    } kLayers[] = {{"Alarms", kCmdViewAlarms, Qt::Key_1},
                   {"Waypoints", kCmdViewWaypoints, Qt::Key_2},
                   {"Routes", kCmdViewRoutes, Qt::Key_3},
                   {"Old Trak", kCmdViewOldTrak, Qt::Key_4},
                   {"Present Trak", kCmdViewPresentTrak, Qt::Key_5}};
    for (const auto& layer : kLayers) {
        QAction* item =
            m_menuBar->AddItem(view, QString::fromUtf8(layer.text), layer.command, QKeySequence(Qt::CTRL | layer.key));
        item->setCheckable(true);
        // The items start ticked because the view's layer flags start true; Toggle keeps the two
        // in step from then on.
        item->setChecked(true);
    }
    m_menuBar->AddButton(kTrakStrip, 10, QStringLiteral("Previous stop"), kCmdPreviousStop,
                         QKeySequence(Qt::Key_Left));
    m_menuBar->AddButton(kTrakStrip, 14, QStringLiteral("Add waypoint"), kCmdAddTrakWaypoint,
                         QKeySequence(Qt::Key_Insert));
    m_menuBar->AddButton(kTrakStrip, 11, QStringLiteral("Next stop"), kCmdNextStop, QKeySequence(Qt::Key_Right));
    m_menuBar->AddOk();
    // These are the commands that OnCommand has a case for, so a new one has to be added in both
    // places.
    m_menuBar->OnCommands({kCmdFileLoad, kCmdFileSave, kCmdFileLoadGpx, kCmdFileSaveGpx, kCmdOpenWaypoints,
                           kCmdOpenRoute, kCmdOpenAlarms, kCmdViewAlarms, kCmdViewWaypoints, kCmdViewRoutes,
                           kCmdViewOldTrak, kCmdViewPresentTrak, kCmdPreviousStop, kCmdAddTrakWaypoint, kCmdNextStop},
                          [this](int command) { OnCommand(command); });
    // The fit comes before the first paint, which would otherwise use the view's default scale and
    // centre.
    m_view.FitView();
}

void CTrakDlg::OnCommand(int command)
{
    switch (command) {
    case kCmdFileLoad: OnLoad(); break;
    case kCmdFileSave: OnSave(); break;
    case kCmdFileLoadGpx: OnLoadGpx(); break;
    case kCmdFileSaveGpx: OnSaveGpx(); break;
    // The child window works on the same context, and exec returns once it is closed, so the
    // repaint shows any waypoints changed there. The route and alarm windows below follow the same
    // pattern.
    case kCmdOpenWaypoints: {
        CWaypointsDlg waypoints(m_context, this);
        waypoints.exec();
        Repaint();
        break;
    }
    case kCmdOpenRoute: {
        CRouteDlg route(m_context, this);
        route.exec();
        Repaint();
        break;
    }
    case kCmdOpenAlarms: {
        CAlarmsDlg alarms(m_context.settings, m_context.alarms, m_context.waypoints, m_context.ui, this);
        alarms.exec();
        Repaint();
        break;
    }
    case kCmdViewAlarms: Toggle(command, m_view.m_showAlarms); break;
    case kCmdViewWaypoints: Toggle(command, m_view.m_showWaypoints); break;
    case kCmdViewRoutes: Toggle(command, m_view.m_showRoutes); break;
    case kCmdViewOldTrak: Toggle(command, m_view.m_showOldTrak); break;
    case kCmdViewPresentTrak: Toggle(command, m_view.m_showPresentTrak); break;
    case kCmdPreviousStop:
        m_view.PreviousStop();
        Repaint();
        break;
    case kCmdNextStop:
        m_view.NextStop();
        Repaint();
        break;
    case kCmdAddTrakWaypoint: OnAddWaypoint(); break;
    default: break;
    }
}

// The flag is a member of the view, changed through the reference. The tick is set from the flag
// rather than flipped, because Qt has already flipped a checkable item chosen in the menu, while a
// direct call of OnCommand has not.
void CTrakDlg::Toggle(int command, bool& flag)
{
    flag = !flag;
    if (QAction* item = m_menuBar->Command(command))
        item->setChecked(flag);
    Repaint();
}

void CTrakDlg::Repaint()
{
    // Unlike update, this paints before it returns.
    repaint();
}

// The marks are read from the alarm list at each paint, so alarms added or removed since the last
// one need no notice to the view.
const QImage& CTrakDlg::PaintMap()
{
    m_view.Paint(m_surface, ProximityMarks(m_context.alarms));
    return m_surface.Image();
}

void CTrakDlg::paintEvent(QPaintEvent*)
{
    const QImage& map = PaintMap();
    QPainter painter(this);
    painter.drawImage(0, 0, map);
}

void CTrakDlg::mouseReleaseEvent(QMouseEvent* e)
{
    // Positions at or below the surface's height belong to the menu bar and must not move the
    // selection. The surface is drawn at 0, 0 unscaled, so window coordinates serve as map
    // coordinates.
    if (e->button() == Qt::LeftButton && e->position().y() < m_surface.Height()) {
        m_view.Tap(static_cast<int>(e->position().x()), static_cast<int>(e->position().y()));
        Repaint();
    }
    QDialog::mouseReleaseEvent(e);
}

void CTrakDlg::OnLoad()
{
    std::string path;
    if (m_context.ui.ChooseOpenFile(TrakFileRequest(m_context.settings.m_lastTrakFile), path)) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        RememberPath(m_context.settings.m_lastTrakFile, path.c_str());
        const bool loaded = m_context.oldTrak.Load(path);
        // A failed load leaves scale, centre and selection as they were.
        if (loaded)
            m_view.FitView();
        // The wait cursor goes before any message box opens, and each override needs its own
        // restore, as Qt stacks them.
        QApplication::restoreOverrideCursor();
        if (!loaded)
            m_context.ui.ShowMessage(kNavigationCaption, "Unable to load Trak.", platform::MessageIcon::Error);
    }
    Repaint();
}

void CTrakDlg::OnSave()
{
    std::string path;
    if (m_context.ui.ChooseSaveFile(TrakFileRequest(m_context.settings.m_lastTrakFile), path)) {
        // Only a file that now holds the present Trak becomes the one loaded at the next start.
        if (m_context.presentTrak.Save(path))
            RememberPath(m_context.settings.m_lastTrakFile, path.c_str());
        else
            m_context.ui.ShowMessage(kNavigationCaption, "Unable to save Trak.", platform::MessageIcon::Error);
    }
    Repaint();
}

// A GPX track takes the old Trak's place, as a ".trk" file does.
void CTrakDlg::OnLoadGpx()
{
    std::string path;
    if (ChooseGpxToLoad(m_context.ui, m_context.settings.m_lastTrakFile, path)) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        std::string message;
        // The import writes straight into the old Trak, so the view is fitted again on success.
        // The remembered path stays as it is, unlike in OnLoad.
        const bool loaded = ImportGpxTrack(path, m_context.oldTrak, message);
        if (loaded)
            m_view.FitView();
        QApplication::restoreOverrideCursor();
        ReportGpxLoad(m_context.ui, loaded, message);
    }
    Repaint();
}

void CTrakDlg::OnSaveGpx()
{
    std::string path;
    if (ChooseGpxToSave(m_context.ui, m_context.settings.m_lastTrakFile, path)) {
        // The export points to this vector, so it must live until SaveGpxFile returns. An empty
        // vector is reported before the chosen file is written.
        const std::vector<TrakPoint> points = TrakPointsOf(m_context.presentTrak);
        GpxExport what;
        what.track = &points;
        if (points.empty())
            ReportGpxSaveFailure(m_context.ui, "The present Trak is empty.");
        else if (!SaveGpxFile(path, what))
            ReportGpxSaveFailure(m_context.ui, "Cannot write " + path + ".");
    }
    Repaint();
}

void CTrakDlg::OnAddWaypoint()
{
    TrakPoint point;
    // With no point selected there is no position to offer.
    if (!m_view.SelectedPoint(point))
        return;
    WaypointFields fields;
    fields.name = "Trak Waypoint";
    fields.abbrev = "TRAK";
    // Besides the rounded degrees and minutes this stores the exact angles, which lets
    // PositionFromFields return the point unrounded if the dialog hands them back with the shown
    // values unchanged.
    PositionToFields(point.lat, point.lon, fields);
    CWaypointSetDlg set(m_context.settings, m_context.ui, this);
    set.SetFields(fields);
    if (set.exec() != QDialog::Accepted)
        return;
    double lat = 0.0, lon = 0.0, proximity = 0.0;
    // The factor turns the proximity from the user's distance unit into metres, the unit the
    // waypoint list stores.
    PositionFromFields(set.Fields(), m_context.settings.m_distFactor, lat, lon, proximity);
    // A negative index means the list is full; the position entered is then dropped after the
    // message.
    if (m_context.waypoints.AddWaypoint(proximity, lat, lon, set.m_name, set.m_abbrev) < 0)
        m_context.ui.ShowMessage(kNavigationCaption, "Unable to Add Waypoint", platform::MessageIcon::Error);
    Repaint();
}
