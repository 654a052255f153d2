#include "display/ui/MainDisplayDlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <utility>

#include "display/PanelLayout.h"
#include "display/TouchInput.h"
#include "gps/GpsInterface.h"
#include "gps/GpsMessages.h"
#include "home/ui/HomeDlg.h"
#include "platform/StartTrace.h"
#include "platform/Ui.h"
#include "platform/qt/ChangedParts.h"
#include "platform/qt/ModalWindows.h"
#include "platform/qt/QtSurface.h"
#include "settings/Settings.h"
#include "surfaces/DisplayResources.h"

namespace {

constexpr std::chrono::milliseconds kMonitorPeriod{200};
// Long enough for the rest of a burst of events to follow the first, far too
// short to be seen; the worker's end-of-epoch message usually ends it sooner.
constexpr int kPaintGatherMs = 4;

constexpr unsigned kAreaBits[3] = {kAreaUpper, kAreaBand, kAreaLower};
const char* const kDataLostText = "GPS Data Lost.\n\nCheck Bluetooth bonding.";

}  // namespace

CMainDisplayDlg::CMainDisplayDlg(const MainDisplayModel& model, CDisplayResources& resources, CGpsInterface& gps,
                                 const HomeContext& home, const MainDisplayWorkers& workers)
    : m_display(model, resources.Surfaces()),
      m_resources(resources),
      m_gps(gps),
      m_home(home),
      m_workers(workers)
{
    setWindowTitle(QStringLiteral("Dravona"));
    m_hIcon = QIcon(QPixmap::fromImage(platform::ReadBitmap(128)));
    setWindowIcon(m_hIcon);
    // The display's own size until told otherwise; any other is drawn at its scale.
    resize(240, 320);
    setMinimumSize(kMinPanelSide, kMinPanelSide);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_runHome = [](CHomeDlg& dlg) { return dlg.Run(); };
    // On an X server the window is painted straight from the surfaces; Qt
    // then keeps no picture of it and asks for exposed parts again.
    m_direct = platform::XcbWindowPut::For(*this);
    if (m_direct) {
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
    }
}

CMainDisplayDlg::~CMainDisplayDlg()
{
    // No global object may outlive a worker that reads it: the GPS worker is
    // told to end and joined here at the latest.
    m_gpsThread.Post(TM_QUIT);
    m_gpsThread.Join();
}

void CMainDisplayDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_started) {
        m_started = true;
        StartUp();
    }
}

void CMainDisplayDlg::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    const PanelLayout layout = LayOutPanel(width(), height());
    if (layout == m_resources.Layout())
        return;
    // Cleared at the new scale, the surfaces are drawn again whole from the
    // state as it is; nothing of them is known to be shown.
    m_resources.SetLayout(layout);
    m_display.DrawUpper();
    m_display.DrawLower();
    m_display.DrawBand();
    for (platform::ShownPicture& shown : m_shown)
        shown.Forget();
    update();
}

void CMainDisplayDlg::SetFullScreen(bool full)
{
    m_fullScreen = full;
    if (full)
        ShowFullScreen();
}

void CMainDisplayDlg::ShowFullScreen()
{
    // A window manager makes a full-screen window the screen's size; with
    // none (a panel's X server started for this program alone) the state is
    // only a hint nobody reads, so the window is given the size itself.
    if (const QScreen* screen = this->screen())
        setGeometry(screen->geometry());
    if (isVisible())
        showFullScreen();
    else
        setWindowState(windowState() | Qt::WindowFullScreen);
}

