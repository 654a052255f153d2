// The home screen: the picture with the release, "Main Screens" and "Exit",
// and the Configuration menu. It refuses the main screens until a receiver has
// been seen, and offers auto-detect when the port fails.
#pragma once

#include <QDialog>
#include <QImage>

#include <memory>
#include <string>

#include "platform/WorkerThread.h"
#include "platform/qt/QtWindowReceiver.h"

class CGpsInterface;
class CSettings;
class CCarSetup;
class CHomeButton;
struct NavigationContext;
namespace platform {
class Registry;
class SerialPortOpener;
class Ui;
}  // namespace platform

// What the home screen works with.
struct HomeContext {
    CSettings& settings;
    platform::Registry& registry;
    platform::Ui& ui;
    platform::WindowTable& windows;
    // For the GPS Setup window; without them its item cannot be chosen.
    CGpsInterface* gps = nullptr;
    const platform::SerialPortOpener* ports = nullptr;
    CCarSetup* carSetup = nullptr;  // edited by "Car Set Up"
    // False while a replay stands in for the receiver: its port is for that
    // run only and must not reach the registry.
    bool keepPortInRegistry = true;
    // The lists the Trak window works on; without them "Trak" stays disabled.
    const NavigationContext* navigation = nullptr;
};

class CHomeDlg : public QDialog {
public:
    // Results of the modal run.
    static constexpr int kExit = 1;
    static constexpr int kMainScreens = 2;
    static constexpr int kFailed = 3;  // the registry key is gone: end with exit code 1

    CHomeDlg(const HomeContext& context, QWidget* parent = nullptr);
    ~CHomeDlg() override;

    // Runs the opening steps and the modal loop; returns kExit, kMainScreens or kFailed.
    int Run();

    // Presses the two buttons as the user would (tests and the keyboard use them).
    void PressMainScreens();
    void PressExit();

    bool GpsNotFound() const { return m_gpsNotFound; }
    // The window the worker answers, once the screen has opened.
    platform::WindowHandle Handle() const { return m_receiver ? m_receiver->Handle() : platform::kNoWindow; }
    const std::string& VersionText() const { return m_versionText; }
    const std::string& ReleaseText() const { return m_releaseText; }

    platform::WorkerThread* m_pGpsThread = nullptr;
    int m_reason = 0;

    // Asks for the main screens as soon as a receiver is found (a car that
    // starts the program at ignition).
    bool m_enterOnFound = false;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void reject() override;

private:
    bool Open();
    void OnGpsFound(platform::WParam code);
    void OnGpsFail();
    void OnReceiverHeard();
    // Runs the search over ports and baud rates for the "Unable to find GPS
    // data" box's OK; its answer comes back as WM_GPS_FOUND or WM_GPS_FAIL.
    void StartAutoDetect();
    void WritePortAndBaud();
    void ShowButtonColour();
    bool PostRegister(platform::WindowHandle window);
    // The Configuration items whose windows this screen opens (HomeConfiguration.cpp).
    bool OpensWindow(int command) const;
    void OpenConfigurationWindow(int command);
    void OpenGpsSetup(bool autoDetect);

    HomeContext m_context;
    QImage m_picture;  // decoded once, not at every paint
    CHomeButton* m_mainButton = nullptr;
    CHomeButton* m_exitButton = nullptr;
    QWidget* m_menuBar = nullptr;  // the blue bar with the Configuration menu
    bool m_gpsNotFound = true;
    bool m_exitPressed = false;
    bool m_failShowing = false;  // "Unable to find GPS data" waits for an answer
    std::string m_versionText;
    std::string m_releaseText;
    std::unique_ptr<platform::QtWindowReceiver> m_receiver;
};
