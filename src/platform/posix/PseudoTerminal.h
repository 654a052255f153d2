// A pseudo-terminal pair: the master side is ours, the slave path is what a
// program opens as if it were a serial device.
#pragma once

#include <string>

namespace platform {

class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool IsOpen() const { return m_master >= 0; }
    const std::string& SlavePath() const { return m_slavePath; }
    int MasterFd() const { return m_master; }

    // Writes what the line takes within the time-out; returns the bytes written
    // or -1. Never blocks longer than the time-out, so a feeder can stop.
    int Write(const char* data, int length, int timeoutMs);

private:
    int m_master = -1;
    int m_slave = -1;  // held open so the line survives the reader closing it
    std::string m_slavePath;
};

}  // namespace platform
