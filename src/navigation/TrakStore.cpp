/*
 * Keeps the newest points of a drive in a ring, where a new fix overwrites the oldest once the
 * ring is full, and projects positions onto a plane around an origin. AddFix stores a point and
 * moves the origin to it; SetAltitude pairs an altitude with a fix by time, whichever comes first.
 * Points, altitudes, speeds and the visible window are each walked by a cursor of their own.
 * Public methods take m_mutex, while helpers such as SlotAt, CopyAtCursor, SearchVisible and those
 * ending in Locked expect it to be held already.
 */
#include "navigation/TrakStore.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#include "gps/PositionText.h"

namespace {

// Below this an origin latitude is real; the visible walk's guard is looser
// than Project's, as the stored tracks were drawn that way.
constexpr double kOriginValidBelow = 6.0e10;
constexpr double kVisibleOriginBelow = 6.5e10;
// Coordinates at or above this are sentinels, not angles.
constexpr double kAngleValidBelow = 230.0;
// Characters of a date text that AddFix keeps.
constexpr std::size_t kFixDateChars = 8;
constexpr double kPairTolerance = 0.001;
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;

// Moves a walk position without overflow; anything beyond these bounds ends
// a walk just the same.
int Advance(int position, std::int64_t delta)
{
    // The sum is formed in 64 bits, so a huge step is clamped instead of wrapping round to a valid
    // position.
    const std::int64_t moved = position + delta;
    if (moved < -kTrakSlots)
        return -kTrakSlots;
    if (moved > 2 * kTrakSlots)
        return 2 * kTrakSlots;
    return static_cast<int>(moved);
}

// asin that opens the window to everything when it is wider than the globe,
// instead of a NaN window that holds nothing.
double WindowAngle(double ratio)
{
    // Written as a negation so that a NaN ratio also opens the window.
    if (!(ratio < 1.0))
        return kTwoPi;
    return std::asin(ratio);
}

bool ReadPosition(const char* latText, const char* lonText, double& lat, double& lon)
{
    PositionText latRead;
    PositionText lonRead;
    if (!ParseLatText(latText, latRead) || !ParseLonText(lonText, lonRead))
        return false;
    lat = latRead.SignedDegrees() * kDegToRad;
    lon = lonRead.SignedDegrees() * kDegToRad;
    return true;
}

}  // namespace

CTrakStore::CTrakStore() : m_points(static_cast<TrakPoint*>(std::calloc(kTrakSlots, sizeof(TrakPoint))))
{
    // Zeroed pages from the system, not written until a slot is filled.
    if (!m_points)
        throw std::bad_alloc();
    // A fix at 00:00:00 must not pick up an altitude that never came.
    m_pendingAltitude = kNoAltitude;
}

CTrakStore::~CTrakStore() = default;

// Position kTrakSlots is the newest slot and 1 the oldest. With m_newest at 10, position
// kTrakSlots - 1 gives slot 9 and position 1 gives slot 11. Adding kTrakSlots before the second
// modulo brings negative positions into range. Positions count from m_newest, so after an AddFix
// the same position names the next slot.
int CTrakStore::SlotAt(int position) const
{
    return ((m_newest + position) % kTrakSlots + kTrakSlots) % kTrakSlots;
}

void CTrakStore::ClearPoints()
{
    m_filled.reset();
    // The next AddFix then goes to slot 0. Load and ReplacePoints rely on this too: they put the
    // newest point in the last slot and fill downwards, so slot 0 is either empty or holds the
    // oldest point.
    m_newest = kTrakSlots - 1;
}

// Constructs the point on the slot's first use after a clear. A slot already filled comes back
// with its old contents, so the caller must set every field.
TrakPoint& CTrakStore::Fill(int slot)
{
    const auto at = static_cast<std::size_t>(slot);
    if (!m_filled[at]) {
        new (&m_points[slot]) TrakPoint();
        m_filled[at] = true;
    }
    return m_points[slot];
}

bool CTrakStore::AddFix(double time, const char* date, const char* latText, const char* lonText,
                        double speed, double course)
{
    if (latText == nullptr || lonText == nullptr || latText[0] == '\0' || lonText[0] == '\0')
        return false;
    double lat = 0.0;
    double lon = 0.0;
    // Blank texts of a fix the receiver never completed have no angle to record.
    if (!ReadPosition(latText, lonText, lat, lon))
        return false;

    // The texts are parsed before this, so a rejected fix does not move the ring.
    std::lock_guard lock(m_mutex);
    m_newest = (m_newest + 1) % kTrakSlots;
    TrakPoint& point = Fill(m_newest);
    point.time = time;
    // At most 8 characters are looked at, so a longer date is cut; a null date becomes an empty
    // one.
    const std::size_t dateLength = date == nullptr ? 0 : strnlen(date, kFixDateChars);
    std::memcpy(point.date, date == nullptr ? "" : date, dateLength);
    point.date[dateLength] = '\0';
    point.lat = lat;
    point.lon = lon;
    SetOriginLocked(lat, lon);
    point.speed = speed;
    point.course = course;
    // A reused slot must not keep the altitude of the fix it replaces.
    point.altitude = std::fabs(time - m_pendingTime) < kPairTolerance ? m_pendingAltitude : kNoAltitude;
    return true;
}

