#include "app/ui/TripApp.h"

#include <QApplication>
#include <QPalette>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "alarms/AlarmFile.h"
#include "alarms/AlarmMonitor.h"
#include "app/ColourFile.h"
#include "app/ReplayFeeder.h"
#include "app/Startup.h"
#include "app/ui/DisplayResources.h"
#include "app/ui/Globals.h"
#include "app/ui/HomeDlg.h"
#include "app/ui/StopSignals.h"
#include "astro/MoonSearch.h"
#include "display/StatusBand.h"
#include "display/ui/MainDisplayDlg.h"
#include "navigation/ui/NavigationContext.h"
#include "gps/GpsMessages.h"
#include "gps/ReceiverRecorder.h"
#include "navigation/DriveKeeping.h"
#include "navigation/RouteFollower.h"
#include "platform/CachedPower.h"
#include "platform/posix/AlsaSound.h"
#include "platform/posix/FileRegistry.h"
#include "platform/posix/StderrUi.h"
#include "platform/posix/SysfsPower.h"
#include "platform/posix/SystemClock.h"
#include "platform/posix/TermiosSerial.h"
#include "platform/qt/QtUi.h"

namespace {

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
    if (std::sscanf(text, "%d,%d,%d%c", &u, &l, &b, &end) != 3 || u < 1 || u > 5 || l < 1 || l > 5 || b < 1 || b > 3)
        return false;
    screens[0] = u;
    screens[1] = l;
    screens[2] = b;
    return true;
}

const char* const kUsage =
    "usage: dravona [--scale N] [--fullscreen] [--main-screens]\n"
    "               [--replay LOG [--rate EPOCHS_PER_S] [--port N]]\n"
    "               [--quit-after SECONDS] [--snapshot FILE.png] [--screens U,L,B]\n"
    "       dravona COMMAND [ARGS]   (dravona --help lists the commands)\n";

}  // namespace

// The data files last used, each through its own loader, in this order.
void LoadLastFiles(CGlobals& g, platform::Ui& ui)
{
    CSettings& s = g.settings;
    if (s.m_lastColourFile[0] != '\0')
        LoadColours(s.m_lastColourFile, g.daySet, g.nightSet, ui);
    if (s.m_lastSetupFile[0] != '\0')
        LoadCarSetup(s.m_lastSetupFile, g.carSetup, s.m_speedFactor, ui);
    if (s.m_lastAlarmFile[0] != '\0' && LoadAlarmFile(s.m_lastAlarmFile, g.alarms, AlarmLoadMode::Append) < 0)
        ui.ShowMessage(kAppCaption, "Unable to Load Alarms", platform::MessageIcon::Error);
    if (s.m_lastWaypointFile[0] != '\0')
        g.waypoints.LoadWaypointsFile(ui, s.m_lastWaypointFile);
    if (s.m_lastTrakFile[0] != '\0')
        g.oldTrak.Load(s.m_lastTrakFile);
    if (s.m_lastRouteFile[0] != '\0')
        LoadRouteFile(ui, g.route, s.m_lastRouteFile);
}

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
            out.scale = static_cast<int>(value);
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
            message = std::string("dravona: bad option '") + arg + "'\n" + kUsage;
            return false;
        }
    }
    if ((out.replayPort != 0 || out.replayRate != 1.0) && out.replayLog.empty()) {
        message = std::string("dravona: --rate and --port go with --replay\n") + kUsage;
        return false;
    }
    return true;
}

