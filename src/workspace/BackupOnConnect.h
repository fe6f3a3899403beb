#pragma once

#include "DeviceBackup.h"

#include <QObject>
#include <QString>
#include <memory>

class TFetchJob;
class TSettings;
class TWorkspace;
class TZyrnLink;

// Backs up each ZYRN that is identified (at start-up, on connecting, on choosing a port, when it
// is plugged in again) while "Back up the ZYRN when it has changed" is on: once the link is free,
// its session is read in the background, into a session of its own (the working session is not
// touched), and kept in "Backups" of the data folder when it differs from that ZYRN's newest
// backup (BackUpWhenChanged). What it did goes to the status line; a read cut short writes
// nothing. Widget-free: the window runs the read (Begin) when nothing else runs and hands it back
// (End) when it is over.
class TDeviceBackup : public QObject {
    Q_OBJECT
public:
    TDeviceBackup(TZyrnLink &link, TWorkspace &workspace, TSettings &settings,
                  QObject *parent = nullptr);
    ~TDeviceBackup() override;

    // A ZYRN identified while the setting was on waits for its backup, and is still there.
    bool Due() const;
    // The read of the due backup, of the ZYRN connected now; none when no backup is due (or the
    // setting was turned off since). The backup is no longer due.
    std::unique_ptr<TFetchJob> Begin();
    // The read Begin gave is over: compares it, writes the backup when it differs, says what
    // happened in the status line and returns it.
    TBackupResult End(const TFetchJob &read);
    // The folder the backups go into.
    QString Folder() const;

signals:
    // A backup was written to path.
    void FileWritten(const QString &path);

private:
    TZyrnLink &Link;
    TWorkspace &Workspace;
    TSettings &Settings;
    bool Pending = false;
    QString Version; // of the ZYRN being backed up: kept, the link forgets it when it goes
    QString Serial;
};
