/*
 * Lets the user pick the GPS port, baud rate and receiver options, and shows whether data arrives.
 * A menu choice goes to the shared settings, then to the registry, and for a port or baud change a
 * message asks the worker to reopen the port. The worker's replies come back as posted events that
 * only set or clear flags or report a search result; a timer tick then turns the flags into lamps
 * and texts. Open builds the menus and the message receiver before it registers with the worker,
 * and OK is refused while a search or diagnostic flag is set.
 */
#include "gps/ui/GpsSetupDlg.h"

#include <QAction>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTimerEvent>

#include <cstdio>

#include "gps/GpsInterface.h"
#include "gps/GpsMessages.h"
#include "gps/GpsRegistry.h"
#include "platform/SerialPort.h"
#include "platform/Ui.h"
#include "platform/qt/QtMenuBar.h"
#include "platform/qt/QtSurface.h"
#include "platform/qt/QtWindowReceiver.h"
#include "resources/CommandIds.h"
#include "settings/Settings.h"
#include "settings/Startup.h"

namespace {

constexpr int kRedLampBitmap = 183;
constexpr int kGreenLampBitmap = 182;
constexpr int kYellowLampBitmap = 184;
constexpr int kRefreshMs = 1000;
constexpr int kPortCount = 8;

// Indexed by port number minus one: index 5 is kCmdCom1 + 5, which is COM6. COM7 and COM8 have ids
// of their own, so a port's command can't be computed as kCmdCom1 + n - 1 over the whole range.
const int kPortCommands[kPortCount] = {kCmdCom1,     kCmdCom1 + 1, kCmdCom1 + 2, kCmdCom1 + 3,
                                       kCmdCom1 + 4, kCmdCom1 + 5, kCmdCom7,     kCmdCom8};

struct BaudItem {
    int baud;
    int command;
};
// Both the menu and the command lookup run over this table, so a rate added here is shown, checked
// and obeyed without other changes. The last three rates have separate ids and don't continue the
// run from kCmdBaudFirst.
const BaudItem kBaudItems[] = {
    {110, kCmdBaudFirst},         {300, kCmdBaudFirst + 1},    {600, kCmdBaudFirst + 2},
    {1200, kCmdBaudFirst + 3},    {2400, kCmdBaudFirst + 4},   {4800, kCmdBaudFirst + 5},
    {9600, kCmdBaudFirst + 6},    {14400, kCmdBaudFirst + 7},  {19200, kCmdBaudFirst + 8},
    {38400, kCmdBaudFirst + 9},   {56000, kCmdBaudFirst + 10}, {57600, kCmdBaudFirst + 11},
    {115200, kCmdBaud115200},     {128000, kCmdBaud128000},    {256000, kCmdBaud256000},
};

QPixmap LampBitmap(int id)
{
    return QPixmap::fromImage(platform::ReadBitmap(id));
}

// A text area whose tab stops are close enough for "Port\tCOM3" to fit a
// narrow box (a label's default stops are far wider than this window).
class TextPanel : public QWidget {
public:
    TextPanel(QWidget* parent, qreal tabStop, bool framed)
        : QWidget(parent), m_tabStop(tabStop), m_framed(framed)
    {
    }
    void SetText(const std::string& text)
    {
        m_text = QString::fromStdString(text);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (m_framed) {
            p.fillRect(rect(), Qt::white);
            p.setPen(QColor(128, 128, 128));
            // A one-pixel pen draws one pixel beyond the rectangle's width and height. Less one,
            // the frame of the 224 by 150 status panel ends at x 223 and y 149, still inside the
            // widget.
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
        p.setPen(Qt::black);
        QTextOption option(Qt::AlignLeft | Qt::AlignTop);
        option.setTabStopDistance(m_tabStop);
        option.setWrapMode(QTextOption::WordWrap);
        p.drawText(QRectF(rect().adjusted(2, 1, -2, -1)), m_text, option);
    }

private:
    QString m_text;
    qreal m_tabStop;
    bool m_framed;
};

// The label belongs to parent, which deletes it; the caller may ignore the returned pointer.
QLabel* Caption(QWidget* parent, const char* text, int x, int y)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setGeometry(x, y, 100, 20);
    return label;
}

}  // namespace

