#include "platform/qt/ChangedParts.h"

#include <QRect>

#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// First and last differing pixel of two rows known to differ.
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

}  // namespace

QRegion ChangedParts(const QImage& now, const QImage& before)
{
    const QRect all(QPoint(0, 0), now.size());
    if (now.isNull())
        return {};
    if (before.size() != now.size() || before.format() != now.format() || now.depth() != 32)
        return QRegion(all);

    const int width = now.width();
    const auto rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
    QRegion parts;
    int runTop = -1;  // the open run's first and last changed rows
    int runBottom = -1;
    int runLeft = width;
    int runRight = -1;
    const auto closeRun = [&] {
        if (runTop >= 0)
            parts += QRect(runLeft, runTop, runRight - runLeft + 1, runBottom - runTop + 1);
        runTop = -1;
        runLeft = width;
        runRight = -1;
    };
    for (int y = 0; y < now.height(); ++y) {
        const auto* a = reinterpret_cast<const std::uint32_t*>(now.constScanLine(y));
        const auto* b = reinterpret_cast<const std::uint32_t*>(before.constScanLine(y));
        if (std::memcmp(a, b, rowBytes) == 0)
            continue;
        if (runTop >= 0 && y - runBottom - 1 > kChangedPartsJoinRows)
            closeRun();
        int first = 0;
        int last = 0;
        DifferingColumns(a, b, width, first, last);
        if (runTop < 0)
            runTop = y;
        runBottom = y;
        runLeft = first < runLeft ? first : runLeft;
        runRight = last > runRight ? last : runRight;
    }
    closeRun();
    return parts;
}

}  // namespace platform
