// Serial ports over the kernel's terminal interface. Port numbers 1..8 name
// device paths taken from the registry; a port is held exclusively, raw 8N1,
// and a read on a silent line gives up within 100 ms so its caller stays
// responsive.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/SerialPort.h"

namespace platform {

class Registry;

inline constexpr int kSerialPortCount = 8;
using SerialPortPaths = std::array<std::string, kSerialPortCount>;

// Key (current user) whose text values "COM1".."COM8" name the device paths.
inline constexpr const char* kPortsKey = "Software\\Kelmora\\Dravona\\Ports";

// COM1 /dev/ttyUSB0, COM2 /dev/ttyUSB1, COM3 /dev/ttyACM0, COM4 /dev/ttyACM1,
// COM5 /dev/rfcomm0, COM6 /dev/rfcomm1, COM7 /dev/serial0, COM8 /dev/ttyS0.
SerialPortPaths DefaultSerialPortPaths();

// The registry's paths; a port whose value is missing or empty keeps its default.
SerialPortPaths ReadSerialPortPaths(Registry& registry);

class TermiosSerialOpener : public SerialPortOpener {
public:
    explicit TermiosSerialOpener(SerialPortPaths paths);

    // Maps one port to another device for the life of this opener (a replayed
    // receiver); numbers outside 1..8 are ignored.
    void SetPath(int portNumber, const std::string& path);

    // Null when the number is outside 1..8, the path does not open, is not a
    // terminal or cannot be put into raw mode. A path "tcp://HOST:PORT" or
    // "gpsd://HOST[:PORT]" connects to a network source instead.
    std::unique_ptr<SerialPort> Open(int portNumber) override;
    std::string DevicePath(int portNumber) const override;
    bool IsSerialLine(int portNumber) const override;

    // errno of the last Open that failed (0 after one that succeeded).
    int LastError() const { return m_lastError; }

private:
    SerialPortPaths m_paths;
    int m_lastError = 0;
};

}  // namespace platform
