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
    explicit TLibraryIndexer(const QString &DatabaseFolder, QObject *parent = nullptr);
    // Cancels a running scan and waits for it (at most the file being read).
    ~TLibraryIndexer() override;

    // Starts a scan of Folders; false (and nothing happens) while one runs.
    bool Start(const QStringList &Folders);
    void Cancel() { Cancelling = true; }
    bool Running() const;

signals:
    // Done of Total files read; File the last one; Building: the index is filled from nothing
    // (see TScanProgress). At most about ten a second.
    void Progress(int Done, int Total, const QString &File, bool Building);
    void Finished(const TScanReport &Report);

private:
    QString Folder;
    std::unique_ptr<QThread> Thread;
    std::atomic<bool> Cancelling{false};
};