void CMainDisplayDlg::StartUp()
{
    platform::TraceMark("main display shown");
    if (m_workers.initLocalTimeOffset)
        m_workers.initLocalTimeOffset();
    m_receiver = std::make_unique<platform::QtWindowReceiver>(this, m_home.windows);
    m_hOwnWnd = m_receiver->Handle();
    if (m_workers.loadLastFiles)
        m_workers.loadLastFiles();
    platform::TraceMark("time offset and last files loaded");
    if (m_pGpsThread == nullptr) {
        CGpsInterface& gps = m_gps;
        // The worker wakes this thread at every epoch: on one core the two
        // cost about a sixth less than on two (measured at ten epochs a second).
        if (m_gpsThread.Start([&gps](platform::MessageQueue& queue) { return gps.RunWorker(queue); },
                              platform::ThreadPriority::Normal, platform::ThreadPlacement::BesideStarter))
            m_pGpsThread = &m_gpsThread;
        else
            m_home.ui.ShowMessage(kAppCaption, "GPS Interface failed to start", platform::MessageIcon::Error);
    }
    if (m_pGpsThread != nullptr)
        m_pGpsThread->Post(TM_OPEN_PORT, m_hOwnWnd, 0);
    m_home.windows.Post(m_hOwnWnd, WM_GPS_PAUSED, kPauseStart, 0);
}

bool CMainDisplayDlg::event(QEvent* e)
{
    if (e->type() != platform::PostedMessageEvent::EventType())
        return QDialog::event(e);
    const platform::Message& message = static_cast<platform::PostedMessageEvent*>(e)->message();
    if (message.id == WM_GPS_PAUSED) {
        GoHome(static_cast<int>(message.wParam));
        return true;
    }
    if (message.id == WM_GPS_RMC_SEEN) {
        OnDataBack();
        return true;
    }
    // The worker's answers to an open are the home screen's business.
    if (message.id == WM_GPS_FOUND || message.id == WM_GPS_FAIL)
        return true;
    if (message.id == WM_GPS_EPOCH_END) {
        // The epoch's events are all in: nothing is left to gather.
        PaintChangedAreas(true);
        return true;
    }
    // The silent ticks before this event still count (they may pause the
    // worker); the event itself starts the count again.
    CountTicks();
    // Drawn once the epoch is in (at its end, or when the gathering time is
    // up), not once for each of its events.
    const unsigned areas = m_display.TakeGpsEvent(message.id, message.wParam);
    m_undrawnAreas |= areas;
    ShowAreas(areas);
    if (message.id == WM_GPS_RMC && m_workers.newFix)
        m_workers.newFix();
    return true;
}

void CMainDisplayDlg::ShowAreas(unsigned areas)
{
    // The surfaces already hold the new picture; only the paint waits.
    m_pendingAreas |= areas;
    if (m_pendingAreas != 0 && !m_paintTimer.isActive())
        m_paintTimer.start(kPaintGatherMs, Qt::PreciseTimer, this);
}

void CMainDisplayDlg::PaintChangedAreas(bool now)
{
    m_paintTimer.stop();
    if (m_undrawnAreas != 0) {
        m_display.DrawAreas(m_undrawnAreas);
        m_undrawnAreas = 0;
    }
    m_changed.clear();
    for (int area = 0; area < 3; ++area) {
        if ((m_pendingAreas & kAreaBits[area]) == 0)
            continue;
        const QRect place = AreaRect(area);
        m_shown[area].AppendChangedParts(AreaImage(area), place.topLeft(), m_changed);
    }
    if ((m_pendingAreas & kAreaLower) != 0 && m_gps.IsFixValid()) {
        static bool s_traced = false;
        platform::TraceOnce(s_traced, "lower area drawn with a fix");
    }
    m_pendingAreas = 0;
    if (m_changed.empty())
        return;
    if (m_direct) {
        // A window not shown now is painted whole when it is shown again.
        const QWindow* window = windowHandle();
        if (isVisible() && window != nullptr && window->isExposed())
            PutParts(m_changed);
        return;
    }
    QRegion changed;
    for (const QRect& r : m_changed)
        changed += r;
    // At an epoch's end nothing more is coming, so the paint need not wait
    // for a turn of the loop of its own.
    if (now)
        repaint(changed);
    else
        update(changed);
}

QRect CMainDisplayDlg::AreaRect(int area) const
{
    const PanelBox& box = m_resources.Layout().areas[area];
    return QRect(box.x, box.y, box.width, box.height);
}

