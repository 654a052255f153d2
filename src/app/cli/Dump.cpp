/*
 * Replays a receiver log through the GPS interface and prints what the parser makes of it as JSON
 * lines. RunDump reads the arguments, opens the log, settles which talkers count, and registers an
 * EventPrinter as the window the interface posts to. Each read goes to ProcessChunk, and the
 * events come back through OnPosted, which queries the interface at that moment and prints one
 * line. The talker choice must be made before the printer is built, because the printer keeps its
 * own copy of it.
 */
#include "app/cli/Dump.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "gps/GpsInterface.h"
#include "gps/GpsMessages.h"
#include "platform/SerialPort.h"
#include "platform/WindowHandles.h"
#include "platform/posix/FileRegistry.h"
#include "settings/ColourSet.h"
#include "settings/Settings.h"

namespace cli {

namespace {

// Returned for bad arguments and for a log that cannot be opened or read; failed output gives 1
// instead.
constexpr int kUsageStatus = 2;

const char kUsage[] =
    "Usage: dravona dump [--chunk N] [--talkers gps|all] LOG\n"
    "\n"
    "Feeds the receiver log LOG (a file, or - for standard input) to the NMEA\n"
    "parser in reads of N bytes (1 to 82, default 82), as the GPS worker reads\n"
    "the port, and prints one JSON object per line for each RMC, GGA and GSV\n"
    "event, with the GPS store as it stands then, and a last line\n"
    "{\"event\":\"END\",...} with the counters. CR LF or a bare LF ends a line.\n"
    "\n"
    "--talkers all reads every satellite system (any two-letter talker) and\n"
    "adds each satellite's system letter and \"sats_in_table\"; --talkers gps\n"
    "reads the GP talker alone. Without it the registry's Talkers value\n"
    "decides (GPS or ALL; ALL when it is not set).\n";

// The two texts are printed back to back, so a problem followed by a value has to end in its own
// space. Returning the status lets callers report and leave in one statement.
int UsageError(const char* problem, const char* what)
{
    std::fprintf(stderr, "dravona dump: %s%s\n\n%s", problem, what, kUsage);
    return kUsageStatus;
}

void PrintText(const char* text)
{
    std::putchar('"');
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        // Bytes above 127 are shown as the Latin-1 characters they would be,
        // so a receiver's junk still gives valid UTF-8 JSON.
        if (*p == '"' || *p == '\\')
            std::printf("\\%c", *p);
        else if (*p < 0x20 || *p >= 0x7F)
            std::printf("\\u%04x", *p);
        else
            std::putchar(*p);
    }
    std::putchar('"');
}

// Nine significant digits bring back the very 32-bit float; JSON has no
// infinity or NaN, so those print as null.
void PrintFloat(float value)
{
    if (std::isfinite(value))
        std::printf("%.9g", static_cast<double>(value));
    else
        std::fputs("null", stdout);
}

// Null marks a message that is no sentence event, and OnPosted then prints nothing.
const char* EventName(unsigned id)
{
    switch (id) {
    case WM_GPS_RMC:
        return "RMC";
    case WM_GPS_GGA:
        return "GGA";
    case WM_GPS_GSV:
        return "GSV";
    default:
        return nullptr;
    }
}

class EventPrinter : public platform::EventReceiver {
public:
    EventPrinter(const CGpsInterface& gps, bool allSystems) : m_gps(gps), m_allSystems(allSystems) {}

