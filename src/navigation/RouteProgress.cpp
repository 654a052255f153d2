#include "navigation/RouteProgress.h"

#include <algorithm>
#include <cmath>

namespace {

double Distance(const PlanePoint& from, const PlanePoint& to)
{
    return std::hypot(to.x - from.x, to.y - from.y);
}

// Where P will be one second on, at its speed and course (x east, y north).
PlanePoint OneSecondOn(const PlanePoint& p, double speed, double course)
{
    const double heading = course * kDegToRad;
    return {p.x + speed * std::sin(heading), p.y + speed * std::cos(heading)};
}

// The triangle A, B, P: the leg's length, P's distances from both ends, and
// how far along the leg the foot of the perpendicular from P lies.
struct LegView {
    double a = 0.0;  // |AB|
    double b = 0.0;  // |AP|
    double c = 0.0;  // |BP|
    double theta = 0.0;  // the angle at A
    double along = 0.0;

    LegView(const PlanePoint& pa, const PlanePoint& pb, const PlanePoint& pp)
        : a(Distance(pa, pb)), b(Distance(pa, pp)), c(Distance(pb, pp))
    {
        // Rounding can push the cosine of a straight angle just past 1, which
        // would make a point on the leg look beside it. A zero side leaves it
        // undefined (NaN), and NaN fails the Inside test below.
        const double cosine = (a * a + b * b - c * c) / (2.0 * a * b);
        theta = std::acos(std::isnan(cosine) ? cosine : std::clamp(cosine, -1.0, 1.0));
        along = b * std::cos(theta);
    }

    bool Inside() const { return along > 0.0 && along < a; }
};

}  // namespace

double SegmentDistance(const PlanePoint& a, const PlanePoint& b, const PlanePoint& p)
{
    const LegView leg(a, b, p);
    return leg.Inside() ? leg.b * std::sin(leg.theta) : kBesideNoLeg;
}

bool HasPassed(const PlanePoint& b, const PlanePoint& p, const PlanePoint& c, double speed,
               double course)
{
    const PlanePoint q = OneSecondOn(p, speed, course);
    return Distance(p, b) < Distance(q, b) && Distance(p, c) > Distance(q, c);
}

void CRouteProgress::Set(double toNext, double fromPrev)
{
    m_distToNext.store(toNext, std::memory_order_relaxed);
    m_distFromPrev.store(fromPrev, std::memory_order_relaxed);
}

int CRouteProgress::LegDirection(const PlanePoint& a, const PlanePoint& b, const PlanePoint& p,
                                 double speed, double course)
{
    const LegView leg(a, b, p);
    if (!leg.Inside() || !(speed > 0.4))
        return 0;
    // Measured from A: one second on, is the vehicle further from A than now?
    const PlanePoint fromA{p.x - a.x, p.y - a.y};
    const PlanePoint q = OneSecondOn(fromA, speed, course);
    if (std::hypot(q.x, q.y) - leg.b > 0.0) {
        Set(leg.c, leg.b);
        return 1;
    }
    Set(leg.b, leg.c);
    return -1;
}

void CRouteProgress::UpdateDistances(const PlanePoint& a, const PlanePoint& b, const PlanePoint& p)
{
    Set(Distance(b, p), Distance(a, p));
}