// If the newest point has the same time, the altitude goes straight into it. Otherwise it waits,
// replacing any earlier one, for AddFix to claim it by time.
void CTrakStore::SetAltitude(double time, double altitude)
{
    std::lock_guard lock(m_mutex);
    if (At(m_newest).HoldsPoint() && std::fabs(time - m_points[m_newest].time) < kPairTolerance) {
        m_points[m_newest].altitude = altitude;
        return;
    }
    m_pendingTime = time;
    m_pendingAltitude = altitude;
}

void CTrakStore::SetOrigin(double lat, double lon)
{
    std::lock_guard lock(m_mutex);
    SetOriginLocked(lat, lon);
}

void CTrakStore::SetOriginLocked(double lat, double lon)
{
    const double s = std::sin(lat);
    m_originLat = lat;
    m_originLon = lon;
    // The ellipsoid's radius of curvature across the meridian at this latitude. ProjectLocked and
    // FirstVisible scale by it, so it must change together with the origin.
    m_radius = m_equatorRadius / std::sqrt(1.0 - m_eccSquared * s * s);
}

void CTrakStore::Project(double lat, double lon, PlanePoint& out) const
{
    std::lock_guard lock(m_mutex);
    ProjectLocked(lat, lon, out);
}

void CTrakStore::ProjectLocked(double lat, double lon, PlanePoint& out) const
{
    out = PlanePoint();
    if (!(m_originLat < kOriginValidBelow) || !(lat < kAngleValidBelow) || !(lon < kAngleValidBelow))
        return;
    // x is east and y north of the origin. With m_radius 6,380,000 and m_eccSquared 0.0067, a
    // point 0.001 radians further north gets a y of about 6,337.
    out.y = m_radius * (1.0 - m_eccSquared) * std::sin(lat - m_originLat);
    out.x = m_radius * std::cos(lat) * std::sin(lon - m_originLon);
}

void CTrakStore::GetProjection(double& radius, double& originLon, double& originLat) const
{
    std::lock_guard lock(m_mutex);
    radius = m_radius;
    originLon = m_originLon;
    originLat = m_originLat;
}

// Takes the three values as given, longitude before latitude, without working out the radius. The
// next AddFix or SetOrigin replaces them.
void CTrakStore::SetProjection(double radius, double originLon, double originLat)
{
    std::lock_guard lock(m_mutex);
    m_radius = radius;
    m_originLon = originLon;
    m_originLat = originLat;
}

bool CTrakStore::GetNewest(TrakPoint& out) const
{
    std::lock_guard lock(m_mutex);
    const TrakPoint& newest = At(m_newest);
    if (!newest.HoldsPoint())
        return false;
    out = newest;
    return true;
}

bool CTrakStore::First(TrakPoint& out)
{
    std::lock_guard lock(m_mutex);
    return FirstLocked(out);
}

bool CTrakStore::Older(TrakPoint& out, int step)
{
    std::lock_guard lock(m_mutex);
    return OlderLocked(out, step);
}

bool CTrakStore::FirstLocked(TrakPoint& out)
{
    m_cursor = kTrakSlots;
    return CopyAtCursor(out);
}

bool CTrakStore::OlderLocked(TrakPoint& out, int step)
{
    // The step is widened before it is negated, because the smallest int has no positive
    // counterpart.
    m_cursor = Advance(m_cursor, -std::int64_t{step});
    if (m_cursor <= 0)
        return false;
    return CopyAtCursor(out);
}

bool CTrakStore::Newer(TrakPoint& out, int step)
{
    std::lock_guard lock(m_mutex);
    m_cursor = Advance(m_cursor, step);
    if (m_cursor >= kTrakSlots)
        return false;
    return CopyAtCursor(out);
}

bool CTrakStore::CopyAtCursor(TrakPoint& out) const
{
    const TrakPoint& point = At(SlotAt(m_cursor));
    if (!point.HoldsPoint())
        return false;
    out = point;
    return true;
}

