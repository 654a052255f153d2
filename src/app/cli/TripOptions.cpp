/*
 * Turns the command line of the trip computer into a TripOptions. One pass over the arguments
 * matches each option together with its value, so a missing value, an unreadable one and an
 * unknown option all fall through to the same "bad option" message. What depends on several
 * options is tested after the pass. On failure out may already hold the options read so far, so
 * the caller should use it only after true.
 */
#include "app/cli/TripOptions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "display/PanelLayout.h"

namespace {

// Takes a whole number text within low and high. The range test is written as a negation so that
// "nan", which strtod accepts and which fails every comparison, is refused.
bool ReadNumber(const char* text, double low, double high, double& out)
{
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(value >= low && value <= high))
        return false;
    out = value;
    return true;
}

// "U,L,B": upper and lower screen 1..5, band mode 1..3.
bool ReadScreens(const char* text, int (&screens)[3])
{
    int u = 0;
    int l = 0;
    int b = 0;
    char end = 0;
    // The extra %c catches trailing text: "1,2,3" converts three items, "1,2,3x" four. The screens
    // are stored only once all three are in range.
    if (std::sscanf(text, "%d,%d,%d%c", &u, &l, &b, &end) != 3 || u < 1 || u > 5 || l < 1 || l > 5 || b < 1 || b > 3)
        return false;
    screens[0] = u;
    screens[1] = l;
    screens[2] = b;
    return true;
}

const char* const kUsage =
    "usage: dravona [--scale N] [--geometry WxH] [--fullscreen] [--main-screens]\n"
    "               [--replay LOG [--rate EPOCHS_PER_S] [--port N]]\n"
    "               [--quit-after SECONDS] [--snapshot FILE.png] [--screens U,L,B]\n"
    "       dravona COMMAND [ARGS]   (dravona --help lists the commands)\n";

}  // namespace

bool ParseTripOptions(int argc, char** argv, TripOptions& out, std::string& message)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool hasValue = i + 1 < argc;
        double value = 0;
        int screens[3] = {};
        if (std::strcmp(arg, "--fullscreen") == 0) {
            out.fullScreen = true;
        } else if (std::strcmp(arg, "--main-screens") == 0) {
            out.mainScreens = true;
        } else if (std::strcmp(arg, "--scale") == 0 && hasValue && ReadNumber(argv[++i], 1, 8, value)) {
            // The fraction is dropped, so 2.5 gives a scale of 2.
            out.scale = static_cast<int>(value);
        } else if (std::strcmp(arg, "--geometry") == 0 && hasValue) {
            // Has a branch and message of its own, so the user learns the limits instead of
            // reading "bad option".
            if (!ReadPanelSize(argv[++i], out.width, out.height)) {
                message = std::string("dravona: --geometry takes WIDTHxHEIGHT, ") + std::to_string(kMinPanelSide) +
                          " to " + std::to_string(kMaxPanelSide) + " pixels a side (800x480), not '" + argv[i] +
                          "'\n" + kUsage;
                return false;
            }
        } else if (std::strcmp(arg, "--quit-after") == 0 && hasValue && ReadNumber(argv[++i], 0.1, 86400, value)) {
            out.quitAfter = value;
        } else if (std::strcmp(arg, "--snapshot") == 0 && hasValue) {
            out.snapshot = argv[++i];
        } else if (std::strcmp(arg, "--replay") == 0 && hasValue) {
            out.replayLog = argv[++i];
        } else if (std::strcmp(arg, "--rate") == 0 && hasValue && ReadNumber(argv[++i], 0.01, 1000, value)) {
            out.replayRate = value;
        } else if (std::strcmp(arg, "--screens") == 0 && hasValue && ReadScreens(argv[++i], screens)) {
            std::copy(std::begin(screens), std::end(screens), out.screens);
        } else if (std::strcmp(arg, "--port") == 0 && hasValue && ReadNumber(argv[++i], 1, 8, value)) {
            out.replayPort = static_cast<int>(value);
        } else {
            // A reader that failed has already moved i on to the value; arg still points at the
            // option, so that is the name shown.
            message = std::string("dravona: bad option '") + arg + "'\n" + kUsage;
            return false;
        }
    }
    // Tested after the loop so that --rate or --port may stand before --replay. Values are
    // compared with the defaults; --port accepts 1 to 8, so a port given is never 0.
    if ((out.replayPort != 0 || out.replayRate != 1.0) && out.replayLog.empty()) {
        message = std::string("dravona: --rate and --port go with --replay\n") + kUsage;
        return false;
    }
    return true;
}
