#include "platform/WorkerThread.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <mutex>
#include <optional>
#include <system_error>

namespace platform {

namespace {

// Linux applies setpriority to a single thread when given its thread id.
void LowerOwnPriority()
{
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    setpriority(PRIO_PROCESS, tid, 10);
}

// The processors the program was given, as the first thread placed beside
// its starter found them: threads started anywhere afterwards get them back
// rather than inherit a starter's single core.
std::mutex g_maskLock;
std::optional<cpu_set_t> g_programMask;

std::optional<cpu_set_t> ProgramMask()
{
    std::lock_guard<std::mutex> hold(g_maskLock);
    return g_programMask;
}

bool KeepOwnThreadTo(int cpu)
{
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    return sched_setaffinity(0, sizeof one, &one) == 0;
}

// The core to share, or -1 when there is nothing to gain or it cannot be had.
int ShareStartersCore()
{
    cpu_set_t own;
    CPU_ZERO(&own);
    if (sched_getaffinity(0, sizeof own, &own) != 0)
        return -1;
    const int cpu = sched_getcpu();
    if (cpu < 0 || cpu >= CPU_SETSIZE || !CPU_ISSET(cpu, &own))
        return -1;
    {
        std::lock_guard<std::mutex> hold(g_maskLock);
        if (!g_programMask) {
            if (CPU_COUNT(&own) < 2)
                return -1;
            g_programMask = own;
        }
    }
    return CPU_COUNT(&own) == 1 || KeepOwnThreadTo(cpu) ? cpu : -1;
}

void PlaceOwnThread(int cpu)
{
    if (cpu >= 0) {
        KeepOwnThreadTo(cpu);
    } else if (const std::optional<cpu_set_t> wide = ProgramMask()) {
        sched_setaffinity(0, sizeof *wide, &*wide);
    }
}

}  // namespace

WorkerThread::~WorkerThread()
{
    Join();
}

bool WorkerThread::Start(Body body, ThreadPriority priority, ThreadPlacement placement)
{
    if (m_running)
        return false;
    Join();
    m_queue.Reopen();
    m_running = true;
    const int cpu = placement == ThreadPlacement::BesideStarter ? ShareStartersCore() : -1;
    try {
        m_thread = std::thread([this, body = std::move(body), priority, cpu] {
            PlaceOwnThread(cpu);
            if (priority == ThreadPriority::JustAboveIdle)
                LowerOwnPriority();
            m_exitCode = body(m_queue);
            m_queue.Close();
            m_running = false;
        });
    } catch (const std::system_error&) {
        m_running = false;
        return false;
    }
    return true;
}

bool WorkerThread::Post(unsigned id, WParam wParam, LParam lParam)
{
    return m_queue.Post(Message{id, wParam, lParam});
}

void WorkerThread::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

}  // namespace platform
