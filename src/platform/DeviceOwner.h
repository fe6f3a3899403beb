#pragma once

#include <QString>
#include <optional>

// Who may use a device file, for the help given when opening a serial port is refused: on
// POSIX systems a device belongs to a group whose members may read and write it
// (DeviceOwnerPosix.cpp); Windows has no such files (DeviceOwnerWindows.cpp).

struct TDeviceGroup {
    QString Name;          // the group's name, or its number when it has none
    bool MembersReadWrite; // the group may read and write the device
    bool ProcessIsMember;  // this process has the group already
};

// The group that owns the device file at path; none when there is no such file or the system
// has no owning groups.
std::optional<TDeviceGroup> DeviceGroupOf(const QString &path);

// The name of the user running this process ("$USER" when it can not be found).
QString CurrentUserName();
