#pragma once

#include "LibraryIndex.h"
#include "LibraryMarks.h"
#include "LibrarySql.h"

#include <QString>
#include <QStringList>
#include <memory>

// The library's database: the index (TLibraryIndex, "library.sqlite") and the user's marks
// (TLibraryMarks, "library-marks.sqlite") in one folder (the application's data location, see
// LibraryPaths.h), over one connection for the thread that opened it. SQLite through Qt SQL
// (QSQLITE) in write-ahead-log mode: any number of windows and zyrn-cli commands use one
// library at once. A lock is waited for (up to WaitMs, from the first statement on) and never
// taken for damage; only damage that a fresh look confirms moves a file aside. Everything done
// to the files on the way (a rebuilt or moved index, moved, migrated or unusable marks) is in
// Notes, for the caller to show.

// How long a connection waits for a lock: longer than a scan's longest write (making the
// search indexes of a large library).
inline constexpr int LIBRARY_WAIT_MS = 60000;

struct TLibraryOptions {
    int WaitMs = LIBRARY_WAIT_MS;
    // Attach the marks. A scan works without them, so that its writes lock the index alone.
    bool Marks = true;
};

class TLibraryDatabase {
public:
    // Opens (and makes, when missing) the database in folder. Throws ELibraryError when that
    // fails (Busy when a lock outlasted the wait), or when the QSQLITE driver is missing.
    explicit TLibraryDatabase(const QString &folder, TLibraryOptions options = {});
    ~TLibraryDatabase();
    TLibraryDatabase(const TLibraryDatabase &) = delete;
    TLibraryDatabase &operator=(const TLibraryDatabase &) = delete;

    QString Folder() const { return Dir; }
    TLibraryIndex &Index() { return *IndexStore; }
    // Only when opened with the marks.
    TLibraryMarks &Marks();

    // Every rebuild, move aside and migration this connection made, and why the marks can not
    // be used; one sentence each.
    const QStringList &Notes() const { return Said; }
    // Why the index was made anew (another layout, damage); empty when it was not.
    const QString &IndexRebuilt() const { return Rebuilt; }

    // After a call failed with damage: moves aside what a fresh look finds damaged (the index,
    // the marks), makes it anew and reconnects. False when nothing was damaged (another process
    // mended it meanwhile: the connection is new all the same).
    bool Recover();
    // Runs work; when it meets damage, Recover() and runs it once more.
    template <class Work> auto WithRecovery(Work &&work) -> decltype(work()) {
        try {
            return work();
        } catch (const ELibraryError &e) {
            if (!e.Damaged())
                throw;
        }
        Recover();
        return work();
    }

private:
    void Connect();
    void Disconnect();
    // Opens the index, moving it aside first when it is damaged.
    void OpenIndex();

    QString Dir;
    TLibraryOptions Options;
    std::unique_ptr<TSqlConnection> Connection;
    std::unique_ptr<TLibraryIndex> IndexStore;
    std::unique_ptr<TLibraryMarks> MarksStore;
    QStringList Said;
    QString Rebuilt;
};
