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
    // A file's elements are written together and so have consecutive ids: first_element and
    // elements find them without an index of their own.
    "CREATE TABLE files(id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE, size INTEGER NOT NULL, "
    "mtime INTEGER NOT NULL, problem TEXT, first_element INTEGER NOT NULL DEFAULT 0, "
    "elements INTEGER NOT NULL DEFAULT 0)",
    // Names are kept once however many elements carry them: a search looks at each once.
    "CREATE TABLE names(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, "
    "description TEXT NOT NULL, folded TEXT NOT NULL)",
    "CREATE INDEX names_by_folded ON names(folded)",
    "CREATE TABLE elements(id INTEGER PRIMARY KEY, file_id INTEGER NOT NULL, kind INTEGER NOT "
    "NULL, "
    "slot INTEGER NOT NULL, name_id INTEGER NOT NULL, content_key INTEGER NOT NULL, "
    "dump_header TEXT NOT NULL, lines TEXT NOT NULL)",
    // Content found in more than one place, counted after every scan that changed something.
    "CREATE TABLE copies(content_key INTEGER PRIMARY KEY, count INTEGER NOT NULL)",
    "CREATE INDEX copies_by_count ON copies(count DESC, content_key)",
    // One row per element with everything the library knows of it, for a look with sqlite3.
    "CREATE VIEW element_rows AS SELECT e.id, e.kind, e.slot, n.name, n.description, e.lines, "
    "e.content_key, f.path AS file, f.size, f.mtime FROM elements e "
    "JOIN names n ON n.id = e.name_id JOIN files f ON f.id = e.file_id",
};

