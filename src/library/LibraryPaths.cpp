#include "LibraryPaths.h"

#include "RestoreSettings.h"
#include "Snapshots.h"

#include <QCoreApplication>
#include <QDir>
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

QStringList LibraryFolders(const QString &DataFolder, const QStringList &UserFolders) {
    QStringList folders;
    if (!DataFolder.isEmpty()) {
        folders << QDir::cleanPath(DataFolder + QStringLiteral("Sessions"));
        folders << QDir::cleanPath(SnapshotFolderOf(DataFolder));
    }
    for (const QString &folder : UserFolders)
        if (!folders.contains(QDir::cleanPath(folder)))
            folders << QDir::cleanPath(folder);
    return folders;
}
