// Where a new picture differs from the one on the screen. An epoch changes a
// clock, a few bars and labels; copying and sending the whole picture for that
// costs the window, the X connection and the X server far more than finding
// the few rectangles that really changed.
#pragma once

#include <QImage>
#include <QRect>

#include <cstdint>
#include <vector>

namespace platform {

// Unchanged runs of at most this many rows between changed ones are sent
// along: one taller rectangle costs less than another request and paint.
inline constexpr int kChangedPartsJoinRows = 4;
// Columns are compared in bands this wide, so changes side by side on the
// same rows (two labels, a bar and a number) go as parts of their own.
inline constexpr int kChangedPartsBandColumns = 16;
// Two parts go as one when their joint rectangle holds at most this many
// unchanged pixels more than the two.
inline constexpr int kChangedPartsMergeSlack = 128;

// What the window shows of one picture, kept as a hash of each row's piece
// in each band of columns rather than as a copy: a tenth of the memory, and
// finding what changed reads the new picture only.
class ShownPicture {
public:
    // Nothing of the picture is known to be shown.
    void Forget();

    // The parts of `now` that differ from what is shown, in picture
    // coordinates moved by `offset`, appended to `out` as they are found
    // (they may overlap): in each band, runs of changed rows (joined across
    // short unchanged gaps) as wide as the band; neighbouring runs that
    // nearly fill their joint rectangle go as one. What is not known, and a
    // picture of another size or format than the one shown, differs
    // everywhere.
    void AppendChangedParts(const QImage& now, const QPoint& offset, std::vector<QRect>& out) const;

    // The window now shows `part` (picture coordinates) of `now`. A band's
    // piece of a row that the part covers only in part is no longer known.
    void Painted(const QImage& now, const QRect& part);

private:
    bool Fits(const QImage& now) const;
    std::uint64_t PieceHash(const uchar* row, int band) const;

    QSize m_size;
    QImage::Format m_format = QImage::Format_Invalid;
    int m_bandWidth = kChangedPartsBandColumns;
    int m_bands = 0;
    bool m_anyKnown = false;
    // Row by row, one hash for each band; kUnknown where nothing is known.
    std::vector<std::uint64_t> m_hashes;
};

}  // namespace platform
