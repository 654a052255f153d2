#include "app/cli/Record.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/ColourSet.h"
#include "app/Settings.h"
#include "gps/GpsInterface.h"
#include "navigation/TrakRecorder.h"
#include "navigation/TrakStore.h"
#include "platform/FileIo.h"
#include "platform/SerialPort.h"
#include "platform/WindowHandles.h"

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

// The parser is fed directly; no port is ever opened.
class NoPorts : public platform::SerialPortOpener {
public:
    std::unique_ptr<platform::SerialPort> Open(int) override { return nullptr; }
};

// Holds the events of one read until the parser has finished with it, as the
// main display's event loop takes them after the worker has posted them.
class EventQueue : public platform::EventReceiver {
public:
    void OnPosted(const platform::Message& message) override
    {
        if (m_count < kCapacity)
            m_ids[m_count++] = message.id;
    }

    void Drain(CTrakStore& trak, const CGpsInterface& gps)
    {
        for (int i = 0; i < m_count; ++i)
            RecordGpsEvent(trak, gps, m_ids[i]);
        m_count = 0;
    }

private:
    // One read completes at most (166 + 82) / 10 sentences: an event needs at
    // least "$GPGGA*" and CR LF.
    static constexpr int kCapacity = 32;
    unsigned m_ids[kCapacity] = {};
    int m_count = 0;
};

int Fail(const char* what, const char* path, const char* why)
{
    std::fprintf(stderr, "dravona record: %s %s: %s\n", what, path, why);
    return kFailureStatus;
}

int CountPoints(CTrakStore& trak)
{
    int points = 0;
    TrakPoint point;
    for (bool more = trak.First(point); more; more = trak.Older(point, 1))
        ++points;
    return points;
}

// Save reports an empty track as a failure although it wrote the empty file.
bool EmptyFileWritten(const std::string& path)
{
    const auto bytes = platform::ReadFileBytes(path, 1);
    return bytes && bytes->empty();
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

    CColourSet daySet;
    CColourSet nightSet;
    CSettings settings(daySet, nightSet);
    NoPorts ports;
    platform::WindowTable windows;
    CGpsInterface gps(ports, settings, windows);
    CTrakStore trak;
    EventQueue events;
    const platform::WindowHandle window = windows.Register(&events);
    gps.SetUpdateWindow(window);

    char chunk[kReadChunk];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, log)) > 0) {
        gps.ProcessChunk(chunk, static_cast<int>(got), false);
        events.Drain(trak, gps);
    }
    const int readError = std::ferror(log) ? errno : 0;
    std::fclose(log);
    windows.Unregister(window);
    if (readError != 0)
        return Fail("cannot read", logPath, std::strerror(readError));

    const int points = CountPoints(trak);
    if (!trak.Save(outPath) && !(points == 0 && EmptyFileWritten(outPath)))
        return Fail("cannot write", outPath.c_str(), "the file could not be created or replaced");
    std::printf("%d points\n", points);
    return 0;
}

}  // namespace cli
