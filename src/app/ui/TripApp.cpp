/*
 * Runs the whole program from one function, InitInstance, whose locals are the platform services,
 * the global objects, the workers and the main window. Settings are loaded first, then drive
 * keeping, recording and an optional replay are set up, and the dialog runs until it is closed.
 * Models and callbacks hold references and pointers to those locals, so the order of declaration
 * is also the order of safe destruction, in reverse. After the dialog the workers are stopped, the
 * recorder and journal finished, and the settings saved if the exit code is 0.
 */
#include "app/ui/TripApp.h"

#include <QApplication>
#include <QPalette>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <memory>

#include "alarms/AlarmFile.h"
#include "alarms/AlarmMonitor.h"
#include "settings/ColourFile.h"
#include "replay/ReplayFeeder.h"
#include "settings/Startup.h"
#include "surfaces/DisplayResources.h"
#include "app/ui/Globals.h"
#include "home/ui/HomeDlg.h"
#include "app/ui/StopSignals.h"
#include "astro/MoonSearch.h"
#include "display/StatusBand.h"
#include "display/ui/MainDisplayDlg.h"
#include "navigation/ui/NavigationContext.h"
#include "gps/GpsMessages.h"
#include "gps/ReceiverRecorder.h"
#include "logbook/TripMeters.h"
#include "navigation/DriveKeeping.h"
#include "navigation/RouteFollower.h"
#include "platform/CachedPower.h"
#include "platform/StartTrace.h"
#include "platform/posix/AlsaSound.h"
#include "platform/posix/FileRegistry.h"
#include "platform/posix/StderrUi.h"
#include "platform/posix/SysfsPower.h"
#include "platform/posix/SystemClock.h"
#include "platform/posix/TermiosSerial.h"
#include "platform/qt/QtUi.h"
#include "platform/qt/ScreenFit.h"
#include "platform/qt/WindowTrace.h"

// The data files last used, each through its own loader, in this order.
void LoadLastFiles(CGlobals& g, platform::Ui& ui)
{
    CSettings& s = g.settings;
    // An empty path means no file of that kind is remembered, and its loader is skipped.
    if (s.m_lastColourFile[0] != '\0')
        LoadColours(s.m_lastColourFile, g.daySet, g.nightSet, ui);
    if (s.m_lastSetupFile[0] != '\0')
        LoadCarSetup(s.m_lastSetupFile, g.carSetup, s.m_speedFactor, ui);
    // The path is tested first, so the loader never gets an empty one. A negative result is the
    // failure, and it is reported here because this loader is not given the Ui.
    if (s.m_lastAlarmFile[0] != '\0' && LoadAlarmFile(s.m_lastAlarmFile, g.alarms, AlarmLoadMode::Append) < 0)
        ui.ShowMessage(kAppCaption, "Unable to Load Alarms", platform::MessageIcon::Error);
    if (s.m_lastWaypointFile[0] != '\0')
        g.waypoints.LoadWaypointsFile(ui, s.m_lastWaypointFile);
    if (s.m_lastTrakFile[0] != '\0')
        g.oldTrak.Load(s.m_lastTrakFile);
    if (s.m_lastRouteFile[0] != '\0')
        LoadRouteFile(ui, g.route, s.m_lastRouteFile);
}

