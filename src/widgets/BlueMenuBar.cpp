/*
 * Builds a window's bottom bar of menus and buttons and ties their commands to handlers. Each
 * command is a QAction carrying its number as data; Command finds it by that number, and
 * OnCommands connects its triggered signal. The actions must therefore be added before OnCommands
 * is called. The layout keeps a stretch between the left-hand items and OK, so AddOk comes after
 * the other items.
 */
#include "widgets/BlueMenuBar.h"
#include "resources/CommandIds.h"

#include <QAction>
#include <QDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QPixmap>
#include <QShortcut>
#include <QToolButton>

#include "platform/qt/QtSurface.h"

namespace {

constexpr int kImageSize = 16;

}  // namespace

void RunCommand(const WindowCommands& commands, int command)
{
    // When a number occurs twice, the first row wins.
    for (const WindowCommand& row : commands)
        if (row.command == command) {
            row.run();
            return;
        }
}

CBlueMenuBar::CBlueMenuBar(QDialog* window) : QWidget(window), m_window(window)
{
    setObjectName(QStringLiteral("menuBar"));
    // Without this attribute Qt may not paint a style sheet background on a QWidget subclass.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral(
        "#menuBar { background-color: rgb(0,0,255); }"
        "QToolButton { color: white; background: transparent; border: none; padding: 0px 6px; }"
        "QToolButton:pressed, QToolButton:focus { background-color: rgb(0,0,160); }"
        "QToolButton::menu-indicator { image: none; }"));
    // The place is worked out once, so the window needs its final size beforehand: in one 320 high
    // the bar starts at 292.
    setGeometry(0, window->height() - kHeight, window->width(), kHeight);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addStretch(1);
}

QToolButton* CBlueMenuBar::NewButton()
{
    auto* button = new QToolButton(this);
    button->setMinimumSize(kHeight, kHeight);
    button->setFixedHeight(kHeight);
    // Until AddOk runs, the last layout item is the stretch, and inserting at its index keeps the
    // button to its left. With one button and the stretch the count is 2, so the next goes to
    // index 1.
    m_layout->insertWidget(m_layout->count() - 1, button);
    return button;
}

QMenu* CBlueMenuBar::AddMenu(const QString& text, const QKeySequence& opener)
{
    QToolButton* button = NewButton();
    button->setText(text);
    button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(button);
    menu->setStyleSheet(QStringLiteral("QMenu { background-color: white; color: black; }"
                                       "QMenu::item { padding: 5px 8px 5px 18px; }"
                                       "QMenu::item:selected { background-color: rgb(0,0,160); color: white; }"));
    button->setMenu(menu);
    // The shortcut belongs to the window, so the key is not tied to focus on the bar.
    auto* shortcut = new QShortcut(opener, m_window);
    connect(shortcut, &QShortcut::activated, button, &QToolButton::showMenu);
    return menu;
}

QAction* CBlueMenuBar::AddItem(QMenu* menu, const QString& text, int command, const QKeySequence& key)
{
    QAction* action = menu->addAction(text);
    action->setData(command);
    if (!key.isEmpty()) {
        action->setShortcut(key);
        // An action known only to its menu would not be a window action; adding it here lets the
        // key work while the menu is closed.
        m_window->addAction(action);
    }
    return action;
}

QAction* CBlueMenuBar::AddButton(int strip, int image, const QString& tip, int command, const QKeySequence& key)
{
    const QPixmap pictures = QPixmap::fromImage(platform::ReadBitmap(strip));
    // The pictures lie side by side in the strip: image 2 starts at x = 32. The action is a child
    // of the window, not of the bar, which is why Command has to look in two places.
    auto* action = new QAction(QIcon(pictures.copy(image * kImageSize, 0, kImageSize, kImageSize)), tip, m_window);
    action->setData(command);
    action->setShortcut(key);
    m_window->addAction(action);
    QToolButton* button = NewButton();
    button->setDefaultAction(action);
    button->setIconSize(QSize(kImageSize, kImageSize));
    button->setStyleSheet(QStringLiteral("QToolButton { background-color: rgb(192,192,192); margin: 3px 2px; }"
                                         "QToolButton:pressed, QToolButton:focus { background-color: white; }"));
    return action;
}

void CBlueMenuBar::AddSeparator()
{
    auto* gap = new QWidget(this);
    gap->setFixedWidth(6);
    m_layout->insertWidget(m_layout->count() - 1, gap);
}

void CBlueMenuBar::AddOk()
{
    auto* ok = new QToolButton(this);
    ok->setText(QStringLiteral("OK"));
    ok->setFixedHeight(kHeight);
    ok->setMinimumWidth(36);
    m_layout->addWidget(ok);
    connect(ok, &QToolButton::clicked, m_window, &QDialog::accept);
}

QAction* CBlueMenuBar::Command(int command) const
{
    // Menu items are found here, since their menus descend from the bar; picture buttons are found
    // among the window's actions below. An action without data reads as 0, so 0 cannot serve as a
    // command number.
    for (QAction* action : findChildren<QAction*>())
        if (action->data().toInt() == command)
            return action;
    for (QAction* action : m_window->actions())
        if (action->data().toInt() == command)
            return action;
    return nullptr;
}

void CBlueMenuBar::OnCommands(std::initializer_list<int> commands, const std::function<void(int)>& handler)
{
    // The lambda holds its own copy of the handler, so the caller's may go away. Connections add
    // up: connecting a command twice runs its handlers twice.
    for (int command : commands)
        connect(Command(command), &QAction::triggered, m_window, [handler, command] { handler(command); });
}

void CBlueMenuBar::OnCommands(const WindowCommands& commands)
{
    for (const WindowCommand& row : commands)
        connect(Command(row.command), &QAction::triggered, m_window, row.run);
}

QMenu* CBlueMenuBar::AddFileMenu()
{
    QMenu* file = AddMenu(QStringLiteral("File"), QKeySequence(Qt::ALT | Qt::Key_F));
    AddItem(file, QStringLiteral("Load"), kCmdFileLoad, QKeySequence::Open);
    AddItem(file, QStringLiteral("Save"), kCmdFileSave, QKeySequence::Save);
    return file;
}

QMenu* CBlueMenuBar::AddListWindowCommands()
{
    constexpr int kListStrip = 156;  // the list windows' image strip
    QMenu* file = AddFileMenu();
    AddSeparator();
    AddButton(kListStrip, 0, QStringLiteral("Add"), kCmdListAdd, QKeySequence(Qt::Key_Insert));
    AddButton(kListStrip, 1, QStringLiteral("Edit"), kCmdListEdit, QKeySequence(Qt::Key_F2));
    AddButton(kListStrip, 2, QStringLiteral("Delete"), kCmdListDelete, QKeySequence::Delete);
    AddOk();
    return file;
}
