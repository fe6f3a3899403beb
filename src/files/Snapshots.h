#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Snapshots: session files of the device's session, taken before a whole-session send
// overwrites it, kept in a folder of their own ("Snapshots" in the data folder). A snapshot's
// name is the date and time it was taken and the device's serial number:
// "2026-03-07_14-05-09_ZYRN-00012345.ses"; a second one in the same second gets "_2", "_3", ...
// before ".ses". Snapshots never replace a file.

inline constexpr char SNAPSHOT_FOLDER_NAME[] = "Snapshots";

// DataFolder (ending in "/") + name: a folder of the data folder.
QString FolderInData(const QString &dataFolder, const char *name);
// DataFolder (ending in "/") + "Snapshots".
QString SnapshotFolderOf(const QString &dataFolder);

// The serial number of DeviceSerial ("The ZYRN serial# = ZYRN-00012345" gives
// "ZYRN-00012345"), safe in a file name on every system: letters, digits, "-" and "." stay,
// every other character becomes "_", at most 40 characters; "unknown" when nothing is left.
QString SnapshotSerialText(const QString &deviceSerial);

// The name of a snapshot taken at the time when: "yyyy-MM-dd_HH-mm-ss_" + SnapshotSerialText +
// ".ses", with "_" + copy before ".ses" when copy is 2 or more.
QString SnapshotFileName(const QDateTime &when, const QString &deviceSerial, int copy = 1);

// What a file named as a snapshot (or a backup, named alike) says of itself: when it was taken
// and the serial number text. Nothing for any other name.
struct TSnapshotName {
    QDateTime Taken;
    QString Serial;
    int Copy = 1; // "_2" before ".ses": 2
};
std::optional<TSnapshotName> SnapshotNameOf(const QString &fileName);

// Writes document as a new snapshot in Folder (made when missing) and returns its path. The file
// appears whole or not at all, and never in place of another file: when the name is taken the
// next copy number is tried (WriteNewFile). Throws std::runtime_error with the system's reason
// ("Can not write \"<path>\": No space left on device") when nothing could be written.
QString WriteSnapshot(const QString &folder, const QByteArray &document, const QDateTime &when,
                      const QString &deviceSerial);

// A session file named by the time it was written and the device's serial number, as snapshots
// and backups are.
struct TDatedSessionFile {
    QString Path;
    QDateTime When; // the date and time in its name, local time
    QString Serial; // the serial part of its name (SnapshotSerialText)
    int Copy = 1;
    qint64 Size = 0;
};

// The files of Folder named as above (anything else is left out), oldest first: by the time in
// the name, then by copy number.
std::vector<TDatedSessionFile> DatedSessionFiles(const QString &folder);

// How many snapshots are kept. Zero means no limit of that kind.
struct TSnapshotLimits {
    int KeepCount = 50;
    qint64 KeepBytes = qint64(20) * 1024 * 1024;
};

// The snapshots of Folder (files named as above; anything else is not a snapshot), oldest
// first.
QStringList ListSnapshots(const QString &folder);

// Removes the oldest snapshots until at most KeepCount remain and together they take at most
// KeepBytes. The newest snapshot always stays, so the only one is never removed. Files that are
// not snapshots are never touched. Returns the paths removed.
QStringList PruneSnapshots(const QString &folder, const TSnapshotLimits &limits);
