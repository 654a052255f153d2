/*
 * Each writer looks for the user key first and then stores one value under it, so false means
 * either a missing key or a failed write.
 */
#include "gps/GpsRegistry.h"

#include <cstdint>
#include <cstdio>

#include "platform/Registry.h"
#include "settings/Settings.h"

namespace {

using platform::RegistryRoot;

// A write would create the key again; a key that is gone must be reported.
bool KeyPresent(platform::Registry& registry)
{
    return registry.KeyExists(RegistryRoot::CurrentUser, kUserKey);
}

}  // namespace

bool WritePortValue(platform::Registry& registry, int port)
{
    // The longest int, -2147483648, gives "COM" plus 11 characters and the terminator, 15 bytes in
    // all, so no port number is cut short.
    char text[16];
    std::snprintf(text, sizeof text, "COM%d", port);
    // The order matters: with the write first, the check would find a key just created.
    return KeyPresent(registry) && registry.SetText(RegistryRoot::CurrentUser, kUserKey, "Port", text);
}

bool WriteBaudValue(platform::Registry& registry, int baud)
{
    return KeyPresent(registry) &&
           registry.SetNumber(RegistryRoot::CurrentUser, kUserKey, "Baud", static_cast<std::uint32_t>(baud));
}

bool WriteTxValue(platform::Registry& registry, bool txOn)
{
    return KeyPresent(registry) && registry.SetText(RegistryRoot::CurrentUser, kUserKey, "TX", txOn ? "ON" : "OFF");
}

bool WriteTalkersValue(platform::Registry& registry, bool allSystems)
{
    return KeyPresent(registry) &&
           registry.SetText(RegistryRoot::CurrentUser, kUserKey, kTalkersValue, allSystems ? kTalkersAll : kTalkersGps);
}
