// The Alarm Set window: one alarm's type, the figures of that type and the
// sound file. The type's controls appear once a type is chosen, and the type
// cannot change afterwards. It never confirms without a type and the
// figures of that type.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class CSettings;
class CWaypointList;
class QComboBox;
class QLineEdit;
class QWidget;
namespace platform {
class Ui;
}

class CAlarmSetDlg : public QDialog {
public:
    CAlarmSetDlg(const CSettings& settings, const CWaypointList& waypoints, platform::Ui& ui,
                 QWidget* parent = nullptr);

    int exec() override;
    void accept() override;

    // The type list's close-up with an item chosen.
    void ChooseType(int type);
    void OnBrowse();

    std::int32_t m_type = -1;
    double m_latitude = 0.0;
    double m_longitude = 0.0;
    double m_proximityRadius = 0.0;
    char m_alarmTime[6] = "00:00";
    std::int32_t m_speed = 0;
    // Whether m_speed was typed, rather than kept from an edited alarm.
    bool m_speedEntered = false;
    std::string m_soundFile;

    QComboBox* m_typeList;
    QLineEdit* m_soundEdit;
    // The type's controls, made when the type is chosen.
    QLineEdit* m_hoursEdit = nullptr;
    QLineEdit* m_minutesEdit = nullptr;
    QComboBox* m_waypointList = nullptr;
    QLineEdit* m_speedEdit = nullptr;

private:
    void CreateTypeControls(int type);
    bool ReadTime();
    bool ReadProximity();
    bool ReadSpeed();
    bool Refuse(QWidget* field, const char* text);

    const CSettings& m_settings;
    const CWaypointList& m_waypoints;
    platform::Ui& m_ui;
    // An edited alarm keeps a figure whose field is left empty.
    bool m_editing = false;
};
