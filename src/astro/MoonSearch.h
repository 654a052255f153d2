// Runs the moonrise and moonset search of CAstronomy on a thread of its own at
// low priority, so that drawing is never held up. One search at a time.
#pragma once

#include "platform/WorkerThread.h"

class CAstronomy;

class CMoonSearch {
public:
    explicit CMoonSearch(CAstronomy& astronomy);
    CMoonSearch(const CMoonSearch&) = delete;
    CMoonSearch& operator=(const CMoonSearch&) = delete;
    virtual ~CMoonSearch();  // waits for a running search

    // False while the previous search still runs, or when no thread can be made.
    // Virtual so that the update cycle can be tested without threads.
    virtual bool Start();
    bool IsRunning() const;
    // Waits until the search started last has written its texts.
    void Join();

private:
    CAstronomy& m_astronomy;
    platform::WorkerThread m_thread;
};
