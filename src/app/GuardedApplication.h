#pragma once

#include <QApplication>

class IDialogs;

// The last line of the error guard: an exception that escapes an event handler is shown and the
// event loop goes on. Handlers normally catch their own through Guarded().
class TGuardedApplication : public QApplication {
    Q_OBJECT
public:
    TGuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}
    void SetDialogs(IDialogs *dialogs) { this->Dialogs = dialogs; }

    bool notify(QObject *receiver, QEvent *event) override;

private:
    IDialogs *Dialogs = nullptr;
};