QRegion CMainDisplayDlg::AreasRegion() const
{
    QRegion areas;
    for (int area = 0; area < 3; ++area)
        areas += AreaRect(area);
    return areas;
}

const QImage& CMainDisplayDlg::AreaImage(int area) const
{
    switch (area) {
    case 0: return m_resources.m_upperSurface.Image();
    case 1: return m_resources.m_bandSurface.Image();
    default: return m_resources.m_lowerSurface.Image();
    }
}

void CMainDisplayDlg::GoHome(int reason)
{
    // The worker's answer to the data-loss pause and the window's own
    // fallback can both arrive; whichever comes second finds the home screen
    // (or the warning before it) already there and must not stack another.
    if (m_goingHome)
        return;
    m_goingHome = true;
    m_display.ResetNoDataTicks();
    // A finger still down lets go over the home screen: its press would
    // otherwise stay drawn on the screens when they come back.
    m_display.ClearPresses();
    StopMonitor();
    if (m_workers.quitOnHome)
        m_workers.quitOnHome();
    const bool dataBack = reason == kPauseDataLost && ShowDataLost();
    if (m_exitRequested) {
        m_goingHome = false;
        LeaveProgram();
        return;
    }
    if (dataBack) {
        m_goingHome = false;
        EnterMainScreens();
        return;
    }
    if (m_fullScreen)
        showNormal();

    CHomeDlg home(m_home, this);
    home.m_pGpsThread = m_pGpsThread;
    home.m_reason = reason;
    home.m_enterOnFound = m_enterOnFound;
    m_currentHome = &home;
    const int result = m_runHome(home);
    m_currentHome = nullptr;
    m_goingHome = false;
    if (result == CHomeDlg::kMainScreens && !m_exitRequested) {
        EnterMainScreens();
        return;
    }
    if (m_pGpsThread != nullptr)
        m_pGpsThread->Post(TM_QUIT);
    m_exitCode = result == CHomeDlg::kFailed ? 1 : 0;
    done(QDialog::Accepted);
}

bool CMainDisplayDlg::ShowDataLost()
{
    // While the box is up this window hears whether sentences come again
    // (the worker reads on while paused); if they do, the box closes by
    // itself and the main screens go on, as nobody can tap it while driving.
    m_dataBack = false;
    m_dataLostShowing = m_pGpsThread != nullptr && m_pGpsThread->Post(TM_REGISTER, m_hOwnWnd, 0);
    m_home.ui.ShowMessage(kAppCaption, kDataLostText, platform::MessageIcon::Exclamation);
    const bool listened = std::exchange(m_dataLostShowing, false);
    // Back to the main screens: nobody waits for the worker's answers now.
    // Otherwise the home screen registers itself in this window's place.
    if (listened && m_dataBack)
        m_pGpsThread->Post(TM_REGISTER, platform::kNoWindow, 0);
    return m_dataBack;
}

void CMainDisplayDlg::OnDataBack()
{
    if (!m_dataLostShowing || m_dataBack)
        return;
    m_dataBack = true;
    platform::CloseModalWindowsAbove(this);
}

void CMainDisplayDlg::RequestExit()
{
    m_exitRequested = true;
    if (m_currentHome != nullptr) {
        platform::CloseModalWindowsAbove(m_currentHome);
        m_currentHome->PressExit();
    }
    // A message box runs a loop of its own inside ours: closing it lets every
    // loop unwind to the exit (a box nobody answers must not keep a car PC
    // that is shutting down waiting).
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        auto* box = qobject_cast<QDialog*>(window);
        if (box != nullptr && box != this && box != m_currentHome && box->isVisible())
            box->done(QDialog::Rejected);
    }
    if (m_currentHome != nullptr || m_goingHome)
        return;  // GoHome finishes the exit once its box or screen returns
    LeaveProgram();
}

