// Battery and external power from the kernel's power-supply folder.
#pragma once

#include <string>

#include "platform/PowerStatus.h"

namespace platform {

class SysfsPower : public PowerStatus {
public:
    explicit SysfsPower(std::string root = "/sys/class/power_supply") : m_root(std::move(root)) {}
    // Fails when no supply of type Battery reports a capacity.
    bool Read(PowerReading& out) const override;

private:
    std::string m_root;
};

}  // namespace platform
