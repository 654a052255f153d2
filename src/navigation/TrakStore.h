// A recorded track ("Trak") in a fixed ring of 5000 fixes, and the local map
// projection (radians to metres east and north of an origin) that every map,
// alarm and route calculation goes through.
//
// Threads: the user-interface thread is the only writer and the only walker.
// The alarm monitor and the route follower call GetNewest, Project and
// GetProjection from their own threads. Every operation holds the store's one
// mutex for its whole duration (Save and Load only while they walk or fill the
// ring, not while the file is written or read), so a reader always sees a
// whole point and an origin whose radius, latitude and longitude come from one
// SetOrigin. Walks copy the point they return while holding the lock; the walk
// positions themselves belong to the user-interface thread.
#pragma once

#include <bitset>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

// Degrees to radians with pi rounded to single precision: stored tracks,
// waypoints and routes were all computed with this factor, so it is the one
// factor of the navigation code.
inline constexpr double kDegToRad = static_cast<double>(3.14159265358979323846f) / 180.0;

inline constexpr int kTrakSlots = 5000;
// Sentinel of an empty slot's lat/lon and of an invalid PlanePoint.
inline constexpr double kTrakEmpty = 7.0e10;
// A coordinate below this is a real value.
inline constexpr double kTrakValidBelow = 1.0e9;
inline constexpr double kNoAltitude = 500000.0;
inline constexpr int kTrakDateChars = 12;

struct TrakPoint {
    double time = 0.0;  // UTC time of day as hhmmss.sss
    char date[kTrakDateChars] = "";  // dd/mm/yy: 8 characters from a fix, up to 11 from a file
    double lat = kTrakEmpty;  // radians
    double lon = kTrakEmpty;  // radians
    double speed = 0.0;  // m/s
    double course = 0.0;  // degrees true
    double altitude = kNoAltitude;  // metres

    bool HoldsPoint() const { return lat < kTrakValidBelow; }
};

inline constexpr TrakPoint kEmptyTrakPoint{};

// Metres east (x) and north (y) of the projection origin; both kTrakEmpty when
// the point could not be projected. Users test x against kTrakValidBelow.
struct PlanePoint {
    double x = kTrakEmpty;
    double y = kTrakEmpty;

    bool IsValid() const { return x < kTrakValidBelow; }
};

class CTrakStore {
public:
    CTrakStore();
    virtual ~CTrakStore();
    CTrakStore(const CTrakStore&) = delete;
    CTrakStore& operator=(const CTrakStore&) = delete;

    // Recording (user-interface thread). Texts are the GPS store's: latitude
    // "DD MM.MMMMH", longitude "DDD MM.MMMMH", date "dd/mm/yy". A fix with an
    // empty position text is not recorded (false).
    bool AddFix(double time, const char* date, const char* latText, const char* lonText,
                double speed, double course);
    // Pairs a GGA altitude with the RMC point of the same time stamp, now or
    // when that point arrives.
    void SetAltitude(double time, double altitude);

    // Projection (any thread).
    void SetOrigin(double lat, double lon);
    void Project(double lat, double lon, PlanePoint& out) const;
    void GetProjection(double& radius, double& originLon, double& originLat) const;
    void SetProjection(double radius, double originLon, double originLat);

    // Any thread.
    bool GetNewest(TrakPoint& out) const;

    // General walk (user-interface thread). Positions count from the oldest
    // slot (1) to the newest (5000, also 0).
    bool First(TrakPoint& out);
    bool Older(TrakPoint& out, int step);
    bool Newer(TrakPoint& out, int step);
    bool GetAt(int slot, TrakPoint& out);
    int CursorSlot() const;

    // History walks for the graphs; empty slots give kNoAltitude / 0.0.
    bool FirstAltitude(double& altitude);
    bool OlderAltitude(double& altitude, int step);
    bool FirstSpeed(double& speed);
    bool OlderSpeed(double& speed, int step);

    // Points inside a window of the given half sizes (metres) around the
    // origin, newest first, projected. Outside the window the walk skips three
    // steps at a time.
    bool FirstVisible(PlanePoint& out, double halfWidth, double halfHeight, int step);
    bool NextVisible(PlanePoint& out);

    // ".trk" files, newest point first. Save is false when the file cannot be
    // written or the track is empty, and an empty track leaves the file as it
    // was; Load is false only when the file cannot be
    // read, and keeps every point read before a bad line.
    bool Save(const std::string& path);
    bool Load(const std::string& path);
    // As Load, from points already read (a converted file): newest first, at
    // most 5000 taken.
    void ReplacePoints(const TrakPoint* newestFirst, int count);

private:
    // The *Locked helpers expect m_mutex to be held.
    int SlotAt(int position) const;
    // The altitude and speed walks: one cursor each over one member of the points.
    bool FirstValue(int& cursor, double TrakPoint::*value, double& out);
    bool OlderValue(int& cursor, double TrakPoint::*value, double& out, int step);
    void ClearPoints();
    void SetOriginLocked(double lat, double lon);
    void ProjectLocked(double lat, double lon, PlanePoint& out) const;
    bool FirstLocked(TrakPoint& out);
    bool OlderLocked(TrakPoint& out, int step);
    bool CopyAtCursor(TrakPoint& out) const;
    bool InsideBox(const TrakPoint& point) const;
    bool SearchVisible(PlanePoint& out);

    mutable std::mutex m_mutex;

    double m_pendingTime = 0.0;
    double m_pendingAltitude = 0.0;
    int m_newest = kTrakSlots - 1;
    int m_cursor = kTrakSlots;
    int m_altCursor = kTrakSlots;
    int m_speedCursor = kTrakSlots;
    // A slot is written on its first use: a store takes memory for the points
    // it has held, not for all it could hold (an old trak that was never
    // loaded takes none).
    const TrakPoint& At(int slot) const
    {
        return m_filled[static_cast<std::size_t>(slot)] ? m_points[slot] : kEmptyTrakPoint;
    }
    TrakPoint& Fill(int slot);
    struct FreePoints {
        void operator()(TrakPoint* points) const { std::free(points); }
    };
    std::unique_ptr<TrakPoint[], FreePoints> m_points;
    std::bitset<kTrakSlots> m_filled;
    double m_equatorRadius = 6378135.0;
    double m_eccSquared = 0.00669437;
    int m_visCursor = kTrakSlots;
    double m_radius = 0.0;
    double m_originLat = kTrakEmpty;
    double m_originLon = kTrakEmpty;
    double m_boxLatMax = 0.0;
    double m_boxLatMin = 0.0;
    double m_boxLonMax = 0.0;
    double m_boxLonMin = 0.0;
    int m_visStep = 1;
};
