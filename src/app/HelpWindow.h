#pragma once

#include <QWidget>

// A window holding the picture of the mouse and key actions. Created hidden at start-up;
// releasing H while it has the focus hides it.
class TfHelp : public QWidget {
    Q_OBJECT
public:
    explicit TfHelp(QWidget *parent = nullptr);

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
};
