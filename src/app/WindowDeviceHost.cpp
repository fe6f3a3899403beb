/*
 * Lets the device link keep the window's events running while it waits and report progress; with
 * no OnProgress set, every run goes on.
 */
#include "WindowDeviceHost.h"

#include <QCoreApplication>

void TWindowDeviceHost::ProcessEvents() {
    QCoreApplication::processEvents();
}

bool TWindowDeviceHost::Progress(const QString &element, int done, int total) {
    return !OnProgress || OnProgress(element, done, total);
}
