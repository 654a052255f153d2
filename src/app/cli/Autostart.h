// dravona autostart on|off|status: an entry in the desktop session's autostart
// folder that starts the trip computer full screen on its main screens, so a
// car PC shows the dashboard by itself when the car starts.
#pragma once

#include <string>

namespace cli {

int RunAutostart(int argc, char** argv);

// The entry's text for the program at programPath; exposed for tests.
std::string AutostartEntry(const std::string& programPath);

}  // namespace cli
