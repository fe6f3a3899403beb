#pragma once

#include <QString>
#include <QStringList>

// Environment variable with extra places to look for serial ports, separated by ':' (';' on
// Windows). Each item is a folder (every entry in it that is not a folder is listed), a folder
// followed by a wildcard name pattern ("/tmp/zyrn-ports/sim*"), or a device or link that is
// listed itself. The simulator puts a link to its port in such a folder, so that it is chosen
// and opened like any device.
inline constexpr char PORT_DIRS_ENV[] = "ZYRN_PORT_DIRS";

// The serial devices a user can choose from, as full paths: on macOS the call-out devices
// "/dev/cu.*"; on Windows the ports the system reports, by name ("COM3"); on Linux "/dev/ttyACM*",
// "/dev/ttyUSB*", "/dev/rfcomm*" and the other ports the system reports as present (built-in
// "/dev/ttyS*" only when real hardware is behind them); then the entries of the places in portDirs
// (the ZYRN_PORT_DIRS format). Each group is sorted by name; no path appears twice.
QStringList ListSerialPorts(const QString &portDirs);
// The same with portDirs taken from ZYRN_PORT_DIRS.
QStringList ListSerialPorts();