CGpsSetupDlg::CGpsSetupDlg(const GpsSetupContext& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    setWindowTitle(QStringLiteral("GPS Setup"));
    setFixedSize(240, 320);

    m_redLamp = LampBitmap(kRedLampBitmap);
    m_greenLamp = LampBitmap(kGreenLampBitmap);
    m_yellowLamp = LampBitmap(kYellowLampBitmap);
    // Captions are placed by index while Refresh colours the lamps by LampIndex name, so this
    // order has to follow that enum.
    const char* const captions[kLampCount] = {"Interface", "Data Received", "Locked"};
    for (int i = 0; i < kLampCount; ++i) {
        m_lampLabels[i] = new QLabel(this);
        m_lampLabels[i]->setGeometry(12, 12 + 22 * i, 13, 13);
        // Rows are 22 pixels apart, with lamps at y 12, 34 and 56. The 20-pixel caption starts 3
        // pixels higher than the 13-pixel lamp so that their middles nearly meet.
        Caption(this, captions[i], 32, 9 + 22 * i);
        // Yellow means not known yet; it stays until the first Refresh decides.
        SetLamp(static_cast<LampIndex>(i), Lamp::Yellow);
    }
    m_portPanel = new TextPanel(this, 36, false);
    m_portPanel->setGeometry(136, 4, 100, 64);
    m_statusPanel = new TextPanel(this, 36, true);
    m_statusPanel->setGeometry(8, 76, 224, 150);

    m_autoDetectButton = new QPushButton(QStringLiteral("AutoDetect"), this);
    m_autoDetectButton->setGeometry(8, 234, 108, 52);
    m_diagnosticButton = new QPushButton(QStringLiteral("Diagnostic"), this);
    m_diagnosticButton->setGeometry(124, 234, 108, 52);
    connect(m_autoDetectButton, &QPushButton::clicked, this, [this] { PressAutoDetect(); });
    connect(m_diagnosticButton, &QPushButton::clicked, this, [this] { PressDiagnostic(); });
}

// Defined here, where QtWindowReceiver is a complete type, as destroying the unique_ptr to it
// requires.
CGpsSetupDlg::~CGpsSetupDlg() = default;

// Gives kNoWindow until Open has made the receiver, so a message that carries this handle must be
// posted after that.
platform::WindowHandle CGpsSetupDlg::Handle() const
{
    return m_receiver ? m_receiver->Handle() : platform::kNoWindow;
}

// The result is what done was given: kOk from PressOk, kFailed from FailMissingKey.
int CGpsSetupDlg::Run()
{
    Open();
    return exec();
}

// Fills the window once without registering with the worker or starting a timer. dataSeen stands
// in for an RMC notice, and the Refresh that follows uses it up.
void CGpsSetupDlg::ShowStill(bool dataSeen)
{
    BuildMenus();
    m_dataSinceTick = dataSeen;
    Refresh();
}

void CGpsSetupDlg::Open()
{
    BuildMenus();

    m_receiver = std::make_unique<platform::QtWindowReceiver>(this, m_context.windows);
    // Without the worker's answer a requested search could never end, and
    // the window could never be left.
    if (!PostToWorker(TM_REGISTER, Handle(), m_autoDetecting ? 1 : 0)) {
        m_autoDetecting = false;
        ReportPostFailure();
    }
    // Without a timer the window still opens, but nothing calls Refresh afterwards. The id 0 also
    // tells the closing paths that there is nothing to kill.
    m_timer = startTimer(kRefreshMs);
    if (m_timer == 0)
        m_context.ui.ShowMessage(kAppCaption, "Timer Error", platform::MessageIcon::Exclamation);
    // The port text is shown at once instead of waiting a second for the first tick.
    ComposePortText();
    ShowTexts();
    m_autoDetectButton->setFocus();
}

