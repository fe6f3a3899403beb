#include "LibraryPaths.h"

#include "Backups.h"
#include "RestoreSettings.h"
#include "Snapshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString DefaultLibraryFolder() {
    // The window runs under the librarian's own names; zyrn-cli under its own, so it builds
    // the same place from the generic data location.
    if (QCoreApplication::organizationName() == QLatin1String(SETTINGS_ORGANISATION) &&
        QCoreApplication::applicationName() == QLatin1String(SETTINGS_APPLICATION))
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QLatin1Char('/') + QLatin1String(SETTINGS_ORGANISATION) + QLatin1Char('/') +
           QLatin1String(SETTINGS_APPLICATION);
}

QStringList LibraryFolders(const QString &dataFolder, const QStringList &userFolders) {
    QStringList folders;
    // The data folder's own folders count while they are there (there are no snapshots before
    // the first whole-session send, no backups before the first ZYRN); a folder the user added
    // counts also while it is away.
    if (!dataFolder.isEmpty())
        for (const QString &own : {dataFolder + QStringLiteral("Sessions"),
                                   SnapshotFolderOf(dataFolder), BackupFolderOf(dataFolder)})
            if (QFileInfo(own).isDir())
                folders << QDir::cleanPath(own);
    for (const QString &folder : userFolders)
        if (!folders.contains(QDir::cleanPath(folder)))
            folders << QDir::cleanPath(folder);
    return folders;
}
