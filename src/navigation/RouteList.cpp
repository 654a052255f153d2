#include "navigation/RouteList.h"

#include "navigation/DataFileReader.h"
#include "navigation/DataFileWriter.h"
#include "navigation/NavigationMessages.h"
#include "platform/FileIo.h"
#include "platform/Ui.h"

namespace {

void Fill(RoutePoint& slot, double lat, double lon, std::string_view name)
{
    slot.lat = lat;
    slot.lon = lon;
    CopyName(slot.name, sizeof slot.name, name, kNameChars);
}

}  // namespace

bool CRouteList::AppendPoint(double lat, double lon, std::string_view name)
{
    if (m_count >= kMaxRoutePoints)
        return false;
    Fill(m_points[m_count++], lat, lon, name);
    return true;
}

bool CRouteList::InsertPoint(int index, double lat, double lon, std::string_view name)
{
    if (index < 0 || index >= m_count || m_count >= kMaxRoutePoints)
        return false;
    for (int i = m_count; i > index; --i)
        m_points[i] = m_points[i - 1];
    ++m_count;
    Fill(m_points[index], lat, lon, name);
    return true;
}

bool CRouteList::GetPoint(int index, RoutePoint& out) const
{
    if (index < 0 || index >= m_count)
        return false;
    out = m_points[index];
    return true;
}

bool CRouteList::FirstPoint(RoutePoint& out)
{
    m_cursor = 0;
    return GetPoint(m_cursor, out);
}

bool CRouteList::NextPoint(RoutePoint& out)
{
    if (m_cursor < m_count)
        ++m_cursor;
    return GetPoint(m_cursor, out);
}

bool CRouteList::RemovePoint(int index)
{
    if (index < 0 || index >= m_count)
        return false;
    --m_count;
    for (int i = index; i < m_count; ++i)
        m_points[i] = m_points[i + 1];
    m_points[m_count] = RoutePoint{};
    return true;
}

void CRouteList::WriteText(std::string& out) const
{
    CDataFileWriter writer;
    for (int i = 0; i < m_count; ++i) {
        writer.Number(m_points[i].lat);
        writer.Number(m_points[i].lon);
        writer.EndLine();
        writer.Line(m_points[i].name);
    }
    out = writer.Text();
}

bool CRouteList::ReadText(std::string_view text, bool cut)
{
    using Result = CDataFileReader::Result;
    CDataFileReader reader(text, cut);
    CRouteList read;
    while (read.m_count < kMaxRoutePoints) {
        double lat = 0.0;
        double lon = 0.0;
        const Result first = reader.ReadNumber(lat);
        if (first == Result::End)
            break;
        // The name is the whole next line, even a blank one, so a point
        // without a name reads back as it was saved.
        std::string_view name;
        if (first == Result::Bad || reader.ReadNumber(lon) != Result::Read ||
            !reader.EndOfLine() || !reader.ReadLine(name))
            return false;
        read.AppendPoint(lat, lon, name);
    }
    *this = read;
    return m_count > 0;
}

bool CRouteList::Save(const std::string& path) const
{
    std::string text;
    WriteText(text);
    return platform::WriteFileAtomically(path, text);
}

bool CRouteList::Load(const std::string& path)
{
    bool cut = false;
    const std::optional<std::string> text = CDataFileReader::ReadFile(path, cut);
    return text && ReadText(*text, cut);
}

void LoadRouteFile(platform::Ui& ui, CRouteList& route, const std::string& path)
{
    if (path.empty())
        return;
    if (!route.Load(path))
        ui.ShowMessage(kNavigationCaption, kUnableToLoadRoute, platform::MessageIcon::Error);
}
