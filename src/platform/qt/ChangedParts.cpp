#include "platform/qt/ChangedParts.h"

#include <QRect>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

namespace platform {

namespace {

// First and last differing pixel of two spans known to differ.
void DifferingColumns(const std::uint32_t* a, const std::uint32_t* b, int width, int& first, int& last)
{
    int x = 0;
    while (x < width && a[x] == b[x])
        ++x;
    int y = width - 1;
    while (y > x && a[y] == b[y])
        --y;
    first = x;
    last = y;
}

constexpr int kMostBands = 64;
constexpr int kMostParts = 128;

struct Run {
    int top = -1;
    int bottom = -1;
    int left = std::numeric_limits<int>::max();
    int right = -1;
};

std::int64_t Area(const QRect& r)
{
    return static_cast<std::int64_t>(r.width()) * r.height();
}

}  // namespace

QRegion ChangedParts(const QImage& now, const QImage& before)
{
    std::vector<QRect> parts;
    AppendChangedParts(now, before, QPoint(0, 0), parts);
    QRegion region;
    for (const QRect& r : parts)
        region += r;
    return region;
}

void AppendChangedParts(const QImage& now, const QImage& before, const QPoint& offset, std::vector<QRect>& out)
{
    const QRect all(QPoint(0, 0), now.size());
    if (now.isNull())
        return;
    if (before.size() != now.size() || before.format() != now.format() || now.depth() != 32) {
        out.push_back(all.translated(offset));
        return;
    }

    const int width = now.width();
    const auto rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
    int bandWidth = kChangedPartsBandColumns;
    if ((width + bandWidth - 1) / bandWidth > kMostBands)
        bandWidth = (width + kMostBands - 1) / kMostBands;
    const int bands = (width + bandWidth - 1) / bandWidth;

    std::array<Run, kMostBands> runs{};
    std::array<QRect, kMostParts> parts;
    int count = 0;
    const auto close = [&](Run& run) {
        if (run.top < 0)
            return;
        const QRect r(run.left, run.top, run.right - run.left + 1, run.bottom - run.top + 1);
        if (count < kMostParts)
            parts[static_cast<std::size_t>(count++)] = r;
        else
            out.push_back(r.translated(offset));
        run = Run{};
    };

    // Rows found by stride: a call into Qt for each of them cost a quarter
    // of the comparison itself.
    const uchar* nowRow = now.constBits();
    const uchar* beforeRow = before.constBits();
    const auto nowStride = static_cast<std::ptrdiff_t>(now.bytesPerLine());
    const auto beforeStride = static_cast<std::ptrdiff_t>(before.bytesPerLine());
    for (int y = 0; y < now.height(); ++y, nowRow += nowStride, beforeRow += beforeStride) {
        const auto* a = reinterpret_cast<const std::uint32_t*>(nowRow);
        const auto* b = reinterpret_cast<const std::uint32_t*>(beforeRow);
        if (std::memcmp(a, b, rowBytes) == 0)
            continue;
        for (int k = 0; k < bands; ++k) {
            const int x0 = k * bandWidth;
            const int n = x0 + bandWidth <= width ? bandWidth : width - x0;
            if (std::memcmp(a + x0, b + x0, static_cast<std::size_t>(n) * sizeof(std::uint32_t)) == 0)
                continue;
            Run& run = runs[static_cast<std::size_t>(k)];
            if (run.top >= 0 && y - run.bottom - 1 > kChangedPartsJoinRows)
                close(run);
            int first = 0;
            int last = 0;
            DifferingColumns(a + x0, b + x0, n, first, last);
            if (run.top < 0)
                run.top = y;
            run.bottom = y;
            run.left = std::min(run.left, x0 + first);
            run.right = std::max(run.right, x0 + last);
        }
    }
    for (int k = 0; k < bands; ++k)
        close(runs[static_cast<std::size_t>(k)]);

    // Neighbouring parts whose joint rectangle is hardly bigger than the two
    // go as one: each rectangle costs a request and a paint of its own.
    for (bool merged = true; merged;) {
        merged = false;
        for (int i = 0; i < count; ++i) {
            QRect& kept = parts[static_cast<std::size_t>(i)];
            for (int j = i + 1; j < count; ++j) {
                QRect& other = parts[static_cast<std::size_t>(j)];
                // Both are whole rectangles, so their union is plain bounds.
                const QRect joint(QPoint(std::min(kept.left(), other.left()), std::min(kept.top(), other.top())),
                                  QPoint(std::max(kept.right(), other.right()),
                                         std::max(kept.bottom(), other.bottom())));
                if (Area(joint) > Area(kept) + Area(other) + kChangedPartsMergeSlack)
                    continue;
                kept = joint;
                other = parts[static_cast<std::size_t>(--count)];
                merged = true;
                --j;
            }
        }
    }
    for (int i = 0; i < count; ++i)
        out.push_back(parts[static_cast<std::size_t>(i)].translated(offset));
}

}  // namespace platform
