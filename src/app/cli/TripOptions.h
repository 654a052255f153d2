// The options of the trip computer itself (the program run without a
// command), read before any window opens.
#pragma once

#include <string>

struct TripOptions {
    int scale = 1;  // integer zoom of every window, by Qt's scale factor
    int width = 0;  // the main window's size; 0: the display's 240 x 320
    int height = 0;
    bool fullScreen = false;  // over the whole screen, whatever the size
    bool mainScreens = false;  // enter the main screens as soon as a receiver is found
    std::string replayLog;  // empty: a real receiver
    double replayRate = 1.0;  // epochs per second
    int replayPort = 0;  // 0: the configured port, or 1
    double quitAfter = 0.0;  // seconds; 0: run until the user leaves
    std::string snapshot;  // PNG of the three areas written when the program ends
    int screens[3] = {1, 1, 1};  // the upper screen, lower screen and band mode shown first
};

// False with a message for bad options.
bool ParseTripOptions(int argc, char** argv, TripOptions& out, std::string& message);
