/*
 * Builds mouse and wheel events and delivers them with QApplication::sendEvent, so the widget's
 * handler has already run when each call returns. WaitFor runs the event loop in short waits until
 * a condition holds.
 */
#include "UserInput.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

void Mouse(QWidget *w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers mods, QPoint at) {
    // The global position comes from mapToGlobal, so handlers that read the global position get
    // the widget's actual place.
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}

void MousePress(QWidget *w, Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint at) {
    // On a press, the button that changed is also the only one held.
    Mouse(w, QEvent::MouseButtonPress, button, button, mods, at);
}

void MouseClick(QWidget *w, Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint at) {
    MousePress(w, button, mods, at);
    // The release reports no buttons held.
    Mouse(w, QEvent::MouseButtonRelease, button, Qt::NoButton, mods, at);
}

void DoubleClick(QWidget *w, QPoint at) {
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at);
}

void Wheel(QWidget *w, int delta, QPoint at) {
    // Only angleDelta carries the turn; pixelDelta is empty and the direction is not inverted.
    QWheelEvent e(QPointF(at), w->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

bool WaitFor(const std::function<bool()> &condition, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // The condition is tested before the deadline, so a condition that already holds returns
        // true even with a timeout of 0. qWait also runs deferred deletions.
        QTest::qWait(10);
    }
    return true;
}
