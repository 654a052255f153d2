/*
 * Draws the main display into a PNG without a window. The arguments are parsed and the log loaded
 * first; then the display is built around the settings and GPS state that a LogPlayer owns, the
 * player feeds it the log epoch by epoch, and each event it raises goes to the display. At the end
 * the chosen screens are drawn once more and the surfaces composed into one picture. Bad
 * arguments, an unreadable log and a failed write all give status 2.
 */
#include "app/cli/Render.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/cli/LogPlayer.h"
#include "app/cli/OffscreenApp.h"
#include "app/cli/RenderWindow.h"
#include "astro/Astronomy.h"
#include "astro/BodyPosition.h"
#include "astro/LocalTimeOffset.h"
#include "astro/MoonSearch.h"
#include "display/MainDisplay.h"
#include "display/PanelLayout.h"
#include "display/StatusBand.h"
#include "motion/MotionHistory.h"
#include "navigation/RouteProgress.h"
#include "navigation/TrakStore.h"
#include "platform/posix/SystemClock.h"
#include "replay/ReplayFeeder.h"
#include "surfaces/DisplayResources.h"

namespace cli {

namespace {

const char kUsage[] =
    "Usage: dravona render LOG --epochs N --upper U --lower L [--band B] [--size WxH]\n"
    "                      --out FILE.png\n"
    "\n"
    "Replays the first N epochs of the receiver log LOG (an epoch ends with an RMC\n"
    "sentence) through the main display's event handling, with upper screen U\n"
    "and lower screen L (1..5) and band mode B (1..3, default 1), and writes the\n"
    "composed picture to FILE.png. No window is opened. The picture is the\n"
    "240 x 320 display unless --size names a panel (120..8192 pixels a side):\n"
    "the screens are drawn at the panel's scale, side by side on a panel wider\n"
    "than tall.\n";

// The values -1, 0 and the empty strings mean "not given"; Parse tests for them at its end, so
// they must stay outside the ranges that it accepts.
struct RenderArguments {
    std::string log;
    std::string out;
    int epochs = -1;
    int upper = 0;
    int lower = 0;
    int band = 1;
    int width = 240;
    int height = 320;
};

// Takes a whole decimal number within low and high, both included, and leaves out alone on
// failure. "12x" fails because end stops at the x, and a number too big for long comes back as the
// largest long, which the range test refuses.
bool ReadInt(const char* text, int low, int high, int& out)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < low || value > high)
        return false;
    out = static_cast<int>(value);
    return true;
}

bool Parse(int argc, char** argv, RenderArguments& a)
{
    int i = 1;
    while (i < argc) {
        const char* arg = argv[i];
        // Null when the option is the last argument; ok then starts false, which keeps ReadInt and
        // the other readers from being called on it.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool ok = value != nullptr;
        if (std::strcmp(arg, "--epochs") == 0)
            ok = ok && ReadInt(value, 0, 1000000, a.epochs);
        else if (std::strcmp(arg, "--upper") == 0)
            ok = ok && ReadInt(value, 1, 5, a.upper);
        else if (std::strcmp(arg, "--lower") == 0)
            ok = ok && ReadInt(value, 1, 5, a.lower);
        else if (std::strcmp(arg, "--band") == 0)
            ok = ok && ReadInt(value, 1, 3, a.band);
        else if (std::strcmp(arg, "--size") == 0) {
            ok = ok && ReadPanelSize(value, a.width, a.height);
            if (!ok)
                std::fprintf(stderr, "dravona render: --size takes WIDTHxHEIGHT, %d to %d pixels a side, not '%s'\n",
                             kMinPanelSide, kMaxPanelSide, value != nullptr ? value : "");
        }
        else if (std::strcmp(arg, "--out") == 0)
            a.out = ok ? value : "";
        else if (a.log.empty() && arg[0] != '-') {
            // A second argument without a dash finds log already filled, falls to the last branch
            // and is refused.
            a.log = arg;  // the one argument without a value
            ++i;
            continue;
        } else
            ok = false;
        if (!ok)
            return false;
        // Steps over the option and its value; the log branch above steps by one instead.
        i += 2;
    }
    // Zero epochs is a valid request and draws the display before any data; the band and the size
    // have defaults and need no test.
    return !a.log.empty() && !a.out.empty() && a.epochs >= 0 && a.upper != 0 && a.lower != 0;
}

}  // namespace

int RunRender(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        std::fputs("\nWith --window NAME it draws one window instead (--window --help).\n", stdout);
        return 0;
    }
    // Looked for before Parse, which does not know --window and would refuse it; the whole
    // argument list is handed on.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--window") == 0)
            return RunRenderWindow(argc, argv);
    RenderArguments a;
    if (!Parse(argc, argv, a)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    CReplayFeeder epochs;
    std::string error;
    if (!epochs.Load(a.log, error)) {
        std::fprintf(stderr, "dravona render: %s\n", error.c_str());
        return 2;
    }

    // Declared ahead of the display objects, so it is destroyed after them.
    const OffscreenApp<QGuiApplication> app;

    CMainDisplay* display = nullptr;
    // The player must exist first, since the display is built from its settings and GPS state. The
    // lambda therefore captures the pointer by reference and sees the value set further down;
    // nothing may be fed before that.
    LogPlayer player([&display](unsigned event, platform::WParam fix) { display->OnGpsEvent(event, fix); });
    CMotionHistory motion(player.Settings());
    CTrakStore trak;
    CLowerScreens lower;
    CDisplayResources resources;
    resources.SetLayout(LayOutPanel(a.width, a.height));
    // The picture shows UTC whatever the machine's zone, so it is the same on
    // every machine; the sun and moon are kept as the program keeps them.
    platform::SystemClock clock;
    LocalTimeOffset utc;
    CAstronomy astronomy;
    CMoonSearch moonSearch(astronomy);
    CBodyPosition sun(clock);
    CBodyPosition moon(clock);
    const SkyModel sky{astronomy, moonSearch, sun, moon, utc};
    CRouteProgress routeProgress;
    MainDisplayModel model{player.Settings(), player.Gps(), motion, trak, lower, nullptr};
    // The model holds plain addresses of these locals, and sky refers to the same sun, moon and
    // offset. All are declared before the display and so outlive it.
    model.sky = &sky;
    model.routeProgress = &routeProgress;
    model.sun = &sun;
    model.moon = &moon;
    model.timeOffset = &utc;
    CMainDisplay main(model, resources.Surfaces());
    display = &main;
    main.ShowUpper(a.upper);
    main.ShowLower(a.lower);
    main.SetBandMode(a.band);

    // Stops at the end of the log when N is larger: 500 epochs asked of a log with 300 plays 300.
    for (int i = 0; i < a.epochs && i < epochs.EpochCount(); ++i)
        player.Feed(epochs.Epoch(i).data(), epochs.Epoch(i).size());
    // The chosen screens as the next event would draw them, also where the log
    // never brought the sentence that draws one (a receiver that sends no RMC
    // or GSV the parser takes, or an empty log).
    main.DrawUpper();
    main.DrawLower();
    main.DrawBand();

    // The format is named outright, so the file is a PNG whatever its extension.
    if (!resources.Compose().save(QString::fromStdString(a.out), "PNG")) {
        std::fprintf(stderr, "dravona render: cannot write %s\n", a.out.c_str());
        return 2;
    }
    return 0;
}

}  // namespace cli
