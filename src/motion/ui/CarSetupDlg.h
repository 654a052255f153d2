// The Car Setup window: per gear an in-use box, an engine speed and the road
// speed that goes with it, and the engine speeds of peak torque and power;
// its menu loads and saves ".set" files and picks the unit system and the
// Economy or Performance marks of the speedometer.
#pragma once

#include <QDialog>

#include "motion/CarSetup.h"

class CSettings;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
namespace platform {
class Ui;
}

class CCarSetupDlg : public QDialog {
public:
    CCarSetupDlg(CSettings& settings, CCarSetup& carSetup, platform::Ui& ui, QWidget* parent = nullptr);

    // The menu's commands by their numbers, as the menu and tests give them.
    void OnCommand(int command);
    // OK: the figures go to the car setup and the window closes.
    void accept() override;

    // The figures the window last took over or showed, in file order.
    const CarSetupFigures& Figures() const { return m_figures; }
    QLineEdit* RpmEdit(int gear) const { return m_rpm[gear]; }
    QLineEdit* SpeedEdit(int gear) const { return m_speed[gear]; }
    QCheckBox* GearCheck(int gear) const { return m_inUse[gear]; }
    QAction* MenuAction(int command) const;
    QString UnitLabel() const;

private:
    void BuildMenu();
    void ShowFigures();
    // Takes the figures over from the controls in file order; stops at the
    // first edit that does not hold a whole number, after saying so.
    void TakeOverFigures();
    void ShowOptionChecks();
    void Load();
    void Save();

    CSettings& m_settings;
    CCarSetup& m_carSetup;
    platform::Ui& m_ui;
    CarSetupFigures m_figures{};
    QCheckBox* m_inUse[kGears] = {};
    QLineEdit* m_rpm[kGears] = {};
    QLineEdit* m_speed[kGears] = {};
    QLineEdit* m_torque = nullptr;
    QLineEdit* m_power = nullptr;
    QLabel* m_unitLabel = nullptr;
    QWidget* m_menuBar = nullptr;
};
