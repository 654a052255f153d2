// Where a new picture differs from the one on the screen. An epoch changes a
// clock, a few bars and labels; copying and sending the whole picture for that
// costs the window, the X connection and the X server far more than finding
// the few rectangles that really changed.
#pragma once

#include <QImage>
#include <QRegion>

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

// The parts of `now` that differ from `before`, in picture coordinates: in
// each band of columns, runs of changed rows (joined across short unchanged
// gaps), each as wide as the columns that changed in it; neighbouring runs
// that nearly fill their joint rectangle go as one. Pictures that cannot be
// compared pixel for pixel (other size, format or depth) differ everywhere.
QRegion ChangedParts(const QImage& now, const QImage& before);
// The same parts, moved by `offset` and appended to `out` as they are found
// (they may overlap): a region made of them costs more than the comparison.
void AppendChangedParts(const QImage& now, const QImage& before, const QPoint& offset, std::vector<QRect>& out);

}  // namespace platform
