// Writes the seed corpora of the harnesses, every file made by the program's
// own writers or cut from the demo drive: usage fuzz_make_seeds DEMO.nmea OUT.
// OUT/<harness>/ receives a few small files each.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "FuzzSupport.h"
#include "alarms/AlarmFile.h"
#include "alarms/AlarmList.h"
#include "settings/ColourFile.h"
#include "settings/ColourSet.h"
#include "settings/ConfigFile.h"
#include "settings/Settings.h"
#include "gps/GpsInterface.h"
#include "motion/CarSetup.h"
#include "gps/ReceiverRecorder.h"
#include "logbook/DriveLog.h"
#include "logbook/TripMeters.h"
#include "navigation/DriveJournal.h"
#include "navigation/TrakLine.h"
#include "navigation/Gpx.h"
#include "navigation/RouteList.h"
#include "navigation/TrakStore.h"
#include "navigation/WaypointList.h"
#include "platform/FileIo.h"
#include "platform/posix/FileRegistry.h"
#include "platform/posix/TermiosSerial.h"
#include "support/FakeSerialPort.h"

namespace {

// Builds starting inputs for the harnesses from one recorded drive and from objects filled in by
// hand. main reads the demo and hands bytes to Put, which writes them below g_out; that global
// must be set before the first call of Put or Folder, as both build their paths from it. Lines
// cuts raw stretches for the stream harnesses, while FillTrack parses fixes into a track,
// waypoints and a route for the file harnesses. Files made by the savers go through a scratch
// folder, are read back as bytes and are removed at the end.
std::string g_out;

// mkdir makes one level at a time, so g_out comes first and its own parent must already exist. The
// results are ignored because on later calls the folders are already there.
std::string Folder(const char* harness)
{
    const std::string folder = g_out + "/" + harness;
    ::mkdir(g_out.c_str(), 0755);
    ::mkdir(folder.c_str(), 0755);
    return folder;
}

// A failed write is reported and the run goes on to the remaining seeds.
void Put(const char* harness, const char* name, const std::string& bytes)
{
    if (!platform::WriteFileAtomically(Folder(harness) + "/" + name, bytes))
        std::fprintf(stderr, "cannot write %s/%s\n", harness, name);
}

// count lines of the demo after its first skip lines.
std::string Lines(const std::string& demo, std::size_t skip, int count)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < skip && start != std::string::npos; ++i)
        start = demo.find('\n', start) + 1;
    std::size_t end = start;
    // Each step moves end just past a line feed, so line ends stay in the result; a last line
    // without one runs to the end of the text.
    for (int i = 0; i < count && end < demo.size(); ++i) {
        end = demo.find('\n', end);
        end = end == std::string::npos ? demo.size() : end + 1;
    }
    return demo.substr(start, end - start);
}

// A GPS interface without a port, for sentences handed to its parser.
struct DemoGps {
    CColourSet day;
    CColourSet night;
    CSettings settings{day, night};
    testsupport::FakeSerialOpener ports;
    platform::WindowTable windows;
    CGpsInterface gps{ports, settings, windows};
};

// The demo's RMC fixes through the parser into a track, as the display records them.
void FillTrack(const std::string& demo, CTrakStore& trak, CWaypointList& waypoints, CRouteList& route)
{
    DemoGps demoGps;
    CGpsInterface& gps = demoGps.gps;
    std::size_t start = 0;
    int fixes = 0;
    while (start < demo.size() && fixes < 40) {
        std::size_t end = demo.find('\n', start);
        if (end == std::string::npos)
            end = demo.size();
        std::string line = demo.substr(start, end - start);
        start = end + 1;
        if (line.compare(0, 6, "$GPRMC") != 0)
            continue;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Every thirtieth fix of the drive, to spread the points.
        static int seen = 0;
        if (seen++ % 30 != 0)
            continue;
        gps.ParseSentence(line.c_str(), false);
        char lat[12];
        char lon[13];
        char date[9];
        gps.GetLatText(lat);
        gps.GetLonText(lon);
        gps.GetDateText(date);
        trak.AddFix(gps.GetUtcTime(), date, lat, lon, gps.GetSpeedMps(), gps.GetCourse());
        ++fixes;
        TrakPoint newest;
        if (trak.GetNewest(newest) && fixes % 8 == 1) {
            const std::string name = "Stop " + std::to_string(fixes);
            waypoints.AddWaypoint(fixes * 10.0, newest.lat, newest.lon, name, "S" + std::to_string(fixes));
            route.AppendPoint(newest.lat, newest.lon, name);
        }
    }
}

