/*
 * Paints a value bar and forwards its mouse and wheel input as signals, leaving the value to its
 * owner. Each setter stores, clamps where needed and repaints only on a real change.
 */
#include "ValueBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

TValueBar::TValueBar(QWidget *parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true); // Shift-painting follows the pointer without a button held
    // The paint covers every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TValueBar::SetRange(int newMin, int newMax) {
    // Collapsing max onto min keeps the span from going negative.
    newMax = std::max(newMin, newMax);
    if (Min == newMin && Max == newMax)
        return;
    Min = newMin;
    Max = newMax;
    Val = std::clamp(Val, Min, Max);
    update();
}

void TValueBar::SetValue(int value) {
    value = std::clamp(value, Min, Max);
    if (Val == value)
        return;
    Val = value;
    update();
}

void TValueBar::SetColor(const QColor &newColour) {
    if (Colour == newColour)
        return;
    Colour = newColour;
    update();
}

void TValueBar::SetMark(const QColor &colour) {
    if (Mark == colour)
        return;
    Mark = colour;
    update();
}

void TValueBar::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QRect all = rect();
    p.fillRect(all, Marked() ? Mark : QColor(236, 236, 236));
    const int span = Max - Min;
    // The height is scaled in 64 bits so a large range cannot overflow: height 187, range 0..100,
    // value 50 gives 187*50/100 = 93 pixels. An empty range draws no column.
    const int height = span > 0 ? int(qint64(all.height()) * (Val - Min) / span) : 0;
    if (height > 0)
        p.fillRect(QRect(all.left(), all.bottom() - height + 1, all.width(), height), Colour);
    // The top of the column as a dark line, so that a light colour and the value 0 still show.
    p.setPen(QColor(60, 60, 60));
    // top is the row just above the coloured column; with height 0 it is the bottom row.
    const int top = all.bottom() - height;
    p.drawLine(all.left(), top, all.right(), top);
    if (Marked()) {
        // A marked bar gets a 2-pixel dark frame inset by one pixel so the wide pen stays inside;
        // an unmarked one gets a thin grey edge.
        p.setPen(QPen(QColor(40, 40, 40), 2));
        p.drawRect(all.adjusted(1, 1, -1, -1));
    } else {
        p.setPen(QColor(150, 150, 150));
        p.drawRect(all.adjusted(0, 0, -1, -1));
    }
}

void TValueBar::mousePressEvent(QMouseEvent *event) {
    emit Pressed(event->button());
    event->accept();
}

void TValueBar::mouseMoveEvent(QMouseEvent *event) {
    // Global coordinates let the owner map the pointer onto any of its widgets, not only this bar.
    emit PointerMoved(event->globalPosition().toPoint());
    event->accept();
}

void TValueBar::wheelEvent(QWheelEvent *event) {
    emit Wheeled(event->angleDelta().y());
    event->accept();
}
