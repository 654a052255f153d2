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
using platform::kChangedPartsJoinRows;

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
    near.setPixel(200, 20 + kChangedPartsJoinRows + 1, 0xFFFFFFFFu);
    EXPECT_EQ(ChangedParts(near, Picture()), QRegion(QRect(10, 20, 191, kChangedPartsJoinRows + 2)));

    QImage far = Picture();
    far.setPixel(10, 20, 0xFFFFFFFFu);
    far.setPixel(200, 20 + kChangedPartsJoinRows + 2, 0xFFFFFFFFu);
    QRegion expected(QRect(10, 20, 1, 1));
    expected += QRect(200, 20 + kChangedPartsJoinRows + 2, 1, 1);
    EXPECT_EQ(ChangedParts(far, Picture()), expected);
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

TEST(ChangedParts, RandomChangesAreAlwaysCoveredAndStayNearThem)
{
    std::mt19937 random(17);
    for (int round = 0; round < 300; ++round) {
        const QImage before = Picture();
        QImage now = before.copy();
        const int changes = static_cast<int>(random() % 6);
        std::vector<QRect> drawn;
        for (int i = 0; i < changes; ++i) {
            const QRect r(static_cast<int>(random() % 240), static_cast<int>(random() % 180),
                          1 + static_cast<int>(random() % 40), 1 + static_cast<int>(random() % 30));
            QPainter p(&now);
            p.fillRect(r, QColor::fromRgb(static_cast<QRgb>(random() | 0xFF000000u)));
            drawn.push_back(r & now.rect());
        }
        const QRegion parts = ChangedParts(now, before);
        ASSERT_TRUE(PartsCarryTheChange(now, before, parts)) << "round " << round;
        // Nothing outside the rows and columns the changes span is sent.
        QRect span;
        for (const QRect& r : drawn)
            span |= r;
        EXPECT_TRUE(span.contains(parts.boundingRect()) || parts.isEmpty()) << "round " << round;
    }
}
