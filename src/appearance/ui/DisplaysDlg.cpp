/*
 * Fills a dialog from the settings, checks what the user leaves in it and writes that back. Open
 * must run before the modal loop, because the constructor only creates the widgets and Open copies
 * the settings into them. From then on the widgets hold the pending values until PressOk has
 * checked them all; the cycling switch alone is written by its own button. The Field enum indexes
 * the label, range, row and widget arrays alike, so a new field needs an entry in each.
 */
#include "appearance/ui/DisplaysDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <cstdio>

#include "appearance/DisplaySpeeds.h"
#include "display/Screens.h"
#include "platform/Ui.h"
#include "platform/qt/QtMenuBar.h"
#include "settings/Settings.h"

namespace {

struct FieldInfo {
    const char* label;
    int low;
    int high;
};
// Rows follow the Field enum, and both limits are allowed values. The speed ranges apply to the
// number as shown in the current unit, before conversion.
const FieldInfo kFields[CDisplaysDlg::kFieldCount] = {
    {"Green end", 0, 801}, {"Yellow start", 0, 801},   {"Yellow end", 0, 801},
    {"Red start", 0, 801}, {"Dial Top Speed", 0, 801}, {"Cycle Rate", 1, 10000},
};

// A box for each screen of the main display's table, in its order.
static_assert(CDisplaysDlg::kScreens == kScreensPerArea);

constexpr int kRowY[CDisplaysDlg::kFieldCount] = {4, 30, 56, 82, 108, 140};

// Takes kGreenEnd to kDialTop only: the list has five entries, so kCycleRate, which is 5, would
// read past its end. The result points into s, which lets Open read and PressOk write through it.
double* SpeedMember(CSettings& s, int field)
{
    double* const members[] = {&s.m_greenEnd, &s.m_yellowStart, &s.m_yellowEnd, &s.m_redStart, &s.m_dialTop};
    return members[field];
}

QCheckBox* ScreenBox(QWidget* parent, const char* name, int x, int row)
{
    auto* box = new QCheckBox(QString::fromLatin1(name), parent);
    box->setGeometry(x, 190 + 21 * row, 112, 20);
    return box;
}

}  // namespace

CDisplaysDlg::CDisplaysDlg(const AppearanceContext& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    setWindowTitle(QStringLiteral("Displays"));
    setFixedSize(240, 320);

    // Digits only; the range is checked when the window's contents are taken.
    const auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), this);
    // An empty entry gets past the validator, and so does 99999; TakeField has to refuse both.
    for (int f = 0; f < kFieldCount; ++f) {
        auto* label = new QLabel(QString::fromLatin1(kFields[f].label), this);
        label->setGeometry(6, kRowY[f], 110, 24);
        m_fields[f] = new QLineEdit(this);
        m_fields[f]->setGeometry(118, kRowY[f], 58, 24);
        m_fields[f]->setValidator(digits);
        m_fields[f]->setAlignment(Qt::AlignRight);
        label->setBuddy(m_fields[f]);
    }
    m_unitLabel = new QLabel(QStringLiteral("mph"), this);
    m_unitLabel->setGeometry(182, kRowY[kYellowStart], 54, 24);
    m_toggle = new QPushButton(QStringLiteral("Off"), this);
    m_toggle->setGeometry(182, kRowY[kCycleRate] - 3, 54, 30);
    m_toggle->setCheckable(true);
    // An auto-default button could be clicked by Enter in one of the fields and switch cycling by
    // accident.
    m_toggle->setAutoDefault(false);
    connect(m_toggle, &QPushButton::clicked, this, [this] { PressToggle(); });

    auto* upper = new QLabel(QStringLiteral("Upper"), this);
    upper->setGeometry(8, 172, 100, 18);
    auto* lower = new QLabel(QStringLiteral("Lower"), this);
    lower->setGeometry(124, 172, 100, 18);
    for (int i = 0; i < kScreens; ++i) {
        m_upper[i] = ScreenBox(this, UpperScreenTable()[i].name, 8, i);
        m_lower[i] = ScreenBox(this, LowerScreenTable()[i].name, 124, i);
    }
    // The keyboard walks the upper column, then the lower one.
    for (int i = 0; i + 1 < kScreens; ++i)
        setTabOrder(m_upper[i], m_upper[i + 1]);
    setTabOrder(m_upper[kScreens - 1], m_lower[0]);
    for (int i = 0; i + 1 < kScreens; ++i)
        setTabOrder(m_lower[i], m_lower[i + 1]);
}

int CDisplaysDlg::Run()
{
    Open();
    return exec();
}

