#include "home/ui/HomeDlg.h"

#include <QMenu>
#include <QPalette>
#include <QPaintEvent>
#include <QToolButton>
#include <QPainter>
#include <QPushButton>

#include <cstdio>

#include "gps/GpsInterface.h"
#include "gps/GpsMessages.h"
#include "gps/GpsRegistry.h"
#include "home/ui/HomeButton.h"
#include "platform/Registry.h"
#include "platform/StartTrace.h"
#include "platform/Ui.h"
#include "platform/qt/ModalWindows.h"
#include "platform/qt/QtSurface.h"
#include "resources/CommandIds.h"
#include "settings/Settings.h"
#include "settings/Startup.h"

namespace {

constexpr int kHomePicture = 172;
const char* const kNotice = "Kelmora";
const char* const kPortNotSavedText = "Unable to save the GPS port and baud rate in the registry.";

}  // namespace

CHomeDlg::CHomeDlg(const HomeContext& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    m_picture = platform::ReadBitmap(kHomePicture);
    setWindowTitle(QStringLiteral("Dravona"));
    setFixedSize(240, 320);

    m_mainButton = new CHomeButton(QStringLiteral("Main Screens"), QColor(0, 160, 0), this);
    m_mainButton->setGeometry(12, 193, 105, 66);
    m_mainButton->setDefault(true);
    m_exitButton = new CHomeButton(QStringLiteral("Exit"), QColor(255, 0, 0), this);
    m_exitButton->setGeometry(123, 193, 105, 66);
    connect(m_mainButton, &QPushButton::clicked, this, [this] { PressMainScreens(); });
    connect(m_exitButton, &QPushButton::clicked, this, [this] { PressExit(); });
    ShowButtonColour();
    platform::TraceMark("home screen made");
}

CHomeDlg::~CHomeDlg() = default;

int CHomeDlg::Run()
{
    if (!Open())
        return kFailed;
    // Told to end while a box of the opening was up: the modal run would
    // start after the answer and wait for ever.
    if (m_exitPressed)
        return kExit;
    platform::TraceMark("home screen opened");
    return exec();
}

bool CHomeDlg::Open()
{
    platform::Registry& registry = m_context.registry;
    if (!registry.KeyExists(platform::RegistryRoot::CurrentUser, kUserKey)) {
        m_context.ui.ShowMessage(kFailureCaption, kMissingKeyText, platform::MessageIcon::Error);
        return false;
    }
    const std::string version =
        registry.QueryText(platform::RegistryRoot::CurrentUser, kUserKey, "Version").value_or("").substr(0, 8);
    const std::string date =
        registry.QueryText(platform::RegistryRoot::CurrentUser, kUserKey, "Date").value_or("").substr(0, 8);
    m_versionText = "Version " + version;
    m_releaseText = "Release " + date;

    WritePortAndBaud();

    // The Configuration menu on a blue bar along the bottom. Items whose
    // windows are not part of this program yet show but cannot be chosen.
    m_menuBar = new QWidget(this);
    m_menuBar->setGeometry(0, 294, 240, 26);
    QPalette blue = m_menuBar->palette();
    blue.setColor(QPalette::Window, QColor(0, 0, 255));
    m_menuBar->setPalette(blue);
    m_menuBar->setAutoFillBackground(true);
    auto* configurationButton = new CHomeBarButton(m_menuBar);
    configurationButton->setText(QStringLiteral("Configuration"));
    configurationButton->setPopupMode(QToolButton::InstantPopup);
    configurationButton->setGeometry(0, 0, 110, 26);
    auto* configuration = new QMenu(configurationButton);
    QPalette white = configuration->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    white.setColor(QPalette::Text, Qt::black);
    white.setColor(QPalette::ButtonText, Qt::black);
    configuration->setPalette(white);
    const struct {
        const char* text;
        int command;
    } kItems[] = {{"Colours", kCmdColours}, {"Car Set Up", kCmdCarSetUp}, {"Trak", kCmdTrak},
                  {"Trips", kCmdTrips},     {"GPS", kCmdGps},             {"Display", kCmdDisplay}};
    for (const auto& item : kItems) {
        QAction* action = configuration->addAction(QString::fromUtf8(item.text));
        action->setData(item.command);
        action->setEnabled(OpensWindow(item.command));
    }
    connect(configuration, &QMenu::triggered, this,
            [this](QAction* action) { OpenConfigurationWindow(action->data().toInt()); });
    configurationButton->setMenu(configuration);
    m_menuBar->show();

    if (m_reason == kPauseUser)
        m_gpsNotFound = false;
    ShowButtonColour();

    m_receiver = std::make_unique<platform::QtWindowReceiver>(this, m_context.windows);
    if (!PostRegister(m_receiver->Handle()))
        m_context.ui.ShowMessage(kAppCaption, "Error Posting Message", platform::MessageIcon::Exclamation);
    return true;
}

void CHomeDlg::WritePortAndBaud()
{
    if (!m_context.keepPortInRegistry)
        return;
    const bool written = WritePortValue(m_context.registry, m_context.settings.m_port) &&
                         WriteBaudValue(m_context.registry, m_context.settings.m_baud);
    // The key is there (checked on opening), so this is a write that failed,
    // a read-only or full disk: the receiver still works for this run.
    if (!written)
        m_context.ui.ShowMessage(kAppCaption, kPortNotSavedText, platform::MessageIcon::Exclamation);
}

