#pragma once

#include <QString>

// Implemented with the other system calls of the tests (platform/TestSystem*.cpp).

// A stand-in for a serial device the user may not open, as "/dev/ttyACM0" (owner root, group
// "dialout", mode 0660) is for a user outside "dialout": a new file at path with the given mode,
// owned by a group this process does not have ("dialout" when the system knows it). Giving a
// file such a group needs root; elsewhere nothing is created and an empty text returned.
// Returns the group's name.
QString MakeForeignGroupFile(const QString &path, int mode);

// The group this process runs with (its effective group), by name.
QString OwnGroupName();

// The name of the user this process runs as.
QString OwnUserName();
