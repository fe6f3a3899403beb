/*
 * Brings the library index in line with the session files under a list of folders, or with a
 * single file. RunScan lists the files and compares each with what the index already holds. It
 * then removes the entries of files that are gone but still within reach. New and changed files
 * are read on a TReadAhead worker thread while the calling thread writes them through TBatch in
 * short transactions. Both entry points run inside Recovering, which puts every ELibraryError into
 * the report; when the index is damaged, it recovers the database and runs the work once more on a
 * fresh report.
 */
#include "LibraryScan.h"

#include "LibraryDatabase.h"
#include "LibraryElements.h"
#include "LibraryRead.h"
#include "LibraryWalk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// Files read between two commits: other connections wait at most this long for the write
// lock, and a cancelled or broken scan loses little.
constexpr int FILES_PER_COMMIT = 100;
// Works with FILES_PER_COMMIT: a transaction is committed at whichever limit comes first, for
// example 100 quick files or 250 ms of slow ones.
constexpr qint64 MS_PER_COMMIT = 250;
// From this many files on, an empty index is filled without its search indexes.
constexpr std::size_t BUILD_WITHOUT_INDEXES = 500;

// The path is made absolute, with "." and ".." parts and doubled slashes removed, so that folder
// and path prefixes can be compared as plain strings.
QString Clean(const QString &folder) {
    return QDir::cleanPath(QDir(folder).absolutePath());
}

// True when path is folder itself or lies below it. The character after the prefix must be a
// separator: with folder "/a/b", "/a/b/x.ses" is under it and "/a/bc/x.ses" is not. A folder that
// already ends in '/', such as "/", needs no such check.
bool Under(const QString &path, const QString &folder) {
    return path.startsWith(folder) &&
           (path.size() == folder.size() || path.at(folder.size()) == QLatin1Char('/') ||
            folder.endsWith(QLatin1Char('/')));
}

bool UnderAny(const QString &path, const QStringList &folders) {
    for (const QString &folder : folders)
        if (Under(path, folder))
            return true;
    return false;
}

// Holds one file's outcome as the reader hands it to the writer. File points into the found list
// of RunScan, which lives longer than the reader.
struct TReadFile {
    const TFoundFile *File = nullptr;
    std::optional<std::vector<TElementRecord>> Elements; // nothing when it could not be read
    QString Reason;
    TFileOrigin Origin;
};

// A file whose listing already has a Problem is not opened, and that problem becomes its reason.
// Otherwise the session's elements and origin are taken, or the reader's reason when the read
// fails.
TReadFile ReadOne(const TFoundFile &f) {
    TReadFile read;
    read.File = &f;
    if (!f.Problem.isEmpty()) {
        read.Reason = f.Problem;
        return read;
    }
    TLibraryRead session = ReadLibrarySession(f.Path);
    if (session.Session) {
        read.Elements = ElementRecords(*session.Session);
        read.Origin = FileOrigin(f.Path, session.Serial, session.Saved, f.Modified);
    } else {
        read.Reason = session.Reason;
    }
    return read;
}

// Reads the files on a thread of its own, a few ahead of the one writing the index, so that a
// scan takes about as long as reading the files does.
class TReadAhead {
public:
    // Worker is declared last, so the thread starts only once the lock, queue and flags it uses
    // have been built.
    TReadAhead(const std::vector<const TFoundFile *> &files, const std::atomic<bool> &cancel)
        : Files(files), Cancel(cancel), Worker([this] { Run(); }) {}
    // Stop releases a worker that is waiting for room in a full queue. The join happens before the
    // members are destroyed, so the thread is no longer running when they go.
    ~TReadAhead() {
        {
            const std::lock_guard<std::mutex> lock(Lock);
            Stop = true;
        }
        Changed.notify_all();
        Worker.join();
    }
    TReadAhead(const TReadAhead &) = delete;
    TReadAhead &operator=(const TReadAhead &) = delete;

