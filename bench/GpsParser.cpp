// The NMEA parser's speed: one sentence of each kind through ParseSentence,
// and a 1 Hz receiver stream (RMC, GGA, three GSV) through the line assembler
// in reads of 82 bytes, each with GPS alone (argument 0) and with every
// satellite system (1); and a receiver of four systems on two signals (26
// sentences a second) with every system.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "gps/GpsInterface.h"
#include "gps/NmeaChecksum.h"
#include "platform/SerialPort.h"
#include "platform/WindowHandles.h"
#include "settings/ColourSet.h"
#include "settings/Settings.h"

namespace {

class CountingWindow : public platform::EventReceiver {
public:
    // The count is also evidence: RunStream treats zero events as a failed run.
    void OnPosted(const platform::Message&) override { ++events; }
    long events = 0;
};

// A parser whose events go to a window that only counts them.
struct Bench {
    explicit Bench(bool allSystems) : settings(day, night), gps(ports, settings, windows)
    {
        settings.m_txOn = false;
        settings.m_allSystems = allSystems;
        // Registered first, because both calls below need the handle. They get the same window, so
        // one counter sees the events sent to either.
        window = windows.Register(&counter);
        gps.OpenPort(window);
        gps.SetRmcWindow(window);
    }
    // Runs before the members are destroyed, so the table and the counter both still exist when
    // the handle is withdrawn.
    ~Bench() { windows.Unregister(window); }

