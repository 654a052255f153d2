// The blue bar along the bottom of a window: drop-down menus and picture
// buttons, then "OK" at the right end. Every command is a QAction of the
// window too, so its key works wherever the focus is.
#pragma once

#include <QKeySequence>
#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <vector>

class QAction;
class QDialog;
class QHBoxLayout;
class QMenu;
class QToolButton;

// A command of a window's bar and what the window does for it.
struct WindowCommand {
    int command;
    std::function<void()> run;
};
using WindowCommands = std::vector<WindowCommand>;

// Runs the handler of the command; nothing for a command the table lacks.
void RunCommand(const WindowCommands& commands, int command);

class CBlueMenuBar : public QWidget {
public:
    static constexpr int kHeight = 28;  // a finger's width

    // Sits across the window's bottom edge.
    explicit CBlueMenuBar(QDialog* window);

    // A drop-down; the key opens it.
    QMenu* AddMenu(const QString& text, const QKeySequence& opener);
    // A command in a drop-down.
    QAction* AddItem(QMenu* menu, const QString& text, int command, const QKeySequence& key = {});
    // A 16 x 16 picture of an image strip (a compiled-in bitmap) as a button.
    QAction* AddButton(int strip, int image, const QString& tip, int command, const QKeySequence& key);
    void AddSeparator();
    // The confirm button of the window's title bar on the device.
    void AddOk();
    // "File" with Load and Save of the window's own file format.
    QMenu* AddFileMenu();
    // The whole bar of a list window: File with Load and Save, then Add, Edit
    // and Delete buttons, then OK. The File menu, for a window's own items.
    QMenu* AddListWindowCommands();

    // The action of a command number, or null.
    QAction* Command(int command) const;
    // Each command's action, when triggered, hands its number to the window's
    // handler (for as long as the window lives).
    void OnCommands(std::initializer_list<int> commands, const std::function<void(int)>& handler);
    // Each command's action, when triggered, runs its handler.
    void OnCommands(const WindowCommands& commands);

private:
    QToolButton* NewButton();

    QDialog* m_window;
    QHBoxLayout* m_layout;
};
