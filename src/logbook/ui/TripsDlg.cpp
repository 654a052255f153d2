/*
 * Shows the kept drives in a list with the three meters above and a summary of the selected drive
 * below, and lets the user plot a drive, save it as GPX or load it as the old Trak. Refresh reads
 * the folder into m_listing, and the rows, the meters and the selection all work from that one
 * listing until the next Refresh. The summaries in it serve the list and the text; the points
 * themselves are read from the drive's file only when a plot or an export needs them. Meter
 * changes are saved as soon as they are made.
 */
#include "logbook/ui/TripsDlg.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>
#include <cctype>
#include <ctime>

#include "settings/Settings.h"
#include "widgets/BlueMenuBar.h"
#include "widgets/ReportList.h"
#include "logbook/DrivePlot.h"
#include "logbook/TripText.h"
#include "logbook/ui/PlotPainter.h"
#include "navigation/DriveFolder.h"
#include "navigation/DriveKeeping.h"
#include "navigation/Gpx.h"
#include "platform/FileIo.h"
#include "platform/Ui.h"

namespace {

const char* const kCaption = "Trips";
constexpr int kWidth = 240;
constexpr int kHeight = 320;
constexpr int kRow = 24;
constexpr int kMetersHeight = 3 * kRow;
constexpr int kSummaryHeight = 46;  // three lines of the small font
constexpr int kButtonsHeight = 30;
// A kept drive may hold a whole day at ten fixes a second.
constexpr std::size_t kMaxDriveBytes = std::size_t{256} << 20;

QString Text(const std::string& text)
{
    return QString::fromUtf8(text.c_str());
}

}  // namespace

CTripsDlg::CTripsDlg(const TripsContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_folder(DriveFolderOf(context.installDir))
{
    setWindowTitle(QString::fromLatin1(kCaption));
    setFixedSize(kWidth, kHeight);

    // The odometer has the full width; rows A and B end 72 pixels short of the edge to leave room
    // for their Reset buttons.
    for (int i = 0; i < 3; ++i) {
        m_meterLabels[i] = new QLabel(this);
        m_meterLabels[i]->setGeometry(4, i * kRow, i == 0 ? kWidth - 8 : kWidth - 72, kRow);
    }
    m_resetA = new QPushButton(QStringLiteral("Reset"), this);
    m_resetA->setGeometry(kWidth - 64, kRow + 1, 60, kRow - 2);
    m_resetB = new QPushButton(QStringLiteral("Reset"), this);
    m_resetB->setGeometry(kWidth - 64, 2 * kRow + 1, 60, kRow - 2);
    connect(m_resetA, &QPushButton::clicked, this, [this] { ResetMeter(logbook::Meter::A); });
    connect(m_resetB, &QPushButton::clicked, this, [this] { ResetMeter(logbook::Meter::B); });

    const logbook::Units units = logbook::UnitsOf(m_context.settings);
    // Held in a member so that the text behind the c_str() given to the list lives on after the
    // constructor.
    m_unitColumn = units.distance;
    m_list = new CReportList(this, {{"Start", 96}, {m_unitColumn.c_str(), 56}, {"Time", 0}});
    const int listTop = kMetersHeight;
    // The list takes what the fixed parts leave: 320 - 30 - 46 - 72 = 172 pixels, less the menu
    // bar. A taller part elsewhere makes it shorter.
    const int listHeight = kHeight - CBlueMenuBar::kHeight - kButtonsHeight - kSummaryHeight - listTop;
    m_list->setGeometry(0, listTop, kWidth, listHeight);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { ShowSelected(); });
    connect(m_list, &QTreeWidget::itemActivated, this, [this] { ShowPlot(); });

    m_summary = new QLabel(this);
    m_summary->setGeometry(4, listTop + listHeight, kWidth - 8, kSummaryHeight);
    m_summary->setWordWrap(true);
    QFont small = m_summary->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_summary->setFont(small);

    const int buttonsTop = kHeight - CBlueMenuBar::kHeight - kButtonsHeight;
    m_plot = new QPushButton(QStringLiteral("Plot"), this);
    m_plot->setGeometry(2, buttonsTop + 2, 44, kButtonsHeight - 4);
    m_saveGpx = new QPushButton(QStringLiteral("Save GPX"), this);
    m_saveGpx->setGeometry(48, buttonsTop + 2, 74, kButtonsHeight - 4);
    m_loadOld = new QPushButton(QStringLiteral("Load as old Trak"), this);
    m_loadOld->setGeometry(124, buttonsTop + 2, kWidth - 126, kButtonsHeight - 4);
    connect(m_plot, &QPushButton::clicked, this, [this] { ShowPlot(); });
    connect(m_saveGpx, &QPushButton::clicked, this, [this] { SaveGpx(); });
    connect(m_loadOld, &QPushButton::clicked, this, [this] { LoadAsOldTrak(); });

    m_menuBar = new CBlueMenuBar(this);
    m_menuBar->AddOk();

    std::string problem;
    // When the load fails, m_metersKept stays false for the life of the window and neither Refresh
    // nor ResetMeter saves, so the file on disk is not overwritten with zeros.
    m_metersKept = m_meters.Load(logbook::MetersPathOf(m_context.installDir), problem);
    if (!m_metersKept)
        m_context.ui.ShowMessage(kCaption, problem, platform::MessageIcon::Exclamation);
    // Comes last because it fills the list, the labels and the buttons made above, and selecting a
    // row may call ShowSelected at once.
    Refresh();
}

