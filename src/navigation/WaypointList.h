// The user's waypoints, at most 50, in the order they were added, with the
// ".wpt" file they are saved to and loaded from. Used on the user-interface
// thread only; proximity alarms keep their own copy of a position.
#pragma once

#include <string>
#include <string_view>

#include "navigation/SlotList.h"
#include "navigation/NameText.h"

namespace platform {
class Ui;
}

inline constexpr int kMaxWaypoints = 50;
inline constexpr int kAbbrevChars = 5;

struct Waypoint {
    double proximity = 0.0;  // metres, 0 for none
    double lat = 0.0;  // radians, north positive
    double lon = 0.0;  // radians, east positive
    char name[NameBytes(kNameChars)] = "";
    char abbrev[NameBytes(kAbbrevChars)] = "";
};

class CWaypointList {
public:
    CWaypointList() = default;
    virtual ~CWaypointList() = default;

    // The index of the new waypoint, or -1 when 50 are stored. Texts longer
    // than their limits are cut.
    int AddWaypoint(double proximity, double lat, double lon, std::string_view name,
                    std::string_view abbrev);
    // "Auto Waypoint n" / "Ann", n being the index the waypoint receives.
    int AddAutoWaypoint(double lat, double lon);
    bool UpdateWaypoint(int index, double proximity, double lat, double lon,
                        std::string_view name, std::string_view abbrev);
    bool GetWaypoint(int index, Waypoint& out) const;
    bool FirstWaypoint(Waypoint& out);
    bool NextWaypoint(Waypoint& out);
    // Later waypoints move down one place, in order.
    bool RemoveWaypoint(int index);
    int Count() const { return m_entries.Count(); }

    // The ".wpt" text: per waypoint "%f %f %f" (latitude, longitude,
    // proximity), the name line and the abbreviation line.
    void WriteText(std::string& out) const;
    // Replaces the list by the waypoints of text (beyond the 50th dropped).
    // False, and the list as it was, when the text is not a waypoint file.
    bool ReadText(std::string_view text, bool cut = false);

    // False when the file cannot be written (the old file then stays).
    bool Save(const std::string& path) const;
    // False, and the list as it was, when the file cannot be opened or read.
    bool Load(const std::string& path);

    // The start-up load of the remembered file; "Unable to Load Waypoints"
    // when it fails. An empty path loads nothing.
    void LoadWaypointsFile(platform::Ui& ui, const std::string& path);

private:
    static void Fill(Waypoint& slot, double proximity, double lat, double lon,
                     std::string_view name, std::string_view abbrev);

    CSlotList<Waypoint, kMaxWaypoints> m_entries;
};
