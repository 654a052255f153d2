// A worker thread with its own message queue (the device's thread + thread
// message services). The body runs until it returns; the queue is closed then,
// so later posts fail as they would to a thread that has ended.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include "platform/MessageQueue.h"

namespace platform {

enum class ThreadPriority {
    Normal,
    JustAboveIdle,  // the device's level 6: a raised nice value here
};

// Where the scheduler may run a worker. A worker that wakes its starter at
// every epoch costs less on the starter's own core: the wake-up is a local
// one, the data it hands over is still in that core's cache, and only one
// core leaves its idle state per epoch instead of two.
enum class ThreadPlacement {
    Anywhere,       // every processor the program may use
    BesideStarter,  // the starting thread and the worker share its current core
};

class WorkerThread {
public:
    using Body = std::function<int(MessageQueue&)>;

    WorkerThread() = default;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    ~WorkerThread();  // joins

    // False when the thread is still running or cannot be created. A thread
    // that has ended can be started again with an empty queue.
    // BesideStarter keeps the calling thread on its current core as well;
    // where the program may use one processor only, or the system refuses,
    // both run wherever they are put.
    bool Start(Body body, ThreadPriority priority = ThreadPriority::Normal,
               ThreadPlacement placement = ThreadPlacement::Anywhere);

    bool Post(unsigned id, WParam wParam = 0, LParam lParam = 0);

    // Waits for the body to return. Safe to call more than once.
    void Join();

    bool IsRunning() const { return m_running.load(); }
    int ExitCode() const { return m_exitCode.load(); }

private:
    std::thread m_thread;
    MessageQueue m_queue;
    std::atomic<bool> m_running{false};
    std::atomic<int> m_exitCode{0};
};

}  // namespace platform
