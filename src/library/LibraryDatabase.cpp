#include "LibraryDatabase.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The layout of each file; a file of another version is made anew.
constexpr int INDEX_SCHEMA = 1;
constexpr int MARKS_SCHEMA = 1;

const char *const INDEX_TABLES[] = {
    "CREATE TABLE files(id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE, size INTEGER NOT NULL, "
    "mtime INTEGER NOT NULL, problem TEXT)",
    // Names are kept once however many elements carry them: a search looks at each once.
    "CREATE TABLE names(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, "
    "description TEXT NOT NULL, folded TEXT NOT NULL)",
    "CREATE INDEX names_by_folded ON names(folded)",
    "CREATE TABLE elements(id INTEGER PRIMARY KEY, file_id INTEGER NOT NULL, kind INTEGER NOT "
    "NULL, "
    "slot INTEGER NOT NULL, name_id INTEGER NOT NULL, content_key INTEGER NOT NULL, "
    "dump_header TEXT NOT NULL, lines TEXT NOT NULL)",
    "CREATE INDEX elements_by_file ON elements(file_id)",
    "CREATE INDEX elements_by_name ON elements(name_id, kind)",
    "CREATE INDEX elements_by_content ON elements(content_key)",
    // Content found in more than one place, counted after every scan that changed something.
    "CREATE TABLE copies(content_key INTEGER PRIMARY KEY, count INTEGER NOT NULL)",
    // One row per element with everything the library knows of it, for a look with sqlite3.
    "CREATE VIEW element_rows AS SELECT e.id, e.kind, e.slot, n.name, n.description, e.lines, "
    "e.content_key, f.path AS file, f.size, f.mtime FROM elements e "
    "JOIN names n ON n.id = e.name_id JOIN files f ON f.id = e.file_id",
};

const char *const MARKS_TABLES[] = {
    "CREATE TABLE marks.marks(content_key INTEGER PRIMARY KEY, mark INTEGER NOT NULL)",
    "CREATE TABLE marks.tags(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE COLLATE NOCASE)",
    "CREATE TABLE marks.tagged(tag_id INTEGER NOT NULL, content_key INTEGER NOT NULL, "
    "PRIMARY KEY(tag_id, content_key)) WITHOUT ROWID",
    "CREATE INDEX marks.tagged_by_content ON tagged(content_key)",
    "CREATE TABLE marks.folders(path TEXT PRIMARY KEY)",
};

// SQLite's primary result codes for a file that is damaged or no database at all.
constexpr int SQLITE_CORRUPT_CODE = 11;
constexpr int SQLITE_NOTADB_CODE = 26;

bool IsDamage(const QSqlError &Error) {
    bool ok = false;
    const int code = Error.nativeErrorCode().toInt(&ok) & 0xff;
    return ok && (code == SQLITE_CORRUPT_CODE || code == SQLITE_NOTADB_CODE);
}

QString ErrorText(const QSqlError &Error) {
    const QString text = Error.databaseText().isEmpty() ? Error.text() : Error.databaseText();
    return QStringLiteral("The library's database: ") + text;
}

void RemoveDatabaseFiles(const QString &Path) {
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(Path + QLatin1String(suffix));
}

// Qt binds a null text as NULL; the index's texts are never NULL.
QString Text(const QString &Value) {
    return Value.isNull() ? QStringLiteral("") : Value;
}

QString NewConnectionName() {
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("zyrn-library-%1").arg(++counter);
}

} // namespace

TLibraryDatabase::TLibraryDatabase(const QString &Folder)
    : Dir(QDir::cleanPath(Folder)), Connection(NewConnectionName()) {
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        throw ELibraryError(QStringLiteral("The SQLite driver of Qt (QSQLITE) is not installed "
                                           "(Debian: the package libqt6sql6-sqlite)."));
    if (!QDir().mkpath(Dir))
        throw ELibraryError(
            QStringLiteral("The library's folder \"%1\" can not be made.").arg(Dir));
    Connect();
    const QString index = PrepareIndex();
    if (!index.isEmpty()) {
        Opened.IndexRebuilt = index;
        MakeIndexAnew();
    }
    AttachMarks();
}

TLibraryDatabase::~TLibraryDatabase() {
    Disconnect();
}

