/*
 * Builds the controls for one alarm in two stages and hands the result back through public
 * members. The caller fills those members before exec(), which takes a valid m_type as an edit and
 * anything else as a new alarm. The controls for a type's figures are made once, either from
 * exec() or from ChooseType(). On OK, accept() sends the work to the reader for that type, and the
 * window closes only when the reader returns true. Speeds stay in the user's unit here; the caller
 * converts them.
 */
#include "alarms/ui/AlarmSetDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

#include "alarms/AlarmList.h"
#include "navigation/WaypointList.h"
#include "platform/Ui.h"
#include "settings/Settings.h"

namespace {

const char* const kCaption = "Dravona";

// Right and bottom are edges, not the last pixel: Between(13, 50, 64, 72) is 51 wide and 22 high.
QRect Between(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

// The explicit show() matters because Qt does not show a child that is added to a window already
// on screen, as happens when the user picks a type.
QLabel* Static(QWidget* parent, const QString& text, const QRect& where)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(where);
    label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    label->show();
    return label;
}

QLineEdit* Edit(QWidget* parent, int maxChars, const QRect& where)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(maxChars);
    edit->setGeometry(where);
    edit->show();
    return edit;
}

// A whole number filling the text; false for an empty or other text.
bool ReadWhole(const QLineEdit* edit, int& out)
{
    // toInt also fails on a number too large for an int. The output is then left alone, so the
    // callers' starting value of -1 stays.
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    if (ok)
        out = value;
    return ok;
}

}  // namespace

// The type list stays empty here and is filled in exec(), since m_type is set only after
// construction. OK is the sole default button, so Enter in a field confirms rather than browsing
// or cancelling.
CAlarmSetDlg::CAlarmSetDlg(const CSettings& settings, const CWaypointList& waypoints, platform::Ui& ui,
                           QWidget* parent)
    : QDialog(parent), m_settings(settings), m_waypoints(waypoints), m_ui(ui)
{
    setWindowTitle(QStringLiteral("Alarm Set"));
    setFixedSize(240, 320);
    m_typeList = new QComboBox(this);
    m_typeList->setGeometry(13, 10, 216, 28);
    m_typeList->setPlaceholderText(QStringLiteral("Type"));
    Static(this, QStringLiteral("Sound"), QRect(13, 90, 100, 24));
    m_soundEdit = new QLineEdit(this);
    m_soundEdit->setGeometry(13, 116, 176, 28);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setGeometry(193, 116, 36, 28);
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(8, 262, 108, 34);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setGeometry(124, 262, 108, 34);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &CAlarmSetDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CAlarmSetDlg::reject);
    // activated fires only for a choice by the user, so the setCurrentIndex calls in exec() do not
    // come back through ChooseType.
    connect(m_typeList, qOverload<int>(&QComboBox::activated), this, [this](int type) { ChooseType(type); });
}

int CAlarmSetDlg::exec()
{
    // The order must match kAlarmTime, kAlarmProximity and kAlarmSpeed (0, 1, 2), because the
    // item's index is used as the type.
    m_typeList->addItems({QStringLiteral("Time"), QStringLiteral("Proximity"), QStringLiteral("Speed")});
    m_typeList->setCurrentIndex(-1);
    m_soundEdit->setText(QString::fromStdString(m_soundFile));
    if (m_type >= kAlarmTime && m_type <= kAlarmSpeed) {
        // Set before CreateTypeControls, which reads it to decide whether to show the old figures.
        m_editing = true;
        m_typeList->setCurrentIndex(m_type);
        m_typeList->setEnabled(false);
        CreateTypeControls(m_type);
    } else {
        // A type outside the known range is treated as a new alarm, so the user has to choose one.
        m_type = -1;
        m_typeList->setFocus();
    }
    return QDialog::exec();
}

void CAlarmSetDlg::ChooseType(int type)
{
    // Once m_type is set, further choices are ignored; a second set of controls would otherwise be
    // laid over the first.
    if (type < kAlarmTime || type > kAlarmSpeed || m_type >= 0)
        return;
    CreateTypeControls(type);
    m_type = type;
    m_typeList->setEnabled(false);
    update();
}

