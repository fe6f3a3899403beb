/*
 * Keeps the SQLite index of library files and the elements read from them, and answers searches
 * over it. Prepare must run first: it checks the layout number and, if it differs, drops every
 * table and view and creates them afresh. A scan writes between Begin and Commit (or Rollback)
 * with PutFile, PutUnreadable and RemoveFile, then calls Tidy or TidyContents to recount shared
 * contents and drop unused names. Searches turn a TLibraryQuery into SQL conditions with
 * ConditionsOf and Bind, count over the elements table alone, then list rows through ReadElement.
 * The object keeps a name-to-id cache, prepared write statements and the tags per content, and
 * each is dropped and rebuilt when the tables under it may have changed.
 */
#include "LibraryIndex.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The layout of the index; a file of another layout is made anew. 2: element rows belong to
// their file by a foreign key. 3: each file's ZYRN serial number and date, and the elements
// by slot, for a slot's history.
constexpr int INDEX_SCHEMA = 3;

// Prepare runs these in this order. elements_by_file is made here rather than in ELEMENT_INDEXES,
// so DropElementIndexes never removes it.
const char *const INDEX_TABLES[] = {
    "CREATE TABLE files(id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE, size INTEGER NOT NULL, "
    "mtime INTEGER NOT NULL, problem TEXT, serial TEXT NOT NULL DEFAULT '', "
    "seen INTEGER NOT NULL DEFAULT 0)",
    // Names are kept once however many elements carry them: a search looks at each once.
    "CREATE TABLE names(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, "
    "description TEXT NOT NULL, folded TEXT NOT NULL)",
    "CREATE INDEX names_by_folded ON names(folded)",
    // An element row can only name a file that is there, and goes with it.
    "CREATE TABLE elements(id INTEGER PRIMARY KEY, "
    "file_id INTEGER NOT NULL REFERENCES files(id) ON DELETE CASCADE, kind INTEGER NOT NULL, "
    "slot INTEGER NOT NULL, name_id INTEGER NOT NULL, content_key INTEGER NOT NULL, "
    "dump_header TEXT NOT NULL, lines TEXT NOT NULL)",
    // Finds a file's elements when it is read again or removed; kept while the index is filled.
    "CREATE INDEX elements_by_file ON elements(file_id)",
    // Content found in more than one place, counted after every scan that changed something.
    "CREATE TABLE copies(content_key INTEGER PRIMARY KEY, count INTEGER NOT NULL)",
    "CREATE INDEX copies_by_count ON copies(count DESC, content_key)",
    // Why the index was made anew, for the scan that fills it to say (the command that made it
    // may have been a search nobody read).
    "CREATE TABLE made_anew(id INTEGER PRIMARY KEY, reason TEXT NOT NULL)",
    // One row per element with everything the library knows of it, for a look with sqlite3.
    "CREATE VIEW element_rows AS SELECT e.id, e.kind, e.slot, n.name, n.description, e.lines, "
    "e.content_key, f.path AS file, f.size, f.mtime, f.serial, f.seen FROM elements e "
    "JOIN names n ON n.id = e.name_id JOIN files f ON f.id = e.file_id",
};

// The elements' search indexes, left out while an empty index is filled.
const char *const ELEMENT_INDEXES[][2] = {
    // A search lists and counts from this index alone, without a look into the table.
    {"elements_by_name",
     "CREATE INDEX IF NOT EXISTS elements_by_name ON elements(name_id, kind, content_key, "
     "file_id, slot)"},
    {"elements_by_content",
     "CREATE INDEX IF NOT EXISTS elements_by_content ON elements(content_key)"},
    // A slot's history reads its rows from this index alone.
    {"elements_by_slot",
     "CREATE INDEX IF NOT EXISTS elements_by_slot ON elements(kind, slot, content_key, file_id, "
     "name_id)"},
};

// Qt binds a null text as NULL; the index's texts are never NULL.
QString Text(const QString &value) {
    // For example, a default QString becomes '' rather than NULL, so the NOT NULL text columns
    // accept it.
    return value.isNull() ? QStringLiteral("") : value;
}

