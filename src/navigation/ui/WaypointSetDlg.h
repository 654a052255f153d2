// The Waypoint Set window: one waypoint's name, position, proximity and
// abbreviation, each field checked in turn when the window is confirmed.
#pragma once

#include <QDialog>

#include <optional>
#include <string>

#include "navigation/WaypointFields.h"

class CSettings;
class QComboBox;
class QLabel;
class QLineEdit;
namespace platform {
class Ui;
}

class CWaypointSetDlg : public QDialog {
public:
    CWaypointSetDlg(const CSettings& settings, platform::Ui& ui, QWidget* parent = nullptr);

    // Before the run: the presets. After an accepted run: what was entered.
    void SetFields(const WaypointFields& fields);
    WaypointFields Fields() const;

    int exec() override;
    void accept() override;

    // The window's data, in the order the fields are checked.
    std::string m_name;
    double m_lonMinutes = 0.0;
    std::string m_lonHemi;
    int m_lonDegrees = 0;
    std::string m_latHemi;
    double m_latMinutes = 0.0;
    int m_latDegrees = 0;
    std::string m_abbrev;
    double m_proximity = 0.0;
    std::string m_unitsText;

    QLineEdit* m_nameEdit;
    QLineEdit* m_latDegreesEdit;
    QLineEdit* m_latMinutesEdit;
    QComboBox* m_latHemiList;
    QLineEdit* m_lonDegreesEdit;
    QLineEdit* m_lonMinutesEdit;
    QComboBox* m_lonHemiList;
    QLineEdit* m_proximityEdit;
    QLabel* m_unitsLabel;
    QLineEdit* m_abbrevEdit;

private:
    void WriteControls();
    // False, with the message shown and the focus on the field, when one fails.
    bool ReadControls();
    bool Refuse(QWidget* field, const std::string& text);
    bool ReadText(QLineEdit* edit, int maxChars, std::string& out);
    bool ReadHemi(QComboBox* list, std::string& out);
    bool ReadInt(QLineEdit* edit, int low, int high, int& out);
    bool ReadDouble(QLineEdit* edit, double low, double high, const char* lowText, const char* highText,
                    double& out);

    std::optional<double> m_presetLat;
    std::optional<double> m_presetLon;
    const CSettings& m_settings;
    platform::Ui& m_ui;
};
