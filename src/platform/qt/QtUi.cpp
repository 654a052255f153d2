/*
 * Turns message and file requests into modal Qt dialogs and translates their results back to the
 * platform's own types. Each call builds its dialog on the stack, sizes it from the available area
 * of the screen it belongs to, and blocks in exec() until the user answers. Opening and saving
 * share one helper and differ only in the picker's mode.
 */
#include "platform/qt/QtUi.h"

#include <QMessageBox>
#include <QStringList>

#include <algorithm>

#include "platform/qt/FilePicker.h"
#include "platform/qt/ScreenFit.h"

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

}  // namespace

std::string QtFilterFromDeviceFilter(const std::string& filter)
{
    // The device form alternates descriptions and patterns, separated by '|'.
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList filters;
    // Steps over description and pattern pairs and keeps the description: "A|*.a|B|*.b||" gives
    // "A;;B". A last description with no pattern after it is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i];
    return filters.join(QStringLiteral(";;")).toStdString();
}

MessageResult QtUi::ShowMessage(const std::string& caption, const std::string& text, MessageIcon icon,
                                MessageButtons buttons)
{
    QMessageBox box(ToQtIcon(icon), QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::NoButton, m_parent);
    // Qt lets a box's text take half the screen's width, a column of a few
    // words on a small panel; three fifths reads as lines.
    const int textWidth = std::min(AvailableArea(&box).width() * 3 / 5, 360);
    // The label is found by the object name Qt gives it. An area 480 wide gives a minimum of 288;
    // one 800 wide would give 480 and is held to 360.
    box.setStyleSheet(QStringLiteral("QLabel#qt_msgbox_label { min-width: %1px; }").arg(textWidth));
    switch (buttons) {
    case MessageButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MessageButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MessageButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    }
    switch (box.exec()) {
    case QMessageBox::Cancel: return MessageResult::Cancel;
    case QMessageBox::Yes: return MessageResult::Yes;
    case QMessageBox::No: return MessageResult::No;
    // Also the answer for a box that has only an Ok button, however it is closed.
    default: return MessageResult::Ok;
    }
}

namespace {

// Writes out only on success, so after a cancel or an empty choice the caller's string is
// unchanged.
bool RunFilePicker(QWidget* parent, const FileWindowRequest& request, FilePicker::Mode mode, std::string& out)
{
    FilePicker picker(request, mode, parent);
    picker.resize(FilePickerSize(AvailableArea(&picker).size()));
    if (picker.exec() != QDialog::Accepted || picker.ChosenPath().isEmpty())
        return false;
    out = picker.ChosenPath().toStdString();
    return true;
}

}  // namespace

bool QtUi::ChooseOpenFile(const FileWindowRequest& request, std::string& out)
{
    return RunFilePicker(m_parent, request, FilePicker::Mode::Open, out);
}

bool QtUi::ChooseSaveFile(const FileWindowRequest& request, std::string& out)
{
    return RunFilePicker(m_parent, request, FilePicker::Mode::Save, out);
}

}  // namespace platform