// The elements' indexes, also made again after a scan that filled the index from nothing
// without them.
const char *const ELEMENT_INDEXES[][2] = {
    // A search lists and counts from this index alone, without a look into the table.
    {"elements_by_name",
     "CREATE INDEX IF NOT EXISTS elements_by_name ON elements(name_id, kind, content_key, "
     "file_id, slot)"},
    {"elements_by_content",
     "CREATE INDEX IF NOT EXISTS elements_by_content ON elements(content_key)"},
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

bool IsDamage(const QSqlError &error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    return ok && (code == SQLITE_CORRUPT_CODE || code == SQLITE_NOTADB_CODE);
}

QString ErrorText(const QSqlError &error) {
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return QStringLiteral("The library's database: ") + text;
}

void RemoveDatabaseFiles(const QString &path) {
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// Qt binds a null text as NULL; the index's texts are never NULL.
QString Text(const QString &value) {
    return value.isNull() ? QStringLiteral("") : value;
}

QString NewConnectionName() {
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("zyrn-library-%1").arg(++counter);
}

} // namespace

TLibraryDatabase::TLibraryDatabase(const QString &folder)
    : Dir(QDir::cleanPath(folder)), Connection(NewConnectionName()) {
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
    // A scan and a search touch most of the index: 32 MB of it stay in memory.
    QSqlQuery(Db).exec(QStringLiteral("PRAGMA cache_size=-32768"));
}

void TLibraryDatabase::Disconnect() {
    Writes.reset();
    NameIds.reset();
    if (Db.isValid())
        Db.close();
    Db = QSqlDatabase();
    QSqlDatabase::removeDatabase(Connection);
}

void TLibraryDatabase::RebuildIndex(const QString &reason) {
    Opened.IndexRebuilt = reason;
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

QString TLibraryDatabase::PrepareSchema(const QString &schema, int version,
                                        const QStringList &tables, const QString &what) {
    QSqlQuery q(Db);
    const QString prefix = schema + QLatin1Char('.');
    if (!q.exec(QStringLiteral("PRAGMA %1journal_mode=WAL").arg(prefix)))
        return ErrorText(q.lastError());
    if (!q.exec(QStringLiteral("PRAGMA %1user_version").arg(prefix)) || !q.next())
        return ErrorText(q.lastError());
    const int found = q.value(0).toInt();
    if (!q.exec(QStringLiteral("SELECT count(*) FROM %1sqlite_master").arg(prefix)) || !q.next())
        return ErrorText(q.lastError());
    const int objects = q.value(0).toInt();
    q.finish();
    if (found == version && objects > 0)
        return {};
    if (objects > 0)
        return QStringLiteral("The library's %1 was written by another version (layout %2).")
            .arg(what)
            .arg(found);
    try {
        Exec(QStringLiteral("PRAGMA %1synchronous=NORMAL").arg(prefix));
        Begin();
        for (const QString &sql : tables)
            Exec(sql);
        Exec(QStringLiteral("PRAGMA %1user_version=%2").arg(prefix).arg(version));
        Commit();
    } catch (const ELibraryError &e) {
        Rollback();
        return QString::fromStdString(e.what());
    }
    return {};
}

QString TLibraryDatabase::PrepareIndex() {
    QStringList tables;
    for (const char *sql : INDEX_TABLES)
        tables << QLatin1String(sql);
    for (const auto &index : ELEMENT_INDEXES)
        tables << QLatin1String(index[1]);
    const QString problem =
        PrepareSchema(QStringLiteral("main"), INDEX_SCHEMA, tables, QStringLiteral("index"));
    if (!problem.isEmpty())
        return problem;
    // A scan that built the index without its search indexes may have been stopped.
    try {
        MakeElementIndexes();
    } catch (const ELibraryError &e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

QString TLibraryDatabase::PrepareMarks() {
    QSqlQuery attach(Db);
    attach.prepare(QStringLiteral("ATTACH DATABASE ? AS marks"));
    attach.addBindValue(Dir + QLatin1Char('/') + QLatin1String(LIBRARY_MARKS_FILE));
    if (!attach.exec())
        return ErrorText(attach.lastError());
    QStringList tables;
    for (const char *sql : MARKS_TABLES)
        tables << QLatin1String(sql);
    return PrepareSchema(QStringLiteral("marks"), MARKS_SCHEMA, tables, QStringLiteral("marks"));
}

void TLibraryDatabase::SetBusyTimeout(int ms) {
    Exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(ms));
}

QSqlQuery TLibraryDatabase::Prepared(const QString &sql) {
    QSqlQuery q(Db);
    if (!q.prepare(sql))
        throw ELibraryError(ErrorText(q.lastError()), IsDamage(q.lastError()));
    return q;
}

void TLibraryDatabase::Exec(QSqlQuery &query) {
    if (!query.exec())
        throw ELibraryError(ErrorText(query.lastError()), IsDamage(query.lastError()));
}

void TLibraryDatabase::Exec(const QString &sql) {
    QSqlQuery q(Db);
    if (!q.exec(sql))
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

void TLibraryDatabase::InTransaction(const std::function<void()> &work) {
    Begin();
    try {
        work();
        Commit();
    } catch (...) {
        Rollback();
        throw;
    }
}

// --- The index ---

std::vector<TIndexedFile> TLibraryDatabase::FileRows(const QString &condition) {
    QSqlQuery q =
        Prepared(QStringLiteral("SELECT id, path, size, mtime, problem FROM files ") + condition);
    q.setForwardOnly(true);
    Exec(q);
    std::vector<TIndexedFile> files;
    while (q.next())
        files.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toLongLong(),
                         q.value(3).toLongLong(), q.value(4).toString()});
    return files;
}

std::vector<TIndexedFile> TLibraryDatabase::Files() {
    return FileRows(QString());
}

std::vector<TIndexedFile> TLibraryDatabase::Unreadable() {
    return FileRows(QStringLiteral("WHERE problem IS NOT NULL ORDER BY path"));
}

int TLibraryDatabase::ElementCount() {
    QSqlQuery q = Prepared(QStringLiteral("SELECT count(*) FROM elements"));
    Exec(q);
    return q.next() ? q.value(0).toInt() : 0;
}

struct TLibraryDatabase::TWrites {
    QSqlQuery FindFile, UpdateFile, InsertFile, ClearFile, SetElements, InsertElement, InsertName,
        FindName;
};

TLibraryDatabase::TWrites &TLibraryDatabase::WriteStatements() {
    if (!Writes) {
        Writes = std::make_unique<TWrites>(TWrites{
            Prepared(
                QStringLiteral("SELECT id, first_element, elements FROM files WHERE path = ?")),
            Prepared(
                QStringLiteral("UPDATE files SET size = ?, mtime = ?, problem = ? WHERE id = ?")),
            Prepared(
                QStringLiteral("INSERT INTO files(path, size, mtime, problem) VALUES(?, ?, ?, ?)")),
            Prepared(QStringLiteral("DELETE FROM elements WHERE id >= ? AND id < ?")),
            Prepared(
                QStringLiteral("UPDATE files SET first_element = ?, elements = ? WHERE id = ?")),
            Prepared(
                QStringLiteral("INSERT INTO elements(file_id, kind, slot, name_id, "
                               "content_key, dump_header, lines) VALUES(?, ?, ?, ?, ?, ?, ?)")),
            // Another connection may have added the name meanwhile.
            Prepared(QStringLiteral(
                "INSERT OR IGNORE INTO names(name, description, folded) VALUES(?, ?, ?)")),
            Prepared(QStringLiteral("SELECT id FROM names WHERE name = ?"))});
    }
    return *Writes;
}

qint64 TLibraryDatabase::NameId(const QString &name) {
    if (!NameIds) {
        NameIds = std::make_unique<QHash<QString, qint64>>();
        QSqlQuery q = Prepared(QStringLiteral("SELECT id, name FROM names"));
        q.setForwardOnly(true);
        Exec(q);
        while (q.next())
            NameIds->insert(q.value(1).toString(), q.value(0).toLongLong());
    }
    if (const auto it = NameIds->constFind(name); it != NameIds->constEnd())
        return *it;
    TWrites &w = WriteStatements();
    w.InsertName.bindValue(0, Text(name));
    w.InsertName.bindValue(1, Text(NameDescription(name)));
    w.InsertName.bindValue(2, Text(name.toCaseFolded()));
    Exec(w.InsertName);
    qint64 id = w.InsertName.numRowsAffected() == 1 ? w.InsertName.lastInsertId().toLongLong() : 0;
    if (id == 0) {
        w.FindName.bindValue(0, Text(name));
        Exec(w.FindName);
        if (!w.FindName.next())
            throw ELibraryError(QStringLiteral("The library's database lost a name."));
        id = w.FindName.value(0).toLongLong();
        w.FindName.finish();
    }
    NameIds->insert(name, id);
    return id;
}

qint64 TLibraryDatabase::FileRow(const QString &path, qint64 size, qint64 modified,
                                 const QVariant &problem) {
    TWrites &w = WriteStatements();
    w.FindFile.bindValue(0, path);
    Exec(w.FindFile);
    if (w.FindFile.next()) {
        const qint64 id = w.FindFile.value(0).toLongLong();
        const qint64 first = w.FindFile.value(1).toLongLong();
        const qint64 count = w.FindFile.value(2).toLongLong();
        w.FindFile.finish();
        w.UpdateFile.bindValue(0, size);
        w.UpdateFile.bindValue(1, modified);
        w.UpdateFile.bindValue(2, problem);
        w.UpdateFile.bindValue(3, id);
        Exec(w.UpdateFile);
        w.ClearFile.bindValue(0, first);
        w.ClearFile.bindValue(1, first + count);
        Exec(w.ClearFile);
        return id;
    }
    w.FindFile.finish();
    w.InsertFile.bindValue(0, path);
    w.InsertFile.bindValue(1, size);
    w.InsertFile.bindValue(2, modified);
    w.InsertFile.bindValue(3, problem);
    Exec(w.InsertFile);
    return w.InsertFile.lastInsertId().toLongLong();
}

void TLibraryDatabase::PutFile(const QString &path, qint64 size, qint64 modified,
                               const std::vector<TElementRecord> &elements) {
    const qint64 file = FileRow(path, size, modified, QVariant(QMetaType::fromType<QString>()));
    TWrites &w = WriteStatements();
    qint64 first = 0;
    for (const TElementRecord &e : elements) {
        w.InsertElement.bindValue(0, file);
        w.InsertElement.bindValue(1, static_cast<int>(e.Kind));
        w.InsertElement.bindValue(2, e.Slot);
        w.InsertElement.bindValue(3, NameId(e.Name));
        w.InsertElement.bindValue(4, e.ContentKey);
        w.InsertElement.bindValue(5, Text(e.DumpHeader));
        w.InsertElement.bindValue(6, Text(e.Lines));
        Exec(w.InsertElement);
        const qint64 id = w.InsertElement.lastInsertId().toLongLong();
        if (first == 0)
            first = id;
        else if (id != first + qint64(&e - elements.data()))
            throw ELibraryError(QStringLiteral("The library's database gave a file's elements "
                                               "ids out of order."));
    }
    w.SetElements.bindValue(0, first);
    w.SetElements.bindValue(1, qint64(elements.size()));
    w.SetElements.bindValue(2, file);
    Exec(w.SetElements);
}

void TLibraryDatabase::PutUnreadable(const QString &path, qint64 size, qint64 modified,
                                     const QString &problem) {
    FileRow(path, size, modified, problem);
}

void TLibraryDatabase::RemoveFile(qint64 id) {
    QSqlQuery elements = Prepared(QStringLiteral(
        "DELETE FROM elements WHERE id >= (SELECT first_element FROM files WHERE id = :file) AND "
        "id < (SELECT first_element + elements FROM files WHERE id = :file)"));
    elements.bindValue(QStringLiteral(":file"), id);
    Exec(elements);
    QSqlQuery file = Prepared(QStringLiteral("DELETE FROM files WHERE id = ?"));
    file.addBindValue(id);
    Exec(file);
}

void TLibraryDatabase::DropElementIndexes() {
    for (const auto &index : ELEMENT_INDEXES)
        Exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(index[0])));
}

