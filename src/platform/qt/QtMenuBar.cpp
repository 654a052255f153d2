/*
 * Builds a strip of tool buttons along a window's bottom edge and turns menu picks into calls with
 * a command number. The number travels as the action's data: AddItem stores it, the menu's
 * triggered signal passes it to the handler, and Item searches by it. Menus must be added before
 * the OK button, because their place is counted from the layout's end.
 */
#include "platform/qt/QtMenuBar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace platform {

namespace {

// White on the bar's blue; the focused button is outlined so the keyboard's
// place shows.
const char* const kBarStyle =
    "QWidget#menuBar { background-color: rgb(0,0,255); }"
    "QToolButton { color: white; background: transparent; border: 1px solid transparent; padding: 2px 8px; }"
    "QToolButton:focus { border: 1px dotted white; }"
    "QToolButton:pressed { background-color: rgb(0,0,160); }"
    "QToolButton::menu-indicator { image: none; }";

}  // namespace

QtMenuBar::QtMenuBar(QWidget* window) : QWidget(window)
{
    // The style sheet's QWidget#menuBar rule matches this name; under another name the bar would
    // lose its blue.
    setObjectName(QStringLiteral("menuBar"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromLatin1(kBarStyle));
    // Placed once, from the window's size at this moment: in a window 320 high the bar starts at y
    // = 294.
    setGeometry(0, window->height() - kHeight, window->width(), kHeight);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addStretch(1);
}

QToolButton* QtMenuBar::AddButton(const QString& text)
{
    auto* button = new QToolButton(this);
    button->setText(text);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setMinimumHeight(kHeight);
    return button;
}

QMenu* QtMenuBar::AddMenu(const QString& title)
{
    QToolButton* button = AddButton(title);
    button->setPopupMode(QToolButton::InstantPopup);
    // The button owns the menu and the bar owns the button, so Item can find every menu by
    // searching the bar's children.
    auto* menu = new QMenu(button);
    // Rows tall enough for a finger; the check mark keeps its column.
    menu->setStyleSheet(QStringLiteral("QMenu { background-color: white; color: black; }"
                                       "QMenu::item { padding: 3px 12px 3px 22px; }"
                                       "QMenu::item:selected { background-color: rgb(0,0,160); color: white; }"
                                       "QMenu::item:disabled { color: grey; }"));
    button->setMenu(menu);
    // The handler is looked up at each pick, so it may be set after the menus are built. Actions
    // without data are ignored.
    connect(menu, &QMenu::triggered, this, [this](QAction* action) {
        if (m_onCommand && action->data().isValid())
            m_onCommand(action->data().toInt());
    });
    // Menus sit left, before the stretch; OK sits after it.
    m_layout->insertWidget(m_layout->count() - 1, button);
    return menu;
}

QAction* QtMenuBar::AddItem(QMenu* menu, const QString& text, int command, bool checkable)
{
    QAction* action = menu->addAction(text);
    action->setData(command);
    action->setCheckable(checkable);
    return action;
}

QToolButton* QtMenuBar::AddOk(std::function<void()> onOk)
{
    QToolButton* button = AddButton(QStringLiteral("OK"));
    // Called without a check, so onOk must hold a function.
    connect(button, &QToolButton::clicked, this, [onOk = std::move(onOk)] { onOk(); });
    m_layout->addWidget(button);
    return button;
}

QAction* QtMenuBar::Item(int command) const
{
    for (QMenu* menu : findChildren<QMenu*>()) {
        for (QAction* action : menu->actions()) {
            // An action without data would read as 0 and pass for command 0, hence the validity
            // test. With duplicate numbers the first one found wins.
            if (action->data().isValid() && action->data().toInt() == command)
                return action;
        }
    }
    return nullptr;
}

bool QtMenuBar::Choose(int command)
{
    QAction* action = Item(command);
    if (action == nullptr || !action->isEnabled())
        return false;
    // What QMenu does on a click: toggles a checkable item, then reports it.
    action->trigger();
    // True means the item was triggered, even if no handler is set.
    return true;
}

}  // namespace platform
