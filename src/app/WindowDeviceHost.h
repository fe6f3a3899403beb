#pragma once

#include "DeviceHost.h"

#include <functional>

// The device link's host in the window: event processing while an exchange waits, and the
// progress of fetch and store runs with its Cancel button (OnProgress).
class TWindowDeviceHost final : public IDeviceHost {
public:
    std::function<bool(const QString &element, int done, int total)> OnProgress;

    void ProcessEvents() override;
    bool Progress(const QString &element, int done, int total) override;
};
