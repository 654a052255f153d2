#include "platform/qt/WindowTrace.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <typeinfo>
#include <unistd.h>

namespace platform {

namespace {

const char* ClassOf(const QObject* object)
{
    return object->metaObject()->className();
}

// Our windows have no Q_OBJECT; the object name or the type Qt knows tells them apart.
QByteArray NameOf(const QWidget* widget)
{
    if (!widget->objectName().isEmpty())
        return widget->objectName().toUtf8();
    const char* name = typeid(*widget).name();
    // The mangled name of a class in no namespace is its length then its name.
    while (*name >= '0' && *name <= '9')
        ++name;
    return *name != '\0' ? QByteArray(name) : QByteArray(ClassOf(widget));
}

}  // namespace

void WindowTrace::InstallIfAsked()
{
    if (qEnvironmentVariable("DRAVONA_TRACE_WINDOWS") != QLatin1String("1") || qApp == nullptr)
        return;
    auto* trace = new WindowTrace;
    trace->setParent(qApp);
    qApp->installEventFilter(trace);
    std::fprintf(stderr, "dravona: trace pid %d platform %s\n", static_cast<int>(::getpid()),
                 QGuiApplication::platformName().toUtf8().constData());
}

bool WindowTrace::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Resize || type == QEvent::WindowStateChange) && widget->isWindow()) {
        const QScreen* screen = widget->screen();
        const QSize room = screen != nullptr ? screen->geometry().size() : QSize();
        std::fprintf(stderr, "dravona: window %s %dx%d screen %dx%d%s\n", NameOf(widget).constData(), widget->width(),
                     widget->height(), room.width(), room.height(),
                     widget->isFullScreen() ? " full" : "");
    } else if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const QWidget* window = widget->window();
        const QPoint at = widget->mapTo(window, press->position().toPoint());
        // A press a widget ignores goes on to its parents: where it landed
        // is the deepest widget under it.
        const QWidget* deepest = window->childAt(at);
        if (widget != (deepest != nullptr ? deepest : window))
            return false;
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        // The second press of a double tap comes as a double click, not a press.
        std::fprintf(stderr, "dravona: press %s at %d,%d on %s%s%s\n", NameOf(window).constData(), at.x(), at.y(),
                     NameOf(widget).constData(),
                     button != nullptr ? (" '" + button->text().toUtf8() + "'").constData() : "",
                     type == QEvent::MouseButtonDblClick ? " double" : "");
    }
    std::fflush(stderr);
    return false;
}

}  // namespace platform
