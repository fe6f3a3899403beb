#pragma once

#include "Backups.h"
#include "FetchJob.h"

#include <QDateTime>
#include <QString>

class TSession;

// Backing up the device when it has changed: its session, read back whole, is compared with
// the newest backup of the same serial number (by the one comparison of sessions, values only:
// the device keeps no names) and written as a new backup only when an element differs. The
// window and zyrn-cli share it; it shows and prints nothing.

enum class TBackupStatus {
    Written,   // a new backup was written (the first of this device, or something changed)
    Unchanged, // the device holds what its newest backup holds: nothing written
    CutShort,  // the session was not read whole (cancelled, device gone, no answer): nothing
    Failed     // the backup could not be written
};

struct TBackupResult {
    TBackupStatus Status = TBackupStatus::CutShort;
    QString File;           // the backup written
    QString Serial;         // the device's serial as in the names ("ZYRN-00012345")
    QString Previous;       // the newest backup before; empty: there was none
    QDateTime PreviousWhen; // its time
    QString PreviousUnread; // why Previous could not be read (then everything counts as new)
    int Changed = 0;        // elements that differ from Previous
    QString Reason;         // CutShort, Failed: why
    bool Cancelled = false; // CutShort by the user

    bool Wrote() const { return Status == TBackupStatus::Written; }
    // What the status line says: "Backed up the ZYRN: 3 elements changed since 2026-12-12
    // 14:03", "The ZYRN has not changed since its backup of 2026-12-12 14:03", ...
    QString Text() const;
};

// "1 element", "3 elements".
QString ElementCount(int count);
// A backup's time as the messages give it: "2026-12-12 14:03".
QString BackupTimeText(const QDateTime &when);

// The elements of device that differ from those of backup, by value.
int ChangedElements(const TSession &device, const TSession &backup);

// Compares the device's session, as read, with the newest backup of serial in folder and writes
// a new backup (taken at when, with version and serial in its information) when they differ
// or there is none. A read that is not whole writes nothing.
TBackupResult BackUpWhenChanged(const TReadBack &read, const TSession &device,
                                const QString &folder, const QString &version,
                                const QString &serial, const QDateTime &when);

// The read of the device's session a backup compares: all four kinds, as a read-back, with
// status lines that say it is a backup.
TFetchOptions BackupReadOptions();
