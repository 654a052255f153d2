// The ".trk" file of a CTrakStore: one point per line, newest first, seven
// fields separated by blanks (see TrakLine.h).
#include <string>
#include <string_view>

#include "navigation/TrakLine.h"
#include "navigation/TrakStore.h"
#include "platform/FileIo.h"

namespace {

// Far beyond 5000 points of any sane line length; only a runaway file is cut.
constexpr std::size_t kMaxFileBytes = std::size_t{32} << 20;

// A file cut at kMaxFileBytes may end inside a number; that token is dropped.
std::string_view WholeTokens(const std::string& bytes)
{
    std::string_view text(bytes);
    if (bytes.size() < kMaxFileBytes)
        return text;
    std::size_t end = text.size();
    while (end > 0 && !IsTrakBlank(text[end - 1]))
        --end;
    return text.substr(0, end);
}

}  // namespace

bool CTrakStore::Save(const std::string& path)
{
    std::string text;
    int lines = 0;
    {
        std::lock_guard lock(m_mutex);
        text.reserve(kTrakLineBytes * kTrakSlots);
        TrakPoint point;
        for (bool more = FirstLocked(point); more; more = OlderLocked(point, 1)) {
            AppendTrakLine(text, point);
            ++lines;
        }
    }
    // A Trak without points would only replace a good file with an empty one.
    return lines > 0 && platform::WriteFileAtomically(path, text);
}

bool CTrakStore::Load(const std::string& path)
{
    const auto bytes = platform::ReadFileBytes(path, kMaxFileBytes);

    std::lock_guard lock(m_mutex);
    ClearPoints();
    m_originLat = kTrakEmpty;
    m_originLon = kTrakEmpty;
    m_visCursor = kTrakSlots;
    if (!bytes)
        return false;

    // The first point of the file is the newest; a point is stored only when
    // all seven fields were read, and the first unreadable one ends the file.
    TrakTokenReader reader(WholeTokens(*bytes));
    for (int slot = kTrakSlots - 1; slot >= 0; --slot) {
        TrakPoint point;
        if (!ReadTrakPoint(reader, point))
            break;
        Fill(slot) = point;
    }
    return true;
}

void CTrakStore::ReplacePoints(const TrakPoint* newestFirst, int count)
{
    std::lock_guard lock(m_mutex);
    ClearPoints();
    m_originLat = kTrakEmpty;
    m_originLon = kTrakEmpty;
    m_visCursor = kTrakSlots;
    for (int i = 0; i < count && i < kTrakSlots; ++i)
        Fill(kTrakSlots - 1 - i) = newestFirst[i];
}
