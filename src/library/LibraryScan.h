#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

class TLibraryDatabase;

// Bringing the index up to date with the session files (".ses", in any case) under a list of
// folders and their subfolders. A file is read only when it is new or its size or time
// changed; files that are gone leave the index, and so do files under no folder of the list.
// The files of a folder that is missing (a drive not mounted) stay until it is back or taken
// off the list. A file that can not be read is recorded with its reason and the scan goes on.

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
    int Unreadable = 0; // of those read, the ones that could not be read
    int Elements = 0;   // elements in the index afterwards
    bool Cancelled = false;
    // Where the time went: reading the files, and writing the index.
    qint64 ReadingMs = 0;
    qint64 WritingMs = 0;
    QStringList MissingFolders;
    // Why the index was made anew during this scan (damaged, another version); empty if not.
    QString Rebuilt;
    // Why the scan failed (the database could not be written); empty when it did not.
    QString Error;

    // "Library: 120 files, 6360 elements; 3 read, 1 removed, 1 unreadable."
    QString Summary() const;
};

Q_DECLARE_METATYPE(TScanReport)

using TScanProgressFn = std::function<void(const TScanProgress &)>;

// Scans folders into db. cancel is looked at between files: a cancelled scan keeps what it
// has read. Progress is called after every file read. Never throws: failures are in the report.
TScanReport ScanLibrary(TLibraryDatabase &db, const QStringList &folders,
                        const std::atomic<bool> &cancel, const TScanProgressFn &onProgress = {});