bool CHomeDlg::PostRegister(platform::WindowHandle window)
{
    return m_pGpsThread != nullptr && m_pGpsThread->Post(TM_REGISTER, window, 0);
}

bool CHomeDlg::event(QEvent* e)
{
    if (e->type() != platform::PostedMessageEvent::EventType())
        return QDialog::event(e);
    const platform::Message& message = static_cast<platform::PostedMessageEvent*>(e)->message();
    if (message.id == WM_GPS_FOUND)
        OnGpsFound(message.wParam);
    else if (message.id == WM_GPS_FAIL)
        OnGpsFail();
    else if (message.id == WM_GPS_RMC_SEEN)
        OnReceiverHeard();
    return true;
}

void CHomeDlg::OnGpsFound(platform::WParam code)
{
    platform::TraceMark("home screen: receiver found");
    // Code 1: the search found the receiver and the settings now name it;
    // kept, so the next start opens it at once.
    if (code == 1)
        WritePortAndBaud();
    m_gpsNotFound = false;
    ShowButtonColour();
    // The receiver came while "Unable to find GPS data" waited (the worker
    // keeps trying the port): the box has nothing left to say.
    if (m_failShowing)
        platform::CloseModalWindowsAbove(this);
    if (m_enterOnFound)
        PressMainScreens();
}

void CHomeDlg::OnGpsFail()
{
    char text[256];
    std::snprintf(text, sizeof text,
                  "Unable to find GPS data\nCOM%d, Baud %d.\n\nPlease ensure Bluetooth is bound and running.\n\n"
                  "Press OK to Auto-detect GPS.",
                  m_context.settings.m_port.load(), m_context.settings.m_baud.load());
    m_failShowing = true;
    const platform::MessageResult answer = m_context.ui.ShowMessage(
        kAppCaption, text, platform::MessageIcon::Exclamation, platform::MessageButtons::OkCancel);
    m_failShowing = false;
    // The screen may have been left while the box was up (a receiver heard,
    // the program told to end), or the receiver came and closed the box.
    if (answer == platform::MessageResult::Ok && isVisible() && m_gpsNotFound)
        StartAutoDetect();
}

// Data is flowing again after a loss (or arrived after a failed test): the
// main screens are open again.
void CHomeDlg::OnReceiverHeard()
{
    if (m_gpsNotFound)
        OnGpsFound(0);
}

void CHomeDlg::StartAutoDetect()
{
    CSettings& s = m_context.settings;
    // A fresh install names no port and no rate; the search then starts at
    // the first port and the first rate of its list, and still covers them all.
    if (s.m_port < 1 || s.m_port > 8)
        s.m_port = 1;
    if (!CGpsInterface::IsAutoDetectBaud(s.m_baud))
        s.m_baud = 4800;
    // The GPS Setup window runs the search where the driver can watch it; a
    // home screen without one runs it directly.
    if (m_context.gps != nullptr) {
        OpenGpsSetup(true);
        return;
    }
    if (m_pGpsThread == nullptr || !m_pGpsThread->Post(TM_AUTODETECT, 0, 0))
        m_context.ui.ShowMessage(kAppCaption, "Error Posting Message", platform::MessageIcon::Exclamation);
}

void CHomeDlg::ShowButtonColour()
{
    m_mainButton->SetColour(m_gpsNotFound ? QColor(0, 160, 0) : QColor(0, 255, 0));
}

void CHomeDlg::PressMainScreens()
{
    if (m_gpsNotFound) {
        m_context.ui.ShowMessage(kAppCaption, "GPS not found yet.", platform::MessageIcon::Exclamation);
        return;
    }
    if (!PostRegister(platform::kNoWindow))
        m_context.ui.ShowMessage(kAppCaption, "Error Posting Message", platform::MessageIcon::Exclamation);
    done(kMainScreens);
}

// Escape and the window's close button are the screen's Cancel, which is
// "Main Screens" with its check; only "Exit" ends the program.
void CHomeDlg::reject()
{
    PressMainScreens();
}

void CHomeDlg::PressExit()
{
    m_exitPressed = true;
    if (!PostRegister(platform::kNoWindow))
        m_context.ui.ShowMessage(kAppCaption, "Error Posting Message", platform::MessageIcon::Exclamation);
    done(kExit);
}

void CHomeDlg::paintEvent(QPaintEvent* e)
{
    static bool s_traced = false;
    platform::TraceOnce(s_traced, "home screen's first paint");
    QPainter p(this);
    // One rectangle of the region at a time: filled and copied under a region
    // of several rectangles, the picture would be blended span by span on
    // pooled threads, which Qt starts for it and keeps.
    for (const QRect& r : e->region()) {
        p.setClipRect(r);
        p.fillRect(r, QColor(192, 192, 192));
        p.drawImage(0, 0, m_picture);
    }
    p.setClipping(false);
    p.setFont(platform::QtSurface::FontForPoints(11));
    p.setPen(Qt::black);
    const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip;
    p.drawText(QRect(100, 85, 40, 14), flags, QString::fromStdString(m_versionText));
    p.drawText(QRect(100, 100, 40, 14), flags, QString::fromStdString(m_releaseText));
    p.drawText(QRect(100, 115, 40, 14), flags, QString::fromUtf8(kNotice));
}
