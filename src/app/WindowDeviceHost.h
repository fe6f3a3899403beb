#pragma once

#include "DeviceHost.h"

class TfMain;

// The main window as the device link's host: status line, title, labels, configuration,
// event processing and the progress of fetch and store runs.
class TWindowDeviceHost final : public IDeviceHost {
public:
    explicit TWindowDeviceHost(TfMain &Window) : Window(Window) {}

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

private:
    TfMain &Window;
};
