#pragma once

#include <QColor>
#include <QWidget>

// A vertical bar that shows a value within a range as a column of colour rising from the
// bottom, drawn by the program. It takes no focus and cannot be dragged: it only reports the
// mouse, and the editor that owns it decides what the value becomes.
class TValueBar : public QWidget {
    Q_OBJECT
public:
    explicit TValueBar(QWidget *parent = nullptr);

    // max below min is taken as min; the value is brought into the new range.
    void SetRange(int min, int max);
    int Minimum() const { return Min; }
    int Maximum() const { return Max; }
    // Brought into the range.
    void SetValue(int value);
    int Value() const { return Val; }
    void SetColor(const QColor &colour);
    QColor Color() const { return Colour; }
    // Marks the bar (a value that differs from another version's) with colour behind its
    // column and a dark frame; an invalid colour takes the mark away.
    void SetMark(const QColor &colour);
    bool Marked() const { return Mark.isValid(); }

    QSize sizeHint() const override { return {16, 187}; }

signals:
    void Pressed(Qt::MouseButton button);
    // angleDelta: the wheel's vertical delta, 120 for one notch of a common mouse.
    void Wheeled(int angleDelta);
    // The pointer moved over the bar (with or without a button held), at global on the screen.
    void PointerMoved(const QPoint &global);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    int Min = 0;
    int Max = 100;
    int Val = 0;
    QColor Colour = Qt::gray;
    QColor Mark;
};
