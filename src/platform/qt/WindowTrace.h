// DRAVONA_TRACE_WINDOWS=1 prints, on standard error, each top-level window
// as it is shown or resized and each press with where it landed, so that a
// test driving the program from outside (under a compositor, with injected
// input) can tell what the program mapped and what a tap hit:
//   dravona: window CHomeDlg 240x320 screen 1024x768 platform wayland
//   dravona: press CHomeDlg at 170,220 on QPushButton 'Exit'
#pragma once

#include <QObject>

namespace platform {

class WindowTrace : public QObject {
public:
    // Installs the trace when the variable asks for it; nothing otherwise.
    static void InstallIfAsked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QEvent* m_lastPress = nullptr;
};

}  // namespace platform
