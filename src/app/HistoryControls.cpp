#include "HistoryControls.h"

#include <QAction>
#include <QKeyEvent>
#include <QPushButton>
#include <QUndoStack>

namespace {

// The keys of the redo action: the platform's, and Ctrl+Shift+Z (Cmd on macOS) everywhere.
QList<QKeySequence> RedoKeys() {
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Redo);
    const QKeySequence shiftZ(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    if (!keys.contains(shiftZ))
        keys.append(shiftZ);
    return keys;
}

QAction *MakeAction(const QString &Text, const char *Name, const QList<QKeySequence> &Keys,
                    QObject *parent) {
    auto *action = new QAction(Text, parent);
    action->setObjectName(QLatin1String(Name));
    action->setShortcuts(Keys);
    action->setShortcutContext(Qt::WindowShortcut);
    return action;
}

QPushButton *MakeButton(const QString &Text, const char *Name, QWidget *parent) {
    auto *button = new QPushButton(Text, parent);
    button->setObjectName(QLatin1String(Name));
    button->setFocusPolicy(Qt::NoFocus); // the focus stays where the user was editing
    return button;
}

} // namespace

bool IsHistoryKey(const QKeyEvent *Key) {
    if (Key->matches(QKeySequence::Undo) || Key->matches(QKeySequence::Redo))
        return true;
    const QKeyCombination pressed = Key->keyCombination();
    for (const QKeySequence &redo : RedoKeys())
        if (redo.count() == 1 && redo[0] == pressed)
            return true;
    return false;
}

THistoryControls::THistoryControls(QUndoStack &History, QWidget *ButtonParent,
                                   QObject *ActionParent)
    : QObject(ActionParent), History(History) {
    bUndo = MakeButton(QStringLiteral("Undo"), "bUndo", ButtonParent);
    bRedo = MakeButton(QStringLiteral("Redo"), "bRedo", ButtonParent);
    aUndo = MakeAction(QStringLiteral("Undo"), "aUndo",
                       QKeySequence::keyBindings(QKeySequence::Undo), ActionParent);
    aRedo = MakeAction(QStringLiteral("Redo"), "aRedo", RedoKeys(), ActionParent);
    connect(bUndo, &QPushButton::clicked, this, &THistoryControls::UndoRequested);
    connect(aUndo, &QAction::triggered, this, &THistoryControls::UndoRequested);
    connect(bRedo, &QPushButton::clicked, this, &THistoryControls::RedoRequested);
    connect(aRedo, &QAction::triggered, this, &THistoryControls::RedoRequested);
    connect(&History, &QUndoStack::indexChanged, this, &THistoryControls::Show);
    connect(&History, &QUndoStack::cleanChanged, this, &THistoryControls::Show);
    connect(&History, &QUndoStack::undoTextChanged, this, &THistoryControls::Show);
    connect(&History, &QUndoStack::redoTextChanged, this, &THistoryControls::Show);
    Show();
}

QList<QAction *> THistoryControls::Actions() const {
    return {aUndo, aRedo};
}

void THistoryControls::SetLinkBusy(bool Busy) {
    LinkBusy = Busy;
    Show();
}

void THistoryControls::Show() {
    const bool idle = !LinkBusy && PageExchanges == 0;
    const bool undo = idle && History.canUndo();
    const bool redo = idle && History.canRedo();
    bUndo->setEnabled(undo);
    aUndo->setEnabled(undo);
    bRedo->setEnabled(redo);
    aRedo->setEnabled(redo);
    bUndo->setToolTip(History.canUndo() ? QStringLiteral("Undo ") + History.undoText()
                                        : QStringLiteral("Nothing to undo"));
    bRedo->setToolTip(History.canRedo() ? QStringLiteral("Redo ") + History.redoText()
                                        : QStringLiteral("Nothing to redo"));
}

THistoryControls::TExchange::TExchange(THistoryControls &Controls) : Controls(Controls) {
    ++Controls.PageExchanges;
    Controls.Show();
}

THistoryControls::TExchange::~TExchange() {
    --Controls.PageExchanges;
    Controls.Show();
}
