/*
 * Opens one dialog of the program offscreen and saves its picture. The name is looked up in a
 * table of openers, the settings and last files are loaded as for a normal start, and an idle
 * thread stands in for the receiver's worker. A zero timer then grabs the dialog from inside its
 * own modal run and closes it, which lets the run return. The dialog must go before the thread and
 * the data it refers to.
 */
#include "app/cli/RenderWindow.h"

#include <QApplication>
#include <QDialog>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "alarms/ui/AlarmSetDlg.h"
#include "alarms/ui/AlarmsDlg.h"
#include "app/cli/OffscreenApp.h"
#include "app/cli/WindowPictures.h"
#include "app/ui/Globals.h"
#include "app/ui/TripApp.h"
#include "gps/GpsMessages.h"
#include "home/ui/HomeDlg.h"
#include "navigation/ui/NavigationContext.h"
#include "logbook/ui/TripsDlg.h"
#include "navigation/ui/RouteDlg.h"
#include "navigation/ui/TrakDlg.h"
#include "navigation/ui/WaypointSetDlg.h"
#include "navigation/ui/WaypointsDlg.h"
#include "platform/SerialPort.h"
#include "platform/posix/FileRegistry.h"
#include "platform/posix/StderrUi.h"
#include "platform/posix/SystemClock.h"
#include "settings/Startup.h"

namespace cli {

namespace {

const char kUsage[] =
    "Usage: dravona render --window NAME [--present FILE.trk] --out FILE.png\n"
    "\n"
    "Opens the window NAME offscreen on the files the registry's configuration\n"
    "names (alarms, waypoints, old Trak, route) and writes its 240 x 320\n"
    "picture to FILE.png. --present loads a track as the present Trak.\n"
    "Windows:";

// What a window is made from.
struct WindowSources {
    // References only: the objects live in RunRenderWindow and must outlast the dialog made from
    // them.
    CGlobals& globals;
    platform::Registry& registry;
    platform::Ui& ui;
    platform::WindowTable& windows;
    platform::WorkerThread& gpsThread;
    const NavigationContext& navigation;
};

// A window made ready and its modal run.
struct OpenedWindow {
    // Owns the dialog, while run holds a bare pointer to it, so run may be called only as long as
    // dialog is set. Moving the struct is fine, since the dialog itself stays where it is.
    std::unique_ptr<QDialog> dialog;
    std::function<int()> run;
};

// Takes over ownership of the dialog.
OpenedWindow Exec(QDialog* dialog)
{
    return {std::unique_ptr<QDialog>(dialog), [dialog] { return dialog->exec(); }};
}

// The configuration windows as they look on opening, without a worker to talk to.
OpenedWindow Picture(const char* name, const WindowSources& s)
{
    const WindowPictureObjects objects{s.globals.settings, s.globals.gps, s.registry, s.ui, s.windows};
    // release gives up the first owner, because Exec puts the dialog under a new one.
    return Exec(MakeWindowPicture(name, objects).release());
}

OpenedWindow Home(const WindowSources& s)
{
    HomeContext context{s.globals.settings, s.registry, s.ui, s.windows};
    context.navigation = &s.navigation;
    auto* home = new CHomeDlg(context);
    // The thread and the reason are filled in before the run starts. This window is run by its own
    // Run, not by exec, which is why OpenedWindow carries a function.
    home->m_pGpsThread = &s.gpsThread;
    home->m_reason = kPauseUser;
    return {std::unique_ptr<QDialog>(home), [home] { return home->Run(); }};
}

// One line per window.
const struct {
    // Serves both the lookup by name and the list in the usage text, so a new row is all a new
    // window needs here.
    const char* name;
    OpenedWindow (*open)(const WindowSources&);
} kWindows[] = {
    {"home", Home},
    {"trak", [](const WindowSources& s) { return Exec(new CTrakDlg(s.navigation)); }},
    {"waypoints", [](const WindowSources& s) { return Exec(new CWaypointsDlg(s.navigation)); }},
    {"waypoint-set", [](const WindowSources& s) { return Exec(new CWaypointSetDlg(s.globals.settings, s.ui)); }},
    {"route", [](const WindowSources& s) { return Exec(new CRouteDlg(s.navigation)); }},
    {"trips",
     [](const WindowSources& s) {
         // Falls back to the current folder when the registry has no InstallDir.
         const std::string installDir =
             s.registry.QueryText(platform::RegistryRoot::LocalMachine, kMachineKey, "InstallDir").value_or(".");
         return Exec(new CTripsDlg({s.globals.settings, s.ui, s.globals.oldTrak, installDir}));
     }},
    {"alarms",
     [](const WindowSources& s) {
         return Exec(new CAlarmsDlg(s.globals.settings, s.globals.alarms, s.globals.waypoints, s.ui));
     }},
    {"alarm-set",
     [](const WindowSources& s) {
         return Exec(new CAlarmSetDlg(s.globals.settings, s.globals.waypoints, s.ui));
     }},
    {"gps-setup", [](const WindowSources& s) { return Picture("gps-setup", s); }},
    {"colour-setup", [](const WindowSources& s) { return Picture("colour-setup", s); }},
    {"displays", [](const WindowSources& s) { return Picture("displays", s); }},
};

void PrintUsage(std::FILE* to)
{
    std::fputs(kUsage, to);
    for (const auto& w : kWindows)
        std::fprintf(to, " %s", w.name);
    std::fputs("\n", to);
}

}  // namespace

int RunRenderWindow(int argc, char** argv)
{
    std::string name, out, present;
    // Arguments are read in pairs. An unknown option clears out and moves i past the end, so the
    // test below sends it to the usage text.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--window") == 0)
            name = argv[i + 1];
        else if (std::strcmp(argv[i], "--out") == 0)
            out = argv[i + 1];
        else if (std::strcmp(argv[i], "--present") == 0)
            present = argv[i + 1];
        else
            out.clear(), i = argc;
    }
    const auto* window = std::find_if(std::begin(kWindows), std::end(kWindows),
                                      [&name](const auto& w) { return name == w.name; });
    // An even argc means an option without its value, as in "--window home --out" with argc 4.
    // "--window --help" also ends here: it asks for a window called --help and names no output.
    if (out.empty() || argc % 2 == 0 || window == std::end(kWindows)) {
        PrintUsage(stderr);
        return 2;
    }