void CDisplaysDlg::Open()
{
    m_hMenuBar = new platform::QtMenuBar(this);
    m_hMenuBar->AddOk([this] { PressOk(); });
    m_hMenuBar->show();

    CSettings& s = m_context.settings;
    ShowToggle();
    // The boxes follow the table's order, while the settings are indexed by each entry's flag.
    for (int i = 0; i < kScreens; ++i) {
        m_upper[i]->setChecked(s.m_upperScreens[UpperScreenTable()[i].flag] != 0);
        m_lower[i]->setChecked(s.m_lowerScreens[LowerScreenTable()[i].flag] != 0);
    }
    m_fields[kCycleRate]->setText(QString::number(s.m_cycleSeconds));
    for (int f = kGreenEnd; f <= kDialTop; ++f)
        m_fields[f]->setText(QString::number(SpeedToField(*SpeedMember(s, f), s.m_speedFactor)));
    char unit[16] = "mph";
    s.GetSpeedUnitName(unit);
    m_unitLabel->setText(QString::fromLatin1(unit));
    m_fields[kGreenEnd]->setFocus();
}

QString CDisplaysDlg::UnitText() const
{
    return m_unitLabel->text();
}

void CDisplaysDlg::PressToggle()
{
    // Cycling changes at once, whatever becomes of the rest of the window.
    m_context.settings.m_cycleOn = m_context.settings.m_cycleOn != 0 ? 0 : 1;
    ShowToggle();
}

void CDisplaysDlg::ShowToggle()
{
    const bool on = m_context.settings.m_cycleOn != 0;
    // setChecked does not emit clicked, so PressToggle is not entered again from here.
    m_toggle->setChecked(on);
    m_toggle->setText(on ? QStringLiteral("On") : QStringLiteral("Off"));
}

// Both limits count as in range: 801 passes for Green end, 802 does not, and 0 is refused for
// Cycle Rate. An empty field fails in toInt.
bool CDisplaysDlg::TakeField(Field field, int& value)
{
    bool ok = false;
    value = m_fields[field]->text().toInt(&ok);
    if (ok && value >= kFields[field].low && value <= kFields[field].high)
        return true;
    char text[96];
    std::snprintf(text, sizeof text, "Please enter a whole number from %d to %d.", kFields[field].low,
                  kFields[field].high);
    m_context.ui.ShowMessage(kAppCaption, text, platform::MessageIcon::Exclamation);
    m_fields[field]->setFocus();
    m_fields[field]->selectAll();
    return false;
}

// All checks come before the first write, so a refused OK leaves the stored screens, speeds and
// period as they were. Checking stops at the first bad field, so only one range message appears at
// a time.
void CDisplaysDlg::PressOk()
{
    int values[kFieldCount] = {};
    for (int f = 0; f < kFieldCount; ++f) {
        if (!TakeField(static_cast<Field>(f), values[f]))
            return;
    }
    bool anyUpper = false;
    bool anyLower = false;
    for (int i = 0; i < kScreens; ++i) {
        anyUpper = anyUpper || m_upper[i]->isChecked();
        anyLower = anyLower || m_lower[i]->isChecked();
    }
    // Screen stepping needs a screen of each kind: an empty half is refused
    // and the window stays open for the user to choose one.
    if (!anyLower)
        m_context.ui.ShowMessage(kAppCaption, "Select at least 1 lower screen!", platform::MessageIcon::Exclamation);
    if (!anyUpper)
        m_context.ui.ShowMessage(kAppCaption, "Select at least 1 upper screen!", platform::MessageIcon::Exclamation);
    if (!anyLower || !anyUpper)
        return;

    CSettings& s = m_context.settings;
    for (int i = 0; i < kScreens; ++i) {
        s.m_upperScreens[UpperScreenTable()[i].flag] = m_upper[i]->isChecked() ? 1 : 0;
        s.m_lowerScreens[LowerScreenTable()[i].flag] = m_lower[i]->isChecked() ? 1 : 0;
    }
    s.m_cycleSeconds = values[kCycleRate];
    // Each speed is converted back from its whole number, edited or not; if the conversion fails,
    // the stored speed stays.
    for (int f = kGreenEnd; f <= kDialTop; ++f) {
        double metresPerSecond = 0.0;
        if (FieldToSpeed(values[f], s.m_speedFactor, metresPerSecond))
            *SpeedMember(s, f) = metresPerSecond;
    }
    // This must be done and not accept: accept is overridden to call PressOk, which would recurse
    // without end.
    done(QDialog::Accepted);
}
