#pragma once

#include "LibrarySql.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

class TLibraryDatabase;

// Bringing the index up to date with the session files (".ses", in any case) under a list of
// folders and their subfolders. A file is read only when it is new or its size or time
// changed; files that are gone leave the index, and so do files under no folder of the list.
// The files of a folder that is missing (a drive not mounted) or can not be read stay until it
// is back or taken off the list. Whatever can not be read (a file, a folder, a name Qt can not
// open) is recorded with its reason and the scan goes on. Writes are short transactions, so
// that other scans, searches and windows go on meanwhile, in this process or another.

struct TScanProgress {
    int Done = 0;  // files read so far
    int Total = 0; // files to read in this scan
    QString File;  // the file just read
    // The index is being filled from nothing, without its search indexes: a search waits for
    // the end of the scan.
    bool Building = false;
};

struct TScanReport {
    int Files = 0;      // session files found
    int Read = 0;       // read anew (new or changed)
    int Unchanged = 0;  // known with the same size and time
    int Removed = 0;    // gone from the index
    int Unreadable = 0; // of those found, the ones that could not be read
    int Elements = 0;   // elements in the index afterwards
    bool Cancelled = false;
    // Where the time went: reading the files, and writing the index.
    qint64 ReadingMs = 0;
    qint64 WritingMs = 0;
    QStringList MissingFolders;
    // Why the index was made anew during this scan (damaged, another version); empty if not.
    QString Rebuilt;
    // Everything done to the library's files on the way (see TLibraryDatabase::Notes).
    QStringList Notes;
    // Why the scan failed (the database could not be written, or was busy beyond the wait);
    // empty when it did not. What it wrote before stays.
    QString Error;
    TLibraryFailure ErrorKind = TLibraryFailure::Failed;

    // "Library: 120 files, 6360 elements; 3 read, 1 removed, 1 unreadable."
    QString Summary() const;
};

Q_DECLARE_METATYPE(TScanReport)

using TScanProgressFn = std::function<void(const TScanProgress &)>;

// Scans folders into db. cancel is looked at between files: a cancelled scan keeps what it
// has read. Progress is called after every file read. A damaged index is moved aside and the
// scan starts again on a new one. Never throws: failures are in the report.
TScanReport ScanLibrary(TLibraryDatabase &db, const QStringList &folders,
                        const std::atomic<bool> &cancel, const TScanProgressFn &onProgress = {});

// Reads the one session file at path into the index now (a file the program has just written),
// whatever its size and time; the copies of its contents are counted again at once. Read is 1
// when it was read, Unreadable 1 when it could not be (its reason is in the index), both 0 when
// there is no such file (then it leaves the index). Never throws.
TScanReport IndexSessionFile(TLibraryDatabase &db, const QString &path);

// IndexSessionFile with a database of its own in databaseFolder (the index only), for a program
// that has just written path and has no library open. Returns why the file is not in the index
// (the database can not be opened, is busy, ...); empty when it is. Never throws.
QString IndexWrittenFile(const QString &databaseFolder, const QString &path);