void TLibraryDatabase::MakeElementIndexes() {
    for (const auto &index : ELEMENT_INDEXES)
        Exec(QLatin1String(index[1]));
}

void TLibraryDatabase::Tidy() {
    InTransaction([&] {
        Exec(QStringLiteral("DELETE FROM names WHERE NOT EXISTS "
                            "(SELECT 1 FROM elements WHERE name_id = names.id)"));
        Exec(QStringLiteral("DELETE FROM copies"));
        Exec(QStringLiteral("INSERT INTO copies SELECT content_key, count(*) FROM elements "
                            "GROUP BY content_key HAVING count(*) > 1"));
    });
    NameIds.reset();
}

// --- Searching ---

namespace {

const char *const ELEMENT_COLUMNS =
    "SELECT e.id, e.kind, e.slot, n.name, n.description, f.path, e.content_key, "
    "COALESCE(c.count, 1), COALESCE(m.mark, 0), %1 ";
// The element with its name, file, copies and mark. CROSS JOIN keeps SQLite's loops in the order
// written: the outer table is walked in the order asked for, so that a LIMIT ends the walk
// early instead of sorting every match.
const char *const BY_NAME =
    "FROM names n CROSS JOIN elements e ON e.name_id = n.id JOIN files f ON f.id = e.file_id "
    "LEFT JOIN copies c ON c.content_key = e.content_key "
    "LEFT JOIN marks.marks m ON m.content_key = e.content_key ";
const char *const BY_COPIES =
    "FROM copies c CROSS JOIN elements e ON e.content_key = c.content_key "
    "JOIN names n ON n.id = e.name_id JOIN files f ON f.id = e.file_id "
    "LEFT JOIN marks.marks m ON m.content_key = e.content_key ";

QString Columns(bool withLines) {
    return QString::fromLatin1(ELEMENT_COLUMNS)
        .arg(withLines ? QStringLiteral("e.lines") : QStringLiteral("NULL"));
}

} // namespace

