#pragma once

#include <QString>

// The remedy for a serial device that the system refused to open for lack of permission.
//
// On Linux a serial device belongs to a group (mostly "dialout") whose members may read and
// write it, and a new membership only counts from the next login. reason is the system's text
// for the failed open. Returns one line naming the group that owns devicePath and saying to
// join it and log in again; empty when that would not help: another reason, a device that does
// not exist, a group without read and write access, a process that has the group already, or a
// system other than Linux.
QString PortAccessRemedy(const QString &devicePath, const QString &reason);
