/*
 * Shows the start window with its Main Screens and Exit buttons and tells the GPS thread which
 * window to report to. Run calls Open, which checks the registry key, prepares the texts, stores
 * port and baud, builds the menu and registers a receiver handle; the modal loop starts only if
 * that succeeds. GPS reports return as posted messages through event and either clear
 * m_gpsNotFound or bring up a failure box. That flag decides both the button's colour and whether
 * the main screens may be entered. Both buttons post kNoWindow in place of the handle before
 * closing with their own result code.
 */
#include "app/ui/HomeDlg.h"

#include <QMenu>
#include <QToolButton>
#include <QPainter>
#include <QPushButton>

#include <cstdio>

#include "app/Settings.h"
#include "app/Startup.h"
#include "gps/GpsMessages.h"
#include "navigation/ui/TrakDlg.h"
#include "platform/Registry.h"
#include "platform/Ui.h"
#include "platform/qt/QtSurface.h"
#include "resources/CommandIds.h"

namespace {

constexpr int kHomePicture = 172;
const char* const kNotice = "Kelmora";

QString ButtonStyle(const QColor& colour)
{
    return QStringLiteral("QPushButton { background-color: %1; color: black; font: bold 13px; border: 2px outset grey; }")
        .arg(colour.name());
}

}  // namespace

CHomeDlg::CHomeDlg(const HomeContext& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    platform::LoadBitmapResources();
    m_picture = QImage(QStringLiteral(":/bitmaps/%1.png").arg(kHomePicture));
    setWindowTitle(QStringLiteral("Dravona"));
    setFixedSize(240, 320);

    m_mainButton = new QPushButton(QStringLiteral("Main Screens"), this);
    // Both buttons are 105 wide: this one ends at 117, 6 short of the next at 123, which ends at
    // 228 and leaves the same margin of 12 on the right.
    m_mainButton->setGeometry(12, 193, 105, 66);
    m_mainButton->setDefault(true);
    m_exitButton = new QPushButton(QStringLiteral("Exit"), this);
    m_exitButton->setGeometry(123, 193, 105, 66);
    m_exitButton->setStyleSheet(ButtonStyle(QColor(255, 0, 0)));
    connect(m_mainButton, &QPushButton::clicked, this, [this] { PressMainScreens(); });
    connect(m_exitButton, &QPushButton::clicked, this, [this] { PressExit(); });
    ShowButtonColour();
}

CHomeDlg::~CHomeDlg() = default;

// Gives kFailed without entering the modal loop when Open refuses, otherwise the code the window
// was closed with.
int CHomeDlg::Run()
{
    if (!Open())
        return kFailed;
    return exec();
}

