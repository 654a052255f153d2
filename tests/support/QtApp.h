// One QApplication for a gui test binary (offscreen platform), made on first use.
#pragma once

#include <QApplication>

namespace testsupport {

inline QApplication& QtApp()
{
    // No display is needed, or wanted, to test windows.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "dravona-test";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

}  // namespace testsupport
