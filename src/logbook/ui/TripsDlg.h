// The Trips window: the odometer and trip meters A and B with a Reset each,
// the kept drives newest first, and for the selected drive its summary, its
// picture, "Save GPX" and "Load as old Trak".
#pragma once

#include <QDialog>
#include <QString>

#include <string>
#include <vector>

#include "logbook/DriveLog.h"
#include "logbook/TripMeters.h"
#include "navigation/TrakStore.h"

class CBlueMenuBar;
class CReportList;
class CSettings;
class QLabel;
class QPushButton;
namespace platform {
class Ui;
}

struct TripsContext {
    CSettings& settings;
    platform::Ui& ui;
    CTrakStore& oldTrak;
    std::string installDir;
};

class CTripsDlg : public QDialog {
public:
    explicit CTripsDlg(const TripsContext& context, QWidget* parent = nullptr);

    // What the window shows and does, for the keys and the tests.
    QString MeterText(logbook::Meter meter) const;
    QString SummaryText() const;
    int DriveCount() const { return static_cast<int>(m_listing.drives.size()); }
    void SelectDrive(int row);
    void ResetMeter(logbook::Meter meter);
    void LoadAsOldTrak();
    void SaveGpx();
    // The selected drive's picture in a window of its own, the size of this one.
    void ShowPlot();

private:
    void Refresh();
    void ShowMeters();
    void ShowSelected();
    const logbook::DriveEntry* Selected() const;
    std::string PathOf(const logbook::DriveEntry& drive) const;
    // The drive's points in the order driven; false with a message when the
    // file cannot be read.
    bool ReadPoints(const logbook::DriveEntry& drive, std::vector<TrakPoint>& points) const;
    QString Distance(double metres) const;

    TripsContext m_context;
    std::string m_folder;
    std::string m_unitColumn;
    logbook::DriveListing m_listing;
    logbook::CTripMeters m_meters;
    bool m_metersKept = true;  // false: the meters file could not be read
    QLabel* m_meterLabels[3] = {};
    QPushButton* m_resetA = nullptr;
    QPushButton* m_resetB = nullptr;
    CReportList* m_list = nullptr;
    QLabel* m_summary = nullptr;
    QPushButton* m_plot = nullptr;
    QPushButton* m_saveGpx = nullptr;
    QPushButton* m_loadOld = nullptr;
    CBlueMenuBar* m_menuBar = nullptr;
};