// Row i of the list is always drives[i] of m_listing, which Selected relies on. The listing is
// therefore replaced first and the rows rebuilt from it, and pointers got from Selected before
// this call no longer hold.
void CTripsDlg::Refresh()
{
    m_listing = logbook::ListDrives(m_folder, logbook::TripIndexPathOf(m_context.installDir));
    // Drives that ended since the meters were last read join their totals.
    if (m_metersKept && m_meters.CountEnded(m_listing, false))
        m_meters.Save(logbook::MetersPathOf(m_context.installDir));
    m_list->clear();
    for (int i = 0; i < DriveCount(); ++i) {
        const logbook::DriveEntry& d = m_listing.drives[static_cast<std::size_t>(i)];
        const logbook::DriveSummary& s = d.summary;
        // With no point taken there is no start time to show, so the row carries the file's name
        // instead.
        if (s.Empty()) {
            m_list->InsertRow(i, {Text(d.name), QStringLiteral("-"), QStringLiteral("-")});
            continue;
        }
        // The seconds are cut off, not rounded: 0:59:59 is listed as 0:59.
        const std::string duration = logbook::ClockText(s.DurationSeconds());
        m_list->InsertRow(i, {Text(logbook::LocalTimeText(s.startUtc, "%m-%d %H:%M")),
                              Distance(s.distanceMetres),
                              // h:mm is enough for a row
                              Text(duration.substr(0, duration.size() - 3))});
    }
    if (DriveCount() > 0)
        m_list->SelectRow(0);
    ShowMeters();
    // Called outright as well, since an empty list selects no row and the text and buttons must
    // still be set.
    ShowSelected();
}

// Metres in the chosen unit with one decimal; with a factor of 0.000621375, 12345 m reads 7.7.
QString CTripsDlg::Distance(double metres) const
{
    return QString::number(metres * logbook::UnitsOf(m_context.settings).distFactor, 'f', 1);
}

void CTripsDlg::ShowMeters()
{
    for (logbook::Meter meter : {logbook::Meter::Odometer, logbook::Meter::A, logbook::Meter::B})
        m_meterLabels[static_cast<int>(meter)]->setText(MeterText(meter));
}

