// The GPS interface as the rest of the program sees it: it owns the pieces
// (the link, the line framer, the parser, the store, the pacing of epochs)
// and hands the store's values to any thread.
#include "gps/GpsInterface.h"

#include <algorithm>
#include <cstring>

#include "settings/Settings.h"
#include "gps/GpsMessages.h"
#include "platform/StartTrace.h"

CGpsInterface::CGpsInterface(platform::SerialPortOpener& ports, CSettings& settings,
                             platform::WindowTable& windows)
    : m_settings(settings), m_windows(windows), m_link(ports, settings, *this)
{
}

bool CGpsInterface::TryPort(int portNumber, int baud)
{
    return m_link.TryPort(portNumber, baud);
}

bool CGpsInterface::OpenPort(platform::WindowHandle window)
{
    m_hUpdateWnd = window;
    return m_link.Open();
}

void CGpsInterface::ClosePort()
{
    m_link.Close();
}

void CGpsInterface::LinkClosing()
{
    // What was read before the port closed is still news to the window; the
    // next line may carry another receiver, with an order and pace of its own.
    FlushHeld();
    if (HoldsHere()) {
        m_epochEnd = CEpochEnd{};
        m_pacer.ForgetPace();
    }
}

void CGpsInterface::SetRmcWindow(platform::WindowHandle window)
{
    m_hRmcWnd = window;
}

bool CGpsInterface::AutoDetectStep(int& step)
{
    return m_link.AutoDetectStep(step);
}

bool CGpsInterface::IsAutoDetectBaud(int baud)
{
    return CGpsLink::IsAutoDetectBaud(baud);
}

void CGpsInterface::ProcessChunk(const char* chunk, int length, bool paused)
{
    m_framer.Take(chunk, length);
    while (m_framer.NextLine())
        ParseLine(m_framer.Line(), paused);
}

void CGpsInterface::ParseSentence(const char* line, bool paused)
{
    if (line == nullptr)
        return;
    // Cut as the framer cuts a line, into a copy the parser may write into.
    char copy[kWorkingCopyBytes];
    const std::size_t length = strnlen(line, kLineChars);
    std::memcpy(copy, line, length);
    copy[length] = '\0';
    ParseLine(copy, paused);
}

void CGpsInterface::ParseLine(char* line, bool paused)
{
    const CGpsParser::Verdict verdict = m_parser.Check(line);
    if (verdict == CGpsParser::Verdict::BadChecksum) {
        // Damaged text is never taken as data, nor as a sign of where the
        // epoch ends. It may have been the epoch's last sentence, though:
        // what the epoch holds goes out now rather than an epoch late.
        FlushHeld();
        return;
    }
    if (verdict != CGpsParser::Verdict::Good)
        return;

    // Noted before the fields are cut apart; the events of an epoch's last
    // sentence go out with it.
    const bool holding = HoldsHere();
    const bool closesEpoch = holding && m_epochEnd.Note(m_parser.Sentence(), m_chunkAt);
    // The epoch before lost its last sentence: its events go out now rather
    // than with this one's, which would leave the window without news for
    // two epochs and may read as lost data on a slow line.
    if (holding && m_epochEnd.EndedOpen())
        FlushHeld();
    m_parser.Parse(m_settings.m_allSystems.load(std::memory_order_relaxed), paused);
    if (closesEpoch) {
        FlushHeld();
        m_chunkClosed = true;
    }
}

void CGpsInterface::RmcSeen()
{
    static bool s_traced = false;
    platform::TraceOnce(s_traced, "worker: first RMC parsed");
    if (m_hRmcWnd != platform::kNoWindow)
        Post(m_hRmcWnd, WM_GPS_RMC_SEEN);
}

void CGpsInterface::SentenceStored(unsigned event, platform::WParam fix)
{
    static bool s_traced[3] = {};
    const int kind = event == WM_GPS_RMC ? 0 : event == WM_GPS_GGA ? 1 : 2;
    static const char* const kFirst[3] = {"worker: first RMC event", "worker: first GGA event",
                                          "worker: first GSV event"};
    platform::TraceOnce(s_traced[kind], kFirst[kind]);
    Post(m_hUpdateWnd, event, fix);
}

void CGpsInterface::StoredWhilePaused(unsigned event, platform::WParam fix)
{
    if (HoldsHere() && m_hUpdateWnd != platform::kNoWindow)
        m_pacer.KeepPaused({m_hUpdateWnd, event, fix});
}

void CGpsInterface::ResumeEvents()
{
    if (!HoldsHere())
        return;
    m_pacer.ReleasePaused([this](platform::WindowHandle to, const platform::Message* batch, int count) {
        Deliver(to, batch, count);
    });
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
    if (m_pacer.HeldCount() == 0 || !HoldsHere())
        return;
    m_pacer.FlushHeld([this](platform::WindowHandle to, const platform::Message* batch, int count) {
        Deliver(to, batch, count);
    });
}

void CGpsInterface::Deliver(platform::WindowHandle window, const platform::Message* batch, int count)
{
    static bool s_traced = false;
    platform::TraceOnce(s_traced, "worker: first epoch's events delivered");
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
    return m_link.Status();
}

int CGpsInterface::GetBadMessages() const
{
    return m_store.GetBadMessages();
}

int CGpsInterface::GetBadChecksums() const
{
    return m_store.GetBadChecksums();
}
