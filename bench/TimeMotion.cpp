// The per-fix costs of the time values and the motion history: every redraw
// builds a local moment from the receiver's texts, every RMC feeds Update.
#include <benchmark/benchmark.h>

#include "astro/TimeDate.h"
#include "motion/MotionHistory.h"
#include "settings/ColourSet.h"
#include "settings/Settings.h"

namespace {

void BM_LocalMomentFromTexts(benchmark::State& state)
{
    LocalTimeOffset offset;
    offset.hours = -4;
    offset.minutes = 30;
    for (auto _ : state) {
        CTimeDate now;
        now.SetTexts("00:15:07", "01/03/08");
        offset.ToLocal(now);
        benchmark::DoNotOptimize(now.Compare("29/02/08", "19:45:07"));
    }
}
BENCHMARK(BM_LocalMomentFromTexts);

void BM_MotionUpdate(benchmark::State& state)
{
    CColourSet day;
    CColourSet night;
    CSettings settings(day, night);
    CMotionHistory motion(settings);
    double t = 120000.0;
    int k = 0;
    for (auto _ : state) {
        motion.Update(20.0 + (k & 7), (k * 7) % 360, t + k % 60);
        ++k;
        benchmark::DoNotOptimize(motion.RecentPeakSpeed());
    }
}
BENCHMARK(BM_MotionUpdate);

}  // namespace
