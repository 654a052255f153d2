// The Colour Setup window: edits the day and the night colour set element by
// element with three sliders, restores the defaults, chooses the colour mode
// and loads and saves both sets in a colours file. Edits change the live sets
// at once; the screens show them at their next redraw.
#pragma once

#include <QDialog>

#include "appearance/ui/AppearanceContext.h"

class CColourSet;
class QLabel;
class QPushButton;
class QSlider;
namespace platform {
class QtMenuBar;
}

class CColourSetupDlg : public QDialog {
public:
    explicit CColourSetupDlg(const AppearanceContext& context, QWidget* parent = nullptr);

    // Runs the opening steps and the modal loop.
    int Run();
    void Open();

    // What the user can do, as the buttons, sliders and menus do it.
    void PressElement(int element);
    void PressDayNight();
    void PressDefaults();
    void OnCommand(int command);
    // Moves one slider (0 red, 1 green, 2 blue) as a drag would.
    void MoveSlider(int which, int value);

    bool EditingDay() const { return m_editDay; }
    int Element() const { return m_element; }
    int SliderValue(int which) const;
    QString ValueText(int which) const;
    QString DayNightText() const;
    platform::QtMenuBar* MenuBar() const { return m_hMenuBar; }
    // The colours the window shows a control in: brush and text.
    QColor ElementButtonBrush(int element) const;
    QColor ElementButtonText(int element) const;
    QColor DayNightBrush() const;

private:
    CColourSet& EditedSet() const;
    // The sliders and value labels show element m_element of the edited set.
    void Refresh();
    void OnSliderChanged();
    void ShowValues();
    void Repaint();
    void ChooseMode(int mode);
    void Load();
    void Save();

    AppearanceContext m_context;
    bool m_editDay = true;
    int m_element = 0;
    QSlider* m_sliders[3] = {};
    QLabel* m_captions[3] = {};
    QLabel* m_values[3] = {};
    QPushButton* m_elementButtons[7] = {};
    QPushButton* m_dayNightButton = nullptr;
    QPushButton* m_defaultsButton = nullptr;
    platform::QtMenuBar* m_hMenuBar = nullptr;
};