    // Qt needs the application object before the first widget is made.
    const OffscreenApp<QApplication> app;

    platform::FileRegistry registry(platform::FileRegistry::DefaultPath());
    platform::SystemClock clock;
    platform::StderrUi ui;
    platform::NoSerialPorts ports;
    platform::WindowTable windows;
    CGlobals globals(ports, windows, clock);
    if (!LoadSettingsAtStartup(globals.settings, registry, ui))
        return 1;
    LoadLastFiles(globals, ui);
    // Loaded after the last files, so the track named on the command line is the one left in
    // presentTrak.
    if (!present.empty() && !globals.presentTrak.Load(present)) {
        std::fprintf(stderr, "dravona render: cannot read %s\n", present.c_str());
        return 2;
    }
    // The home screen registers with a receiver's worker; this one only waits to end.
    platform::WorkerThread gpsThread;
    // Takes nothing but TM_QUIT from its queue and looks again at least once a second.
    gpsThread.Start([](platform::MessageQueue& queue) {
        platform::Message m;
        while (!queue.PeekRemove(TM_QUIT, TM_QUIT, m))
            queue.WaitForMessage(std::chrono::seconds(1));
        return 0;
    });
    const NavigationContext navigation{globals.settings, ui,          globals.presentTrak, globals.oldTrak,
                                       globals.waypoints, globals.route, globals.alarms};
    // The sources are a temporary that is gone after this statement, so an opener may keep what
    // they refer to but not the struct itself.
    OpenedWindow opened = window->open({globals, registry, ui, windows, gpsThread, navigation});
    bool written = false;
    QDialog* dialog = opened.dialog.get();
    // Fires once the modal run below processes events, when the dialog is open. It writes to
    // locals by reference, which is sound because the run ends before they go.
    QTimer::singleShot(0, dialog, [dialog, &out, &written] {
        written = dialog->grab().save(QString::fromStdString(out), "PNG");
        dialog->done(0);
    });
    opened.run();
    // The home window holds a pointer to the thread, so the dialog is destroyed before the thread
    // is told to end.
    opened.dialog.reset();
    // Must come before Join, which would otherwise wait for a loop that has no other way out.
    gpsThread.Post(TM_QUIT);
    gpsThread.Join();
    if (!written) {
        std::fprintf(stderr, "dravona render: cannot write %s\n", out.c_str());
        return 2;
    }
    return 0;
}

}  // namespace cli
