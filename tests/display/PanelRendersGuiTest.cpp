// The main screens drawn for panels of other sizes: where the areas go, at
// what scale, and that the picture is drawn at it (no blended pixels, no
// enlarged 240 x 320 picture).
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

#include <cmath>
#include <memory>
#include <string>

#include "app/cli/LogPlayer.h"
#include "display/MainDisplay.h"
#include "display/PanelLayout.h"
#include "motion/MotionHistory.h"
#include "navigation/TrakStore.h"
#include "replay/ReplayFeeder.h"
#include "support/QtApp.h"
#include "surfaces/DisplayResources.h"

namespace {

struct PanelCase {
    int width;
    int height;
    double scale;
    bool sideBySide;
};

const PanelCase kPanels[] = {
    {800, 480, 800.0 / 480.0, true},
    {1024, 600, 1024.0 / 480.0, true},
    {480, 800, 2.0, false},
};

QSet<QRgb> ColoursOf(const QImage& image, const QRect& part)
{
    QSet<QRgb> colours;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            colours.insert(image.pixel(x, y));
    return colours;
}

double LitShare(const QImage& image, const QRect& part)
{
    long lit = 0;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            lit += image.pixel(x, y) != qRgb(0, 0, 0) ? 1 : 0;
    return static_cast<double>(lit) / (static_cast<double>(part.width()) * part.height());
}

QRect RectOf(const PanelBox& box)
{
    return QRect(box.x, box.y, box.width, box.height);
}

class PanelRenders : public ::testing::Test {
protected:
    PanelRenders()
        : player([this](unsigned event, platform::WParam fix) { display->OnGpsEvent(event, fix); }),
          motion(player.Settings())
    {
        testsupport::QtApp();
        display = std::make_unique<CMainDisplay>(model, resources.Surfaces());
    }

    // Well into the demo drive, with a history to graph and a road on the map.
    void Replay()
    {
        CReplayFeeder feeder;
        std::string error;
        ASSERT_TRUE(feeder.Load(std::string(DRAVONA_SOURCE_DIR) + "/demo/demo-drive.nmea", error)) << error;
        for (int i = 0; i < 640 && i < feeder.EpochCount(); ++i)
            player.Feed(feeder.Epoch(i).data(), feeder.Epoch(i).size());
    }

    QImage Draw(int upper, int lower, const PanelLayout& layout)
    {
        resources.SetLayout(layout);
        display->ShowUpper(upper);
        display->ShowLower(lower);
        display->DrawUpper();
        display->DrawLower();
        display->DrawBand();
        return resources.Compose();
    }

