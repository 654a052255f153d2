// The receiver's registry values, "Port", "Baud" and "TX", written as soon as
// the user (or a search) changes them. Each write is refused when the
// application's key is gone: the caller then ends the program as at start-up.
#pragma once

namespace platform {
class Registry;
}

bool WritePortValue(platform::Registry& registry, int port);  // "COM%d"
bool WriteBaudValue(platform::Registry& registry, int baud);
bool WriteTxValue(platform::Registry& registry, bool txOn);  // "ON" / "OFF"
bool WriteTalkersValue(platform::Registry& registry, bool allSystems);  // "ALL" / "GPS"
