// The parser must not allocate per sentence: every operator new of this test
// program is counted, and 10,000 sentences go through without one, with GPS
// alone and with every satellite system.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "ParserHarness.h"
#include "gps/GpsMessages.h"
#include "gps/ReceiverRecorder.h"
#include "support/TestPaths.h"

namespace {

std::atomic<long> g_allocations{0};

void* Allocate(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

}  // namespace

// Every plain form is replaced, so memory from malloc is always given back
// with free, sanitizer build or not.
void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

namespace {

// Counts events without storing them, as a window that allocates would spoil
// the count.
class CountingWindow : public platform::EventReceiver {
public:
    void OnPosted(const platform::Message& message) override
    {
        if (message.id == WM_GPS_RMC || message.id == WM_GPS_GGA || message.id == WM_GPS_GSV)
            ++events;
    }
    int events = 0;
};

// One second of a receiver: RMC, GGA and three GSV.
std::string Epoch(int second)
{
    char time[16];
    std::snprintf(time, sizeof time, "08%02d%02d.000", (second / 60) % 60, second % 60);
    const std::string t = time;
    return gpstest::Line("GPRMC," + t + ",A,5212.3078,N,00007.1232,E,31.5,74.0,150626,,,A") +
           gpstest::Line("GPGGA," + t + ",5212.3078,N,00007.1232,E,1,09,1.1,18.0,M,47.0,M,,") +
           gpstest::Line("GPGSV,3,1,12,02,70,048,45,05,11,311,26,07,44,164,42,09,27,254,38") +
           gpstest::Line("GPGSV,3,2,12,13,57,290,46,15,08,096,23,18,35,018,40,20,19,134,35") +
           gpstest::Line("GPGSV,3,3,12,24,63,209,47,26,04,338,22,29,48,072,44,30,01,190,19");
}

// One second of a receiver of several systems: RMC, GGA, then GSV groups of
// GPS on two signals, GLONASS and Galileo; four groups in all.
std::string MultiSystemEpoch(int second)
{
    char time[16];
    std::snprintf(time, sizeof time, "08%02d%02d.00", (second / 60) % 60, second % 60);
    const std::string t = time;
    return gpstest::Line("GNRMC," + t + ",A,5212.3078,N,00007.1232,E,31.5,74.0,150626,,,A,V") +
           gpstest::Line("GNGGA," + t + ",5212.3078,N,00007.1232,E,1,09,1.1,18.0,M,47.0,M,,") +
           gpstest::Line("GPGSV,2,1,06,02,70,048,45,05,11,311,26,07,44,164,42,09,27,254,38,1") +
           gpstest::Line("GPGSV,2,2,06,13,57,290,46,15,08,096,23,1") +
           gpstest::Line("GPGSV,1,1,03,02,70,048,40,05,11,311,,07,44,164,39,8") +
           gpstest::Line("GLGSV,2,1,05,66,09,027,,67,56,054,40,68,55,168,44,69,08,194,21,1") +
           gpstest::Line("GLGSV,2,2,05,73,13,282,27,1") + gpstest::Line("GAGSV,1,1,02,03,44,149,40,05,42,071,39,7");
}

TEST(ParserAllocation, NoneAcrossTenThousandSentences)
{
    for (const bool allSystems : {false, true}) {
        SCOPED_TRACE(allSystems ? "every system" : "GPS alone");
        gpstest::ParserHarness h(allSystems);
        CountingWindow counter;
        const platform::WindowHandle window = h.windows.Register(&counter);
        h.gps.OpenPort(window);
        h.gps.SetRmcWindow(window);
        std::string stream;
        for (int second = 0; second < 2000; ++second)
            stream += allSystems ? MultiSystemEpoch(second) : Epoch(second);

        const long before = g_allocations.load();
        for (std::size_t at = 0; at < stream.size(); at += kReadChunk) {
            const std::size_t n = std::min<std::size_t>(kReadChunk, stream.size() - at);
            h.gps.ProcessChunk(stream.data() + at, static_cast<int>(n), false);
        }
        SatInfo table[kSatSlots];
        SatInfo bars[kShownSats];
        h.gps.GetSatellites(bars);
        const int inTable = h.gps.GetSatelliteTable(table);
        const long during = g_allocations.load() - before;

        // RMC, GGA and the last GSV of each group post: 3 a second with GPS
        // alone, 2 + 4 with every system.
        EXPECT_EQ(counter.events, (allSystems ? 6 : 3) * 2000);
        EXPECT_EQ(during, 0);
        EXPECT_EQ(h.gps.GetBadChecksums(), 0);
        EXPECT_EQ(inTable, allSystems ? 6 + 5 + 2 : kShownSats);
        h.windows.Unregister(window);
    }
}

// The worker hands every read to the recorder: a copy into its ring, nothing
// allocated. The writer sleeps through the count (a long period, a ring that
// never gets half full), so whatever it allocates later is not counted.
TEST(ParserAllocation, NoneWhenReadsAreRecorded)
{
    testsupport::ScratchDir dir;
    RecordingOptions options;
    options.syncPeriod = std::chrono::minutes(10);
    options.ringBytes = std::size_t{4} << 20;
    CReceiverRecorder recorder(dir.File("Logs"), 0, options);
    std::string stream;
    for (int second = 0; second < 2000; ++second)
        stream += MultiSystemEpoch(second);
    ASSERT_LT(stream.size(), options.ringBytes / 2);

    const long before = g_allocations.load();
    for (std::size_t at = 0; at < stream.size(); at += kReadChunk)
        recorder.Take(stream.data() + at, std::min<std::size_t>(kReadChunk, stream.size() - at));
    const long during = g_allocations.load() - before;
    EXPECT_EQ(during, 0);
    recorder.Finish();
    EXPECT_EQ(recorder.Dropped(), 0u);
}

TEST(ParserAllocation, CounterSeesAnAllocation)
{
    const long before = g_allocations.load();
    std::string* s = new std::string(100, 'x');
    EXPECT_GT(g_allocations.load(), before);
    delete s;
}

}  // namespace
