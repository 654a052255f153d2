/*
 * Scans the supply folders once, taking the charge from the first battery with a numeric capacity
 * and merging mains and USB supplies into one online flag. The reading is filled after the scan,
 * so a failed call leaves it untouched.
 */
#include "platform/posix/SysfsPower.h"

#include <dirent.h>

#include <cstdlib>
#include <cstring>

#include "platform/FileIo.h"

namespace platform {

namespace {

// An attribute without a readable value becomes an empty string. The trailing newline has to go,
// or "Battery" and "1" would never match.
std::string Attribute(const std::string& folder, const char* name)
{
    std::string value = ReadFileBytes(folder + "/" + name, 64).value_or("");
    while (!value.empty() && (value.back() == '\n' || value.back() == ' '))
        value.pop_back();
    return value;
}

}  // namespace

bool SysfsPower::Read(PowerReading& out) const
{
    DIR* dir = ::opendir(m_root.c_str());
    if (dir == nullptr)
        return false;
    bool haveBattery = false;
    bool anyMains = false;
    bool mainsOnline = false;
    int percent = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string folder = m_root + "/" + entry->d_name;
        const std::string type = Attribute(folder, "type");
        if (type == "Battery" && !haveBattery) {
            const std::string capacity = Attribute(folder, "capacity");
            char* end = nullptr;
            const long value = std::strtol(capacity.c_str(), &end, 10);
            // The empty check matters because strtol also stops at the terminator of an empty
            // string. A battery that fails here leaves haveBattery false, so a later one can still
            // supply the charge.
            if (!capacity.empty() && end != nullptr && *end == '\0') {
                haveBattery = true;
                percent = static_cast<int>(value < 0 ? 0 : value > 100 ? 100 : value);
            }
        } else if (type == "Mains" || type == "USB") {
            anyMains = true;
            mainsOnline = mainsOnline || Attribute(folder, "online") == "1";
        }
    }
    ::closedir(dir);
    if (!haveBattery)
        return false;
    out.batteryPercent = percent;
    // Bit 0 means on external power; with no mains supply listed the status is
    // unknown, which the gauge treats the same way.
    out.acLineStatus = (!anyMains || mainsOnline) ? 1 : 0;
    return true;
}

}  // namespace platform
