/*
 * Turns mouse events on the label into Pressed, Released and Clicked signals and accepts them,
 * except a double click that DoubleClickPresses leaves out.
 */
#include "ClickLabel.h"

#include <QMouseEvent>

TClickLabel::TClickLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {
    setFocusPolicy(Qt::NoFocus);
}

void TClickLabel::mousePressEvent(QMouseEvent *event) {
    emit Pressed(event->button(), event->modifiers());
    event->accept();
}

void TClickLabel::mouseDoubleClickEvent(QMouseEvent *event) {
    if (DoubleClickPresses)
        mousePressEvent(event);
    else
        event->ignore();
}

void TClickLabel::mouseReleaseEvent(QMouseEvent *event) {
    // A release off the label still reports Released, but never Clicked.
    const bool inside = rect().contains(event->position().toPoint());
    emit Released(event->button(), inside);
    if (inside)
        emit Clicked(event->button());
    event->accept();
}