void TLibraryDatabase::Connect() {
    Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Connection);
    Db.setDatabaseName(Dir + QLatin1Char('/') + QLatin1String(LIBRARY_INDEX_FILE));
    if (!Db.open())
        throw ELibraryError(ErrorText(Db.lastError()));
    // A scan in another process holds the write lock for a moment at a time.
    QSqlQuery(Db).exec(QStringLiteral("PRAGMA busy_timeout=1000"));
}

void TLibraryDatabase::Disconnect() {
    InsertElement.reset();
    NameIds.reset();
    if (Db.isValid())
        Db.close();
    Db = QSqlDatabase();
    QSqlDatabase::removeDatabase(Connection);
}

void TLibraryDatabase::RebuildIndex(const QString &Reason) {
    Opened.IndexRebuilt = Reason;
    MakeIndexAnew();
    AttachMarks();
}

void TLibraryDatabase::MakeIndexAnew() {
    Disconnect();
    RemoveDatabaseFiles(Dir + QLatin1Char('/') + QLatin1String(LIBRARY_INDEX_FILE));
    Connect();
    const QString again = PrepareIndex();
    if (!again.isEmpty())
        throw ELibraryError(again);
}

void TLibraryDatabase::AttachMarks() {
    const QString marks = PrepareMarks();
    if (marks.isEmpty())
        return;
    Opened.MarksRebuilt = marks;
    QSqlQuery(Db).exec(QStringLiteral("DETACH DATABASE marks"));
    RemoveDatabaseFiles(Dir + QLatin1Char('/') + QLatin1String(LIBRARY_MARKS_FILE));
    const QString again = PrepareMarks();
    if (!again.isEmpty())
        throw ELibraryError(again);
}

QString TLibraryDatabase::PrepareIndex() {
    QSqlQuery q(Db);
    if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
        return ErrorText(q.lastError());
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        return ErrorText(q.lastError());
    const int version = q.value(0).toInt();
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !q.next())
        return ErrorText(q.lastError());
    const int objects = q.value(0).toInt();
    q.finish();
    if (version == INDEX_SCHEMA && objects > 0)
        return {};
    if (objects > 0)
        return QStringLiteral("The library's index was written by another version (layout %1).")
            .arg(version);
    try {
        Exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        Begin();
        for (const char *sql : INDEX_TABLES)
            Exec(QLatin1String(sql));
        Exec(QStringLiteral("PRAGMA user_version=%1").arg(INDEX_SCHEMA));
        Commit();
    } catch (const ELibraryError &e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

QString TLibraryDatabase::PrepareMarks() {
    QSqlQuery q(Db);
    q.prepare(QStringLiteral("ATTACH DATABASE ? AS marks"));
    q.addBindValue(Dir + QLatin1Char('/') + QLatin1String(LIBRARY_MARKS_FILE));
    if (!q.exec())
        return ErrorText(q.lastError());
    if (!q.exec(QStringLiteral("PRAGMA marks.journal_mode=WAL")))
        return ErrorText(q.lastError());
    if (!q.exec(QStringLiteral("PRAGMA marks.user_version")) || !q.next())
        return ErrorText(q.lastError());
    const int version = q.value(0).toInt();
    if (!q.exec(QStringLiteral("SELECT count(*) FROM marks.sqlite_master")) || !q.next())
        return ErrorText(q.lastError());
    const int objects = q.value(0).toInt();
    q.finish();
    if (version == MARKS_SCHEMA && objects > 0)
        return {};
    if (objects > 0)
        return QStringLiteral("The library's marks were written by another version (layout %1).")
            .arg(version);
    try {
        Exec(QStringLiteral("PRAGMA marks.synchronous=NORMAL"));
        Begin();
        for (const char *sql : MARKS_TABLES)
            Exec(QLatin1String(sql));
        Exec(QStringLiteral("PRAGMA marks.user_version=%1").arg(MARKS_SCHEMA));
        Commit();
    } catch (const ELibraryError &e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

void TLibraryDatabase::SetBusyTimeout(int Ms) {
    Exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(Ms));
}

QSqlQuery TLibraryDatabase::Prepared(const QString &Sql) {
    QSqlQuery q(Db);
    if (!q.prepare(Sql))
        throw ELibraryError(ErrorText(q.lastError()), IsDamage(q.lastError()));
    return q;
}

void TLibraryDatabase::Exec(QSqlQuery &Query) {
    if (!Query.exec())
        throw ELibraryError(ErrorText(Query.lastError()), IsDamage(Query.lastError()));
}

void TLibraryDatabase::Exec(const QString &Sql) {
    QSqlQuery q(Db);
    if (!q.exec(Sql))
        throw ELibraryError(ErrorText(q.lastError()), IsDamage(q.lastError()));
}

void TLibraryDatabase::Begin() {
    if (!Db.transaction())
        throw ELibraryError(ErrorText(Db.lastError()), IsDamage(Db.lastError()));
}

void TLibraryDatabase::Commit() {
    if (!Db.commit())
        throw ELibraryError(ErrorText(Db.lastError()), IsDamage(Db.lastError()));
}

void TLibraryDatabase::Rollback() {
    Db.rollback();
}

// --- The index ---

std::vector<TIndexedFile> TLibraryDatabase::Files() {
    QSqlQuery q = Prepared(QStringLiteral("SELECT id, path, size, mtime, problem FROM files"));
    q.setForwardOnly(true);
    Exec(q);
    std::vector<TIndexedFile> files;
    while (q.next())
        files.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toLongLong(),
                         q.value(3).toLongLong(), q.value(4).toString()});
    return files;
}

