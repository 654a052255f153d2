// Drawing operations remembered as the pixels they set. The screens draw the
// same labels, rings, ticks and dial segments at every redraw; laying out and
// rasterising each again costs far more than copying its pixels. A stamp keeps
// which pixels an operation touched and in which role (pen or text colour,
// brush, background), so it repaints in whatever colours are current.
#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

enum class StampRole : std::uint8_t { Fore, Brush, Back };

struct StampRun {
    std::int16_t y = 0;
    std::int16_t x = 0;
    std::int16_t length = 0;
    StampRole role = StampRole::Fore;
};

struct Stamp {
    std::vector<StampRun> runs;
    bool usable = false;  // false: the operation is always drawn directly
};

// The colours a stamp is painted in, as the picture's pixel values.
struct StampColours {
    QRgb fore = 0;
    QRgb brush = 0;
    QRgb back = 0;
};

// Colours the capturing painter draws with; any other value in the capture
// means a blended pixel, which a stamp cannot repaint.
inline constexpr QRgb kStampUntouched = 0xFF123456u;
inline constexpr QRgb kStampFore = 0xFFFE01FDu;
inline constexpr QRgb kStampBrush = 0xFF02FD03u;
inline constexpr QRgb kStampBack = 0xFF0403FCu;

// Runs of the capture inside box (in capture coordinates), shifted by
// (-originX, -originY). Unusable if any pixel has a colour other than the four
// above, or if edgeMustBeClean is set and a pixel on the box's edge was drawn
// (the operation might reach past the box; edges outside the capture do not
// count, as nothing can be drawn there).
Stamp StampFromCapture(const QImage& capture, const QRect& box, int originX, int originY, bool edgeMustBeClean);

// Sets count pixels from line on to colour. Inline: a text's runs are mostly
// a few pixels long, and the call cost more than the fill.
inline void FillPixels(QRgb* line, int count, QRgb colour)
{
    // The C library's wide fill is vectorised where a plain loop is not.
    static_assert(sizeof(wchar_t) == sizeof(QRgb));
    if (count >= 8) {
        std::wmemset(reinterpret_cast<wchar_t*>(line), static_cast<wchar_t>(colour), static_cast<std::size_t>(count));
        return;
    }
    for (int i = 0; i < count; ++i)
        line[i] = colour;
}

// Sets the stamp's pixels in picture, moved by (dx, dy) and cut to the picture.
// picture's pixels are written in place: the caller makes sure nothing else
// shares them.
void PaintStamp(QImage& picture, const Stamp& stamp, int dx, int dy, const StampColours& colours);
// The same, cut to `clip` as well (which must lie inside the picture).
void PaintStamp(QImage& picture, const Stamp& stamp, int dx, int dy, const StampColours& colours, const QRect& clip);

// Stamps by key (the operation and every parameter that decides its pixels,
// colours excepted). An operation becomes a stamp only once it has been asked
// for a few times: a one-off (a clock text of one second, a needle that moved)
// stays as cheap as drawing it.
class StampCache {
public:
    // The stored stamp for key, or null. On null, ShouldCapture says whether
    // to capture it now: true at its sightings-th sighting among the recent ones.
    const Stamp* Find(const std::string& key) const;
    bool ShouldCapture(const std::string& key, int sightings);
    const Stamp& Store(const std::string& key, Stamp stamp);
    std::size_t UsableCount() const;
    // What the stored stamps take of memory, as the budget counts it.
    std::size_t Bytes() const { return m_bytes; }

    // Enough for every label and dial of all screens several times over.
    static constexpr std::size_t kMaxBytes = 1u << 20;

private:
    static constexpr int kSeenSlots = 256;

    std::unordered_map<std::string, Stamp> m_stamps;
    std::size_t m_bytes = 0;
    struct Seen {
        std::size_t hash = 0;
        int count = 0;
    };
    Seen m_seen[kSeenSlots];
    int m_seenNext = 0;
};

}  // namespace platform