QString CTripsDlg::MeterText(logbook::Meter meter) const
{
    // Read adds the drive under way as the last listing had it, so the figure moves on only with a
    // Refresh.
    const logbook::MeterReading m = m_meters.Read(meter, m_listing);
    const logbook::Units units = logbook::UnitsOf(m_context.settings);
    const char* name = meter == logbook::Meter::Odometer ? "Odometer" : meter == logbook::Meter::A ? "A" : "B";
    const std::string moving = logbook::ClockText(m.movingSeconds);
    return QStringLiteral("%1  %2 %3  %4")
        .arg(QString::fromLatin1(name), Distance(m.metres), Text(units.distance),
             Text(moving.substr(0, moving.size() - 3)));
}

// Null when no row is selected or the row has no drive behind it. The pointer leads into m_listing
// and is good until that is replaced.
const logbook::DriveEntry* CTripsDlg::Selected() const
{
    const int row = m_list->FirstSelectedRow();
    return row >= 0 && row < DriveCount() ? &m_listing.drives[static_cast<std::size_t>(row)] : nullptr;
}

void CTripsDlg::SelectDrive(int row)
{
    m_list->SelectRow(row);
    ShowSelected();
}

QString CTripsDlg::SummaryText() const
{
    return m_summary->text();
}

// Plot and GPX need at least one taken point, and loading as the old Trak also needs a drive that
// has ended. With no drive at all, the text tells an empty folder from a mere lack of selection.
void CTripsDlg::ShowSelected()
{
    const logbook::DriveEntry* d = Selected();
    const bool drawable = d != nullptr && !d->summary.Empty();
    m_plot->setEnabled(drawable);
    m_saveGpx->setEnabled(drawable);
    m_loadOld->setEnabled(drawable && !d->underWay);
    if (d == nullptr) {
        m_summary->setText(DriveCount() == 0 ? QStringLiteral("No drives kept yet") : QString());
        return;
    }
    const logbook::DriveSummary& s = d->summary;
    const logbook::Units u = logbook::UnitsOf(m_context.settings);
    QString text;
    if (!s.Empty()) {
        // Speeds and heights are kept in metres and seconds and scaled only here: 25 m/s at a
        // factor of 2.23695 shows as 56. The average is over moving time, so stops do not lower
        // it.
        text = QStringLiteral("Moving %1, avg %2, top %3 %4. Up %5, down %6 %7.")
                   .arg(Text(logbook::ClockText(s.movingSeconds)),
                        QString::number(s.AverageMovingMps() * u.speedFactor, 'f', 0),
                        QString::number(s.maxSpeedMps * u.speedFactor, 'f', 0), Text(u.speed),
                        QString::number(s.climbMetres * u.altitudeFactor, 'f', 0),
                        QString::number(s.descentMetres * u.altitudeFactor, 'f', 0), Text(u.altitude));
    }
    // The state and the problem, where present, are joined by "; " into one sentence after the
    // figures. For an empty drive this note is the whole text.
    std::string note = d->underWay ? "Under way" : "";
    if (const std::string problem = d->Problem(); !problem.empty())
        note += (note.empty() ? "" : "; ") + problem;
    if (!note.empty()) {
        // toupper is undefined for negative values, which a plain char may hold, hence the cast to
        // unsigned char first.
        note[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + Text(note) + QStringLiteral(".");
    }
    m_summary->setText(text);
}

void CTripsDlg::ResetMeter(logbook::Meter meter)
{
    if (!m_metersKept)
        return;
    // The baseline comes from the same listing that ShowMeters reads, so the meter shows zero
    // right after the reset. What was driven since that listing counts towards the new total.
    m_meters.Reset(meter, m_listing, static_cast<std::int64_t>(std::time(nullptr)));
    // If saving fails the reset still holds in this window, and the user is told that it did not
    // reach the file.
    if (!m_meters.Save(logbook::MetersPathOf(m_context.installDir)))
        m_context.ui.ShowMessage(kCaption, "Unable to save the trip meters.", platform::MessageIcon::Error);
    ShowMeters();
}

std::string CTripsDlg::PathOf(const logbook::DriveEntry& drive) const
{
    return m_folder + "/" + drive.name;
}

// Tells the user itself when the file cannot be read, so callers simply return on false.
bool CTripsDlg::ReadPoints(const logbook::DriveEntry& drive, std::vector<TrakPoint>& points) const
{
    const auto bytes = platform::ReadFileBytes(PathOf(drive), kMaxDriveBytes);
    if (!bytes) {
        m_context.ui.ShowMessage(kCaption, "Unable to read the drive.", platform::MessageIcon::Error);
        return false;
    }
    int unreadable = 0;
    // A drive under way is still a journal, which has its own reader. The count of unreadable
    // lines is not used here.
    points = drive.underWay ? ReadJournalText(*bytes).points : logbook::ReadDrivePoints(*bytes, unreadable);
    return true;
}

void CTripsDlg::LoadAsOldTrak()
{
    const logbook::DriveEntry* d = Selected();
    // Tests again what the button's state already reflects, so the method holds however it is
    // called.
    if (d == nullptr || d->underWay)
        return;
    const std::string path = PathOf(*d);
    // The path is remembered only after a successful load, so a failed one leaves the earlier
    // choice in the settings.
    if (!m_context.oldTrak.Load(path)) {
        m_context.ui.ShowMessage(kCaption, "Unable to load Trak.", platform::MessageIcon::Error);
        return;
    }
    // As the Trak window's Load: the one loaded at the next start.
    RememberPath(m_context.settings.m_lastTrakFile, path.c_str());
}

void CTripsDlg::SaveGpx()
{
    const logbook::DriveEntry* d = Selected();
    std::vector<TrakPoint> points;
    // The points are read before a file name is asked for, so the user does not choose a place for
    // a drive that cannot be read.
    if (d == nullptr || !ReadPoints(*d, points))
        return;
    std::string path;
    // Cut at the first dot; a name without one is taken whole, as find then gives npos.
    const std::string name = d->name.substr(0, d->name.find('.')) + ".gpx";
    if (!m_context.ui.ChooseSaveFile({"GPX (*.gpx)|*.gpx||", "gpx", name, m_context.settings.m_lastTrakFile}, path))
        return;
    // The GPX writer takes a track file's order, newest first.
    std::reverse(points.begin(), points.end());
    // Holds a pointer to the local points, which must stay in place until SaveGpxFile returns.
    GpxExport what;
    what.track = &points;
    if (!SaveGpxFile(path, what))
        m_context.ui.ShowMessage(kCaption, "Unable to save GPX.", platform::MessageIcon::Error);
}

void CTripsDlg::ShowPlot()
{
    const logbook::DriveEntry* d = Selected();
    std::vector<TrakPoint> points;
    // Activating a row comes here without passing the Plot button, so an empty drive has to be
    // turned away here too.
    if (d == nullptr || d->summary.Empty() || !ReadPoints(*d, points))
        return;
    QDialog window(this);
    window.setWindowTitle(QStringLiteral("Drive"));
    window.setFixedSize(size());
    const std::string title = logbook::LocalTimeText(d->summary.startUtc, "%Y-%m-%d %H:%M");
    // The picture is made as high as the window less the menu bar, so the bar covers none of it.
    const logbook::PlotPicture picture = logbook::PlotDrive(points, logbook::UnitsOf(m_context.settings), title,
                                                            width(), height() - CBlueMenuBar::kHeight);
    auto* view = new QLabel(&window);
    view->setGeometry(0, 0, picture.width, picture.height);
    view->setPixmap(QPixmap::fromImage(PaintPlot(picture)));
    auto* bar = new CBlueMenuBar(&window);
    bar->AddOk();
    // Blocks until the plot is closed; the label and the bar are children of window and go with
    // it.
    window.exec();
}