std::vector<TIndexedFile> TLibraryDatabase::Unreadable() {
    QSqlQuery q = Prepared(QStringLiteral("SELECT id, path, size, mtime, problem FROM files "
                                          "WHERE problem IS NOT NULL ORDER BY path"));
    q.setForwardOnly(true);
    Exec(q);
    std::vector<TIndexedFile> files;
    while (q.next())
        files.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toLongLong(),
                         q.value(3).toLongLong(), q.value(4).toString()});
    return files;
}

int TLibraryDatabase::ElementCount() {
    QSqlQuery q = Prepared(QStringLiteral("SELECT count(*) FROM elements"));
    Exec(q);
    return q.next() ? q.value(0).toInt() : 0;
}

qint64 TLibraryDatabase::NameId(const QString &Name) {
    if (!NameIds) {
        NameIds = std::make_unique<QHash<QString, qint64>>();
        QSqlQuery q = Prepared(QStringLiteral("SELECT id, name FROM names"));
        q.setForwardOnly(true);
        Exec(q);
        while (q.next())
            NameIds->insert(q.value(1).toString(), q.value(0).toLongLong());
    }
    if (const auto it = NameIds->constFind(Name); it != NameIds->constEnd())
        return *it;
    // Another connection may have added the name meanwhile.
    QSqlQuery insert = Prepared(
        QStringLiteral("INSERT OR IGNORE INTO names(name, description, folded) VALUES(?, ?, ?)"));
    insert.addBindValue(Text(Name));
    insert.addBindValue(Text(NameDescription(Name)));
    insert.addBindValue(Text(Name.toCaseFolded()));
    Exec(insert);
    QSqlQuery find = Prepared(QStringLiteral("SELECT id FROM names WHERE name = ?"));
    find.addBindValue(Text(Name));
    Exec(find);
    if (!find.next())
        throw ELibraryError(QStringLiteral("The library's database lost a name."));
    const qint64 id = find.value(0).toLongLong();
    NameIds->insert(Name, id);
    return id;
}