    // The next file in order; nothing after the last one or once cancelled.
    std::optional<TReadFile> Next() {
        std::unique_lock<std::mutex> lock(Lock);
        // Waits until a file is queued or the worker has finished. Ready is drained before nothing
        // is returned, so no file that was read is lost after Done is set.
        Changed.wait(lock, [this] { return !Ready.empty() || Done; });
        if (Ready.empty())
            return std::nullopt;
        TReadFile next = std::move(Ready.front());
        Ready.pop_front();
        // The lock is released first so that the woken worker can take it at once; the notify
        // tells it there is room in the queue again.
        lock.unlock();
        Changed.notify_all();
        return next;
    }
    qint64 ReadingMs() const { return Reading; }

private:
    static constexpr std::size_t AHEAD = 16;

    void Run() {
        for (const TFoundFile *f : Files) {
            // Cancel is checked before each read, so at most the file in hand is read after
            // cancelling.
            if (Cancel)
                break;
            QElapsedTimer t;
            t.start();
            TReadFile read = ReadOne(*f);
            Reading += t.elapsed();
            std::unique_lock<std::mutex> lock(Lock);
            // Holds the worker back while AHEAD (16) files are waiting, which bounds how many read
            // sessions are held in memory at once.
            Changed.wait(lock, [this] { return Ready.size() < AHEAD || Stop; });
            if (Stop)
                break;
            Ready.push_back(std::move(read));
            lock.unlock();
            Changed.notify_all();
        }
        {
            const std::lock_guard<std::mutex> lock(Lock);
            // Set however the loop ends, so Next stops waiting once the list is used up.
            Done = true;
        }
        Changed.notify_all();
    }

    const std::vector<const TFoundFile *> &Files;
    const std::atomic<bool> &Cancel;
    std::mutex Lock;
    std::condition_variable Changed;
    std::deque<TReadFile> Ready;
    bool Done = false;
    bool Stop = false;
    // Atomic because the worker adds to it while ReadingMs may be asked for from the scanning
    // thread.
    std::atomic<qint64> Reading{0};
    std::thread Worker;
};

// Writes in short transactions: one is committed after so many files or so much time.
class TBatch {
public:
    explicit TBatch(TLibraryIndex &index) : Index(index) { Since.start(); }
    // A transaction left open, for example when an exception leaves the scan, is rolled back, so
    // only committed batches stay in the index.
    ~TBatch() {
        if (Open)
            Index.Rollback();
    }
    TBatch(const TBatch &) = delete;
    TBatch &operator=(const TBatch &) = delete;
    // Opens a transaction only when none is open, and restarts the clock so that the time limit
    // counts from the Begin.
    void Before() {
        if (!Open) {
            Index.Begin();
            Open = true;
            Since.restart();
        }
    }
    // Counts the file just written and commits once either limit is reached; the next Before then
    // opens a new transaction.
    void After() {
        if (++Count >= FILES_PER_COMMIT || Since.elapsed() >= MS_PER_COMMIT)
            Finish();
    }
    // With no transaction open, this only resets the count.
    void Finish() {
        if (Open)
            Index.Commit();
        Open = false;
        Count = 0;
    }

private:
    TLibraryIndex &Index;
    QElapsedTimer Since;
    bool Open = false;
    int Count = 0;
};

// A readable file's entry is written with its elements. An unreadable file is recorded with its
// reason and added to the unreadable count.
void Put(TLibraryIndex &index, const TReadFile &read, TScanReport &report) {
    const TFoundFile &f = *read.File;
    if (read.Elements) {
        index.PutFile(f.Path, f.Size, f.Modified, read.Origin, *read.Elements);
    } else {
        index.PutUnreadable(f.Path, f.Size, f.Modified, read.Reason);
        ++report.Unreadable;
    }
}

