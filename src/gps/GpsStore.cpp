// The GPS data store: construction, the process-wide line state and the
// accessors that hand whole values to any thread.
#include <algorithm>
#include <cstring>

#include "gps/GpsInterface.h"
#include "gps/GpsMessages.h"

char g_lineCarry[kCarryBytes + 1] = "";

void BringSatelliteIntoRange(SatInfo& sat)
{
    if (sat.prn < 0) {
        sat = SatInfo{};
        return;
    }
    sat.snr = sat.snr < 0 ? 0 : sat.snr > 100 ? 101 : sat.snr;
    // A place half given is no place; the number and signal still count.
    if (sat.elevation < -90 || sat.elevation > 90 || sat.azimuth < 0 || sat.azimuth > 360) {
        sat.elevation = kNoPosition;
        sat.azimuth = kNoPosition;
        return;
    }
    sat.elevation = std::max(sat.elevation, 0);
    if (sat.azimuth == 360)
        sat.azimuth = 0;
}
char g_rmcStatus = '-';

namespace {

double MetresPerSecond(float knots)
{
    return static_cast<double>(knots) * 1852.0 / 3600.0;
}

}  // namespace

CGpsInterface::CGpsInterface(platform::SerialPortOpener& ports, CSettings& settings,
                             platform::WindowTable& windows)
    : m_ports(ports), m_settings(settings), m_windows(windows)
{
}

void CGpsInterface::Post(platform::WindowHandle window, unsigned event, platform::WParam wParam)
{
    const bool epochEvent = event == WM_GPS_RMC || event == WM_GPS_GGA || event == WM_GPS_GSV;
    const bool holding = HoldsHere();
    if (holding && epochEvent && window == m_hUpdateWnd && window != platform::kNoWindow) {
        // Held events all go to one window, so they can go out as one delivery.
        if (m_heldCount == kMaxHeldEvents || (m_heldCount > 0 && m_held[0].window != window))
            FlushHeld();
        if (m_heldCount == 0)
            m_heldSince = std::chrono::steady_clock::now();
        m_held[m_heldCount++] = {window, event, wParam};
        return;
    }
    // Whatever else goes to that window comes after the events before it.
    if (holding && m_heldCount > 0 && window == m_held[0].window)
        FlushHeld();
    m_windows.Post(window, event, wParam, 0);
}

void CGpsInterface::FlushHeld()
{
    if (m_heldCount == 0 || !HoldsHere())
        return;
    // One delivery wakes the window once for the whole epoch.
    platform::Message batch[kMaxHeldEvents + 1];
    for (int i = 0; i < m_heldCount; ++i)
        batch[i] = platform::Message{m_held[i].event, m_held[i].wParam, 0};
    batch[m_heldCount] = platform::Message{WM_GPS_EPOCH_END, 0, 0};
    m_windows.PostMany(m_held[0].window, batch, m_heldCount + 1);
    m_heldCount = 0;
    m_deliveredAt = std::chrono::steady_clock::now();
}

std::chrono::steady_clock::time_point CGpsInterface::HoldDeadline() const
{
    return std::min(m_heldSince + kMaxEpochHold, m_deliveredAt + kMaxDeliveryGap);
}

bool CGpsInterface::HoldExpired(std::chrono::steady_clock::time_point now) const
{
    return m_heldCount > 0 && now >= HoldDeadline();
}

void CGpsInterface::SetEpochHolding(bool on)
{
    if (!on)
        FlushHeld();
    m_holdingThread.store(on ? std::this_thread::get_id() : std::thread::id{}, std::memory_order_relaxed);
}

void CGpsInterface::GetTimeText(char* dest) const
{
    std::lock_guard lock(m_storeMutex);
    std::memcpy(dest, m_timeText, sizeof m_timeText);
}

void CGpsInterface::GetDateText(char* dest) const
{
    std::lock_guard lock(m_storeMutex);
    std::memcpy(dest, m_dateText, sizeof m_dateText);
}

void CGpsInterface::GetLatText(char* dest) const
{
    std::lock_guard lock(m_storeMutex);
    std::memcpy(dest, m_latText, sizeof m_latText);
}

