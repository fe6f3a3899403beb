#pragma once

#include <QLineEdit>

// The edit of an element's name in a slot. A line edit keeps the end of a text in view once the
// text is set, so a long name would read like another one ("Preset 2 //seed 11" for "Emu Preset
// 2 //seed 11"): while it is not being edited this one shows the start of its name. The whole
// name stays in the edit, and its tooltip shows it above the hint.
class TNameEdit : public QLineEdit {
    Q_OBJECT
public:
    TNameEdit(const QString &hint, QWidget *parent);

    // A name the program puts in (a refill, a drop, an undo): its start shows, also while the
    // edit has the focus. The text it already holds is left as it is, cursor and all.
    void ShowText(const QString &name);

protected:
    void focusOutEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void FollowText();

    QString Hint;
    bool Typing = false; // a key press edits the text
};
