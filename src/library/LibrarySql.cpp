/*
 * Turns Qt SQL errors on the library's SQLite databases into ELibraryError with a failure kind,
 * and provides the connection, statement and transaction helpers that both stores use. TSqlRunner
 * runs statements on one connection and throws on any failure, and TWriteTransaction brackets
 * writes on such a runner. TSqlConnection owns a uniquely named Qt connection with a busy timeout.
 * CheckDamage tests a file through a connection of its own, and MoveAside renames a damaged file
 * together with its companion files.
 */
#include "LibrarySql.h"

#include <QAtomicInteger>
#include <QDateTime>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// SQLite's primary result codes.
constexpr int SQLITE_PERM_CODE = 3;
constexpr int SQLITE_BUSY_CODE = 5;
constexpr int SQLITE_LOCKED_CODE = 6;
constexpr int SQLITE_READONLY_CODE = 8;
constexpr int SQLITE_CORRUPT_CODE = 11;
constexpr int SQLITE_CANTOPEN_CODE = 14;
constexpr int SQLITE_NOTADB_CODE = 26;

// Qt keys connections by name, so each TSqlConnection gets a new name from a process-wide atomic
// counter: "zyrn-library-1", "zyrn-library-2", and so on.
QString NewConnectionName() {
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("zyrn-library-%1").arg(++counter);
}

} // namespace

TLibraryFailure FailureOf(const QSqlError &error) {
    bool ok = false;
    // Extended SQLite codes carry the primary code in the low byte; for example, 261 & 0xff = 5,
    // which is Busy. A driver that gives no number yields Failed.
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    if (!ok)
        return TLibraryFailure::Failed;
    switch (code) {
    case SQLITE_BUSY_CODE:
    case SQLITE_LOCKED_CODE:
        return TLibraryFailure::Busy;
    case SQLITE_CORRUPT_CODE:
    case SQLITE_NOTADB_CODE:
        return TLibraryFailure::Damaged;
    case SQLITE_PERM_CODE:
    case SQLITE_READONLY_CODE:
    case SQLITE_CANTOPEN_CODE:
        return TLibraryFailure::Unavailable;
    default:
        return TLibraryFailure::Failed;
    }
}

QString FailureText(const QSqlError &error, const QString &what) {
    // SQLite's own message is used when there is one, otherwise Qt's.
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return QStringLiteral("The library's %1: %2").arg(what, text);
}

QSqlQuery TSqlRunner::Prepared(const QString &sql) const {
    QSqlQuery q(Db);
    if (!q.prepare(sql))
        Fail(q.lastError());
    return q;
}

void TSqlRunner::Exec(QSqlQuery &query) const {
    if (!query.exec())
        Fail(query.lastError());
}

void TSqlRunner::Exec(const QString &sql) const {
    QSqlQuery q(Db);
    if (!q.exec(sql))
        Fail(q.lastError());
}

QVariant TSqlRunner::Value(const QString &sql) const {
    QSqlQuery q(Db);
    if (!q.exec(sql))
        Fail(q.lastError());
    // next() returns false both when there is no row and when an error occurred; only the error
    // throws.
    if (!q.next()) {
        if (q.lastError().isValid())
            Fail(q.lastError());
        return {};
    }
    return q.value(0);
}

void TSqlRunner::Fail(const QSqlError &error) const {
    throw ELibraryError(FailureText(error, What), FailureOf(error));
}

TWriteTransaction::TWriteTransaction(const TSqlRunner &sql, bool immediate) : Sql(sql) {
    Sql.Exec(immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
}

// Uses a plain query rather than Sql.Exec, so a failing ROLLBACK cannot throw from the destructor.
TWriteTransaction::~TWriteTransaction() {
    if (Open)
        QSqlQuery(Sql.Database()).exec(QStringLiteral("ROLLBACK"));
}

// Open is cleared only after COMMIT succeeds, so a failed commit leaves the rollback to the
// destructor.
void TWriteTransaction::Commit() {
    Sql.Exec(QStringLiteral("COMMIT"));
    Open = false;
}

TSqlConnection::TSqlConnection(const QString &file, int waitMs) : Name(NewConnectionName()) {
    Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Name);
    Db.setDatabaseName(file);
    // The wait holds from the first statement on, the ones that set the connection up included.
    Db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(waitMs));
    if (!Db.open()) {
        Error = Db.lastError().databaseText().isEmpty() ? Db.lastError().text()
                                                        : Db.lastError().databaseText();
        Failure = FailureOf(Db.lastError());
    }
}

TSqlConnection::~TSqlConnection() {
    if (Db.isValid())
        Db.close();
    // The handle is released before removeDatabase, because Qt expects no QSqlDatabase object to
    // still hold a connection that is being removed.
    Db = QSqlDatabase();
    QSqlDatabase::removeDatabase(Name);
}

QString CheckDamage(const QString &file, int waitMs) {
    // A file that does not exist has nothing damaged.
    if (!QFile::exists(file))
        return {};
    TSqlConnection c(file, waitMs);
    // A failure to open counts only when SQLite reports the file as damaged.
    if (!c.OpenError().isEmpty())
        return c.OpenFailure() == TLibraryFailure::Damaged ? c.OpenError() : QString();
    QSqlQuery q(c.Database());
    // quick_check(1) stops at the first problem, and its single row reads "ok" for a whole file.
    if (!q.exec(QStringLiteral("PRAGMA quick_check(1)")) || !q.next())
        return FailureOf(q.lastError()) == TLibraryFailure::Damaged ? q.lastError().databaseText()
                                                                    : QString();
    const QString result = q.value(0).toString();
    return result == QLatin1String("ok") ? QString() : result;
}

QString MoveAside(const QString &file) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = file + QStringLiteral(".damaged-") + stamp;
    // A name that is already taken gets a counter starting at 2, giving "...damaged-<stamp>-2",
    // then "-3", and so on.
    for (int n = 2; QFile::exists(aside); ++n)
        aside = file + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(file, aside))
        return {};
    // The log and the shared memory belong to the moved file; left behind, a new database of
    // the old name would take the old log for its own.
    for (const char *suffix : {"-wal", "-shm"})
        if (QFile::exists(file + QLatin1String(suffix)))
            QFile::rename(file + QLatin1String(suffix), aside + QLatin1String(suffix));
    return aside;
}
