/*
 * Keeps the waypoints in m_entries and stores them as text, three lines each. Adding and updating
 * both go through Fill, so the same name limits apply to each. Save writes the text made by
 * WriteText; Load passes the file's text to ReadText, which builds a second list and takes it over
 * only if no entry was broken. LoadWaypointsFile adds the message for a failed load.
 */
#include "navigation/WaypointList.h"

#include <cstdio>

#include "navigation/DataFileReader.h"
#include "navigation/DataFileWriter.h"
#include "navigation/NavigationMessages.h"
#include "platform/FileIo.h"
#include "platform/Ui.h"

void CWaypointList::Fill(Waypoint& slot, double proximity, double lat, double lon,
                         std::string_view name, std::string_view abbrev)
{
    slot.proximity = proximity;
    slot.lat = lat;
    slot.lon = lon;
    CopyName(slot.name, sizeof slot.name, name, kNameChars);
    CopyName(slot.abbrev, sizeof slot.abbrev, abbrev, kAbbrevChars);
}

int CWaypointList::AddWaypoint(double proximity, double lat, double lon, std::string_view name,
                               std::string_view abbrev)
{
    // Append gives null when it has no slot to offer, which callers see as -1. A new entry goes to
    // the end, so its index is the count less one.
    Waypoint* slot = m_entries.Append();
    if (slot == nullptr)
        return -1;
    Fill(*slot, proximity, lat, lon, name, abbrev);
    return m_entries.Count() - 1;
}

int CWaypointList::AddAutoWaypoint(double lat, double lon)
{
    char name[32];
    char abbrev[8];
    // The number is the count before the new entry is added, so it equals the index AddWaypoint
    // returns: in an empty list the names are "Auto Waypoint 0" and "A00".
    std::snprintf(name, sizeof name, "Auto Waypoint %d", m_entries.Count());
    std::snprintf(abbrev, sizeof abbrev, "A%02d", m_entries.Count());
    return AddWaypoint(0.0, lat, lon, name, abbrev);
}

bool CWaypointList::UpdateWaypoint(int index, double proximity, double lat, double lon,
                                   std::string_view name, std::string_view abbrev)
{
    Waypoint* slot = m_entries.Slot(index);
    if (slot == nullptr)
        return false;
    Fill(*slot, proximity, lat, lon, name, abbrev);
    return true;
}

bool CWaypointList::GetWaypoint(int index, Waypoint& out) const
{
    return m_entries.Get(index, out);
}

bool CWaypointList::FirstWaypoint(Waypoint& out)
{
    return m_entries.First(out);
}

bool CWaypointList::NextWaypoint(Waypoint& out)
{
    return m_entries.Next(out);
}

bool CWaypointList::RemoveWaypoint(int index)
{
    return m_entries.Remove(index);
}

void CWaypointList::WriteText(std::string& out) const
{
    CDataFileWriter writer;
    for (int i = 0; i < m_entries.Count(); ++i) {
        const Waypoint& w = m_entries.At(i);
        // ReadText expects exactly this order: latitude, longitude and proximity on one line, then
        // the name line, then the abbreviation line.
        writer.Number(w.lat);
        writer.Number(w.lon);
        writer.Number(w.proximity);
        writer.EndLine();
        writer.Line(w.name);
        writer.Line(w.abbrev);
    }
    out = writer.Text();
}

bool CWaypointList::ReadText(std::string_view text, bool cut)
{
    using Result = CDataFileReader::Result;
    CDataFileReader reader(text, cut);
    // Entries gather here first, so a broken one leaves the current list as it was. The loop also
    // ends when this list is full, and further waypoints in the text are then ignored.
    CWaypointList read;
    while (!read.m_entries.Full()) {
        double lat = 0.0;
        double lon = 0.0;
        double proximity = 0.0;
        // The text may end only here, between two waypoints; an end after the latitude counts as a
        // broken entry and fails the whole read.
        const Result first = reader.ReadNumber(lat);
        if (first == Result::End)
            break;
        // The name and the abbreviation are whole lines, blank ones included,
        // so a waypoint without a name reads back as it was saved.
        std::string_view name;
        std::string_view abbrev;
        if (first == Result::Bad || reader.ReadNumber(lon) != Result::Read ||
            reader.ReadNumber(proximity) != Result::Read || !reader.EndOfLine() ||
            !reader.ReadLine(name) || !reader.ReadLine(abbrev))
            return false;
        read.AddWaypoint(proximity, lat, lon, name, abbrev);
    }
    *this = read;
    return true;
}

bool CWaypointList::Save(const std::string& path) const
{
    std::string text;
    WriteText(text);
    return platform::WriteFileAtomically(path, text);
}

bool CWaypointList::Load(const std::string& path)
{
    bool cut = false;
    const std::optional<std::string> text = CDataFileReader::ReadFile(path, cut);
    return text && ReadText(*text, cut);
}

void CWaypointList::LoadWaypointsFile(platform::Ui& ui, const std::string& path)
{
    if (path.empty())
        return;
    if (!Load(path))
        ui.ShowMessage(kNavigationCaption, kUnableToLoadWaypoints, platform::MessageIcon::Error);
}
