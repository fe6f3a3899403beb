/*
 * Decides whether the device's session needs a new backup file. An incomplete read-back ends the
 * run before any file is touched. Otherwise the session is compared with the newest backup for the
 * same serial: no changed elements means nothing is written, while no earlier backup or an
 * unreadable one leads to writing. TBackupResult::Text turns the outcome into the message shown.
 */
#include "DeviceBackup.h"

#include "Session.h"
#include "SessionCompare.h"
#include "SessionFile.h"

#include <exception>

// For example, 1 gives "1 element" and 0 gives "0 elements".
QString ElementCount(int count) {
    return count == 1 ? QStringLiteral("1 element") : QStringLiteral("%1 elements").arg(count);
}

QString BackupTimeText(const QDateTime &when) {
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString TBackupResult::Text() const {
    switch (Status) {
    case TBackupStatus::Written:
        // An empty Previous means no earlier backup was found, so the message names the serial
        // instead of a time.
        if (Previous.isEmpty())
            return QStringLiteral("Backed up the ZYRN: first backup of %1").arg(Serial);
        // An unreadable earlier backup does not stop a write; the message gives its time and the
        // read error.
        if (!PreviousUnread.isEmpty())
            return QStringLiteral("Backed up the ZYRN: its backup of %1 could not be read (%2)")
                .arg(BackupTimeText(PreviousWhen), PreviousUnread);
        return QStringLiteral("Backed up the ZYRN: %1 changed since %2")
            .arg(ElementCount(Changed), BackupTimeText(PreviousWhen));
    case TBackupStatus::Unchanged:
        return QStringLiteral("The ZYRN has not changed since its backup of %1")
            .arg(BackupTimeText(PreviousWhen));
    case TBackupStatus::CutShort:
        return QStringLiteral("The ZYRN was not backed up: %1; nothing was written").arg(Reason);
    case TBackupStatus::Failed:
        return QStringLiteral("The ZYRN could not be backed up: %1").arg(Reason);
    }
    return {};
}

int ChangedElements(const TSession &device, const TSession &backup) {
    const TSessionComparison compared = CompareSessions(device, backup, false);
    // Every element that is not Equal counts, a renamed one too: with 53 elements of which 50 are
    // equal, the result is 3.
    return static_cast<int>(compared.Elements.size()) - compared.Count(TElementState::Equal);
}

TBackupResult BackUpWhenChanged(const TReadBack &read, const TSession &device,
                                const QString &folder, const QString &version,
                                const QString &serial, const QDateTime &when) {
    TBackupResult result;
    result.Serial = SnapshotSerialText(serial);
    // A stopped run is reported as stopped; otherwise the read's own reason is used, or a general
    // one when it gave none.
    if (!read.Whole()) {
        result.Cancelled = read.Status == TRunStatus::Cancelled;
        result.Reason = result.Cancelled ? QStringLiteral("the backup was stopped")
                        : read.Reason.isEmpty()
                            ? QStringLiteral("the ZYRN's session could not be read whole")
                            : read.Reason;
        return result;
    }
    // Without an earlier backup, Changed keeps its default value and the write follows.
    if (const std::optional<TDatedSessionFile> newest = NewestBackupOf(folder, serial)) {
        result.Previous = newest->Path;
        result.PreviousWhen = newest->When;
        TSession backup;
        const TSessionFileRead got = ReadXMLToMemo(newest->Path, backup);
        if (!got.Ok()) {
            result.PreviousUnread = got.ErrorText();
        } else {
            result.Changed = ChangedElements(device, backup);
            // Only a readable backup with no changed element skips the write.
            if (result.Changed == 0) {
                result.Status = TBackupStatus::Unchanged;
                return result;
            }
        }
    }
    // A write error is caught here, so the caller gets a Failed result with the exception's text
    // instead of an exception.
    try {
        result.File =
            WriteBackup(folder, SessionDocument(device, version, serial, when), when, serial);
        result.Status = TBackupStatus::Written;
    } catch (const std::exception &e) {
        result.Status = TBackupStatus::Failed;
        result.Reason = QString::fromStdString(e.what());
    }
    return result;
}

// A backup read turns on read-back, and its progress text carries a prefix that marks it as a
// backup.
TFetchOptions BackupReadOptions() {
    TFetchOptions options;
    options.ReadBack = true;
    options.StatusPrefix = QStringLiteral("Backing up the ZYRN: ");
    return options;
}
