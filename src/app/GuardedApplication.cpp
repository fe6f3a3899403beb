/*
 * Wraps each event delivery in Guarded once the dialogs are set; before that, events pass straight
 * through.
 */
#include "GuardedApplication.h"

#include "ErrorGuard.h"

bool TGuardedApplication::notify(QObject *receiver, QEvent *event) {
    if (!Dialogs)
        return QApplication::notify(receiver, event);
    bool result = false;
    Guarded(*Dialogs, [&] { result = QApplication::notify(receiver, event); });
    return result;
}
