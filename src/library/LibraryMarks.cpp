/*
 * Keeps the user's marks, tags and folders in an SQLite file of their own and attaches it to
 * another connection as the schema "marks". Attach first runs PrepareFile on a separate
 * connection, which creates, migrates or mends the file; when that yields a reason the file can
 * not be used, empty in-memory tables are attached instead and the reason is kept in ReadOnly,
 * which CheckWritable turns into an error for every change. Damage is handled by
 * MoveAsideAndCarryOver under a lock file: the file is moved aside, a new one made and whatever
 * rows can still be read copied into it, retrying with a rewritten header when nothing could be
 * read. All reads and writes afterwards go through Sql against the marks.* tables.
 */
#include "LibraryMarks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtEndian>
#include <cstring>

namespace {

// The layout of the marks file. 2: a tagging belongs to its tag by a foreign key.
constexpr int MARKS_SCHEMA = 2;

// The tables, without their schema's name: made in a file of their own or in "marks".
const char *const MARKS_TABLES[] = {
    "CREATE TABLE %1marks(content_key INTEGER PRIMARY KEY, mark INTEGER NOT NULL)",
    "CREATE TABLE %1tags(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE COLLATE NOCASE)",
    "CREATE TABLE %1tagged(tag_id INTEGER NOT NULL REFERENCES tags(id) ON DELETE CASCADE, "
    "content_key INTEGER NOT NULL, PRIMARY KEY(tag_id, content_key)) WITHOUT ROWID",
    "CREATE INDEX %1tagged_by_content ON tagged(content_key)",
    "CREATE TABLE %1folders(path TEXT PRIMARY KEY)",
};

// From layout 1 to 2: taggings get their foreign key; those of no tag are dropped.
const char *const MIGRATE_1_TO_2[] = {
    "CREATE TABLE tagged_new(tag_id INTEGER NOT NULL REFERENCES tags(id) ON DELETE CASCADE, "
    "content_key INTEGER NOT NULL, PRIMARY KEY(tag_id, content_key)) WITHOUT ROWID",
    "INSERT INTO tagged_new SELECT tag_id, content_key FROM tagged "
    "WHERE tag_id IN (SELECT id FROM tags)",
    "DROP TABLE tagged",
    "ALTER TABLE tagged_new RENAME TO tagged",
    "CREATE INDEX tagged_by_content ON tagged(content_key)",
};

// What is carried over from a damaged file, parents first, each read from the table itself and
// not from an index of it that may be what is damaged ("tagged" is its primary key's order).
const char *const CARRIED_TABLES[][2] = {
    {"marks", "SELECT * FROM marks NOT INDEXED"},
    {"tags", "SELECT * FROM tags NOT INDEXED"},
    {"tagged", "SELECT * FROM tagged ORDER BY tag_id, content_key"},
    {"folders", "SELECT * FROM folders NOT INDEXED"},
};

// prefix replaces %1 in each statement: empty for a file opened on its own, "marks." for the
// in-memory schema; the foreign key and the index name their table without it, which SQLite
// resolves within the same schema.
void MakeTables(const TSqlRunner &sql, const QString &prefix) {
    for (const char *table : MARKS_TABLES)
        sql.Exec(QString::fromLatin1(table).arg(prefix));
}

// For the report, for example Plural(1, "tag", "tags") gives "1 tag" and Plural(0, "tag", "tags")
// gives "0 tags".
QString Plural(int n, const char *one, const char *many) {
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

// A copy of a damaged file whose first 100 bytes (the header) are rewritten as SQLite writes
// them, so that what follows can be read when only the header was hit. Empty when there is
// nothing to gain (the header is whole).
QString CopyWithHeaderRepaired(const QString &damaged, int pageSize) {
    QFile in(damaged);
    // A file shorter than two pages of this size is not tried at it; the empty result makes the
    // caller go on to the next page size.
    if (!in.open(QIODevice::ReadOnly) || in.size() < 2 * pageSize)
        return {};
    QByteArray data = in.readAll();
    QByteArray header(100, '\0');
    // Sixteen bytes: the fifteen characters and their terminating zero.
    std::memcpy(header.data(), "SQLite format 3", 16);
    // The page size field has two bytes, so 65536 does not fit and is written as 1, as the SQLite
    // file format has it.
    qToBigEndian<quint16>(quint16(pageSize == 65536 ? 1 : pageSize), header.data() + 16);
    header[18] = 1; // rollback journal: the copy has no log of its own
    header[19] = 1;
    header[21] = 64;
    header[22] = 32;
    header[23] = 32;
    qToBigEndian<quint32>(1, header.data() + 24); // change counter
    qToBigEndian<quint32>(1, header.data() + 40); // schema cookie
    qToBigEndian<quint32>(4, header.data() + 44); // schema format
    qToBigEndian<quint32>(1, header.data() + 56); // UTF-8
    qToBigEndian<quint32>(1, header.data() + 92); // valid-for: matches the change counter
    // The page count follows from the file's length, for example a 40960-byte file at 4096 bytes a
    // page gives 10.
    qToBigEndian<quint32>(quint32(data.size() / pageSize), header.data() + 28);
    qToBigEndian<quint32>(3040001, header.data() + 96);
    // The header already reads as this page size would make it, so rewriting gains nothing and no
    // copy is made.
    if (data.left(100) == header)
        return {};
    data.replace(0, 100, header);
    // Written beside the damaged file; the caller removes it once its rows have been carried.
    const QString copy = damaged + QStringLiteral(".repaired");
    QFile out(copy);
    // A failed or short write returns empty, which the caller skips like a whole header.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(data) != data.size())
        return {};
    return copy;
}

// Copies every row of the tables that can be read from source into target (a connection to the
// new file); counts what came per table.
QHash<QString, int> CarryRows(const QString &source, const TSqlRunner &target, int waitMs) {
    // Keyed by table name; a table that gave no new row has no entry, so an empty result means
    // nothing at all was carried.
    QHash<QString, int> carried;
    TSqlConnection from(source, waitMs);
    // A source that can not be opened carries nothing, which sends the caller on to the header
    // repair.
    if (!from.OpenError().isEmpty())
        return carried;
    // In CARRIED_TABLES order, so that tags are in the new file before the taggings that refer to
    // them.
    for (const auto &source : CARRIED_TABLES) {
        const char *table = source[0];
        QSqlQuery read(from.Database());
        read.setForwardOnly(true);
        // A table whose read fails at once is skipped and the rest are still tried.
        if (!read.exec(QLatin1String(source[1])))
            continue;
        // One placeholder per column read, so the same insert serves every table; the values go in
        // by position, in the order the new file's columns were made.
        const int columns = read.record().count();
        QStringList marks;
        for (int i = 0; i < columns; ++i)
            marks << QStringLiteral("?");
        QSqlQuery write = target.Prepared(QStringLiteral("INSERT OR IGNORE INTO %1 VALUES(%2)")
                                              .arg(QLatin1String(table), marks.join(',')));
        // Rows come until the first damaged page of the table.
        while (read.next()) {
            for (int i = 0; i < columns; ++i)
                write.bindValue(i, read.value(i));
            // Only rows actually inserted are counted; a row ignored as already present, or an
            // insert that fails, is not.
            if (write.exec() && write.numRowsAffected() > 0)
                ++carried[QLatin1String(table)];
        }
    }
    return carried;
}

} // namespace

TLibraryMarks::TLibraryMarks(const QSqlDatabase &db, const QString &folder, int waitMs)
    : Db(db), Sql(db, QStringLiteral("marks")), Folder(folder), WaitMs(waitMs) {}

QString TLibraryMarks::File() const {
    return Folder + QLatin1Char('/') + QLatin1String(LIBRARY_MARKS_FILE);
}

void TLibraryMarks::Attach(QStringList &notes) {
    // A non-empty problem means the file can not be used as it is: the note tells why, and empty
    // in-memory tables take its place so that queries naming marks.* still run.
    const QString problem = PrepareFile(notes);
    if (!problem.isEmpty()) {
        notes << problem;
        AttachStandIn(problem);
        return;
    }
    QSqlQuery attach(Db);
    attach.prepare(QStringLiteral("ATTACH DATABASE ? AS marks"));
    attach.addBindValue(File());
    if (!attach.exec())
        Sql.Fail(attach.lastError());
    // Cleared only after a real attach, so a reason from an earlier attach goes once the file can
    // be used again.
    ReadOnly.clear();
}

void TLibraryMarks::Detach() {
    // The result is not checked, so detaching when nothing is attached is not reported.
    QSqlQuery(Db).exec(QStringLiteral("DETACH DATABASE marks"));
}

void TLibraryMarks::AttachStandIn(const QString &reason) {
    // Empty tables in memory: searches work, nothing is marked, nothing can be.
    Sql.Exec(QStringLiteral("ATTACH DATABASE ':memory:' AS marks"));
    // The prefix makes the tables in the attached in-memory schema rather than the main one.
    MakeTables(Sql, QStringLiteral("marks."));
    // A non-empty ReadOnly makes every change throw in CheckWritable, while reads find empty
    // tables.
    ReadOnly = reason;
}

QString TLibraryMarks::PrepareFile(QStringList &notes) {
    const QString file = File();
    const QFileInfo info(file);
    // Checked before any connection is opened, so that a folder or an unreadable file at the path
    // is reported and never opened or moved aside.
    if (info.exists() && (!info.isFile() || !info.isReadable()))
        return QStringLiteral("The library's marks, tags and folders in \"%1\" can not be read "
                              "(%2); they are left as they are, and nothing can be marked until "
                              "it can be read.")
            .arg(file,
                 info.isFile() ? QStringLiteral("no permission") : QStringLiteral("not a file"));
    // Repeats until a pass returns: each continue follows a change another process made meanwhile,
    // and attempt lets damage be mended only once.
    for (int attempt = 0;; ++attempt) {
        try {
            TSqlConnection c(file, WaitMs);
            if (!c.OpenError().isEmpty())
                throw ELibraryError(c.OpenError(), c.OpenFailure());
            const TSqlRunner sql(c.Database(), QStringLiteral("marks"));
            // WAL lets other processes go on reading while one of them writes.
            sql.Exec(QStringLiteral("PRAGMA journal_mode=WAL"));
            const int version = sql.Value(QStringLiteral("PRAGMA user_version")).toInt();
            const int objects =
                sql.Value(QStringLiteral("SELECT count(*) FROM sqlite_master")).toInt();
            // An empty new file reads as version 0 with no objects and falls through to the
            // creation at the end.
            if (version == MARKS_SCHEMA && objects > 0)
                return {};
            if (version > MARKS_SCHEMA)
                return QStringLiteral("The library's marks, tags and folders in \"%1\" were "
                                      "written by a newer version of the librarian (layout %2); "
                                      "they are left as they are and not shown here, and nothing "
                                      "can be marked.")
                    .arg(file)
                    .arg(version);
            // Tables but no layout number: not made by this code, so left alone.
            if (objects > 0 && version < 1)
                return QStringLiteral("The library's marks, tags and folders in \"%1\" are of "
                                      "an unknown layout; they are left as they are, and nothing "
                                      "can be marked.")
                    .arg(file);
            if (objects > 0) {
                // An older layout: a copy first, then one transaction that either brings it up
                // to date or leaves it as it was.
                QString copy = file + QStringLiteral(".layout-%1").arg(version);
                // The first free name wins, for example file.layout-1, then file.layout-1-2, then
                // file.layout-1-3.
                for (int n = 2; QFile::exists(copy); ++n)
                    copy = file + QStringLiteral(".layout-%1-%2").arg(version).arg(n);
                QSqlQuery keep(c.Database());
                // VACUUM INTO writes a complete copy of the database to the new path before
                // anything is changed.
                keep.prepare(QStringLiteral("VACUUM INTO ?"));
                keep.addBindValue(copy);
                if (!keep.exec())
                    sql.Fail(keep.lastError());
                TWriteTransaction migrate(sql);
                // Read again once the write lock is held, since another process may have migrated
                // the file between the first read and now.
                if (sql.Value(QStringLiteral("PRAGMA user_version")).toInt() != version) {
                    // Another process brought it up to date meanwhile.
                    QFile::remove(copy);
                    continue;
                }
                for (const char *step : MIGRATE_1_TO_2)
                    sql.Exec(QLatin1String(step));
                // The layout number is written last, in the same transaction as the steps, so it
                // changes only together with the tables.
                sql.Exec(QStringLiteral("PRAGMA user_version=%1").arg(MARKS_SCHEMA));
                migrate.Commit();
                notes << QStringLiteral("The library's marks, tags and folders were brought from "
                                        "layout %1 to %2; the file as it was is kept as \"%3\".")
                             .arg(version)
                             .arg(MARKS_SCHEMA)
                             .arg(copy);
                return {};
            }
            // An empty file: looked at again under the write lock so that two processes never both
            // create the tables.
            TWriteTransaction write(sql);
            if (sql.Value(QStringLiteral("SELECT count(*) FROM sqlite_master")).toInt() > 0)
                continue; // made by another process meanwhile: look again
            MakeTables(sql, QString());
            sql.Exec(QStringLiteral("PRAGMA user_version=%1").arg(MARKS_SCHEMA));
            write.Commit();
            return {};
        } catch (const ELibraryError &e) {
            // A busy file is never treated as damaged; the error goes to the caller.
            if (e.Busy())
                throw;
            // A file that can not be opened or read becomes a reason, so the in-memory tables are
            // attached instead of the attach failing.
            if (e.Kind == TLibraryFailure::Unavailable)
                return QStringLiteral("The library's marks, tags and folders in \"%1\" can not be "
                                      "read (%2); they are left as they are, and nothing can be "
                                      "marked until it can be read.")
                    .arg(file, e.Text());
            // Damage is mended once: any other error, or damage found again after mending, goes to
            // the caller.
            if (!e.Damaged() || attempt > 0)
                throw;
            // An empty result means the file was found whole, for example because another process
            // has mended it; the loop then opens it again.
            const QString moved = MoveAsideAndCarryOver();
            if (!moved.isEmpty())
                notes << moved;
        }
    }
}

bool TLibraryMarks::Recover(QStringList &notes) {
    // Detached first, so that the file is moved aside while this connection does not hold it.
    Detach();
    const QString moved = MoveAsideAndCarryOver();
    if (!moved.isEmpty())
        notes << moved;
    Attach(notes);
    // True only when this call moved the file aside; a file found whole is simply attached again.
    return !moved.isEmpty();
}

QString TLibraryMarks::MoveAsideAndCarryOver() {
    const QString file = File();
    // One process moves the file; the others find the new one whole.
    QLockFile lock(file + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    // Waits up to WaitMs for another process mending the same file, then gives up as Busy.
    if (!lock.tryLock(WaitMs))
        throw ELibraryError(QStringLiteral("The library's marks: another program is mending them."),
                            TLibraryFailure::Busy);
    // Checked again under the lock: when another process has already replaced the file, the new
    // one is whole and nothing more is done.
    const QString damage = CheckDamage(file, WaitMs);
    if (damage.isEmpty())
        return {};
    const QString aside = MoveAside(file);
    if (aside.isEmpty())
        throw ELibraryError(QStringLiteral("The library's marks file \"%1\" is damaged (%2) and "
                                           "can not be moved aside.")
                                .arg(file, damage));
    // Opening the path again makes a new, empty file in place of the one moved aside.
    TSqlConnection fresh(file, WaitMs);
    if (!fresh.OpenError().isEmpty())
        throw ELibraryError(fresh.OpenError(), fresh.OpenFailure());
    const TSqlRunner sql(fresh.Database(), QStringLiteral("marks"));
    sql.Exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    // The tables, the layout number and the carried rows are committed together, so another
    // process never finds the new tables without their rows.
    TWriteTransaction write(sql);
    MakeTables(sql, QString());
    sql.Exec(QStringLiteral("PRAGMA user_version=%1").arg(MARKS_SCHEMA));
    QHash<QString, int> carried = CarryRows(aside, sql, WaitMs);
    // Each page size from 512 up to 65536, doubling, is tried with a rewritten header until one of
    // them yields rows.
    if (carried.isEmpty()) {
        // Only the header may be hit: try the page sizes SQLite writes.
        for (int pageSize = 512; pageSize <= 65536 && carried.isEmpty(); pageSize *= 2) {
            const QString repaired = CopyWithHeaderRepaired(aside, pageSize);
            if (repaired.isEmpty())
                continue;
            carried = CarryRows(repaired, sql, WaitMs);
            // The repaired copy is removed whether or not it gave rows; the file moved aside stays
            // as it was.
            QFile::remove(repaired);
        }
    }
    write.Commit();
    // A table with no entry in carried reads as 0 here, for example "0 tags".
    return QStringLiteral("The library's marks, tags and folders were damaged (%1): the file was "
                          "moved aside as \"%2\" and a new one made with what could be read of it "
                          "(%3, %4 on %5, %6).")
        .arg(damage, aside, Plural(carried.value(QStringLiteral("marks")), "mark", "marks"),
             Plural(carried.value(QStringLiteral("tags")), "tag", "tags"),
             Plural(carried.value(QStringLiteral("tagged")), "element", "elements"),
             Plural(carried.value(QStringLiteral("folders")), "folder", "folders"));
}

void TLibraryMarks::CheckWritable() const {
    if (!ReadOnly.isEmpty())
        throw ELibraryError(ReadOnly, TLibraryFailure::Unavailable);
}

// Each change is one transaction whose first statement writes the marks: it locks the marks
// file alone, not the index a scan may be writing.
void TLibraryMarks::SetMark(const std::vector<qint64> &contentKeys, TElementMark mark) {
    CheckWritable();
    // Plain is kept as no row at all, so setting Plain deletes and MarkOf reads a missing row as
    // Plain; any other mark replaces the one the key had.
    QSqlQuery q = Sql.Prepared(mark == TElementMark::Plain
                                   ? QStringLiteral("DELETE FROM marks.marks WHERE content_key = ?")
                                   : QStringLiteral("INSERT OR REPLACE INTO marks.marks"
                                                    "(content_key, mark) VALUES(?, ?)"));
    TWriteTransaction write(Sql, false);
    for (qint64 key : contentKeys) {
        q.bindValue(0, key);
        // Only the insert has a second placeholder.
        if (mark != TElementMark::Plain)
            q.bindValue(1, static_cast<int>(mark));
        Sql.Exec(q);
    }
    write.Commit();
}

void TLibraryMarks::AddTag(const std::vector<qint64> &contentKeys, const QString &tagText) {
    CheckWritable();
    // Trimmed, so " bass " and "bass" are one tag; the name column compares without case, so
    // "Bass" is the same one too.
    const QString tag = tagText.trimmed();
    if (tag.isEmpty())
        return;
    // OR IGNORE: a tag that already exists keeps its id and its taggings.
    QSqlQuery make =
        Sql.Prepared(QStringLiteral("INSERT OR IGNORE INTO marks.tags(name) VALUES(?)"));
    // The id is found by name, so the tag is reached whether it was just made or already there; a
    // key that already carries it is ignored.
    QSqlQuery add = Sql.Prepared(QStringLiteral("INSERT OR IGNORE INTO marks.tagged(tag_id, "
                                                "content_key) SELECT id, ? FROM marks.tags "
                                                "WHERE name = ?"));
    TWriteTransaction write(Sql, false);
    make.addBindValue(tag);
    Sql.Exec(make);
    for (qint64 key : contentKeys) {
        add.bindValue(0, key);
        add.bindValue(1, tag);
        Sql.Exec(add);
    }
    write.Commit();
}

void TLibraryMarks::RemoveTag(const std::vector<qint64> &contentKeys, const QString &tag) {
    CheckWritable();
    // The name matches in any case, through the column's NOCASE collation.
    QSqlQuery remove =
        Sql.Prepared(QStringLiteral("DELETE FROM marks.tagged WHERE content_key = ? AND tag_id IN "
                                    "(SELECT id FROM marks.tags WHERE name = ?)"));
    // The removals and the sweep of tags nothing carries any more commit together.
    TWriteTransaction write(Sql, false);
    for (qint64 key : contentKeys) {
        remove.bindValue(0, key);
        remove.bindValue(1, tag);
        Sql.Exec(remove);
    }
    // A tag nothing carries any more is gone from the list of tags.
    Sql.Exec(QStringLiteral("DELETE FROM marks.tags WHERE id NOT IN "
                            "(SELECT tag_id FROM marks.tagged)"));
    write.Commit();
}

TElementMark TLibraryMarks::MarkOf(qint64 contentKey) {
    QSqlQuery q =
        Sql.Prepared(QStringLiteral("SELECT mark FROM marks.marks WHERE content_key = ?"));
    q.addBindValue(contentKey);
    Sql.Exec(q);
    return q.next() ? static_cast<TElementMark>(q.value(0).toInt()) : TElementMark::Plain;
}

QStringList TLibraryMarks::TagsOf(qint64 contentKey) {
    // Sorted without regard to case, so "a", "B", "c" come in that order rather than capitals
    // first.
    QSqlQuery q = Sql.Prepared(
        QStringLiteral("SELECT t.name FROM marks.tagged g JOIN marks.tags t ON t.id = g.tag_id "
                       "WHERE g.content_key = ? ORDER BY t.name COLLATE NOCASE"));
    q.addBindValue(contentKey);
    Sql.Exec(q);
    QStringList tags;
    while (q.next())
        tags << q.value(0).toString();
    return tags;
}

QStringList TLibraryMarks::Tags() {
    QSqlQuery q =
        Sql.Prepared(QStringLiteral("SELECT name FROM marks.tags ORDER BY name COLLATE NOCASE"));
    Sql.Exec(q);
    QStringList tags;
    while (q.next())
        tags << q.value(0).toString();
    return tags;
}

QStringList TLibraryMarks::Folders() {
    QSqlQuery q = Sql.Prepared(QStringLiteral("SELECT path FROM marks.folders ORDER BY path"));
    Sql.Exec(q);
    QStringList folders;
    while (q.next())
        folders << q.value(0).toString();
    return folders;
}

void TLibraryMarks::AddFolder(const QString &path) {
    // Folders too are refused while ReadOnly holds a reason.
    CheckWritable();
    QSqlQuery q =
        Sql.Prepared(QStringLiteral("INSERT OR IGNORE INTO marks.folders(path) VALUES(?)"));
    // Stored absolute and cleaned, so a relative path, a trailing slash or ".." steps all name one
    // row; RemoveFolder cleans the path the same way so that the two match.
    q.addBindValue(QDir::cleanPath(QDir(path).absolutePath()));
    Sql.Exec(q);
}

void TLibraryMarks::RemoveFolder(const QString &path) {
    CheckWritable();
    QSqlQuery q = Sql.Prepared(QStringLiteral("DELETE FROM marks.folders WHERE path = ?"));
    q.addBindValue(QDir::cleanPath(QDir(path).absolutePath()));
    Sql.Exec(q);
}
