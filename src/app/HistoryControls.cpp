/*
 * Builds the Undo and Redo buttons and window shortcut actions over one undo stack, and sends
 * clicks and key triggers alike to the UndoRequested and RedoRequested signals. Show works out
 * enabled state and tooltips from the stack, the link's busy flag and a count of the page's own
 * exchanges. It runs on each stack change, on SetLinkBusy, and when a TExchange is made or
 * destroyed, so the count rises and falls with each exchange's scope. IsHistoryKey recognises the
 * same keys for key filters elsewhere.
 */
#include "HistoryControls.h"

#include "CommandActions.h"

#include <QAction>
#include <QKeyEvent>
#include <QPushButton>
#include <QUndoStack>

namespace {

// The keys of the redo action: the platform's, and Ctrl+Shift+Z (Cmd on macOS) everywhere.
QList<QKeySequence> RedoKeys() {
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Redo);
    const QKeySequence shiftZ(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    // Added only when missing, so a platform whose Redo bindings already hold it does not list it
    // twice.
    if (!keys.contains(shiftZ))
        keys.append(shiftZ);
    return keys;
}

QAction *MakeAction(const QString &text, const char *name, const QList<QKeySequence> &keys,
                    QObject *parent) {
    auto *action = new QAction(text, parent);
    action->setObjectName(QLatin1String(name));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    return action;
}

QPushButton *MakeButton(const QString &text, const char *name, QWidget *parent) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::NoFocus); // the focus stays where the user was editing
    return button;
}

} // namespace

bool IsHistoryKey(const QKeyEvent *key) {
    if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo))
        return true;
    const QKeyCombination pressed = key->keyCombination();
    // Only one-key sequences can match a single key event; this catches Ctrl+Shift+Z where the
    // platform's Redo is another key.
    for (const QKeySequence &redo : RedoKeys())
        if (redo.count() == 1 && redo[0] == pressed)
            return true;
    return false;
}

THistoryControls::THistoryControls(QUndoStack &history, QWidget *buttonParent,
                                   QObject *actionParent)
    : QObject(actionParent), History(history) {
    bUndo = MakeButton(QStringLiteral("Undo"), "bUndo", buttonParent);
    bRedo = MakeButton(QStringLiteral("Redo"), "bRedo", buttonParent);
    aUndo = MakeAction(QStringLiteral("Undo"), "aUndo",
                       QKeySequence::keyBindings(QKeySequence::Undo), actionParent);
    aRedo = MakeAction(QStringLiteral("Redo"), "aRedo", RedoKeys(), actionParent);
    connect(bUndo, &QPushButton::clicked, this, &THistoryControls::UndoRequested);
    connect(aUndo, &QAction::triggered, this, &THistoryControls::UndoRequested);
    connect(bRedo, &QPushButton::clicked, this, &THistoryControls::RedoRequested);
    connect(aRedo, &QAction::triggered, this, &THistoryControls::RedoRequested);
    // Pushes, undos, clean-state changes and renamed steps all lead to Show.
    connect(&history, &QUndoStack::indexChanged, this, &THistoryControls::Show);
    connect(&history, &QUndoStack::cleanChanged, this, &THistoryControls::Show);
    connect(&history, &QUndoStack::undoTextChanged, this, &THistoryControls::Show);
    connect(&history, &QUndoStack::redoTextChanged, this, &THistoryControls::Show);
    // Sets the controls for the stack's state before any of its signals fire.
    Show();
}

QList<QAction *> THistoryControls::Actions() const {
    return {aUndo, aRedo};
}

void THistoryControls::SetLinkBusy(bool busy) {
    LinkBusy = busy;
    Show();
}

void THistoryControls::Show() {
    // For example, one live TExchange with canUndo true still gives undo false.
    const bool idle = !LinkBusy && PageExchanges == 0;
    const bool undo = idle && History.canUndo();
    const bool redo = idle && History.canRedo();
    bUndo->setEnabled(undo);
    aUndo->setEnabled(undo);
    bRedo->setEnabled(redo);
    aRedo->setEnabled(redo);
    // The tooltips name the step and the key.
    const QString undoTip =
        WithKeyHint(History.canUndo() ? QStringLiteral("Undo ") + History.undoText()
                                      : QStringLiteral("Nothing to undo"),
                    aUndo);
    const QString redoTip =
        WithKeyHint(History.canRedo() ? QStringLiteral("Redo ") + History.redoText()
                                      : QStringLiteral("Nothing to redo"),
                    aRedo);
    bUndo->setToolTip(undoTip);
    aUndo->setToolTip(undoTip);
    bRedo->setToolTip(redoTip);
    aRedo->setToolTip(redoTip);
}

THistoryControls::TExchange::TExchange(THistoryControls &controls) : Controls(controls) {
    // A count rather than a flag: with two overlapping exchanges the controls stay disabled until
    // both have ended.
    ++controls.PageExchanges;
    controls.Show();
}

THistoryControls::TExchange::~TExchange() {
    --Controls.PageExchanges;
    Controls.Show();
}
