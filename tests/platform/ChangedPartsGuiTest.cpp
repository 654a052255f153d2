// The parts sent to the screen must cover every changed pixel (a missed one
// stays stale on the screen until the next full paint) and little else.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <random>
#include <vector>

#include "platform/qt/ChangedParts.h"

using platform::ChangedParts;
using platform::kChangedPartsBandColumns;
using platform::kChangedPartsJoinRows;
using platform::kChangedPartsMergeSlack;

namespace {

QImage Picture(int w = 240, int h = 180)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(0xFF000000u);
    return image;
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

TEST(ChangedParts, SinglePixelsAtEveryEdgeAreExact)
{
    const QPoint places[] = {{0, 0}, {239, 0}, {0, 179}, {239, 179}, {120, 90}};
    for (const QPoint& at : places) {
        QImage now = Picture();
        now.setPixel(at, 0xFF00FF00u);
        EXPECT_EQ(ChangedParts(now, Picture()), QRegion(QRect(at, QSize(1, 1)))) << at.x() << "," << at.y();
    }
}

TEST(ChangedParts, NearRowsJoinAndFarRowsStayApart)
{
    QImage near = Picture();
    near.setPixel(10, 20, 0xFFFFFFFFu);
    near.setPixel(12, 20 + kChangedPartsJoinRows + 1, 0xFFFFFFFFu);
    EXPECT_EQ(ChangedParts(near, Picture()), QRegion(QRect(10, 20, 3, kChangedPartsJoinRows + 2)));

    // Far enough apart that the rectangle joining them would be mostly
    // unchanged pixels.
    const int farRow = 20 + kChangedPartsJoinRows + 2 + kChangedPartsMergeSlack / 3;
    QImage far = Picture();
    far.setPixel(10, 20, 0xFFFFFFFFu);
    far.setPixel(12, farRow, 0xFFFFFFFFu);
    QRegion expected(QRect(10, 20, 1, 1));
    expected += QRect(12, farRow, 1, 1);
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
    QRegion expected(QRect(4, 30, 9, 12));
    expected += QRect(200, 32, 14, 10);
    EXPECT_EQ(ChangedParts(labels, Picture()), expected);

    const QRect block(kChangedPartsBandColumns - 3, 50, 3 * kChangedPartsBandColumns + 5, 20);
    QImage wide = Picture();
    QPainter(&wide).fillRect(block, Qt::white);
    EXPECT_EQ(ChangedParts(wide, Picture()), QRegion(block));

    // Every row changed: the whole picture, as a single part.
    QImage all = Picture();
    all.fill(0xFFFFFFFFu);
    EXPECT_EQ(ChangedParts(all, Picture()), QRegion(all.rect()));
}

TEST(ChangedParts, PicturesThatCannotBeComparedDifferEverywhere)
{
    const QImage now = Picture();
    const QRegion whole(QRect(0, 0, 240, 180));
    EXPECT_EQ(ChangedParts(now, QImage()), whole);
    EXPECT_EQ(ChangedParts(now, Picture(240, 179)), whole);
    EXPECT_EQ(ChangedParts(now, Picture().convertToFormat(QImage::Format_ARGB32)), whole);
    EXPECT_TRUE(ChangedParts(QImage(), QImage()).isEmpty());
}

// Widths that are no whole number of column bands, and a picture wider than
// the bands kept at once; every tenth round scatters hundreds of dots, more
// parts than are gathered before they go straight into the region.
TEST(ChangedParts, RandomChangesAreAlwaysCoveredAndStayNearThem)
{
    const QSize sizes[] = {{240, 180}, {250, 97}, {1500, 60}};
    std::mt19937 random(17);
    for (int round = 0; round < 300; ++round) {
        const QSize size = sizes[round % 3];
        const QImage before = Picture(size.width(), size.height());
        QImage now = before.copy();
        const bool dots = round % 10 == 9;
        const int changes = dots ? 200 + static_cast<int>(random() % 200) : static_cast<int>(random() % 6);
        std::vector<QRect> drawn;
        QPainter p(&now);
        for (int i = 0; i < changes; ++i) {
            const QRect r(static_cast<int>(random() % static_cast<unsigned>(size.width())),
                          static_cast<int>(random() % static_cast<unsigned>(size.height())),
                          dots ? 1 : 1 + static_cast<int>(random() % 40), dots ? 1 : 1 + static_cast<int>(random() % 30));
            p.fillRect(r, QColor::fromRgb(static_cast<QRgb>(random() | 0xFF000000u)));
            drawn.push_back(r & now.rect());
        }
        p.end();
        const QRegion parts = ChangedParts(now, before);
        ASSERT_TRUE(PartsCarryTheChange(now, before, parts)) << "round " << round;
        // Nothing outside the rows and columns the changes span is sent.
        QRect span;
        for (const QRect& r : drawn)
            span |= r;
        EXPECT_TRUE(span.contains(parts.boundingRect()) || parts.isEmpty()) << "round " << round;
    }
}
