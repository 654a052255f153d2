// Follows the vehicle along the route: finds the leg it is beside, decides
// which way along the route it travels, then keeps the distances to the route
// point ahead and from the one behind current, leg by leg.
//
// Phases (each start begins at FindLeg):
//   FindLeg   -> Forwards     when the nearest leg is the first one
//   FindLeg   -> Decide       when another leg is nearest
//   Decide    -> Forwards or Backwards once the vehicle moves along the leg
//   Forwards, Backwards       last until the thread ends
#pragma once

#include <atomic>

#include "platform/WorkerThread.h"

#include "navigation/RouteList.h"
#include "navigation/RouteProgress.h"
#include "navigation/TrakStore.h"


class CRouteFollower {
public:
    enum Phase { kFindLeg = 0, kDecide = 1, kForwards = 2, kBackwards = 3 };

    CRouteFollower(const CTrakStore& trak, const CRouteList& route, CRouteProgress& progress);

    // One cycle of the current phase.
    void RunCycle();
    // Cycles only when the newest fix is not the one the last cycle saw (with
    // the same fix and an unchanging route a cycle would change nothing), and
    // then until the phase stops changing, so the distances follow the first
    // fix already. False when there was no new fix.
    bool RunCycleOnNewFix();

    Phase CurrentPhase() const { return m_phase; }
    // The route point the vehicle left last (forwards: k, ahead k + 1;
    // backwards: ahead k - 1).
    int LegIndex() const { return m_k; }

private:
    void FindLeg();
    void DecideDirection();
    void Follow(int step);
    // Keeps a copy of the newest fix; false (the last copy kept) when the
    // store has none.
    bool TakeNewest();
    bool ProjectLastFix(PlanePoint& p) const;
    bool ProjectPoint(int index, PlanePoint& out) const;

    const CTrakStore& m_trak;
    const CRouteList& m_route;
    CRouteProgress& m_progress;

    Phase m_phase = kFindLeg;
    int m_k = 0;
    int m_leg = 0;
    PlanePoint m_legStart;
    PlanePoint m_legEnd;
    TrakPoint m_lastFix;
    TrakPoint m_seenFix;
    bool m_cycled = false;
};

// Tells the follower's thread that the trak may hold a new fix.
inline constexpr unsigned TM_NEW_FIX = 1042;

// The follower's thread body: cycles once at the start and after every
// message (TM_NEW_FIX as a rule) until TM_QUIT, then returns 0. Between
// cycles it sleeps on its queue, so at rest it costs nothing.
int RouteFollowThread(platform::MessageQueue& queue, const CTrakStore& trak,
                      const CRouteList& route, CRouteProgress& progress);

// Starts RouteFollowThread on thread just above idle priority unless it runs
// already. True when it runs.
bool StartRouteFollower(platform::WorkerThread& thread, const CTrakStore& trak,
                        const CRouteList& route, CRouteProgress& progress);

// The follower's thread as the main display runs it: started on entering the
// main screens and told to quit on leaving them. A start that comes while the
// previous thread has not yet taken its quit waits for it and starts anew,
// so following is never off for a whole visit.
class RouteFollowerWorker {
public:
    RouteFollowerWorker(const CTrakStore& trak, const CRouteList& route, CRouteProgress& progress);
    ~RouteFollowerWorker();  // quits and joins before the sources go
    RouteFollowerWorker(const RouteFollowerWorker&) = delete;
    RouteFollowerWorker& operator=(const RouteFollowerWorker&) = delete;

    bool Start();
    // Called after each fix goes into the trak; a thread that is not
    // running takes the newest fix when it starts.
    void NewFix();
    void Quit();
    void Join() { m_thread.Join(); }
    bool IsRunning() const { return m_thread.IsRunning(); }

private:
    const CTrakStore& m_trak;
    const CRouteList& m_route;
    CRouteProgress& m_progress;
    std::atomic<bool> m_quitPosted{false};
    platform::WorkerThread m_thread;
};
