#pragma once

#include "DeviceHost.h"

#include <QObject>
#include <functional>

class QWidget;
class TSettings;
class TWorkspace;

// The device link's host in the window: status texts go to the workspace's status line, the
// identity to the settings, configuration questions to the settings; what the pages show of
// the device comes out as signals. Progress reports go to OnProgress.
class TWindowDeviceHost : public QObject, public IDeviceHost {
    Q_OBJECT
public:
    TWindowDeviceHost(QWidget &Window, TWorkspace &Workspace, TSettings &Settings,
                      QObject *parent = nullptr);

    std::function<bool(const QString &element, int done, int total)> OnProgress;

    void WriteInfo(const QString &text) override;
    QString WindowTitle() const override;
    void SetWindowTitle(const QString &title) override;
    bool ReadingConfig() const override;
    void CreateXMLConfig() override;
    void ShowIdentity(const QString &version, const QString &serial) override;
    void PortListRefreshed(const QStringList &ports) override;
    void ShowSessionLabels(const QString &text) override;
    QString SessionFileName() const override;
    void RequestQuit() override;
    void ProcessEvents() override;
    bool Progress(const QString &element, int done, int total) override;

signals:
    void IdentityShown(const QString &Version, const QString &Serial);
    void PortsListed(const QStringList &Ports);

private:
    QWidget &Window;
    TWorkspace &Workspace;
    TSettings &Settings;
};
