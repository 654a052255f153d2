/*
 * Turns a receiver log into a saved track. RunRecord reads the log in blocks and feeds them to a
 * LogPlayer, whose handler fetches the fix belonging to each event and passes it to the track
 * store. Once the log is read to its end, the points are counted and the track is written, so a
 * read error leaves the output file untouched.
 */
#include "app/cli/Record.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/cli/LogPlayer.h"
#include "gps/GpsInterface.h"
#include "navigation/TrakRecorder.h"
#include "navigation/TrakStore.h"
#include "platform/FileIo.h"

namespace cli {

namespace {

constexpr int kFailureStatus = 2;

const char kUsage[] =
    "Usage: dravona record LOG OUT.trk\n"
    "\n"
    "Feeds the receiver log LOG to the GPS parser in reads of 82 bytes, as the\n"
    "serial link does (sentences must end with CR LF), records every valid fix\n"
    "with the altitudes of the GGA sentences as the trip computer does, and\n"
    "saves the track to OUT.trk, newest point first. Prints the number of points.\n";

int Fail(const char* what, const char* path, const char* why)
{
    std::fprintf(stderr, "dravona record: %s %s: %s\n", what, path, why);
    return kFailureStatus;
}

// The store is walked from First through Older one step at a time; an empty track gives 0, which
// SaveTrack relies on.
int CountPoints(CTrakStore& trak)
{
    int points = 0;
    TrakPoint point;
    for (bool more = trak.First(point); more; more = trak.Older(point, 1))
        ++points;
    return points;
}

// Save refuses an empty track, so that a window never empties a kept file;
// here the user asked for this file, and a log without fixes gives an empty one.
bool SaveTrack(CTrakStore& trak, int points, const std::string& path)
{
    return points == 0 ? platform::WriteFileAtomically(path, "") : trak.Save(path);
}

}  // namespace

int RunRecord(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("%s", kUsage);
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "dravona record: expected LOG and OUT.trk\n\n%s", kUsage);
        return kFailureStatus;
    }
    const char* logPath = argv[1];
    const std::string outPath = argv[2];

    std::FILE* log = std::fopen(logPath, "rb");
    if (log == nullptr)
        return Fail("cannot read", logPath, std::strerror(errno));

    CTrakStore trak;
    // The handler needs the interface that lives inside the player it is handed to, so it captures
    // this pointer, which must be set before the first Feed.
    CGpsInterface* gps = nullptr;
    LogPlayer player([&](unsigned event, platform::WParam fix) {
        FixSnapshot reported;
        // An event whose fix can no longer be fetched adds nothing to the track.
        if (gps->GetFix(fix, reported))
            RecordGpsEvent(trak, reported, event);
    });
    gps = &player.Gps();

    char chunk[kReadChunk];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, log)) > 0)
        player.Feed(chunk, got);
    // errno is saved before fclose, which may overwrite it.
    const int readError = std::ferror(log) ? errno : 0;
    std::fclose(log);
    if (readError != 0)
        return Fail("cannot read", logPath, std::strerror(readError));

    const int points = CountPoints(trak);
    if (!SaveTrack(trak, points, outPath))
        return Fail("cannot write", outPath.c_str(), "the file could not be created or replaced");
    std::printf("%d points\n", points);
    return 0;
}

}  // namespace cli
