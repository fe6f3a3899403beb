#pragma once

#include <QLabel>

// A label that reports mouse presses (with the keyboard modifiers held) and clicks (a press and
// a release of the same button over it). It takes no focus.
class TClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit TClickLabel(const QString &text = QString(), QWidget *parent = nullptr);

    // Whether the second press of a double click is reported as a press too (the default) or
    // not at all.
    void SetDoubleClickPresses(bool on) { DoubleClickPresses = on; }

signals:
    void Pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // The pressed button went up again, over the label (inside) or elsewhere.
    void Released(Qt::MouseButton button, bool inside);
    void Clicked(Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool DoubleClickPresses = true;
};
