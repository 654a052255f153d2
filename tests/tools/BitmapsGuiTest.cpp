/*
 * Checks the program's bitmaps in two ways: that reading one through ReadBitmap pulls in no image
 * format plugin, and that the stored pictures match a fresh run of the generator and are present
 * in the resources. The first test depends on running before anything else in the process has
 * decoded an image.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdlib>
#include <string>

#include "platform/qt/QtSurface.h"
#include "support/QtApp.h"
#include "support/TestPaths.h"

namespace {

// Looks for a library mapped from an imageformats folder in the process's own memory map, as Linux
// lists it. If the map cannot be opened the answer is false.
bool ImagePluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

}  // namespace

// Defined before any test that decodes an image the usual way, which loads
// the plugins into the process for good.
TEST(Bitmaps, ReadingOneLoadsNoImageFormatPlugin)
{
    testsupport::QtApp();
    ASSERT_FALSE(ImagePluginLoaded()) << "loaded before the test; run it on its own";
    const QImage picture = platform::ReadBitmap(172);
    EXPECT_EQ(picture.size(), QSize(240, 268));
    EXPECT_TRUE(platform::ReadBitmap(99999).isNull());
    EXPECT_FALSE(ImagePluginLoaded());
    // Must follow the plugin check above, because decoding the PNG from disk may itself load
    // plugins.
    EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32),
              QImage(QStringLiteral(DRAVONA_BITMAPS) + "/172.png").convertToFormat(QImage::Format_RGB32));
}

// The shipped bitmaps must be what the generator draws, so they can be remade,
// and the program must carry each of them.
TEST(Bitmaps, ShippedPicturesAreTheGeneratorsAndCompiledIn)
{
    testsupport::QtApp();
    platform::LoadBitmapResources();
    testsupport::ScratchDir dir;
    const std::string command = std::string(DRAVONA_MAKE_BITMAPS) + " '" + dir.Path() + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const QStringList made = QDir(QString::fromStdString(dir.Path())).entryList({"*.png"});
    const QStringList shipped = QDir(QStringLiteral(DRAVONA_BITMAPS)).entryList({"*.png"});
    // Without this, two empty folders would compare as equal.
    ASSERT_FALSE(made.isEmpty());
    // entryList sorts by name, so a missing picture and an extra one both show up here.
    EXPECT_EQ(made, shipped) << "run make-bitmaps src/resources/bitmaps";
    for (const QString& name : made) {
        const QImage fresh(QString::fromStdString(dir.Path()) + "/" + name);
        const QImage kept(QStringLiteral(DRAVONA_BITMAPS) + "/" + name);
        const QImage compiled(QStringLiteral(":/bitmaps/") + name);
        ASSERT_FALSE(fresh.isNull()) << name.toStdString();
        // Both are brought to one pixel format, so that only the visible colours count and not how
        // each file stores them.
        EXPECT_EQ(fresh.convertToFormat(QImage::Format_RGB32), kept.convertToFormat(QImage::Format_RGB32))
            << name.toStdString();
        // A picture absent from the resources loads as a null image of size 0 by 0, which cannot
        // match.
        EXPECT_EQ(compiled.size(), kept.size()) << name.toStdString() << " is not in the program's resources";
    }
    EXPECT_EQ(QImage(QStringLiteral(":/bitmaps/172.png")).size(), QSize(240, 268));
    EXPECT_EQ(QImage(QStringLiteral(":/bitmaps/141.png")).size(), QSize(38, 38));
}
