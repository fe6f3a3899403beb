#pragma once

#include <QList>
#include <QObject>

class QAction;
class QKeyEvent;
class QPushButton;
class QUndoStack;
class QWidget;

// The Undo and Redo buttons of the working session's history and the actions that carry their
// keys (Ctrl+Z and Ctrl+Shift+Z, Cmd on macOS). Buttons and actions are enabled while the
// history has a step that way and no exchange with the ZYRN runs (an undo then would change
// what is being sent); their tooltips name the step. The state is shown again whenever the
// history changes, the link's busy state changes or an exchange of the page ends, so no path
// (a send by click, "SEND", a store) can leave them stale.
class THistoryControls : public QObject {
    Q_OBJECT
public:
    // The buttons get buttonParent, the actions actionParent.
    THistoryControls(QUndoStack &history, QWidget *buttonParent, QObject *actionParent);

    QPushButton *UndoButton() const { return bUndo; }
    QPushButton *RedoButton() const { return bRedo; }
    QList<QAction *> Actions() const;

    // The link started or ended an exchange.
    void SetLinkBusy(bool busy);
    // True while the page runs an exchange of its own (a TExchange lives).
    bool PageExchanging() const { return PageExchanges > 0; }

    // An exchange the page runs itself, for as long as this lives; its end shows the state again.
    class TExchange {
    public:
        explicit TExchange(THistoryControls &controls);
        ~TExchange();
        TExchange(const TExchange &) = delete;
        TExchange &operator=(const TExchange &) = delete;

    private:
        THistoryControls &Controls;
    };

signals:
    void UndoRequested();
    void RedoRequested();

private:
    void Show();

    QUndoStack &History;
    bool LinkBusy = false;
    QPushButton *bUndo = nullptr;
    QPushButton *bRedo = nullptr;
    QAction *aUndo = nullptr;
    QAction *aRedo = nullptr;
    int PageExchanges = 0;
};

// A key press that undoes or redoes (the platform's keys and Ctrl+Shift+Z).
bool IsHistoryKey(const QKeyEvent *key);