void CGpsSetupDlg::BuildMenus()
{
    m_hMenuBar = new platform::QtMenuBar(this);
    QMenu* port = m_hMenuBar->AddMenu(QStringLiteral("&Port"));
    for (int n = 1; n <= kPortCount; ++n)
        m_portItems[n - 1] = m_hMenuBar->AddItem(port, QStringLiteral("COM%1").arg(n), kPortCommands[n - 1], true);
    // Whether a device is there can change at any time (a receiver plugged in).
    connect(port, &QMenu::aboutToShow, this, [this] { ShowPortPaths(); });
    // Also filled in now, so the items have their paths before the menu is first opened.
    ShowPortPaths();
    QMenu* baud = m_hMenuBar->AddMenu(QStringLiteral("&Baud"));
    for (const BaudItem& item : kBaudItems)
        m_hMenuBar->AddItem(baud, QString::number(item.baud), item.command, true);
    QMenu* receiver = m_hMenuBar->AddMenu(QStringLiteral("&Receiver"));
    m_hMenuBar->AddItem(receiver, QStringLiteral("Switches Off"), kCmdSwitchesOff, true);
    receiver->addSeparator();
    m_hMenuBar->AddItem(receiver, QStringLiteral("All Systems"), kCmdAllSystems, true);
    m_hMenuBar->AddItem(receiver, QStringLiteral("GPS Only"), kCmdGpsOnly, true);
    m_hMenuBar->AddOk([this] { PressOk(); });
    m_hMenuBar->SetCommandHandler([this](int command) { OnCommand(command); });
    m_hMenuBar->show();
    // The check marks come last because they look items up by command, and those must have been
    // added by then.
    CheckPort(m_context.settings.m_port);
    CheckBaud(m_context.settings.m_baud);
    m_hMenuBar->Item(kCmdSwitchesOff)->setChecked(!m_context.settings.m_txOn);
    CheckTalkers(m_context.settings.m_allSystems);
}

void CGpsSetupDlg::CheckTalkers(bool allSystems)
{
    m_hMenuBar->Item(kCmdAllSystems)->setChecked(allSystems);
    m_hMenuBar->Item(kCmdGpsOnly)->setChecked(!allSystems);
}

void CGpsSetupDlg::ShowPortPaths()
{
    // Without a port table the items keep their plain "COM1" to "COM8" names.
    if (m_context.ports == nullptr)
        return;
    for (int n = 1; n <= kPortCount; ++n) {
        const QString path = QString::fromStdString(m_context.ports->DevicePath(n));
        if (path.isEmpty())
            continue;
        // Long names such as /dev/serial/by-id/... keep their two ends.
        const QString shown = QFontMetrics(m_portItems[n - 1]->font()).elidedText(path, Qt::ElideMiddle, 130);
        // For a symbolic link this tests the target, so a link left behind by an unplugged device
        // counts as absent.
        const QString state = QFileInfo::exists(path) ? QString() : QStringLiteral(" (absent)");
        // The path and state go in through one arg call: in a chain, a path that itself held "%3"
        // would have the state put inside it. The tab moves the path into the menu's right-hand
        // column.
        m_portItems[n - 1]->setText(QStringLiteral("COM%1\t%2%3").arg(n).arg(shown, state));
        m_portItems[n - 1]->setToolTip(path);
    }
}

// Exactly one item ends up checked, or none when port lies outside 1 to 8.
void CGpsSetupDlg::CheckPort(int port)
{
    for (int n = 1; n <= kPortCount; ++n)
        m_portItems[n - 1]->setChecked(n == port);
}

// A rate that isn't in the table, such as one read from elsewhere, leaves every item unchecked.
void CGpsSetupDlg::CheckBaud(int baud)
{
    for (const BaudItem& item : kBaudItems)
        m_hMenuBar->Item(item.command)->setChecked(item.baud == baud);
}

// The ids of ports, rates and receiver items must all differ, since the first match wins. An
// unknown command does nothing.
void CGpsSetupDlg::OnCommand(int command)
{
    for (int n = 1; n <= kPortCount; ++n) {
        if (command == kPortCommands[n - 1]) {
            ChoosePort(n);
            return;
        }
    }
    for (const BaudItem& item : kBaudItems) {
        if (command == item.command) {
            ChooseBaud(item.baud);
            return;
        }
    }
    if (command == kCmdSwitchesOff)
        ToggleTx();
    if (command == kCmdAllSystems || command == kCmdGpsOnly)
        ChooseTalkers(command == kCmdAllSystems);
}

void CGpsSetupDlg::ChoosePort(int port)
{
    CheckPort(port);
    // The reopen message carries no port number, so the new one has to be in the settings before
    // the post. If the post fails, the choice stays stored and the user is only told.
    m_context.settings.m_port = port;
    if (!WritePortValue(m_context.registry, port)) {
        FailMissingKey();
        return;
    }
    if (!PostToWorker(TM_REOPEN_PORT, 0, 0))
        ReportPostFailure();
}