void CMainDisplayDlg::LeaveProgram()
{
    StopMonitor();
    if (m_pGpsThread != nullptr)
        m_pGpsThread->Post(TM_QUIT);
    done(QDialog::Accepted);
}

void CMainDisplayDlg::EnterMainScreens()
{
    platform::TraceMark("main screens entered");
    if (m_pGpsThread != nullptr)
        m_pGpsThread->Post(TM_RESUME, m_hOwnWnd, 0);
    if (m_workers.startOnMainScreens)
        m_workers.startOnMainScreens();
    if (m_fullScreen)
        ShowFullScreen();
    StartMonitor();
    activateWindow();
}

void CMainDisplayDlg::PauseWorker(int reason)
{
    if (m_pGpsThread != nullptr)
        m_pGpsThread->Post(TM_PAUSE, static_cast<platform::WParam>(reason), 0);
}

void CMainDisplayDlg::timerEvent(QTimerEvent* e)
{
    if (e->timerId() == m_paintTimer.timerId()) {
        PaintChangedAreas(false);
        return;
    }
    if (e->timerId() != m_monitorTimer.timerId()) {
        QDialog::timerEvent(e);
        return;
    }
    CountTicks();
    ArmMonitor();
}

void CMainDisplayDlg::StartMonitor()
{
    m_onMainScreens = true;
    m_lastTick = std::chrono::steady_clock::now();
    ArmMonitor();
}

void CMainDisplayDlg::StopMonitor()
{
    m_onMainScreens = false;
    m_monitorTimer.stop();
}

void CMainDisplayDlg::CountTicks()
{
    if (!m_onMainScreens)
        return;
    const auto now = std::chrono::steady_clock::now();
    auto due = (now - m_lastTick) / kMonitorPeriod;
    // The timer is set for the first tick that matters, so more ticks than
    // that (and a little lateness) mean the loop itself stood still; a
    // periodic timer would then have fired once, and so does this count,
    // which keeps a busy moment from reading as lost data.
    if (due > m_display.TicksUntilChange() + 1) {
        due = 1;
        m_lastTick = now - kMonitorPeriod;
    }
    for (; due > 0; --due) {
        m_lastTick += kMonitorPeriod;
        const TickActions actions = m_display.OnMonitorTick();
        if (actions.dataLost) {
            StopMonitor();
            m_home.windows.Post(m_hOwnWnd, WM_GPS_PAUSED, kPauseDataLost, 0);
            return;
        }
        if (actions.pauseWorker)
            PauseWorker(kPauseDataLost);
    }
}

void CMainDisplayDlg::ArmMonitor()
{
    if (!m_onMainScreens)
        return;
    const auto due = m_lastTick + m_display.TicksUntilChange() * kMonitorPeriod;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - std::chrono::steady_clock::now());
    m_monitorTimer.start(static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, wait.count())), this);
}

QPaintEngine* CMainDisplayDlg::paintEngine() const
{
    return m_direct ? nullptr : QDialog::paintEngine();
}

template <typename Parts, typename PaintPart>
void CMainDisplayDlg::PaintAreas(const Parts& parts, const PaintPart& paintPart)
{
    for (int area = 0; area < 3; ++area) {
        const QRect place = AreaRect(area);
        bool touched = false;
        for (const QRect& r : parts)
            touched = touched || r.intersects(place);
        if (!touched)
            continue;
        const QImage& image = AreaImage(area);
        for (const QRect& r : parts) {
            const QRect part = r & place;
            if (part.isEmpty())
                continue;
            paintPart(image, place, part);
            // What is known follows the screen part by part, so what was not
            // painted now is still known as it was painted before.
            m_shown[area].Painted(image, part.translated(-place.topLeft()));
        }
    }
}

void CMainDisplayDlg::PutRegion(const QRegion& region)
{
    for (const QRect& r : region - AreasRegion())
        m_direct->FillBlack(r);
    PutParts(region);
}

