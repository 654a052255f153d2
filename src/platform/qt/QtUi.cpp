/*
 * Shows messages and file choices as Qt dialogs and turns the answers into the platform's own
 * results. Both file windows take their start and filter from the same helpers, StartPath and
 * QtFilterFromDeviceFilter. A cancelled file window returns false and leaves the caller's string
 * untouched.
 */
#include "platform/qt/QtUi.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

namespace platform {

namespace {

QMessageBox::Icon ToQtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// An existing directory gets the default name appended, so "/data" with "a.alm" starts at
// "/data/a.alm". Any other path is taken as a file path and used alone.
QString StartPath(const FileWindowRequest& request)
{
    if (request.initialPath.empty())
        return QString::fromStdString(request.defaultName);
    const QFileInfo info(QString::fromStdString(request.initialPath));
    return info.isDir() ? info.filePath() + QLatin1Char('/') + QString::fromStdString(request.defaultName)
                        : info.filePath();
}

}  // namespace

std::string QtFilterFromDeviceFilter(const std::string& filter)
{
    // The device form alternates descriptions and patterns, separated by '|'.
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList filters;
    // Qt reads the patterns from the parentheses in a description, so only every other part is
    // kept: "A (*.a)|*.a|B (*.b)|*.b||" gives "A (*.a);;B (*.b)". A last description without a
    // pattern is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i];
    return filters.join(QStringLiteral(";;")).toStdString();
}

MessageResult QtUi::ShowMessage(const std::string& caption, const std::string& text, MessageIcon icon,
                                MessageButtons buttons)
{
    QMessageBox box(ToQtIcon(icon), QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::NoButton, m_parent);
    switch (buttons) {
    case MessageButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MessageButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MessageButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    }
    switch (box.exec()) {
    case QMessageBox::Cancel: return MessageResult::Cancel;
    case QMessageBox::Yes: return MessageResult::Yes;
    case QMessageBox::No: return MessageResult::No;
    // An Ok-only box ends here even when closed with Escape, since its single button also serves
    // as the escape button.
    default: return MessageResult::Ok;
    }
}

bool QtUi::ChooseOpenFile(const FileWindowRequest& request, std::string& out)
{
    const QString path = QFileDialog::getOpenFileName(
        m_parent, QString(), StartPath(request), QString::fromStdString(QtFilterFromDeviceFilter(request.filter)));
    if (path.isEmpty())
        return false;
    out = path.toStdString();
    return true;
}

bool QtUi::ChooseSaveFile(const FileWindowRequest& request, std::string& out)
{
    // The default suffix, which completes a name typed without one, can be set only on a dialog
    // object, not through the static call.
    QFileDialog dialog(m_parent, QString(), StartPath(request),
                       QString::fromStdString(QtFilterFromDeviceFilter(request.filter)));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    out = dialog.selectedFiles().front().toStdString();
    return true;
}

}  // namespace platform
