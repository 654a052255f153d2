// Where a new picture differs from the one on the screen. An epoch changes a
// clock, a few bars and labels; copying and sending the whole picture for that
// costs the window, the X connection and the X server far more than finding
// the few rectangles that really changed.
#pragma once

#include <QImage>
#include <QRegion>

namespace platform {

// Unchanged runs of at most this many rows between changed ones are sent
// along: one taller rectangle costs less than another request and paint.
inline constexpr int kChangedPartsJoinRows = 12;

// The parts of `now` that differ from `before`, in picture coordinates: runs
// of changed rows (joined across short unchanged gaps), each as wide as the
// columns that changed in it. Pictures that cannot be compared pixel for pixel
// (other size, format or depth) differ everywhere.
QRegion ChangedParts(const QImage& now, const QImage& before);

}  // namespace platform