namespace {

// The id of the file's row, made or updated with its size, time and problem.
qint64 FileRow(QSqlDatabase &Db, const QString &Path, qint64 Size, qint64 Modified,
               const QVariant &Problem) {
    QSqlQuery find(Db);
    find.prepare(QStringLiteral("SELECT id FROM files WHERE path = ?"));
    find.addBindValue(Path);
    if (!find.exec())
        throw ELibraryError(ErrorText(find.lastError()), IsDamage(find.lastError()));
    QSqlQuery write(Db);
    qint64 id = 0;
    if (find.next()) {
        id = find.value(0).toLongLong();
        write.prepare(
            QStringLiteral("UPDATE files SET size = ?, mtime = ?, problem = ? WHERE id = ?"));
        write.addBindValue(Size);
        write.addBindValue(Modified);
        write.addBindValue(Problem);
        write.addBindValue(id);
    } else {
        write.prepare(
            QStringLiteral("INSERT INTO files(path, size, mtime, problem) VALUES(?, ?, ?, ?)"));
        write.addBindValue(Path);
        write.addBindValue(Size);
        write.addBindValue(Modified);
        write.addBindValue(Problem);
    }
    if (!write.exec())
        throw ELibraryError(ErrorText(write.lastError()), IsDamage(write.lastError()));
    if (id == 0)
        id = write.lastInsertId().toLongLong();
    QSqlQuery clear(Db);
    clear.prepare(QStringLiteral("DELETE FROM elements WHERE file_id = ?"));
    clear.addBindValue(id);
    if (!clear.exec())
        throw ELibraryError(ErrorText(clear.lastError()), IsDamage(clear.lastError()));
    return id;
}

} // namespace

void TLibraryDatabase::PutFile(const QString &Path, qint64 Size, qint64 Modified,
                               const std::vector<TElementRecord> &Elements) {
    const qint64 file = FileRow(Db, Path, Size, Modified, QVariant(QMetaType::fromType<QString>()));
    if (!InsertElement) {
        InsertElement = std::make_unique<QSqlQuery>(Prepared(QStringLiteral(
            "INSERT INTO elements(file_id, kind, slot, name_id, content_key, dump_header, lines) "
            "VALUES(?, ?, ?, ?, ?, ?, ?)")));
    }
    QSqlQuery &insert = *InsertElement;
    for (const TElementRecord &e : Elements) {
        insert.bindValue(0, file);
        insert.bindValue(1, static_cast<int>(e.Kind));
        insert.bindValue(2, e.Slot);
        insert.bindValue(3, NameId(e.Name));
        insert.bindValue(4, e.ContentKey);
        insert.bindValue(5, Text(e.DumpHeader));
        insert.bindValue(6, Text(e.Lines.join(QLatin1Char('\n'))));
        Exec(insert);
    }
}

void TLibraryDatabase::PutUnreadable(const QString &Path, qint64 Size, qint64 Modified,
                                     const QString &Problem) {
    FileRow(Db, Path, Size, Modified, Problem);
}

void TLibraryDatabase::RemoveFile(qint64 Id) {
    for (const char *sql :
         {"DELETE FROM elements WHERE file_id = ?", "DELETE FROM files WHERE id = ?"}) {
        QSqlQuery q = Prepared(QLatin1String(sql));
        q.addBindValue(Id);
        Exec(q);
    }
}

void TLibraryDatabase::Tidy() {
    Begin();
    try {
        Exec(QStringLiteral("DELETE FROM names WHERE NOT EXISTS "
                            "(SELECT 1 FROM elements WHERE name_id = names.id)"));
        Exec(QStringLiteral("DELETE FROM copies"));
        Exec(QStringLiteral("INSERT INTO copies SELECT content_key, count(*) FROM elements "
                            "GROUP BY content_key HAVING count(*) > 1"));
        Commit();
    } catch (...) {
        Rollback();
        throw;
    }
    NameIds.reset();
}

// --- Searching ---

namespace {

const char *const ELEMENT_COLUMNS =
    "SELECT e.id, e.kind, e.slot, n.name, n.description, f.path, e.content_key, "
    "COALESCE(c.count, 1), COALESCE(m.mark, 0), e.lines FROM elements e "
    "JOIN names n ON n.id = e.name_id JOIN files f ON f.id = e.file_id "
    "LEFT JOIN copies c ON c.content_key = e.content_key "
    "LEFT JOIN marks.marks m ON m.content_key = e.content_key ";

} // namespace

