// Remembered pixels must repaint exactly what the painter draws: every case is
// drawn on a surface that stamps and on one that does not, at several places
// and in changing colours, and the two pictures compared pixel for pixel.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/qt/PixelStamps.h"
#include "platform/qt/QtSurface.h"
#include "support/PixelCount.h"
#include "support/QtApp.h"

using platform::FontId;
using platform::Pen;
using platform::PenStyle;
using platform::Point;
using platform::QtSurface;
using testsupport::DifferentPixels;
using platform::Rect;

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 180;

// Places that put an operation inside, across every edge and partly off.
const Point kShifts[] = {{0, 0}, {37, 21}, {-9, -6}, {205, 160}, {-30, 90}, {118, -7}, {3, 171}};

// The tests take these by index modulo four and give each role of one drawing a different offset,
// so pen, brush and background never share a colour there and a swapped role shows up as wrong
// pixels.
const Colour kColours[] = {Rgb(255, 255, 0), Rgb(0, 255, 0), Rgb(10, 20, 30), Rgb(255, 255, 255)};

// Two surfaces of the same size that receive the same drawing. Only the reference has stamping
// switched off; the other is left as constructed, so the StampCount checks rely on stamping being
// on by default.
class Pair {
public:
    Pair()
    {
        testsupport::QtApp();
        reference.SetStamping(false);
    }

    // The callable runs once for each surface, so it must set every attribute the drawing depends
    // on and must not advance counters of its own, or the two pictures would differ for reasons
    // unrelated to stamps.
    template <typename Draw>
    void Both(const Draw& draw)
    {
        draw(stamped);
        draw(reference);
    }

    QtSurface stamped{kWidth, kHeight};
    QtSurface reference{kWidth, kHeight};
};

struct TextCase {
    const char* text;
    FontId font;
    Rect rect;
    unsigned format;
};

// Used with boxes of no size, such as {20, 20, 20, 20}, to centre a text on a point. Without the
// no-clip flag such a box would leave nothing to see.
const unsigned kPoint = platform::kTextCenter | platform::kTextVCenter | platform::kTextSingleLine | platform::kTextNoClip;
// On a box of no size this makes the point the text's lower right corner, so the text grows to the
// left and upwards from it.
const unsigned kRightBottom = platform::kTextRight | platform::kTextBottom | platform::kTextSingleLine | platform::kTextNoClip;

const TextCase kTexts[] = {
    {"7", FontId::Default, {20, 20, 20, 20}, kPoint},
    {"23", FontId::Default, {15, 15, 30, 30}, kPoint},
    {"G05", FontId::Tiny, {12, 0, 32, 10}, platform::kTextCenter | platform::kTextSingleLine | platform::kTextNoClip},
    {"NE", FontId::Small, {40, 40, 40, 40}, kPoint},
    {"N", FontId::Default, {119, 2, 122, 10}, platform::kTextCenter | platform::kTextSingleLine | platform::kTextNoClip},
    {"Kelmora", FontId::Default, {60, 30, 60, 30}, kRightBottom},
    {"08:40:39", FontId::Large, {40, 0, 200, 40}, platform::kTextCenter | platform::kTextVCenter | platform::kTextSingleLine},
    {"88", FontId::Huge, {10, 10, 88, 46}, platform::kTextRight | platform::kTextSingleLine | platform::kTextNoClip},
    {"102.5", FontId::Medium, {10, 50, 88, 62}, platform::kTextRight | platform::kTextSingleLine | platform::kTextNoClip},
    // Clipped to a box smaller than the text.
    {"THROTTLE", FontId::Small, {20, 20, 50, 28}, platform::kTextCenter | platform::kTextVCenter | platform::kTextSingleLine},
    // Several lines, broken at the box's width.
    {"Waiting for the receiver to send a position", FontId::Small, {10, 10, 80, 60}, platform::kTextLeft},
    {"", FontId::Default, {30, 30, 30, 30}, kPoint},
    {"km/h", FontId::Small, {0, 90, 0, 90}, platform::kTextVCenter | platform::kTextSingleLine | platform::kTextNoClip},
};