void CGpsInterface::GetLonText(char* dest) const
{
    std::lock_guard lock(m_storeMutex);
    std::memcpy(dest, m_lonText, sizeof m_lonText);
}

double CGpsInterface::GetUtcTime() const
{
    std::lock_guard lock(m_storeMutex);
    return m_utcTime;
}

double CGpsInterface::GetSpeedMps() const
{
    std::lock_guard lock(m_storeMutex);
    return MetresPerSecond(m_speedKnots);
}

double CGpsInterface::GetCourse() const
{
    std::lock_guard lock(m_storeMutex);
    return m_course;
}

double CGpsInterface::GetAltitude() const
{
    std::lock_guard lock(m_storeMutex);
    return m_altitude;
}

bool CGpsInterface::IsFixValid() const
{
    std::lock_guard lock(m_storeMutex);
    return m_bFixValid;
}

bool CGpsInterface::GetFix(platform::WParam sequence, FixSnapshot& dest) const
{
    std::lock_guard lock(m_storeMutex);
    if (sequence == 0) {
        SnapshotLocked(dest);
        return true;
    }
    const KeptFix& kept = m_fixes[sequence % kFixSnapshots];
    if (kept.sequence != sequence)
        return false;
    dest = kept.fix;
    return true;
}

std::uint32_t CGpsInterface::KeepFixLocked()
{
    if (++m_fixSequence == 0)
        m_fixSequence = 1;
    KeptFix& kept = m_fixes[m_fixSequence % kFixSnapshots];
    kept.sequence = m_fixSequence;
    SnapshotLocked(kept.fix);
    return m_fixSequence;
}

void CGpsInterface::SnapshotLocked(FixSnapshot& dest) const
{
    std::memcpy(dest.timeText, m_timeText, sizeof m_timeText);
    std::memcpy(dest.dateText, m_dateText, sizeof m_dateText);
    std::memcpy(dest.latText, m_latText, sizeof m_latText);
    std::memcpy(dest.lonText, m_lonText, sizeof m_lonText);
    dest.utcTime = m_utcTime;
    dest.speedMps = MetresPerSecond(m_speedKnots);
    dest.course = m_course;
    dest.altitude = m_altitude;
    dest.fixValid = m_bFixValid;
}

bool CGpsInterface::GetSatellites(SatInfo* dest) const
{
    std::lock_guard lock(m_storeMutex);
    if (!m_tableAllSystems) {
        std::copy_n(m_sats, kShownSats, dest);
        return m_bFixValid;
    }
    // The twelve strongest, ties to the earlier entry, kept in table order so
    // a bar stays in its column while the signals change a little.
    int shown = 0;
    for (int i = 0; i < m_satCount && shown < kShownSats; ++i) {
        int stronger = 0;
        for (int j = 0; j < m_satCount && stronger < kShownSats; ++j) {
            if (m_sats[j].snr > m_sats[i].snr || (m_sats[j].snr == m_sats[i].snr && j < i))
                ++stronger;
        }
        if (stronger < kShownSats)
            dest[shown++] = m_sats[i];
    }
    std::fill(dest + shown, dest + kShownSats, SatInfo{});
    return m_bFixValid;
}

int CGpsInterface::GetSatelliteTable(SatInfo* dest) const
{
    std::lock_guard lock(m_storeMutex);
    const int count = m_tableAllSystems ? m_satCount : kShownSats;
    std::copy_n(m_sats, count, dest);
    return count;
}

bool CGpsInterface::GetLinkState(int& inView) const
{
    std::lock_guard lock(m_storeMutex);
    inView = m_satsInView;
    return m_bFixValid;
}

std::uint32_t CGpsInterface::GetInterfaceStatus() const
{
    return m_interfaceStatus.load();
}

int CGpsInterface::GetBadMessages() const
{
    std::lock_guard lock(m_storeMutex);
    return m_badMessages;
}

int CGpsInterface::GetBadChecksums() const
{
    std::lock_guard lock(m_storeMutex);
    return m_badChecksums;
}
