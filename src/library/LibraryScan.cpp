#include "LibraryScan.h"

#include "LibraryDatabase.h"
#include "LibraryElements.h"
#include "LibraryRead.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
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

// Files read between two commits: the window's searches see a long scan's progress, and a
// cancelled or broken scan loses little.
constexpr int FILES_PER_COMMIT = 500;
constexpr qint64 MS_PER_COMMIT = 1000;
// From this many files on, an empty index is filled without its search indexes.
constexpr std::size_t BUILD_WITHOUT_INDEXES = 500;

struct TFoundFile {
    QString Path;
    qint64 Size = 0;
    qint64 Modified = 0;
};

QString Clean(const QString &folder) {
    return QDir::cleanPath(QDir(folder).absolutePath());
}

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

// Every session file under the folders, each once (folders may lie inside each other).
std::vector<TFoundFile> FindFiles(const QStringList &folders, const std::atomic<bool> &cancel) {
    std::vector<TFoundFile> found;
    QSet<QString> seen;
    for (const QString &folder : folders) {
        QDirIterator it(folder, {QStringLiteral("*.ses")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext() && !cancel) {
            it.next();
            const QFileInfo info = it.fileInfo();
            const QString path = info.absoluteFilePath();
            if (seen.contains(path))
                continue;
            seen.insert(path);
            found.push_back({path, info.size(), info.lastModified().toMSecsSinceEpoch()});
        }
    }
    return found;
}

struct TReadFile {
    const TFoundFile *File = nullptr;
    std::optional<std::vector<TElementRecord>> Elements; // nothing when it could not be read
    QString Reason;
};

// Reads the files on a thread of its own, a few ahead of the one writing the index, so that a
// scan takes about as long as reading the files does.
class TReadAhead {
public:
    TReadAhead(const std::vector<const TFoundFile *> &files, const std::atomic<bool> &cancel)
        : Files(files), Cancel(cancel), Worker([this] { Run(); }) {}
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
        Changed.wait(lock, [this] { return !Ready.empty() || Done; });
        if (Ready.empty())
            return std::nullopt;
        TReadFile next = std::move(Ready.front());
        Ready.pop_front();
        lock.unlock();
        Changed.notify_all();
        return next;
    }
    qint64 ReadingMs() const { return Reading; }

private:
    static constexpr std::size_t AHEAD = 16;

    void Run() {
        for (const TFoundFile *f : Files) {
            if (Cancel)
                break;
            QElapsedTimer t;
            t.start();
            TReadFile read;
            read.File = f;
            TLibraryRead session = ReadLibrarySession(f->Path);
            if (session.Session)
                read.Elements = ElementRecords(*session.Session);
            else
                read.Reason = session.Reason;
            Reading += t.elapsed();
            std::unique_lock<std::mutex> lock(Lock);
            Changed.wait(lock, [this] { return Ready.size() < AHEAD || Stop; });
            if (Stop)
                break;
            Ready.push_back(std::move(read));
            lock.unlock();
            Changed.notify_all();
        }
        {
            const std::lock_guard<std::mutex> lock(Lock);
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
    std::atomic<qint64> Reading{0};
    std::thread Worker;
};

void RunScan(TLibraryDatabase &db, const QStringList &folders, const std::atomic<bool> &cancel,
             const TScanProgressFn &onProgress, TScanReport &report) {
    QStringList present;
    for (const QString &folder : folders) {
        const QString clean = Clean(folder);
        if (QFileInfo(clean).isDir())
            present << clean;
        else if (!report.MissingFolders.contains(clean))
            report.MissingFolders << clean;
    }
    const std::vector<TFoundFile> found = FindFiles(present, cancel);
    report.Files = static_cast<int>(found.size());

    QHash<QString, TIndexedFile> known;
    for (TIndexedFile &f : db.Files())
        known.insert(f.Path, std::move(f));

    std::vector<const TFoundFile *> toRead;
    QSet<QString> foundPaths;
    for (const TFoundFile &f : found) {
        foundPaths.insert(f.Path);
        const auto it = known.constFind(f.Path);
        if (it != known.constEnd() && it->Size == f.Size && it->Modified == f.Modified)
            ++report.Unchanged;
        else
            toRead.push_back(&f);
    }
    bool changed = false;
    if (!cancel) {
        db.Begin();
        for (const TIndexedFile &f : std::as_const(known)) {
            // Under a missing folder the file is only out of reach.
            const bool reachable =
                UnderAny(f.Path, present) || !UnderAny(f.Path, report.MissingFolders);
            if (!foundPaths.contains(f.Path) && reachable) {
                db.RemoveFile(f.Id);
                ++report.Removed;
            }
        }
        db.Commit();
        changed = report.Removed > 0;
    }

    TScanProgress progress;
    progress.Total = static_cast<int>(toRead.size());
    progress.Building = toRead.size() >= BUILD_WITHOUT_INDEXES && db.ElementCount() == 0;
    if (progress.Building)
        db.DropElementIndexes();
    QElapsedTimer sinceCommit;
    sinceCommit.start();
    int inBatch = 0;
    bool open = false;
    try {
        TReadAhead reader(toRead, cancel);
        while (std::optional<TReadFile> read = reader.Next()) {
            if (cancel)
                break;
            QElapsedTimer step;
            step.start();
            if (!open) {
                db.Begin();
                open = true;
            }
            const TFoundFile &f = *read->File;
            if (read->Elements) {
                db.PutFile(f.Path, f.Size, f.Modified, *read->Elements);
            } else {
                db.PutUnreadable(f.Path, f.Size, f.Modified, read->Reason);
                ++report.Unreadable;
            }
            ++report.Read;
            changed = true;
            if (++inBatch >= FILES_PER_COMMIT || sinceCommit.elapsed() >= MS_PER_COMMIT) {
                db.Commit();
                open = false;
                inBatch = 0;
                sinceCommit.restart();
            }
            report.WritingMs += step.elapsed();
            progress.Done = report.Read;
            progress.File = f.Path;
            if (onProgress)
                onProgress(progress);
        }
        if (open)
            db.Commit();
        open = false;
        report.ReadingMs = reader.ReadingMs();
    } catch (...) {
        if (open)
            db.Rollback();
        if (progress.Building)
            db.MakeElementIndexes();
        throw;
    }
    if (progress.Building)
        db.MakeElementIndexes();
    report.Cancelled = cancel;
    QElapsedTimer tidy;
    tidy.start();
    if (changed)
        db.Tidy();
    report.WritingMs += tidy.elapsed();
    report.Elements = db.ElementCount();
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
    TScanReport report;
    report.Rebuilt = db.Opening().IndexRebuilt;
    try {
        RunScan(db, folders, cancel, progress, report);
    } catch (const ELibraryError &e) {
        if (!e.Damaged) {
            report.Error = QString::fromStdString(e.what());
            return report;
        }
        // A damaged index is made anew and everything read again.
        const QString reason = QString::fromStdString(e.what());
        report = TScanReport();
        report.Rebuilt = reason;
        try {
            db.RebuildIndex(reason);
            RunScan(db, folders, cancel, progress, report);
        } catch (const ELibraryError &again) {
            report.Error = QString::fromStdString(again.what());
        }
    }
    return report;
}
