#include "UserInput.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

void Mouse(QWidget *W, QEvent::Type Type, Qt::MouseButton Button, Qt::MouseButtons Buttons,
           Qt::KeyboardModifiers Mods, QPoint At) {
    QMouseEvent e(Type, QPointF(At), QPointF(W->mapToGlobal(At)), Button, Buttons, Mods);
    QApplication::sendEvent(W, &e);
}

void MousePress(QWidget *W, Qt::MouseButton Button, Qt::KeyboardModifiers Mods, QPoint At) {
    Mouse(W, QEvent::MouseButtonPress, Button, Button, Mods, At);
}

void MouseClick(QWidget *W, Qt::MouseButton Button, Qt::KeyboardModifiers Mods, QPoint At) {
    MousePress(W, Button, Mods, At);
    Mouse(W, QEvent::MouseButtonRelease, Button, Qt::NoButton, Mods, At);
}

void DoubleClick(QWidget *W, QPoint At) {
    QTest::mouseClick(W, Qt::LeftButton, Qt::NoModifier, At);
    QTest::mouseDClick(W, Qt::LeftButton, Qt::NoModifier, At);
    QTest::mouseRelease(W, Qt::LeftButton, Qt::NoModifier, At);
}

void Wheel(QWidget *W, int Delta, QPoint At) {
    QWheelEvent e(QPointF(At), W->mapToGlobal(QPointF(At)), QPoint(), QPoint(0, Delta),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(W, &e);
}

bool WaitFor(const std::function<bool()> &Condition, int TimeoutMs) {
    QDeadlineTimer deadline(TimeoutMs);
    while (!Condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}
