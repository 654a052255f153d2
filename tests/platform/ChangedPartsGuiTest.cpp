// The parts sent to the screen must cover every changed pixel (a missed one
// stays stale on the screen until the next full paint) and little else.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <random>
#include <vector>

#include "platform/qt/ChangedParts.h"

using platform::kChangedPartsBandColumns;
using platform::kChangedPartsJoinRows;
using platform::kChangedPartsMergeSlack;
using platform::ShownPicture;

namespace {

constexpr int kBand = kChangedPartsBandColumns;

QImage Picture(int w = 240, int h = 180)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(0xFF000000u);
    return image;
}

QRegion Parts(const ShownPicture& shown, const QImage& now)
{
    std::vector<QRect> parts;
    shown.AppendChangedParts(now, QPoint(0, 0), parts);
    QRegion region;
    for (const QRect& r : parts)
        region += r;
    return region;
}

// The parts of `now` that differ from `before`, shown whole.
QRegion ChangedParts(const QImage& now, const QImage& before)
{
    ShownPicture shown;
    shown.Painted(before, before.rect());
    return Parts(shown, now);
}

// The columns of the bands a rectangle touches, on its rows.
QRect InBands(const QRect& r, int width = 240)
{
    const int left = r.left() / kBand * kBand;
    const int right = std::min(width, (r.right() / kBand + 1) * kBand) - 1;
    return QRect(QPoint(left, r.top()), QPoint(right, r.bottom()));
}

// Copying the parts onto the old picture must give the new one.
bool PartsCarryTheChange(const QImage& now, QImage before, const QRegion& parts)
{
    QPainter p(&before);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : parts)
        p.drawImage(r.topLeft(), now, r);
    p.end();
    return before == now;
}

}  // namespace

TEST(ChangedParts, SamePicturesHaveNoParts)
{
    const QImage a = Picture();
    EXPECT_TRUE(ChangedParts(a, a.copy()).isEmpty());
}

TEST(ChangedParts, SinglePixelsAtEveryEdgeGoAsTheirBandsPiece)
{
    const QPoint places[] = {{0, 0}, {239, 0}, {0, 179}, {239, 179}, {120, 90}, {kBand, 5}, {kBand - 1, 5}};
    for (const QPoint& at : places) {
        QImage now = Picture();
        now.setPixel(at, 0xFF00FF00u);
        EXPECT_EQ(ChangedParts(now, Picture()), QRegion(InBands(QRect(at, QSize(1, 1)))))
            << at.x() << "," << at.y();
    }
    // The last band of a width that is no whole number of bands ends with it.
    QImage odd = Picture(250, 20);
    odd.setPixel(249, 3, 0xFFFFFFFFu);
    EXPECT_EQ(ChangedParts(odd, Picture(250, 20)), QRegion(QRect(240, 3, 10, 1)));
}

TEST(ChangedParts, NearRowsJoinAndFarRowsStayApart)
{
    QImage near = Picture();
    near.setPixel(10, 20, 0xFFFFFFFFu);
    near.setPixel(12, 20 + kChangedPartsJoinRows + 1, 0xFFFFFFFFu);
    EXPECT_EQ(ChangedParts(near, Picture()), QRegion(QRect(0, 20, kBand, kChangedPartsJoinRows + 2)));

    // Far enough apart that the rectangle joining them would be mostly
    // unchanged pixels.
    const int farRow = 20 + kChangedPartsJoinRows + 2 + kChangedPartsMergeSlack / kBand;
    QImage far = Picture();
    far.setPixel(10, 20, 0xFFFFFFFFu);
    far.setPixel(12, farRow, 0xFFFFFFFFu);
    QRegion expected(QRect(0, 20, kBand, 1));
    expected += QRect(0, farRow, kBand, 1);
    EXPECT_EQ(ChangedParts(far, Picture()), expected);
}

// Two labels on the same rows at both sides of the picture go as two parts,
// not as one rectangle across the unchanged middle; a block that spans
// several column bands still goes as one.
TEST(ChangedParts, ChangesSideBySideGoApartAndABlockGoesWhole)
{
    QImage labels = Picture();
    QPainter(&labels).fillRect(QRect(4, 30, 9, 12), Qt::white);
    QPainter(&labels).fillRect(QRect(200, 32, 14, 10), Qt::white);
    QRegion expected(InBands(QRect(4, 30, 9, 12)));
    expected += InBands(QRect(200, 32, 14, 10));
    EXPECT_EQ(ChangedParts(labels, Picture()), expected);

    const QRect block(kBand - 3, 50, 3 * kBand + 5, 20);
    QImage wide = Picture();
    QPainter(&wide).fillRect(block, Qt::white);
    EXPECT_EQ(ChangedParts(wide, Picture()), QRegion(InBands(block)));

    // Every row changed: the whole picture, as a single part.
    QImage all = Picture();
    all.fill(0xFFFFFFFFu);
    EXPECT_EQ(ChangedParts(all, Picture()), QRegion(all.rect()));
}

