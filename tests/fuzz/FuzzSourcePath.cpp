// A port's device path as the registry gives it: whether it names a network
// source, and its host and port, parsed without ever connecting. What is
// accepted names a host and a port the resolver can take, and writing the
// address back as a path gives the same address again.
#include "FuzzSupport.h"
#include "platform/posix/NetworkSource.h"

namespace {

bool ValidPortText(const std::string& port)
{
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long value = std::stol(port);
    return value >= 1 && value <= 65535;
}

// The address as a path again; a host with a colon (IPv6) or one that would
// read as bracketed goes in brackets.
std::string PathOf(const platform::NetworkAddress& address)
{
    std::string path = address.gpsd ? "gpsd://" : "tcp://";
    const bool bracket = address.host.find(':') != std::string::npos || address.host[0] == '[';
    path += bracket ? "[" + address.host + "]" : address.host;
    path += ":" + address.port;
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path(reinterpret_cast<const char*>(data), size);
    const bool network = platform::IsNetworkPath(path);
    platform::NetworkAddress address;
    const bool parsed = platform::ParseNetworkPath(path, address);
    fuzz::Check(!parsed || network, "a parsed address comes from a network path");
    fuzz::Check(network == (path.rfind("tcp://", 0) == 0 || path.rfind("gpsd://", 0) == 0),
                "network paths are those of the two schemes");
    if (!parsed)
        return 0;
    fuzz::Check(address.gpsd == (path.rfind("gpsd://", 0) == 0), "the scheme decides the kind");
    fuzz::Check(!address.host.empty() && address.host.find_first_of("/?# ") == std::string::npos,
                "a host is given, without path, query or blank");
    fuzz::Check(address.host.find('\0') == std::string::npos, "the host reaches the resolver whole");
    fuzz::Check(ValidPortText(address.port), "the port is a number of 1..65535");

    platform::NetworkAddress again;
    const std::string rewritten = PathOf(address);
    if (!platform::ParseNetworkPath(rewritten, again) || again.gpsd != address.gpsd || again.host != address.host ||
        again.port != address.port) {
        std::fprintf(stderr, "'%s' reads as host '%s' port '%s', but '%s' does not read back the same\n",
                     path.c_str(), address.host.c_str(), address.port.c_str(), rewritten.c_str());
        std::abort();
    }
    return 0;
}
