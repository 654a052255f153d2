/*
 * Drives the alarm list window and the entry dialog it opens, through the same commands a user
 * would give, and compares the stored alarms, the rows and the messages. OnCommand runs the entry
 * dialog modally and returns only when it is closed, so the ModalAnswer that fills it in must
 * exist before the command is sent. File choices are queued in the scripted interface in the same
 * way, ahead of the command that asks for them. Speeds are held in metres per second and converted
 * to the chosen unit only for display and typing.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include <cstring>
#include <fstream>

#include "alarms/AlarmFile.h"
#include "alarms/AlarmList.h"
#include "alarms/ui/AlarmSetDlg.h"
#include "alarms/ui/AlarmsDlg.h"
#include "navigation/TrakStore.h"
#include "navigation/WaypointList.h"
#include "resources/CommandIds.h"
#include "settings/ColourSet.h"
#include "settings/Settings.h"
#include "support/ModalAnswer.h"
#include "support/QtApp.h"
#include "support/ScriptedUi.h"
#include "support/TestPaths.h"
#include "widgets/ReportList.h"

namespace {

using platform::MessageIcon;
using testsupport::ModalAnswer;

// The settings, lists and scripted interface are shared by reference with the window under test,
// so a test can look at them directly after each command.
class AlarmWindows : public ::testing::Test {
protected:
    AlarmWindows() : settings(day, night)
    {
        // The Qt application has to exist before any widget is built, and the tests create their
        // windows after this constructor.
        testsupport::QtApp();
        settings.SetUnits(0);  // kph
        settings.m_lastAlarmFile[0] = '\0';
    }

    // Fields not set here keep the defaults of AlarmEntry. A time or a position has to be filled
    // in by the test itself.
    AlarmEntry Entry(int type, double value = 0.0)
    {
        AlarmEntry e;
        e.type = type;
        e.value = value;
        std::strcpy(e.soundFile, "/sounds/a.wav");
        return e;
    }
    // Texts come in the order the messages were shown, so comparing the whole vector also catches
    // an extra or a missing message.
    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& m : ui.Messages())
            texts.push_back(m.text);
        return texts;
    }

    // Declared ahead of settings because its constructor takes both.
    CColourSet day, night;
    CSettings settings;
    testsupport::ScriptedUi ui;
    CAlarmList alarms;
    CWaypointList waypoints;
    testsupport::ScratchDir dir;
};

TEST_F(AlarmWindows, RowsShowTypeAndFigures)
{
    AlarmEntry time = Entry(kAlarmTime);
    std::strcpy(time.timeText, "07:30");
    AlarmEntry near = Entry(kAlarmProximity);
    // South is negative and the angle is in radians. The row has to turn it back into degrees and
    // minutes, 33:52.20S.
    near.latitude = -(33 + 52.20 / 60.0) * kDegToRad;
    near.longitude = (151 + 12.60 / 60.0) * kDegToRad;
    alarms.Add(time);
    alarms.Add(near);
    alarms.Add(Entry(kAlarmSpeed, 50 / 3.6));
    // The rows are filled when the window is built, so the alarms are added first.
    CAlarmsDlg dlg(settings, alarms, waypoints, ui);
    ASSERT_EQ(dlg.List()->topLevelItemCount(), 3);
    EXPECT_EQ(dlg.List()->RowTexts(0), (QStringList{"Time", "07:30"}));
    EXPECT_EQ(dlg.List()->RowTexts(1), (QStringList{"Proximity", "33:52.20S 151:12.60E"}));
    EXPECT_EQ(dlg.List()->RowTexts(2), (QStringList{"Speed", "50 kph"}));
}

TEST_F(AlarmWindows, ASpeedAlarmIsStoredInMetresPerSecondAndAnEmptyEditKeepsIt)
{
    CAlarmsDlg dlg(settings, alarms, waypoints, ui);
    ModalAnswer<CAlarmSetDlg> add([](CAlarmSetDlg& set) {
        set.ChooseType(kAlarmSpeed);
        EXPECT_FALSE(set.m_typeList->isEnabled());  // the type is fixed once chosen
        // The speed edit exists only after the speed type has been chosen, hence the null check
        // before it is used.
        ASSERT_NE(set.m_speedEdit, nullptr);
        EXPECT_EQ(set.m_speedEdit->maxLength(), 3);
        set.m_speedEdit->setText("50");
        set.accept();
    });
    dlg.OnCommand(kCmdListAdd);
    ASSERT_EQ(add.Answered(), 1);
    AlarmEntry stored;
    ASSERT_TRUE(alarms.Get(0, stored));
    EXPECT_EQ(stored.type, kAlarmSpeed);
    // 50 kph / 3.6 is 13.889 m/s.
    EXPECT_DOUBLE_EQ(stored.value, 50 / 3.6);
    EXPECT_EQ(dlg.List()->RowTexts(0), (QStringList{"Speed", "50 kph"}));

    // Edit works on the selected row, and without a selection it only reports an error.
    dlg.List()->SelectRow(0);
    ModalAnswer<CAlarmSetDlg> edit([](CAlarmSetDlg& set) {
        EXPECT_EQ(set.m_speed, 50);
        EXPECT_EQ(set.m_typeList->currentIndex(), kAlarmSpeed);
        EXPECT_FALSE(set.m_typeList->isEnabled());
        // The old speed is offered as a placeholder and the text itself is empty. That is how
        // accept can tell an untouched field from a typed one.
        EXPECT_EQ(set.m_speedEdit->text(), "");
        EXPECT_EQ(set.m_speedEdit->placeholderText(), "50");
        set.accept();
    });
    dlg.OnCommand(kCmdListEdit);
    ASSERT_EQ(edit.Answered(), 1);
    EXPECT_FALSE(edit.LeftOpen());
    ASSERT_TRUE(alarms.Get(0, stored));
    EXPECT_DOUBLE_EQ(stored.value, 50 / 3.6);
    EXPECT_EQ(dlg.List()->topLevelItemCount(), 1);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(AlarmWindows, AnEditedSpeedAlarmKeepsItsSpeedUnlessOneIsTyped)
{
    settings.SetUnits(1);  // mph
    alarms.Add(Entry(kAlarmSpeed, 6.944));  // 15.53 mph
    CAlarmsDlg dlg(settings, alarms, waypoints, ui);
    EXPECT_EQ(dlg.List()->RowTexts(0), (QStringList{"Speed", "16 mph"}));

    dlg.List()->SelectRow(0);
    ModalAnswer<CAlarmSetDlg> untouched([](CAlarmSetDlg& set) {
        EXPECT_EQ(set.m_speedEdit->placeholderText(), "16");  // as the row shows it
        set.accept();
    });
    dlg.OnCommand(kCmdListEdit);
    ASSERT_EQ(untouched.Answered(), 1);
    AlarmEntry stored;
    ASSERT_TRUE(alarms.Get(0, stored));
    // Compared exactly: the stored value must not go through a conversion to mph and back.
    EXPECT_EQ(stored.value, 6.944);
    EXPECT_EQ(dlg.List()->RowTexts(0), (QStringList{"Speed", "16 mph"}));

    dlg.List()->SelectRow(0);
    ModalAnswer<CAlarmSetDlg> typed([](CAlarmSetDlg& set) {
        set.m_speedEdit->setText("15");
        set.accept();
    });
    dlg.OnCommand(kCmdListEdit);
    ASSERT_EQ(typed.Answered(), 1);
    ASSERT_TRUE(alarms.Get(0, stored));
    // The factor is display units per metre per second, so dividing gives the stored unit: 15 mph
    // is about 6.71 m/s.
    EXPECT_DOUBLE_EQ(stored.value, 15 / settings.m_speedFactor);
    EXPECT_EQ(dlg.List()->RowTexts(0), (QStringList{"Speed", "15 mph"}));
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(AlarmWindows, TimeAndProximityAlarmsTakeTheirFiguresAndTheSoundFile)
{
    // The arguments are radius, latitude and longitude in radians, as the checks on the second
    // waypoint show further down.
    waypoints.AddWaypoint(250.0, 0.5, 0.1, "Home", "HOME");
    waypoints.AddWaypoint(80.0, -0.6, 2.6, "Work", "WORK");
    CAlarmsDlg dlg(settings, alarms, waypoints, ui);
    // The answers are used in order: the empty one is a cancelled file dialog, the second a chosen
    // file.
    ui.QueueFile(std::nullopt);
    ui.QueueFile(std::string("/sounds/wake.wav"));
    ModalAnswer<CAlarmSetDlg> time([](CAlarmSetDlg& set) {
        set.m_soundEdit->setText("/sounds/old.wav");
        set.OnBrowse();  // cancelled: the path stays
        EXPECT_EQ(set.m_soundEdit->text(), "/sounds/old.wav");
        set.OnBrowse();
        EXPECT_EQ(set.m_soundEdit->text(), "/sounds/wake.wav");
        set.ChooseType(kAlarmTime);
        // Single digits are padded when stored, so 7 and 5 become 07:05.
        set.m_hoursEdit->setText("7");
        set.m_minutesEdit->setText("5");
        set.accept();
    });
    dlg.OnCommand(kCmdListAdd);
    ASSERT_EQ(time.Answered(), 1);
    // A cancelled request is recorded too, which makes two.
    ASSERT_EQ(ui.FileRequests().size(), 2u);
    EXPECT_EQ(ui.FileRequests()[0].filter, "Sound (*.wav)|*.wav||");
    EXPECT_EQ(ui.FileRequests()[0].defaultName, "Dravona.wav");
    ModalAnswer<CAlarmSetDlg> near([](CAlarmSetDlg& set) {
        set.ChooseType(kAlarmProximity);
        ASSERT_EQ(set.m_waypointList->count(), 2);
        EXPECT_EQ(set.m_waypointList->itemText(1), "Work");
        set.m_waypointList->setCurrentIndex(1);
        set.accept();
    });
    dlg.OnCommand(kCmdListAdd);
    ASSERT_EQ(near.Answered(), 1);

    AlarmEntry e;
    ASSERT_TRUE(alarms.Get(0, e));
    EXPECT_EQ(e.type, kAlarmTime);
    EXPECT_STREQ(e.timeText, "07:05");
    EXPECT_STREQ(e.soundFile, "/sounds/wake.wav");
    ASSERT_TRUE(alarms.Get(1, e));
    EXPECT_EQ(e.type, kAlarmProximity);
    // The alarm takes position and radius from the chosen waypoint, so all three figures must be
    // those of Work.
    EXPECT_EQ(e.latitude, -0.6);
    EXPECT_EQ(e.longitude, 2.6);
    EXPECT_EQ(e.radius, 80.0);
    EXPECT_EQ(dlg.List()->RowTexts(0), (QStringList{"Time", "07:05"}));
}

// What the figures leave open is refused with a message, so no alarm without
// a type or its figures is ever stored.
TEST_F(AlarmWindows, AnAlarmWithoutItsTypeOrFiguresIsNeverStored)
{
    // One row of input for the entry dialog. The first text serves as hours or as speed depending
    // on the type, and fields a type does not use stay empty.
    struct Case {
        const char* what;
        int type;  // -1: none chosen
        const char* first;  // hours, or speed
        const char* second;  // minutes
        const char* message;
    };
    // 24 and 60 are the first values past their ranges. Where several figures are bad, only one
    // message is expected, and hours are checked before minutes.
    const Case cases[] = {
        {"no type", -1, "", "", "Choose the alarm type."},
        {"time without hours", kAlarmTime, "", "30", "Enter the hours, 0 to 23."},
        {"time without minutes", kAlarmTime, "7", "", "Enter the minutes, 0 to 59."},
        {"hour 24", kAlarmTime, "24", "0", "Enter the hours, 0 to 23."},
        {"minute 60", kAlarmTime, "7", "60", "Enter the minutes, 0 to 59."},
        {"letters", kAlarmTime, "ab", "1", "Enter the hours, 0 to 23."},
        {"proximity with no waypoint", kAlarmProximity, "", "", "Choose a waypoint."},
        {"speed empty", kAlarmSpeed, "", "", "Enter a speed, 0 to 999."},
        {"speed negative", kAlarmSpeed, "-5", "", "Enter a speed, 0 to 999."},
    };
    CAlarmsDlg dlg(settings, alarms, waypoints, ui);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case must see its own message alone, so those of the case before are dropped.
        ui.Clear();
        ModalAnswer<CAlarmSetDlg> answer([&c](CAlarmSetDlg& set) {
            set.ChooseType(c.type);
            // Edits exist only for the chosen type, so the null checks pick the fields to fill.
            // With no type chosen neither is there.
            if (set.m_hoursEdit != nullptr) {
                set.m_hoursEdit->setText(c.first);
                set.m_minutesEdit->setText(c.second);
            }
            if (set.m_speedEdit != nullptr)
                set.m_speedEdit->setText(c.first);
            set.accept();
        });
        dlg.OnCommand(kCmdListAdd);
        EXPECT_EQ(answer.Answered(), 1);
        // A refused accept leaves the dialog open, so what the user typed is not lost.
        EXPECT_TRUE(answer.LeftOpen());
        EXPECT_EQ(MessageTexts(), (std::vector<std::string>{c.message}));
        // The list is shared by all the cases, so one wrongly stored alarm would fail those after
        // it as well.
        EXPECT_EQ(alarms.Count(), 0);
        EXPECT_EQ(dlg.List()->topLevelItemCount(), 0);
    }
}

TEST_F(AlarmWindows, TheTwentyFirstAlarmIsRefusedAndMissingSelectionsAreReported)
{
    // The speeds 0, 1, 2 and so on in m/s make every entry distinguishable, which the check after
    // the deletion relies on.
    for (int i = 0; i < kMaxAlarms; ++i)
        alarms.Add(Entry(kAlarmSpeed, i));
    CAlarmsDlg dlg(settings, alarms, waypoints, ui);
    ModalAnswer<CAlarmSetDlg> answer([](CAlarmSetDlg& set) {
        set.ChooseType(kAlarmSpeed);
        set.m_speedEdit->setText("90");
        set.accept();
    });
    // The full list is noticed only after the entry dialog has been answered, so the dialog still
    // opens once here.
    dlg.OnCommand(kCmdListAdd);
    EXPECT_EQ(answer.Answered(), 1);
    // No row has been selected yet, so edit and delete each end in an error and leave the list as
    // it was.
    dlg.OnCommand(kCmdListEdit);
    dlg.OnCommand(kCmdListDelete);
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"Unable to Add Alarm", "Unable to Access Alarm", "Unable to Delete Alarm"}));
    for (const auto& m : ui.Messages())
        EXPECT_EQ(m.icon, MessageIcon::Error);
    EXPECT_EQ(alarms.Count(), kMaxAlarms);
    EXPECT_EQ(dlg.List()->topLevelItemCount(), kMaxAlarms);

    dlg.List()->SelectRow(0);
    dlg.OnCommand(kCmdListDelete);
    AlarmEntry first;
    ASSERT_TRUE(alarms.Get(0, first));
    // Row 0 held 0 m/s and is gone, so the entry after it moves up: 1 m/s is 3.6 kph, shown as 4.
    EXPECT_EQ(first.value, 1.0);
    EXPECT_EQ(dlg.List()->topLevelItemCount(), kMaxAlarms - 1);
    EXPECT_EQ(dlg.List()->RowTexts(0), (QStringList{"Speed", "4 kph"}));
}

TEST_F(AlarmWindows, LoadReplacesTheListWithTheFirstTwentyAndSaveReportsFailure)
{
    alarms.Add(Entry(kAlarmTime));
    const std::string path = dir.File("many.alm");
    {
        // The inner block closes the stream, so all 25 entries are on disk before the window loads
        // them. Each alarm takes two lines, its figures and then the sound path.
        std::ofstream file(path);
        for (int i = 0; i < 25; ++i)
            file << "2 00:00 0.000000 0.000000 0.000000 " << i << ".000000\n/sounds/s" << i << ".wav\n";
    }
    CAlarmsDlg dlg(settings, alarms, waypoints, ui);
    ui.QueueFile(path);
    dlg.OnCommand(kCmdFileLoad);
    EXPECT_EQ(dlg.List()->topLevelItemCount(), kMaxAlarms);
    EXPECT_EQ(alarms.Count(), kMaxAlarms);
    // A successful load records its path as the last alarm file.
    EXPECT_STREQ(settings.m_lastAlarmFile, path.c_str());
    EXPECT_EQ(ui.FileRequests()[0].filter, "Alarms (*.alm)|*.alm||");
    EXPECT_EQ(ui.FileRequests()[0].defaultExtension, "alm");
    EXPECT_EQ(ui.FileRequests()[0].defaultName, "Dravona.alm");

    // A load that fails must leave the twenty alarms in place, which the count below confirms.
    ui.QueueFile(dir.File("missing.alm"));
    dlg.OnCommand(kCmdFileLoad);
    ui.QueueFile(dir.File("no/folder/a.alm"));
    dlg.OnCommand(kCmdFileSave);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Unable to Load Alarms", "Unable to Open Alarms"}));
    EXPECT_EQ(alarms.Count(), kMaxAlarms);

    const std::string saved = dir.File("saved.alm");
    ui.QueueFile(saved);
    dlg.OnCommand(kCmdFileSave);
    EXPECT_STREQ(settings.m_lastAlarmFile, saved.c_str());
    CAlarmList back;
    // The loader returns how many alarms it read, so reading the saved file into a fresh list
    // checks the save independently of the window.
    EXPECT_EQ(LoadAlarmFile(saved, back, AlarmLoadMode::ReplaceAll), kMaxAlarms);
}

}  // namespace
