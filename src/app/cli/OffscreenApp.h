// The Qt application of a command that draws: pictures and fonts need Qt's
// painting, not a display, so the offscreen platform is used unless one is
// named. Qt takes the user's locale when its application is made; the
// numbers the commands print and read keep the point.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <clocale>

namespace cli {

// A base, so that the platform is chosen before the application is made.
struct OffscreenPlatform {
    OffscreenPlatform()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
};

template <class App>
class OffscreenApp : private OffscreenPlatform {
public:
    OffscreenApp() : m_app(m_argc, m_argv) { std::setlocale(LC_NUMERIC, "C"); }
    OffscreenApp(const OffscreenApp&) = delete;
    OffscreenApp& operator=(const OffscreenApp&) = delete;

private:
    int m_argc = 1;  // Qt keeps a reference to it
    char m_name[8] = "dravona";
    char* m_argv[2] = {m_name, nullptr};
    App m_app;
};

}  // namespace cli
