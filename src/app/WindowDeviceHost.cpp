#include "WindowDeviceHost.h"

#include "MainWindow.h"
#include "TextFit.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>

void TWindowDeviceHost::WriteInfo(const QString &text) {
    Window.WriteInfo(text);
}

QString TWindowDeviceHost::WindowTitle() const {
    return Window.windowTitle();
}

void TWindowDeviceHost::SetWindowTitle(const QString &title) {
    Window.setWindowTitle(title);
}

bool TWindowDeviceHost::ReadingConfig() const {
    return Window.ReadingConfig;
}

void TWindowDeviceHost::CreateXMLConfig() {
    Window.CreateXMLConfig();
}

void TWindowDeviceHost::ShowIdentity(const QString &version, const QString &serial) {
    Window.Control<QLabel>(QStringLiteral("lZYRNver"))->setText(version);
    Window.Control<QLabel>(QStringLiteral("lZYRNSerial"))->setText(serial);
}

void TWindowDeviceHost::PortListRefreshed(const QStringList &ports) {
    QListWidget *list = Window.lbListSerialPort;
    list->clear();
    list->addItems(ports);
    list->setCurrentRow(-1);
}

void TWindowDeviceHost::ShowSessionLabels(const QString &text) {
    for (const char *name : {"lEditZYRNFileName", "lShareZYRNFileName", "lBackupZYRNFileName"}) {
        auto *label = Window.Control<QLabel>(QLatin1String(name));
        SetLabelLength(label, text, label->width());
    }
}

QString TWindowDeviceHost::SessionFileName() const {
    return Window.SessionFileName;
}

// The link asks to end the program when no serial device is present at all. The window stays:
// ending would throw away unsaved edits of the working session, and the librarian is useful
// without the device. The link's message has told the user what is missing.
void TWindowDeviceHost::RequestQuit() {}

void TWindowDeviceHost::ProcessEvents() {
    QCoreApplication::processEvents();
}

bool TWindowDeviceHost::Progress(const QString &element, int done, int total) {
    return Window.ShowProgress(element, done, total);
}