template <typename Parts>
void CMainDisplayDlg::PutParts(const Parts& parts)
{
    static bool s_traced = false;
    platform::TraceOnce(s_traced, "main screens' first put");
    ++m_paintCount;
    PaintAreas(parts, [this](const QImage& image, const QRect& place, const QRect& part) {
        m_direct->Put(image, part.translated(-place.topLeft()), part.topLeft());
    });
    m_direct->Flush();
}

void CMainDisplayDlg::paintEvent(QPaintEvent* e)
{
    if (m_direct) {
        PutRegion(e->region());
        return;
    }
    ++m_paintCount;
    QPainter p(this);
    // Logical pixels: Qt's scale factor enlarges them, nearest neighbour.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Only what the areas leave of the window is filled, one rectangle at a
    // time (see the copy below).
    for (const QRect& r : e->region() - AreasRegion()) {
        p.setClipRect(r);
        p.fillRect(r, Qt::black);
    }
    // Clipped to one rectangle at a time, the copy is a row-by-row blit;
    // under the paint's whole region Qt would blend it span by span on
    // pooled threads, which it starts for it and keeps.
    PaintAreas(e->region(), [&p](const QImage& image, const QRect& place, const QRect& part) {
        p.setClipRect(part);
        p.drawImage(place.topLeft(), image);
    });
}

QPoint CMainDisplayDlg::ScreenPoint(const QPointF& at) const
{
    // The taps' zones are laid out on the 240 x 320 display: the point on an
    // area goes back to where that area's point is there.
    const QPoint window = at.toPoint();
    int x = 0;
    int y = 0;
    PanelToDisplay(m_resources.Layout(), window.x(), window.y(), x, y);
    return QPoint(x, y);
}

void CMainDisplayDlg::mousePressEvent(QMouseEvent* e)
{
    if (!OnMainScreens())
        return;
    const QPoint at = ScreenPoint(e->position());
    ShowAreas(TouchPress(m_display, at.x(), at.y()));
}

void CMainDisplayDlg::mouseDoubleClickEvent(QMouseEvent*)
{
    // Qt reports the second press of a double tap here; it is consumed, and
    // so is the release that ends it, so a double tap acts only once.
    m_swallowRelease = true;
}

void CMainDisplayDlg::mouseReleaseEvent(QMouseEvent* e)
{
    if (std::exchange(m_swallowRelease, false))
        return;
    if (!OnMainScreens())
        return;
    const QPoint at = ScreenPoint(e->position());
    if (TouchRelease(m_display, at.x(), at.y()) == TouchAction::GoHome)
        PauseWorker(kPauseUser);
}

void CMainDisplayDlg::keyPressEvent(QKeyEvent* e)
{
    // The desktop's arrow keys are the device's direction keys and the space
    // bar its action key; Enter and Escape stay the OK and Cancel commands.
    // Unlike the device's action key, the space bar sends no OK along with
    // it, so no OK is waited for and ignored after it.
    static const struct {
        int qtKey;
        int deviceKey;
    } kKeys[] = {{Qt::Key_Left, kKeyLeft}, {Qt::Key_Up, kKeyUp}, {Qt::Key_Right, kKeyRight},
                 {Qt::Key_Down, kKeyDown}, {Qt::Key_Space, kKeyAction}};
    for (const auto& k : kKeys) {
        if (e->key() == k.qtKey) {
            if (OnMainScreens())
                KeyDown(m_display, k.deviceKey);
            return;
        }
    }
    // The window has no buttons, so Qt's own handling would take Enter only
    // for a default button and drop it: both Enter keys give the OK command.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void CMainDisplayDlg::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && OnMainScreens())
        PauseWorker(kPauseUser);
}

void CMainDisplayDlg::accept()
{
    // The OK command returns to the home screen; the window stays.
    PauseWorker(kPauseUser);
}

void CMainDisplayDlg::reject()
{
    // The Cancel command ends the program; the worker is told to quit and
    // joined when this window goes.
    PauseWorker(kPauseUser);
    QDialog::reject();
}
