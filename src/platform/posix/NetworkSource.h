// Receivers reached over the network instead of a serial line: a port's
// device path may be "tcp://HOST:PORT" (a plain NMEA stream, as phone apps and
// network receivers offer) or "gpsd://HOST[:PORT]" (the raw NMEA of a
// receiver that the GPS daemon holds; port 2947 when none is given). Both
// behave as serial ports: line settings are accepted and have no effect,
// nothing is written, a read gives up within 100 ms, and a closed connection,
// or one that has carried nothing for 2.5 s, fails the read. Connections
// are kept alive by TCP probes.
#pragma once

#include <memory>
#include <string>

#include "platform/SerialPort.h"

namespace platform {

struct NetworkAddress {
    bool gpsd = false;
    std::string host;
    std::string port;
};

// True when the path names a network source; address is filled when it is
// also well formed (a host, and a port of 1..65535 where one is required).
bool IsNetworkPath(const std::string& path);
bool ParseNetworkPath(const std::string& path, NetworkAddress& address);

// Connects (within about 2 s); null when the path is malformed, the host is
// unknown or nobody answers. errorOut receives errno or an EAI code's negation.
std::unique_ptr<SerialPort> OpenNetworkSource(const std::string& path, int& errorOut);

}  // namespace platform