void CGpsSetupDlg::ChooseBaud(int baud)
{
    CheckBaud(baud);
    m_context.settings.m_baud = baud;
    if (!WriteBaudValue(m_context.registry, baud)) {
        FailMissingKey();
        return;
    }
    if (!PostToWorker(TM_REOPEN_PORT, 0, 0))
        ReportPostFailure();
}

void CGpsSetupDlg::ToggleTx()
{
    // Applies at the next port open; nothing is posted.
    const bool txOn = !m_context.settings.m_txOn;
    // The menu item states the opposite of the setting: when m_txOn goes from true to false,
    // "Switches Off" becomes checked.
    m_context.settings.m_txOn = txOn;
    m_hMenuBar->Item(kCmdSwitchesOff)->setChecked(!txOn);
    if (!WriteTxValue(m_context.registry, txOn))
        FailMissingKey();
}

void CGpsSetupDlg::ChooseTalkers(bool allSystems)
{
    // The parser follows the setting from its next sentence on, and empties
    // the satellite table when the mode changes; the port stays as it is.
    CheckTalkers(allSystems);
    m_context.settings.m_allSystems = allSystems;
    if (!WriteTalkersValue(m_context.registry, allSystems))
        FailMissingKey();
}

void CGpsSetupDlg::PressAutoDetect()
{
    // Only a search the worker has been told of can end with its answer.
    if (PostToWorker(TM_AUTODETECT, 0, 0))
        m_autoDetecting = true;
    else
        ReportPostFailure();
}

void CGpsSetupDlg::PressDiagnostic()
{
    // The handle tells the worker where to report. The flag can follow the post because Qt handles
    // the answer on this thread, after this click has returned.
    if (PostToWorker(TM_DIAG_START, Handle(), 0))
        m_diagnosing = true;
    else
        ReportPostFailure();
}

void CGpsSetupDlg::PressOk()
{
    // With both activities running, only the diagnostic message is shown; the search is reported
    // at the next press.
    if (m_diagnosing) {
        m_context.ui.ShowMessage(kAppCaption, "Diagnostic in progress...", platform::MessageIcon::Exclamation);
        return;
    }
    if (m_autoDetecting) {
        m_context.ui.ShowMessage(kAppCaption, "Auto Detect in progress...", platform::MessageIcon::Exclamation);
        return;
    }
    // The worker then holds its replies and stops the RMC notices.
    if (!PostToWorker(TM_REGISTER, platform::kNoWindow, 0))
        ReportPostFailure();
    if (m_timer != 0)
        killTimer(m_timer);
    // Zero marks the timer as gone, so it isn't killed a second time.
    m_timer = 0;
    done(kOk);
}

bool CGpsSetupDlg::event(QEvent* e)
{
    // The type has to be checked before the cast below. Other events, timer ticks among them, must
    // reach QDialog::event or they would never get to their handlers.
    if (e->type() != platform::PostedMessageEvent::EventType())
        return QDialog::event(e);
    const platform::Message& message = static_cast<platform::PostedMessageEvent*>(e)->message();
    switch (message.id) {
    case WM_GPS_RMC_SEEN:
        m_dataSeen = true;
        // Refresh clears this flag at every tick, while m_dataSeen stays set.
        m_dataSinceTick = true;
        break;
    case WM_GPS_DIAG_DONE: m_diagnosing = false; break;
    case WM_GPS_FOUND: OnGpsFound(); break;
    case WM_GPS_FAIL: OnGpsFail(); break;
    default: break;
    }
    return true;
}

void CGpsSetupDlg::OnGpsFound()
{
    // The worker set the port and baud rate it found before posting this.
    const int port = m_context.settings.m_port;
    const int baud = m_context.settings.m_baud;
    char text[96];
    std::snprintf(text, sizeof text, "GPS data recieved\nCOM%d, Baud %d.", port, baud);
    m_context.ui.ShowMessage(kAppCaption, text, platform::MessageIcon::Information);
    // If the port can't be written, the baud rate isn't tried. No reopen is posted here, unlike
    // after a menu choice.
    if (!WritePortValue(m_context.registry, port) || !WriteBaudValue(m_context.registry, baud)) {
        FailMissingKey();
        return;
    }
    CheckPort(port);
    CheckBaud(baud);
    m_dataSeen = true;
    m_autoDetecting = false;
}

