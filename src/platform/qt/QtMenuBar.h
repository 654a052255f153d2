// A window's menu bar: a blue bar along the bottom of the window with its
// menus on the left and the window's OK on the right. Items carry their
// command numbers; choosing one calls the window's command handler.
#pragma once

#include <QWidget>

#include <functional>

class QAction;
class QHBoxLayout;
class QMenu;
class QToolButton;

namespace platform {

class QtMenuBar : public QWidget {
public:
    static constexpr int kHeight = 26;

    // Takes the bottom kHeight pixels of the window, which has its final size.
    explicit QtMenuBar(QWidget* window);

    // A menu opened by a button of the bar; "&Port" gives Alt+P on a keyboard.
    QMenu* AddMenu(const QString& title);
    QAction* AddItem(QMenu* menu, const QString& text, int command, bool checkable = false);
    // The window's OK, at the right end of the bar.
    QToolButton* AddOk(std::function<void()> onOk);

    void SetCommandHandler(std::function<void(int)> handler) { m_onCommand = std::move(handler); }
    // The item of a command; null when the bar has none.
    QAction* Item(int command) const;
    // Chooses an item as the user would; false when it is missing or disabled.
    bool Choose(int command);

private:
    QToolButton* AddButton(const QString& text);

    QHBoxLayout* m_layout;
    std::function<void(int)> m_onCommand;
};

}  // namespace platform
