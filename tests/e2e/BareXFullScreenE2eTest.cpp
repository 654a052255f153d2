// On a panel's own X server (xinit with this program alone) no window manager
// acts on the full-screen state: the window must still cover the screen.
// Run by XServer.BareFullScreen under a virtual server of a panel's size.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "display/PanelLayout.h"
#include "gps/NmeaChecksum.h"
#include "FixtureLog.h"
#include "support/TestPaths.h"

namespace {

using e2e::FixtureLog;

int CountColour(const QImage& image, const QRect& part, QRgb colour)
{
    int n = 0;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

}  // namespace

TEST(BareXFullScreen, TheWindowCoversTheScreenWithoutAWindowManager)
{
    const char* screen = std::getenv("DRAVONA_BARE_X");  // the server's screen, "800x480"
    int width = 0;
    int height = 0;
    if (screen == nullptr || std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs a bare X server (run as XServer.BareFullScreen)";
    ASSERT_TRUE(ReadPanelSize(screen, width, height)) << screen;

    testsupport::ScratchDir dir;
    const std::string env = "DRAVONA_REGISTRY='" + dir.File("registry") + "' XDG_DATA_HOME='" + dir.File("data") +
                            "' XDG_CONFIG_HOME='" + dir.File("config") + "' QT_QPA_PLATFORM=xcb DRAVONA_UI=stderr ";
    const std::string out = " >'" + dir.File("output.txt") + "' 2>&1";
    ASSERT_EQ(std::system((env + DRAVONA_BINARY + " --register" + out).c_str()), 0);
    const std::string log = dir.File("drive.nmea");
    std::ofstream(log, std::ios::binary) << FixtureLog();
    const std::string shot = dir.File("shot.png");
    // The picture at the end is composed at the window's own size.
    const std::string run = env + "timeout 60 " + DRAVONA_BINARY + " --replay '" + log +
                            "' --rate 10 --main-screens --fullscreen --quit-after 3 --snapshot '" + shot + "'" + out;
    const int status = std::system(run.c_str());
    std::ifstream output(dir.File("output.txt"));
    const std::string said((std::istreambuf_iterator<char>(output)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;

    const QImage image(QString::fromStdString(shot));
    ASSERT_EQ(image.size(), QSize(width, height)) << "the window is not the screen's size";
    // Drawn at the screen's scale in its arrangement: the lower area's green
    // signal bars are there, and nothing outside the areas.
    const PanelLayout layout = LayOutPanel(width, height);
    const PanelBox& lower = layout.areas[2];
    const QRgb green = qRgb(0, 255, 0);
    EXPECT_GT(CountColour(image, QRect(lower.x, lower.y, lower.width, lower.height), green), 100);
    QRegion areas;
    for (const PanelBox& box : layout.areas)
        areas += QRect(box.x, box.y, box.width, box.height);
    for (const QRect& r : QRegion(image.rect()) - areas)
        EXPECT_EQ(CountColour(image, r, qRgb(0, 0, 0)), r.width() * r.height()) << "background";
}
