// SIGTERM (the system shutting down, as a car PC does when the ignition goes
// off) and SIGINT (Ctrl-C in a terminal) end the program as Exit does, so the
// configuration is written and every worker is joined.
#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

class CStopSignals {
public:
    // onStop runs on the event loop's thread once a signal has arrived.
    explicit CStopSignals(std::function<void()> onStop);
    ~CStopSignals();  // the default handling comes back
    CStopSignals(const CStopSignals&) = delete;
    CStopSignals& operator=(const CStopSignals&) = delete;

private:
    std::function<void()> m_onStop;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