    // Members are built in the order declared here, so the colour sets must stay above settings,
    // and settings, ports and windows above gps, which takes them in its constructor.
    CColourSet day;
    CColourSet night;
    CSettings settings;
    platform::NoSerialPorts ports;
    platform::WindowTable windows;
    CountingWindow counter;
    CGpsInterface gps;
    platform::WindowHandle window = platform::kNoWindow;
};

// The two hex digits after the asterisk are a checksum of the characters between "$" and "*". Any
// edit to a sample needs new digits, or ParseOne reports an error.
const char kRmc[] = "$GPRMC,083000.000,A,5212.3078,N,00007.1232,E,31.5,74.0,150626,,,A*6A";
const char kGga[] = "$GPGGA,083000.000,5212.3078,N,00007.1232,E,1,09,1.1,18.0,M,47.0,M,,*69";
// First message of three for twelve satellites; each group of four fields is satellite number,
// elevation, azimuth and signal strength.
const char kGsv[] = "$GPGSV,3,1,12,02,70,048,45,05,11,311,26,07,44,164,42,09,27,254,38*74";

void ParseOne(benchmark::State& state, const char* line)
{
    // Built outside the loop, so setting up the parser is not timed, and one parser takes every
    // repetition of the line.
    Bench b(state.range(0) != 0);
    for (auto _ : state)
        b.gps.ParseSentence(line, false);
    state.counters["sentences_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // A sentence with a wrong checksum would not measure normal parsing, so its figure is
    // rejected.
    if (b.gps.GetBadChecksums() != 0)
        state.SkipWithError("the sample sentence has a wrong checksum");
}

void BM_ParseSentenceRmc(benchmark::State& state)
{
    ParseOne(state, kRmc);
}
void BM_ParseSentenceGga(benchmark::State& state)
{
    ParseOne(state, kGga);
}
void BM_ParseSentenceGsv(benchmark::State& state)
{
    ParseOne(state, kGsv);
}

std::string Checksummed(const std::string& body)
{
    return NmeaSentence(body);
}

// The sentences of a receiver's seconds, one after another.
std::string Stream(int seconds)
{
    std::string text;
    for (int s = 0; s < seconds; ++s) {
        char t[16];
        // The hour is fixed and minutes wrap at 60: second 3599 gives 085959.000 and 3600 would
        // return to 080000.000. An hour is thus the longest stream without a repeated time.
        std::snprintf(t, sizeof t, "08%02d%02d.000", (s / 60) % 60, s % 60);
        text += Checksummed(std::string("GPRMC,") + t + ",A,5212.3078,N,00007.1232,E,31.5,74.0,150626,,,A");
        text += Checksummed(std::string("GPGGA,") + t + ",5212.3078,N,00007.1232,E,1,09,1.1,18.0,M,47.0,M,,");
        // The three GSV bodies are the same every second; only the RMC and GGA times change.
        text += Checksummed("GPGSV,3,1,12,02,70,048,45,05,11,311,26,07,44,164,42,09,27,254,38");
        text += Checksummed("GPGSV,3,2,12,13,57,290,46,15,08,096,23,18,35,018,40,20,19,134,35");
        text += Checksummed("GPGSV,3,3,12,24,63,209,47,26,04,338,22,29,48,072,44,30,01,190,19");
    }
    return text;
}

// Twenty-six sentences a second, as a receiver of GPS, GLONASS, Galileo and
// BeiDou on two signals sends them: RMC, GGA, 24 GSV.
std::string MultiSystemStream(int seconds)
{
    struct Group {
        const char* talker;
        int count;
        int signal;
    };
    // Talker, satellites in view and signal number. At four satellites a message the groups need
    // 4, 4, 2, 4, 4, 3 and 3 messages, 24 in all; changing a group changes the 26 that
    // BM_ProcessChunkMultiSystem passes on.
    static constexpr Group kGroups[] = {{"GP", 13, 1}, {"GP", 13, 8}, {"GL", 8, 1}, {"GB", 14, 1},
                                        {"GB", 14, 5}, {"GA", 9, 1},  {"GA", 9, 7}};
    std::string text;
    for (int s = 0; s < seconds; ++s) {
        char t[16];
        std::snprintf(t, sizeof t, "08%02d%02d.00", (s / 60) % 60, s % 60);
        text += Checksummed(std::string("GNRMC,") + t + ",A,5212.3078,N,00007.1232,E,31.5,74.0,150626,,,A,V");
        text += Checksummed(std::string("GNGGA,") + t + ",5212.3078,N,00007.1232,E,1,09,1.1,18.0,M,47.0,M,,");
        for (const Group& g : kGroups) {
            // Rounds up: 13 satellites give 16 / 4 = 4 messages, 8 give 11 / 4 = 2.
            const int messages = (g.count + 3) / 4;
            for (int m = 1; m <= messages; ++m) {
                std::string body = std::string(g.talker) + "GSV," + std::to_string(messages) + "," +
                                   std::to_string(m) + "," + std::to_string(g.count);
                // The last message may be short: with 13 satellites, message 4 holds only i = 12,
                // written as 13,46,300,32. The largest i is 13, which keeps elevation at 49 and
                // azimuth at 325, within their real ranges.
                for (int i = (m - 1) * 4; i < g.count && i < m * 4; ++i)
                    body += "," + std::to_string(i + 1) + "," + std::to_string(10 + i * 3) + "," +
                            std::to_string(i * 25) + "," + std::to_string(20 + i);
                // The signal number comes last. Two groups of one talker list the same satellites
                // and differ only in this field and the checksum.
                text += Checksummed(body + "," + std::to_string(g.signal));
            }
        }
    }
    return text;
}

// sentencesPerSecond is not worked out from the stream; it must match what the builder wrote, or
// the reported rate is wrong.
void RunStream(benchmark::State& state, const std::string& stream, int seconds, int sentencesPerSecond,
               bool allSystems)
{
    Bench b(allSystems);
    for (auto _ : state) {
        // Reads ignore sentence ends: the first one of Stream's text holds the whole RMC and the
        // start of the GGA, so the assembler must carry a partial line into the next call. The
        // final read may be shorter.
        for (std::size_t at = 0; at < stream.size(); at += kReadChunk) {
            const std::size_t n = std::min<std::size_t>(kReadChunk, stream.size() - at);
            b.gps.ProcessChunk(stream.data() + at, static_cast<int>(n), false);
        }
    }
    const double rounds = static_cast<double>(state.iterations());
    // For the hour of five sentences a second, each round counts 3600 * 5 = 18,000.
    state.counters["sentences_per_s"] =
        benchmark::Counter(rounds * seconds * sentencesPerSecond, benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(stream.size()));
    // Both tests are needed: if no line were ever completed, there would be no bad checksums
    // either, but also no events.
    if (b.gps.GetBadChecksums() != 0 || b.counter.events == 0)
        state.SkipWithError("the stream did not parse cleanly");
}

void BM_ProcessChunkStream(benchmark::State& state)
{
    constexpr int kSeconds = 3600;
    // The text is built before RunStream is entered, so it is not timed, and the temporary lives
    // until the call returns.
    RunStream(state, Stream(kSeconds), kSeconds, 5, state.range(0) != 0);
}

void BM_ProcessChunkMultiSystem(benchmark::State& state)
{
    constexpr int kSeconds = 600;
    const std::string stream = MultiSystemStream(kSeconds);
    RunStream(state, stream, kSeconds, 26, true);
}

}  // namespace

// The argument reaches the functions as state.range(0).
BENCHMARK(BM_ParseSentenceRmc)->Arg(0)->Arg(1);
BENCHMARK(BM_ParseSentenceGga)->Arg(0)->Arg(1);
BENCHMARK(BM_ParseSentenceGsv)->Arg(0)->Arg(1);
BENCHMARK(BM_ProcessChunkStream)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// No argument here: the function passes true for all systems and never reads state.range.
BENCHMARK(BM_ProcessChunkMultiSystem)->Unit(benchmark::kMillisecond);
