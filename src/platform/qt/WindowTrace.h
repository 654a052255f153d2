// DRAVONA_TRACE_WINDOWS=1 prints, on standard error, each top-level window
// as it is shown, resized or changes state (" full" when full screen) and
// each press with where it landed, so that a test driving the program from
// outside (under a compositor, with injected input) can tell what the
// program mapped and what a tap hit:
//   dravona: window CHomeDlg 240x320 screen 1024x768
//   dravona: press CHomeDlg at 170,220 on QPushButton 'Exit'
// (" double" after a press that is the second of a double tap).
#pragma once

#include <QObject>

namespace platform {

class WindowTrace : public QObject {
public:
    // Installs the trace when the variable asks for it; nothing otherwise.
    static void InstallIfAsked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace platform