// ReadElement reads these columns by position, 0 to 9. The %1 is e.lines or NULL, filled in by
// Columns. An element with no copies row counts as 1 copy, and one with no mark row has mark 0.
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
// Walks the copies table, so only contents held more than once are listed. The joins to names and
// files follow from each element row.
const char *const BY_COPIES =
    "FROM copies c CROSS JOIN elements e ON e.content_key = c.content_key "
    "JOIN names n ON n.id = e.name_id JOIN files f ON f.id = e.file_id "
    "LEFT JOIN marks.marks m ON m.content_key = e.content_key ";

// Without lines, column 9 is NULL, so the stored line texts are not read at all.
QString Columns(bool withLines) {
    return QString::fromLatin1(ELEMENT_COLUMNS)
        .arg(withLines ? QStringLiteral("e.lines") : QStringLiteral("NULL"));
}

// An empty list gives an empty string, so the query has no WHERE. {"a", "b"} gives "WHERE a AND
// b".
QString Where(const QStringList &conditions) {
    return conditions.isEmpty()
               ? QString()
               : QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND "));
}

// The conditions of a query: those of the count (over the elements' index alone) and those of
// the list (over the names walked in order, or the copies by their number).
struct TConditions {
    // Tested over elements e alone, without the names join, so a text test must take the form of a
    // subquery on names.
    QStringList Counted;
    // Tested over the joined rows, where n is the walked names table or the joined one.
    QStringList Listed;
    // The trimmed, case-folded search text bound as :text. An empty value adds no text test.
    QString Text;
};

// For Text " Bass ", a Kind and no duplicates: Text becomes "bass". Counted gets the names
// subquery and "e.kind = :kind", and Listed gets "instr(n.folded, :text) > 0" and "e.kind =
// :kind".
TConditions ConditionsOf(const TLibraryQuery &query) {
    TConditions c;
    c.Text = query.Text.trimmed().toCaseFolded();
    if (!c.Text.isEmpty()) {
        c.Counted << QStringLiteral(
            "e.name_id IN (SELECT id FROM names WHERE instr(folded, :text) > 0)");
        // When duplicates are listed, the outer table is copies rather than names, so the text
        // test takes the same subquery form as the count.
        c.Listed << (query.DuplicatesOnly ? c.Counted.back()
                                          : QStringLiteral("instr(n.folded, :text) > 0"));
    }
    QStringList both;
    if (query.Kind)
        both << QStringLiteral("e.kind = :kind");
    // Mark 1 stands for a favourite and mark 2 for hidden, as these cases show. Content with no
    // row in marks.marks passes NotHidden.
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
    // The factory keys are written into the SQL as numbers rather than bound.
    if (query.DuplicatesOnly && !query.FactoryDuplicates) {
        QStringList keys;
        for (qint64 key : FactoryContentKeys())
            keys << QString::number(key);
        both << QStringLiteral("e.content_key NOT IN (%1)").arg(keys.join(QLatin1Char(',')));
    }
    c.Counted << both;
    c.Listed << both;
    // Only the count needs this test. The list's BY_COPIES join already keeps only content keys
    // found in copies.
    if (query.DuplicatesOnly)
        c.Counted << QStringLiteral("e.content_key IN (SELECT content_key FROM copies)");
    return c;
}

// Binds just the placeholders that ConditionsOf put in. It makes the same three checks, so the two
// must change together.
void Bind(QSqlQuery &q, const TLibraryQuery &query, const TConditions &c) {
    if (!c.Text.isEmpty())
        q.bindValue(QStringLiteral(":text"), c.Text);
    if (query.Kind)
        q.bindValue(QStringLiteral(":kind"), static_cast<int>(*query.Kind));
    if (!query.Tag.isEmpty())
        q.bindValue(QStringLiteral(":tag"), query.Tag);
}

} // namespace

TLibraryIndex::TLibraryIndex(const QSqlDatabase &db) : Db(db), Sql(db, QStringLiteral("index")) {}