std::vector<TLibraryElement> TLibraryDatabase::ReadElements(QSqlQuery &query, bool withLines) {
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
    while (query.next()) {
        TLibraryElement e;
        e.Id = query.value(0).toLongLong();
        e.Kind = static_cast<TElementKind>(query.value(1).toInt());
        e.Slot = query.value(2).toInt();
        e.Name = query.value(3).toString();
        e.Description = query.value(4).toString();
        e.File = query.value(5).toString();
        e.ContentKey = query.value(6).toLongLong();
        e.Copies = query.value(7).toInt();
        e.Mark = static_cast<TElementMark>(query.value(8).toInt());
        e.Tags = tags.value(e.ContentKey);
        if (withLines)
            e.Lines = query.value(9).toString().split(QLatin1Char('\n'));
        elements.push_back(std::move(e));
    }
    return elements;
}

TLibrarySearch TLibraryDatabase::Search(const TLibraryQuery &query) {
    // The count looks at the elements' index alone; the list walks the names in their order
    // (or the copies by their number) and stops at the limit, so its name condition is on the
    // walked table itself and the copies are its join.
    QStringList counted;
    QStringList listed;
    const QString text = query.Text.trimmed().toCaseFolded();
    if (!text.isEmpty()) {
        counted << QStringLiteral(
            "e.name_id IN (SELECT id FROM names WHERE instr(folded, :text) > 0)");
        listed << (query.DuplicatesOnly ? counted.back()
                                        : QStringLiteral("instr(n.folded, :text) > 0"));
    }
    QStringList both;
    if (query.Kind)
        both << QStringLiteral("e.kind = :kind");
    switch (query.Marks) {
    case TMarkFilter::NotHidden:
        both << QStringLiteral(
            "e.content_key NOT IN (SELECT content_key FROM marks.marks WHERE mark = 2)");
        break;
    case TMarkFilter::Favourites:
        both << QStringLiteral(
            "e.content_key IN (SELECT content_key FROM marks.marks WHERE mark = 1)");
        break;
    case TMarkFilter::Hidden:
        both << QStringLiteral(
            "e.content_key IN (SELECT content_key FROM marks.marks WHERE mark = 2)");
        break;
    case TMarkFilter::All:
        break;
    }
    if (!query.Tag.isEmpty())
        both << QStringLiteral("e.content_key IN (SELECT g.content_key FROM marks.tagged g "
                               "JOIN marks.tags t ON t.id = g.tag_id WHERE t.name = :tag)");
    counted << both;
    listed << both;
    if (query.DuplicatesOnly)
        counted << QStringLiteral("e.content_key IN (SELECT content_key FROM copies)");
    const auto where = [](const QStringList &conditions) {
        return conditions.isEmpty()
                   ? QString()
                   : QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND "));
    };
    const auto bind = [&](QSqlQuery &q) {
        if (!text.isEmpty())
            q.bindValue(QStringLiteral(":text"), text);
        if (query.Kind)
            q.bindValue(QStringLiteral(":kind"), static_cast<int>(*query.Kind));
        if (!query.Tag.isEmpty())
            q.bindValue(QStringLiteral(":tag"), query.Tag);
    };

    TLibrarySearch result;
    const int countLimit = query.CountLimit > 0 ? query.CountLimit + 1 : -1;
    QSqlQuery count =
        Prepared(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM elements e %1 LIMIT %2)")
                     .arg(where(counted))
                     .arg(countLimit));
    bind(count);
    Exec(count);
    result.Total = count.next() ? count.value(0).toInt() : 0;

    const QString from = QLatin1String(query.DuplicatesOnly ? BY_COPIES : BY_NAME);
    const QString order = query.DuplicatesOnly
                              ? QStringLiteral(" ORDER BY c.count DESC, c.content_key, n.folded, "
                                               "f.path, e.kind, e.slot")
                              : QStringLiteral(" ORDER BY n.folded, f.path, e.kind, e.slot");
    QSqlQuery q = Prepared(Columns(query.WithLines) + from + where(listed) + order +
                           QStringLiteral(" LIMIT %1").arg(query.Limit < 0 ? -1 : query.Limit));
    q.setForwardOnly(true);
    bind(q);
    Exec(q);
    result.Elements = ReadElements(q, query.WithLines);
    return result;
}

