/*
 * Runs a small touch-friendly dialog that walks the file system and ends with one path in
 * m_chosen. The constructor picks a start folder and builds the widgets; each tap on a folder row
 * goes through OpenFolder, which moves m_folder and refills the list. Both the list and PathOfName
 * read m_folder, so a bare name means a file in the folder on show. Rows carry no data besides
 * their text: ".." is the parent and a trailing slash marks a folder, which the handlers test.
 * Finish checks the choice and alone accepts the dialog.
 */
#include "platform/qt/FilePicker.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

namespace {

constexpr int kFingerHeight = 34;
const QString kUp = QStringLiteral("..");

// The folder to open: the request's folder when it is one, the folder of the
// named file, else the working folder (what Qt's window did too).
QDir StartFolder(const FileWindowRequest& request, QString& name)
{
    name = QString::fromStdString(request.defaultName);
    if (request.initialPath.empty())
        return QDir::current();
    const QFileInfo info(QString::fromStdString(request.initialPath));
    if (info.isDir())
        return QDir(info.absoluteFilePath());
    // The file itself need not exist, only its folder: "/data/new.txt" with "/data" present gives
    // that folder and the name "new.txt". Otherwise the default name stays, with the working
    // folder.
    if (info.dir().exists()) {
        if (!info.fileName().isEmpty())
            name = info.fileName();
        return info.dir();
    }
    return QDir::current();
}

}  // namespace

