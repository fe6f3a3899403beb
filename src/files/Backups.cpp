/*
 * Locates the backup folder inside the data folder, finds a device's newest backup by comparing
 * serial texts from the end of the dated file list, and writes backups through the snapshot
 * writer.
 */
#include "Backups.h"

QString BackupFolderOf(const QString &dataFolder) {
    return FolderInData(dataFolder, BACKUP_FOLDER_NAME);
}

std::optional<TDatedSessionFile> NewestBackupOf(const QString &folder,
                                                const QString &deviceSerial) {
    const QString serial = SnapshotSerialText(deviceSerial);
    const std::vector<TDatedSessionFile> files = DatedSessionFiles(folder);
    // Scanning from the end returns the last entry in DatedSessionFiles' order whose serial
    // matches.
    for (auto at = files.rbegin(); at != files.rend(); ++at)
        if (at->Serial == serial)
            return *at;
    return std::nullopt;
}

QString WriteBackup(const QString &folder, const QByteArray &document, const QDateTime &when,
                    const QString &deviceSerial) {
    return WriteSnapshot(folder, document, when, deviceSerial);
}
