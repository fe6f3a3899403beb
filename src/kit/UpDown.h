#pragma once

#include <QWidget>

class QLabel;

// An up-down control: two arrow buttons that move a position by a fixed step within a range and
// show it in an associated label.
class TUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TUpDown(QWidget *parent = nullptr);

    void SetRange(int min, int max) { MinPos = min, MaxPos = max; }
    void SetIncrement(int step) { Increment = step; }
    void SetAssociate(QLabel *label) { Associate = label; }
    void SetPosition(int position, bool showInAssociate = true);
    int Position() const { return Pos; }
    // Moves by one step up or down, as a click on an arrow does, then emits Clicked.
    void Click(bool up);

signals:
    void Clicked(bool up);

private:
    int MinPos = 0, MaxPos = 100, Increment = 1, Pos = 0;
    QLabel *Associate = nullptr;
};