// Pixels moved within a band's piece, or changed in a single bit of any
// channel, still count as changed.
TEST(ChangedParts, SmallChangesWithinAPieceAreSeen)
{
    QImage before = Picture();
    for (int x = 0; x < 240; ++x)
        before.setPixel(x, 7, 0xFF000000u | static_cast<QRgb>(x * 977));
    QImage swapped = before.copy();
    swapped.setPixel(33, 7, before.pixel(34, 7));
    swapped.setPixel(34, 7, before.pixel(33, 7));
    EXPECT_EQ(ChangedParts(swapped, before), QRegion(QRect(32, 7, kBand, 1)));
    for (int bit = 0; bit < 24; ++bit) {
        QImage flipped = before.copy();
        flipped.setPixel(100, 7, before.pixel(100, 7) ^ (1u << bit));
        EXPECT_EQ(ChangedParts(flipped, before), QRegion(QRect(96, 7, kBand, 1))) << "bit " << bit;
    }
}

// Only what was painted is known: nothing at first, a picture of another
// size or format, a piece painted in part, everything after Forget.
TEST(ChangedParts, WhatWasNotPaintedWholeDiffers)
{
    const QImage now = Picture();
    const QRegion whole(now.rect());
    ShownPicture shown;
    EXPECT_EQ(Parts(shown, now), whole) << "nothing painted yet";

    shown.Painted(now, QRect(0, 0, 240, 90));
    EXPECT_EQ(Parts(shown, now), QRegion(QRect(0, 90, 240, 90))) << "only the top was painted";
    shown.Painted(now, QRect(0, 90, 240, 90));
    EXPECT_TRUE(Parts(shown, now).isEmpty());

    // A part that covers a band in part leaves that band's piece unknown.
    shown.Painted(now, QRect(3, 10, 5, 2));
    EXPECT_EQ(Parts(shown, now), QRegion(QRect(0, 10, kBand, 2)));
    shown.Painted(now, QRect(0, 10, kBand, 2));
    EXPECT_TRUE(Parts(shown, now).isEmpty());

    EXPECT_EQ(Parts(shown, Picture(240, 179)), QRegion(QRect(0, 0, 240, 179)));
    EXPECT_EQ(Parts(shown, now.convertToFormat(QImage::Format_ARGB32)), whole);
    EXPECT_TRUE(Parts(shown, QImage()).isEmpty());

    shown.Forget();
    EXPECT_EQ(Parts(shown, now), whole);
}

// Widths that are no whole number of column bands, and a picture wider than
// the bands kept at once; every tenth round scatters hundreds of dots, more
// parts than are gathered before they go straight into the list. The shown
// picture follows the parts painted, round after round.
TEST(ChangedParts, RandomChangesAreAlwaysCoveredAndStayNearThem)
{
    const QSize sizes[] = {{240, 180}, {250, 97}, {1500, 60}};
    std::mt19937 random(17);
    for (int size_index = 0; size_index < 3; ++size_index) {
        const QSize size = sizes[size_index];
        const int band = size.width() > 64 * kBand ? (size.width() + 63) / 64 : kBand;
        QImage screen = Picture(size.width(), size.height());
        ShownPicture shown;
        shown.Painted(screen, screen.rect());
        for (int round = 0; round < 100; ++round) {
            QImage now = screen.copy();
            const bool dots = round % 10 == 9;
            const int changes = dots ? 200 + static_cast<int>(random() % 200) : static_cast<int>(random() % 6);
            QRect span;
            QPainter p(&now);
            for (int i = 0; i < changes; ++i) {
                const QRect r(static_cast<int>(random() % static_cast<unsigned>(size.width())),
                              static_cast<int>(random() % static_cast<unsigned>(size.height())),
                              dots ? 1 : 1 + static_cast<int>(random() % 40),
                              dots ? 1 : 1 + static_cast<int>(random() % 30));
                p.fillRect(r, QColor::fromRgb(static_cast<QRgb>(random() | 0xFF000000u)));
                span |= r & now.rect();
            }
            p.end();
            const QRegion parts = Parts(shown, now);
            ASSERT_TRUE(PartsCarryTheChange(now, screen, parts)) << size_index << " round " << round;
            // Nothing outside the rows and the bands the changes span is sent.
            if (!span.isEmpty()) {
                const QRect bands(QPoint(span.left() / band * band, span.top()),
                                  QPoint(std::min(size.width(), (span.right() / band + 1) * band) - 1, span.bottom()));
                EXPECT_TRUE(bands.contains(parts.boundingRect()) || parts.isEmpty()) << size_index << " round " << round;
            }
            for (const QRect& r : parts)
                shown.Painted(now, r);
            screen = now;
            EXPECT_TRUE(Parts(shown, screen).isEmpty()) << size_index << " round " << round;
        }
    }
}
