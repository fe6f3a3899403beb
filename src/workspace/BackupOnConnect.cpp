/*
 * Tracks whether an identified ZYRN still needs a backup and runs one turn of it. Link signals set
 * or clear Pending, and Begin consumes the flag and hands out a read into a fresh session. End
 * either re-queues a busy read or compares, writes and reports the result.
 */
#include "BackupOnConnect.h"

#include "Session.h"
#include "Settings.h"
#include "Workspace.h"
#include "ZyrnLink.h"

#include <QDateTime>

TDeviceBackup::TDeviceBackup(TZyrnLink &link, TWorkspace &workspace, TSettings &settings,
                             QObject *parent)
    : QObject(parent), Link(link), Workspace(workspace), Settings(settings) {
    connect(&link, &TZyrnLink::ZyrnIdentified, this,
            [this] { Pending = Settings.BackupWhenChanged(); });
    connect(&link, &TZyrnLink::ZyrnGone, this, [this] { Pending = false; });
}

TDeviceBackup::~TDeviceBackup() = default;

bool TDeviceBackup::Due() const {
    return Pending && Settings.BackupWhenChanged() && Link.Connected();
}

QString TDeviceBackup::Folder() const {
    return BackupFolderOf(Settings.DataFolder());
}

std::unique_ptr<TFetchJob> TDeviceBackup::Begin() {
    const bool due = Due();
    // Cleared before the check, so Begin also drops a flag that is no longer due.
    Pending = false;
    if (!due)
        return nullptr;
    Version = Link.DeviceVersion();
    Serial = Link.DeviceSerial();
    return std::make_unique<TFetchJob>(Link, TSession(), BackupReadOptions());
}

TBackupResult TDeviceBackup::End(const TFetchJob &read) {
    if (read.ReadBack().Status == TRunStatus::Busy) {
        // Something else took the link first: the backup waits for the next turn.
        Pending = true;
        return {};
    }
    const TBackupResult result = BackUpWhenChanged(read.ReadBack(), read.Session(), Folder(),
                                                   Version, Serial, QDateTime::currentDateTime());
    // Reported whether or not a file was written; only a written file emits FileWritten.
    Workspace.WriteInfo(result.Text());
    if (result.Wrote())
        emit FileWritten(result.File);
    return result;
}