// Returns false on every path, so the caller has to read ExitCode: 1 when the settings cannot be
// loaded, 2 when the replay cannot start, otherwise the main dialog's own code.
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
    // The two objects have different types, so one branch is cast to the common base to make the
    // conditional yield a reference to it.
    platform::Ui& ui = unattended ? static_cast<platform::Ui&>(stderrUi) : qtUi;
    platform::WindowTable& windows = platform::Windows();
    platform::TermiosSerialOpener ports(platform::ReadSerialPortPaths(registry));

    platform::AlsaSound sound;
    CGlobals globals(ports, windows, clock);
    if (!LoadSettingsAtStartup(globals.settings, registry, ui)) {
        m_exitCode = 1;
        return false;
    }
    platform::TraceMark("settings loaded");
    // Without the registry value the current directory is used, which makes the diagnostics path
    // "./TrakDiag.txt".
    const std::string installDir =
        registry.QueryText(platform::RegistryRoot::LocalMachine, kMachineKey, "InstallDir").value_or(".");
    globals.gps.SetDiagnostics(&registry, &clock, installDir + "/TrakDiag.txt");
    // Before the drives of earlier runs are finished and the oldest pruned.
    if (std::string problem; !logbook::CountDrivesAtStart(installDir, problem))
        ui.ShowMessage(kAppCaption, problem, platform::MessageIcon::Exclamation);
    const std::unique_ptr<CDriveJournal> journal = StartDriveKeeping(registry, installDir);
    // Like the journal, this may be null, so both are tested before Finish at the end.
    const std::unique_ptr<CReceiverRecorder> recorder = StartReceiverRecording(registry, installDir, std::time(nullptr));
    globals.gps.SetRecorder(recorder.get());
    platform::TraceMark("drives counted, journal and recorder started");

    CReplayFeeder feeder;
    if (!m_options.replayLog.empty()) {
        std::string error;
        if (!feeder.Load(m_options.replayLog, error) || !feeder.Start(m_options.replayRate)) {
            // An empty error means that the log loaded and Start was what failed.
            std::fprintf(stderr, "dravona: --replay: %s\n", error.empty() ? "no pseudo-terminal" : error.c_str());
            m_exitCode = 2;
            return false;
        }
        int port = m_options.replayPort;
        // A port named in the options is taken as it is. With 0 the configured port is used if it
        // lies in 1 to 8, otherwise 1: a setting of 3 stays 3, a setting of 12 becomes 1.
        if (port == 0)
            port = globals.settings.m_port >= 1 && globals.settings.m_port <= 8 ? globals.settings.m_port.load() : 1;
        // For this run only: the registry keeps the user's own mapping.
        ports.SetPath(port, feeder.DevicePath());
        globals.settings.m_port = port;
        // Only an unset rate is filled in; a configured 9600 stays.
        if (globals.settings.m_baud == 0)
            globals.settings.m_baud = 4800;
    }

    // Every window and menu kept inside the screen, however small the panel.
    platform::ScreenFitter::Install();
    platform::WindowTrace::InstallIfAsked();

    // Dialogs in light grey with black text.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    palette.setColor(QPalette::WindowText, Qt::black);
    QApplication::setPalette(palette);

    const NavigationContext navigation{globals.settings, ui,          globals.presentTrak, globals.oldTrak,
                                       globals.waypoints, globals.route, globals.alarms};
    HomeContext home{globals.settings, registry, ui, windows, &globals.gps, &ports};
    home.carSetup = &globals.carSetup;
    // False in a replay, where the port number in the settings was put there above for this run.
    home.keepPortInRegistry = m_options.replayLog.empty();
    home.navigation = &navigation;
    // The model stores addresses of locals, and those filled in below must be set before the
    // dialog is built from it.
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
    // The callbacks capture this function's locals by reference, so no copy of them may be called
    // after it returns.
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
    // Also called after the dialog, whatever happened in it, so Quit has to cope with a worker
    // that never started or has already ended.
    workers.quitOnHome = [&] {
        alarmMonitor.Quit();
        routeFollower.Quit();
    };
    {
        // Held in the outer block so that the dialog, which uses the resources by reference, is
        // destroyed before them.
        auto resources = std::make_unique<CDisplayResources>();
        platform::TraceMark("display resources made");
        {
            CMainDisplayDlg dlg(model, *resources, globals.gps, home, workers);
            platform::TraceMark("main display made");
            // Message boxes now belong to the window. The parent is taken away again before the
            // dialog is destroyed, because the Ui is still used afterwards when the settings are
            // saved.
            qtUi.SetParent(&dlg);
            dlg.SetEnterOnFound(m_options.mainScreens);
            dlg.Display().ShowUpper(m_options.screens[0]);
            dlg.Display().ShowLower(m_options.screens[1]);
            dlg.Display().SetBandMode(m_options.screens[2]);
            // A width of 0 means no size was asked for, and the height is then ignored.
            if (m_options.width != 0)
                dlg.resize(m_options.width, m_options.height);
            dlg.SetFullScreen(m_options.fullScreen);
            // Declared after the dialog and so destroyed before it: no signal can call RequestExit
            // on a window that is gone.
            CStopSignals stopSignals([&dlg] { dlg.RequestExit(); });
            // Seconds become milliseconds, 3 giving 3000. With the dialog as context, the timer
            // dies with it.
            if (m_options.quitAfter > 0)
                QTimer::singleShot(static_cast<int>(m_options.quitAfter * 1000), &dlg, [&dlg] { dlg.RequestExit(); });
            dlg.exec();
            // Composed after the loop ends, so the picture is of the last state. A failed write is
            // only printed and leaves the exit code alone.
            if (!m_options.snapshot.empty() && !resources->Compose().save(QString::fromStdString(m_options.snapshot)))
                std::fprintf(stderr, "dravona: cannot write %s\n", m_options.snapshot.c_str());
            qtUi.SetParent(nullptr);
            m_exitCode = dlg.ExitCode();
        }
    }
    // Whatever way the window ended, no worker outlives this function.
    workers.quitOnHome();
    // Reached without a replay too, when the feeder was never started.
    feeder.Stop();
    // The GPS interface holds a plain pointer, so it lets go before the recorder is finished and
    // later freed.
    globals.gps.SetRecorder(nullptr);
    if (recorder)
        recorder->Finish();
    if (journal)
        journal->Finish();
    // A run that ended with an error leaves the saved settings as they were.
    if (m_exitCode == 0)
        SaveSettingsAtExit(globals.settings, clock, ui);
    return false;
}