// Returns an empty text when the index was usable, or when the database was empty and had nothing
// to drop. Otherwise it returns the reason it was made anew. It counts as usable when user_version
// equals INDEX_SCHEMA and sqlite_master holds any entry.
QString TLibraryIndex::Prepare() {
    // Most openings find the index as it should be, without taking a lock.
    const auto usable = [this] {
        return Sql.Value(QStringLiteral("PRAGMA user_version")).toInt() == INDEX_SCHEMA &&
               Sql.Value(QStringLiteral("SELECT count(*) FROM sqlite_master")).toInt() > 0;
    };
    if (usable())
        return {};
    // One process makes it; the others wait for the lock and then find it made.
    TWriteTransaction write(Sql);
    // Checked again under the lock, because another process may have made the index while this one
    // waited.
    if (usable())
        return {};
    // Read before the drop, so the reason can name the layout found, for example "(2)".
    const int found = Sql.Value(QStringLiteral("PRAGMA user_version")).toInt();
    QStringList old;
    {
        // Lists every table and view except SQLite's own. Indexes go with their tables.
        QSqlQuery q = Sql.Prepared(
            QStringLiteral("SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' "
                           "AND type IN ('table', 'view')"));
        Sql.Exec(q);
        // Builds texts such as DROP TABLE IF EXISTS "files", with the name in double quotes.
        while (q.next())
            old << QStringLiteral("DROP %1 IF EXISTS \"%2\"")
                       .arg(q.value(0).toString().toUpper(), q.value(1).toString());
    }
    // Views first: they name the tables.
    std::stable_sort(old.begin(), old.end(), [](const QString &a, const QString &b) {
        // a sorts ahead of b only when a drops a view and b does not. Views therefore move first,
        // and the tables keep their order.
        return a.startsWith(QLatin1String("DROP VIEW")) &&
               !b.startsWith(QLatin1String("DROP VIEW"));
    });
    for (const QString &drop : old)
        Sql.Exec(drop);
    for (const char *sql : INDEX_TABLES)
        Sql.Exec(QLatin1String(sql));
    for (const auto &index : ELEMENT_INDEXES)
        Sql.Exec(QLatin1String(index[1]));
    // Marks the layout as current within the same transaction as the tables.
    Sql.Exec(QStringLiteral("PRAGMA user_version=%1").arg(INDEX_SCHEMA));
    write.Commit();
    // The cached name ids and the prepared statements belonged to the dropped tables, so both are
    // remade on next use.
    NameIds.reset();
    Writes.reset();
    if (old.isEmpty())
        return {};
    const QString reason = QStringLiteral("The library's index was of another layout (%1) and "
                                          "was made anew; the next scan fills it.")
                               .arg(found);
    // Stored in made_anew, so TakeMadeAnew can report the reason even if the caller ignores the
    // returned text.
    RememberMadeAnew(reason);
    return reason;
}

void TLibraryIndex::RememberMadeAnew(const QString &reason) {
    QSqlQuery q = Sql.Prepared(QStringLiteral("INSERT INTO made_anew(reason) VALUES(?)"));
    q.addBindValue(reason);
    Sql.Exec(q);
}

// The count is read without a transaction, so the usual case of no reasons takes no write lock.
// Reasons are read in id order and then deleted, so each one is returned only once.
QStringList TLibraryIndex::TakeMadeAnew() {
    if (Sql.Value(QStringLiteral("SELECT count(*) FROM made_anew")).toInt() == 0)
        return {};
    TWriteTransaction write(Sql);
    QStringList reasons;
    QSqlQuery q = Sql.Prepared(QStringLiteral("SELECT reason FROM made_anew ORDER BY id"));
    Sql.Exec(q);
    while (q.next())
        reasons << q.value(0).toString();
    // Ends the read before the rows it read are deleted.
    q.finish();
    Sql.Exec(QStringLiteral("DELETE FROM made_anew"));
    write.Commit();
    return reasons;
}

// --- Reading ---

std::vector<TIndexedFile> TLibraryIndex::FileRows(const QString &condition, const QVariant &bound) {
    QSqlQuery q = Sql.Prepared(QStringLiteral("SELECT id, path, size, mtime, problem FROM files ") +
                               condition);
    q.setForwardOnly(true);
    if (bound.isValid())
        q.addBindValue(bound);
    Sql.Exec(q);
    std::vector<TIndexedFile> files;
    while (q.next())
        files.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toLongLong(),
                         q.value(3).toLongLong(), q.value(4).toString()});
    return files;
}

std::vector<TIndexedFile> TLibraryIndex::Files() {
    return FileRows(QString());
}

// path is UNIQUE in files, so at most one row is found.
std::optional<TIndexedFile> TLibraryIndex::FileAt(const QString &path) {
    std::vector<TIndexedFile> found = FileRows(QStringLiteral("WHERE path = ?"), path);
    if (found.empty())
        return std::nullopt;
    return found.front();
}

