/*
 * Works the car setup window through its edits, check boxes and menu commands, and compares them
 * with the CCarSetup and CSettings it was given. The window shows whole figures in the display
 * unit while the car setup holds metres per second. Edits reach the car setup on accept(), whereas
 * unit, economy and performance choices change the settings at once. Speed edits run opposite to
 * m_gearSpeed, so SpeedEdit(0) belongs to element 5, but rpm edits and gear checks share their
 * index with the arrays.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "motion/ui/CarSetupDlg.h"
#include "resources/CommandIds.h"
#include "settings/ColourSet.h"
#include "settings/Settings.h"
#include "support/QtApp.h"
#include "support/ScriptedUi.h"

namespace {

constexpr int kKph = 0;

class CarSetupWindow : public ::testing::Test {
protected:
    CarSetupWindow() : settings(day, night)
    {
        testsupport::QtApp();
        settings.SetUnits(kKph);
        settings.m_economy = false;
        settings.m_performance = false;
        for (int g = 0; g < kGears; ++g) {
            car.m_gearRpm[g] = 3000;
            // Stored in reverse: g = 0 puts 10 kph, or 2.78 m/s, in element 5, and g = 5 puts 60
            // kph in element 0.
            car.m_gearSpeed[kGears - 1 - g] = 10.0 * (g + 1) / 3.6;  // 10, 20, ... 60 kph
            car.m_gearInUse[g] = 1;
        }
        car.m_powerRpm = 5500;
        car.m_torqueRpm = 4000;
        // The process id keeps test processes that run at the same time out of each other's
        // folder, which the destructor removes whole.
        dir = std::filesystem::temp_directory_path() / ("dravona-carsetup-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    ~CarSetupWindow() override { std::filesystem::remove_all(dir); }

    CColourSet day;
    CColourSet night;
    CSettings settings;
    CCarSetup car;
    testsupport::ScriptedUi ui;
    std::filesystem::path dir;
};

TEST_F(CarSetupWindow, ShowsTheSetupInDisplayUnitsAndStoresItOnOk)
{
    CCarSetupDlg dlg(settings, car, ui);
    EXPECT_EQ(dlg.UnitLabel(), QStringLiteral("kph"));
    EXPECT_EQ(dlg.SpeedEdit(0)->text(), QStringLiteral("10"));
    EXPECT_EQ(dlg.SpeedEdit(5)->text(), QStringLiteral("60"));
    EXPECT_EQ(dlg.RpmEdit(3)->text(), QStringLiteral("3000"));
    EXPECT_TRUE(dlg.GearCheck(2)->isChecked());
    EXPECT_TRUE(dlg.MenuAction(kCmdUnitsKph)->isChecked());
    EXPECT_FALSE(dlg.MenuAction(kCmdUnitsMph)->isChecked());

    dlg.SpeedEdit(0)->setText(QStringLiteral("100"));
    dlg.GearCheck(5)->setChecked(false);
    dlg.accept();
    // 100 kph becomes 27.78 m/s: taking over divides by the factor alone, without the halves that
    // a unit change adds.
    EXPECT_NEAR(car.m_gearSpeed[5], 100 / 3.6, 1e-9) << "1st gear, stored last, without rounding";
    EXPECT_EQ(car.m_gearInUse[5], 0);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(CarSetupWindow, UnitChangeConvertsTheFiguresLastTakenOver)
{
    CCarSetupDlg dlg(settings, car, ui);
    dlg.SpeedEdit(0)->setText(QStringLiteral("999"));  // typed, not taken over: replaced
    // The command converts the figures the window took in when it opened and rewrites the edits
    // from them, so the 999 is lost.
    dlg.OnCommand(kCmdUnitsMph);
    EXPECT_EQ(settings.m_units, 1);
    EXPECT_EQ(dlg.UnitLabel(), QStringLiteral("mph"));
    EXPECT_EQ(dlg.SpeedEdit(0)->text(), QStringLiteral("7")) << "floor(10.5 / 3.6 * 2.237 + 0.5)";
    // Half is added before and after the conversion: (60 + 0.5) / 3.6 * 2.237 + 0.5 is 38.09, cut
    // to 38.
    EXPECT_EQ(dlg.SpeedEdit(5)->text(), QStringLiteral("38"));
    EXPECT_TRUE(dlg.MenuAction(kCmdUnitsMph)->isChecked());
    EXPECT_FALSE(dlg.MenuAction(kCmdUnitsKph)->isChecked());

    // Cancel keeps the car setup, the unit choice stays.
    const double before = car.m_gearSpeed[5];
    dlg.reject();
    EXPECT_DOUBLE_EQ(car.m_gearSpeed[5], before);
    EXPECT_EQ(settings.m_units, 1);
}

TEST_F(CarSetupWindow, EconomyAndPerformanceChecks)
{
    settings.m_performance = true;
    CCarSetupDlg dlg(settings, car, ui);
    EXPECT_TRUE(dlg.MenuAction(kCmdPerformance)->isChecked());
    // Going through the menu action tests the setting and the tick marks together: economy
    // switched on has to clear performance in both.
    dlg.MenuAction(kCmdEconomy)->trigger();
    EXPECT_TRUE(settings.m_economy);
    EXPECT_FALSE(settings.m_performance);
    EXPECT_TRUE(dlg.MenuAction(kCmdEconomy)->isChecked());
    EXPECT_FALSE(dlg.MenuAction(kCmdPerformance)->isChecked());
    dlg.MenuAction(kCmdEconomy)->trigger();
    EXPECT_FALSE(settings.m_economy);
    EXPECT_FALSE(dlg.MenuAction(kCmdEconomy)->isChecked());
}

TEST_F(CarSetupWindow, SaveThenLoadGivesBackTheFigures)
{
    const std::string path = (dir / "car.set").string();
    {
        CCarSetupDlg dlg(settings, car, ui);
        // The name is queued before the command, which asks for it while it runs.
        ui.QueueFile(path);
        dlg.OnCommand(kCmdCarSetupSave);
        ASSERT_EQ(ui.FileRequests().size(), 1u);
        EXPECT_EQ(ui.FileRequests()[0].filter, "Setup (*.set)|*.set||");
        EXPECT_EQ(ui.FileRequests()[0].defaultName, "Dravona.set");
        EXPECT_EQ(std::string(settings.m_lastSetupFile), path);
    }
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string narrow;
    // Characters are two bytes wide with the low byte first, and the text is only digits and
    // spaces, so every other byte gives it back. A byte order mark in front would show up in the
    // comparison.
    for (std::size_t i = 0; i < bytes.size(); i += 2)
        narrow += bytes[i];
    // Six rpm figures, six speeds in array order with 1st gear last, six in-use marks, then power
    // and torque rpm. The speeds are the kph figures as shown, and no unit is written with them.
    EXPECT_EQ(narrow, "3000 3000 3000 3000 3000 3000 60 50 40 30 20 10 1 1 1 1 1 1 5500 4000");

    CCarSetup other;
    CCarSetupDlg dlg(settings, other, ui);
    ui.QueueFile(path);
    dlg.OnCommand(kCmdCarSetupLoad);
    EXPECT_EQ(dlg.SpeedEdit(0)->text(), QStringLiteral("10"));
    EXPECT_EQ(other.m_gearRpm[0], 0) << "loaded into the window, not yet the car setup";
    dlg.accept();
    EXPECT_EQ(other.m_gearRpm[0], 3000);
    EXPECT_NEAR(other.m_gearSpeed[0], 60 / 3.6, 1e-9);
    EXPECT_EQ(other.m_powerRpm, 5500);
    EXPECT_EQ(other.m_torqueRpm, 4000);

    ui.QueueFile((dir / "missing.set").string());
    dlg.OnCommand(kCmdCarSetupLoad);
    // A count of one also shows that the earlier save and load gave no message.
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "File not loaded");
}

TEST_F(CarSetupWindow, ANonIntegerStopsTheTakeOverThere)
{
    CCarSetupDlg dlg(settings, car, ui);
    dlg.RpmEdit(0)->setText(QStringLiteral("2500"));
    dlg.RpmEdit(1)->setText(QStringLiteral("fast"));
    dlg.RpmEdit(2)->setText(QStringLiteral("1234"));
    // Taking over goes figure by figure and is not undone when one is bad: 2500 is already stored
    // when "fast" fails, and 1234 is never reached.
    dlg.accept();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "Please enter an integer.");
    EXPECT_EQ(car.m_gearRpm[0], 2500);
    EXPECT_EQ(car.m_gearRpm[1], 3000);
    EXPECT_EQ(car.m_gearRpm[2], 3000) << "figures after the bad one keep their former values";
}

TEST_F(CarSetupWindow, ControlsAreFingerSizedAndReachableByTab)
{
    CCarSetupDlg dlg(settings, car, ui);
    EXPECT_EQ(dlg.size(), QSize(240, 320));
    for (int g = 0; g < kGears; ++g) {
        EXPECT_GE(dlg.RpmEdit(g)->height(), 24);
        EXPECT_GE(dlg.SpeedEdit(g)->height(), 24);
        EXPECT_GE(dlg.GearCheck(g)->height(), 24);
        // focusPolicy() is a set of flags, so the Tab bit is tested by itself; a control that
        // takes focus by click alone would fail.
        EXPECT_NE(dlg.RpmEdit(g)->focusPolicy() & Qt::TabFocus, 0);
        EXPECT_NE(dlg.GearCheck(g)->focusPolicy() & Qt::TabFocus, 0);
    }
}

}  // namespace