TEST(PixelStamps, TextRepaintsAsDrawnAnywhereInAnyColour)
{
    for (const bool opaque : {false, true}) {
        for (const TextCase& c : kTexts) {
            // A new pair for each text keeps the stamp count below to that text alone, while the
            // pictures gather all seven places.
            Pair pair;
            int i = 0;
            for (const Point shift : kShifts) {
                const Colour text = kColours[i % 4];
                const Colour back = kColours[(i + 1) % 4];
                ++i;
                pair.Both([&](QtSurface& s) {
                    s.SelectFont(c.font);
                    s.SetTextColour(text);
                    s.SetBackgroundColour(back);
                    s.SetBackgroundOpaque(opaque);
                    // All four sides move by the same shift, so the box keeps its size and only
                    // its place changes. For example {119, 2, 122, 10} shifted by {118, -7}
                    // becomes {237, -5, 240, 3}, which crosses the top and touches the right side.
                    const Rect r{c.rect.left + shift.x, c.rect.top + shift.y, c.rect.right + shift.x, c.rect.bottom + shift.y};
                    s.DrawText(c.text, r, c.format);
                });
            }
            EXPECT_EQ(DifferentPixels(pair.stamped.Image(), pair.reference.Image()), 0)
                << '"' << c.text << "\" opaque " << opaque;
            // The empty text is still compared above, but no stamp count is asked of it.
            if (c.text[0] != '\0') {
                // Seven drawings in changing places and colours must leave one stamp, so neither
                // the place nor the colours may be part of what tells stamps apart.
                EXPECT_EQ(pair.stamped.StampCount(), 1u) << '"' << c.text << "\" was to be drawn from its stamp";
            }
        }
    }
}

struct ShapeCase {
    char kind;  // E ellipse, R rectangle, L line, P polygon
    // The colour given in the table is a placeholder; the test replaces it before each drawing.
    Pen pen;
    bool nullBrush;
    std::vector<Point> points;  // two corners, two ends, or the corners
};

const Pen kThin{PenStyle::Solid, 1, 0};
const Pen kThick{PenStyle::Solid, 2, 0};
const Pen kFat{PenStyle::Solid, 9, 0};
const Pen kDashed{PenStyle::Dashed, 1, 0};
const Pen kNoPen{PenStyle::Null, 1, 0};

// Some shapes reach past the 240 by 180 surface on purpose, such as the rectangle ending at {300,
// 200} and the ellipse starting at {-20, -20}, so cutting at the edges is compared too.
const ShapeCase kShapes[] = {
    {'E', kThick, false, {{30, 0}, {210, 180}}},
    {'E', kDashed, false, {{60, 30}, {181, 151}}},
    {'E', kFat, false, {{86, 86}, {154, 154}}},
    {'E', kThin, true, {{-20, -20}, {40, 40}}},
    {'R', kThin, false, {{4, 38}, {26, 142}}},
    {'R', kDashed, true, {{100, 100}, {300, 200}}},
    {'L', kDashed, false, {{120, 0}, {120, 180}}},
    {'L', kThin, false, {{30, 90}, {210, 90}}},
    {'L', kThick, false, {{71, 157}, {37, 122}}},
    {'L', {PenStyle::Solid, 3, 0}, false, {{150, 20}, {160, 44}}},
    {'P', kThin, false, {{55, 140}, {20, 150}, {22, 155}, {57, 143}}},
    {'P', kNoPen, false, {{86, 134}, {86, 106}, {106, 86}, {134, 86}, {154, 106}, {154, 134}, {134, 154}, {106, 154}}},
    {'P', kThin, true, {{120, 50}, {117, 120}, {123, 120}}},
    {'P', kFat, false, {{-5, 170}, {30, 200}, {40, 160}}},
};

void DrawShape(QtSurface& s, const ShapeCase& c)
{
    // Built before the kind is looked at, so every shape needs at least two points, even a
    // polygon, which does not use the box.
    const Rect box{c.points[0].x, c.points[0].y, c.points[1].x, c.points[1].y};
    switch (c.kind) {
    case 'E': s.Ellipse(box); break;
    case 'R': s.Rectangle(box); break;
    case 'L': s.Line(c.points[0], c.points[1]); break;
    default: s.Polygon(c.points.data(), static_cast<int>(c.points.size())); break;
    }
}

TEST(PixelStamps, ShapesRepaintAsDrawnInTheColoursOfTheMoment)
{
    for (const bool opaque : {false, true}) {
        for (const ShapeCase& c : kShapes) {
            Pair pair;
            // The same shape is drawn four times in one place with the colours moved on by one.
            // The first drawing has a yellow pen, a green brush and a dark background; the last
            // has white, yellow and green.
            for (int i = 0; i < 4; ++i) {
                pair.Both([&](QtSurface& s) {
                    Pen pen = c.pen;
                    pen.colour = kColours[i];
                    s.SetPen(pen);
                    // Without a brush the inside must keep what was there before, which a stamp
                    // has to respect as well.
                    if (c.nullBrush)
                        s.SetNullBrush();
                    else
                        s.SetBrush(kColours[(i + 1) % 4]);
                    // With an opaque background this colour can show in the gaps of a dashed pen,
                    // so it differs from both pen and brush.
                    s.SetBackgroundColour(kColours[(i + 2) % 4]);
                    s.SetBackgroundOpaque(opaque);
                    DrawShape(s, c);
                });
                // Compared after every drawing, because the next one lands on the same pixels and
                // could cover a mistake.
                EXPECT_EQ(DifferentPixels(pair.stamped.Image(), pair.reference.Image()), 0)
                    << c.kind << " pen " << c.pen.width << " style " << static_cast<int>(c.pen.style) << " opaque "
                    << opaque << " drawing " << i;
            }
            EXPECT_EQ(pair.stamped.StampCount(), 1u) << c.kind << " was to be drawn from its stamp";
        }
    }
}

