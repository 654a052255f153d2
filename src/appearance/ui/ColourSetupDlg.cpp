/*
 * Edits the day and night colour sets in place: a slider movement is stored in the live settings
 * at once, so closing the window has nothing to apply or undo. Two fields steer everything,
 * m_editDay choosing the set and m_element the colour within it. Data flows two ways:
 * OnSliderChanged writes the sliders into the set, while Refresh reads the set back into the
 * sliders with their signals blocked. Both end in Repaint, which draws the window in the colours
 * being edited. Open has to run before any menu command, because it creates the menu bar.
 */
#include "appearance/ui/ColourSetupDlg.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>

#include "platform/Ui.h"
#include "platform/qt/QtMenuBar.h"
#include "platform/qt/QtSurface.h"
#include "resources/CommandIds.h"
#include "settings/ColourFile.h"
#include "settings/ColourSet.h"
#include "settings/Settings.h"

namespace {

const char* const kColoursFilter = "Colours (*.clr)|*.clr||";
// The index of a name is the element number passed to GetColour and SetColour, so the order has to
// match the numbering in CColourSet.
const char* const kElementNames[CColourSet::kElementCount] = {"Background", "Lines",  "Text",  "Ticks",
                                                              "Graphs",     "Hands1", "Hands2"};
const char* const kSliderNames[3] = {"RED", "GREEN", "BLUE"};
const QColor kSliderColours[3] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};
// The position is the mode number stored in m_colourMode: 0 day, 1 night, 2 auto. OnCommand passes
// the same numbers.
const int kModeCommands[3] = {kCmdColourDay, kCmdColourNight, kCmdColourAuto};

// Columns of 46 with gaps of 6: 86 + 46 = 132, the next starts at 138, and the last ends at 236 in
// a window of 240.
constexpr int kSliderX[3] = {86, 138, 190};
constexpr int kSliderWidth = 46;

QString Css(const QColor& colour)
{
    return colour.name();
}

}  // namespace

CColourSetupDlg::CColourSetupDlg(const AppearanceContext& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setWindowTitle(QStringLiteral("Colour Setup"));
    setFixedSize(240, 320);
    setAutoFillBackground(true);

    for (int i = 0; i < 3; ++i) {
        m_captions[i] = new QLabel(QString::fromLatin1(kSliderNames[i]), this);
        m_captions[i]->setGeometry(kSliderX[i], 2, kSliderWidth, 18);
        m_captions[i]->setAlignment(Qt::AlignCenter);
        m_sliders[i] = new QSlider(Qt::Vertical, this);
        m_sliders[i]->setGeometry(kSliderX[i], 20, kSliderWidth, 180);
        m_sliders[i]->setRange(0, 255);
        // 255 is 17 steps of 15, so the ticks fall exactly on both ends; a page step moves by one
        // tick.
        m_sliders[i]->setTickInterval(15);
        m_sliders[i]->setTickPosition(QSlider::TicksBothSides);
        m_sliders[i]->setPageStep(15);
        m_sliders[i]->setFocusPolicy(Qt::StrongFocus);
        connect(m_sliders[i], &QSlider::valueChanged, this, [this] { OnSliderChanged(); });
        m_values[i] = new QLabel(this);
        m_values[i]->setGeometry(kSliderX[i], 202, kSliderWidth, 18);
        m_values[i]->setAlignment(Qt::AlignCenter);
    }
    for (int e = 0; e < CColourSet::kElementCount; ++e) {
        m_elementButtons[e] = new QPushButton(QString::fromLatin1(kElementNames[e]), this);
        // The seventh button starts at 20 + 26 * 6 = 176 and ends at 200, level with the bottom of
        // the sliders.
        m_elementButtons[e]->setGeometry(4, 20 + 26 * e, 78, 24);
        // The index is captured by value, since the loop variable is gone by the time of a click.
        connect(m_elementButtons[e], &QPushButton::clicked, this, [this, e] { PressElement(e); });
    }
    m_dayNightButton = new QPushButton(QStringLiteral("DAY"), this);
    m_dayNightButton->setGeometry(4, 232, 100, 48);
    connect(m_dayNightButton, &QPushButton::clicked, this, [this] { PressDayNight(); });
    m_defaultsButton = new QPushButton(QStringLiteral("DEFAULTS"), this);
    m_defaultsButton->setGeometry(136, 232, 100, 48);
    connect(m_defaultsButton, &QPushButton::clicked, this, [this] { PressDefaults(); });
}

int CColourSetupDlg::Run()
{
    Open();
    return exec();
}

