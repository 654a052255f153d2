/*
 * Guards one CSlotList with a mutex and turns it into text and back. No method calls another
 * locking method while it holds the lock, since std::mutex must not be locked twice by one thread.
 * Text comes in through Load and ReadText and goes out through WriteText and Save, with file
 * access outside the lock. FirstPoint and NextPoint share the list's single cursor, so two walks
 * at once would disturb each other.
 */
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

CRouteList::CRouteList(const CRouteList& other)
{
    const std::lock_guard<std::mutex> lock(other.m_mutex);
    m_points = other.m_points;
}

CRouteList& CRouteList::operator=(const CRouteList& other)
{
    // Assigning a route to itself would lock the same mutex twice, so it is skipped. scoped_lock
    // avoids deadlock when another thread assigns the two routes the other way round.
    if (this != &other) {
        const std::scoped_lock lock(m_mutex, other.m_mutex);
        m_points = other.m_points;
    }
    return *this;
}

bool CRouteList::AppendPoint(double lat, double lon, std::string_view name)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    RoutePoint* slot = m_points.Append();
    if (slot == nullptr)
        return false;
    Fill(*slot, lat, lon, name);
    return true;
}

bool CRouteList::InsertPoint(int index, double lat, double lon, std::string_view name)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    RoutePoint* slot = m_points.Insert(index);
    if (slot == nullptr)
        return false;
    Fill(*slot, lat, lon, name);
    return true;
}

bool CRouteList::GetPoint(int index, RoutePoint& out) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_points.Get(index, out);
}

bool CRouteList::FirstPoint(RoutePoint& out)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_points.First(out);
}

// At the end the cursor rests at the count, so repeated calls on an unchanged route keep returning
// false until FirstPoint.
bool CRouteList::NextPoint(RoutePoint& out)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_points.Next(out);
}

int CRouteList::Count() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_points.Count();
}

bool CRouteList::RemovePoint(int index)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_points.Remove(index);
}

void CRouteList::WriteText(std::string& out) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    CDataFileWriter writer;
    for (int i = 0; i < m_points.Count(); ++i) {
        const RoutePoint& p = m_points.At(i);
        writer.Number(p.lat);
        writer.Number(p.lon);
        writer.EndLine();
        writer.Line(p.name);
    }
    out = writer.Text();
}

bool CRouteList::ReadText(std::string_view text, bool cut)
{
    using Result = CDataFileReader::Result;
    CDataFileReader reader(text, cut);
    // Points gather in a local list, so a bad line late in the text leaves the stored route
    // untouched and the lock is held only for the final copy.
    Points read;
    // A full list ends the reading, so text after the 100th point is neither read nor checked.
    while (!read.Full()) {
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
        Fill(*read.Append(), lat, lon, name);
    }
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_points = read;
    return m_points.Count() > 0;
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
    // Load also fails for a file that opens but holds no points, so the message appears then too,
    // with the route left empty.
    if (!route.Load(path))
        ui.ShowMessage(kNavigationCaption, kUnableToLoadRoute, platform::MessageIcon::Error);
}
