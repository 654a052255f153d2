// The serial port service: ports are opened by number (COM1..COM8); what a
// number means on this machine is the opener's business.
#pragma once

#include <memory>
#include <string>

namespace platform {

struct LineSettings {
    int baud = 0;
    int dataBits = 8;
    int stopBits = 1;
    bool parity = false;
};

class SerialPort {
public:
    virtual ~SerialPort() = default;

    // Driver queue sizes; a driver may ignore them.
    virtual bool SetQueueSizes(int receiveBytes, int transmitBytes) = 0;
    virtual bool GetLineSettings(LineSettings& out) = 0;
    virtual bool SetLineSettings(const LineSettings& settings) = 0;

    // Reads at most maxBytes; returns the count (0 when the read timed out) or
    // -1 when the read call failed. Returns within about 100 ms on a silent line.
    virtual int Read(char* buffer, int maxBytes) = 0;
    // As Read, but a silent line is waited on for up to waitMs, and the wait
    // ends at once, returning 0, when wakeFd polls readable (a message for
    // the reader). bytesDue: the caller slept until bytes were due, so the
    // line is read before any wait is set up. A port that cannot wait on both
    // reads as Read does.
    virtual int ReadOrWake(char* buffer, int maxBytes, int /*wakeFd*/, int /*waitMs*/, bool /*bytesDue*/ = false)
    {
        return Read(buffer, maxBytes);
    }
    // Returns the count written or -1.
    virtual int Write(const char* data, int length) = 0;
};

class SerialPortOpener {
public:
    virtual ~SerialPortOpener() = default;
    // Opens port 1..8 exclusively for reading and writing; null when it cannot.
    virtual std::unique_ptr<SerialPort> Open(int portNumber) = 0;
    // What number 1..8 stands for on this machine, for the user to see; empty
    // when the opener has no such name.
    virtual std::string DevicePath(int) const { return {}; }
    // False for a port that names a network source: the receiver search
    // looks at serial lines only.
    virtual bool IsSerialLine(int) const { return true; }
};

// Opens nothing: for a GPS interface fed bytes directly (tools, benchmarks).
class NoSerialPorts : public SerialPortOpener {
public:
    std::unique_ptr<SerialPort> Open(int) override { return nullptr; }
};

}  // namespace platform