bool CTrakStore::GetAt(int slot, TrakPoint& out)
{
    std::lock_guard lock(m_mutex);
    if (slot < 0 || slot >= kTrakSlots || !At(slot).HoldsPoint())
        return false;
    out = At(slot);
    m_cursor = ((slot - m_newest) % kTrakSlots + kTrakSlots) % kTrakSlots;
    return true;
}

int CTrakStore::CursorSlot() const
{
    std::lock_guard lock(m_mutex);
    const int slot = SlotAt(m_cursor);
    return At(slot).HoldsPoint() ? slot : m_newest;
}

bool CTrakStore::FirstValue(int& cursor, double TrakPoint::*value, double& out)
{
    std::lock_guard lock(m_mutex);
    cursor = kTrakSlots;
    if (!At(m_newest).HoldsPoint())
        return false;
    out = At(m_newest).*value;
    return true;
}

// True says only that the cursor is still at 1 or above; whether the slot holds a point is not
// tested here. The caller's cursor moves even when the result is false.
bool CTrakStore::OlderValue(int& cursor, double TrakPoint::*value, double& out, int step)
{
    std::lock_guard lock(m_mutex);
    cursor = Advance(cursor, -std::int64_t{step});
    if (cursor < 1)
        return false;
    out = At(SlotAt(cursor)).*value;
    return true;
}

bool CTrakStore::FirstAltitude(double& altitude)
{
    return FirstValue(m_altCursor, &TrakPoint::altitude, altitude);
}

bool CTrakStore::OlderAltitude(double& altitude, int step)
{
    return OlderValue(m_altCursor, &TrakPoint::altitude, altitude, step);
}

bool CTrakStore::FirstSpeed(double& speed)
{
    return FirstValue(m_speedCursor, &TrakPoint::speed, speed);
}

bool CTrakStore::OlderSpeed(double& speed, int step)
{
    return OlderValue(m_speedCursor, &TrakPoint::speed, speed, step);
}

bool CTrakStore::FirstVisible(PlanePoint& out, double halfWidth, double halfHeight, int step)
{
    std::lock_guard lock(m_mutex);
    if (!At(m_newest).HoldsPoint() || !(m_originLat < kVisibleOriginBelow))
        return false;
    // A step of 0 would keep SearchVisible at the same point for ever, so the step is at least 1.
    m_visStep = step < 1 ? 1 : (step > kTrakSlots ? kTrakSlots : step);

    // This inverts the y formula of ProjectLocked, turning a distance in the plane back into an
    // angle.
    const double d = WindowAngle(halfHeight / (m_radius * (1.0 - m_eccSquared)));
    m_boxLatMax = m_originLat + d;
    m_boxLatMin = m_originLat - d;
    // The edge nearer the equator is the wider one in longitude.
    const double nearEquator = m_originLat > 0.0 ? m_boxLatMin : m_boxLatMax;
    const double e = WindowAngle(halfWidth / (m_radius * std::cos(nearEquator)));
    m_boxLonMax = m_originLon + e;
    m_boxLonMin = m_originLon - e;

    m_visCursor = kTrakSlots;
    return SearchVisible(out);
}

// Relies on the window and step that FirstVisible stored, so that must be called first.
bool CTrakStore::NextVisible(PlanePoint& out)
{
    std::lock_guard lock(m_mutex);
    if (!(m_originLat < kVisibleOriginBelow))
        return false;
    m_visCursor = Advance(m_visCursor, -m_visStep);
    return SearchVisible(out);
}

bool CTrakStore::InsideBox(const TrakPoint& point) const
{
    if (!(m_boxLatMin < point.lat && point.lat < m_boxLatMax))
        return false;
    // A window over the 180th meridian holds points on its far side too.
    for (const double lon : {point.lon, point.lon - kTwoPi, point.lon + kTwoPi}) {
        // With a window from 3.10 to 3.18, a point at -3.13 fails as it stands, but a full turn
        // added makes it 3.153, which is inside.
        if (m_boxLonMin < lon && lon < m_boxLonMax)
            return true;
    }
    return false;
}

bool CTrakStore::SearchVisible(PlanePoint& out)
{
    while (m_visCursor > 0) {
        const TrakPoint& point = At(SlotAt(m_visCursor));
        if (InsideBox(point)) {
            ProjectLocked(point.lat, point.lon, out);
            return true;
        }
        // Outside the window the search moves three steps at a time: with step 1, a miss at
        // position 100 leads to 97, and 99 and 98 are not tested.
        m_visCursor = Advance(m_visCursor, -3 * std::int64_t{m_visStep});
    }
    return false;
}