void RunScan(TLibraryDatabase &db, const QStringList &folders, const std::atomic<bool> &cancel,
             const TScanProgressFn &onProgress, TScanReport &report) {
    TLibraryIndex &index = db.Index();
    QStringList present;
    for (const QString &folder : folders) {
        const QString clean = Clean(folder);
        // Only existing folders are searched. A missing folder is reported once, even when it
        // appears twice in the list.
        if (QFileInfo(clean).isDir())
            present << clean;
        else if (!report.MissingFolders.contains(clean))
            report.MissingFolders << clean;
    }
    // A scan stopped while it filled the index left it without its search indexes.
    index.MakeElementIndexes();
    // Each entry is either a session file or, with Folder set, a folder that could not be listed.
    const std::vector<TFoundFile> found = FindSessionFiles(present, cancel);

    // The index's entries are keyed by path so that each found file can be matched quickly.
    QHash<QString, TIndexedFile> known;
    for (TIndexedFile &f : index.Files())
        known.insert(f.Path, std::move(f));

    // Files under a folder that can not be read are out of reach, not gone; so are those of a
    // missing folder (a drive not mounted) that no present folder holds.
    QStringList unlisted;
    std::vector<const TFoundFile *> toRead;
    QSet<QString> foundPaths;
    for (const TFoundFile &f : found) {
        foundPaths.insert(f.Path);
        if (f.Folder) {
            unlisted << f.Path;
            ++report.Unreadable;
        } else {
            ++report.Files;
        }
        const auto it = known.constFind(f.Path);
        // A file counts as unchanged only if its size and time are the same and, when it has a
        // problem now, the recorded problem is the same; a file whose problem changed is read
        // again.
        const bool same = it != known.constEnd() && it->Size == f.Size &&
                          it->Modified == f.Modified &&
                          (f.Problem.isEmpty() || it->Problem == f.Problem);
        if (!same)
            toRead.push_back(&f);
        else if (!f.Folder) {
            ++report.Unchanged;
            // An unchanged file that is known to be unreadable still counts among the unreadable,
            // without being read again.
            if (!it->Problem.isEmpty())
                ++report.Unreadable;
        }
    }
    // True for paths under a folder that could not be listed, and for paths under a missing folder
    // unless a present folder also covers them; the entries of such paths are kept.
    const auto outOfReach = [&](const QString &path) {
        return UnderAny(path, unlisted) ||
               (UnderAny(path, report.MissingFolders) && !UnderAny(path, present));
    };
    bool changed = false;
    // Nothing is removed once cancel is set.
    if (!cancel) {
        TBatch batch(index);
        for (const TIndexedFile &f : std::as_const(known)) {
            if (!foundPaths.contains(f.Path) && !outOfReach(f.Path)) {
                batch.Before();
                index.RemoveFile(f.Id, f.Path);
                ++report.Removed;
                batch.After();
            }
        }
        batch.Finish();
        changed = report.Removed > 0;
    }

    TScanProgress progress;
    progress.Total = static_cast<int>(toRead.size());
    // For example, with 600 files to read into an index with no elements, the element indexes are
    // dropped here and built once at the end.
    progress.Building = toRead.size() >= BUILD_WITHOUT_INDEXES && index.ElementCount() == 0;
    if (progress.Building)
        index.DropElementIndexes();
    try {
        TBatch batch(index);
        // Declared after the batch so that it is destroyed first: the worker is stopped and joined
        // before the batch rolls back on an exception.
        TReadAhead reader(toRead, cancel);
        while (std::optional<TReadFile> read = reader.Next()) {
            // Checked again here so that a file already in the queue is not written after
            // cancelling.
            if (cancel)
                break;
            QElapsedTimer step;
            step.start();
            batch.Before();
            // A folder entry is recorded with size 0 and its reason. It does not go through Put,
            // because its unreadable count was already taken while listing.
            if (read->File->Folder)
                index.PutUnreadable(read->File->Path, 0, read->File->Modified, read->Reason);
            else
                Put(index, *read, report);
            batch.After();
            report.WritingMs += step.elapsed();
            // Only session files count as read, update the progress and mark the index as changed.
            if (read->File->Folder)
                continue;
            ++report.Read;
            changed = true;
            progress.Done = report.Read;
            progress.File = read->File->Path;
            if (onProgress)
                onProgress(progress);
        }
        batch.Finish();
        report.ReadingMs = reader.ReadingMs();
    } catch (...) {
        // The dropped indexes are rebuilt before the error is rethrown, so that searches are not
        // left without them.
        if (progress.Building) {
            try {
                index.MakeElementIndexes();
            } catch (const ELibraryError &) {
                // the next scan makes them
            }
        }
        throw;
    }
    if (progress.Building)
        index.MakeElementIndexes();
    // Taken after the loop, so a cancel set at any point of the scan shows in the report.
    report.Cancelled = cancel;
    QElapsedTimer tidy;
    tidy.start();
    // Tidy runs only when something was removed or read; its time counts as writing.
    if (changed)
        index.Tidy();
    report.WritingMs += tidy.elapsed();
    report.Elements = index.ElementCount();
    // The index's notes are taken only from a scan that was not cancelled.
    if (!report.Cancelled)
        report.Notes = index.TakeMadeAnew();
}

