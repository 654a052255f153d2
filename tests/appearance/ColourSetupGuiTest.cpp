// The Colour Setup window: editing one set leaves the other alone, the live
// sets change at once, the colour mode, and the colours file.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "appearance/ui/ColourSetupDlg.h"
#include "platform/FileIo.h"
#include "platform/qt/QtMenuBar.h"
#include "resources/CommandIds.h"
#include "settings/ColourSet.h"
#include "settings/Settings.h"
#include "support/QtApp.h"
#include "support/ScriptedUi.h"
#include "support/TestPaths.h"

namespace {

using platform::MessageIcon;

// Goes through the elements one by one so that a failure names the one that differs.
void ExpectSetsEqual(const CColourSet& a, const CColourSet& b)
{
    for (int e = 0; e < CColourSet::kElementCount; ++e)
        EXPECT_EQ(a.GetColour(e), b.GetColour(e)) << "element " << e;
}

// The settings are built on the day and night sets, which must therefore be declared before them.
// A test may change a set directly and the window, given only the settings, works on that same
// set. File questions and messages go to the scripted user interface, where a test queues answers
// and reads what was posted.
class ColourSetup : public ::testing::Test {
protected:
    ColourSetup() : settings(day, night) { testsupport::QtApp(); }

    // Run blocks until the window closes, so the script is queued first and runs inside the
    // window's event loop. A failed ASSERT in a script returns from the script alone, so the
    // window is still closed and the test goes on after RunWith. A script that has closed the
    // window itself is left with its own result.
    void RunWith(CColourSetupDlg& dlg, const std::function<void()>& script)
    {
        QTimer::singleShot(0, &dlg, [&] {
            script();
            if (dlg.isVisible())
                dlg.done(99);
        });
        dlg.Run();
    }

