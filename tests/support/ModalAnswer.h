// Answers the next modal window of type T from inside its modal loop, as a
// person would: the action fills its fields and presses its buttons. A window
// the action leaves open is cancelled, so a refused input cannot hang a test.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>

namespace testsupport {

template <typename T>
class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(T&)> action) : m_timer(std::make_unique<QTimer>())
    {
        QObject::connect(m_timer.get(), &QTimer::timeout, [this, action] {
            auto* window = dynamic_cast<T*>(QApplication::activeModalWidget());
            if (window == nullptr)
                return;
            m_timer->stop();
            ++m_answered;
            action(*window);
            if (window->isVisible()) {
                m_leftOpen = true;
                window->reject();
            }
        });
        m_timer->start(1);
    }

    // How many windows were answered (0 or 1) and whether the action had to be
    // followed by a cancel because the window refused to close.
    int Answered() const { return m_answered; }
    bool LeftOpen() const { return m_leftOpen; }

private:
    std::unique_ptr<QTimer> m_timer;
    int m_answered = 0;
    bool m_leftOpen = false;
};

}  // namespace testsupport
