// How far the vehicle is from the route point ahead and from the one behind,
// written by the route follower and shown by the main display's band. Each
// distance is an atomic, so the display always reads a whole value.
#pragma once

#include <atomic>

#include "navigation/TrakStore.h"

// Returned by SegmentDistance when the foot of the perpendicular from P does
// not fall inside the leg.
inline constexpr double kBesideNoLeg = 9.0e10;

class CRouteProgress {
public:
    CRouteProgress() = default;
    virtual ~CRouteProgress() = default;
    CRouteProgress(const CRouteProgress&) = delete;
    CRouteProgress& operator=(const CRouteProgress&) = delete;

    double GetDistToNext() const { return m_distToNext.load(std::memory_order_relaxed); }
    double GetDistFromPrev() const { return m_distFromPrev.load(std::memory_order_relaxed); }

    // On leg A-B with P moving at speed (m/s) on course (degrees): 1 when it
    // moves away from A (towards B), -1 when towards A, 0 when it stands still
    // or its perpendicular foot is outside the leg. Sets both distances when
    // it decides.
    int LegDirection(const PlanePoint& a, const PlanePoint& b, const PlanePoint& p, double speed,
                     double course);
    // A behind, B ahead.
    void UpdateDistances(const PlanePoint& a, const PlanePoint& b, const PlanePoint& p);

private:
    void Set(double toNext, double fromPrev);

    static_assert(std::atomic<double>::is_always_lock_free);
    std::atomic<double> m_distToNext{0.0};
    std::atomic<double> m_distFromPrev{0.0};
};

// P's perpendicular distance from leg A-B, or kBesideNoLeg when the foot of
// the perpendicular is not strictly inside the leg (or P sits on A).
double SegmentDistance(const PlanePoint& a, const PlanePoint& b, const PlanePoint& p);

// True once P, moving at speed on course, draws away from B and closes on C.
bool HasPassed(const PlanePoint& b, const PlanePoint& p, const PlanePoint& c, double speed,
               double course);