std::vector<TLibraryElement> TLibraryDatabase::ReadElements(QSqlQuery &Query, bool WithLines) {
    // The user's tags are few: all of them at once.
    QHash<qint64, QStringList> tags;
    {
        QSqlQuery t = Prepared(QStringLiteral(
            "SELECT g.content_key, t.name FROM marks.tagged g JOIN marks.tags t ON t.id = g.tag_id "
            "ORDER BY t.name COLLATE NOCASE"));
        t.setForwardOnly(true);
        Exec(t);
        while (t.next())
            tags[t.value(0).toLongLong()] << t.value(1).toString();
    }
    std::vector<TLibraryElement> elements;
    while (Query.next()) {
        TLibraryElement e;
        e.Id = Query.value(0).toLongLong();
        e.Kind = static_cast<TElementKind>(Query.value(1).toInt());
        e.Slot = Query.value(2).toInt();
        e.Name = Query.value(3).toString();
        e.Description = Query.value(4).toString();
        e.File = Query.value(5).toString();
        e.ContentKey = Query.value(6).toLongLong();
        e.Copies = Query.value(7).toInt();
        e.Mark = static_cast<TElementMark>(Query.value(8).toInt());
        e.Tags = tags.value(e.ContentKey);
        if (WithLines)
            e.Lines = Query.value(9).toString().split(QLatin1Char('\n'));
        elements.push_back(std::move(e));
    }
    return elements;
}

TLibrarySearch TLibraryDatabase::Search(const TLibraryQuery &Query) {
    QStringList where;
    const QString text = Query.Text.trimmed().toCaseFolded();
    if (!text.isEmpty())
        where << QStringLiteral("instr(n.folded, :text) > 0");
    if (Query.Kind)
        where << QStringLiteral("e.kind = :kind");
    switch (Query.Marks) {
    case TMarkFilter::NotHidden:
        where << QStringLiteral(
            "e.content_key NOT IN (SELECT content_key FROM marks.marks WHERE mark = 2)");
        break;
    case TMarkFilter::Favourites:
        where << QStringLiteral(
            "e.content_key IN (SELECT content_key FROM marks.marks WHERE mark = 1)");
        break;
    case TMarkFilter::Hidden:
        where << QStringLiteral(
            "e.content_key IN (SELECT content_key FROM marks.marks WHERE mark = 2)");
        break;
    case TMarkFilter::All:
        break;
    }
    if (!Query.Tag.isEmpty())
        where << QStringLiteral("e.content_key IN (SELECT g.content_key FROM marks.tagged g "
                                "JOIN marks.tags t ON t.id = g.tag_id WHERE t.name = :tag)");
    if (Query.DuplicatesOnly)
        where << QStringLiteral("e.content_key IN (SELECT content_key FROM copies)");
    const QString condition = where.isEmpty()
                                  ? QString()
                                  : QStringLiteral("WHERE ") + where.join(QStringLiteral(" AND "));
    const auto bind = [&](QSqlQuery &q) {
        if (!text.isEmpty())
            q.bindValue(QStringLiteral(":text"), text);
        if (Query.Kind)
            q.bindValue(QStringLiteral(":kind"), static_cast<int>(*Query.Kind));
        if (!Query.Tag.isEmpty())
            q.bindValue(QStringLiteral(":tag"), Query.Tag);
    };

    TLibrarySearch result;
    QSqlQuery count = Prepared(
        QStringLiteral("SELECT count(*) FROM elements e JOIN names n ON n.id = e.name_id ") +
        condition);
    bind(count);
    Exec(count);
    result.Total = count.next() ? count.value(0).toInt() : 0;

    const QString order = Query.DuplicatesOnly
                              ? QStringLiteral(" ORDER BY c.count DESC, e.content_key, n.folded, "
                                               "f.path, e.kind, e.slot")
                              : QStringLiteral(" ORDER BY n.folded, f.path, e.kind, e.slot");
    QSqlQuery q = Prepared(QLatin1String(ELEMENT_COLUMNS) + condition + order +
                           QStringLiteral(" LIMIT %1").arg(qMax(0, Query.Limit)));
    q.setForwardOnly(true);
    bind(q);
    Exec(q);
    result.Elements = ReadElements(q, Query.WithLines);
    return result;
}

std::vector<TLibraryElement> TLibraryDatabase::Duplicates(std::optional<TElementKind> Kind) {
    QString sql = QLatin1String(ELEMENT_COLUMNS) +
                  QStringLiteral("WHERE e.content_key IN (SELECT content_key FROM copies)");
    if (Kind)
        sql += QStringLiteral(" AND e.kind = %1").arg(static_cast<int>(*Kind));
    sql += QStringLiteral(" ORDER BY c.count DESC, e.content_key, n.folded, f.path, e.slot");
    QSqlQuery q = Prepared(sql);
    q.setForwardOnly(true);
    Exec(q);
    return ReadElements(q, false);
}

