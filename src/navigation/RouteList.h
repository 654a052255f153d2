// The route: at most 100 named points to be passed in turn, with the ".rte"
// file it is saved to and loaded from. Changed on the user-interface thread;
// the route follower only calls GetPoint. Every operation holds the list's
// lock, so a follower still finishing its last cycle while the Route window
// edits reads whole points.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "navigation/SlotList.h"
#include "navigation/NameText.h"

namespace platform {
class Ui;
}

inline constexpr int kMaxRoutePoints = 100;
// The latitude and longitude of an empty slot.
inline constexpr double kRouteEmpty = 7.0e7;

struct RoutePoint {
    double lat = kRouteEmpty;  // radians
    double lon = kRouteEmpty;  // radians
    char name[NameBytes(kNameChars)] = "";
};

class CRouteList {
public:
    CRouteList() = default;
    virtual ~CRouteList() = default;
    // Copies take the other route's points under its lock.
    CRouteList(const CRouteList& other);
    CRouteList& operator=(const CRouteList& other);

    // False when 100 points are stored. A name longer than 50 characters is cut.
    bool AppendPoint(double lat, double lon, std::string_view name);
    // Inserts before the point at index; false unless 0 <= index < count and
    // the route has room. The route grows at its end only by AppendPoint.
    bool InsertPoint(int index, double lat, double lon, std::string_view name);
    bool GetPoint(int index, RoutePoint& out) const;
    bool FirstPoint(RoutePoint& out);
    bool NextPoint(RoutePoint& out);
    // Later points move down one place.
    bool RemovePoint(int index);
    int Count() const;

    // The ".rte" text: per point "%f %f" (latitude, longitude) and the name line.
    void WriteText(std::string& out) const;
    // Replaces the route by the points of text (at most 100); false when none
    // was read, the route then being empty. False, and the route as it was,
    // when the text is not a route file.
    bool ReadText(std::string_view text, bool cut = false);

    // False when the file cannot be written (the old file then stays).
    bool Save(const std::string& path) const;
    // As ReadText; false, and the route as it was, when the file cannot be opened.
    bool Load(const std::string& path);

private:
    using Points = CSlotList<RoutePoint, kMaxRoutePoints>;

    mutable std::mutex m_mutex;
    Points m_points;
};

// The start-up load of the remembered route file; "Unable to Load Route." when
// Load fails. An empty path loads nothing.
void LoadRouteFile(platform::Ui& ui, CRouteList& route, const std::string& path);
