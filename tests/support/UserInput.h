#pragma once

#include <QEvent>
#include <QPoint>
#include <functional>

class QWidget;

// The user's mouse as the window system delivers it, sent straight to a widget, and waiting for
// what the input sets off. The widget's window need not be shown.

// A mouse event of type at at in w: button is the button that changed (none for a move),
// buttons those held after it, mods the keys held.
void Mouse(QWidget *w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers mods, QPoint at);
// A press of button at at in w; with a click its release there too.
void MousePress(QWidget *w, Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint at);
void MouseClick(QWidget *w, Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint at);
// A double click: a click, then the second press reported as a double click, then its release.
void DoubleClick(QWidget *w, QPoint at);
// A turn of the mouse wheel by Delta (120 a notch) over at in w.
void Wheel(QWidget *w, int delta, QPoint at);

// Runs the events, deferred deletions too, until condition holds, at most timeoutMs; returns
// whether it holds. (WaitUntil in LinkWait.h runs an event loop and leaves deferred deletions
// to the loop they belong to.)
bool WaitFor(const std::function<bool()> &condition, int timeoutMs = 20000);