// Only PutUnreadable stores a problem. PutFile binds a null text, which stores NULL, so files read
// well are left out here.
std::vector<TIndexedFile> TLibraryIndex::Unreadable() {
    return FileRows(QStringLiteral("WHERE problem IS NOT NULL ORDER BY path"));
}

int TLibraryIndex::ElementCount() {
    return Sql.Value(QStringLiteral("SELECT count(*) FROM elements")).toInt();
}

// Gives the path's elements with their lines, ordered by kind and then slot.
std::vector<TLibraryElement> TLibraryIndex::ElementsOf(const QString &path) {
    QSqlQuery q = Sql.Prepared(Columns(true) + QLatin1String(BY_NAME) +
                               QStringLiteral("WHERE f.path = ? ORDER BY e.kind, e.slot"));
    q.addBindValue(path);
    std::vector<TLibraryElement> elements;
    Sql.Exec(q);
    WalkRows(q, true, [&](const TLibraryElement &e) {
        elements.push_back(e);
        return true;
    });
    return elements;
}

// Gives one key per element row of the file, so a content held in several slots of it appears that
// many times.
std::vector<qint64> TLibraryIndex::ContentKeysOf(const QString &path) {
    QSqlQuery q = Sql.Prepared(QStringLiteral(
        "SELECT e.content_key FROM files f JOIN elements e ON e.file_id = f.id WHERE f.path = ?"));
    q.addBindValue(path);
    Sql.Exec(q);
    std::vector<qint64> keys;
    while (q.next())
        keys.push_back(q.value(0).toLongLong());
    return keys;
}

// Fills the element from the columns of ELEMENT_COLUMNS by position. Lines are stored joined by
// '\n' and split back, so "a\nb" gives ["a", "b"]. Tags is an empty list when TagsOfContent has no
// entry for the key.
TLibraryElement TLibraryIndex::ReadElement(const QSqlQuery &query, bool withLines) const {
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
    e.Tags = TagsOfContent.value(e.ContentKey);
    if (withLines)
        e.Lines = query.value(9).toString().split(QLatin1Char('\n'));
    return e;
}

// Each content's tag list is in case-insensitive name order, because the rows arrive in that
// order.
void TLibraryIndex::LoadTags() {
    // The user's tags are few: all of them at once.
    TagsOfContent.clear();
    QSqlQuery t = Sql.Prepared(QStringLiteral(
        "SELECT g.content_key, t.name FROM marks.tagged g JOIN marks.tags t ON t.id = g.tag_id "
        "ORDER BY t.name COLLATE NOCASE"));
    t.setForwardOnly(true);
    Sql.Exec(t);
    while (t.next())
        TagsOfContent[t.value(0).toLongLong()] << t.value(1).toString();
}

// The visitor returns false to stop early. A query error is passed to Sql.Fail after the loop, and
// finish releases the statement in either case.
void TLibraryIndex::WalkRows(QSqlQuery &query, bool withLines, const TElementVisitor &visit) {
    while (query.next())
        if (!visit(ReadElement(query, withLines)))
            break;
    if (query.lastError().isValid())
        Sql.Fail(query.lastError());
    query.finish();
}

int TLibraryIndex::Count(const TLibraryQuery &query) {
    const TConditions c = ConditionsOf(query);
    // With a CountLimit of 1000, at most 1001 rows are counted, so a result of 1001 tells the
    // caller there are more than 1000. -1 is SQLite's "no limit".
    const int countLimit = query.CountLimit > 0 ? query.CountLimit + 1 : -1;
    QSqlQuery count =
        Sql.Prepared(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM elements e %1 LIMIT %2)")
                         .arg(Where(c.Counted))
                         .arg(countLimit));
    Bind(count, query, c);
    Sql.Exec(count);
    // Returns 0 when the query gives no row.
    return count.next() ? count.value(0).toInt() : 0;
}

