/*
 * Suggests joining the device's group when a serial open failed for lack of permission. Off Linux
 * it always returns an empty string.
 */
#include "PortAccess.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include "DeviceOwner.h"

#include <cerrno>

QString PortAccessRemedy(const QString &devicePath, const QString &reason) {
    // The serial port reports the system's text for the error number, in the user's language.
    const QString denied = qt_error_string(EACCES);
    // The reason is matched against the system's own EACCES text, so any other failure gives no
    // remedy.
    if (devicePath.isEmpty() || !reason.contains(denied))
        return {};
    const std::optional<TDeviceGroup> group = DeviceGroupOf(devicePath);
    if (!group || !group->MembersReadWrite || group->ProcessIsMember)
        return {};
    return QStringLiteral("The port belongs to the group \"%1\": join it (sudo usermod -aG %1 %2), "
                          "then log out and log in again.")
        .arg(group->Name, CurrentUserName());
}

#else

QString PortAccessRemedy(const QString &, const QString &) {
    return {};
}

#endif
