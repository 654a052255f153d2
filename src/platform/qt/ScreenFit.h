// Keeps every window of the program on its screen, however small the panel:
// a window opens centred on the window it belongs to, or on the screen, and
// is moved (and shrunk where it may shrink) so that all of it, its frame
// too, lies inside the screen's available area. A driver has only a finger:
// a button off the screen cannot be reached at all.
#pragma once

#include <QObject>
#include <QRect>

class QWidget;

namespace platform {

// The available area of the screen a window is on (its parent's when it
// has one), or of the primary screen.
QRect AvailableArea(const QWidget* window);

// Where a window of frame size `frame` goes: centred on `over` (the parent's
// frame, or the screen), then pulled inside `area`.
QRect PlaceInside(const QSize& frame, const QRect& over, const QRect& area);

// Shrinks the window to the area where its minimum size allows, then places it.
void FitToScreen(QWidget* window);

// Does FitToScreen for every top-level window as it is shown; popups (menus)
// are only pulled inside, Qt having put them by their button.
class ScreenFitter : public QObject {
public:
    // Installed on the application; one is enough.
    static void Install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace platform