// Runs scan; damage found on the way moves the damaged file aside and runs it again once on a
// new index. Failures go into the report.
template <class Scan> TScanReport Recovering(TLibraryDatabase &db, const Scan &scan) {
    TScanReport report;
    try {
        scan(report);
    } catch (const ELibraryError &e) {
        if (!e.Damaged()) {
            report.Error = e.Text();
            report.ErrorKind = e.Kind;
        } else {
            // The report of the damaged attempt is discarded and the work starts over on the
            // recovered database. A second failure of any kind ends up in the report.
            report = TScanReport();
            try {
                db.Recover();
                scan(report);
            } catch (const ELibraryError &again) {
                report.Error = again.Text();
                report.ErrorKind = again.Kind;
            }
        }
    }
    // What this connection did, and why the index this scan filled was made anew by another.
    const QStringList filled = report.Notes;
    report.Rebuilt = db.IndexRebuilt();
    report.Notes = db.Notes();
    // Each reason the index gave during the scan is added once, and it becomes Rebuilt when the
    // database recorded none.
    for (const QString &reason : filled) {
        if (!report.Notes.contains(reason))
            report.Notes << reason;
        if (report.Rebuilt.isEmpty())
            report.Rebuilt = reason;
    }
    return report;
}

} // namespace

QString TScanReport::Summary() const {
    QString text = QStringLiteral("Library: %1 files, %2 elements; %3 read, %4 removed")
                       .arg(Files)
                       .arg(Elements)
                       .arg(Read)
                       .arg(Removed);
    if (Unreadable > 0)
        text += QStringLiteral(", %1 unreadable").arg(Unreadable);
    text += Cancelled ? QStringLiteral(". Cancelled.") : QStringLiteral(".");
    return text;
}

TScanReport ScanLibrary(TLibraryDatabase &db, const QStringList &folders,
                        const std::atomic<bool> &cancel, const TScanProgressFn &progress) {
    return Recovering(db,
                      [&](TScanReport &report) { RunScan(db, folders, cancel, progress, report); });
}

TScanReport IndexSessionFile(TLibraryDatabase &db, const QString &path) {
    return Recovering(db, [&](TScanReport &report) {
        TLibraryIndex &index = db.Index();
        const QString clean = Clean(path);
        const std::optional<TFoundFile> found = FindSessionFile(clean);
        // The content keys of the file's present entry are taken before it changes, so that
        // contents it no longer holds are counted again along with its new ones.
        std::vector<qint64> keys = index.ContentKeysOf(clean);
        // A single transaction covers the removal or replacement; on any exception it is rolled
        // back and the error is rethrown for Recovering.
        index.Begin();
        try {
            if (!found) {
                if (const std::optional<TIndexedFile> known = index.FileAt(clean)) {
                    index.RemoveFile(known->Id, known->Path);
                    report.Removed = 1;
                }
            } else {
                // The file is read on the calling thread, with no size or time comparison.
                const TReadFile read = ReadOne(*found);
                Put(index, read, report);
                report.Files = 1;
                report.Read = 1;
                if (read.Elements)
                    for (const TElementRecord &e : *read.Elements)
                        keys.push_back(e.ContentKey);
            }
            index.Commit();
        } catch (...) {
            index.Rollback();
            throw;
        }
        // Sorted and deduplicated so that each content is tidied once; for example, keys 7, 3, 7
        // become 3, 7.
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        index.TidyContents(keys);
        report.Elements = index.ElementCount();
    });
}

QString IndexWrittenFile(const QString &databaseFolder, const QString &path) {
    try {
        // A connection of its own, closed when this returns. A failure to open it comes back as
        // the exception's text.
        TLibraryDatabase db(databaseFolder, TLibraryOptions{LIBRARY_WAIT_MS, false});
        return IndexSessionFile(db, path).Error;
    } catch (const std::exception &e) {
        return QString::fromStdString(e.what());
    }
}
