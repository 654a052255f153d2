/*
 * Edits one waypoint's fields through the public members, which stand between the caller and the
 * controls. SetFields fills the members and WriteControls shows them; accepting runs ReadControls,
 * which checks the controls and stores them back, and Fields hands the result out. SetFields has
 * to come before exec, which fills in missing hemispheres and the unit name and then writes the
 * controls again. A failed check goes through Refuse, which keeps the window open on the field at
 * fault.
 */
#include "navigation/ui/WaypointSetDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "navigation/NameText.h"
#include "navigation/NavigationMessages.h"
#include "navigation/WaypointList.h"
#include "platform/Ui.h"
#include "settings/Settings.h"

namespace {

constexpr int kRowHeight = 28;

QLabel* Label(QWidget* parent, const char* text, int x, int y, int w)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setGeometry(x, y, w, kRowHeight);
    label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    return label;
}

QLineEdit* Edit(QWidget* parent, int x, int y, int w, int maxChars)
{
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(x, y, w, kRowHeight);
    edit->setMaxLength(maxChars);
    return edit;
}

QComboBox* HemiList(QWidget* parent, const char* first, const char* second, int x, int y)
{
    auto* list = new QComboBox(parent);
    list->addItem(QString::fromUtf8(first));
    list->addItem(QString::fromUtf8(second));
    list->setGeometry(x, y, 56, kRowHeight);
    return list;
}

// Seven significant digits, trailing zeros dropped: 12.3456789 shows as 12.34568 and 5.0 as 5.
// ReadDouble parses this text, so an untouched field comes back rounded the same way.
QString Number(double value)
{
    return QString::number(value, 'g', 7);
}

}  // namespace