bool CTripApp::InitInstance()
{
    platform::FileRegistry registry(platform::FileRegistry::DefaultPath());
    platform::SystemClock clock;
    platform::SysfsPower sysfsPower;
    const platform::CachedPower power(sysfsPower);
    // DRAVONA_UI=stderr prints message boxes instead of showing them, for
    // unattended runs (tests, benchmarks) where nobody could press OK.
    platform::QtUi qtUi;
    platform::StderrUi stderrUi;
    const bool unattended = qEnvironmentVariable("DRAVONA_UI") == QLatin1String("stderr");
    platform::Ui& ui = unattended ? static_cast<platform::Ui&>(stderrUi) : qtUi;
    platform::WindowTable& windows = platform::Windows();
    platform::TermiosSerialOpener ports(platform::ReadSerialPortPaths(registry));

    platform::AlsaSound sound;
    CGlobals globals(ports, windows, clock);
    if (!LoadSettingsAtStartup(globals.settings, registry, ui)) {
        m_exitCode = 1;
        return false;
    }
    const std::string installDir =
        registry.QueryText(platform::RegistryRoot::LocalMachine, kMachineKey, "InstallDir").value_or(".");
    globals.gps.SetDiagnostics(&registry, &clock, installDir + "/TrakDiag.txt");
    const std::unique_ptr<CDriveJournal> journal = StartDriveKeeping(registry, installDir);
    const std::unique_ptr<CReceiverRecorder> recorder = StartReceiverRecording(registry, installDir, std::time(nullptr));
    globals.gps.SetRecorder(recorder.get());

    CReplayFeeder feeder;
    if (!m_options.replayLog.empty()) {
        std::string error;
        if (!feeder.Load(m_options.replayLog, error) || !feeder.Start(m_options.replayRate)) {
            std::fprintf(stderr, "dravona: --replay: %s\n", error.empty() ? "no pseudo-terminal" : error.c_str());
            m_exitCode = 2;
            return false;
        }
        int port = m_options.replayPort;
        if (port == 0)
            port = globals.settings.m_port >= 1 && globals.settings.m_port <= 8 ? globals.settings.m_port.load() : 1;
        // For this run only: the registry keeps the user's own mapping.
        ports.SetPath(port, feeder.DevicePath());
        globals.settings.m_port = port;
        if (globals.settings.m_baud == 0)
            globals.settings.m_baud = 4800;
    }

    // Dialogs in light grey with black text.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    palette.setColor(QPalette::WindowText, Qt::black);
    QApplication::setPalette(palette);

    const NavigationContext navigation{globals.settings, ui,          globals.presentTrak, globals.oldTrak,
                                       globals.waypoints, globals.route, globals.alarms};
    HomeContext home{globals.settings, registry, ui, windows, &globals.gps, &ports};
    home.carSetup = &globals.carSetup;
    home.keepPortInRegistry = m_options.replayLog.empty();
    home.navigation = &navigation;
    MainDisplayModel model{globals.settings,     globals.gps, globals.motion, globals.presentTrak,
                           globals.lowerScreens, &power,      &globals.alarms, &globals.waypoints};
    model.journal = journal.get();
    CMoonSearch moonSearch(globals.astronomy);
    const SkyModel sky{globals.astronomy, moonSearch, globals.sun, globals.moon, globals.timeOffset};
    model.carSetup = &globals.carSetup;
    model.sky = &sky;
    model.routeProgress = &globals.routeProgress;
    model.oldTrak = &globals.oldTrak;
    model.route = &globals.route;
    model.sun = &globals.sun;
    model.moon = &globals.moon;
    model.timeOffset = &globals.timeOffset;
    model.clock = &clock;
    MainDisplayWorkers workers;
    workers.initLocalTimeOffset = [&] { globals.timeOffset.InitLocalTimeOffset(clock); };
    workers.loadLastFiles = [&] { LoadLastFiles(globals, ui); };
    // Declared after the globals, so both end before anything they read goes.
    AlarmMonitor alarmMonitor(globals.gps, globals.motion, globals.presentTrak, globals.settings, globals.timeOffset,
                              globals.alarms, sound);
    RouteFollowerWorker routeFollower(globals.presentTrak, globals.route, globals.routeProgress);
    workers.startOnMainScreens = [&] {
        alarmMonitor.Start();
        routeFollower.Start();
    };
    workers.newFix = [&] { routeFollower.NewFix(); };
    workers.quitOnHome = [&] {
        alarmMonitor.Quit();
        routeFollower.Quit();
    };
    {
        auto resources = std::make_unique<CDisplayResources>();
        g_displayResources = resources.get();
        {
            CMainDisplayDlg dlg(model, *resources, globals.gps, home, workers);
            qtUi.SetParent(&dlg);
            dlg.SetEnterOnFound(m_options.mainScreens);
            dlg.Display().m_upperScreen = m_options.screens[0];
            dlg.Display().m_lowerScreen = m_options.screens[1];
            dlg.Display().m_bandMode = m_options.screens[2];
            dlg.SetFullScreen(m_options.fullScreen);
            if (m_options.fullScreen)
                dlg.setWindowState(Qt::WindowFullScreen);
            CStopSignals stopSignals([&dlg] { dlg.RequestExit(); });
            if (m_options.quitAfter > 0)
                QTimer::singleShot(static_cast<int>(m_options.quitAfter * 1000), &dlg, [&dlg] { dlg.RequestExit(); });
            dlg.exec();
            if (!m_options.snapshot.empty() && !resources->Compose().save(QString::fromStdString(m_options.snapshot)))
                std::fprintf(stderr, "dravona: cannot write %s\n", m_options.snapshot.c_str());
            qtUi.SetParent(nullptr);
            m_exitCode = dlg.ExitCode();
        }
        g_displayResources = nullptr;
    }
    // Whatever way the window ended, no worker outlives this function.
    workers.quitOnHome();
    feeder.Stop();
    globals.gps.SetRecorder(nullptr);
    if (recorder)
        recorder->Finish();
    if (journal)
        journal->Finish();
    if (m_exitCode == 0)
        SaveSettingsAtExit(globals.settings, clock, ui);
    return false;
}
