// The GPS interface as the rest of the program sees it: it owns the pieces
// (the link, the line framer, the parser, the store, the pacing of epochs)
// and hands the store's values to any thread.
#include "gps/GpsInterface.h"

#include <algorithm>

#include "gps/GpsMessages.h"

char g_lineCarry[kCarryBytes + 1] = "";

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
    m_store.GetTimeText(dest);
}

void CGpsInterface::GetDateText(char* dest) const
{
    m_store.GetDateText(dest);
}

void CGpsInterface::GetLatText(char* dest) const
{
    m_store.GetLatText(dest);
}

void CGpsInterface::GetLonText(char* dest) const
{
    m_store.GetLonText(dest);
}

double CGpsInterface::GetUtcTime() const
{
    return m_store.GetUtcTime();
}

double CGpsInterface::GetSpeedMps() const
{
    return m_store.GetSpeedMps();
}

double CGpsInterface::GetCourse() const
{
    return m_store.GetCourse();
}

double CGpsInterface::GetAltitude() const
{
    return m_store.GetAltitude();
}

bool CGpsInterface::IsFixValid() const
{
    return m_store.IsFixValid();
}

bool CGpsInterface::GetFix(platform::WParam sequence, FixSnapshot& dest) const
{
    return m_store.GetFix(sequence, dest);
}

bool CGpsInterface::GetSatellites(SatInfo* dest) const
{
    return m_store.GetSatellites(dest);
}

int CGpsInterface::GetSatelliteTable(SatInfo* dest) const
{
    return m_store.GetSatelliteTable(dest);
}

bool CGpsInterface::GetLinkState(int& inView) const
{
    return m_store.GetLinkState(inView);
}

std::uint32_t CGpsInterface::GetInterfaceStatus() const
{
    return m_interfaceStatus.load();
}

int CGpsInterface::GetBadMessages() const
{
    return m_store.GetBadMessages();
}

int CGpsInterface::GetBadChecksums() const
{
    return m_store.GetBadChecksums();
}
