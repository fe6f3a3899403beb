#pragma once

#include "LibraryScan.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

class QThread;

// Runs library scans on a thread of its own, with a database connection of its own, so that
// the window stays responsive; tells progress and the end through signals on the thread that
// made it.
class TLibraryIndexer : public QObject {
    Q_OBJECT
public:
    explicit TLibraryIndexer(const QString &databaseFolder, QObject *parent = nullptr);
    // Cancels a running scan and waits for it (at most the file being read).
    ~TLibraryIndexer() override;

    // Starts a scan of folders; false (and nothing happens) while one runs.
    bool Start(const QStringList &folders);
    void Cancel() { Cancelling = true; }
    bool Running() const;

signals:
    // done of total files read; file the last one; building: the index is filled from nothing
    // (see TScanProgress). At most about ten a second.
    void Progress(int done, int total, const QString &file, bool building);
    void Finished(const TScanReport &report);

private:
    QString Folder;
    std::unique_ptr<QThread> Thread;
    std::atomic<bool> Cancelling{false};
};
