#pragma once

#include <QEvent>
#include <QPoint>
#include <functional>

class QWidget;

// The user's mouse as the window system delivers it, sent straight to a widget, and waiting for
// what the input sets off. The widget's window need not be shown.

// A mouse event of Type at At in W: Button is the button that changed (none for a move),
// Buttons those held after it, Mods the keys held.
void Mouse(QWidget *W, QEvent::Type Type, Qt::MouseButton Button, Qt::MouseButtons Buttons,
           Qt::KeyboardModifiers Mods, QPoint At);
// A press of Button at At in W; with a click its release there too.
void MousePress(QWidget *W, Qt::MouseButton Button, Qt::KeyboardModifiers Mods, QPoint At);
void MouseClick(QWidget *W, Qt::MouseButton Button, Qt::KeyboardModifiers Mods, QPoint At);
// A double click: a click, then the second press reported as a double click, then its release.
void DoubleClick(QWidget *W, QPoint At);
// A turn of the mouse wheel by Delta (120 a notch) over At in W.
void Wheel(QWidget *W, int Delta, QPoint At);

// Runs the events, deferred deletions too, until Condition holds, at most TimeoutMs; returns
// whether it holds. (WaitUntil in LinkWait.h runs an event loop and leaves deferred deletions
// to the loop they belong to.)
bool WaitFor(const std::function<bool()> &Condition, int TimeoutMs = 20000);
