#include "platform/qt/ModalWindows.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

namespace platform {

void CloseModalWindowsAbove(QWidget* keep)
{
    for (QWidget* top = QApplication::activeModalWidget(); top != nullptr && top != keep;
         top = QApplication::activeModalWidget()) {
        // Closing a box answers as its Escape key would (Cancel, No, or its one
        // button), so no caller takes the stop for a yes.
        if (qobject_cast<QMessageBox*>(top) != nullptr)
            top->close();
        if (top->isVisible()) {
            if (auto* dialog = qobject_cast<QDialog*>(top))
                dialog->done(QDialog::Rejected);
            else
                top->hide();
        }
        if (QApplication::activeModalWidget() == top)
            return;  // it would not go; nothing under it can end first
    }
}

}  // namespace platform
