#pragma once

#include "LibraryDatabase.h"
#include "LibraryScan.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QThread;
class TLibraryIndexer;

// The library as a window uses it, without widgets: the search the controls describe, its
// results, the marks and tags, the folders, the scans and their progress, and one status line
// derived from all of that. Every database call runs on a thread of its own with a connection
// of its own (scans on the indexer's), so that the window never waits for a disk or for
// another process's lock; results come back as signals on the thread that made the controller.
// A lock held elsewhere beyond the wait says "busy" and changes nothing; damage moves the
// damaged file aside and is said in the status line.
class TLibraryController : public QObject {
    Q_OBJECT
public:
    explicit TLibraryController(const QString &databaseFolder, QObject *parent = nullptr);
    // Cancels a scan and waits for it and for the database thread's call in progress.
    ~TLibraryController() override;

    // Opens the database (once); Opened or OpenFailed follow.
    void Open();
    bool IsOpen() const { return Ready; }

    // Runs query; only the latest of several asked for meanwhile runs. While an empty index is
    // first filled it waits for the end of the scan.
    void Search(const TLibraryQuery &query);
    const std::vector<TLibraryElement> &Results() const { return Found; }
    int Total() const { return FoundTotal; }
    const TLibraryQuery &LastQuery() const { return Query; }

    void SetMark(const std::vector<qint64> &contentKeys, TElementMark mark);
    void AddTag(const std::vector<qint64> &contentKeys, const QString &tag);
    void RemoveTag(const std::vector<qint64> &contentKeys, const QString &tag);
    const QStringList &Tags() const { return TagList; }
    const QStringList &Folders() const { return FolderList; }
    // Adding or removing a folder scans again.
    void AddFolder(const QString &path);
    void RemoveFolder(const QString &path);

    // Scans the library's folders (those of dataFolder, ending in "/", and the added ones)
    // unless a scan runs.
    void Scan(const QString &dataFolder);
    void CancelScan();
    bool Scanning() const;
    // Reads one file into the index now, as a scan would (a file the program just wrote); it
    // waits for a running scan's write. FileIndexed follows.
    void IndexFile(const QString &path);
    // UnreadableListed follows.
    void ListUnreadable();
    // The contents a slot held over time; HistoryFound follows with the number returned (also
    // when the library could not answer: then its Error says why).
    quint64 History(const THistoryQuery &query);

    // Nothing is waiting for the database thread or a scan.
    bool Idle() const { return Pending == 0 && !Scanning(); }
    // What the library is doing or did last, with what was done to its files.
    QString Status() const;

signals:
    void Opened();
    void OpenFailed(const QString &text);
    void ResultsChanged();
    void TagsChanged();
    void FoldersChanged();
    void ScanStarted();
    void ScanProgress(int done, int total, const QString &file, bool building);
    void ScanFinished(const TScanReport &report);
    void FileIndexed(const TScanReport &report);
    void UnreadableListed(const std::vector<TIndexedFile> &files);
    void HistoryFound(quint64 ticket, const TElementHistory &history);
    void StatusChanged(const QString &status);
    void WentIdle();

private:
    class TWorker;
    // Runs job on the database thread with its connection; then, on this thread, done.
    // A failure goes to the status line (Busy: "busy", nothing changed).
    void Run(std::function<void(TLibraryDatabase &)> job, std::function<void()> done = {});
    void Failed(const ELibraryError &error);
    void RunSearch();
    void RefreshLists();
    void SetStatus();
    void Finish();

    QString Folder;
    std::unique_ptr<QThread> Thread;
    TWorker *Worker = nullptr;
    TLibraryIndexer *Indexer = nullptr;
    bool Ready = false;
    bool Opening = false;
    int Pending = 0;
    bool Building = false;
    bool SearchWaiting = false;
    bool SearchRunning = false;
    quint64 Tickets = 0;
    TLibraryQuery Query;
    std::vector<TLibraryElement> Found;
    int FoundTotal = 0;
    QStringList TagList;
    QStringList FolderList;
    // For the status line.
    QString Doing;
    QString LastScan;
    QString LastFailure;
    QStringList Notes;
};
