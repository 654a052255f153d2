/*
 * Maps the first command-line argument to the function that carries it out. One table holds name,
 * summary and function; RunCommand searches it and PrintHelp lists it, so a new row both runs and
 * shows up in the help. The options in the help text that start the trip computer are not in the
 * table, and RunCommand answers -1 for them.
 */
#include "app/cli/Commands.h"
#include "app/cli/Autostart.h"
#include "app/cli/Dump.h"
#include "app/cli/Gpx.h"
#include "app/cli/Record.h"
#include "app/cli/Register.h"
#include "app/cli/Render.h"
#include "app/cli/Sun.h"
#include "app/cli/Trips.h"
#include "Version.h"

#include <cstdio>
#include <cstring>

namespace cli {

namespace {

// Both loops below stop at the null name, so new rows go before the last one.
const Command kCommands[] = {
    {"--help", "this list", PrintHelp},
    {"--version", "the version and its release date", PrintVersion},
    {"--register", "create the registry keys and the installation folder", RunRegister},
    {"record", "record the track of a receiver log into a .trk file", RunRecord},
    {"render", "draw the main display after replaying part of a receiver log", RunRender},
    {"sun", "sun and moon positions, rises and sets at a moment and place", RunSun},
    {"autostart", "on, off or status: start full screen when the desktop session begins", RunAutostart},
    {"dump", "parse a receiver log and print each sentence event as JSON", RunDump},
    {"gpx", "convert tracks, waypoints and routes to and from GPX 1.1", RunGpx},
    {"trips", "the logbook: every kept drive with its distance, times and speeds", RunTrips},
    {nullptr, nullptr, nullptr},
};

}  // namespace

const Command* CommandTable()
{
    return kCommands;
}

int RunCommand(int argc, char** argv)
{
    // With no argument there is nothing to look up; -1 stands apart from the commands' own exit
    // statuses, such as 0 from PrintHelp.
    if (argc < 2)
        return -1;
    for (const Command* c = kCommands; c->name != nullptr; ++c) {
        // The program name is dropped, so "dravona dump --chunk 8 LOG" with argc 5 reaches RunDump
        // with argc 4 and argv[0] "dump".
        if (std::strcmp(argv[1], c->name) == 0)
            return c->run(argc - 1, argv + 1);
    }
    return -1;
}

int PrintVersion(int, char**)
{
    std::printf("dravona %s (released %s)\n", version::kVersion, version::kReleaseDate);
    return 0;
}

int PrintHelp(int, char**)
{
    std::printf("Usage: dravona [OPTION | COMMAND [ARGS]]\n\n"
                "Without a command, starts the trip computer. Its options:\n"
                "  --scale N              enlarge every window N times, pixel by pixel\n"
                "  --geometry WxH         a main window of that size, drawn at its scale\n"
                "  --fullscreen           fill the screen (a panel in a car), also on a bare X server\n"
                "  --main-screens         enter the main screens once a receiver is found\n"
                "  --replay LOG           play a receiver log through a pseudo-terminal\n"
                "     [--rate R]          epochs per second (default 1)\n"
                "     [--port N]          the port it stands in for (default: the configured one)\n"
                "  --quit-after SECONDS   leave as Exit does after this time\n"
                "  --snapshot FILE.png    write the last picture of the three areas on leaving\n"
                "  --screens U,L,B        show upper screen U, lower screen L and band mode B first\n\n"
                "Commands:\n");
    // Names are padded to 12 characters to line the summaries up; the longest, "--register", has
    // ten.
    for (const Command* c = kCommands; c->name != nullptr; ++c)
        std::printf("  %-12s %s\n", c->name, c->summary);
    std::printf("\nEach command takes --help.\n");
    return 0;
}

}  // namespace cli
