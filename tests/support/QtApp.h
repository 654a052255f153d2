// One QApplication for a gui test binary (offscreen platform), made on first use.
#pragma once

#include <QApplication>

namespace testsupport {

inline QApplication& QtApp()
{
    static int argc = 1;
    static char name[] = "dravona-test";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

}  // namespace testsupport