// The points of a drive, oldest first, into a drive journal, copied from the
// disk before the drive ends (when it would become a ".trk").
std::string JournalOf(const std::vector<TrakPoint>& drive, const std::string& folder)
{
    DriveJournalOptions options;
    options.syncPeriod = std::chrono::milliseconds(0);
    CDriveJournal journal(folder, options);
    for (std::size_t i = 0; i < drive.size(); ++i) {
        journal.Append(drive[i]);
        if (i % 3 == 0)
            journal.SetAltitude(drive[i].time, 18.0 + static_cast<double>(i));
    }
    std::string text;
    for (int tries = 0; tries < 300; ++tries) {
        text = platform::ReadFileBytes(journal.JournalPath(), 1 << 20).value_or("");
        if (fuzz::JournalPointLines(text) == drive.size())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::string trak = journal.Finish();
    std::remove(trak.c_str());
    return text;
}

// A drive in the journal harness's operations: 0, then the step of the time
// in tenths of a second, latitude and longitude in 1/32768 of their half
// ranges, speed, course, altitude (-32768 none) and the date as a byte (0
// none, 255 the text follows); 2 waits for the writer; the altitude of the
// newest point is 3 and the altitude.
std::string JournalOperations(const std::vector<TrakPoint>& drive)
{
    constexpr double kPi = 3.14159265358979323846;
    std::string ops(1, '\x01');  // a writer that writes at once
    auto put16 = [&ops](long value) {
        const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(value, -32768L, 32767L)));
        ops += static_cast<char>(v & 0xff);
        ops += static_cast<char>(v >> 8);
    };
    for (std::size_t i = 0; i < drive.size(); ++i) {
        const TrakPoint& p = drive[i];
        ops += '\0';
        ops += static_cast<char>(i == 0 ? 0 : 10);
        put16(std::lround(p.lat / (kPi / 2) * 32768.0));
        put16(std::lround(p.lon / kPi * 32768.0));
        ops += static_cast<char>(std::clamp(std::lround(p.speed / 0.37), 0L, 255L));
        ops += static_cast<char>(std::clamp(std::lround(p.course / (360.0 / 256)), 0L, 255L));
        put16(-32768L);  // no altitude yet
        if (i == 0) {  // the fix's own date text
            ops += '\xff';
            ops.append(p.date, sizeof p.date - 1);
        } else {
            ops += static_cast<char>(i + 1);
        }
        if (i % 4 == 1) {
            ops += '\x02';  // the writer takes the point first
            ops += '\x03';
            put16(72 + static_cast<long>(i));
        }
    }
    return ops;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_make_seeds DEMO.nmea OUT\n");
        return 2;
    }
    const std::string demo = platform::ReadFileBytes(argv[1], 1 << 20).value_or("");
    if (demo.empty()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    g_out = argv[2];

    // Parser: a choice byte, then a stretch of the drive.
    Put("parser", "start", std::string(1, '\x01') + Lines(demo, 0, 12));
    Put("parser", "middle-paused", std::string(1, '\x95') + Lines(demo, 4000, 10));
    Put("parser", "no-line-ends", std::string(1, '\x33') + Lines(demo, 20, 6).substr(3, 300));

    // Configuration: the defaults and a changed set with paths.
    CColourSet day;
    CColourSet night;
    CSettings settings(day, night);
    std::strcpy(settings.m_configPath, "/home/driver/.local/share/dravona/Data/Dravona.conf");
    const std::string defaults = ConfigFile::Write(settings, platform::DateTime{2026, 6, 15, 8, 30, 0});
    Put("config_file", "defaults", defaults);
    settings.SetUnits(0);
    settings.m_colourMode = 1;
    settings.m_cycleOn = 1;
    settings.m_cycleSeconds = 12;
    settings.m_upperScreens[1] = 0;
    std::strcpy(settings.m_lastTrakFile, "/home/driver/trips/monday.trk");
    std::strcpy(settings.m_lastAlarmFile, "/home/driver/alarms.alm");
    const std::string changed = ConfigFile::Write(settings, platform::DateTime{2026, 6, 15, 9, 0, 0});
    Put("config_file", "kph-cycling-paths", changed);

    // Display: configuration, NUL, drive, NUL, taps and keys.
    const std::string taps("\x00\x78\x64\x00\xf0\xe0\x01\x02\x00\x02\x00\x00\x03\x00\x00\x00\x10\xf8", 18);
    Put("display", "defaults-start", defaults + '\0' + Lines(demo, 0, 40) + '\0' + taps);
    Put("display", "kph-moving", changed + '\0' + Lines(demo, 3000, 60) + '\0' + taps.substr(0, 9));

    // Files.
    CTrakStore trak;
    CWaypointList waypoints;
    CRouteList route;
    FillTrack(demo, trak, waypoints, route);
    const std::string scratch = Folder("scratch");
    if (trak.Save(scratch + "/t.trk"))
        Put("trak_file", "drive", platform::ReadFileBytes(scratch + "/t.trk", 1 << 20).value_or(""));
    if (waypoints.Save(scratch + "/w.wpt"))
        Put("waypoint_file", "stops", platform::ReadFileBytes(scratch + "/w.wpt", 1 << 20).value_or(""));
    if (route.Save(scratch + "/r.rte"))
        Put("route_file", "stops", platform::ReadFileBytes(scratch + "/r.rte", 1 << 20).value_or(""));

    // GPX: all three kinds (the newest points only, to stay within the
    // harness's input length), waypoints alone, and the same as GPX 1.0.
    std::vector<TrakPoint> points = TrakPointsOf(trak);
    points.resize(std::min<std::size_t>(points.size(), 12));
    GpxExport all;
    all.track = &points;
    all.waypoints = &waypoints;
    all.route = &route;
    Put("gpx_file", "drive-stops-route", WriteGpxText(all));
    GpxExport stops;
    stops.waypoints = &waypoints;
    std::string older = WriteGpxText(stops);
    Put("gpx_file", "stops", older);
    const std::string gpx11 = kGpx11Namespace;
    older.replace(older.find(gpx11), gpx11.size(), kGpx10Namespace);
    older.replace(older.find("version=\"1.1\""), 13, "version=\"1.0\"");
    Put("gpx_file", "stops-1.0", older);
    // The same through the program's own files and back.
    Put("gpx_roundtrip", "drive-stops-route", WriteGpxText(all));
    Put("gpx_roundtrip", "stops-1.0", older);
    GpxExport track;
    track.track = &points;
    Put("gpx_roundtrip", "track", WriteGpxText(track));

    // Journal: what an earlier drive left when it was cut short, then a drive
    // of the program's writer (which waits before it writes) or of one that
    // writes at once.
    std::vector<TrakPoint> drive = TrakPointsOf(trak);
    std::reverse(drive.begin(), drive.end());
    drive.resize(std::min<std::size_t>(drive.size(), 16));
    const std::string journal = JournalOf(drive, scratch + "/Traks");
    ::rmdir((scratch + "/Traks").c_str());
    const std::vector<TrakPoint> shortDrive(drive.begin(), drive.begin() + std::min<std::size_t>(drive.size(), 5));
    Put("journal", "left-over-then-drive", journal + '\0' + JournalOperations(drive));
    std::string waiting = JournalOperations(shortDrive);
    waiting[0] = '\0';
    Put("journal", "cut-tail-then-waiting-writer", journal.substr(0, journal.size() * 2 / 3) + '\0' + waiting);
    Put("journal", "nothing-left", '\0' + JournalOperations(shortDrive));

    // Replay: what the receiver recorder keeps of the drive, and a log saved
    // with LF line ends that stops inside a sentence.
    {
        RecordingOptions options;
        options.syncPeriod = std::chrono::milliseconds(0);
        CReceiverRecorder recorder(scratch + "/Logs", 1781512200, options);
        const std::string start = Lines(demo, 0, 24);
        recorder.Take(start.data(), start.size());
        recorder.Finish();
        Put("replay_file", "recorded-start", platform::ReadFileBytes(recorder.FilePath(), 1 << 20).value_or(""));
        std::remove(recorder.FilePath().c_str());
        ::rmdir((scratch + "/Logs").c_str());
    }
    std::string lfOnly = Lines(demo, 3000, 13);
    lfOnly.erase(std::remove(lfOnly.begin(), lfOnly.end(), '\r'), lfOnly.end());
    Put("replay_file", "lf-cut", lfOnly.substr(0, lfOnly.size() - 20));

    // Command line: the trip computer's options, and the sun command at the
    // demo's first fix as the receiver's store writes its texts.
    const std::string options[] = {"--scale", "2", "--geometry", "800x480", "--fullscreen", "--main-screens", "--replay",
                                   "demo/demo-drive.nmea", "--rate", "10", "--port", "3", "--quit-after", "90",
                                   "--snapshot", "end.png", "--screens", "2,3,1"};
    std::string line;
    for (const std::string& option : options)
        line += (line.empty() ? "" : std::string(1, '\0')) + option;
    Put("command_line", "all-options", line);
    {
        DemoGps demoGps;
        const std::string rmc = Lines(demo, 4, 1);
        demoGps.gps.ParseSentence(rmc.substr(0, rmc.find('\r')).c_str(), false);
        char date[9];
        char time[9];
        char lat[12];
        char lon[13];
        demoGps.gps.GetDateText(date);
        demoGps.gps.GetTimeText(time);
        demoGps.gps.GetLatText(lat);
        demoGps.gps.GetLonText(lon);
        Put("command_line", "sun-at-first-fix",
            std::string("sun") + '\0' + "--date" + '\0' + date + '\0' + "--time" + '\0' + time + '\0' + "--lat" +
                '\0' + lat + '\0' + "--lon" + '\0' + lon);
    }

    // Logbook: a drive as the program keeps it (as much as the harness's
    // input length holds), and the index and meters written for it.
    {
        const std::string folder = Folder("scratch/Traks");
        std::string text;
        const std::vector<TrakPoint> kept = TrakPointsOf(trak);
        for (std::size_t i = 0; i < kept.size() && text.size() < 6000; ++i)
            AppendTrakLine(text, kept[i]);
        Put("logbook", "drive", text);
        platform::WriteFileAtomically(folder + "/2026-06-15_083000.trk", text);
        const std::string index = scratch + "/Trips.index";
        const logbook::DriveListing listing = logbook::ListDrives(folder, index);
        Put("logbook", "index", platform::ReadFileBytes(index, 1 << 20).value_or(""));
        logbook::CTripMeters meters;
        meters.CountEnded(listing, false);
        meters.Reset(logbook::Meter::B, listing, 1781512200);
        Put("logbook", "meters", meters.Text());
        std::remove((folder + "/2026-06-15_083000.trk").c_str());
        std::remove(index.c_str());
        ::rmdir(folder.c_str());
    }

    // Network sources: the two kinds as the GPS Setup window stores them.
    Put("source_path", "tcp", "tcp://192.168.4.1:10110");
    Put("source_path", "gpsd", "gpsd://localhost");
    Put("source_path", "gpsd-v6", "gpsd://[::1]:2947/");

    CAlarmList alarms;
    AlarmEntry wake;
    std::strcpy(wake.timeText, "07:30");
    std::strcpy(wake.soundFile, "/usr/share/sounds/alarm.wav");
    alarms.Add(wake);
    AlarmEntry near;
    near.type = kAlarmProximity;
    near.latitude = 0.9111;
    near.longitude = 0.0021;
    near.radius = 150.0;
    alarms.Add(near);
    AlarmEntry fast;
    fast.type = kAlarmSpeed;
    fast.value = 31.3;
    std::strcpy(fast.soundFile, "/home/driver/slow down.wav");
    alarms.Add(fast);
    if (SaveAlarmFile(scratch + "/a.alm", alarms))
        Put("alarm_file", "three", platform::ReadFileBytes(scratch + "/a.alm", 1 << 20).value_or(""));

    const CarSetupFigures figures = {6500, 6500, 6500, 6500, 6000, 6000, 150, 125, 100, 75, 50, 30,
                                     1,    1,    1,    1,    1,    0,    5800, 4200};
    if (WriteCarSetupFile(scratch + "/c.set", figures))
        Put("car_setup_file", "five-gears", platform::ReadFileBytes(scratch + "/c.set", 1 << 20).value_or(""));

    CColourSet dayColours;
    CColourSet nightColours;
    nightColours.SetColour(CColourSet::Text, 0x0000C0);
    if (SaveColours((scratch + "/c.clr").c_str(), dayColours, nightColours))
        Put("colour_file", "red-night-text", platform::ReadFileBytes(scratch + "/c.clr", 1 << 20).value_or(""));

    {
        platform::FileRegistry registry(scratch + "/registry");
        registry.BeginChanges();
        registry.SetText(platform::RegistryRoot::LocalMachine, kMachineKey, "InstallDir",
                         "/home/driver/.local/share/dravona");
        registry.SetText(platform::RegistryRoot::CurrentUser, kUserKey, "Version", "0.1");
        registry.SetText(platform::RegistryRoot::CurrentUser, kUserKey, "Date", "15/06/26");
        registry.SetText(platform::RegistryRoot::CurrentUser, kUserKey, "Port", "COM3");
        registry.SetNumber(platform::RegistryRoot::CurrentUser, kUserKey, "Baud", 4800);
        registry.SetText(platform::RegistryRoot::CurrentUser, kUserKey, "TX", "OFF");
        registry.CommitChanges();
    }
    const std::string installed = platform::ReadFileBytes(scratch + "/registry", 1 << 20).value_or("");
    Put("registry_file", "installed", installed);

    // Settings at start: the registry, a zero byte, the configuration file.
    Put("settings_registry", "installed-defaults", installed + '\0' + defaults);
    Put("settings_registry", "installed-kph-cycling", installed + '\0' + changed);
    {
        platform::FileRegistry registry(scratch + "/registry");
        registry.BeginChanges();
        registry.SetText(platform::RegistryRoot::CurrentUser, kUserKey, kTalkersValue, kTalkersGps);
        registry.SetText(platform::RegistryRoot::CurrentUser, kUserKey, "TX", "ON");
        registry.SetText(platform::RegistryRoot::CurrentUser, kUserKey, "Port", "COM9");
        registry.SetNumber(platform::RegistryRoot::CurrentUser, kUserKey, "Baud", 460800);
        registry.SetText(platform::RegistryRoot::CurrentUser, platform::kPortsKey, "COM1", "gpsd://localhost");
        registry.CommitChanges();
    }
    Put("settings_registry", "gps-only-out-of-range-no-config",
        platform::ReadFileBytes(scratch + "/registry", 1 << 20).value_or(""));
    for (const char* name : {"t.trk", "w.wpt", "r.rte", "a.alm", "c.set", "c.clr", "registry"})
        std::remove((scratch + "/" + name).c_str());
    ::rmdir(scratch.c_str());
    return 0;
}
