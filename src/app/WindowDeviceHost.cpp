#include "WindowDeviceHost.h"

#include "Settings.h"
#include "Workspace.h"

#include <QCoreApplication>
#include <QWidget>

TWindowDeviceHost::TWindowDeviceHost(QWidget &Window, TWorkspace &Workspace, TSettings &Settings,
                                     QObject *parent)
    : QObject(parent), Window(Window), Workspace(Workspace), Settings(Settings) {}

void TWindowDeviceHost::WriteInfo(const QString &text) {
    Workspace.WriteInfo(text);
}

QString TWindowDeviceHost::WindowTitle() const {
    return Window.windowTitle();
}

void TWindowDeviceHost::SetWindowTitle(const QString &title) {
    Window.setWindowTitle(title);
}

bool TWindowDeviceHost::ReadingConfig() const {
    return Settings.ReadingConfig();
}

void TWindowDeviceHost::CreateXMLConfig() {
    Settings.CreateXMLConfig();
}

void TWindowDeviceHost::ShowIdentity(const QString &version, const QString &serial) {
    Settings.SetDeviceIdentity(version, serial);
    emit IdentityShown(version, serial);
}

void TWindowDeviceHost::PortListRefreshed(const QStringList &ports) {
    emit PortsListed(ports);
}

void TWindowDeviceHost::ShowSessionLabels(const QString &text) {
    Workspace.ShowSessionFileText(text);
}

QString TWindowDeviceHost::SessionFileName() const {
    return Workspace.SessionFileName();
}

// The link asks to end the program when no serial device is present at all. The window stays:
// ending would throw away unsaved edits of the working session, and the librarian is useful
// without the device. The link's message has told the user what is missing.
void TWindowDeviceHost::RequestQuit() {}

void TWindowDeviceHost::ProcessEvents() {
    QCoreApplication::processEvents();
}

bool TWindowDeviceHost::Progress(const QString &element, int done, int total) {
    return !OnProgress || OnProgress(element, done, total);
}