// For duplicates it walks copies in the order of copies_by_count, then by name. Otherwise it walks
// names by folded name, then by file and slot. A negative Limit becomes -1, which means no limit.
// Tags are loaded before the walk, so ReadElement can fill them in.
void TLibraryIndex::Walk(const TLibraryQuery &query, const TElementVisitor &visit) {
    const TConditions c = ConditionsOf(query);
    const QString from = QLatin1String(query.DuplicatesOnly ? BY_COPIES : BY_NAME);
    const QString order = query.DuplicatesOnly
                              ? QStringLiteral(" ORDER BY c.count DESC, c.content_key, n.folded, "
                                               "f.path, e.kind, e.slot")
                              : QStringLiteral(" ORDER BY n.folded, f.path, e.kind, e.slot");
    QSqlQuery q = Sql.Prepared(Columns(query.WithLines) + from + Where(c.Listed) + order +
                               QStringLiteral(" LIMIT %1").arg(query.Limit < 0 ? -1 : query.Limit));
    q.setForwardOnly(true);
    Bind(q, query, c);
    LoadTags();
    Sql.Exec(q);
    WalkRows(q, query.WithLines, visit);
}

// Total and Elements come from two queries, capped by CountLimit and Limit, so Total can be larger
// than the number of elements listed.
TLibrarySearch TLibraryIndex::Search(const TLibraryQuery &query) {
    TLibrarySearch result;
    result.Total = Count(query);
    Walk(query, [&](const TLibraryElement &e) {
        result.Elements.push_back(e);
        return true;
    });
    return result;
}

// The kind is written into the SQL as a number rather than bound. Rows come without lines, largest
// copy count first, with the copies of one content kept together.
void TLibraryIndex::WalkDuplicates(std::optional<TElementKind> kind, const TElementVisitor &visit) {
    QString sql = Columns(false) + QLatin1String(BY_COPIES);
    if (kind)
        sql += QStringLiteral(" WHERE e.kind = %1").arg(static_cast<int>(*kind));
    sql += QStringLiteral(" ORDER BY c.count DESC, c.content_key, n.folded, f.path, e.slot");
    QSqlQuery q = Sql.Prepared(sql);
    q.setForwardOnly(true);
    LoadTags();
    Sql.Exec(q);
    WalkRows(q, false, visit);
}

std::vector<TLibraryElement> TLibraryIndex::Duplicates(std::optional<TElementKind> kind) {
    std::vector<TLibraryElement> copies;
    WalkDuplicates(kind, [&](const TLibraryElement &e) {
        copies.push_back(e);
        return true;
    });
    return copies;
}

// The visitor stops after the first row, since ids are unique.
std::optional<TLibraryElement> TLibraryIndex::Element(qint64 id) {
    QSqlQuery q =
        Sql.Prepared(Columns(true) + QLatin1String(BY_NAME) + QStringLiteral("WHERE e.id = ?"));
    q.addBindValue(id);
    LoadTags();
    Sql.Exec(q);
    std::optional<TLibraryElement> found;
    WalkRows(q, true, [&](const TLibraryElement &e) {
        found = e;
        return false;
    });
    return found;
}

// --- Writing ---

void TLibraryIndex::Begin() {
    Writing = std::make_unique<TWriteTransaction>(Sql);
    // Another connection's commit may have taken names away: the cache holds only while no
    // one else wrote.
    const qint64 version = Sql.Value(QStringLiteral("PRAGMA data_version")).toLongLong();
    if (version != NamesVersion)
        NameIds.reset();
    NamesVersion = version;
}

// Does nothing when no Begin is open, and always clears Writing.
void TLibraryIndex::Commit() {
    if (Writing)
        Writing->Commit();
    Writing.reset();
}

// Drops the open transaction without committing it. Name ids cached during it may point at rows
// that no longer exist, so the cache goes too.
void TLibraryIndex::Rollback() {
    Writing.reset();
    NameIds.reset();
}

// The write statements, prepared once and reused until Prepare or a fresh object drops them.
struct TLibraryIndex::TWrites {
    QSqlQuery FindFile, UpdateFile, InsertFile, ClearFile, InsertElement, InsertName, FindName;
};

