#pragma once

#include "Snapshots.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

// Backups of the device: its session saved whenever it differs from the last one saved, in a
// folder of their own ("Backups" in the data folder). They are named and written as snapshots
// are ("2026-03-07_14-05-09_ZYRN-00012345.ses", never in place of another file) and never
// removed by the program.

inline constexpr char BACKUP_FOLDER_NAME[] = "Backups";

// DataFolder (ending in "/") + "Backups".
QString BackupFolderOf(const QString &dataFolder);

// The newest backup in Folder of the device whose serial text is deviceSerial; none when it has
// none there.
std::optional<TDatedSessionFile> NewestBackupOf(const QString &folder, const QString &deviceSerial);

// Writes document as a new backup in Folder (made when missing) and returns its path. Throws
// std::runtime_error with the system's reason when nothing could be written.
QString WriteBackup(const QString &folder, const QByteArray &document, const QDateTime &when,
                    const QString &deviceSerial);