std::vector<TLibraryElement> TLibraryDatabase::Duplicates(std::optional<TElementKind> kind) {
    QString sql = Columns(false) + QLatin1String(BY_COPIES);
    if (kind)
        sql += QStringLiteral(" WHERE e.kind = %1").arg(static_cast<int>(*kind));
    sql += QStringLiteral(" ORDER BY c.count DESC, c.content_key, n.folded, f.path, e.slot");
    QSqlQuery q = Prepared(sql);
    q.setForwardOnly(true);
    Exec(q);
    return ReadElements(q, false);
}

std::optional<TLibraryElement> TLibraryDatabase::Element(qint64 id) {
    QSqlQuery q =
        Prepared(Columns(true) + QLatin1String(BY_NAME) + QStringLiteral("WHERE e.id = ?"));
    q.addBindValue(id);
    Exec(q);
    std::vector<TLibraryElement> found = ReadElements(q, true);
    if (found.empty())
        return std::nullopt;
    return std::move(found.front());
}

// --- The user's own ---

void TLibraryDatabase::SetMark(const std::vector<qint64> &contentKeys, TElementMark mark) {
    InTransaction([&] {
        QSqlQuery q = Prepared(mark == TElementMark::Plain
                                   ? QStringLiteral("DELETE FROM marks.marks WHERE content_key = ?")
                                   : QStringLiteral("INSERT OR REPLACE INTO marks.marks"
                                                    "(content_key, mark) VALUES(?, ?)"));
        for (qint64 key : contentKeys) {
            q.bindValue(0, key);
            if (mark != TElementMark::Plain)
                q.bindValue(1, static_cast<int>(mark));
            Exec(q);
        }
    });
}

