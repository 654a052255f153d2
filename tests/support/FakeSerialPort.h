// A scripted serial port service for tests without threads: each port says
// what its line delivers at each baud rate, failures can be injected, and
// every open, line setting and written byte is remembered.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/SerialPort.h"

namespace testsupport {

class FakeSerialOpener : public platform::SerialPortOpener {
public:
    static constexpr int kPorts = 8;

    // One Open call: the port and the baud rate its line was last set to
    // while open (0 when the open failed or no rate was set).
    struct Attempt {
        int port = 0;
        int baud = 0;
    };

    // Makes port 1..8 exist; its driver reports driverBaud until told otherwise.
    void AddPort(int port, int driverBaud = 9600);
    // What reads return while the line runs at baud, from the start at each open.
    void Script(int port, int baud, std::string bytes);
    // At most this many bytes per read call (0 = as many as asked).
    void SetReadChunk(int port, int bytes);
    // The first `reads` reads after each setting of the rate find the line
    // quiet, each after `each` (a reader that was not scheduled, a wait cut
    // short); the script follows.
    void QuietReadsFirst(int port, int reads, std::chrono::milliseconds each);
    void FailLineSettingsRead(int port);
    void FailReads(int port);

    std::unique_ptr<platform::SerialPort> Open(int portNumber) override;

    const std::vector<Attempt>& Attempts() const { return m_attempts; }
    // Everything written to the port over all its opens.
    std::string Written(int port) const;
    std::string WrittenAnywhere() const;
    int ReadCalls(int port) const;
    bool IsOpen(int port) const;

private:
    class Port;
    struct PortState {
        bool present = false;
        bool open = false;
        int driverBaud = 0;
        std::map<int, std::string> scripts;
        int readChunk = 0;
        int quietReads = 0;
        std::chrono::milliseconds quietEach{0};
        bool failSettingsRead = false;
        bool failReads = false;
        int readCalls = 0;
        std::string written;
    };
    PortState* StateOf(int port);
    const PortState* StateOf(int port) const;

    PortState m_states[kPorts];
    std::vector<Attempt> m_attempts;
};

}  // namespace testsupport
