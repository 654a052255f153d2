// One QApplication for a gui test binary (offscreen platform), made on first use.
#pragma once

#include <QApplication>
#include <QInputDevice>

namespace testsupport {

inline QApplication& QtApp()
{
    // No display is needed, or wanted, to test windows.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps its input devices in a list made on first use; made before
    // the application, the list outlives it, so the devices the application
    // deletes at exit can still leave the list.
    [[maybe_unused]] static const bool devicesListed = (QInputDevice::devices(), true);
    static int argc = 1;
    static char name[] = "dravona-test";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

}  // namespace testsupport
