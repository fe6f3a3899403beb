// Windows: serial ports are no files with an owning group; whoever is logged in may open them.
#include "DeviceOwner.h"

std::optional<TDeviceGroup> DeviceGroupOf(const QString &) {
    return std::nullopt;
}

QString CurrentUserName() {
    const QString name = qEnvironmentVariable("USERNAME");
    return name.isEmpty() ? QStringLiteral("$USER") : name;
}
