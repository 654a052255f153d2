/*
 * Lists the waypoint names once, as the window is built and in the waypoint list's own order, so
 * the number of a selected row is the waypoint index that m_picked holds for the caller.
 */
#include "navigation/ui/WaypointPickerDlg.h"

#include "navigation/WaypointList.h"
#include "widgets/BlueMenuBar.h"
#include "widgets/ReportList.h"

CWaypointPickerDlg::CWaypointPickerDlg(const CWaypointList& waypoints, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Waypoints"));
    setFixedSize(240, 320);
    m_list = new CReportList(this, {{"Waypoint Name", 0}});
    m_list->setGeometry(0, 0, 240, 320 - CBlueMenuBar::kHeight);
    auto* bar = new CBlueMenuBar(this);
    bar->AddOk();
    Waypoint w;
    // GetWaypoint returning false ends the loop, so no count is needed and an empty list gives no
    // rows.
    for (int i = 0; waypoints.GetWaypoint(i, w); ++i)
        m_list->InsertRow(i, {QString::fromUtf8(w.name)});
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { m_picked = m_list->FirstSelectedRow(); });
    // A double tap or Enter picks and confirms at once.
    connect(m_list, &QTreeWidget::itemActivated, this, [this] {
        m_picked = m_list->FirstSelectedRow();
        accept();
    });
}
