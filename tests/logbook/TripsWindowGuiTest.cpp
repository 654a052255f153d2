/*
 * Runs the trips window against a scratch install folder holding two generated drives, and checks
 * its layout, meters, drive list, saved files and plot. Each test builds CTripsDlg from Context(),
 * so the window works on the fixture's own settings, scripted dialogs and old trak, and results
 * are read back from there or from the folder. Files a test wants seen are put in place before the
 * window is constructed. List row 0 is the newest drive, here the one of 3 January.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "settings/ColourSet.h"
#include "settings/Settings.h"
#include "logbook/TripMeters.h"
#include "logbook/ui/TripsDlg.h"
#include "DriveText.h"
#include "support/QtApp.h"
#include "support/ScriptedUi.h"
#include "support/TestPaths.h"

namespace fs = std::filesystem;
using logbook::Meter;

namespace {

// Points are one second apart, so a drive covers one interval fewer than it has points: 601 points
// at 20 m/s give 600 s and 12000 m.
void WriteDrive(const std::string& path, int day, int hour, int seconds, double speed)
{
    std::ofstream(path, std::ios::binary) << DriveText(day, hour, seconds, speed, 0.1);
}

class TripsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs its application object before the first widget is constructed.
        testsupport::QtApp();
        installDir = scratch.File("dravona");
        fs::create_directories(installDir + "/Traks");
        fs::create_directories(installDir + "/Data");
        // 12 km at 20 m/s, then 3 km at 10 m/s.
        WriteDrive(installDir + "/Traks/2027-01-02_080000.trk", 2, 8, 601, 20.0);
        WriteDrive(installDir + "/Traks/2027-01-03_170000.trk", 3, 17, 301, 10.0);
    }

    TripsContext Context() { return {settings, ui, oldTrak, installDir}; }

    testsupport::ScratchDir scratch;
    std::string installDir;
    CColourSet day;
    CColourSet night;
    // Built from the two colour sets, which must stay declared above it because members are
    // constructed in declaration order.
    CSettings settings{day, night};
    testsupport::ScriptedUi ui;
    CTrakStore oldTrak;
};

TEST_F(TripsWindow, FitsTheSmallScreenWithEveryControlOnIt)
{
    CTripsDlg window(Context());
    window.show();
    EXPECT_EQ(window.size(), QSize(240, 320));
    int controls = 0;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // geometry() is relative to the parent, so it can be compared with the window's rect for
        // direct children only; widgets nested inside another control are passed over.
        if (!w->isVisible() || w->parentWidget() != &window)
            continue;
        ++controls;
        EXPECT_TRUE(window.rect().contains(w->geometry())) << w->metaObject()->className();
    }
    EXPECT_GE(controls, 9);  // three meters, two resets, the list, the summary, three buttons, the bar
    // Button texts are not cut off, nor is the longest summary: a damaged drive's.
    for (QPushButton* b : window.findChildren<QPushButton*>())
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()) + 8, b->width()) << b->text().toStdString();
    // Two bad lines follow the good points of the newer drive: one that is no record, and one with
    // an impossible date and a time before the 17:00 start.
    std::ofstream(installDir + "/Traks/2027-01-03_170000.trk", std::ios::app) << "cut line\n120000.0000 99/99/99 0 0 0 0 0\n";
    CTripsDlg damaged(Context());
    damaged.show();
    damaged.SelectDrive(0);
    for (QLabel* label : damaged.findChildren<QLabel*>()) {
        if (label->text() != damaged.SummaryText())
            continue;
        EXPECT_NE(label->text().indexOf(QStringLiteral("out of time order")), -1);
        // The height the wrapped text needs at the label's present width may not exceed the height
        // the label has.
        EXPECT_LE(label->heightForWidth(label->width()), label->height()) << label->text().toStdString();
    }
}

TEST_F(TripsWindow, ShowsTheDrivesNewestFirstAndTheMeters)
{
    CTripsDlg window(Context());
    EXPECT_EQ(window.DriveCount(), 2);
    // 12 km + 3 km is 15 km, or 9.32 miles, driven in 600 s + 300 s. Meter A agrees because
    // nothing has been reset yet.
    EXPECT_EQ(window.MeterText(Meter::Odometer).toStdString(), "Odometer  9.3 miles  0:15");
    EXPECT_EQ(window.MeterText(Meter::A).toStdString(), "A  9.3 miles  0:15");
    window.SelectDrive(1);  // the older: 20 m/s for ten minutes
    const std::string summary = window.SummaryText().toStdString();
    EXPECT_NE(summary.find("Moving 0:10:00"), std::string::npos) << summary;
    // 20 m/s is 44.7 mph, shown rounded.
    EXPECT_NE(summary.find("top 45 mph"), std::string::npos) << summary;
}

TEST_F(TripsWindow, AResetIsKeptAndLeavesTheOtherMeters)
{
    {
        // The inner scope destroys this window, so the next one can learn of the reset only from
        // what was kept outside it.
        CTripsDlg window(Context());
        window.ResetMeter(Meter::A);
        EXPECT_EQ(window.MeterText(Meter::A).toStdString(), "A  0.0 miles  0:00");
    }
    WriteDrive(installDir + "/Traks/2027-01-04_090000.trk", 4, 9, 101, 10.0);
    CTripsDlg again(Context());
    // The new drive adds 100 s at 10 m/s, which is 1 km or 0.62 miles. A counts that alone, while
    // B has 16 km, or 9.94 miles, over 1000 s; 16 min 40 s reads 0:16, so seconds are cut off, not
    // rounded.
    EXPECT_EQ(again.MeterText(Meter::A).toStdString(), "A  0.6 miles  0:01");
    EXPECT_EQ(again.MeterText(Meter::B).toStdString(), "B  9.9 miles  0:16");
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(TripsWindow, LoadsADriveAsTheOldTrakAndSavesItAsGpx)
{
    CTripsDlg window(Context());
    window.SelectDrive(0);
    window.LoadAsOldTrak();
    TrakPoint newest;
    ASSERT_TRUE(oldTrak.GetNewest(newest));
    EXPECT_EQ(std::string(newest.date), "03/01/27");
    EXPECT_EQ(std::string(settings.m_lastTrakFile), installDir + "/Traks/2027-01-03_170000.trk");

    const std::string gpx = scratch.File("drive.gpx");
    // Queued first, because SaveGpx asks for the file name while it runs.
    ui.QueueFile(gpx);
    window.SaveGpx();
    ASSERT_EQ(ui.FileRequests().size(), 1u);
    EXPECT_EQ(ui.FileRequests()[0].defaultName, "2027-01-03_170000.gpx");
    std::ifstream in(gpx);
    std::stringstream text;
    text << in.rdbuf();
    const std::string body = text.str();
    std::size_t points = 0;
    for (std::size_t at = body.find("<trkpt"); at != std::string::npos; at = body.find("<trkpt", at + 1))
        ++points;
    // Matches the 301 points SetUp wrote, from 17:00:00 to 17:05:00 inclusive.
    EXPECT_EQ(points, 301u);
    // Oldest first, as GPX has it.
    EXPECT_LT(body.find("T17:00:00Z"), body.find("T17:05:00Z"));
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(TripsWindow, ThePlotOpensAtTheWindowsSizeAndOkCloses)
{
    CTripsDlg window(Context());
    window.SelectDrive(0);
    bool seen = false;
    // The timer fires once an event loop runs, which here is while ShowPlot has the plot open. The
    // checks therefore have to be queued before the call, and the click on OK closes the plot.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* plot = qobject_cast<QDialog*>(w);
            if (plot == nullptr || plot == &window || !plot->isVisible())
                continue;
            seen = true;
            EXPECT_EQ(plot->size(), window.size());
            const QLabel* picture = plot->findChild<QLabel*>();
            ASSERT_NE(picture, nullptr);
            EXPECT_FALSE(picture->pixmap().isNull());
            for (QAbstractButton* b : plot->findChildren<QAbstractButton*>()) {
                if (b->text() == QStringLiteral("OK"))
                    b->click();
            }
        }
    });
    window.ShowPlot();
    // Without this, a plot that never appeared would pass, since the checks above would simply not
    // have run.
    EXPECT_TRUE(seen);
}

TEST_F(TripsWindow, NoDrivesAndADamagedMetersFileAreTold)
{
    fs::remove_all(installDir + "/Traks");
    std::ofstream(logbook::MetersPathOf(installDir)) << "dravona-meters 1\nnonsense\n";
    CTripsDlg window(Context());
    EXPECT_EQ(window.DriveCount(), 0);
    EXPECT_EQ(window.SummaryText().toStdString(), "No drives kept yet");
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].text.find("damaged"), std::string::npos);
    // Nothing is written over a file the window could not read.
    window.ResetMeter(Meter::A);
    std::ifstream in(logbook::MetersPathOf(installDir));
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), "dravona-meters 1\nnonsense\n");
}

}  // namespace
