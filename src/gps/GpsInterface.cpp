// The GPS interface as the rest of the program sees it: it owns the pieces
// (the link, the line framer, the parser, the store, the pacing of epochs)
// and hands the store's values to any thread.
#include "gps/GpsInterface.h"

#include <algorithm>

#include "gps/GpsMessages.h"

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
        m_pacer.Hold({window, event, wParam}, [this](platform::WindowHandle to, const platform::Message* batch,
                                                     int count) { Deliver(to, batch, count); });
        return;
    }
    // Whatever else goes to that window comes after the events before it.
    if (holding && m_pacer.HeldCount() > 0 && window == m_pacer.HeldWindow())
        FlushHeld();
    m_windows.Post(window, event, wParam, 0);
}

void CGpsInterface::FlushHeld()
{
    if (!HoldsHere())
        return;
    m_pacer.FlushHeld([this](platform::WindowHandle to, const platform::Message* batch, int count) {
        Deliver(to, batch, count);
    });
}

void CGpsInterface::Deliver(platform::WindowHandle window, const platform::Message* batch, int count)
{
    m_windows.PostMany(window, batch, count);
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