// False means the window must not be run, and the person has already been told. A registration the
// GPS thread does not take is only reported, and the window still opens. Call it once per window,
// since each call builds another menu bar.
bool CHomeDlg::Open()
{
    platform::Registry& registry = m_context.registry;
    if (!registry.KeyExists(platform::RegistryRoot::CurrentUser, kUserKey)) {
        m_context.ui.ShowMessage(kFailureCaption, kMissingKeyText, platform::MessageIcon::Error);
        return false;
    }
    // A missing value becomes an empty text and a long one is cut to 8 characters, so "1.2.3-beta"
    // would show as "1.2.3-be".
    const std::string version =
        registry.QueryText(platform::RegistryRoot::CurrentUser, kUserKey, "Version").value_or("").substr(0, 8);
    const std::string date =
        registry.QueryText(platform::RegistryRoot::CurrentUser, kUserKey, "Date").value_or("").substr(0, 8);
    m_versionText = "Version " + version;
    m_releaseText = "Release " + date;

    char port[16];
    std::snprintf(port, sizeof port, "COM%d", m_context.settings.m_port.load());
    // The baud is written only if the port was, and either failure keeps the window from opening.
    const bool written =
        registry.SetText(platform::RegistryRoot::CurrentUser, kUserKey, "Port", port) &&
        registry.SetNumber(platform::RegistryRoot::CurrentUser, kUserKey, "Baud",
                           static_cast<std::uint32_t>(m_context.settings.m_baud.load()));
    if (!written) {
        m_context.ui.ShowMessage(kFailureCaption, kMissingKeyText, platform::MessageIcon::Error);
        return false;
    }

    // The Configuration menu on a blue bar along the bottom. Its windows are
    // not part of this program yet, so their items show but cannot be chosen.
    m_menuBar = new QWidget(this);
    m_menuBar->setGeometry(0, 294, 240, 26);
    m_menuBar->setStyleSheet(QStringLiteral("background-color: rgb(0,0,255);"));
    auto* configurationButton = new QToolButton(m_menuBar);
    configurationButton->setText(QStringLiteral("Configuration"));
    configurationButton->setStyleSheet(QStringLiteral("color: white; border: none; padding: 2px 6px;"));
    configurationButton->setPopupMode(QToolButton::InstantPopup);
    configurationButton->setGeometry(0, 0, 110, 26);
    auto* configuration = new QMenu(configurationButton);
    configuration->setStyleSheet(QStringLiteral("background-color: white; color: black;"));
    const struct {
        const char* text;
        int command;
    } kItems[] = {{"Colours", kCmdColours}, {"Car Set Up", kCmdCarSetUp}, {"Trak", kCmdTrak},
                  {"GPS", kCmdGps},         {"Display", kCmdDisplay}};
    for (const auto& item : kItems) {
        QAction* action = configuration->addAction(QString::fromUtf8(item.text));
        action->setData(item.command);
        action->setEnabled(false);
    }
    // Trak alone is switched back on, and only when there is a navigation context. The context is
    // dereferenced when the item is chosen, so it has to outlive this window.
    for (QAction* action : configuration->actions())
        if (action->data().toInt() == kCmdTrak && m_context.navigation != nullptr) {
            action->setEnabled(true);
            connect(action, &QAction::triggered, this, [this] {
                CTrakDlg trak(*m_context.navigation, this);
                trak.exec();
            });
        }
    configurationButton->setMenu(configuration);
    m_menuBar->show();

    // After a pause by the user the main screens can be entered at once, without waiting for
    // another WM_GPS_FOUND.
    if (m_reason == kPauseUser)
        m_gpsNotFound = false;
    ShowButtonColour();

    m_receiver = std::make_unique<platform::QtWindowReceiver>(this, m_context.windows);
    if (!PostRegister(m_receiver->Handle()))
        m_context.ui.ShowMessage(kAppCaption, "Error Posting Message", platform::MessageIcon::Exclamation);
    return true;
}

// False both when there is no GPS thread and when the thread does not take the message; callers
// show the same error for either.
bool CHomeDlg::PostRegister(platform::WindowHandle window)
{
    return m_pGpsThread != nullptr && m_pGpsThread->Post(TM_REGISTER, window, 0);
}

// Takes every posted platform message as handled, including ids it does not know; all other events
// go on to QDialog.
bool CHomeDlg::event(QEvent* e)
{
    if (e->type() != platform::PostedMessageEvent::EventType())
        return QDialog::event(e);
    const platform::Message& message = static_cast<platform::PostedMessageEvent*>(e)->message();
    if (message.id == WM_GPS_FOUND)
        OnGpsFound();
    else if (message.id == WM_GPS_FAIL)
        OnGpsFail();
    return true;
}

void CHomeDlg::OnGpsFound()
{
    // Cleared before PressMainScreens below, which turns back while the flag is set.
    m_gpsNotFound = false;
    ShowButtonColour();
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
    // The auto-detect search runs from the GPS Setup window, which this
    // program does not have yet; the answer is taken and nothing follows.
    m_context.ui.ShowMessage(kAppCaption, text, platform::MessageIcon::Exclamation, platform::MessageButtons::OkCancel);
}

// Dark green while GPS is still being waited for, bright green once the button will work.
void CHomeDlg::ShowButtonColour()
{
    m_mainButton->setStyleSheet(ButtonStyle(m_gpsNotFound ? QColor(0, 160, 0) : QColor(0, 255, 0)));
}

// Refuses until GPS is found. After that a failed post is reported but does not keep the window
// open.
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

void CHomeDlg::PressExit()
{
    if (!PostRegister(platform::kNoWindow))
        m_context.ui.ShowMessage(kAppCaption, "Error Posting Message", platform::MessageIcon::Exclamation);
    done(kExit);
}

void CHomeDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(192, 192, 192));
    p.drawImage(0, 0, m_picture);
    p.setFont(platform::QtSurface::FontForPoints(11));
    p.setPen(Qt::black);
    // The boxes are only 40 wide, so without TextDontClip a text such as "Version " and 8 more
    // characters would lose both ends; this way it spills evenly around x = 120.
    const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip;
    p.drawText(QRect(100, 85, 40, 14), flags, QString::fromStdString(m_versionText));
    p.drawText(QRect(100, 100, 40, 14), flags, QString::fromStdString(m_releaseText));
    p.drawText(QRect(100, 115, 40, 14), flags, QString::fromUtf8(kNotice));
}