QStringList PatternsOfDeviceFilter(const std::string& filter)
{
    // Descriptions and patterns alternate; each pattern part may hold several, ';' between.
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList patterns;
    // Patterns sit at the odd places: "Text|*.txt;*.log|All|*" gives "*.txt", "*.log" and "*".
    for (int i = 1; i < parts.size(); i += 2)
        for (const QString& p : parts[i].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            patterns << p.trimmed();
    return patterns;
}

QSize FilePickerSize(const QSize& available)
{
    // An 800x480 panel gives 360x440; a 320x240 one is filled whole.
    return {std::min(available.width(), 360), std::min(available.height(), 440)};
}

FilePicker::FilePicker(const FileWindowRequest& request, Mode mode, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_patterns(PatternsOfDeviceFilter(request.filter)),
      m_extension(QString::fromStdString(request.defaultExtension))
{
    setWindowTitle(mode == Mode::Save ? QStringLiteral("Save") : QStringLiteral("Load"));
    QString name;
    m_folder = StartFolder(request, name);
    m_folder.setFilter(QDir::AllDirs | QDir::Files | QDir::NoDot);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    m_place = new QLabel(this);
    m_place->setTextFormat(Qt::PlainText);
    // A long path must not widen the window past a small panel: the label
    // takes the width it is given and shows the path's end (ShowPlace).
    m_place->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(m_place);
    m_list = new QListWidget(this);
    // Rows and a scroll bar a finger can hit; Qt's are made for a mouse.
    m_list->setStyleSheet(QStringLiteral("QListWidget::item { min-height: 30px; }"
                                         "QScrollBar:vertical { width: 26px; }"));
    // A long name wraps onto a second line rather than running off the side.
    m_list->setWordWrap(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setResizeMode(QListView::Adjust);
    layout->addWidget(m_list, 1);
    // Only Save mode makes the name field, so other code tests m_name or m_mode before using it.
    if (mode == Mode::Save) {
        m_name = new QLineEdit(name, this);
        m_name->setMinimumHeight(kFingerHeight);
        layout->addWidget(m_name);
    }
    auto* buttons = new QHBoxLayout;
    m_finish = new QPushButton(mode == Mode::Save ? QStringLiteral("Save") : QStringLiteral("Load"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    for (QPushButton* b : {m_finish, cancel}) {
        b->setMinimumHeight(kFingerHeight);
        // Buttons in a dialog are auto-default unless told otherwise, and a focused Cancel would
        // then take the Enter key from the finish button.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    m_finish->setDefault(true);
    layout->addLayout(buttons);

    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { OnTapped(item); });
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (!item->text().endsWith(QLatin1Char('/')) && item->text() != kUp)
            Finish();
    });
    connect(m_finish, &QPushButton::clicked, this, [this] { Finish(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    if (m_name != nullptr)
        connect(m_name, &QLineEdit::returnPressed, this, [this] { Finish(); });
    // Must come last: it uses the folder, the path label, the list and the finish button.
    Fill();
}

void FilePicker::OpenFolder(const QString& path)
{
    QDir next(path);
    // Checked before m_folder changes, so a refused folder leaves the list and the path as they
    // were.
    if (!next.exists() || !next.isReadable()) {
        ShowReason(QStringLiteral("Cannot open the folder %1.").arg(path));
        return;
    }
    // absolutePath also resolves "..": going up from "/home/a" arrives as "/home/a/.." and is
    // stored as "/home".
    m_folder.setPath(next.absolutePath());
    Fill();
}

void FilePicker::Fill()
{
    m_list->clear();
    ShowPlace();
    if (!m_folder.isRoot())
        m_list->addItem(kUp);
    // ".." is left out here because the row above adds it, except at the root. The patterns are
    // applied to files only, so folders stay reachable whatever the filter.
    const QFileInfoList folders =
        m_folder.entryInfoList(QDir::AllDirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& f : folders)
        m_list->addItem(f.fileName() + QLatin1Char('/'));
    const QFileInfoList files = m_folder.entryInfoList(m_patterns, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& f : files)
        m_list->addItem(f.fileName());
    // Loading needs a listed file, while saving can name a new one in an empty folder.
    m_finish->setEnabled(m_mode == Mode::Save || !files.isEmpty());
}

void FilePicker::ShowPlace()
{
    // The end of a long path is what tells one folder from another.
    const QString path = m_folder.absolutePath();
    m_place->setText(m_place->fontMetrics().elidedText(path, Qt::ElideLeft, std::max(40, m_place->width())));
    m_place->setToolTip(path);
}

void FilePicker::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // The label's width changes with the window, so the path is shortened afresh.
    ShowPlace();
}

QStringList FilePicker::Rows() const
{
    QStringList rows;
    for (int i = 0; i < m_list->count(); ++i)
        rows << m_list->item(i)->text();
    return rows;
}

void FilePicker::OnTapped(QListWidgetItem* item)
{
    // Kept as a copy, since opening a folder clears the list and deletes the item.
    const QString text = item->text();
    if (text == kUp) {
        OpenFolder(m_folder.absoluteFilePath(kUp));
        return;
    }
    if (text.endsWith(QLatin1Char('/'))) {
        OpenFolder(m_folder.absoluteFilePath(text.chopped(1)));
        return;
    }
    if (m_name != nullptr)
        m_name->setText(text);
}

QString FilePicker::PathOfName(const QString& name) const
{
    QString file = name.trimmed();
    if (file.isEmpty())
        return {};
    // With extension "txt", "track" becomes "track.txt" but "track.log" stays. A blank name has
    // already returned an empty path, which Finish reports.
    if (m_mode == Mode::Save && !m_extension.isEmpty() && QFileInfo(file).suffix().isEmpty())
        file += QLatin1Char('.') + m_extension;
    return QDir::cleanPath(m_folder.absoluteFilePath(file));
}

void FilePicker::Finish()
{
    QString path;
    if (m_mode == Mode::Save) {
        path = PathOfName(m_name->text());
        if (path.isEmpty()) {
            ShowReason(QStringLiteral("Type a name for the file."));
            return;
        }
        const QFileInfo info(path);
        // Tested before the replace question, because a folder exists too and would be offered for
        // replacement.
        if (info.isDir()) {
            OpenFolder(path);
            return;
        }
        if (!info.dir().exists()) {
            ShowReason(QStringLiteral("There is no folder %1.").arg(info.dir().path()));
            return;
        }
        // No is the default, and any answer but Yes returns to the open dialog with the name still
        // in the field.
        if (info.exists() &&
            QMessageBox::question(this, windowTitle(), QStringLiteral("%1 already exists.\nReplace it?").arg(info.fileName()),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
    } else {
        // There may be no current row, and a folder row can be current without being a file to
        // load.
        const QListWidgetItem* item = m_list->currentItem();
        if (item == nullptr || item->text() == kUp || item->text().endsWith(QLatin1Char('/'))) {
            ShowReason(QStringLiteral("Tap a file to load."));
            return;
        }
        path = PathOfName(item->text());
    }
    // Set only once every check has passed; the early returns above leave m_chosen untouched.
    m_chosen = path;
    accept();
}

void FilePicker::ShowReason(const QString& why)
{
    QMessageBox::information(this, windowTitle(), why);
}

}  // namespace platform
