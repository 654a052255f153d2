// The command line as main reads it: the arguments are the input cut at zero
// bytes. "sun" runs that command (it only computes and prints); anything else
// goes to the trip computer's option parser, which must keep every value in
// its range, explain a refusal, and read the options it accepted, written
// out again, as the same options. Commands that write files, open windows or
// start programs are left alone.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/cli/Sun.h"
#include "app/cli/TripOptions.h"
#include "display/PanelLayout.h"

namespace {

// The entry point cuts the input into arguments behind a program name and hands them to one of two
// checks. CheckSun judges the status and the captured text of the command. CheckTripOptions
// parses, tests the ranges, has ArgumentsOf turn the result back into arguments, parses those and
// compares both results with Same. A new field of TripOptions belongs in ArgumentsOf and Same
// together: left out of both, its loss would go unnoticed.
constexpr std::size_t kMaxArguments = 24;

void CheckSun(const std::vector<std::string>& args)
{
    std::string printed;
    // argv[0] of a command is its name.
    const int status = fuzz::RunQuietly(cli::RunSun, {args.begin() + 1, args.end()}, printed);
    fuzz::Check(status == 0 || status == 2, "sun ends with 0 or the usage status");
    if (status == 2) {
        fuzz::Check(printed.empty(), "a refused sun prints nothing on stdout");
        return;
    }
    if (printed.rfind("Usage:", 0) == 0)
        return;  // --help
    // The first newline has to be the last character, which rules out a second line as well as a
    // missing line end.
    fuzz::Check(printed.rfind("{\"sun\":{", 0) == 0 && printed.ends_with("}}\n") &&
                    printed.find('\n') == printed.size() - 1,
                "sun prints one JSON object on one line");
    // This is a plain search through the whole output, so a key or word holding one of these
    // letter runs would fail it too, not just a number.
    for (const char* bad : {"nan", "inf", "NAN", "INF"}) {
        if (printed.find(bad) != std::string::npos) {
            std::fprintf(stderr, "sun printed %s\n", printed.c_str());
            fuzz::Check(false, "sun prints only finite numbers");
        }
    }
}

// Options still at their unset value are left out, since writing them could be refused: a
// quit-after of 0 lies below the accepted minimum of 0.1. The screens are written every time.
std::vector<std::string> ArgumentsOf(const TripOptions& o)
{
    std::vector<std::string> args{"dravona"};
    char number[64];
    if (o.scale != 1) {
        std::snprintf(number, sizeof number, "%d", o.scale);
        args.insert(args.end(), {"--scale", number});
    }
    if (o.width != 0) {
        std::snprintf(number, sizeof number, "%dx%d", o.width, o.height);
        args.insert(args.end(), {"--geometry", number});
    }
    if (o.fullScreen)
        args.push_back("--fullscreen");
    if (o.mainScreens)
        args.push_back("--main-screens");
    if (!o.replayLog.empty())
        args.insert(args.end(), {"--replay", o.replayLog});
    if (o.replayRate != 1.0) {
        // Seventeen significant digits bring a double back exactly, so 0.1 goes out as
        // 0.10000000000000001 and reads as the same value. Fewer digits would break the exact
        // comparison in Same.
        std::snprintf(number, sizeof number, "%.17g", o.replayRate);
        args.insert(args.end(), {"--rate", number});
    }
    if (o.replayPort != 0) {
        std::snprintf(number, sizeof number, "%d", o.replayPort);
        args.insert(args.end(), {"--port", number});
    }
    if (o.quitAfter != 0.0) {
        std::snprintf(number, sizeof number, "%.17g", o.quitAfter);
        args.insert(args.end(), {"--quit-after", number});
    }
    if (!o.snapshot.empty())
        args.insert(args.end(), {"--snapshot", o.snapshot});
    std::snprintf(number, sizeof number, "%d,%d,%d", o.screens[0], o.screens[1], o.screens[2]);
    args.insert(args.end(), {"--screens", number});
    return args;
}

bool Same(const TripOptions& a, const TripOptions& b)
{
    return a.scale == b.scale && a.width == b.width && a.height == b.height && a.fullScreen == b.fullScreen && a.mainScreens == b.mainScreens &&
           a.replayLog == b.replayLog && a.replayRate == b.replayRate && a.replayPort == b.replayPort &&
           a.quitAfter == b.quitAfter && a.snapshot == b.snapshot && a.screens[0] == b.screens[0] &&
           a.screens[1] == b.screens[1] && a.screens[2] == b.screens[2];
}

// The last element of argv must be the null pointer, as it is left out of the count given to the
// parser.
void CheckTripOptions(std::vector<char*>& argv)
{
    TripOptions options;
    std::string message;
    if (!ParseTripOptions(static_cast<int>(argv.size()) - 1, argv.data(), options, message)) {
        fuzz::Check(message.rfind("dravona: ", 0) == 0 && message.find("usage: ") != std::string::npos,
                    "a refusal names the program and shows the usage");
        return;
    }
    fuzz::Check(options.scale >= 1 && options.scale <= 8, "scale in range");
    fuzz::Check((options.width == 0 && options.height == 0) ||
                    (options.width >= kMinPanelSide && options.width <= kMaxPanelSide &&
                     options.height >= kMinPanelSide && options.height <= kMaxPanelSide),
                "geometry in range");
    // A NaN fails every comparison here, so it is caught along with values out of range; the rate
    // check below does the same.
    fuzz::Check(options.quitAfter == 0.0 || (options.quitAfter >= 0.1 && options.quitAfter <= 86400),
                "quit-after in range");
    fuzz::Check(options.replayRate >= 0.01 && options.replayRate <= 1000, "rate in range");
    fuzz::Check(options.replayPort >= 0 && options.replayPort <= 8, "port in range");
    fuzz::Check(options.screens[0] >= 1 && options.screens[0] <= 5 && options.screens[1] >= 1 &&
                    options.screens[1] <= 5 && options.screens[2] >= 1 && options.screens[2] <= 3,
                "screens in range");
    fuzz::Check(!options.replayLog.empty() || (options.replayRate == 1.0 && options.replayPort == 0),
                "rate and port only with a log to replay");

    std::vector<std::string> again = ArgumentsOf(options);
    // These pointers lead into the strings of again, which must stay unchanged until the second
    // parse is done.
    std::vector<char*> againArgv;
    for (std::string& a : again)
        againArgv.push_back(a.data());
    againArgv.push_back(nullptr);
    TripOptions reread;
    fuzz::Check(ParseTripOptions(static_cast<int>(againArgv.size()) - 1, againArgv.data(), reread, message),
                "accepted options, written out, are accepted");
    fuzz::Check(Same(options, reread), "accepted options, written out, read the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> args{"dravona"};
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The program name counts towards the limit, so at most 23 arguments come from the input and
    // the rest is ignored. Start may equal the size, which makes a zero byte at the end yield a
    // last empty argument: "a" and a zero byte give "a" and "".
    for (std::size_t start = 0; start <= text.size() && args.size() < kMaxArguments;) {
        std::size_t end = text.find('\0', start);
        if (end == std::string::npos)
            end = text.size();
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (size == 0)
        args.pop_back();  // no argument at all
    if (args.size() >= 2 && args[1] == "sun") {
        CheckSun(args);
        return 0;
    }
    // The pointers are taken only once args is complete, because a growing vector moves its
    // strings and would leave earlier pointers dangling.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    CheckTripOptions(argv);
    return 0;
}