    cli::LogPlayer player;
    CMotionHistory motion;
    CTrakStore trak;
    CLowerScreens lower;
    CDisplayResources resources;
    MainDisplayModel model{player.Settings(), player.Gps(), motion, trak, lower, nullptr};
    std::unique_ptr<CMainDisplay> display;
};

TEST_F(PanelRenders, EachPanelShowsTheAreasAtItsScaleWithoutBlendedPixels)
{
    ASSERT_NO_FATAL_FAILURE(Replay());
    const PanelLayout display240 = LayOutPanel(240, 320);
    for (int screen = 1; screen <= 5; ++screen) {
        SCOPED_TRACE("screens " + std::to_string(screen));
        const QImage reference = Draw(screen, screen, display240);
        ASSERT_EQ(reference.size(), QSize(240, 320));
        const QSet<QRgb> used = ColoursOf(reference, reference.rect());
        for (const PanelCase& panel : kPanels) {
            SCOPED_TRACE(std::to_string(panel.width) + "x" + std::to_string(panel.height));
            const PanelLayout layout = LayOutPanel(panel.width, panel.height);
            EXPECT_NEAR(layout.scale, panel.scale, 1e-9);
            EXPECT_EQ(layout.sideBySide, panel.sideBySide);
            const QImage picture = Draw(screen, screen, layout);
            ASSERT_EQ(picture.size(), QSize(panel.width, panel.height));

            QRegion areas;
            for (int i = 0; i < kPanelAreas; ++i) {
                const QRect place = RectOf(layout.areas[i]);
                EXPECT_TRUE(picture.rect().contains(place)) << "area " << i;
                EXPECT_EQ(place.width(), std::lround(kLogicalAreas[i].width * panel.scale)) << "area " << i;
                EXPECT_EQ(place.height(), std::lround(kLogicalAreas[i].height * panel.scale)) << "area " << i;
                EXPECT_FALSE(areas.intersects(place)) << "area " << i << " overlaps another";
                areas += place;
                // Drawn at the scale, an area is lit about as much as at
                // scale 1; a small picture in a corner or a blank area is not.
                const QRect at1 = RectOf(display240.areas[i]);
                EXPECT_NEAR(LitShare(picture, place), LitShare(reference, at1), 0.35 * LitShare(reference, at1) + 0.01)
                    << "area " << i;
            }
            const PanelBox& upper = layout.areas[0];
            const PanelBox& band = layout.areas[1];
            const PanelBox& lowerArea = layout.areas[2];
            EXPECT_EQ(lowerArea.y, band.y + band.height) << "the band over the lower area";
            EXPECT_EQ(lowerArea.x, band.x);
            if (panel.sideBySide) {
                EXPECT_EQ(band.x, upper.x + upper.width) << "the band and lower area right of the upper";
                EXPECT_LE(std::abs(upper.width + band.width - panel.width), 1) << "the width used";
            } else {
                EXPECT_EQ(band.y, upper.y + upper.height) << "stacked";
                EXPECT_EQ(band.x, upper.x);
                EXPECT_LE(std::abs(upper.width - panel.width), 1) << "the width used";
            }

            for (const QRect& r : QRegion(picture.rect()) - areas)
                EXPECT_EQ(ColoursOf(picture, r), QSet<QRgb>{qRgb(0, 0, 0)}) << "the background around the areas";
            // Shapes, text and bitmaps drawn at the scale without smoothing
            // use the colours that the display uses; any blend adds others.
            const QSet<QRgb> blended = ColoursOf(picture, picture.rect()) - used;
            EXPECT_TRUE(blended.isEmpty()) << blended.size() << " colours the 240 x 320 display does not use";
        }
        // Back at scale 1, the display is drawn exactly as before.
        EXPECT_EQ(Draw(screen, screen, display240), reference);
    }
}

// A horizontal line in one colour covers whole rows of the panel from end
// to end, as many as the scale makes a logical pixel, with nothing around it.
TEST(PanelSurface, ALineInOneColourIsCrispAtEveryScale)
{
    testsupport::QtApp();
    const QRgb red = qRgb(255, 0, 0);
    for (const PanelCase& panel : kPanels) {
        SCOPED_TRACE(panel.scale);
        platform::QtSurface surface(240, 180);
        surface.SetScale(panel.scale);
        ASSERT_EQ(surface.Width(), 240);
        ASSERT_EQ(surface.Image().size(), QSize(std::lround(240 * panel.scale), std::lround(180 * panel.scale)));
        surface.FillRect({0, 0, 240, 180}, Rgb(0, 0, 0));
        surface.SetPen({platform::PenStyle::Solid, 1, Rgb(255, 0, 0)});
        surface.Line({10, 50}, {200, 50});
        const QImage& image = surface.Image();
        int redRows = 0;
        for (int y = 0; y < image.height(); ++y) {
            const QSet<QRgb> row = ColoursOf(image, QRect(0, y, image.width(), 1));
            if (!row.contains(red)) {
                EXPECT_EQ(row, QSet<QRgb>{qRgb(0, 0, 0)}) << "row " << y;
                continue;
            }
            ++redRows;
            EXPECT_GE(y, std::floor(50 * panel.scale) - 1) << "row " << y;
            EXPECT_LE(y, std::ceil(51 * panel.scale) + 1) << "row " << y;
            int first = -1;
            int last = -1;
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) == red) {
                    first = first < 0 ? x : first;
                    last = x;
                }
            }
            EXPECT_EQ(row, (QSet<QRgb>{qRgb(0, 0, 0), red})) << "row " << y;
            EXPECT_EQ(ColoursOf(image, QRect(first, y, last - first + 1, 1)), QSet<QRgb>{red}) << "unbroken";
            EXPECT_NEAR(first, 10 * panel.scale, panel.scale + 1) << "row " << y;
            EXPECT_NEAR(last, 200 * panel.scale, panel.scale + 1) << "row " << y;
        }
        EXPECT_GE(redRows, static_cast<int>(std::floor(panel.scale)));
        EXPECT_LE(redRows, static_cast<int>(std::ceil(panel.scale)));
    }
}

// Taps are laid out on the 240 x 320 display: a point on the panel goes back
// to the display's point of the area it is on, and the background to none.
TEST(PanelLayout, PanelPointsGoBackToTheDisplay)
{
    const struct {
        int width;
        int height;
        int x;
        int y;
        int displayX;
        int displayY;
    } kPoints[] = {
        // 800 x 480, scale 5/3: upper at (0, 90) 400 x 300, band at (400, 123)
        // 400 x 67, lower at (400, 190) 400 x 167.
        {800, 480, 0, 90, 0, 0},
        {800, 480, 399, 389, 239, 179},
        {800, 480, 400, 123, 0, 180},
        {800, 480, 799, 189, 239, 219},
        {800, 480, 400, 190, 0, 220},
        {800, 480, 799, 356, 239, 319},
        {800, 480, 600, 80, -1, -1},  // above the band
        {800, 480, 600, 400, -1, -1},  // below the lower area
        // 480 x 800, scale 2: stacked from y = 80.
        {480, 800, 0, 80, 0, 0},
        {480, 800, 479, 439, 239, 179},
        {480, 800, 241, 440, 120, 180},
        {480, 800, 479, 719, 239, 319},
        {480, 800, 10, 79, -1, -1},
        {480, 800, 10, 720, -1, -1},
    };
    for (const auto& p : kPoints) {
        SCOPED_TRACE(std::to_string(p.width) + "x" + std::to_string(p.height) + " at " + std::to_string(p.x) + "," +
                     std::to_string(p.y));
        int x = 0;
        int y = 0;
        PanelToDisplay(LayOutPanel(p.width, p.height), p.x, p.y, x, y);
        EXPECT_EQ(x, p.displayX);
        EXPECT_EQ(y, p.displayY);
    }
}

TEST(PanelLayout, SizesAreReadAsWidthByHeightInRange)
{
    int w = 0;
    int h = 0;
    EXPECT_TRUE(ReadPanelSize("800x480", w, h));
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 480);
    for (const char* bad : {"", "800", "800x", "x480", "800x480x", "800X480", "800x480 ", "119x480", "800x8193",
                            "-800x480", "+800x480", " 800x480", "800x 480", "800x4800000000000"}) {
        EXPECT_FALSE(ReadPanelSize(bad, w, h)) << bad;
    }
    EXPECT_EQ(w, 800) << "a refused size changes nothing";
}

}  // namespace
