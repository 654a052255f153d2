// The home screen's buttons, painted by themselves: one colour, a raised
// grey edge and a bold caption for the big ones, a white caption on the blue
// bar for the menu's. A style sheet would draw the same, but the first one a
// program sets loads Qt's style-sheet machinery, which stays in memory for
// the whole drive after the home screen has closed.
#pragma once

#include <QColor>
#include <QPushButton>
#include <QToolButton>

class CHomeButton : public QPushButton {
public:
    CHomeButton(const QString& text, const QColor& colour, QWidget* parent);

    void SetColour(const QColor& colour);
    const QColor& Colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor m_colour;
};

class CHomeBarButton : public QToolButton {
public:
    explicit CHomeBarButton(QWidget* parent) : QToolButton(parent) {}

protected:
    void paintEvent(QPaintEvent* e) override;
};