// Starts on the day set and element 0, whichever set is in use. It does not enter the event loop,
// so a still picture can be taken after it. Call it once per window, as each call makes a new menu
// bar.
void CColourSetupDlg::Open()
{
    m_editDay = true;
    m_element = 0;
    m_dayNightButton->setText(QStringLiteral("DAY"));
    Refresh();

    m_hMenuBar = new platform::QtMenuBar(this);
    QMenu* file = m_hMenuBar->AddMenu(QStringLiteral("&File"));
    m_hMenuBar->AddItem(file, QStringLiteral("Load"), kCmdColoursLoad);
    m_hMenuBar->AddItem(file, QStringLiteral("Save"), kCmdColoursSave);
    QMenu* options = m_hMenuBar->AddMenu(QStringLiteral("&Options"));
    m_hMenuBar->AddItem(options, QStringLiteral("Day"), kCmdColourDay, true);
    m_hMenuBar->AddItem(options, QStringLiteral("Night"), kCmdColourNight, true);
    // The menu's own mark, whatever mode is in force until one is chosen.
    m_hMenuBar->AddItem(options, QStringLiteral("Auto"), kCmdColourAuto, true)->setChecked(true);
    m_hMenuBar->AddOk([this] { done(QDialog::Accepted); });
    m_hMenuBar->SetCommandHandler([this](int command) { OnCommand(command); });
    m_hMenuBar->show();
    m_elementButtons[0]->setFocus();
}

// The one place that turns m_editDay into a set. It returns the live object, not a copy, so a
// write through it changes the settings immediately.
CColourSet& CColourSetupDlg::EditedSet() const
{
    return m_editDay ? m_context.settings.DaySet() : m_context.settings.NightSet();
}

// A number out of range leaves the selection as it was.
void CColourSetupDlg::PressElement(int element)
{
    if (element < 0 || element >= CColourSet::kElementCount)
        return;
    m_element = element;
    Refresh();
}

// The chosen element is kept, so the sliders move to the same element's colour in the other set.
void CColourSetupDlg::PressDayNight()
{
    m_editDay = !m_editDay;
    m_dayNightButton->setText(m_editDay ? QStringLiteral("DAY") : QStringLiteral("NIGHT"));
    Refresh();
}

// Resets only the set being edited, one element at a time, from a freshly constructed set; day and
// night therefore get the same defaults.
void CColourSetupDlg::PressDefaults()
{
    const CColourSet defaults;
    CColourSet& set = EditedSet();
    for (int e = 0; e < CColourSet::kElementCount; ++e)
        set.SetColour(e, defaults.GetColour(e));
    Refresh();
}

void CColourSetupDlg::OnCommand(int command)
{
    switch (command) {
    case kCmdColoursLoad: Load(); break;
    case kCmdColoursSave: Save(); break;
    case kCmdColourDay: ChooseMode(0); break;
    case kCmdColourNight: ChooseMode(1); break;
    case kCmdColourAuto: ChooseMode(2); break;
    default: break;
    }
}

// Sets all three marks itself so that exactly one is on: mode 1 checks Night and clears Day and
// Auto. The set being edited does not change.
void CColourSetupDlg::ChooseMode(int mode)
{
    for (int m = 0; m < 3; ++m)
        m_hMenuBar->Item(kModeCommands[m])->setChecked(m == mode);
    // The set in use follows when the main display next decides day or night.
    m_context.settings.m_colourMode = mode;
}

void CColourSetupDlg::Load()
{
    const platform::FileWindowRequest request{kColoursFilter, "clr", "Dravona.clr", ""};
    std::string path;
    if (!m_context.ui.ChooseOpenFile(request, path))
        return;
    // A file refused stays forgotten, so the next start does not refuse it again.
    if (LoadColours(path.c_str(), m_context.settings.DaySet(), m_context.settings.NightSet(), m_context.ui))
        RememberPath(m_context.settings.m_lastColourFile, path.c_str());
    // Runs whether or not the file was accepted, so the sliders show what the sets hold now.
    Refresh();
}

// Both sets go into the one file, whichever is being edited. Cancelling leaves the remembered path
// alone.
void CColourSetupDlg::Save()
{
    CSettings& settings = m_context.settings;
    const platform::FileWindowRequest request{kColoursFilter, "clr", "", settings.m_lastColourFile};
    std::string path;
    if (!m_context.ui.ChooseSaveFile(request, path))
        return;
    RememberPath(settings.m_lastColourFile, path.c_str());
    if (!SaveColours(path.c_str(), settings.DaySet(), settings.NightSet()))
        m_context.ui.ShowMessage(kAppCaption, "Colours not saved", platform::MessageIcon::Error);
}

