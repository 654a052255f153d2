// The Displays window: which screens the main display may show in each half,
// screen cycling and its period, and the five speeds of the speedometer dial
// in the current speed unit. The cycling toggle acts at once; everything else
// on OK, and never an entry out of range or an empty selection of screens.
#pragma once

#include <QDialog>

#include "appearance/ui/AppearanceContext.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace platform {
class QtMenuBar;
}

class CDisplaysDlg : public QDialog {
public:
    // The fields in their order on the window.
    enum Field { kGreenEnd, kYellowStart, kYellowEnd, kRedStart, kDialTop, kCycleRate, kFieldCount };
    static constexpr int kScreens = 5;

    explicit CDisplaysDlg(const AppearanceContext& context, QWidget* parent = nullptr);

    // Runs the opening steps and the modal loop.
    int Run();
    void Open();

    void PressToggle();
    // Takes the window's contents into the settings and closes; stays open
    // with a message when an entry is out of range or a half has no screen.
    void PressOk();

    QLineEdit* FieldEdit(Field field) const { return m_fields[field]; }
    QCheckBox* UpperBox(int screen) const { return m_upper[screen - 1]; }  // 1..5
    QCheckBox* LowerBox(int screen) const { return m_lower[screen - 1]; }
    QPushButton* Toggle() const { return m_toggle; }
    QString UnitText() const;

protected:
    void accept() override { PressOk(); }

private:
    void ShowToggle();
    // False after the range message; the field then has the focus.
    bool TakeField(Field field, int& value);

    AppearanceContext m_context;
    QLineEdit* m_fields[kFieldCount] = {};
    QLabel* m_unitLabel = nullptr;
    QPushButton* m_toggle = nullptr;
    QCheckBox* m_upper[kScreens] = {};
    QCheckBox* m_lower[kScreens] = {};
    platform::QtMenuBar* m_hMenuBar = nullptr;
};
