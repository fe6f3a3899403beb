/*
 * Opens the library's SQLite index in one folder and, when asked, the marks beside it, over one Qt
 * SQL connection made for the calling thread. The constructor checks for the driver and makes the
 * folder, then OpenIndex connects; the marks are attached only after the index is open. Damage met
 * while opening, or later through WithRecovery, goes to Recover, which moves a damaged file aside
 * under a lock file shared with other processes and connects again. Said gathers one sentence for
 * each thing done to the files, and Rebuilt keeps why the index was made anew.
 */
#include "LibraryDatabase.h"

#include <QDir>
#include <QLockFile>
#include <QSqlDatabase>

namespace {

// The index file's path inside dir; Connect and Recover must name the same file, so both build it
// here.
QString IndexFileIn(const QString &dir) {
    return dir + QLatin1Char('/') + QLatin1String(LIBRARY_INDEX_FILE);
}

} // namespace

TLibraryDatabase::TLibraryDatabase(const QString &folder, TLibraryOptions options)
    : Dir(QDir::cleanPath(folder)), Options(options) {
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        throw ELibraryError(QStringLiteral("The SQLite driver of Qt (QSQLITE) is not installed "
                                           "(Debian: the package libqt6sql6-sqlite)."));
    // mkpath also succeeds when the folder already exists, so only a folder that can not be made
    // is Unavailable.
    if (!QDir().mkpath(Dir))
        throw ELibraryError(QStringLiteral("The library's folder \"%1\" can not be made.").arg(Dir),
                            TLibraryFailure::Unavailable);
    // Any damage handled inside OpenIndex leaves MarksStore null, so the marks are attached afresh
    // below in every case.
    OpenIndex();
    if (Options.Marks) {
        MarksStore = std::make_unique<TLibraryMarks>(Connection->Database(), Dir, Options.WaitMs);
        MarksStore->Attach(Said);
    }
}

TLibraryDatabase::~TLibraryDatabase() {
    Disconnect();
}

TLibraryMarks &TLibraryDatabase::Marks() {
    if (!MarksStore)
        throw ELibraryError(QStringLiteral("The library was opened without its marks."));
    return *MarksStore;
}

void TLibraryDatabase::Connect() {
    Disconnect();
    // Disconnect above has already dropped the marks, so a caller that wants them back has to make
    // them again, as Recover does.
    Connection = std::make_unique<TSqlConnection>(IndexFileIn(Dir), Options.WaitMs);
    // The failure kind comes from the connection, so a lock that outlasted WaitMs reaches the
    // caller as Busy rather than as damage.
    if (!Connection->OpenError().isEmpty())
        throw ELibraryError(QStringLiteral("The library's index: ") + Connection->OpenError(),
                            Connection->OpenFailure());
    const TSqlRunner sql(Connection->Database(), QStringLiteral("index"));
    sql.Exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    sql.Exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    // Committed writes survive a crash of the program; only a crash of the machine may lose
    // the last few, which a scan reads again.
    sql.Exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    // A scan and a search touch most of the index: 32 MB of it stay in memory.
    sql.Exec(QStringLiteral("PRAGMA cache_size=-32768"));
    IndexStore = std::make_unique<TLibraryIndex>(Connection->Database());
}

void TLibraryDatabase::Disconnect() {
    // The marks and the index were made over this connection's database, so they are dropped
    // before it is.
    MarksStore.reset();
    IndexStore.reset();
    Connection.reset();
}

void TLibraryDatabase::OpenIndex() {
    try {
        Connect();
        // A non-empty text from Prepare is a sentence about what it did to the index; it becomes
        // both a note and the reason IndexRebuilt returns.
        const QString done = IndexStore->Prepare();
        if (!done.isEmpty()) {
            Said << done;
            Rebuilt = done;
        }
    } catch (const ELibraryError &e) {
        // Only damage is mended here; Busy, Unavailable and any other failure reach the
        // constructor's caller unchanged.
        if (!e.Damaged())
            throw;
        // Connects again, to the file as it is then.
        Recover();
    }
}

bool TLibraryDatabase::Recover() {
    // Disconnect drops the marks, so whether to open them again has to be noted first.
    const bool withMarks = MarksStore != nullptr;
    Disconnect();
    bool moved = false;
    {
        // One process moves the damaged index aside; the others find the new one whole.
        const QString file = IndexFileIn(Dir);
        QLockFile lock(file + QStringLiteral(".lock"));
        // tryLock waits up to WaitMs; a process that holds the lock longer makes this Busy, and no
        // file has been moved by then.
        if (!lock.tryLock(Options.WaitMs))
            throw ELibraryError(QStringLiteral("The library's index: another program is mending "
                                               "it."),
                                TLibraryFailure::Busy);
        // The file is checked again as it is now: if another process moved and remade it
        // meanwhile, damage is empty and nothing is moved.
        const QString damage = CheckDamage(file, Options.WaitMs);
        if (!damage.isEmpty()) {
            const QString aside = MoveAside(file);
            if (aside.isEmpty())
                throw ELibraryError(QStringLiteral("The library's index \"%1\" is damaged (%2) "
                                                   "and can not be moved aside.")
                                        .arg(file, damage),
                                    TLibraryFailure::Damaged);
            Rebuilt = QStringLiteral("The library's index was damaged (%1): it was moved aside "
                                     "as \"%2\" and is made anew.")
                          .arg(damage, aside);
            Said << Rebuilt;
            moved = true;
        }
    }
    Connect();
    const QString done = IndexStore->Prepare();
    // After a move, Rebuilt is already in Said, so Prepare's own sentence about the new file is
    // not added as well.
    if (!done.isEmpty() && !moved)
        Said << done;
    if (moved)
        IndexStore->RememberMadeAnew(Rebuilt);
    if (withMarks) {
        MarksStore = std::make_unique<TLibraryMarks>(Connection->Database(), Dir, Options.WaitMs);
        // The marks file is checked on its own; when it is damaged, its Recover moves it and
        // writes its sentences into Said, and that counts as a move.
        const QString damage = CheckDamage(MarksStore->File(), Options.WaitMs);
        if (!damage.isEmpty())
            moved = MarksStore->Recover(Said) || moved;
        else
            MarksStore->Attach(Said);
    }
    // True when the index, the marks, or both were moved aside.
    return moved;
}