// Takes the same path as a drag: a changed value emits valueChanged and is stored. QSlider keeps
// it within 0 to 255, so 300 becomes 255, and setting the present value stores nothing.
void CColourSetupDlg::MoveSlider(int which, int value)
{
    if (which >= 0 && which < 3)
        m_sliders[which]->setValue(value);
}

int CColourSetupDlg::SliderValue(int which) const
{
    return which >= 0 && which < 3 ? m_sliders[which]->value() : 0;
}

QString CColourSetupDlg::ValueText(int which) const
{
    return which >= 0 && which < 3 ? m_values[which]->text() : QString();
}

QString CColourSetupDlg::DayNightText() const
{
    return m_dayNightButton->text();
}

// The colour is rebuilt from all three sliders, not just the one that moved: red dragged to 200
// with green at 10 and blue at 30 stores Rgb(200, 10, 30).
void CColourSetupDlg::OnSliderChanged()
{
    ShowValues();
    EditedSet().SetColour(m_element, Rgb(m_sliders[0]->value(), m_sliders[1]->value(), m_sliders[2]->value()));
    Repaint();
}

// Needed after every change of set, element or stored colour. With the signals blocked
// OnSliderChanged does not run, so the numbers and the painting are brought up to date here.
void CColourSetupDlg::Refresh()
{
    const Colour colour = EditedSet().GetColour(m_element);
    const int parts[3] = {RedOf(colour), GreenOf(colour), BlueOf(colour)};
    // Setting one slider must not store a colour mixed from the others' old places.
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker blocker(m_sliders[i]);
        m_sliders[i]->setValue(parts[i]);
    }
    ShowValues();
    Repaint();
}

void CColourSetupDlg::ShowValues()
{
    for (int i = 0; i < 3; ++i)
        m_values[i]->setText(QString::number(m_sliders[i]->value()));
}

// The same for every element: each button stands on the edited set's background and shows its own
// colour as text.
QColor CColourSetupDlg::ElementButtonBrush(int) const
{
    return platform::ToQColor(EditedSet().GetBackground());
}

QColor CColourSetupDlg::ElementButtonText(int element) const
{
    const CColourSet& set = EditedSet();
    // The background's own colour would be invisible on itself, so that button borrows the text
    // colour.
    return platform::ToQColor(element == CColourSet::Background ? set.GetText() : set.GetColour(element));
}

QColor CColourSetupDlg::DayNightBrush() const
{
    return m_editDay ? QColor(255, 255, 0) : QColor(0, 0, 128);
}

// Builds every colour-dependent style anew from the edited set, so callers change the state first
// and call this last.
void CColourSetupDlg::Repaint()
{
    const QColor background = platform::ToQColor(EditedSet().GetBackground());
    QPalette palette = this->palette();
    // Only the Window role changes; the constructor's setAutoFillBackground makes it fill the
    // dialog.
    palette.setColor(QPalette::Window, background);
    setPalette(palette);
    for (int i = 0; i < 3; ++i) {
        const QString style =
            QStringLiteral("QLabel { color: %1; background-color: %2; }").arg(Css(kSliderColours[i]), Css(background));
        m_captions[i]->setStyleSheet(style);
        m_values[i]->setStyleSheet(style);
    }
    for (int e = 0; e < CColourSet::kElementCount; ++e) {
        // The element being edited stands out; a grey edge keeps a button
        // whose text matches the background findable.
        m_elementButtons[e]->setStyleSheet(
            QStringLiteral("QPushButton { background-color: %1; color: %2; border: %3; }"
                           "QPushButton:focus { border-style: dashed; }")
                .arg(Css(ElementButtonBrush(e)), Css(ElementButtonText(e)),
                     e == m_element ? QStringLiteral("2px solid white") : QStringLiteral("1px solid grey")));
    }
    // Black on the yellow of DAY, white on the navy of NIGHT and the blue of DEFAULTS.
    m_dayNightButton->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; color: %2; border: 2px outset grey; font-weight: bold; }"
                       "QPushButton:focus { border: 2px solid white; }")
            .arg(Css(DayNightBrush()), m_editDay ? QStringLiteral("black") : QStringLiteral("white")));
    m_defaultsButton->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(0,0,255); color: white; border: "
                                                   "2px outset grey; font-weight: bold; } QPushButton:focus { border: "
                                                   "2px solid white; }"));
}
