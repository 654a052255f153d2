/*
 * Nests three modal dialogs, each opened from a timer in the event loop of the one below, and
 * checks that closing those above the first gives each the result of a cancel.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include "platform/qt/ModalWindows.h"
#include "support/QtApp.h"

namespace {

TEST(ModalWindows, EndsEveryWindowAboveTheOneKeptAsEscapeWould)
{
    testsupport::QtApp();
    QDialog home;
    int windowResult = -1;
    int boxResult = -1;
    bool homeStillOpen = false;
    QTimer::singleShot(0, &home, [&] {
        QDialog window(&home);
        QTimer::singleShot(0, &window, [&] {
            QMessageBox box(QMessageBox::Warning, "Dravona", "Press OK to Auto-detect GPS.",
                            QMessageBox::Ok | QMessageBox::Cancel, &window);
            // Runs in the innermost loop. The box's exec returns first, then the window's, and
            // only then does home finish with 7.
            QTimer::singleShot(0, &box, [&] { platform::CloseModalWindowsAbove(&home); });
            boxResult = box.exec();
        });
        windowResult = window.exec();
        homeStillOpen = home.isVisible();
        home.done(7);
    });
    EXPECT_EQ(home.exec(), 7);
    EXPECT_EQ(boxResult, QMessageBox::Cancel) << "a question is never answered yes for the user";
    EXPECT_EQ(windowResult, QDialog::Rejected);
    EXPECT_TRUE(homeStillOpen);
}

}  // namespace
