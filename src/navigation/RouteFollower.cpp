#include "navigation/RouteFollower.h"

#include <chrono>
#include <climits>
#include <cstring>

#include "gps/GpsMessages.h"
#include "platform/MessageQueue.h"
#include "platform/WorkerThread.h"

namespace {

// Every fix and TM_QUIT arrive as messages, so the wait need not end by itself.
constexpr std::chrono::hours kRestWait{1};

// Phase 0 keeps a leg only when it is nearer than this.
constexpr double kBestStart = 9.0e9;
constexpr double kNearEnough = 1.0e7;

bool SameFix(const TrakPoint& a, const TrakPoint& b)
{
    return a.time == b.time && a.lat == b.lat && a.lon == b.lon && a.speed == b.speed &&
           a.course == b.course && std::strcmp(a.date, b.date) == 0;
}

}  // namespace

CRouteFollower::CRouteFollower(const CTrakStore& trak, const CRouteList& route,
                               CRouteProgress& progress)
    : m_trak(trak), m_route(route), m_progress(progress)
{
}

bool CRouteFollower::RunCycleOnNewFix()
{
    TrakPoint newest;
    if (!m_trak.GetNewest(newest) || (m_cycled && SameFix(newest, m_seenFix)))
        return false;
    m_seenFix = newest;
    m_cycled = true;
    // A phase just reached runs at once on the same fix; phases only move
    // forwards, so this ends after at most three cycles.
    for (;;) {
        const Phase before = m_phase;
        RunCycle();
        if (m_phase == before)
            return true;
    }
}

void CRouteFollower::RunCycle()
{
    switch (m_phase) {
    case kFindLeg:
        FindLeg();
        break;
    case kDecide:
        DecideDirection();
        break;
    case kForwards:
        Follow(1);
        break;
    case kBackwards:
        Follow(-1);
        break;
    }
}

bool CRouteFollower::TakeNewest()
{
    TrakPoint newest;
    if (!m_trak.GetNewest(newest))
        return false;
    m_lastFix = newest;
    return true;
}

bool CRouteFollower::ProjectLastFix(PlanePoint& p) const
{
    if (!m_lastFix.HoldsPoint())
        return false;
    m_trak.Project(m_lastFix.lat, m_lastFix.lon, p);
    return p.IsValid();
}

bool CRouteFollower::ProjectPoint(int index, PlanePoint& out) const
{
    RoutePoint point;
    if (!m_route.GetPoint(index, point))
        return false;
    m_trak.Project(point.lat, point.lon, out);
    return true;
}

void CRouteFollower::FindLeg()
{
    PlanePoint p;
    PlanePoint previous;
    if (!TakeNewest() || !ProjectLastFix(p) || !ProjectPoint(0, previous))
        return;
    double best = kBestStart;
    PlanePoint current;
    for (int i = 1; ProjectPoint(i, current); ++i) {
        const double d = SegmentDistance(previous, current, p);
        if (d < best) {
            best = d;
            m_leg = i;
            m_legStart = previous;
            m_legEnd = current;
        }
        previous = current;
    }
    if (!(best < kNearEnough))
        return;
    if (m_leg == 1) {
        // The first leg is followed forwards without a direction test.
        m_k = 0;
        m_phase = kForwards;
    } else {
        m_phase = kDecide;
    }
}

void CRouteFollower::DecideDirection()
{
    PlanePoint p;
    TakeNewest();
    if (!ProjectLastFix(p))
        return;
    // The leg's ends as phase 0 projected them: the test asks only which way
    // the vehicle heads along that leg.
    const int r = m_progress.LegDirection(m_legStart, m_legEnd, p, m_lastFix.speed,
                                          m_lastFix.course);
    if (r > 0) {
        m_k = m_leg - 1;
        m_phase = kForwards;
    } else if (r < 0) {
        m_k = m_leg;
        m_phase = kBackwards;
    }
}

void CRouteFollower::Follow(int step)
{
    PlanePoint p;
    PlanePoint behind;
    PlanePoint ahead;
    TakeNewest();
    if (!ProjectLastFix(p) || !ProjectPoint(m_k, behind) || !ProjectPoint(m_k + step, ahead))
        return;
    m_progress.UpdateDistances(behind, ahead, p);
    PlanePoint after;
    if (ProjectPoint(m_k + 2 * step, after) &&
        HasPassed(ahead, p, after, m_lastFix.speed, m_lastFix.course))
        m_k += step;
}

int RouteFollowThread(platform::MessageQueue& queue, const CTrakStore& trak,
                      const CRouteList& route, CRouteProgress& progress)
{
    CRouteFollower follower(trak, route, progress);
    for (;;) {
        // Every message is taken, not only the workers' range: one left in the
        // queue would end each wait at once and the loop would spin. Any
        // message but TM_QUIT may mean a new fix; a cycle without one does nothing.
        platform::Message message;
        while (queue.PeekRemove(0, UINT_MAX, message)) {
            if (message.id == TM_QUIT)
                return 0;
        }
        follower.RunCycleOnNewFix();
        queue.WaitForMessage(kRestWait);
    }
}

bool StartRouteFollower(platform::WorkerThread& thread, const CTrakStore& trak,
                        const CRouteList& route, CRouteProgress& progress)
{
    if (thread.IsRunning())
        return true;
    return thread.Start(
        [&trak, &route, &progress](platform::MessageQueue& queue) {
            return RouteFollowThread(queue, trak, route, progress);
        },
        platform::ThreadPriority::JustAboveIdle);
}

RouteFollowerWorker::RouteFollowerWorker(const CTrakStore& trak, const CRouteList& route, CRouteProgress& progress)
    : m_trak(trak), m_route(route), m_progress(progress)
{
}

RouteFollowerWorker::~RouteFollowerWorker()
{
    Quit();
    Join();
}

bool RouteFollowerWorker::Start()
{
    if (m_thread.IsRunning() && !m_quitPosted)
        return true;
    m_thread.Join();
    m_quitPosted = false;
    return StartRouteFollower(m_thread, m_trak, m_route, m_progress);
}

void RouteFollowerWorker::NewFix()
{
    // Without a leg there is nothing to follow, and no reason to wake.
    if (!m_quitPosted && m_route.Count() >= 2)
        m_thread.Post(TM_NEW_FIX);
}

void RouteFollowerWorker::Quit()
{
    if (m_thread.Post(TM_QUIT))
        m_quitPosted = true;
}
