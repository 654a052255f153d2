// The Displays window: the speeds in display units, the cycling toggle, the
// screen check boxes and what OK takes or refuses.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>

#include "appearance/ui/DisplaysDlg.h"
#include "settings/ColourSet.h"
#include "settings/Settings.h"
#include "support/QtApp.h"
#include "support/ScriptedUi.h"

namespace {

using Field = CDisplaysDlg::Field;

// Each test starts with fresh settings and no recorded messages. The window writes into settings
// and reports through ui, and the tests look there afterwards.
class Displays : public ::testing::Test {
protected:
    // settings takes both colour sets, so they must be declared, and thus constructed, before it.
    // QtApp() runs before any test body, since Qt needs its application object before the first
    // widget.
    Displays() : settings(day, night) { testsupport::QtApp(); }

    // Runs the window; script runs inside its modal loop. 99 when the
    // script left it open.
    int RunWith(CDisplaysDlg& dlg, const std::function<void()>& script)
    {
        // The zero timer is queued here but fires only once Run has started its event loop, so the
        // script meets an open window. If OK was accepted, the window is already hidden and its
        // own result stands. Otherwise 99, neither Accepted (1) nor Rejected (0), closes it and
        // keeps the test from hanging.
        QTimer::singleShot(0, &dlg, [&] {
            script();
            if (dlg.isVisible())
                dlg.done(99);
        });
        return dlg.Run();
    }

    std::string Text(const CDisplaysDlg& dlg, Field f) { return dlg.FieldEdit(f)->text().toStdString(); }

