// Battery charge and external power, as the sky plot's gauge shows them.
#pragma once

namespace platform {

struct PowerReading {
    int batteryPercent = 0;  // 0..100
    int acLineStatus = 0;  // bit 0 set: on external power, or not known
};

class PowerStatus {
public:
    virtual ~PowerStatus() = default;
    // False when the machine has no battery to report.
    virtual bool Read(PowerReading& out) const = 0;
};

}  // namespace platform
