// The program's root window: owns the GPS worker, shows the home screen at
// start and whenever the link pauses, and otherwise fills the display with the
// three areas that CMainDisplay composes. Its paint handling only copies the
// finished surfaces.
#pragma once

#include <vector>

#include <QBasicTimer>
#include <QDialog>
#include <QIcon>
#include <QImage>

#include <chrono>
#include <functional>
#include <memory>

#include "display/MainDisplay.h"
#include "platform/WorkerThread.h"
#include "platform/qt/ChangedParts.h"
#include "platform/qt/QtWindowReceiver.h"
#include "platform/qt/XcbWindowPut.h"

class CDisplayResources;
class CGpsInterface;
struct HomeContext;
class CHomeDlg;
namespace platform {
class Ui;
}

// The workers the main display starts and stops besides the GPS worker.
struct MainDisplayWorkers {
    std::function<void()> startOnMainScreens;  // alarm monitor and route follower
    std::function<void()> quitOnHome;
    std::function<void()> loadLastFiles;  // once, at start-up
    std::function<void()> initLocalTimeOffset;  // once, at start-up
    std::function<void()> newFix;  // after each RMC has gone into the trak
};

class CMainDisplayDlg : public QDialog {
public:
    CMainDisplayDlg(const MainDisplayModel& model, CDisplayResources& resources, CGpsInterface& gps,
                    const HomeContext& home, const MainDisplayWorkers& workers);
    ~CMainDisplayDlg() override;

    // Enter the main screens by themselves once a receiver is found.
    void SetEnterOnFound(bool enter) { m_enterOnFound = enter; }
    // Full screen also where no window manager acts on the state (a bare X
    // server): the window takes the screen's size itself.
    void SetFullScreen(bool full);

    // Leaves the program as "Exit" on the home screen does, from wherever it is.
    void RequestExit();

    // 0 after Exit or Cancel, 1 when the program must end for a missing key.
    int ExitCode() const { return m_exitCode; }
    CMainDisplay& Display() { return m_display; }
    bool OnMainScreens() const { return m_onMainScreens; }
    // Paints of the window so far, for tests and measurements.
    int PaintCount() const { return m_paintCount; }
    bool PaintsStraightOnServer() const { return m_direct != nullptr; }

    // Called by the home screen's modal run; tests replace it to answer it.
    std::function<int(CHomeDlg&)> m_runHome;

    QIcon m_hIcon;
    platform::WindowHandle m_hOwnWnd = platform::kNoWindow;
    platform::WorkerThread* m_pGpsThread = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    // The screens are drawn again at the window's size.
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    // None where the window is painted straight on the X server.
    QPaintEngine* paintEngine() const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    void accept() override;
    void reject() override;

private:
    void StartUp();
    void GoHome(int reason);
    // Shows the data-lost warning; true when data flowed again while it was up.
    bool ShowDataLost();
    void OnDataBack();
    void EnterMainScreens();
    void LeaveProgram();
    void PauseWorker(int reason);
    void StartMonitor();
    void StopMonitor();
    void CountTicks();
    void ArmMonitor();
    void ShowAreas(unsigned areas);
    void PaintChangedAreas(bool now);
    // Paints each area's parts in the region and notes them as shown.
    template <typename Parts, typename PaintPart>
    void PaintAreas(const Parts& parts, const PaintPart& paintPart);
    void PutRegion(const QRegion& region);
    // Parts of the areas (what they leave of the window is not filled).
    template <typename Parts>
    void PutParts(const Parts& parts);
    void ShowFullScreen();
    QRect AreaRect(int area) const;
    QRegion AreasRegion() const;
    const QImage& AreaImage(int area) const;
    QPoint ScreenPoint(const QPointF& at) const;

    CMainDisplay m_display;
    CDisplayResources& m_resources;
    CGpsInterface& m_gps;
    const HomeContext& m_home;
    MainDisplayWorkers m_workers;
    platform::WorkerThread m_gpsThread;
    std::unique_ptr<platform::QtWindowReceiver> m_receiver;
    // The monitor's 200 ms ticks are counted when something needs them (a
    // GPS event, or the tick that acts or changes a screen, for which the
    // timer is set), so a window fed once a second wakes for them about once
    // every two seconds instead of five times a second.
    QBasicTimer m_monitorTimer;
    bool m_onMainScreens = false;
    std::chrono::steady_clock::time_point m_lastTick;
    // The events of one burst of sentences (an epoch read at once) arrive
    // within a fraction of a millisecond: their areas are gathered and
    // painted together once the burst has passed.
    QBasicTimer m_paintTimer;
    unsigned m_pendingAreas = 0;
    unsigned m_undrawnAreas = 0;  // GPS events' areas not yet drawn
    // What each area shows as last painted, so that an area drawn again
    // exactly as it was costs no paint (most events redraw the band unchanged).
    platform::ShownPicture m_shown[3];
    std::vector<QRect> m_changed;  // reused: no allocation per epoch
    std::unique_ptr<platform::XcbWindowPut> m_direct;
    int m_paintCount = 0;
    CHomeDlg* m_currentHome = nullptr;
    bool m_started = false;
    bool m_enterOnFound = false;
    bool m_fullScreen = false;
    bool m_swallowRelease = false;
    bool m_goingHome = false;
    bool m_dataLostShowing = false;  // the data-lost warning waits, and this window listens
    bool m_dataBack = false;  // sentences came while it waited
    bool m_exitRequested = false;  // from the pause until the home screen returns  // the release that ends a double tap
    int m_exitCode = 0;
};
