/*
 * Turns a picture drawn in the marker colours into horizontal runs of one role each, and paints
 * those runs back in the colours of the moment. A caller asks Find first; on null it asks
 * ShouldCapture, and on a yes draws the operation on a picture filled with kStampUntouched, passes
 * it through StampFromCapture and hands the result to Store. Unusable stamps are stored too, so
 * that a failed capture is found by its key and not tried again.
 */
#include "platform/qt/PixelStamps.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

namespace platform {

namespace {

// On false role is left unset. kStampUntouched gives false as well, so the caller has to skip
// those pixels first.
bool RoleOf(QRgb pixel, StampRole& role)
{
    switch (pixel) {
    case kStampFore: role = StampRole::Fore; return true;
    case kStampBrush: role = StampRole::Brush; return true;
    case kStampBack: role = StampRole::Back; return true;
    default: return false;
    }
}

// A run holds 16-bit numbers: 40000 would be stored as -25536 and painted elsewhere.
bool FitsRun(int value)
{
    return value >= std::numeric_limits<std::int16_t>::min() && value <= std::numeric_limits<std::int16_t>::max();
}

}  // namespace

Stamp StampFromCapture(const QImage& capture, const QRect& box, int originX, int originY, bool edgeMustBeClean)
{
    Stamp stamp;
    // The edge tests below use box, not this cut area, so an edge at x = -3 matches no run. A box
    // wholly outside the capture gives a usable stamp without runs.
    const QRect area = box.intersected(capture.rect());
    // Most rows of a box are empty: one comparison of the whole row skips them.
    std::vector<QRgb> untouched(static_cast<std::size_t>(std::max(0, area.width())), kStampUntouched);
    const std::size_t rowBytes = untouched.size() * sizeof(QRgb);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(capture.constScanLine(y));
        if (std::memcmp(line + area.left(), untouched.data(), rowBytes) == 0)
            continue;
        const bool edgeRow = y == box.top() || y == box.bottom();
        int x = area.left();
        while (x <= area.right()) {
            const QRgb pixel = line[x];
            if (pixel == kStampUntouched) {
                ++x;
                continue;
            }
            StampRole role;
            if (!RoleOf(pixel, role))
                return {};
            const int start = x;
            while (x <= area.right() && line[x] == pixel)
                ++x;
            // x already stands one past the run, so its last pixel is x - 1.
            if (edgeMustBeClean && (edgeRow || start == box.left() || x - 1 == box.right()))
                return {};
            const int runY = y - originY;
            const int runX = start - originX;
            if (!FitsRun(runY) || !FitsRun(runX) || !FitsRun(x - start))
                return {};
            stamp.runs.push_back({static_cast<std::int16_t>(runY), static_cast<std::int16_t>(runX),
                                  static_cast<std::int16_t>(x - start), role});
        }
    }
    stamp.runs.shrink_to_fit();
    stamp.usable = true;
    return stamp;
}

void PaintStamp(QImage& picture, const Stamp& stamp, int dx, int dy, const StampColours& colours)
{
    PaintStamp(picture, stamp, dx, dy, colours, picture.rect());
}

void PaintStamp(QImage& picture, const Stamp& stamp, int dx, int dy, const StampColours& colours, const QRect& clip)
{
    // QRect's right and bottom are the last pixels inside; one more makes them exclusive, and an
    // empty clip then lets no run through.
    const QRect inside = clip.intersected(picture.rect());
    const int left = inside.left();
    const int right = inside.right() + 1;
    const int top = inside.top();
    const int bottom = inside.bottom() + 1;
    // In place, as the raster painter draws: no detach from its device. Rows
    // are found by stride, not by a call into Qt for each run.
    auto* const bits = const_cast<uchar*>(picture.constBits());
    const auto stride = static_cast<std::ptrdiff_t>(picture.bytesPerLine());
    for (const StampRun& run : stamp.runs) {
        const int y = run.y + dy;
        if (y < top || y >= bottom)
            continue;
        // A run at x = 2 of length 5 moved by dx = -4 covers -2 to 2; with left = 0 only the 3
        // pixels from 0 to 2 are set.
        const int from = std::max(left, run.x + dx);
        const int to = std::min(right, run.x + dx + run.length);
        if (from >= to)
            continue;
        const QRgb colour = run.role == StampRole::Fore    ? colours.fore
                            : run.role == StampRole::Brush ? colours.brush
                                                           : colours.back;
        auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
        FillPixels(line + from, to - from, colour);
    }
}

// The pointer survives later insertions, since a rehash leaves the map's nodes in place, but not
// the clearing in Store.
const Stamp* StampCache::Find(const std::string& key) const
{
    const auto it = m_stamps.find(key);
    return it == m_stamps.end() ? nullptr : &it->second;
}

// Only hashes are compared: two keys sharing one also share a count, which at worst captures
// early, as stamps are found by the full key. With sightings = 3 the answers are false, false,
// then true for as long as the key keeps its slot.
bool StampCache::ShouldCapture(const std::string& key, int sightings)
{
    const std::size_t hash = std::hash<std::string>{}(key);
    for (Seen& seen : m_seen) {
        // The count marks a slot in use; without it a hash of 0 would match a fresh slot.
        if (seen.count > 0 && seen.hash == hash)
            return ++seen.count >= sightings;
    }
    // The slot filled longest ago is overwritten, however recently its key was seen; that key then
    // counts from 1 again.
    m_seen[m_seenNext] = {hash, 1};
    m_seenNext = (m_seenNext + 1) % kSeenSlots;
    return sightings <= 1;
}

std::size_t StampCache::UsableCount() const
{
    std::size_t n = 0;
    for (const auto& [key, stamp] : m_stamps)
        n += stamp.usable ? 1 : 0;
    return n;
}

const Stamp& StampCache::Store(const std::string& key, Stamp stamp)
{
    // The budget bounds the memory the stamps really hold: a capture's runs
    // grew by doubling, and each entry has its key and its node besides.
    stamp.runs.shrink_to_fit();
    const std::size_t bytes = key.capacity() + stamp.runs.capacity() * sizeof(StampRun) +
                              sizeof(std::pair<const std::string, Stamp>) + 4 * sizeof(void*);
    // Past the budget everything starts again: what is still drawn comes back
    // at its next sightings.
    if (m_bytes + bytes > kMaxBytes) {
        // Ends every pointer and reference handed out earlier by Find or Store.
        m_stamps.clear();
        m_bytes = 0;
    }
    m_bytes += bytes;
    // A stamp larger than the whole budget is still kept; the next Store then clears it.
    return m_stamps.insert_or_assign(key, std::move(stamp)).first->second;
}

}  // namespace platform
