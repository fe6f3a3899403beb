#include "ValueBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

TValueBar::TValueBar(QWidget *parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true); // Shift-painting follows the pointer without a button held
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TValueBar::SetRange(int NewMin, int NewMax) {
    NewMax = std::max(NewMin, NewMax);
    if (Min == NewMin && Max == NewMax)
        return;
    Min = NewMin;
    Max = NewMax;
    Val = std::clamp(Val, Min, Max);
    update();
}

void TValueBar::SetValue(int Value) {
    Value = std::clamp(Value, Min, Max);
    if (Val == Value)
        return;
    Val = Value;
    update();
}

void TValueBar::SetColor(const QColor &NewColour) {
    if (Colour == NewColour)
        return;
    Colour = NewColour;
    update();
}

void TValueBar::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QRect all = rect();
    p.fillRect(all, QColor(236, 236, 236));
    const int span = Max - Min;
    const int height = span > 0 ? int(qint64(all.height()) * (Val - Min) / span) : 0;
    if (height > 0)
        p.fillRect(QRect(all.left(), all.bottom() - height + 1, all.width(), height), Colour);
    // The top of the column as a dark line, so that a light colour and the value 0 still show.
    p.setPen(QColor(60, 60, 60));
    const int top = all.bottom() - height;
    p.drawLine(all.left(), top, all.right(), top);
    p.setPen(QColor(150, 150, 150));
    p.drawRect(all.adjusted(0, 0, -1, -1));
}

void TValueBar::mousePressEvent(QMouseEvent *event) {
    emit Pressed(event->button());
    event->accept();
}

void TValueBar::mouseMoveEvent(QMouseEvent *event) {
    emit PointerMoved(event->globalPosition().toPoint());
    event->accept();
}

void TValueBar::wheelEvent(QWheelEvent *event) {
    emit Wheeled(event->angleDelta().y());
    event->accept();
}