CWaypointSetDlg::CWaypointSetDlg(const CSettings& settings, platform::Ui& ui, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_ui(ui)
{
    setWindowTitle(QStringLiteral("Waypoint Set"));
    setFixedSize(240, 320);
    Label(this, "Name", 8, 6, 60);
    m_nameEdit = Edit(this, 8, 32, 224, kNameChars);
    Label(this, "Latitude", 8, 66, 100);
    m_latDegreesEdit = Edit(this, 8, 92, 48, 3);
    m_latMinutesEdit = Edit(this, 62, 92, 110, 12);
    m_latHemiList = HemiList(this, "N", "S", 176, 92);
    Label(this, "Longitude", 8, 126, 100);
    m_lonDegreesEdit = Edit(this, 8, 152, 48, 4);
    m_lonMinutesEdit = Edit(this, 62, 152, 110, 12);
    m_lonHemiList = HemiList(this, "E", "W", 176, 152);
    Label(this, "Proximity", 8, 186, 100);
    m_proximityEdit = Edit(this, 8, 212, 72, 10);
    m_unitsLabel = Label(this, "", 84, 212, 44);
    Label(this, "5LA", 130, 212, 36);
    m_abbrevEdit = Edit(this, 164, 212, 68, kAbbrevChars);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(8, 262, 108, 34);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setGeometry(124, 262, 108, 34);
    connect(ok, &QPushButton::clicked, this, &CWaypointSetDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CWaypointSetDlg::reject);
    // Tab follows the layout from top to bottom, which differs from the order in which
    // ReadControls checks the fields.
    setTabOrder(m_nameEdit, m_latDegreesEdit);
    setTabOrder(m_latDegreesEdit, m_latMinutesEdit);
    setTabOrder(m_latMinutesEdit, m_latHemiList);
    setTabOrder(m_latHemiList, m_lonDegreesEdit);
    setTabOrder(m_lonDegreesEdit, m_lonMinutesEdit);
    setTabOrder(m_lonMinutesEdit, m_lonHemiList);
    setTabOrder(m_lonHemiList, m_proximityEdit);
    setTabOrder(m_proximityEdit, m_abbrevEdit);
    setTabOrder(m_abbrevEdit, ok);
    setTabOrder(ok, cancel);
    WriteControls();
}

// Replaces the members and whatever the controls show. The preset latitude and longitude have no
// control: they are held as given and returned unchanged by Fields.
void CWaypointSetDlg::SetFields(const WaypointFields& f)
{
    m_name = f.name;
    m_abbrev = f.abbrev;
    m_latDegrees = f.latDegrees;
    m_latMinutes = f.latMinutes;
    m_latHemi = f.latHemi;
    m_lonDegrees = f.lonDegrees;
    m_lonMinutes = f.lonMinutes;
    m_lonHemi = f.lonHemi;
    m_proximity = f.proximity;
    m_presetLat = f.presetLat;
    m_presetLon = f.presetLon;
    WriteControls();
}

// Reads the members, not the controls, so typed text counts only once ReadControls has stored it.
WaypointFields CWaypointSetDlg::Fields() const
{
    WaypointFields f;
    f.name = m_name;
    f.abbrev = m_abbrev;
    f.latDegrees = m_latDegrees;
    f.latMinutes = m_latMinutes;
    f.latHemi = m_latHemi;
    f.lonDegrees = m_lonDegrees;
    f.lonMinutes = m_lonMinutes;
    f.lonHemi = m_lonHemi;
    f.proximity = m_proximity;
    f.presetLat = m_presetLat;
    f.presetLon = m_presetLon;
    return f;
}

int CWaypointSetDlg::exec()
{
    // The hemispheres must be set before WriteControls, which looks them up in the lists. Without
    // SetFields the window therefore opens at 0 N, 0 W.
    if (m_latHemi.empty())
        m_latHemi = "N";
    if (m_lonHemi.empty())
        m_lonHemi = "W";
    char unit[16] = "";
    m_settings.GetDistanceUnitName(unit);
    m_unitsText = unit;
    WriteControls();
    m_nameEdit->setFocus();
    return QDialog::exec();
}

// Overwrites typed text with the members. A hemisphere that is not exactly one of the list's
// letters makes findText return -1, which leaves that list with nothing selected.
void CWaypointSetDlg::WriteControls()
{
    m_nameEdit->setText(QString::fromStdString(m_name));
    m_latDegreesEdit->setText(QString::number(m_latDegrees));
    m_latMinutesEdit->setText(Number(m_latMinutes));
    m_latHemiList->setCurrentIndex(m_latHemiList->findText(QString::fromStdString(m_latHemi)));
    m_lonDegreesEdit->setText(QString::number(m_lonDegrees));
    m_lonMinutesEdit->setText(Number(m_lonMinutes));
    m_lonHemiList->setCurrentIndex(m_lonHemiList->findText(QString::fromStdString(m_lonHemi)));
    m_proximityEdit->setText(Number(m_proximity));
    m_unitsLabel->setText(QString::fromStdString(m_unitsText));
    m_abbrevEdit->setText(QString::fromStdString(m_abbrev));
}

// OK and Enter, through the default button, both arrive here. The base accept runs only when every
// field passed, so a refused value leaves the window open with the typing intact.
void CWaypointSetDlg::accept()
{
    if (ReadControls())
        QDialog::accept();
}

bool CWaypointSetDlg::ReadControls()
{
    // The && chain stops at the first field refused, so one message is shown per attempt. Fields
    // that passed before it are already stored: latitude degrees of 91 are refused after the name
    // and the longitude have been written to their members.
    return ReadText(m_nameEdit, kNameChars, m_name) &&
           ReadDouble(m_lonMinutesEdit, 0.0, 59.9999, "0", "59.9999", m_lonMinutes) &&
           ReadHemi(m_lonHemiList, m_lonHemi) && ReadInt(m_lonDegreesEdit, 0, 180, m_lonDegrees) &&
           ReadHemi(m_latHemiList, m_latHemi) &&
           ReadDouble(m_latMinutesEdit, 0.0, 59.9999, "0", "59.9999", m_latMinutes) &&
           ReadInt(m_latDegreesEdit, 0, 90, m_latDegrees) && ReadText(m_abbrevEdit, kAbbrevChars, m_abbrev) &&
           ReadDouble(m_proximityEdit, 0.0, 10000.0, "0", "10000", m_proximity);
}

// Returns false in every case, so a reader can report and fail in one statement. Text in an edit
// is selected so that the next key replaces it; for a hemisphere list the cast gives null and only
// the focus moves.
bool CWaypointSetDlg::Refuse(QWidget* field, const std::string& text)
{
    m_ui.ShowMessage(kNavigationCaption, text, platform::MessageIcon::Exclamation);
    field->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
    return false;
}

bool CWaypointSetDlg::ReadText(QLineEdit* edit, int maxChars, std::string& out)
{
    const QString text = edit->text();
    // Counts code points, not UTF-16 units or bytes: a character outside the basic plane is one
    // here but two in QString::size(). The stored UTF-8 text can thus be longer in bytes than
    // maxChars.
    if (text.toUcs4().size() > maxChars)
        return Refuse(edit, "Enter no more than " + std::to_string(maxChars) + " characters.");
    out = text.toStdString();
    return true;
}

bool CWaypointSetDlg::ReadHemi(QComboBox* list, std::string& out)
{
    const QString text = list->currentText();
    if (text.size() > 1)
        return Refuse(list, "Enter no more than 1 characters.");
    out = text.toStdString();
    return true;
}

// Takes a whole decimal integer with spaces around it allowed, both bounds included. Empty text or
// "12.5" fails the conversion, while 91 against 0 to 90 fails the range; out keeps its old value
// in either case.
bool CWaypointSetDlg::ReadInt(QLineEdit* edit, int low, int high, int& out)
{
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    if (!ok)
        return Refuse(edit, "Please enter an integer.");
    if (value < low || value > high)
        return Refuse(edit, "Please enter an integer between " + std::to_string(low) + " and " +
                                std::to_string(high) + ".");
    out = value;
    return true;
}

// The bounds are passed as text as well because std::to_string would show 59.9999 as 59.999900 in
// the message. As in ReadInt, out changes only on success.
bool CWaypointSetDlg::ReadDouble(QLineEdit* edit, double low, double high, const char* lowText,
                                 const char* highText, double& out)
{
    bool ok = false;
    const double value = edit->text().trimmed().toDouble(&ok);
    if (!ok)
        return Refuse(edit, "Please enter a number.");
    if (!(value >= low && value <= high))
        return Refuse(edit, std::string("Please enter a number between ") + lowText + " and " + highText + ".");
    out = value;
    return true;
}
