/*
 * Computes where the sun and the moon stand for one moment and place and prints the result as a
 * single line of JSON. The option values are passed on as text, and the astronomy object does the
 * reading of them; the sun's call comes first and its result decides whether they were readable.
 * The moon's rise and set need three steps in a fixed order: a position, a search, and the
 * position again.
 */
#include "app/cli/Sun.h"

#include <cstdio>
#include <cstring>

#include "astro/Astronomy.h"

namespace cli {

namespace {

constexpr int kUsageStatus = 2;

const char kUsage[] =
    "Usage: dravona sun --date DD/MM/YY --time HH:MM:SS --lat \"DD MM.MMMMH\" --lon \"DDD MM.MMMMH\"\n"
    "\n"
    "Date and time are UT; latitude and longitude are written as the receiver's\n"
    "store keeps them, e.g. --lat \"51 30.0000N\" --lon \"000 07.2000W\".\n"
    "Prints the elevation, azimuth and hour angle (radians) of the sun and the\n"
    "moon, the sun's rise and set of the UT date and the moon's next rise and\n"
    "set (hours from 0 h UT of the date, which may exceed 24), all UT.\n";

// A null pointer marks an option not given. The fields point into argv, so no text is copied.
struct SunArguments {
    const char* date = nullptr;
    const char* time = nullptr;
    const char* lat = nullptr;
    const char* lon = nullptr;
};

// Puts the problem above the usage text on stderr and returns the status for the caller to pass
// on. An empty second part serves messages that name no single word.
int UsageError(const char* problem, const char* what)
{
    std::fprintf(stderr, "dravona sun: %s%s\n\n%s", problem, what, kUsage);
    return kUsageStatus;
}

// Writes one named member without the outer braces or a comma, which the caller supplies. Numbers
// carry nine significant digits, so 0.12345678912 prints as 0.123456789.
void PrintBody(const char* name, double elevation, double azimuth, double hourAngle,
               const char* rise, const char* set)
{
    std::printf("\"%s\":{\"elevation\":%.9g,\"azimuth\":%.9g,\"hour_angle\":%.9g,"
                "\"rise\":\"%s\",\"set\":\"%s\"}",
                name, elevation, azimuth, hourAngle, rise, set);
}

}  // namespace

int RunSun(int argc, char** argv)
{
    SunArguments args;
    struct Option {
        const char* name;
        const char** value;
    };
    // Each entry holds the address of a field, so one loop can fill all the fields and another can
    // find the missing ones.
    const Option options[] = {
        {"--date", &args.date}, {"--time", &args.time}, {"--lat", &args.lat}, {"--lon", &args.lon}};
    // The word after an option is taken as its value whatever it looks like, so --help is noticed
    // only where an option is expected. A repeated option keeps the last value.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("%s", kUsage);
            return 0;
        }
        const Option* match = nullptr;
        for (const Option& option : options) {
            if (std::strcmp(argv[i], option.name) == 0)
                match = &option;
        }
        if (match == nullptr)
            return UsageError("unknown argument ", argv[i]);
        if (i + 1 >= argc)
            return UsageError("no value after ", argv[i]);
        *match->value = argv[++i];
    }
    // Reports the first missing option in the table's order, not the order of typing.
    for (const Option& option : options) {
        if (*option.value == nullptr)
            return UsageError("missing ", option.name);
    }

    CAstronomy astronomy;
    char sunRise[kEventTextChars];
    char sunSet[kEventTextChars];
    double sunAzimuth = 0.0;
    double sunElevation = 0.0;
    double sunHourAngle = 0.0;
    // The longitude goes before the latitude, the reverse of the usage text. Both are texts, so
    // the compiler would not notice a swap.
    if (!astronomy.SunPosition(args.date, args.time, args.lon, args.lat, sunRise, sunSet,
                               sunAzimuth, sunElevation, sunHourAngle))
        return UsageError("cannot read the --date, --time, --lat or --lon value", "");

    char moonRise[kEventTextChars];
    char moonSet[kEventTextChars];
    double moonAzimuth = 0.0;
    double moonElevation = 0.0;
    double moonHourAngle = 0.0;
    // The first call keeps the moment for the search, the second hands out its texts.
    astronomy.MoonPosition(args.date, args.time, args.lon, args.lat, moonRise, moonSet,
                           moonAzimuth, moonElevation, moonHourAngle);
    // Works on the moment kept by the call above, so it has to stay between the two position
    // calls.
    astronomy.MoonSearch();
    astronomy.MoonPosition(args.date, args.time, args.lon, args.lat, moonRise, moonSet,
                           moonAzimuth, moonElevation, moonHourAngle);

    std::printf("{");
    PrintBody("sun", sunElevation, sunAzimuth, sunHourAngle, sunRise, sunSet);
    std::printf(",");
    PrintBody("moon", moonElevation, moonAzimuth, moonHourAngle, moonRise, moonSet);
    std::printf("}\n");
    return 0;
}

}  // namespace cli