    void OnPosted(const platform::Message& message) override
    {
        const char* name = EventName(message.id);
        if (name == nullptr)
            return;
        char time[9];
        char date[9];
        char lat[12];
        char lon[13];
        SatInfo sats[kShownSats];
        int inView = 0;
        m_gps.GetTimeText(time);
        m_gps.GetDateText(date);
        m_gps.GetLatText(lat);
        m_gps.GetLonText(lon);
        m_gps.GetSatellites(sats);
        m_gps.GetLinkState(inView);
        // The accessor gives metres per second; the stored knots come back
        // exactly, as double arithmetic keeps far more digits than a float.
        const float knots = static_cast<float>(m_gps.GetSpeedMps() * 3600.0 / 1852.0);

        std::printf("{\"event\":\"%s\",\"time\":", name);
        PrintText(time);
        std::fputs(",\"date\":", stdout);
        PrintText(date);
        std::fputs(",\"lat\":", stdout);
        PrintText(lat);
        std::fputs(",\"lon\":", stdout);
        PrintText(lon);
        std::fputs(",\"utc\":", stdout);
        PrintFloat(static_cast<float>(m_gps.GetUtcTime()));
        std::fputs(",\"speed_knots\":", stdout);
        PrintFloat(knots);
        std::fputs(",\"course\":", stdout);
        PrintFloat(static_cast<float>(m_gps.GetCourse()));
        std::fputs(",\"altitude\":", stdout);
        PrintFloat(static_cast<float>(m_gps.GetAltitude()));
        std::printf(",\"fix\":%s,\"sats_in_view\":%d,", m_gps.IsFixValid() ? "true" : "false", inView);
        // The array is opened here or in the next branch, where the table count has to come before
        // it; the loop below fills it either way.
        if (!m_allSystems)
            std::fputs("\"sats\":[", stdout);
        if (m_allSystems) {
            SatInfo table[kSatSlots];
            // The table is fetched for its count alone; the rows printed below come from the shown
            // satellites.
            std::printf("\"sats_in_table\":%d,\"sats\":[", m_gps.GetSatelliteTable(table));
        }
        // The row count is fixed at kShownSats, so unused slots are printed too. Each row is
        // number, elevation, azimuth and signal, plus the system letter or '-' when every system
        // is read.
        for (int i = 0; i < kShownSats; ++i) {
            std::printf("%s[%d,%d,%d,%d", i == 0 ? "" : ",", static_cast<int>(sats[i].prn),
                        static_cast<int>(sats[i].elevation), static_cast<int>(sats[i].azimuth),
                        static_cast<int>(sats[i].snr));
            if (m_allSystems)
                std::printf(",\"%c\"", sats[i].system != 0 ? static_cast<char>(sats[i].system) : '-');
            std::putchar(']');
        }
        std::printf("],\"bad_messages\":%d,\"bad_checksums\":%d}\n", m_gps.GetBadMessages(),
                    m_gps.GetBadChecksums());
    }

private:
    // Only a reference is held, so the interface must outlive the printer.
    const CGpsInterface& m_gps;
    bool m_allSystems;
};

struct DumpArguments {
    int chunk = kReadChunk;
    const char* log = nullptr;
    int talkers = -1;  // 0 GPS alone, 1 every system, -1 as the registry says
};

// -1 when the arguments are complete, otherwise the exit status to return.
int ReadArguments(int argc, char** argv, DumpArguments& args)
{
    // Arguments are taken from left to right, so a --help behind a bad argument is not reached,
    // and one right after --chunk is taken as its value and refused.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("%s", kUsage);
            return 0;
        }
        if (std::strcmp(argv[i], "--chunk") == 0) {
            if (i + 1 >= argc)
                return UsageError("--chunk needs a number", "");
            char* end = nullptr;
            errno = 0;
            const long n = std::strtol(argv[++i], &end, 10);
            // By now argv[i] is the value, as the call above moved i on. The tests refuse
            // overflow, text without digits such as "x", trailing characters as in "8x", and
            // numbers outside the range: 82 passes, 83 does not.
            if (errno != 0 || end == argv[i] || *end != '\0' || n < 1 || n > kReadChunk)
                return UsageError("--chunk takes 1 to 82, not ", argv[i]);
            args.chunk = static_cast<int>(n);
        } else if (std::strcmp(argv[i], "--talkers") == 0) {
            if (i + 1 >= argc)
                return UsageError("--talkers needs gps or all", "");
            ++i;
            if (std::strcmp(argv[i], "gps") == 0)
                args.talkers = 0;
            else if (std::strcmp(argv[i], "all") == 0)
                args.talkers = 1;
            else
                return UsageError("--talkers takes gps or all, not ", argv[i]);
        } else if (args.log == nullptr && (argv[i][0] != '-' || std::strcmp(argv[i], "-") == 0)) {
            // A lone "-" counts as a log name. Once a log is set, a second name falls through to
            // the error below.
            args.log = argv[i];
        } else {
            return UsageError("unexpected argument ", argv[i]);
        }
    }
    if (args.log == nullptr)
        return UsageError("no log named", "");
    return -1;
}

}  // namespace

int RunDump(int argc, char** argv)
{
    DumpArguments args;
    const int status = ReadArguments(argc, argv, args);
    // ReadArguments uses -1 for "go on", so 0 after --help and 2 after an error both end the
    // command here.
    if (status >= 0)
        return status;

    const bool fromStdin = std::strcmp(args.log, "-") == 0;
    // Binary mode hands the parser the file's line ends unchanged.
    std::FILE* in = fromStdin ? stdin : std::fopen(args.log, "rb");
    if (in == nullptr) {
        std::fprintf(stderr, "dravona dump: cannot read %s: %s\n", args.log, std::strerror(errno));
        return kUsageStatus;
    }

    CColourSet day;
    CColourSet night;
    CSettings settings(day, night);
    settings.m_txOn = false;
    // The option wins over the registry, which is not opened then. With neither an option nor a
    // registry path, the setting keeps its default.
    if (args.talkers >= 0) {
        settings.m_allSystems = args.talkers == 1;
    } else if (const std::string path = platform::FileRegistry::DefaultPath(); !path.empty()) {
        platform::FileRegistry registry(path);
        const std::optional<std::string> talkers =
            registry.QueryText(platform::RegistryRoot::CurrentUser, kUserKey, kTalkersValue);
        // Only a value equal to kTalkersGps narrows the choice; a missing or different value means
        // every system.
        settings.m_allSystems = !(talkers && *talkers == kTalkersGps);
    }
    platform::NoSerialPorts ports;
    platform::WindowTable windows;
    CGpsInterface gps(ports, settings, windows);
    EventPrinter printer(gps, settings.m_allSystems);
    // The handle has to exist before OpenPort, which receives it.
    const platform::WindowHandle window = windows.Register(&printer);
    gps.OpenPort(window);

    char chunk[kReadChunk];
    std::size_t n = 0;
    // The last read may be shorter: 100 bytes in chunks of 82 arrive as 82 and 18. Zero means
    // either end of file or an error, which ferror tells apart while the file is still open.
    while ((n = std::fread(chunk, 1, static_cast<std::size_t>(args.chunk), in)) > 0)
        gps.ProcessChunk(chunk, static_cast<int>(n), false);
    const bool readFailed = std::ferror(in) != 0;
    if (!fromStdin)
        std::fclose(in);
    windows.Unregister(window);
    // A failed read ends here without the END line, so that line shows that the whole log was
    // read.
    if (readFailed) {
        std::fprintf(stderr, "dravona dump: cannot read %s: read error\n", args.log);
        return kUsageStatus;
    }

    std::printf("{\"event\":\"END\",\"bad_messages\":%d,\"bad_checksums\":%d}\n", gps.GetBadMessages(),
                gps.GetBadChecksums());
    // Output may still sit in the buffer; flushing now brings a full disk to light before success
    // is returned, and ferror also catches writes that failed earlier.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "dravona dump: cannot write the output\n");
        return 1;
    }
    return 0;
}

}  // namespace cli