// Made on first use. The initialisers follow the order of the fields of TWrites, so they must stay
// in step with it.
TLibraryIndex::TWrites &TLibraryIndex::WriteStatements() {
    if (!Writes) {
        Writes = std::make_shared<TWrites>(TWrites{
            Sql.Prepared(QStringLiteral("SELECT id FROM files WHERE path = ?")),
            Sql.Prepared(QStringLiteral("UPDATE files SET size = ?, mtime = ?, problem = ?, "
                                        "serial = ?, seen = ? WHERE id = ?")),
            Sql.Prepared(QStringLiteral("INSERT INTO files(path, size, mtime, problem, serial, "
                                        "seen) VALUES(?, ?, ?, ?, ?, ?)")),
            Sql.Prepared(QStringLiteral("DELETE FROM elements WHERE file_id = ?")),
            Sql.Prepared(
                QStringLiteral("INSERT INTO elements(file_id, kind, slot, name_id, "
                               "content_key, dump_header, lines) VALUES(?, ?, ?, ?, ?, ?, ?)")),
            // Another connection may have added the name meanwhile.
            Sql.Prepared(QStringLiteral(
                "INSERT OR IGNORE INTO names(name, description, folded) VALUES(?, ?, ?)")),
            Sql.Prepared(QStringLiteral("SELECT id FROM names WHERE name = ?"))});
    }
    return *Writes;
}

// The first call loads every name into NameIds. An unknown name is inserted. If the insert is
// ignored because the name already exists, no row is affected, id stays 0 and the name is looked
// up instead. SQLite's automatic ids are positive, so 0 can only mean no insert.
qint64 TLibraryIndex::NameId(const QString &name) {
    if (!NameIds) {
        NameIds = std::make_unique<QHash<QString, qint64>>();
        QSqlQuery q = Sql.Prepared(QStringLiteral("SELECT id, name FROM names"));
        q.setForwardOnly(true);
        Sql.Exec(q);
        while (q.next())
            NameIds->insert(q.value(1).toString(), q.value(0).toLongLong());
    }
    if (const auto it = NameIds->constFind(name); it != NameIds->constEnd())
        return *it;
    TWrites &w = WriteStatements();
    w.InsertName.bindValue(0, Text(name));
    w.InsertName.bindValue(1, Text(NameDescription(name)));
    w.InsertName.bindValue(2, Text(name.toCaseFolded()));
    Sql.Exec(w.InsertName);
    qint64 id = w.InsertName.numRowsAffected() == 1 ? w.InsertName.lastInsertId().toLongLong() : 0;
    if (id == 0) {
        w.FindName.bindValue(0, Text(name));
        Sql.Exec(w.FindName);
        if (!w.FindName.next())
            throw ELibraryError(QStringLiteral("The library's index lost a name."));
        id = w.FindName.value(0).toLongLong();
        w.FindName.finish();
    }
    NameIds->insert(name, id);
    return id;
}

// A known path keeps its row id: the row is updated and its elements are deleted, so the caller
// can write them afresh. A new path is inserted. Either way, the row's id is returned.
qint64 TLibraryIndex::FileRow(const QString &path, qint64 size, qint64 modified,
                              const QVariant &problem, const TFileOrigin &origin) {
    TWrites &w = WriteStatements();
    w.FindFile.bindValue(0, path);
    Sql.Exec(w.FindFile);
    if (w.FindFile.next()) {
        const qint64 id = w.FindFile.value(0).toLongLong();
        // Ends the find before the update and delete run.
        w.FindFile.finish();
        w.UpdateFile.bindValue(0, size);
        w.UpdateFile.bindValue(1, modified);
        w.UpdateFile.bindValue(2, problem);
        w.UpdateFile.bindValue(3, Text(origin.Serial));
        w.UpdateFile.bindValue(4, origin.Seen);
        w.UpdateFile.bindValue(5, id);
        Sql.Exec(w.UpdateFile);
        w.ClearFile.bindValue(0, id);
        Sql.Exec(w.ClearFile);
        return id;
    }
    w.FindFile.finish();
    w.InsertFile.bindValue(0, path);
    w.InsertFile.bindValue(1, size);
    w.InsertFile.bindValue(2, modified);
    w.InsertFile.bindValue(3, problem);
    w.InsertFile.bindValue(4, Text(origin.Serial));
    w.InsertFile.bindValue(5, origin.Seen);
    Sql.Exec(w.InsertFile);
    return w.InsertFile.lastInsertId().toLongLong();
}

