/*
 * Start hands the body to a new thread together with the queue that Post fills, and m_running,
 * which both threads use, tells when another Start is allowed.
 */
#include "platform/WorkerThread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <system_error>

namespace platform {

namespace {

// Linux applies setpriority to a single thread when given its thread id.
void LowerOwnPriority()
{
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    setpriority(PRIO_PROCESS, tid, 10);
}

}  // namespace

WorkerThread::~WorkerThread()
{
    Join();
}

bool WorkerThread::Start(Body body, ThreadPriority priority)
{
    if (m_running)
        return false;
    // A body that has returned leaves its thread joinable, and assigning over a joinable
    // std::thread ends the process.
    Join();
    m_queue.Reopen();
    // Set before the launch, so a body that returns at once is not marked running afterwards.
    m_running = true;
    try {
        m_thread = std::thread([this, body = std::move(body), priority] {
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
