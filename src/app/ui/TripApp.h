// The application object: builds the platform services and the global
// objects, runs the main display modally and takes everything down in order.
#pragma once

#include <string>

struct TripOptions {
    int scale = 1;  // integer zoom of the 240 x 320 window
    bool fullScreen = false;
    bool mainScreens = false;  // enter the main screens as soon as a receiver is found
    std::string replayLog;  // empty: a real receiver
    double replayRate = 1.0;  // epochs per second
    int replayPort = 0;  // 0: the configured port, or 1
    double quitAfter = 0.0;  // seconds; 0: run until the user leaves
    std::string snapshot;  // PNG of the three areas written when the program ends
    int screens[3] = {1, 1, 1};  // the upper screen, lower screen and band mode shown first
};

struct CGlobals;
namespace platform {
class Ui;
}

// The data files the configuration remembers, each through its own loader.
void LoadLastFiles(CGlobals& g, platform::Ui& ui);

// False with a message for bad options; --help fills help instead.
bool ParseTripOptions(int argc, char** argv, TripOptions& out, std::string& message);

class CTripApp {
public:
    explicit CTripApp(const TripOptions& options) : m_options(options) {}

    // Runs the program; false as the framework expects. The process's exit
    // status is in ExitCode() afterwards.
    bool InitInstance();
    int ExitCode() const { return m_exitCode; }

private:
    TripOptions m_options;
    int m_exitCode = 0;
};