void TLibraryIndex::PutFile(const QString &path, qint64 size, qint64 modified,
                            const TFileOrigin &origin,
                            const std::vector<TElementRecord> &elements) {
    // A null QString variant binds as NULL, which clears any earlier problem of the file.
    const qint64 file =
        FileRow(path, size, modified, QVariant(QMetaType::fromType<QString>()), origin);
    TWrites &w = WriteStatements();
    // Each element gets the id of its name from NameId, which may insert the name.
    for (const TElementRecord &e : elements) {
        w.InsertElement.bindValue(0, file);
        w.InsertElement.bindValue(1, static_cast<int>(e.Kind));
        w.InsertElement.bindValue(2, e.Slot);
        w.InsertElement.bindValue(3, NameId(e.Name));
        w.InsertElement.bindValue(4, e.ContentKey);
        w.InsertElement.bindValue(5, Text(e.DumpHeader));
        w.InsertElement.bindValue(6, Text(e.Lines));
        Sql.Exec(w.InsertElement);
    }
}

void TLibraryIndex::PutUnreadable(const QString &path, qint64 size, qint64 modified,
                                  const QString &problem) {
    // FileRow has cleared the file's elements, so an unreadable file keeps none. It has no serial,
    // and its seen time is its modification time.
    FileRow(path, size, modified, Text(problem), TFileOrigin{QString(), modified});
}

// Both id and path must match, so a row whose id now belongs to another path is left alone.
void TLibraryIndex::RemoveFile(qint64 id, const QString &path) {
    // Its elements go with it (ON DELETE CASCADE).
    QSqlQuery file = Sql.Prepared(QStringLiteral("DELETE FROM files WHERE id = ? AND path = ?"));
    file.addBindValue(id);
    file.addBindValue(path);
    Sql.Exec(file);
}

void TLibraryIndex::DropElementIndexes() {
    // Drops only the three indexes of ELEMENT_INDEXES. elements_by_file stays.
    for (const auto &index : ELEMENT_INDEXES)
        Sql.Exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(index[0])));
}

// Creates only the indexes that sqlite_master lacks, all in one transaction. Returns true when it
// created any.
bool TLibraryIndex::MakeElementIndexes() {
    QStringList missing;
    for (const auto &index : ELEMENT_INDEXES) {
        QSqlQuery q = Sql.Prepared(
            QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?"));
        q.addBindValue(QLatin1String(index[0]));
        Sql.Exec(q);
        // When the count query gives no row, the index is not counted as missing.
        if (q.next() && q.value(0).toInt() == 0)
            missing << QLatin1String(index[1]);
    }
    if (missing.isEmpty())
        return false;
    TWriteTransaction write(Sql);
    for (const QString &sql : missing)
        Sql.Exec(sql);
    write.Commit();
    return true;
}

// Deletes every name no element uses and rebuilds copies in full: one row per content key held by
// more than one element. A key in 3 elements gets count 3, and a key in 1 element gets no row.
// NameIds is reset because names were deleted.
void TLibraryIndex::Tidy() {
    TWriteTransaction write(Sql);
    Sql.Exec(QStringLiteral("DELETE FROM names WHERE NOT EXISTS "
                            "(SELECT 1 FROM elements WHERE name_id = names.id)"));
    Sql.Exec(QStringLiteral("DELETE FROM copies"));
    Sql.Exec(QStringLiteral("INSERT INTO copies SELECT content_key, count(*) FROM elements "
                            "GROUP BY content_key HAVING count(*) > 1"));
    write.Commit();
    NameIds.reset();
}

// Does the same recount for the given keys only: each key's row is deleted and then counted again,
// so a key listed twice ends with the same result. Unused names are still removed over the whole
// table.
void TLibraryIndex::TidyContents(const std::vector<qint64> &contentKeys) {
    TWriteTransaction write(Sql);
    QSqlQuery drop = Sql.Prepared(QStringLiteral("DELETE FROM copies WHERE content_key = ?"));
    QSqlQuery count = Sql.Prepared(QStringLiteral(
        "INSERT INTO copies SELECT content_key, count(*) FROM elements WHERE content_key = ? "
        "GROUP BY content_key HAVING count(*) > 1"));
    for (qint64 key : contentKeys) {
        drop.bindValue(0, key);
        Sql.Exec(drop);
        count.bindValue(0, key);
        Sql.Exec(count);
    }
    Sql.Exec(QStringLiteral("DELETE FROM names WHERE NOT EXISTS "
                            "(SELECT 1 FROM elements WHERE name_id = names.id)"));
    write.Commit();
    NameIds.reset();
}
