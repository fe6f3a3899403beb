#pragma once

#include <QString>
#include <QStringList>

// Where the library lives and what it covers.

// The folder of the library's database: the librarian's application data location
// (organisation "ZYRN", application "ZYRN Library"; on Linux ~/.local/share/ZYRN/ZYRN Library),
// never the Documents folder. The window and zyrn-cli share it.
QString DefaultLibraryFolder();

// The folders a scan covers: "Sessions", "Snapshots" and "Backups" of DataFolder (ending in "/")
// when they exist, then the folders the user added.
QStringList LibraryFolders(const QString &dataFolder, const QStringList &userFolders);
