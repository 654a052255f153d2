// A simulated receiver: plays a recorded log into a pseudo-terminal epoch by
// epoch (an epoch is the sentences up to and including one RMC), at a steady
// rate, from the start again at the end.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/PseudoTerminal.h"

class CReplayFeeder {
public:
    CReplayFeeder() = default;
    ~CReplayFeeder();  // stops
    CReplayFeeder(const CReplayFeeder&) = delete;
    CReplayFeeder& operator=(const CReplayFeeder&) = delete;

    // Reads the log and cuts it into epochs; sentences are sent with CR LF
    // whatever the file used. False with a message when it has no sentence.
    // A log that loads opens the pseudo-terminal it will be played into; a
    // program that replays nothing holds none.
    bool Load(const std::string& path, std::string& error);
    bool LoadText(const std::string& text, std::string& error);

    // Opens the pseudo-terminal and starts feeding. False when no terminal.
    bool Start(double epochsPerSecond);
    void Stop();

    // Empty until a log has loaded.
    const std::string& DevicePath() const;
    int EpochCount() const { return static_cast<int>(m_epochs.size()); }
    const std::string& Epoch(int i) const { return m_epochs[static_cast<std::size_t>(i)]; }
    int EpochsSent() const;

private:
    void Run(double epochsPerSecond);

    std::vector<std::string> m_epochs;
    std::unique_ptr<platform::PseudoTerminal> m_pty;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_stopSignal;
    bool m_stop = false;
    int m_sent = 0;
};
