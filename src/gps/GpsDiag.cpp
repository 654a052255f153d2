// The diagnostic log: what the serial link delivered during a short run, for
// a user whose receiver does not work. The run is kept in memory and the file
// replaced whole, so a cut leaves a complete log, never a torn one.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "gps/GpsInterface.h"
#include "gps/GpsMessages.h"
#include "platform/Clock.h"
#include "platform/FileIo.h"
#include "platform/Registry.h"
#include "settings/Settings.h"

namespace {

// Header, 40 chunks of at most 82 bytes with their markers, and the footer.
constexpr std::size_t kLogReserve = 8192;
constexpr std::size_t kRegistryTextChars = 8;

constexpr const char* kRule = "==================================================\n";

__attribute__((format(printf, 2, 3))) void AppendF(std::string& out, const char* format, ...)
{
    char line[160];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (length > 0)
        out.append(line, std::min(static_cast<std::size_t>(length), sizeof line - 1));
}

std::string RegistryText(platform::Registry& registry, const char* name)
{
    auto value = registry.QueryText(platform::RegistryRoot::CurrentUser, kUserKey, name);
    return value ? value->substr(0, kRegistryTextChars) : std::string();
}

}  // namespace

void CGpsInterface::SetDiagnostics(platform::Registry* registry, const platform::Clock* clock,
                                   std::string logPath)
{
    m_diagRegistry = registry;
    m_diagClock = clock;
    m_diagPath = std::move(logPath);
}

void CGpsInterface::DiagStart(platform::WindowHandle window)
{
    m_pDiagFile.reset();
    auto log = std::make_unique<std::string>();
    log->reserve(kLogReserve);
    log->append("Kelmora Dravona Diagnostic\n");
    log->append("===========================\n\n");
    if (m_diagRegistry != nullptr &&
        m_diagRegistry->KeyExists(platform::RegistryRoot::CurrentUser, kUserKey)) {
        const std::string version = RegistryText(*m_diagRegistry, "Version");
        const std::string date = RegistryText(*m_diagRegistry, "Date");
        AppendF(*log, "Release %s on %s.\n", version.c_str(), date.c_str());
    } else {
        AppendF(*log, "Release unknown: registry key %s is missing.\n", kUserKey);
    }
    AppendF(*log, "Port: COM%d, baud %d\n", m_settings.m_port.load(), m_settings.m_baud.load());
    AppendF(*log, "Interface Status : %08X\n", static_cast<unsigned>(m_link.Status()));
    log->append(kRule);

    // Writing the header now creates (or truncates) the file, and tells at
    // once whether a log can be kept at all. If not, the window that asked is
    // released straight away rather than left waiting for a run that never ends.
    if (!platform::WriteFileAtomically(m_diagPath, *log)) {
        Post(window, WM_GPS_DIAG_DONE);
        return;
    }
    m_hDiagWnd = window;
    m_pDiagFile = std::move(log);
}

void CGpsInterface::DiagLogChunk(const char* text)
{
    if (!m_pDiagFile)
        return;
    m_pDiagFile->append(">>");
    m_pDiagFile->append(text);
    m_pDiagFile->append("<<\n");
}

void CGpsInterface::DiagFinish()
{
    if (!m_pDiagFile)
        return;
    const platform::DateTime now = m_diagClock != nullptr ? m_diagClock->LocalNow() : platform::DateTime{};
    std::string& log = *m_pDiagFile;
    log.append(kRule);
    AppendF(log, "Total number bad messages: %d\n", GetBadMessages());
    AppendF(log, "Total number bad checksum: %d\n", GetBadChecksums());
    log.append(kRule);
    AppendF(log, "Diagnostic Complete %02d:%02d:%02d %d/%d/%d.\n", now.hour, now.minute, now.second,
            now.day, now.month, now.year);
    platform::WriteFileAtomically(m_diagPath, log);
    m_pDiagFile.reset();
    Post(m_hDiagWnd, WM_GPS_DIAG_DONE);
}