void TLibraryDatabase::AddTag(const std::vector<qint64> &contentKeys, const QString &tagText) {
    const QString tag = tagText.trimmed();
    if (tag.isEmpty())
        return;
    InTransaction([&] {
        QSqlQuery make =
            Prepared(QStringLiteral("INSERT OR IGNORE INTO marks.tags(name) VALUES(?)"));
        make.addBindValue(tag);
        Exec(make);
        QSqlQuery add =
            Prepared(QStringLiteral("INSERT OR IGNORE INTO marks.tagged(tag_id, content_key) "
                                    "SELECT id, ? FROM marks.tags WHERE name = ?"));
        for (qint64 key : contentKeys) {
            add.bindValue(0, key);
            add.bindValue(1, tag);
            Exec(add);
        }
    });
}

void TLibraryDatabase::RemoveTag(const std::vector<qint64> &contentKeys, const QString &tag) {
    InTransaction([&] {
        QSqlQuery remove =
            Prepared(QStringLiteral("DELETE FROM marks.tagged WHERE content_key = ? AND tag_id IN "
                                    "(SELECT id FROM marks.tags WHERE name = ?)"));
        for (qint64 key : contentKeys) {
            remove.bindValue(0, key);
            remove.bindValue(1, tag);
            Exec(remove);
        }
        // A tag nothing carries any more is gone from the list of tags.
        Exec(QStringLiteral("DELETE FROM marks.tags WHERE id NOT IN "
                            "(SELECT tag_id FROM marks.tagged)"));
    });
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

void TLibraryDatabase::AddFolder(const QString &path) {
    QSqlQuery q = Prepared(QStringLiteral("INSERT OR IGNORE INTO marks.folders(path) VALUES(?)"));
    q.addBindValue(QDir::cleanPath(QDir(path).absolutePath()));
    Exec(q);
}

void TLibraryDatabase::RemoveFolder(const QString &path) {
    QSqlQuery q = Prepared(QStringLiteral("DELETE FROM marks.folders WHERE path = ?"));
    q.addBindValue(QDir::cleanPath(QDir(path).absolutePath()));
    Exec(q);
}
