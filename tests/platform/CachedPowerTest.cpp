#include <gtest/gtest.h>

#include <chrono>

#include "platform/CachedPower.h"

using namespace std::chrono_literals;
using platform::CachedPower;
using platform::PowerReading;

namespace {

CachedPower::Clock::time_point g_now;

CachedPower::Clock::time_point FakeNow()
{
    return g_now;
}

class CountingPower : public platform::PowerStatus {
public:
    bool Read(PowerReading& out) const override
    {
        ++reads;
        if (!present)
            return false;
        out = reading;
        return true;
    }
    mutable int reads = 0;
    bool present = true;
    PowerReading reading{80, 1};
};

TEST(CachedPower, ReadsTheSourceAgainOnlyOnceTheReadingIsOld)
{
    g_now = CachedPower::Clock::time_point{} + 1000s;
    CountingPower source;
    const CachedPower power(source, 5s, &FakeNow);
    struct Step {
        std::chrono::milliseconds advance;
        int percent;  // what the source says from this step on
        bool present;
        int expectedReads;
        bool expectedOk;
        int expectedPercent;
    };
    const Step steps[] = {
        {0ms, 80, true, 1, true, 80},  // the first redraw reads
        {100ms, 79, true, 1, true, 80},  // ten redraws a second keep it
        {4800ms, 79, true, 1, true, 80},  // 4.9 s old
        {100ms, 79, true, 2, true, 79},  // 5 s old: read again
        {1000ms, 50, false, 2, true, 79},  // a battery gone shows at the next read
        {4000ms, 50, false, 3, false, 0},
        {1000ms, 50, true, 3, false, 0},  // the failure is kept as long
        {4000ms, 50, true, 4, true, 50},
        {-60000ms, 40, true, 5, true, 40},  // a clock gone backwards reads again
    };
    for (const Step& s : steps) {
        g_now += s.advance;
        source.reading.batteryPercent = s.percent;
        source.present = s.present;
        PowerReading out;
        const bool ok = power.Read(out);
        EXPECT_EQ(source.reads, s.expectedReads) << "after " << s.advance.count() << " ms";
        EXPECT_EQ(ok, s.expectedOk) << "after " << s.advance.count() << " ms";
        EXPECT_EQ(out.batteryPercent, s.expectedPercent) << "after " << s.advance.count() << " ms";
    }
}

}  // namespace