void CAlarmSetDlg::CreateTypeControls(int type)
{
    if (type == kAlarmTime) {
        Static(this, QStringLiteral("Hours"), Between(13, 50, 64, 72));
        m_hoursEdit = Edit(this, 2, Between(64, 47, 115, 72));
        Static(this, QStringLiteral("Minutes"), Between(125, 50, 177, 72));
        m_minutesEdit = Edit(this, 2, Between(177, 47, 229, 72));
        // An edited alarm's figures show greyed: an empty field keeps them.
        if (m_editing) {
            // For "07:45" the hours are the two characters from 0 and the minutes the two from 3,
            // past the colon.
            m_hoursEdit->setPlaceholderText(QString::fromLatin1(m_alarmTime, 2));
            m_minutesEdit->setPlaceholderText(QString::fromLatin1(m_alarmTime + 3, 2));
        }
        m_hoursEdit->setFocus();
    } else if (type == kAlarmProximity) {
        m_waypointList = new QComboBox(this);
        m_waypointList->setGeometry(Between(13, 47, 229, 72));
        m_waypointList->setMaxVisibleItems(6);
        Waypoint w;
        // Items are added in waypoint order without gaps, so an item's index is also the
        // waypoint's index, which ReadProximity relies on.
        for (int i = 0; m_waypoints.GetWaypoint(i, w); ++i) {
            m_waypointList->addItem(QString::fromUtf8(w.name));
            if (m_editing && w.lat == m_latitude && w.lon == m_longitude && m_waypointList->currentIndex() < 0)
                m_waypointList->setCurrentIndex(i);
        }
        // Qt may select the first item added to an empty list; clearing that makes the user choose
        // a waypoint for a new alarm.
        if (!m_editing)
            m_waypointList->setCurrentIndex(-1);
        m_waypointList->show();
        m_waypointList->setFocus();
    } else {
        // Both callers have checked the range, so only Speed is left. The limit of three
        // characters is what keeps the speed to 999.
        m_speedEdit = Edit(this, 3, Between(13, 47, 115, 72));
        char unit[16] = "";
        m_settings.GetSpeedUnitName(unit);
        Static(this, QString::fromUtf8(unit), Between(125, 50, 177, 72));
        if (m_editing)
            m_speedEdit->setPlaceholderText(QString::number(m_speed));
        m_speedEdit->setFocus();
    }
}

void CAlarmSetDlg::OnBrowse()
{
    std::string path;
    if (m_ui.ChooseOpenFile({"Sound (*.wav)|*.wav||", "wav", "Dravona.wav", m_soundEdit->text().toStdString()}, path))
        m_soundEdit->setText(QString::fromStdString(path));
}

// The result is always false, so a reader can report the problem and fail in a single return
// statement.
bool CAlarmSetDlg::Refuse(QWidget* field, const char* text)
{
    m_ui.ShowMessage(kCaption, text, platform::MessageIcon::Exclamation);
    field->setFocus();
    return false;
}

void CAlarmSetDlg::accept()
{
    const std::string sound = m_soundEdit->text().toStdString();
    // The size counts UTF-8 bytes, not characters, and the limit includes the terminator: 255
    // bytes pass, 256 are refused.
    if (sound.size() >= kSoundFileChars) {
        Refuse(m_soundEdit, "The sound file's path is too long.");
        return;
    }
    m_soundFile = sound;
    bool read = false;
    if (m_type == kAlarmTime)
        read = ReadTime();
    else if (m_type == kAlarmProximity)
        read = ReadProximity();
    else if (m_type == kAlarmSpeed)
        read = ReadSpeed();
    else
        read = Refuse(m_typeList, "Choose the alarm type.");
    if (read)
        QDialog::accept();
}

bool CAlarmSetDlg::ReadTime()
{
    // Only both fields empty keeps an edited alarm's time. With just one filled in, the other is
    // refused below rather than combined with its old figure.
    const bool bothEmpty = m_hoursEdit->text().trimmed().isEmpty() && m_minutesEdit->text().trimmed().isEmpty();
    if (m_editing && bothEmpty)
        return true;
    int hours = -1;
    int minutes = -1;
    if (!ReadWhole(m_hoursEdit, hours) || hours < 0 || hours > 23)
        return Refuse(m_hoursEdit, "Enter the hours, 0 to 23.");
    if (!ReadWhole(m_minutesEdit, minutes) || minutes < 0 || minutes > 59)
        return Refuse(m_minutesEdit, "Enter the minutes, 0 to 59.");
    // The range checks above keep the text to five characters, which with the terminator fills
    // m_alarmTime exactly: 7 and 5 give "07:05".
    std::snprintf(m_alarmTime, sizeof m_alarmTime, "%02d:%02d", hours, minutes);
    return true;
}

bool CAlarmSetDlg::ReadProximity()
{
    Waypoint w;
    if (m_waypoints.GetWaypoint(m_waypointList->currentIndex(), w)) {
        m_latitude = w.lat;
        m_longitude = w.lon;
        // The radius is copied along with the position, so a later change to the waypoint does not
        // reach the alarm.
        m_proximityRadius = w.proximity;
        return true;
    }
    if (m_editing)
        return true;
    return Refuse(m_waypointList, "Choose a waypoint.");
}

bool CAlarmSetDlg::ReadSpeed()
{
    if (m_speedEdit->text().trimmed().isEmpty() && m_editing)
        return true;
    int speed = -1;
    // Only a minus sign can break the range here, as the field's length already rules out anything
    // above 999.
    if (!ReadWhole(m_speedEdit, speed) || speed < 0)
        return Refuse(m_speedEdit, "Enter a speed, 0 to 999.");
    m_speed = speed;
    // Tells the caller to convert this figure instead of keeping the stored speed, which may be
    // more exact than the rounded one offered.
    m_speedEntered = true;
    return true;
}
