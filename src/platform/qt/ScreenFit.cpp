#include "platform/qt/ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace platform {

QRect AvailableArea(const QWidget* window)
{
    const QWidget* parent = window->parentWidget() != nullptr ? window->parentWidget()->window() : nullptr;
    QScreen* screen = parent != nullptr ? parent->screen() : window->screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

QRect PlaceInside(const QSize& frame, const QRect& over, const QRect& area)
{
    QRect placed(QPoint(0, 0), frame);
    placed.moveCenter(over.center());
    // Larger than the area, the top left stays on it: that is where the
    // title and the first controls are.
    placed.moveLeft(std::max(area.left(), std::min(placed.left(), area.right() - frame.width() + 1)));
    placed.moveTop(std::max(area.top(), std::min(placed.top(), area.bottom() - frame.height() + 1)));
    return placed;
}

void FitToScreen(QWidget* window)
{
    const QRect area = AvailableArea(window);
    if (area.isEmpty())
        return;
    // The frame is what the window manager adds; before the window has a
    // native frame it is taken as none.
    const QRect frame = window->frameGeometry();
    const QSize margins = frame.size() - window->size();
    const QSize room = area.size() - margins;
    if (window->width() > room.width() || window->height() > room.height()) {
        const QSize least = window->minimumSize();
        const QSize fitted(std::max(least.width(), std::min(window->width(), room.width())),
                           std::max(least.height(), std::min(window->height(), room.height())));
        if (fitted != window->size())
            window->resize(fitted);
    }
    const QWidget* parent = window->parentWidget() != nullptr ? window->parentWidget()->window() : nullptr;
    const QRect over = parent != nullptr && parent->isVisible() ? parent->frameGeometry() : area;
    const QSize frameSize = window->size() + margins;
    const QRect placed = PlaceInside(frameSize, over, area);
    window->move(placed.topLeft());
}

void ScreenFitter::Install()
{
    static ScreenFitter* fitter = nullptr;
    if (fitter != nullptr || qApp == nullptr)
        return;
    fitter = new ScreenFitter;
    fitter->setParent(qApp);
    qApp->installEventFilter(fitter);
}

bool ScreenFitter::eventFilter(QObject* watched, QEvent* event)
{
    // A window that sizes itself as it shows (a message box fits its text
    // then) or later is placed again once it has its size.
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Resize) || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (!widget->isWindow() || widget->windowType() == Qt::ToolTip || widget->isFullScreen() ||
        widget->isMaximized() || (type == QEvent::Resize && !widget->isVisible()))
        return false;
    if (type == QEvent::Resize && AvailableArea(widget).contains(widget->frameGeometry()))
        return false;
    if (widget->windowType() == Qt::Popup) {
        // A menu stays by its button, only pulled inside.
        const QRect area = AvailableArea(widget);
        QRect frame = widget->frameGeometry();
        // The menus of a bar along a window's bottom open upwards, over the
        // window, rather than below it where a larger screen has room.
        if (const auto* button = qobject_cast<const QToolButton*>(widget->parentWidget())) {
            const QRect at(button->mapToGlobal(QPoint(0, 0)), button->size());
            const QWidget* window = button->window();
            const int windowBottom = window->mapToGlobal(QPoint(0, window->height())).y();
            if (frame.top() >= at.bottom() && windowBottom - at.bottom() <= 2 &&
                at.top() - frame.height() >= area.top()) {
                frame.moveBottom(at.top() - 1);
                widget->move(frame.topLeft());
            }
        }
        if (!area.contains(frame)) {
            const QRect placed = PlaceInside(frame.size(), frame, area);
            widget->move(placed.topLeft());
        }
        return false;
    }
    FitToScreen(widget);
    return false;
}

}  // namespace platform
