// The application object: builds the platform services and the global
// objects, runs the main display modally and takes everything down in order.
#pragma once

#include <string>

#include "app/cli/TripOptions.h"

struct CGlobals;
namespace platform {
class Ui;
}

// The data files the configuration remembers, each through its own loader.
void LoadLastFiles(CGlobals& g, platform::Ui& ui);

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