void CGpsSetupDlg::OnGpsFail()
{
    m_context.ui.ShowMessage(kAppCaption, "Unable to Auto-detect GPS.\n\nManual selection of GPS setup may be possible.",
                             platform::MessageIcon::Exclamation);
    // OK is accepted again from here on, and the next Refresh replaces the dots with the port and
    // baud rate.
    m_autoDetecting = false;
}

void CGpsSetupDlg::timerEvent(QTimerEvent* e)
{
    // Ids are compared because the base class may run timers of its own.
    if (e->timerId() == m_timer)
        Refresh();
    else
        QDialog::timerEvent(e);
}

void CGpsSetupDlg::Refresh()
{
    const CGpsInterface& gps = m_context.gps;
    // Only the low 24 bits count: 0x01000000 still gives green, 0x00000001 gives red.
    SetLamp(kInterface, (gps.GetInterfaceStatus() & 0x00FFFFFFu) == 0 ? Lamp::Green : Lamp::Red);

    char text[256];
    if (m_dataSinceTick) {
        SetLamp(kData, Lamp::Green);
        char time[9];
        char date[9];
        gps.GetTimeText(time);
        gps.GetDateText(date);
        int inView = 0;
        if (gps.GetLinkState(inView)) {
            SetLamp(kLocked, Lamp::Green);
            char lat[12];
            // Sized for the fixed "DDD MM.MMMMH" shape: 12 characters and the terminator. Latitude
            // has one degree digit less, hence 12 bytes.
            char lon[13];
            gps.GetLatText(lat);
            gps.GetLonText(lon);
            std::snprintf(text, sizeof text, " GPS Tracking.\n\n %s\n %s\n\n %s\n %s\n", time, date, lat, lon);
        } else {
            SetLamp(kLocked, Lamp::Red);
            std::snprintf(text, sizeof text,
                          " GPS Data Received.\n\n %s\n %s\n\n %d Statellites in view.\n GPS not Locked.\n", time,
                          date, inView);
        }
        m_statusText = text;
    } else {
        SetLamp(kData, Lamp::Red);
        m_statusText = "\n No GPS data being received.\n";
    }
    if (m_diagnosing)
        m_statusText += "\n Diagnostic in progress.";
    if (m_autoDetecting)
        m_statusText += "\n Auto Detect in progress.";
    ComposePortText();
    ShowTexts();
    // Cleared last, so the next tick shows green only if another RMC notice arrives before it.
    m_dataSinceTick = false;
}

void CGpsSetupDlg::ComposePortText()
{
    if (m_autoDetecting) {
        m_portText = ".....";
        return;
    }
    char text[64];
    // The settings are atomics, which can't be passed through a variadic call; load gives the
    // plain int that %d needs.
    std::snprintf(text, sizeof text, "\nPort\tCOM%d \nBaud\t%d", m_context.settings.m_port.load(),
                  m_context.settings.m_baud.load());
    m_portText = text;
}

void CGpsSetupDlg::ShowTexts()
{
    // The cast holds because the constructor makes both panels as TextPanel; a panel of another
    // class would break it.
    static_cast<TextPanel*>(m_statusPanel)->SetText(m_statusText);
    static_cast<TextPanel*>(m_portPanel)->SetText(m_portText);
}

void CGpsSetupDlg::SetLamp(LampIndex which, Lamp colour)
{
    m_lamps[which] = colour;
    const QPixmap& bitmap = colour == Lamp::Green ? m_greenLamp : colour == Lamp::Red ? m_redLamp : m_yellowLamp;
    m_lampLabels[which]->setPixmap(bitmap);
}

bool CGpsSetupDlg::PostToWorker(unsigned id, platform::WParam wParam, platform::LParam lParam)
{
    // A worker that isn't there and a post that fails both give false, so callers treat them
    // alike.
    return m_pGpsThread != nullptr && m_pGpsThread->Post(id, wParam, lParam);
}

void CGpsSetupDlg::ReportPostFailure()
{
    m_context.ui.ShowMessage(kAppCaption, "Error Posting Message", platform::MessageIcon::Exclamation);
}

// Ends the dialog, so callers return right after it or have nothing left to do.
void CGpsSetupDlg::FailMissingKey()
{
    m_context.ui.ShowMessage(kFailureCaption, kMissingKeyText, platform::MessageIcon::Error);
    if (m_timer != 0)
        killTimer(m_timer);
    m_timer = 0;
    done(kFailed);
}
