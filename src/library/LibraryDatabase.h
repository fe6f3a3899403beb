#pragma once

#include "LibraryElements.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class QSqlQuery;

// The library's database: an index of every element of every session file the library has
// read, and the user's own marks, tags and folders. SQLite through Qt SQL (QSQLITE), in two
// files of one folder (the application's data location, see LibraryPaths.h):
// - "library.sqlite", the index: derived from the files alone, so it is rebuilt from nothing
//   when it is missing, damaged or of another schema;
// - "library-marks.sqlite", what the user said: marks, tags, added folders. It is keyed by
//   content, so it outlives a rebuilt index, a rescan and a renamed file.
// Both use write-ahead logging: a scan writing and a search reading never wait for each other.
// One object is one connection, for the thread that opened it.

inline constexpr char LIBRARY_INDEX_FILE[] = "library.sqlite";
inline constexpr char LIBRARY_MARKS_FILE[] = "library-marks.sqlite";

// A failure of the database, with the driver's text. Damaged: SQLite found the file corrupt
// or not a database; rebuilding the index mends it.
class ELibraryError : public std::runtime_error {
public:
    explicit ELibraryError(const QString &text, bool damaged = false)
        : std::runtime_error(text.toStdString()), Damaged(damaged) {}
    bool Damaged;
};

enum class TElementMark { Plain = 0, Favourite = 1, Hidden = 2 };

enum class TMarkFilter {
    NotHidden,  // everything but hidden content
    Favourites, // favourite content only
    Hidden,     // hidden content only
    All
};

struct TLibraryQuery {
    // Found in the name or its description, in any case; empty: every element.
    QString Text;
    std::optional<TElementKind> Kind; // nothing: every kind
    TMarkFilter Marks = TMarkFilter::NotHidden;
    QString Tag;                 // only content with this tag; empty: any
    bool DuplicatesOnly = false; // only content found in more than one place
    bool WithLines = false;      // fill TLibraryElement::Lines
    int Limit = 1000;            // the most elements returned; -1: all
    // Total counts up to one beyond this (-1: all), so that a search that finds nearly
    // everything is not slowed by counting it.
    int CountLimit = 10000;
};

// One element as the library knows it.
struct TLibraryElement {
    qint64 Id = 0;
    TElementKind Kind = TElementKind::Preset;
    int Slot = 0; // from 0
    QString Name;
    QString Description; // after the first "//" of the name
    QString File;
    qint64 ContentKey = 0;
    int Copies = 1; // how many places (slots of indexed files) hold the same content
    TElementMark Mark = TElementMark::Plain;
    QStringList Tags;
    QStringList Lines;
};

struct TLibrarySearch {
    // In order of name, file and slot; with DuplicatesOnly the copies of one content together,
    // the content with the most copies first.
    std::vector<TLibraryElement> Elements;
    int Total = 0; // how many match, also beyond Limit, up to CountLimit + 1
};

struct TIndexedFile {
    qint64 Id = 0;
    QString Path;
    qint64 Size = 0;
    qint64 Modified = 0; // ms since the epoch
    QString Problem;     // why it could not be read; empty when it was
};

// What opening found.
struct TLibraryOpening {
    QString IndexRebuilt; // why the index was made anew; empty when it was usable
    QString MarksRebuilt; // why the marks file was made anew (its contents are lost)
};

class TLibraryDatabase {
public:
    // Opens the database in Folder (made when missing), making anew what is missing, damaged
    // or of another schema. Throws ELibraryError when that fails too (or the QSQLITE driver is
    // missing).
    explicit TLibraryDatabase(const QString &folder);
    ~TLibraryDatabase();
    TLibraryDatabase(const TLibraryDatabase &) = delete;
    TLibraryDatabase &operator=(const TLibraryDatabase &) = delete;

    QString Folder() const { return Dir; }
    const TLibraryOpening &Opening() const { return Opened; }
    // Throws the index away and makes it anew (marks, tags and folders stay).
    void RebuildIndex(const QString &reason);
    // Waits up to ms for a lock another connection holds (a scan in another process).
    void SetBusyTimeout(int ms);

    // --- The index ---
    std::vector<TIndexedFile> Files();
    // Files that could not be read, by path.
    std::vector<TIndexedFile> Unreadable();
    int ElementCount();
    void Begin();
    void Commit();
    void Rollback();
    // Runs work in one transaction: committed when it returns, rolled back when it throws.
    void InTransaction(const std::function<void()> &work);
    // Records File as read: its elements replace those it had in the index.
    void PutFile(const QString &path, qint64 size, qint64 modified,
                 const std::vector<TElementRecord> &elements);
    // Records File as unreadable for problem; it keeps no elements.
    void PutUnreadable(const QString &path, qint64 size, qint64 modified, const QString &problem);
    void RemoveFile(qint64 id);
    // Filling an empty index goes faster without the elements' indexes, made again at the end
    // (and at the next opening, when a scan was stopped before).
    void DropElementIndexes();
    void MakeElementIndexes();
    // After changes: forgets names no element uses and counts the copies of each content again.
    void Tidy();

    TLibrarySearch Search(const TLibraryQuery &query);
    // Every content found in more than one place, each with all its places (the elements of
    // one content are consecutive; the content with the most copies first).
    std::vector<TLibraryElement> Duplicates(std::optional<TElementKind> kind = std::nullopt);
    std::optional<TLibraryElement> Element(qint64 id);

    // --- The user's own ---
    void SetMark(const std::vector<qint64> &contentKeys, TElementMark mark);
    void AddTag(const std::vector<qint64> &contentKeys, const QString &tag);
    void RemoveTag(const std::vector<qint64> &contentKeys, const QString &tag);
    // Every tag in use, in alphabetical order.
    QStringList Tags();
    QStringList Folders();
    void AddFolder(const QString &path);
    void RemoveFolder(const QString &path);

private:
    void Connect();
    void Disconnect();
    void MakeIndexAnew();
    void AttachMarks();
    // Empty when the index is usable (made when empty); otherwise why not.
    QString PrepareIndex();
    QString PrepareMarks();
    // Schema ("main" or "marks") made with tables when empty; why it is not usable otherwise
    // (damaged, another version). what names it in the text ("index", "marks").
    QString PrepareSchema(const QString &schema, int version, const QStringList &tables,
                          const QString &what);
    QSqlQuery Prepared(const QString &sql);
    void Exec(QSqlQuery &query);
    void Exec(const QString &sql);
    qint64 NameId(const QString &name);
    std::vector<TIndexedFile> FileRows(const QString &condition);
    // The file's row, made or brought to size, modified and problem, without elements.
    qint64 FileRow(const QString &path, qint64 size, qint64 modified, const QVariant &problem);
    std::vector<TLibraryElement> ReadElements(QSqlQuery &query, bool withLines);

    QString Dir;
    QString Connection;
    QSqlDatabase Db;
    TLibraryOpening Opened;
    // Names and their ids, filled at the first PutFile.
    std::unique_ptr<QHash<QString, qint64>> NameIds;
    // The statements a scan runs for every file and element, prepared once.
    struct TWrites;
    std::unique_ptr<TWrites> Writes;
    TWrites &WriteStatements();
};
