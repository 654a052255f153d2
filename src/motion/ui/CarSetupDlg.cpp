/*
 * Lets the user edit the gearing figures through a working copy, m_figures, that stands between
 * the controls and the car setup. ShowFigures writes the copy into the controls and
 * TakeOverFigures reads it back, which happens on Save and on OK. Load and a unit change alter the
 * copy first and then show it again. The car setup itself is written only in accept, while the
 * unit system and the mark options go to the settings at once, so Cancel does not undo those.
 */
#include "motion/ui/CarSetupDlg.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "motion/CarSetupMenu.h"
#include "platform/Ui.h"
#include "resources/CommandIds.h"
#include "settings/Settings.h"

namespace {

const char* const kGearNames[kGears] = {"1st", "2nd", "3rd", "4th", "5th", "6th"};
constexpr int kRowHeight = 26;  // a finger's width on the 240 x 320 panel

// Whole numbers only, as an integer field reads them: blanks around, nothing else.
bool ReadWholeNumber(const QString& text, int& out)
{
    const std::string s = text.trimmed().toStdString();
    // strtol would turn an empty text into 0 with nothing left over, so it has to be refused here.
    if (s.empty())
        return false;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(s.c_str(), &end, 10);
    // Text such as "12a" leaves end at the "a" and is refused. The comparison with the int limits
    // matters where long is wider than int; elsewhere ERANGE catches the overflow. On failure out
    // keeps its value.
    if (*end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return false;
    out = static_cast<int>(value);
    return true;
}

// The speed edit of gear g holds the figure of that gear; the figures run
// from the 6th gear down.
int SpeedFigure(int gear)
{
    // The 1st gear (0) gives 6 + 6 - 1 - 0 = 11 and the 6th gear (5) gives 6.
    return kFigureSpeed + kGears - 1 - gear;
}

platform::FileWindowRequest SetupFileRequest(const CSettings& settings)
{
    return {"Setup (*.set)|*.set||", "set", "Dravona.set", settings.m_lastSetupFile};
}

struct MenuCommand {
    const char* text;
    int command;
};
// The position in this table is the unit number that goes to ChooseUnits and is compared with
// m_units, so the order must match the settings' numbering.
const MenuCommand kUnitCommands[] = {
    {"KPH", kCmdUnitsKph}, {"MPH", kCmdUnitsMph}, {"m/s", kCmdUnitsMps}, {"Knots", kCmdUnitsKnots}};

}  // namespace

CCarSetupDlg::CCarSetupDlg(CSettings& settings, CCarSetup& carSetup, platform::Ui& ui, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_carSetup(carSetup), m_ui(ui)
{
    setWindowTitle(QStringLiteral("Car Setup"));
    setFixedSize(240, 320);

    auto* rpmTitle = new QLabel(QStringLiteral("RPM"), this);
    rpmTitle->setGeometry(70, 2, 70, 22);
    rpmTitle->setAlignment(Qt::AlignCenter);
    m_unitLabel = new QLabel(this);
    m_unitLabel->setGeometry(150, 2, 70, 22);
    m_unitLabel->setAlignment(Qt::AlignCenter);
    for (int g = 0; g < kGears; ++g) {
        // The sixth row starts at 26 + 5 * 28 = 166 and ends at 192, just above the torque row at
        // 198.
        const int y = 26 + g * 28;
        m_inUse[g] = new QCheckBox(QString::fromUtf8(kGearNames[g]), this);
        m_inUse[g]->setGeometry(8, y, 58, kRowHeight);
        m_rpm[g] = new QLineEdit(this);
        m_rpm[g]->setGeometry(70, y, 70, kRowHeight);
        m_speed[g] = new QLineEdit(this);
        m_speed[g]->setGeometry(150, y, 70, kRowHeight);
    }
    const auto engineRow = [this](const char* title, int y) {
        auto* label = new QLabel(QString::fromUtf8(title), this);
        label->setGeometry(4, y, 94, kRowHeight);
        auto* edit = new QLineEdit(this);
        edit->setGeometry(100, y, 70, kRowHeight);
        auto* unit = new QLabel(QStringLiteral("RPM"), this);
        unit->setGeometry(176, y, 40, kRowHeight);
        return edit;
    };
    // Torque stands above power in the window, but in file order the power figure comes first.
    m_torque = engineRow("Peak Torque @", 198);
    m_power = engineRow("Peak Power @", 228);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(20, 260, 90, 28);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setGeometry(130, 260, 90, 28);
    // accept is virtual, so this connection reaches the override that stores the figures.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The menu must exist before ShowOptionChecks, which looks up its actions and uses them
    // without a null check.
    BuildMenu();
    ShowOptionChecks();
    char unit[8];
    m_settings.GetSpeedUnitName(unit);
    m_unitLabel->setText(QString::fromUtf8(unit));
    m_figures = m_carSetup.ToFigures(m_settings.m_speedFactor);
    ShowFigures();
}

void CCarSetupDlg::BuildMenu()
{
    m_menuBar = new QWidget(this);
    m_menuBar->setGeometry(0, 294, 240, 26);
    m_menuBar->setStyleSheet(QStringLiteral("background-color: rgb(0,0,255);"));
    const auto menuButton = [this](const char* title, int x) {
        auto* button = new QToolButton(m_menuBar);
        button->setText(QString::fromUtf8(title));
        button->setStyleSheet(QStringLiteral("color: white; border: none; padding: 2px 6px;"));
        button->setPopupMode(QToolButton::InstantPopup);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setGeometry(x, 0, 70, 26);
        auto* menu = new QMenu(button);
        menu->setStyleSheet(QStringLiteral("background-color: white; color: black;"));
        button->setMenu(menu);
        return menu;
    };
    const auto add = [this](QMenu* menu, const char* text, int command, bool checkable) {
        QAction* action = menu->addAction(QString::fromUtf8(text));
        action->setData(command);
        action->setCheckable(checkable);
        // Connected to triggered, which setChecked does not emit, so ShowOptionChecks can set the
        // marks without running the commands again.
        connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
    };
    QMenu* file = menuButton("&File", 0);
    add(file, "Load", kCmdCarSetupLoad, false);
    add(file, "Save", kCmdCarSetupSave, false);
    QMenu* options = menuButton("&Options", 70);
    for (const MenuCommand& unit : kUnitCommands)
        add(options, unit.text, unit.command, true);
    options->addSeparator();
    add(options, "Economy", kCmdEconomy, true);
    add(options, "Performance", kCmdPerformance, true);
}

QAction* CCarSetupDlg::MenuAction(int command) const
{
    // The search is recursive and so reaches the actions inside the menus of both buttons. An
    // action without data, such as the separator, reads as 0, so a command looked up here needs a
    // number other than 0.
    for (QAction* action : m_menuBar->findChildren<QAction*>()) {
        if (action->data().toInt() == command)
            return action;
    }
    return nullptr;
}

QString CCarSetupDlg::UnitLabel() const
{
    return m_unitLabel->text();
}

// Sets the marks from the settings after a command, because clicking a checkable action flips its
// own mark: choosing the unit already in force would otherwise leave it unmarked. Should the
// settings have both Economy and Performance on, neither is marked.
void CCarSetupDlg::ShowOptionChecks()
{
    for (int u = 0; u < 4; ++u)
        MenuAction(kUnitCommands[u].command)->setChecked(m_settings.m_units == u);
    MenuAction(kCmdEconomy)->setChecked(m_settings.m_economy && !m_settings.m_performance);
    MenuAction(kCmdPerformance)->setChecked(m_settings.m_performance && !m_settings.m_economy);
}

void CCarSetupDlg::ShowFigures()
{
    for (int g = 0; g < kGears; ++g) {
        m_rpm[g]->setText(QString::number(m_figures[kFigureRpm + g]));
        m_speed[g]->setText(QString::number(m_figures[SpeedFigure(g)]));
        m_inUse[g]->setChecked(m_figures[kFigureInUse + g] != 0);
    }
    m_power->setText(QString::number(m_figures[kFigurePowerRpm]));
    m_torque->setText(QString::number(m_figures[kFigureTorqueRpm]));
}

void CCarSetupDlg::TakeOverFigures()
{
    // Placing each edit at its figure's index lets one loop run in file order, although the speeds
    // are stored from the 6th gear down.
    QLineEdit* edits[kCarSetupFigures] = {};
    for (int g = 0; g < kGears; ++g) {
        edits[kFigureRpm + g] = m_rpm[g];
        edits[SpeedFigure(g)] = m_speed[g];
    }
    edits[kFigurePowerRpm] = m_power;
    edits[kFigureTorqueRpm] = m_torque;
    for (int i = 0; i < kCarSetupFigures; ++i) {
        // Indexes 12 to 17 belong to the check boxes and have no edit, so they must be handled
        // before edits[i] is used.
        if (i >= kFigureInUse && i < kFigurePowerRpm) {
            m_figures[i] = m_inUse[i - kFigureInUse]->isChecked() ? 1 : 0;
            continue;
        }
        // A refused text leaves its figure as it was; the figures before it are already taken over
        // and those after it keep their earlier values.
        if (!ReadWholeNumber(edits[i]->text(), m_figures[i])) {
            m_ui.ShowMessage(kAppCaption, "Please enter an integer.", platform::MessageIcon::Exclamation);
            edits[i]->setFocus();
            edits[i]->selectAll();
            return;
        }
    }
}

void CCarSetupDlg::OnCommand(int command)
{
    for (int u = 0; u < 4; ++u) {
        if (command != kUnitCommands[u].command)
            continue;
        // Converts the figures in m_figures, not the text in the edits; ShowFigures below then
        // replaces what the edits show.
        ChooseUnits(m_settings, u, m_figures);
        char unit[8];
        m_settings.GetSpeedUnitName(unit);
        m_unitLabel->setText(QString::fromUtf8(unit));
        ShowOptionChecks();
        ShowFigures();
        return;
    }
    switch (command) {
    case kCmdEconomy: ToggleEconomy(m_settings); break;
    case kCmdPerformance: TogglePerformance(m_settings); break;
    // Load and Save change no option, so they return without setting the marks again.
    case kCmdCarSetupLoad: Load(); return;
    case kCmdCarSetupSave: Save(); return;
    default: return;
    }
    ShowOptionChecks();
}

void CCarSetupDlg::Load()
{
    std::string path;
    if (!m_ui.ChooseOpenFile(SetupFileRequest(m_settings), path))
        return;
    RememberPath(m_settings.m_lastSetupFile, path.c_str());
    // Only a file that cannot be opened counts as a failure. One with fewer figures replaces just
    // the leading ones, and the rest stay as they were. The speeds are taken to be in the unit now
    // in force.
    if (ReadCarSetupFile(path, m_figures) < 0) {
        m_ui.ShowMessage(kAppCaption, "File not loaded", platform::MessageIcon::Error);
        return;
    }
    ShowFigures();
}

void CCarSetupDlg::Save()
{
    std::string path;
    if (!m_ui.ChooseSaveFile(SetupFileRequest(m_settings), path))
        return;
    RememberPath(m_settings.m_lastSetupFile, path.c_str());
    // Typed text reaches m_figures only through this call, so it has to come before the write.
    TakeOverFigures();
    if (!WriteCarSetupFile(path, m_figures))
        m_ui.ShowMessage(kAppCaption, "File not saved", platform::MessageIcon::Error);
}

void CCarSetupDlg::accept()
{
    TakeOverFigures();
    // The factor belongs to the unit the figures are in, since a unit change in this window
    // converts the figures along with it.
    m_carSetup.TakeFigures(m_figures, m_settings.m_speedFactor);
    QDialog::accept();
}