std::optional<TLibraryElement> TLibraryDatabase::Element(qint64 Id) {
    QSqlQuery q = Prepared(QLatin1String(ELEMENT_COLUMNS) + QStringLiteral("WHERE e.id = ?"));
    q.addBindValue(Id);
    Exec(q);
    std::vector<TLibraryElement> found = ReadElements(q, true);
    if (found.empty())
        return std::nullopt;
    return std::move(found.front());
}

// --- The user's own ---

void TLibraryDatabase::SetMark(const std::vector<qint64> &ContentKeys, TElementMark Mark) {
    Begin();
    try {
        QSqlQuery q = Prepared(Mark == TElementMark::Plain
                                   ? QStringLiteral("DELETE FROM marks.marks WHERE content_key = ?")
                                   : QStringLiteral("INSERT OR REPLACE INTO marks.marks"
                                                    "(content_key, mark) VALUES(?, ?)"));
        for (qint64 key : ContentKeys) {
            q.bindValue(0, key);
            if (Mark != TElementMark::Plain)
                q.bindValue(1, static_cast<int>(Mark));
            Exec(q);
        }
        Commit();
    } catch (...) {
        Rollback();
        throw;
    }
}

void TLibraryDatabase::AddTag(const std::vector<qint64> &ContentKeys, const QString &Tag) {
    const QString tag = Tag.trimmed();
    if (tag.isEmpty())
        return;
    Begin();
    try {
        QSqlQuery make =
            Prepared(QStringLiteral("INSERT OR IGNORE INTO marks.tags(name) VALUES(?)"));
        make.addBindValue(tag);
        Exec(make);
        QSqlQuery add =
            Prepared(QStringLiteral("INSERT OR IGNORE INTO marks.tagged(tag_id, content_key) "
                                    "SELECT id, ? FROM marks.tags WHERE name = ?"));
        for (qint64 key : ContentKeys) {
            add.bindValue(0, key);
            add.bindValue(1, tag);
            Exec(add);
        }
        Commit();
    } catch (...) {
        Rollback();
        throw;
    }
}

void TLibraryDatabase::RemoveTag(const std::vector<qint64> &ContentKeys, const QString &Tag) {
    Begin();
    try {
        QSqlQuery remove =
            Prepared(QStringLiteral("DELETE FROM marks.tagged WHERE content_key = ? AND tag_id IN "
                                    "(SELECT id FROM marks.tags WHERE name = ?)"));
        for (qint64 key : ContentKeys) {
            remove.bindValue(0, key);
            remove.bindValue(1, Tag);
            Exec(remove);
        }
        // A tag nothing carries any more is gone from the list of tags.
        Exec(QStringLiteral("DELETE FROM marks.tags WHERE id NOT IN "
                            "(SELECT tag_id FROM marks.tagged)"));
        Commit();
    } catch (...) {
        Rollback();
        throw;
    }
}

QStringList TLibraryDatabase::Tags() {
    QSqlQuery q =
        Prepared(QStringLiteral("SELECT name FROM marks.tags ORDER BY name COLLATE NOCASE"));
    Exec(q);
    QStringList tags;
    while (q.next())
        tags << q.value(0).toString();
    return tags;
}

QStringList TLibraryDatabase::Folders() {
    QSqlQuery q = Prepared(QStringLiteral("SELECT path FROM marks.folders ORDER BY path"));
    Exec(q);
    QStringList folders;
    while (q.next())
        folders << q.value(0).toString();
    return folders;
}

void TLibraryDatabase::AddFolder(const QString &Path) {
    QSqlQuery q = Prepared(QStringLiteral("INSERT OR IGNORE INTO marks.folders(path) VALUES(?)"));
    q.addBindValue(QDir::cleanPath(QDir(Path).absolutePath()));
    Exec(q);
}

void TLibraryDatabase::RemoveFolder(const QString &Path) {
    QSqlQuery q = Prepared(QStringLiteral("DELETE FROM marks.folders WHERE path = ?"));
    q.addBindValue(QDir::cleanPath(QDir(Path).absolutePath()));
    Exec(q);
}
