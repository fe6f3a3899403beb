#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <stdexcept>

class QSqlError;
class QSqlQuery;

// What the library's two stores share: their failures and the few calls every statement goes
// through.

// Why a database call failed. Busy: another connection held a lock for longer than the wait
// (never damage: nothing was changed). Damaged: SQLite found the file corrupt or no database at
// all. Unavailable: the file can not be opened or read (permissions, a folder in its place).
enum class TLibraryFailure { Failed, Busy, Damaged, Unavailable };

class ELibraryError : public std::runtime_error {
public:
    explicit ELibraryError(const QString &text, TLibraryFailure kind = TLibraryFailure::Failed)
        : std::runtime_error(text.toStdString()), Kind(kind) {}
    QString Text() const { return QString::fromStdString(what()); }
    bool Busy() const { return Kind == TLibraryFailure::Busy; }
    bool Damaged() const { return Kind == TLibraryFailure::Damaged; }
    TLibraryFailure Kind;
};

TLibraryFailure FailureOf(const QSqlError &error);
// "The library's index: database is locked"; what names the store.
QString FailureText(const QSqlError &error, const QString &what);

// Statements on one connection, each failure thrown as ELibraryError naming the store.
class TSqlRunner {
public:
    TSqlRunner(QSqlDatabase db, QString what) : Db(std::move(db)), What(std::move(what)) {}
    QSqlQuery Prepared(const QString &sql) const;
    void Exec(QSqlQuery &query) const;
    void Exec(const QString &sql) const;
    // The first column of the first row; an invalid value when there is none.
    QVariant Value(const QString &sql) const;
    [[noreturn]] void Fail(const QSqlError &error) const;
    const QSqlDatabase &Database() const { return Db; }

private:
    QSqlDatabase Db;
    QString What;
};

// A write transaction: "BEGIN IMMEDIATE" takes the write lock at once, so that it waits for
// another writer within the busy timeout instead of failing half-way; "BEGIN" (deferred) when
// the first statement writes (it then locks only the files it writes). Rolled back unless
// committed.
class TWriteTransaction {
public:
    explicit TWriteTransaction(const TSqlRunner &sql, bool immediate = true);
    ~TWriteTransaction();
    TWriteTransaction(const TWriteTransaction &) = delete;
    TWriteTransaction &operator=(const TWriteTransaction &) = delete;
    void Commit();

private:
    const TSqlRunner &Sql;
    bool Open = true;
};

// A connection of its own to file, named uniquely, that waits up to waitMs for a lock from its
// very first statement. Removed from Qt's list when it goes.
class TSqlConnection {
public:
    TSqlConnection(const QString &file, int waitMs);
    ~TSqlConnection();
    TSqlConnection(const TSqlConnection &) = delete;
    TSqlConnection &operator=(const TSqlConnection &) = delete;
    // Empty when it opened; else why not.
    const QString &OpenError() const { return Error; }
    TLibraryFailure OpenFailure() const { return Failure; }
    QSqlDatabase &Database() { return Db; }

private:
    QString Name;
    QSqlDatabase Db;
    QString Error;
    TLibraryFailure Failure = TLibraryFailure::Failed;
};

// Runs PRAGMA quick_check on file with a fresh connection: empty when SQLite finds it whole,
// else what it found (also "file is not a database"). Busy and unreadable files count as whole:
// only damage is reported.
QString CheckDamage(const QString &file, int waitMs);

// Moves a damaged database file and its "-wal" and "-shm" companions aside under one new name
// ("library.sqlite.damaged-20240131-120501") and gives that name; empty when the file could not
// be moved (then nothing was moved).
QString MoveAside(const QString &file);
