#include "platform/CachedPower.h"

namespace platform {

bool CachedPower::Read(PowerReading& out) const
{
    const Clock::time_point now = m_now();
    // A clock that went backwards cannot say how old the reading is.
    if (!m_haveRead || now - m_readAt >= m_maxAge || now < m_readAt) {
        PowerReading fresh;
        m_ok = m_source.Read(fresh);
        m_reading = fresh;
        m_readAt = now;
        m_haveRead = true;
    }
    if (m_ok)
        out = m_reading;
    return m_ok;
}

}  // namespace platform
