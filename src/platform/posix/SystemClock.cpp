#include "platform/posix/SystemClock.h"

#include <time.h>

#include <atomic>
#include <cstdint>
#include <limits>

namespace platform {

namespace {

constexpr std::time_t kMonthSeconds = 30 * 24 * 3600;
constexpr std::int64_t kZoneReadSeconds = 60;

DateTime FromTm(const std::tm& t, long nanoseconds)
{
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
            static_cast<int>(nanoseconds / 1000000)};
}

DateTime Now(std::tm* (*convert)(const std::time_t*, std::tm*))
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm t{};
    if (convert(&now.tv_sec, &t) == nullptr) {
        return {};
    }
    return FromTm(t, now.tv_nsec);
}

int OffsetMinutes(const std::tm& t)
{
    return static_cast<int>(t.tm_gmtoff / 60);
}

const char* ZoneName(const std::tm& t)
{
    return t.tm_zone != nullptr ? t.tm_zone : "";
}

}  // namespace

DateTime SystemClock::LocalNow() const
{
    // localtime_r keeps the zone it first read; tzset reads it again, at the
    // price of a look at the zone file each time. The screens ask for the
    // local time many times an epoch, so a changed zone is taken within a
    // minute instead of at every call.
    static std::atomic<std::int64_t> nextZoneRead{std::numeric_limits<std::int64_t>::min()};
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    if (now.tv_sec >= nextZoneRead.load(std::memory_order_relaxed)) {
        nextZoneRead.store(static_cast<std::int64_t>(now.tv_sec) + kZoneReadSeconds, std::memory_order_relaxed);
        tzset();
    }
    return Now(localtime_r);
}

DateTime SystemClock::UtcNow() const
{
    return Now(gmtime_r);
}

TimeZoneInfo SystemClock::TimeZone() const
{
    return TimeZoneAt(std::time(nullptr));
}

TimeZoneInfo SystemClock::TimeZoneAt(std::time_t moment)
{
    tzset();
    TimeZoneInfo info;
    std::tm atMoment{};
    if (localtime_r(&moment, &atMoment) == nullptr) {
        return info;
    }
    // tm_gmtoff tells the offset in force only; the standard and the daylight
    // offsets come from the nearest months that have each kind of time, so a
    // zone's rules are read the same in summer and in winter.
    std::tm standard = atMoment;
    std::tm daylight = atMoment;
    bool haveStandard = atMoment.tm_isdst <= 0;
    bool haveDaylight = atMoment.tm_isdst > 0;
    for (int k = 1; k <= 6 && !(haveStandard && haveDaylight); ++k) {
        for (const std::time_t probe : {moment + k * kMonthSeconds, moment - k * kMonthSeconds}) {
            std::tm t{};
            if (localtime_r(&probe, &t) == nullptr) {
                continue;
            }
            if (!haveStandard && t.tm_isdst <= 0) {
                standard = t;
                haveStandard = true;
            } else if (!haveDaylight && t.tm_isdst > 0) {
                daylight = t;
                haveDaylight = true;
            }
        }
    }
    const int standardOffset = haveStandard ? OffsetMinutes(standard) : OffsetMinutes(atMoment) - 60;
    info.zoneId = atMoment.tm_isdst > 0 ? 2 : 1;
    info.bias = -standardOffset;
    info.standardName = haveStandard ? ZoneName(standard) : tzname[0];
    info.standardBias = 0;
    if (haveDaylight) {
        info.daylightName = ZoneName(daylight);
        info.daylightBias = -(OffsetMinutes(daylight) - standardOffset);
    }
    return info;
}

}  // namespace platform
