#pragma once

#include "DeviceHost.h"

class TfMain;

// The main window as the device link's host: event processing while an exchange waits, and
// the progress of fetch and store runs with its Cancel button.
class TWindowDeviceHost final : public IDeviceHost {
public:
    explicit TWindowDeviceHost(TfMain &Window) : Window(Window) {}

    void ProcessEvents() override;
    bool Progress(const QString &element, int done, int total) override;

private:
    TfMain &Window;
};