    CColourSet day;
    CColourSet night;
    CSettings settings;
    testsupport::ScriptedUi ui;
};

struct UnitCase {
    const char* name;
    int units;
    const char* unitText;
    // Must follow the order of the Field values 0 to 4, because the test turns the index straight
    // into a Field.
    const char* fields[5];  // Green end, Yellow start, Yellow end, Red start, Dial Top Speed
};

class DisplaysUnits : public Displays, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(DisplaysUnits, ShowTheDialSpeedsInTheDisplayUnit)
{
    settings.SetUnits(GetParam().units);
    CDisplaysDlg dlg({settings, ui});
    RunWith(dlg, [&] {
        for (int f = 0; f < 5; ++f)
            EXPECT_EQ(Text(dlg, static_cast<Field>(f)), GetParam().fields[f]) << f;
        // The cycle rate is in seconds, not a speed, so no unit changes it.
        EXPECT_EQ(Text(dlg, CDisplaysDlg::kCycleRate), "30");
        EXPECT_EQ(dlg.UnitText().toStdString(), GetParam().unitText);
    });
}

INSTANTIATE_TEST_SUITE_P(Defaults, DisplaysUnits,
                         ::testing::Values(UnitCase{"Mph", 1, "mph", {"30", "50", "70", "100", "140"}},
                                           UnitCase{"Kph", 0, "kph", {"48", "80", "113", "161", "225"}},
                                           UnitCase{"Knots", 3, "kts", {"26", "43", "61", "87", "122"}},
                                           // outside the table: the label keeps its first text
                                           UnitCase{"Unknown", 9, "mph", {"30", "50", "70", "100", "140"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Displays, OkStoresEntriesInMetresPerSecondAndTheSelection)
{
    settings.SetUnits(0);
    CDisplaysDlg dlg({settings, ui});
    const int result = RunWith(dlg, [&] {
        dlg.FieldEdit(CDisplaysDlg::kGreenEnd)->setText("60");
        dlg.FieldEdit(CDisplaysDlg::kCycleRate)->setText("10000");
        // Box numbers start at 1, so box 2 is m_upperScreens[1].
        dlg.UpperBox(2)->setChecked(false);
        dlg.LowerBox(4)->setChecked(false);  // Date: the fifth flag, after the reserved one
        dlg.PressOk();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_NEAR(settings.m_greenEnd, 16.666666666666668, 1e-9);
    // This entry was not touched, yet OK stores what the field shows: 62.585211 m/s was displayed
    // as 225 kph and comes back as 62.5.
    EXPECT_NEAR(settings.m_dialTop, 225 / 3.6, 1e-9);
    EXPECT_EQ(settings.m_cycleSeconds, 10000);
    const int upper[5] = {1, 0, 1, 1, 1};
    // Six flags for five boxes: index 3 has no box and keeps its 1.
    const int lower[6] = {1, 1, 1, 1, 0, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(settings.m_upperScreens[i], upper[i]) << i;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(settings.m_lowerScreens[i], lower[i]) << i;
    EXPECT_TRUE(ui.Messages().empty());
}

struct EmptyCase {
    const char* name;
    bool clearUpper;
    bool clearLower;
    std::vector<std::string> messages;
};

class DisplaysEmptySelection : public Displays, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(DisplaysEmptySelection, IsRefusedAndNeverTakesEffect)
{
    CDisplaysDlg dlg({settings, ui});
    const int result = RunWith(dlg, [&] {
        for (int screen = 1; screen <= 5; ++screen) {
            if (GetParam().clearUpper)
                dlg.UpperBox(screen)->setChecked(false);
            if (GetParam().clearLower)
                dlg.LowerBox(screen)->setChecked(false);
        }
        // A valid change made alongside the empty selection; it must be dropped too, which shows
        // that OK takes either everything or nothing.
        dlg.FieldEdit(CDisplaysDlg::kGreenEnd)->setText("20");
        dlg.PressOk();
        EXPECT_TRUE(dlg.isVisible()) << "the window stays for a screen to be chosen";
    });
    EXPECT_EQ(result, 99);
    ASSERT_EQ(ui.Messages().size(), GetParam().messages.size());
    for (std::size_t i = 0; i < ui.Messages().size(); ++i) {
        EXPECT_EQ(ui.Messages()[i].text, GetParam().messages[i]);
        EXPECT_EQ(ui.Messages()[i].icon, platform::MessageIcon::Exclamation);
    }
    for (int flag : settings.m_upperScreens)
        EXPECT_EQ(flag, 1);
    for (int flag : settings.m_lowerScreens)
        EXPECT_EQ(flag, 1);
    EXPECT_DOUBLE_EQ(settings.m_greenEnd, 13.411117) << "nothing else is taken either";
}

// The Both row fixes the order: one press of OK reports the lower half first and still goes on to
// report the upper.
INSTANTIATE_TEST_SUITE_P(
    Halves, DisplaysEmptySelection,
    ::testing::Values(EmptyCase{"Lower", false, true, {"Select at least 1 lower screen!"}},
                      EmptyCase{"Upper", true, false, {"Select at least 1 upper screen!"}},
                      EmptyCase{"Both", true, true, {"Select at least 1 lower screen!", "Select at least 1 upper screen!"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The numbers lie just past a limit, and an empty text is refused, not read as 0.
TEST_F(Displays, EntriesOutOfRangeAreRefused)
{
    const struct {
        Field field;
        const char* text;
        const char* message;
    } cases[] = {
        {CDisplaysDlg::kDialTop, "802", "Please enter a whole number from 0 to 801."},
        {CDisplaysDlg::kRedStart, "", "Please enter a whole number from 0 to 801."},
        {CDisplaysDlg::kCycleRate, "0", "Please enter a whole number from 1 to 10000."},
        {CDisplaysDlg::kCycleRate, "10001", "Please enter a whole number from 1 to 10000."},
    };
    for (const auto& c : cases) {
        // ui and settings are shared by all rows, so old messages must go; settings need no reset
        // because a refused entry leaves them unchanged.
        ui.Clear();
        CDisplaysDlg dlg({settings, ui});
        const int result = RunWith(dlg, [&] {
            dlg.FieldEdit(c.field)->setText(c.text);
            dlg.PressOk();
        });
        EXPECT_EQ(result, 99) << c.text;
        ASSERT_EQ(ui.Messages().size(), 1u) << c.text;
        EXPECT_EQ(ui.Messages()[0].text, c.message);
        EXPECT_DOUBLE_EQ(settings.m_dialTop, 62.585211);
        EXPECT_EQ(settings.m_cycleSeconds, 30);
    }
}

TEST_F(Displays, ToggleActsAtOnceAndTwiceLeavesCyclingAsItWas)
{
    CDisplaysDlg dlg({settings, ui});
    RunWith(dlg, [&] {
        EXPECT_EQ(dlg.Toggle()->text(), "Off");
        EXPECT_FALSE(dlg.Toggle()->isChecked());
        dlg.Toggle()->click();
        EXPECT_EQ(settings.m_cycleOn, 1) << "without OK";
        EXPECT_EQ(dlg.Toggle()->text(), "On");
        EXPECT_TRUE(dlg.Toggle()->isChecked());
        // The second click undoes the first in the settings themselves; the window then closes
        // with 99, so OK plays no part.
        dlg.Toggle()->click();
        EXPECT_EQ(settings.m_cycleOn, 0);
        EXPECT_EQ(dlg.Toggle()->text(), "Off");
    });
}

}  // namespace
