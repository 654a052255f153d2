// The alarm list's costs: one monitor pass over a full list, the ".alm" file
// at capacity, and what the monitor thread uses while no fix arrives.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "alarms/AlarmFile.h"
#include "alarms/AlarmList.h"
#include "alarms/AlarmMonitor.h"
#include "astro/LocalTimeOffset.h"
#include "gps/GpsInterface.h"
#include "gps/NmeaChecksum.h"
#include "motion/MotionHistory.h"
#include "navigation/TrakStore.h"
#include "platform/Sound.h"
#include "platform/WindowHandles.h"
#include "settings/ColourSet.h"
#include "settings/Settings.h"

namespace {

// Both are radians: about 33.87 degrees south and 151.20 east, close to the position in the
// sentence BM_MonitorIdleProcessor parses.
const double kLat = -0.5912;
const double kLon = 2.6390;

class SilentSound : public platform::Sound {
public:
    void PlaySync(const char*) override {}
};

// Twenty alarms of every kind, none of which goes off at 12:00:00, 20 m/s
// northwards at (kLat, kLon): every pass tests all twenty.
void FillQuiet(CAlarmList& list)
{
    for (int i = 0; i < kMaxAlarms; ++i) {
        AlarmEntry e;
        e.type = i % 3;
        // Hours run from 13 to 22 and minutes from 00 to 19, so each time lies after the 12:00:00
        // that the pass is given: entry 0 gets 13:00, entry 19 gets 22:19.
        std::snprintf(e.timeText, sizeof e.timeText, "%02d:%02d", 13 + i % 10, i);
        // A step of 0.001 radians is about 6.4 km, so the nearest alarm is 6.4 km behind the car
        // and the last about 127 km.
        e.latitude = kLat - 0.001 * (i + 1);  // south of the car, behind it
        e.longitude = kLon;
        // Alternating by two while the type cycles by three gives every type entries both with and
        // without a radius.
        e.radius = i % 2 == 0 ? 0.0 : 100.0;
        // Speed alarms start at 40.0 or more, at least twice the 20.0 handed to Evaluate.
        e.value = e.type == kAlarmSpeed ? 40.0 + i : 0.0;
        std::snprintf(e.soundFile, sizeof e.soundFile, "/usr/share/sounds/alarm%02d.wav", i);
        list.Add(e);
    }
}

void BM_EvaluatePassOverTwentyAlarms(benchmark::State& state)
{
    CAlarmList list;
    FillQuiet(list);
    CTrakStore trak;
    trak.SetOrigin(kLat, kLon);
    SilentSound sound;
    for (auto _ : state)
        benchmark::DoNotOptimize(list.Evaluate("12:00:00", kLat, kLon, 20.0, 0.0, trak, sound));
}
BENCHMARK(BM_EvaluatePassOverTwentyAlarms);

std::string ScratchFile(const char* name)
{
    // The folder is made once, on the first call, and shared by later ones. mkdtemp writes the
    // final name into its argument, hence the local array; if it fails, files go straight into
    // /tmp.
    static std::string folder = [] {
        char pattern[] = "/tmp/dravona-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made != nullptr ? made : "/tmp");
    }();
    return folder + "/" + name;
}

void BM_AlarmFileSaveTwenty(benchmark::State& state)
{
    CAlarmList list;
    FillQuiet(list);
    const std::string path = ScratchFile("save.alm");
    for (auto _ : state) {
        if (!SaveAlarmFile(path, list))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_AlarmFileSaveTwenty)->Unit(benchmark::kMicrosecond);

void BM_AlarmFileLoadTwenty(benchmark::State& state)
{
    CAlarmList list;
    FillQuiet(list);
    const std::string path = ScratchFile("load.alm");
    // Written once before timing starts, so the loop measures reading alone. A failed save is not
    // tested here.
    SaveAlarmFile(path, list);
    for (auto _ : state) {
        if (LoadAlarmFile(path, list, AlarmLoadMode::ReplaceAll) != kMaxAlarms)
            state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_AlarmFileLoadTwenty)->Unit(benchmark::kMicrosecond);

std::set<std::string> Threads()
{
    std::set<std::string> ids;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(dir)) {
            // Each thread appears as a directory named by its number; this drops "." and "..". If
            // the folder cannot be opened, the set stays empty.
            if (entry->d_name[0] != '.')
                ids.insert(entry->d_name);
        }
        closedir(dir);
    }
    return ids;
}

// Processor time of one thread of this process, nanoseconds (-1 if unknown).
long long ThreadCpuNs(const std::string& tid)
{
    // The first number in schedstat is the time spent running. If the file cannot be opened, as
    // with an empty tid, the extraction leaves ns untouched and -1 is returned.
    std::ifstream in("/proc/self/task/" + tid + "/schedstat");
    long long ns = -1;
    in >> ns;
    return ns;
}

// The monitor waiting out its passes with no new fix, for DRAVONA_IDLE_SECONDS
// (3 unless set). Reports the monitor thread's processor time.
void BM_MonitorIdleProcessor(benchmark::State& state)
{
    const char* env = std::getenv("DRAVONA_IDLE_SECONDS");
    // atoi gives 0 for text that is no number, so such a value, like 0 or a negative one, means 1
    // second, not 3.
    const int seconds = env != nullptr ? std::max(1, std::atoi(env)) : 3;
    CColourSet day;
    CColourSet night;
    CSettings settings(day, night);
    platform::NoSerialPorts ports;
    platform::WindowTable windows;
    CGpsInterface gps(ports, settings, windows);
    // 38.9 knots is about 20.0 m/s, which agrees with the speed, heading and time given to motion
    // below.
    const char* body = "GPRMC,120000,A,3352.2000,S,15112.6000,E,038.9,000.0,161226,,";
    gps.ParseSentence(NmeaSentence(body, false).c_str(), false);
    CMotionHistory motion(settings);
    motion.Update(20.0, 0.0, 120000.0);
    CTrakStore trak;
    trak.SetOrigin(kLat, kLon);
    LocalTimeOffset offset;
    CAlarmList list;
    FillQuiet(list);
    SilentSound sound;
    for (auto _ : state) {
        AlarmMonitor monitor(gps, motion, trak, settings, offset, list, sound);
        // Must be taken before Start: the monitor's thread is recognised as the one id that was
        // not there before.
        const auto before = Threads();
        monitor.Start();
        // Gives the new thread time to appear in the listing, and keeps its start-up work out of
        // the measured span.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::string tid;
        for (const auto& id : Threads()) {
            if (before.count(id) == 0)
                tid = id;
        }
        const long long start = ThreadCpuNs(tid);
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        // Read before the monitor is stopped, because a thread's entry disappears when it ends.
        const long long end = ThreadCpuNs(tid);
        monitor.Quit();
        monitor.Join();
        if (start < 0 || end < 0) {
            state.SkipWithError("no per-thread processor time on this system");
            break;
        }
        state.counters["cpu_ms"] = (end - start) / 1e6;
        // Nanoseconds over 1e9 times 100 is a division by 1e7: 3,000,000 ns in 3 s is 3 ms, or 0.1
        // percent.
        state.counters["cpu_percent"] = (end - start) / 1e7 / seconds;
    }
}
// One iteration, since each sleeps for whole seconds and the library would otherwise choose the
// count itself. Real time is used because the calling thread mostly sleeps.
BENCHMARK(BM_MonitorIdleProcessor)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
