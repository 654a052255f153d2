#include "platform/qt/ModalWindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>

namespace platform {

void CloseModalWindowsAbove(QWidget* keep)
{
    for (QWidget* top = QApplication::activeModalWidget(); top != nullptr && top != keep;
         top = QApplication::activeModalWidget()) {
        // A box answers as its Escape key would (Cancel, No, or its one button),
        // so no caller takes the stop for a yes.
        auto* box = qobject_cast<QMessageBox*>(top);
        if (box != nullptr && box->escapeButton() != nullptr)
            box->escapeButton()->click();
        else if (auto* dialog = qobject_cast<QDialog*>(top))
            dialog->done(QDialog::Rejected);
        else
            top->hide();
        if (QApplication::activeModalWidget() == top)
            return;  // it would not go; nothing under it can end first
    }
}

}  // namespace platform
