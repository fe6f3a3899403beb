#include "NameEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>

TNameEdit::TNameEdit(const QString &hint, QWidget *parent) : QLineEdit(parent), Hint(hint) {
    setToolTip(hint);
    connect(this, &QLineEdit::textChanged, this, &TNameEdit::FollowText);
}

void TNameEdit::ShowText(const QString &name) {
    if (name == text())
        return;
    setText(name);
    setCursorPosition(0);
}

void TNameEdit::FollowText() {
    setToolTip(text().isEmpty() ? Hint : text() + QLatin1Char('\n') + Hint);
    // A text the program puts in shows its start; what the user types stays where it is typed.
    if (!Typing && !hasFocus())
        setCursorPosition(0);
}

void TNameEdit::keyPressEvent(QKeyEvent *e) {
    const QScopedValueRollback<bool> typing(Typing, true);
    QLineEdit::keyPressEvent(e);
}

void TNameEdit::focusOutEvent(QFocusEvent *e) {
    QLineEdit::focusOutEvent(e);
    // A menu of the edit or another window does not end the editing; a move elsewhere does.
    if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason)
        setCursorPosition(0);
}