TEST(PixelStamps, FillsMatchThePainterAlsoOffTheSurface)
{
    // After the plain cases come boxes partly off the surface, one of no width, one whose right
    // side lies left of its left side, and one wholly beyond the surface.
    const Rect rects[] = {{0, 0, 240, 180}, {10, 10, 20, 20}, {-5, -5, 3, 400}, {230, 170, 260, 190},
                          {50, 50, 50, 60}, {60, 60, 55, 70}, {300, 0, 310, 10}};
    Pair pair;
    int i = 0;
    for (const Rect& r : rects) {
        const Colour colour = kColours[i++ % 4];
        pair.Both([&](QtSurface& s) { s.FillRect(r, colour); });
        EXPECT_EQ(DifferentPixels(pair.stamped.Image(), pair.reference.Image()), 0)
            << r.left << ' ' << r.top << ' ' << r.right << ' ' << r.bottom;
    }
}

// A capture is usable only when it holds nothing but the capture colours and,
// where asked, leaves its box's edge alone.
TEST(PixelStamps, CapturesThatCannotRepaintExactlyAreRefused)
{
    struct Case {
        QPoint at;
        QRgb colour;
        bool usable;
    };
    const Case cases[] = {
        {{5, 5}, platform::kStampFore, true},
        {{5, 5}, platform::kStampBack, true},
        {{5, 5}, qRgb(128, 0, 128), false},  // a blended pixel
        {{0, 5}, platform::kStampFore, false},  // on the box's left edge
        {{5, 9}, platform::kStampBrush, false},  // on its bottom edge
    };
    for (const Case& c : cases) {
        QImage capture(10, 10, QImage::Format_RGB32);
        capture.fill(platform::kStampUntouched);
        capture.setPixel(c.at, c.colour);
        // The 2 and 3 are the origin the runs are counted from: a pixel at {5, 5} must come back
        // as a run at {3, 2}. The last argument asks for the edge check.
        const platform::Stamp stamp = platform::StampFromCapture(capture, capture.rect(), 2, 3, true);
        EXPECT_EQ(stamp.usable, c.usable) << c.at.x() << ',' << c.at.y();
        if (c.usable) {
            ASSERT_EQ(stamp.runs.size(), 1u);
            EXPECT_EQ(stamp.runs[0].x, c.at.x() - 2);
            EXPECT_EQ(stamp.runs[0].y, c.at.y() - 3);
        }
    }
    // Past the picture's side the box has no edge to watch.
    QImage capture(10, 10, QImage::Format_RGB32);
    capture.fill(platform::kStampUntouched);
    capture.setPixel(0, 4, platform::kStampFore);
    // The box spans columns -3 to 6, so the pixel in column 0 is on the picture's edge but inside
    // the box, and its stamp stays usable.
    EXPECT_TRUE(platform::StampFromCapture(capture, QRect(-3, 0, 10, 10), 0, 0, true).usable);
}

// The cache's budget bounds what its stamps really hold: runs pushed one by
// one end with room to spare, and every entry has a key besides.
TEST(PixelStamps, TheCacheHoldsNoMoreThanItsBudget)
{
    platform::StampCache cache;
    // Keeps every key ever stored, so that after each store the stamps still in the cache can be
    // found and added up.
    std::vector<std::string> keys;
    std::size_t worst = 0;
    for (int i = 0; i < 2000; ++i) {
        platform::Stamp stamp;
        for (int r = 0; r < 129; ++r)  // one past a doubling: nearly half the room unused
            stamp.runs.push_back({static_cast<std::int16_t>(r), 0, 1, platform::StampRole::Fore});
        keys.push_back("a key long enough to live on the heap " + std::to_string(i));
        EXPECT_EQ(cache.Store(keys.back(), std::move(stamp)).runs.size(), 129u);
        std::size_t held = 0;
        for (const std::string& key : keys) {
            // A null result means the cache has let that stamp go. For the others capacity is
            // counted rather than size, since unused room takes memory too.
            if (const platform::Stamp* kept = cache.Find(key))
                held += kept->runs.capacity() * sizeof(platform::StampRun) + key.capacity();
        }
        // The largest total is kept because what the cache holds may drop between stores, and the
        // last total alone could miss the peak.
        worst = std::max(worst, held);
    }
    // Without this lower bound a cache that kept next to nothing would pass the check below.
    EXPECT_GT(worst, platform::StampCache::kMaxBytes / 2) << "the cache never filled";
    EXPECT_LE(worst, platform::StampCache::kMaxBytes);
}

}  // namespace