    testsupport::ScratchDir scratch;
    CColourSet day;
    CColourSet night;
    CSettings settings;
    testsupport::ScriptedUi ui;
};

TEST_F(ColourSetup, EditingTheNightSetLeavesTheDaySetAlone)
{
    night.SetLines(Rgb(10, 20, 30));
    day.SetLines(Rgb(1, 2, 3));
    const CColourSet dayBefore = day;
    // The night set is in use, yet the window is expected to open on the day set: what is edited
    // and what is displayed are separate.
    settings.m_night = 1;
    CColourSetupDlg dlg({settings, ui});
    RunWith(dlg, [&] {
        EXPECT_TRUE(dlg.EditingDay());
        EXPECT_EQ(dlg.DayNightText(), "DAY");
        EXPECT_EQ(dlg.DayNightBrush(), QColor(255, 255, 0));
        dlg.PressDayNight();
        EXPECT_EQ(dlg.DayNightText(), "NIGHT");
        EXPECT_EQ(dlg.DayNightBrush(), QColor(0, 0, 128));
        dlg.PressElement(CColourSet::Lines);
        // The sliders show the night set's Lines before anything moves.
        EXPECT_EQ(dlg.SliderValue(0), 10);
        EXPECT_EQ(dlg.SliderValue(1), 20);
        EXPECT_EQ(dlg.SliderValue(2), 30);
        EXPECT_EQ(dlg.ValueText(2), "30");

        // Slider 0 is red: (10, 20, 30) becomes (200, 20, 30), with green and blue untouched.
        dlg.MoveSlider(0, 200);
        EXPECT_EQ(dlg.ValueText(0), "200");
        EXPECT_EQ(night.GetLines(), Rgb(200, 20, 30));
        // The screens draw from the live set: the change is there at once.
        EXPECT_EQ(settings.GetLinesColour(), Rgb(200, 20, 30));
        EXPECT_EQ(dlg.ElementButtonText(CColourSet::Lines), QColor(200, 20, 30));
    });
    ExpectSetsEqual(day, dayBefore);
    // A default set with only Lines changed, so the comparison also catches an edit that spills
    // into another night element.
    CColourSet expectedNight;
    expectedNight.SetLines(Rgb(200, 20, 30));
    ExpectSetsEqual(night, expectedNight);
}

TEST_F(ColourSetup, DefaultsWhileEditingNightLeaveTheDaySetAlone)
{
    // Red carries the element's number, green and blue tell the sets apart. No element is left
    // equal to its neighbour or to its twin in the other set, so a mix-up shows.
    for (int e = 0; e < CColourSet::kElementCount; ++e) {
        day.SetColour(e, Rgb(e, 1, 2));
        night.SetColour(e, Rgb(e, 3, 4));
    }
    const CColourSet dayBefore = day;
    CColourSetupDlg dlg({settings, ui});
    RunWith(dlg, [&] {
        // Element 0 is (0, 1, 2) by day and (0, 3, 4) by night. Green reading 1 therefore means
        // the day set, and 0 after the defaults means that the sliders were refreshed.
        EXPECT_EQ(dlg.SliderValue(0), 0);
        EXPECT_EQ(dlg.SliderValue(1), 1) << "opens on the day set's Background";
        dlg.PressDayNight();
        dlg.PressDefaults();
        EXPECT_EQ(dlg.SliderValue(1), 0) << "the sliders follow";
    });
    ExpectSetsEqual(day, dayBefore);
    ExpectSetsEqual(night, CColourSet());
}

TEST_F(ColourSetup, ButtonsAreDrawnInTheEditedSetsColours)
{
    day.SetBackground(Rgb(0, 0, 64));
    day.SetText(Rgb(250, 250, 0));
    CColourSetupDlg dlg({settings, ui});
    RunWith(dlg, [&] {
        // A button is filled with the edited set's Background and lettered in its own element's
        // colour. The Background button would vanish that way, so it is lettered in Text. Pressing
        // the day and night button switches both to the other set, here still at its defaults.
        EXPECT_EQ(dlg.ElementButtonBrush(CColourSet::Hands2), QColor(0, 0, 64));
        EXPECT_EQ(dlg.ElementButtonText(CColourSet::Hands2), QColor(255, 0, 0));
        EXPECT_EQ(dlg.ElementButtonText(CColourSet::Background), QColor(250, 250, 0)) << "Background wears Text";
        dlg.PressDayNight();
        EXPECT_EQ(dlg.ElementButtonBrush(CColourSet::Hands2), QColor(0, 0, 0));
        EXPECT_EQ(dlg.ElementButtonText(CColourSet::Background), QColor(0, 255, 255));
    });
}

// Pixels inside a button's border that stand out from its brush: light ones
// on a dark brush, dark ones on a light brush.
int TextPixels(QPushButton* button, bool lightText)
{
    // Four pixels are skipped on each side to keep the border out of the count.
    const QImage image = button->grab().toImage();
    int n = 0;
    for (int y = 4; y < image.height() - 4; ++y) {
        for (int x = 4; x < image.width() - 4; ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each comparison adds 0 or 1. Light text needs even its weakest channel above 160, so
            // a blue brush (0, 0, 255) does not count; dark text needs its strongest below 96, so
            // a yellow brush (255, 255, 0) does not either.
            n += lightText ? std::min({c.red(), c.green(), c.blue()}) > 160
                           : std::max({c.red(), c.green(), c.blue()}) < 96;
        }
    }
    return n;
}

// Finds a button by its exact caption, or returns null. The dialog keeps ownership.
QPushButton* ButtonCalled(const QWidget& dlg, const char* text)
{
    for (QPushButton* button : dlg.findChildren<QPushButton*>())
        if (button->text() == QLatin1String(text))
            return button;
    return nullptr;
}

TEST_F(ColourSetup, DayNightAndDefaultsAreReadableOnTheirBrushes)
{
    CColourSetupDlg dlg({settings, ui});
    RunWith(dlg, [&] {
        QPushButton* defaults = ButtonCalled(dlg, "DEFAULTS");
        ASSERT_NE(defaults, nullptr);
        EXPECT_GT(TextPixels(defaults, true), 30) << "DEFAULTS on blue";
        ASSERT_NE(ButtonCalled(dlg, "DAY"), nullptr);
        EXPECT_GT(TextPixels(ButtonCalled(dlg, "DAY"), false), 30) << "DAY on yellow";
        dlg.PressDayNight();
        // Looked up again under its new caption, as the button no longer says DAY. The local name
        // hides the fixture's night set.
        QPushButton* night = ButtonCalled(dlg, "NIGHT");
        ASSERT_NE(night, nullptr);
        EXPECT_GT(TextPixels(night, true), 30) << "NIGHT on navy";
    });
}

TEST_F(ColourSetup, OptionsShowAutoAtFirstAndTheMarkFollowsTheChoice)
{
    // Choosing Day below also stores 0, yet the window is expected to open with the mark on Auto.
    settings.m_colourMode = 0;
    CColourSetupDlg dlg({settings, ui});
    RunWith(dlg, [&] {
        platform::QtMenuBar& bar = *dlg.MenuBar();
        EXPECT_TRUE(bar.Item(kCmdColourAuto)->isChecked());
        EXPECT_FALSE(bar.Item(kCmdColourDay)->isChecked());
        // Auto comes twice because a checkable item could lose its mark when chosen again; it must
        // stay marked.
        const struct {
            int command;
            int mode;
        } choices[] = {{kCmdColourNight, 1}, {kCmdColourDay, 0}, {kCmdColourAuto, 2}, {kCmdColourAuto, 2}};
        for (const auto& c : choices) {
            ASSERT_TRUE(bar.Choose(c.command));
            EXPECT_EQ(settings.m_colourMode, c.mode);
            for (int command : {kCmdColourDay, kCmdColourNight, kCmdColourAuto})
                EXPECT_EQ(bar.Item(command)->isChecked(), command == c.command) << command;
        }
    });
}

TEST_F(ColourSetup, SaveRightAfterStartWritesTheDefaultsFile)
{
    const std::string path = scratch.File("mine.clr");
    // Queued before the window runs; the scripted interface hands it over when the save command
    // asks for a file.
    ui.QueueFile(path);
    CColourSetupDlg dlg({settings, ui});
    RunWith(dlg, [&] { ASSERT_TRUE(dlg.MenuBar()->Choose(kCmdColoursSave)); });
    ASSERT_EQ(ui.FileRequests().size(), 1u);
    EXPECT_EQ(ui.FileRequests()[0].filter, "Colours (*.clr)|*.clr||");
    EXPECT_EQ(ui.FileRequests()[0].defaultExtension, "clr");
    // Seven numbers for one set and the same seven for the other, as both still hold the defaults.
    // Every number is followed by a space, the last one too.
    const std::string text = "0 7368704 16776960 8421504 65535 65280 255 0 7368704 16776960 8421504 65535 65280 255 ";
    std::string utf16;
    // The file holds two bytes a character, low byte first and with no byte order mark. The 86
    // characters of the text thus make 172 bytes.
    for (char c : text) {
        utf16 += c;
        utf16 += '\0';
    }
    // The limit of 1000 leaves room to notice a file that is too long, and a missing file compares
    // as empty text and fails.
    EXPECT_EQ(platform::ReadFileBytes(path, 1000).value_or(""), utf16);
    EXPECT_EQ(utf16.size(), 172u);
    EXPECT_STREQ(settings.m_lastColourFile, path.c_str());
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(ColourSetup, LoadReplacesBothSetsAndShowsThem)
{
    CColourSet savedDay;
    CColourSet savedNight;
    // One marked element in each set is enough to show that the two are not swapped on loading.
    savedDay.SetBackground(Rgb(1, 2, 3));
    savedNight.SetBackground(Rgb(4, 5, 6));
    const std::string path = scratch.File("saved.clr");
    ASSERT_TRUE(SaveColours(path.c_str(), savedDay, savedNight));
    ui.QueueFile(path);
    CColourSetupDlg dlg({settings, ui});
    RunWith(dlg, [&] {
        ASSERT_TRUE(dlg.MenuBar()->Choose(kCmdColoursLoad));
        // Nothing is pressed after the load: the sliders must move by themselves to the new day
        // Background, (1, 2, 3).
        EXPECT_EQ(dlg.SliderValue(0), 1);
        EXPECT_EQ(dlg.SliderValue(2), 3);
    });
    ASSERT_EQ(ui.FileRequests().size(), 1u);
    EXPECT_EQ(ui.FileRequests()[0].defaultName, "Dravona.clr");
    ExpectSetsEqual(day, savedDay);
    ExpectSetsEqual(night, savedNight);
    EXPECT_STREQ(settings.m_lastColourFile, path.c_str());
}

TEST_F(ColourSetup, AFileWithoutColoursIsRefusedAndNotRemembered)
{
    const std::string remembered = scratch.File("good.clr");
    std::snprintf(settings.m_lastColourFile, sizeof settings.m_lastColourFile, "%s", remembered.c_str());
    // Away from the default, so that a refused file which reset the set would be noticed.
    night.SetBackground(Rgb(4, 5, 6));
    const CColourSet dayBefore = day;
    const CColourSet nightBefore = night;
    const std::string empty = scratch.File("empty.clr");
    const std::string route = scratch.File("chosen-by-mistake.rte");
    ASSERT_TRUE(platform::WriteFileAtomically(empty, ""));
    // The route starts with numbers, as a colours file does, so being able to read a first number
    // must not be enough.
    ASSERT_TRUE(platform::WriteFileAtomically(route, "-0.591163 2.639095\nHome\n"));
    ui.QueueFile(empty);
    ui.QueueFile(route);
    CColourSetupDlg dlg({settings, ui});
    RunWith(dlg, [&] {
        // Choose is true although the file is refused: its result does not tell whether the
        // colours were loaded.
        ASSERT_TRUE(dlg.MenuBar()->Choose(kCmdColoursLoad));
        ASSERT_TRUE(dlg.MenuBar()->Choose(kCmdColoursLoad));
    });
    ASSERT_EQ(ui.Messages().size(), 2u);
    for (const auto& m : ui.Messages()) {
        EXPECT_EQ(m.text, "Not a colours file; the colours are unchanged.");
        EXPECT_EQ(m.icon, MessageIcon::Error);
    }
    ExpectSetsEqual(day, dayBefore);
    ExpectSetsEqual(night, nightBefore);
    EXPECT_STREQ(settings.m_lastColourFile, remembered.c_str());
}

TEST_F(ColourSetup, FilesThatFailSaySoAndKeepTheSets)
{
    // Not the default, so that a failed load which reset the set would be noticed.
    day.SetLines(Rgb(9, 9, 9));
    const CColourSet dayBefore = day;
    ui.QueueFile(scratch.File("missing.clr"));
    // The queue is answered in order: the missing file goes to the load and this one to the save,
    // which cannot create a file in a folder that does not exist.
    ui.QueueFile(scratch.File("no-such-folder/out.clr"));
    CColourSetupDlg dlg({settings, ui});
    RunWith(dlg, [&] {
        ASSERT_TRUE(dlg.MenuBar()->Choose(kCmdColoursLoad));
        ASSERT_TRUE(dlg.MenuBar()->Choose(kCmdColoursSave));
    });
    // The count is asserted before the messages are indexed.
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(ui.Messages()[0].text, "Colours not found");
    EXPECT_EQ(ui.Messages()[1].text, "Colours not saved");
    EXPECT_EQ(ui.Messages()[1].icon, MessageIcon::Error);
    ExpectSetsEqual(day, dayBefore);
    EXPECT_STREQ(settings.m_lastColourFile, scratch.File("no-such-folder/out.clr").c_str())
        << "the chosen path is kept even when the file could not be made";
}

}  // namespace
