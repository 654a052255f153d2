// The GPS Setup window: port, baud rate and the transmit switch from its menu
// bar, three lamps and a status text refreshed every second, and the
// AutoDetect and Diagnostic runs. It never touches the port: every action is a
// message to the GPS worker, and what it shows comes from the data store and
// the worker's events.
#pragma once

#include <QDialog>
#include <QPixmap>

#include <memory>
#include <string>

#include "platform/WindowHandles.h"
#include "platform/WorkerThread.h"

class CGpsInterface;
class CSettings;
class QAction;
class QLabel;
class QPushButton;
namespace platform {
class QtMenuBar;
class QtWindowReceiver;
class Registry;
class SerialPortOpener;
class Ui;
}  // namespace platform

// What the window works with.
struct GpsSetupContext {
    CSettings& settings;
    CGpsInterface& gps;
    platform::Registry& registry;
    platform::Ui& ui;
    platform::WindowTable& windows;
    // Names the device behind each port number in the Port menu; may be null.
    const platform::SerialPortOpener* ports = nullptr;
};

class CGpsSetupDlg : public QDialog {
public:
    static constexpr int kOk = QDialog::Accepted;
    static constexpr int kFailed = 3;  // the registry key is gone: end with exit code 1

    enum class Lamp { Yellow, Red, Green };

    explicit CGpsSetupDlg(const GpsSetupContext& context, QWidget* parent = nullptr);
    ~CGpsSetupDlg() override;

    // Runs the opening steps and the modal loop; returns kOk or kFailed.
    int Run();
    // Lays the window out as it looks at its first refresh, without telling
    // the worker anything or starting the timer: for still pictures.
    void ShowStill(bool dataSeen);

    // What the user can do, as the buttons, the bar and the menus do it.
    void PressAutoDetect();
    void PressDiagnostic();
    void PressOk();
    void OnCommand(int command);
    // The once-a-second refresh of lamps and texts.
    void Refresh();

    Lamp InterfaceLamp() const { return m_lamps[kInterface]; }
    Lamp DataLamp() const { return m_lamps[kData]; }
    Lamp LockedLamp() const { return m_lamps[kLocked]; }
    const std::string& StatusText() const { return m_statusText; }
    const std::string& PortText() const { return m_portText; }
    bool Diagnosing() const { return m_diagnosing; }
    platform::WindowHandle Handle() const;
    platform::QtMenuBar* MenuBar() const { return m_hMenuBar; }

    platform::WorkerThread* m_pGpsThread = nullptr;
    bool m_autoDetecting = false;  // set before Run to search at once
    bool m_dataSeen = false;  // read by the creator after an OK

protected:
    bool event(QEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    // Enter, Escape and closing the window all mean OK: the window has no cancel.
    void accept() override { PressOk(); }
    void reject() override { PressOk(); }

private:
    enum LampIndex { kInterface, kData, kLocked, kLampCount };

    void Open();
    void BuildMenus();
    void ShowPortPaths();
    void CheckPort(int port);
    void CheckBaud(int baud);
    void CheckTalkers(bool allSystems);
    void ChoosePort(int port);
    void ChooseBaud(int baud);
    void ToggleTx();
    void ChooseTalkers(bool allSystems);
    void OnGpsFound();
    void OnGpsFail();
    bool PostToWorker(unsigned id, platform::WParam wParam, platform::LParam lParam);
    void ReportPostFailure();
    // The "Failure" box; the window ends and the program with it.
    void FailMissingKey();
    void SetLamp(LampIndex which, Lamp colour);
    void ComposePortText();
    void ShowTexts();

    GpsSetupContext m_context;
    QPixmap m_redLamp;
    QPixmap m_greenLamp;
    QPixmap m_yellowLamp;
    QLabel* m_lampLabels[kLampCount] = {};
    Lamp m_lamps[kLampCount] = {Lamp::Yellow, Lamp::Yellow, Lamp::Yellow};
    QWidget* m_statusPanel = nullptr;
    QWidget* m_portPanel = nullptr;
    QPushButton* m_autoDetectButton = nullptr;
    QPushButton* m_diagnosticButton = nullptr;
    platform::QtMenuBar* m_hMenuBar = nullptr;
    QAction* m_portItems[8] = {};
    std::string m_statusText;
    std::string m_portText;
    std::unique_ptr<platform::QtWindowReceiver> m_receiver;
    int m_timer = 0;
    bool m_dataSinceTick = false;
    bool m_diagnosing = false;
};
