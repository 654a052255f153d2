/*
 * Builds configuration windows by name and draws them into images without running them. One set of
 * settings, colours and GPS data feeds all the windows, so it is prepared first: a coloured day
 * background and one position sentence pushed through the GPS interface. Sizes, a few pixels and
 * the GPS window's texts then show that the data reached the picture.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <string>

#include "app/cli/WindowPictures.h"
#include "gps/GpsInterface.h"
#include "gps/NmeaChecksum.h"
#include "gps/ui/GpsSetupDlg.h"
#include "platform/SerialPort.h"
#include "platform/qt/QtSurface.h"
#include "settings/ColourSet.h"
#include "settings/Settings.h"
#include "support/MemoryRegistry.h"
#include "support/QtApp.h"
#include "support/ScriptedUi.h"

namespace {

TEST(WindowPictures, EachConfigurationWindowHasAStillPicture)
{
    testsupport::QtApp();
    CColourSet day;
    CColourSet night;
    CSettings settings(day, night);
    day.SetBackground(Rgb(0, 0, 96));
    settings.m_port = 2;
    settings.m_baud = 9600;
    testsupport::MemoryRegistry registry;
    testsupport::ScriptedUi ui;
    platform::WindowTable windows;
    platform::NoSerialPorts ports;
    CGpsInterface gps(ports, settings, windows);
    // The status text below comes from this sentence: 081500 is shown as 08:15:00, 150626 as
    // 15/06/26, and 5212.3000,N as 52 12.3000N.
    const std::string rmc = NmeaSentence("GPRMC,081500,A,5212.3000,N,00007.5000,W,0.0,0.0,150626,,");
    gps.ProcessChunk(rmc.data(), static_cast<int>(rmc.size()), false);

    const WindowPictureObjects objects{settings, gps, registry, ui, windows, &ports, true};
    for (const char* name : {"gps-setup", "colour-setup", "displays"}) {
        std::unique_ptr<QDialog> window = MakeWindowPicture(name, objects);
        ASSERT_NE(window, nullptr) << name;
        // grab renders a widget that has never been shown, so no event loop is needed.
        const QImage picture = window->grab().toImage();
        EXPECT_EQ(picture.size(), QSize(240, 320)) << name;
        // Every window carries its blue bar along the bottom.
        EXPECT_EQ(picture.pixelColor(120, 318), QColor(0, 0, 255)) << name;
        if (std::string(name) == "colour-setup") {
            EXPECT_EQ(picture.pixelColor(60, 222), QColor(0, 0, 96)) << "drawn on the set's Background";
        }
    }
    // release gives up ownership, hence the delete further down.
    auto* setup = dynamic_cast<CGpsSetupDlg*>(MakeWindowPicture("gps-setup", objects).release());
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->StatusText(), " GPS Tracking.\n\n 08:15:00\n 15/06/26\n\n 52 12.3000N\n 000 07.5000W\n");
    EXPECT_EQ(setup->PortText(), "\nPort\tCOM2 \nBaud\t9600");
    delete setup;
    // A name that has no still picture yields null.
    EXPECT_EQ(MakeWindowPicture("trak", objects), nullptr);
    EXPECT_TRUE(ui.Messages().empty()) << "nothing was posted, nothing could fail";
}

}  // namespace
