/*
 * Lists the kept drives as a table or CSV, plots one drive, or resets a trip meter. RunTrips reads
 * the options, finds the drives folder and units through the registry, and either hands over to
 * Plot or lists the folder. From that listing it first brings the trip meters up to date and saves
 * them if they changed, then picks the drives within the dates and prints them. Distances and
 * speeds stay in metres and metres per second until they are printed, where the factors in Units
 * convert them.
 */
#include "app/cli/Trips.h"
#include "app/cli/OffscreenApp.h"

#include <QGuiApplication>
#include <QImage>
#include <QBuffer>

#include <algorithm>
#include <cinttypes>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "settings/ColourSet.h"
#include "settings/Settings.h"
#include "logbook/DriveLog.h"
#include "logbook/DrivePlot.h"
#include "logbook/TripMeters.h"
#include "logbook/TripText.h"
#include "logbook/ui/PlotPainter.h"
#include "platform/FileIo.h"
#include "navigation/DriveFolder.h"
#include "navigation/DriveKeeping.h"
#include "platform/posix/FileRegistry.h"

namespace cli {

namespace {

// Shared by bad options and by failures to read or write, so a caller can't tell them apart by
// status.
constexpr int kFailureStatus = 2;

const char kUsage[] =
    "Usage: dravona trips [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--csv] [--folder DIR]\n"
    "       dravona trips --plot DRIVE --out F.png|F.svg [--size WxH] [--folder DIR]\n"
    "       dravona trips --reset A|B\n"
    "\n"
    "Lists the kept drives (InstallDir/Traks, the drive under way included),\n"
    "newest first, with their start and end, distance, time, moving time,\n"
    "average moving speed, top speed, altitude gained and lost, and totals,\n"
    "in the units the Displays window sets. --from and --to keep the drives\n"
    "that start on those local dates or between them. --csv writes the same\n"
    "as comma-separated values with a header row, for a spreadsheet.\n"
    "--folder lists another folder of drives (nothing is cached for it).\n"
    "--plot draws one drive (a file name of the folder, or a path): its shape\n"
    "on a plain background, and its speed and altitude against time, in a\n"
    "picture of 960 x 600 pixels or the --size given.\n"
    "\n"
    "The table ends with the odometer and the trip meters A and B: distance\n"
    "and moving time since each was last reset (--reset), kept in\n"
    "InstallDir/Data/Trips.meters; pruning old drives never lowers them.\n"
    "\n"
    "Summaries are kept in InstallDir/Data/Trips.index and worked out again\n"
    "for a drive whose file changed; listing never changes the drives.\n";


// A null pointer means the option was not given. The others point straight into argv and own
// nothing.
struct Options {
    const char* from = nullptr;
    const char* to = nullptr;
    const char* folder = nullptr;
    const char* plot = nullptr;
    const char* out = nullptr;
    const char* reset = nullptr;
    const char* size = nullptr;
    bool csv = false;
};

int Fail(const std::string& message)
{
    std::fprintf(stderr, "dravona trips: %s\n", message.c_str());
    return kFailureStatus;
}

// For mistakes in the command line: unlike Fail it prints the usage text after the problem.
int Usage(const std::string& problem)
{
    std::fprintf(stderr, "dravona trips: %s\n\n%s", problem.c_str(), kUsage);
    return kFailureStatus;
}

// The length of 10 forces both leading zeros, which the comparison of dates as text in RunTrips
// relies on. The day is checked against 31 in any month, so 2024-02-31 passes and simply acts as a
// bound after the last of February.
bool IsDate(const char* text)
{
    int y = 0, m = 0, d = 0;
    char end = 0;
    return std::strlen(text) == 10 && std::sscanf(text, "%4d-%2d-%2d%c", &y, &m, &d, &end) == 3 && m >= 1 &&
           m <= 12 && d >= 1 && d <= 31;
}

// Reads the options first and then checks which of them go together, so their order on the line
// does not matter. On failure problem holds the text for Usage.
bool ReadOptions(int argc, char** argv, Options& options, std::string& problem)
{
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // Picks the field that the option fills, so the checks for a missing and for a repeated
        // value are written once for all of them.
        const char** slot = std::strcmp(a, "--from") == 0     ? &options.from
                            : std::strcmp(a, "--to") == 0     ? &options.to
                            : std::strcmp(a, "--folder") == 0 ? &options.folder
                            : std::strcmp(a, "--plot") == 0   ? &options.plot
                            : std::strcmp(a, "--out") == 0    ? &options.out
                            : std::strcmp(a, "--reset") == 0  ? &options.reset
                            : std::strcmp(a, "--size") == 0   ? &options.size
                                                              : nullptr;
        if (std::strcmp(a, "--csv") == 0) {
            options.csv = true;
        } else if (slot != nullptr) {
            if (i + 1 >= argc || *slot != nullptr) {
                problem = std::string(a) + " needs one value, given once";
                return false;
            }
            *slot = argv[++i];
            // Comparing the slot's address tells which option this is without comparing its name
            // again.
            if ((slot == &options.from || slot == &options.to) && !IsDate(*slot)) {
                problem = std::string(a) + " takes a date as YYYY-MM-DD, not \"" + *slot + "\"";
                return false;
            }
        } else {
            problem = std::string("unknown option \"") + a + "\"";
            return false;
        }
    }
    // An argc of 3 is the command, --reset and its letter, so any further option is refused.
    if (options.reset != nullptr &&
        ((std::strcmp(options.reset, "A") != 0 && std::strcmp(options.reset, "B") != 0) || argc != 3)) {
        problem = "--reset takes A or B, and nothing else";
        return false;
    }
    if (options.size != nullptr && options.plot == nullptr) {
        problem = "--size goes with --plot";
        return false;
    }
    // True when exactly one of the two was given.
    if ((options.plot == nullptr) != (options.out == nullptr)) {
        problem = "--plot and --out go together";
        return false;
    }
    if (options.plot != nullptr && (options.csv || options.from != nullptr || options.to != nullptr)) {
        problem = "--plot draws one drive; it takes no --csv, --from or --to";
        return false;
    }
    return true;
}

// The installation's drives folder and the units, from the registry and the
// configuration as the trip computer reads them.
bool ReadInstallation(std::string& installDir, logbook::Units& units, std::string& problem)
{
    // Returns false only when no installation folder can be found. Settings that don't load are
    // not an error: units then keeps what the caller passed in.
    const std::string path = platform::FileRegistry::DefaultPath();
    if (path.empty()) {
        problem = "cannot place the registry: set HOME or DRAVONA_REGISTRY";
        return false;
    }
    platform::FileRegistry registry(path);
    const auto dir = registry.QueryText(platform::RegistryRoot::LocalMachine, kMachineKey, "InstallDir");
    if (!dir || dir->empty()) {
        problem = "no installation is registered in " + path + " (dravona --register makes one)";
        return false;
    }
    // Set before the settings are tried, so the folder is known even when the units are not.
    installDir = *dir;
    // The settings object is built on these two colour sets, so they are declared first and
    // outlive it.
    CColourSet day;
    CColourSet night;
    CSettings settings(day, night);
    if (settings.Load(registry) == CSettings::LoadResult::Loaded)
        units = logbook::UnitsOf(settings);
    return true;
}




std::string Fixed(double value, int decimals)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Degrees(double radians)
{
    // The factor is 180 divided by pi. Six decimals are about 0.1 m of latitude; 0.5 radians
    // prints as 28.647890.
    return Fixed(radians * 57.29577951308232, 6);
}

// Quoted only where a spreadsheet needs it.
std::string CsvField(const std::string& text)
{
    // Commas, quotes and line breaks are what would split or end a field. The text a,"b" comes out
    // as "a,""b""", with each inner quote doubled.
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

// Running sums for the last line of the table, in metres and seconds; maxSpeed is the highest of
// the drives, not a sum.
struct Totals {
    int drives = 0;
    double distance = 0.0, duration = 0.0, moving = 0.0, maxSpeed = 0.0, climb = 0.0, descent = 0.0;
    void Add(const logbook::DriveSummary& s)
    {
        ++drives;
        distance += s.distanceMetres;
        duration += s.DurationSeconds();
        moving += s.movingSeconds;
        maxSpeed = std::max(maxSpeed, s.maxSpeedMps);
        climb += s.climbMetres;
        descent += s.descentMetres;
    }
};

// Writes one header row, with the unit names in the column titles, and one row per drive. The
// fields below must keep the order of the header, as nothing else ties them together.
void PrintCsv(const std::vector<const logbook::DriveEntry*>& drives, const logbook::Units& u)
{
    std::printf("drive,start_local,end_local,start_utc,end_utc,start_lat,start_lon,end_lat,end_lon,"
                "distance_%s,duration_s,moving_s,stopped_s,average_moving_%s,max_%s,climb_%s,descent_%s,"
                "points,problem\n",
                u.distance.c_str(), u.speed.c_str(), u.speed.c_str(), u.altitude.c_str(), u.altitude.c_str());
    for (const logbook::DriveEntry* d : drives) {
        const logbook::DriveSummary& s = d->summary;
        std::string row = CsvField(d->name) + ",";
        // A drive without points keeps its name, a count of 0 and its problem; the columns between
        // are left blank so the row still lines up with the header.
        if (s.Empty()) {
            row += ",,,,,,,,,,,,,,,,0,";
        } else {
            // Each field brings its own comma after it, so the problem text can follow directly as
            // the last column.
            for (const std::string& f :
                 {logbook::LocalTimeText(s.startUtc, "%Y-%m-%d %H:%M:%S"), logbook::LocalTimeText(s.endUtc, "%Y-%m-%d %H:%M:%S"),
                  logbook::UtcTimeText(s.startUtc), logbook::UtcTimeText(s.endUtc), Degrees(s.startLat), Degrees(s.startLon), Degrees(s.endLat),
                  Degrees(s.endLon), Fixed(s.distanceMetres * u.distFactor, 3), Fixed(s.DurationSeconds(), 0),
                  Fixed(s.movingSeconds, 0), Fixed(s.StoppedSeconds(), 0), Fixed(s.AverageMovingMps() * u.speedFactor, 1),
                  Fixed(s.maxSpeedMps * u.speedFactor, 1), Fixed(s.climbMetres * u.altitudeFactor, 0),
                  Fixed(s.descentMetres * u.altitudeFactor, 0), std::to_string(s.points)})
                row += f + ",";
        }
        row += CsvField(d->Problem());
        std::printf("%s\n", row.c_str());
    }
}

// Prints the drives in the order given and then a line of totals. The widths in the header, in
// both row formats and in the totals line have to be changed together.
void PrintTable(const std::vector<const logbook::DriveEntry*>& drives, const logbook::Units& u)
{
    const std::string speedHead = "Avg " + u.speed;
    std::printf("%-16s  %-5s  %9s  %8s  %8s  %8s  %8s  %6s  %6s  %6s  %s\n", "Start", "End", u.distance.c_str(),
                "Time", "Moving", speedHead.c_str(), ("Max " + u.speed).c_str(), ("Up " + u.altitude).c_str(),
                ("Dn " + u.altitude).c_str(), "Points", "Note");
    Totals totals;
    for (const logbook::DriveEntry* d : drives) {
        const logbook::DriveSummary& s = d->summary;
        // Both remarks can apply at once and are then joined, as "under way; " followed by the
        // problem.
        std::string note = d->underWay ? "under way" : "";
        const std::string problem = d->Problem();
        if (!problem.empty())
            note += (note.empty() ? "" : "; ") + problem;
        // Without a start time there is nothing to tell the drive by, so its file name goes into
        // the note. It is skipped before Add and so is not part of the drive count either.
        if (s.Empty()) {
            std::printf("%-16s  %-5s  %9s  %8s  %8s  %8s  %8s  %6s  %6s  %6d  %s (%s)\n", "-", "-", "-", "-", "-", "-",
                        "-", "-", "-", 0, note.c_str(), d->name.c_str());
            continue;
        }
        totals.Add(s);
        std::printf("%-16s  %-5s  %9.1f  %8s  %8s  %8.0f  %8.0f  %6.0f  %6.0f  %6d  %s\n",
                    logbook::LocalTimeText(s.startUtc, "%Y-%m-%d %H:%M").c_str(), logbook::LocalTimeText(s.endUtc, "%H:%M").c_str(),
                    s.distanceMetres * u.distFactor, logbook::ClockText(s.DurationSeconds()).c_str(), logbook::ClockText(s.movingSeconds).c_str(),
                    s.AverageMovingMps() * u.speedFactor, s.maxSpeedMps * u.speedFactor, s.climbMetres * u.altitudeFactor,
                    s.descentMetres * u.altitudeFactor, s.points, note.c_str());
    }
    // Total distance over total moving time, not the mean of the averages: 100 km in 1 h and 10 km
    // in half an hour give 73 km/h, where the mean would be 60. No moving time gives 0 instead of
    // a division by zero.
    const double average = totals.moving > 0.0 ? totals.distance / totals.moving : 0.0;
    const std::string label = "Total, " + std::to_string(totals.drives) + (totals.drives == 1 ? " drive" : " drives");
    // The label's 23 characters cover the Start and End columns: 16, two spaces and 5.
    std::printf("%-23s  %9.1f  %8s  %8s  %8.0f  %8.0f  %6.0f  %6.0f\n", label.c_str(), totals.distance * u.distFactor,
                logbook::ClockText(totals.duration).c_str(), logbook::ClockText(totals.moving).c_str(), average * u.speedFactor,
                totals.maxSpeed * u.speedFactor, totals.climb * u.altitudeFactor, totals.descent * u.altitudeFactor);
}

// Reads each meter against the listing, which must be the full one and not the drives picked by
// date, since the meters don't depend on --from or --to.
void PrintMeters(const logbook::CTripMeters& meters, const logbook::DriveListing& listing, const logbook::Units& u)
{
    struct Row {
        const char* name;
        logbook::Meter meter;
    };
    std::printf("\n");
    for (const Row& r : {Row{"Odometer", logbook::Meter::Odometer}, Row{"Trip A", logbook::Meter::A},
                         Row{"Trip B", logbook::Meter::B}}) {
        const logbook::MeterReading m = meters.Read(r.meter, listing);
        std::string since;
        // The odometer can't be reset and gets no remark. For A and B a reset time of 0 means that
        // no reset has been made.
        if (r.meter != logbook::Meter::Odometer)
            since = m.resetUtc > 0 ? "  since " + logbook::LocalTimeText(m.resetUtc, "%Y-%m-%d %H:%M") : "  never reset";
        std::printf("%-9s %10.1f %s  moving %s%s\n", r.name, m.metres * u.distFactor, u.distance.c_str(),
                    logbook::ClockText(m.movingSeconds).c_str(), since.c_str());
    }
}

bool EndsWith(const std::string& text, const char* end)
{
    const std::string_view e(end);
    // The length is tested first, because the unsigned subtraction would wrap around for a text
    // shorter than the ending. Case counts, so "F.PNG" does not end with ".png".
    return text.size() >= e.size() && text.compare(text.size() - e.size(), e.size(), e) == 0;
}


bool WritePng(const logbook::PlotPicture& pic, const std::string& path)
{
    // Started only on the PNG path; an SVG is made as text and needs no Qt application.
    const OffscreenApp<QGuiApplication> app;
    const QImage image = PaintPlot(pic);
    // Atomically, as every file the program writes.
    QByteArray bytes;
    {
        // The inner block ends the buffer's life before bytes is read below.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            return false;
    }
    return platform::WriteFileAtomically(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// Reads one drive, builds the picture from its points and writes it as SVG or PNG, by the ending
// of the output name. Problems found in the drive's data are told on stderr but don't stop the
// plot.
int Plot(const Options& options, const std::string& folder, const logbook::Units& units)
{
    const std::string drive = options.plot;
    // A name without a slash is looked for in the folder, anything with one is used as a path:
    // "a.trk" is taken from the folder, "./a.trk" from the current directory.
    const std::string path = drive.find('/') == std::string::npos ? folder + "/" + drive : drive;
    const std::string out = options.out;
    const bool svg = EndsWith(out, ".svg");
    // Tested before the drive is read, so a wrong ending costs no work.
    if (!svg && !EndsWith(out, ".png"))
        return Usage("--out names a .png or a .svg file");
    // 256 shifted left by 20 bits is 268435456 bytes, or 256 MiB.
    constexpr std::size_t kMaxDriveBytes = std::size_t{256} << 20;
    const auto bytes = platform::ReadFileBytes(path, kMaxDriveBytes);
    if (!bytes)
        return Fail("cannot read " + path);
    // Filled in only by ReadDrivePoints; for a journal it stays 0.
    int unreadable = 0;
    std::vector<TrakPoint> points;
    if (EndsWith(path, kJournalExtension))
        points = ReadJournalText(*bytes).points;
    else
        points = logbook::ReadDrivePoints(*bytes, unreadable);
    const logbook::DriveSummary s = logbook::SummarisePoints(points);
    // Without a slash find_last_of gives npos, and adding 1 wraps that to 0, so the whole name is
    // kept. This title remains only for a drive with no points.
    std::string title = drive.substr(drive.find_last_of('/') + 1);
    if (!s.Empty()) {
        title = logbook::LocalTimeText(s.startUtc, "%Y-%m-%d %H:%M") + " - " + logbook::LocalTimeText(s.endUtc, "%H:%M") + ", " +
                Fixed(s.distanceMetres * units.distFactor, 1) + " " + units.distance + ", top " +
                Fixed(s.maxSpeedMps * units.speedFactor, 0) + " " + units.speed;
    }
    int width = 960, height = 600;
    if (options.size != nullptr) {
        char end = 0;
        // Exactly two conversions are wanted: a character after the height makes it three. The
        // sizes are read straight over the defaults, which does no harm because a bad size returns
        // before they are used.
        if (std::sscanf(options.size, "%dx%d%c", &width, &height, &end) != 2 || width < 120 || height < 120 ||
            width > 8192 || height > 8192)
            return Usage("--size takes WxH, each 120 to 8192 pixels");
    }
    const logbook::PlotPicture picture = logbook::PlotDrive(points, units, title, width, height);
    const bool written = svg ? platform::WriteFileAtomically(out, logbook::PlotSvg(picture)) : WritePng(picture, out);
    if (!written)
        return Fail("cannot write " + out);
    // An entry made up only to have Problem word the remark, so the plot and the listing describe
    // a damaged drive alike.
    logbook::DriveEntry told;
    told.summary = s;
    told.summary.unreadable = unreadable;
    if (const std::string problem = told.Problem(); !problem.empty())
        std::fprintf(stderr, "dravona trips: %s: %s\n", path.c_str(), problem.c_str());
    return 0;
}

}  // namespace

// The order of the steps matters: the options, then the folder and units, then the plot, which
// needs neither listing nor meters, and last the listing with the meters counted before anything
// is printed.
int RunTrips(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("%s", kUsage);
        return 0;
    }
    Options options;
    std::string problem;
    if (!ReadOptions(argc, argv, options, problem))
        return Usage(problem);
    logbook::Units units;
    std::string folder;
    // Stays empty with --folder, which means that no summaries are stored for that folder.
    std::string index;
    std::string installDir;
    if (options.folder != nullptr) {
        folder = options.folder;
        // The units still follow the installation when there is one.
        std::string ignored;
        // The result is ignored on purpose: with no installation the default units serve. When
        // there is one, installDir gets filled here too, although another folder is being listed.
        ReadInstallation(installDir, units, ignored);
    } else {
        if (!ReadInstallation(installDir, units, problem))
            return Fail(problem);
        folder = DriveFolderOf(installDir);
        index = logbook::TripIndexPathOf(installDir);
    }
    if (options.plot != nullptr)
        return Plot(options, folder, units);
    const logbook::DriveListing listing = logbook::ListDrives(folder, index);
    logbook::CTripMeters meters;
    // The test on folder is needed beside the one on installDir, which may be set even with
    // --folder. Without it, drives from a foreign folder would be counted into the installation's
    // meters.
    const std::string metersPath = installDir.empty() || options.folder != nullptr ? "" : logbook::MetersPathOf(installDir);
    if (!metersPath.empty()) {
        // Ends the run when the meters can't be loaded, so the Save below doesn't write over the
        // file.
        if (std::string damaged; !meters.Load(metersPath, damaged))
            return Fail(damaged + " (the trip computer sets it aside at its next start)");
        // Says whether the meters changed, so a plain listing with nothing new to count writes no
        // file.
        bool changed = meters.CountEnded(listing, false);
        if (options.reset != nullptr) {
            // Done after the counting and with the same listing, so the meter is reset from an
            // up-to-date state.
            meters.Reset(options.reset[0] == 'A' ? logbook::Meter::A : logbook::Meter::B, listing, std::time(nullptr));
            changed = true;
        }
        // Saved before the message about the reset, which is therefore printed only once the reset
        // is on disk.
        if (changed && !meters.Save(metersPath))
            return Fail("cannot write " + metersPath);
        if (options.reset != nullptr) {
            std::printf("Trip %s reset\n", options.reset);
            return 0;
        }
    } else if (options.reset != nullptr) {
        return Fail("--reset needs the installation's meters");
    }
    // Points into listing.drives, which is const and lives to the end of the function, so the
    // pointers hold.
    std::vector<const logbook::DriveEntry*> shown;
    for (const logbook::DriveEntry& d : listing.drives) {
        if (options.from != nullptr || options.to != nullptr) {
            // A drive without points has no start date to compare. It is left out when a bound is
            // given and listed otherwise.
            if (d.summary.Empty())
                continue;
            const std::string day = logbook::LocalTimeText(d.summary.startUtc, "%Y-%m-%d");
            // Dates written as YYYY-MM-DD sort as text in the order of time, so comparing strings
            // is enough. Both bounds are included: --from 2024-03-09 --to 2024-03-09 shows the
            // drives that started on that local day.
            if ((options.from != nullptr && day < options.from) || (options.to != nullptr && day > options.to))
                continue;
        }
        shown.push_back(&d);
    }
    if (options.csv)
        PrintCsv(shown, units);
    else
        PrintTable(shown, units);
    // Left out of the CSV, whose rows all have the same columns, and for a foreign folder, which
    // has no meters.
    if (!options.csv && !metersPath.empty())
        PrintMeters(meters, listing, units);
    // Warns only when summaries were worked out and could not be stored. The listing itself is
    // complete, so the status stays 0, and stderr keeps the warning out of a CSV sent to a file.
    if (!index.empty() && listing.summariesWorkedOut > 0 && !listing.indexWritten)
        std::fprintf(stderr, "dravona trips: could not keep the summaries in %s; the next listing reads every drive again\n",
                     index.c_str());
    return 0;
}

}  // namespace cli
