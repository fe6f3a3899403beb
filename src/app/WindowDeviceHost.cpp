#include "WindowDeviceHost.h"

#include "MainWindow.h"

#include <QCoreApplication>

void TWindowDeviceHost::ProcessEvents() {
    QCoreApplication::processEvents();
}

bool TWindowDeviceHost::Progress(const QString &element, int done, int total) {
    return Window.ShowProgress(element, done, total);
}
