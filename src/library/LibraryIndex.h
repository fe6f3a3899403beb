#pragma once

#include "LibraryElements.h"
#include "LibraryHistory.h"
#include "LibraryMarks.h"
#include "LibrarySql.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The index: every element of every session file the library has read, in "library.sqlite".
// Derived from the files alone, so it is a cache: a file of another layout is made anew in
// place, a damaged one is moved aside (TLibraryDatabase) and the next scan fills a new one.
// Each element row belongs to its file's row (a foreign key that deletes it with the file).
// Writes take the write lock at once and are short, so that any number of processes share it.

inline constexpr char LIBRARY_INDEX_FILE[] = "library.sqlite";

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
    // With DuplicatesOnly: also the contents of the factory session's elements, which every
    // session starts with and so nearly every file holds.
    bool FactoryDuplicates = true;
};

// One element as the library knows it.
struct TLibraryElement {
    qint64 Id = 0;
    TElementKind Kind = TElementKind::Preset;
    int Slot = 0; // from 0
    QString Name;
    QString Description; // after the first "//" of the name
    QString File;
    qint64 ContentKey = 0; // the values alone (see ElementRecords): the same in every copy
    int Copies = 1;        // how many places (slots of indexed files) hold the same content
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

// A file (or a folder) the index knows.
struct TIndexedFile {
    qint64 Id = 0;
    QString Path;
    qint64 Size = 0;
    qint64 Modified = 0; // ms since the epoch
    QString Problem;     // why it could not be read; empty when it was
};

// Called for each element found, in order; false stops the walk.
using TElementVisitor = std::function<bool(const TLibraryElement &)>;

class TLibraryIndex {
public:
    // Over an open connection whose file is the index (see TLibraryDatabase).
    explicit TLibraryIndex(const QSqlDatabase &db);

    // Makes the tables when the file is empty, and anew (in place, in one transaction) when it
    // is of another layout. Empty when nothing needed doing, else what was done. Throws
    // ELibraryError (Damaged for a damaged file).
    QString Prepare();

    // Why the index was made anew, kept in it until a scan takes it (TakeMadeAnew) to say it.
    void RememberMadeAnew(const QString &reason);
    QStringList TakeMadeAnew();

    // --- Reading ---
    std::vector<TIndexedFile> Files();
    std::optional<TIndexedFile> FileAt(const QString &path);
    // Files (and folders) that could not be read, by path.
    std::vector<TIndexedFile> Unreadable();
    int ElementCount();
    // The elements of file (by slot, in send order); empty when it is unknown or unreadable.
    std::vector<TLibraryElement> ElementsOf(const QString &path);

    // The content keys of file's elements, without the marks (a scan's connection has none).
    std::vector<qint64> ContentKeysOf(const QString &path);

    TLibrarySearch Search(const TLibraryQuery &query);
    // How many elements match (up to CountLimit + 1).
    int Count(const TLibraryQuery &query);
    // Every element that matches, in Search's order, up to query.Limit, one at a time: memory
    // does not grow with the number found.
    void Walk(const TLibraryQuery &query, const TElementVisitor &visit);
    // Every content found in more than one place, each with all its places (the elements of
    // one content are consecutive; the content with the most copies first), one at a time.
    void WalkDuplicates(std::optional<TElementKind> kind, const TElementVisitor &visit);
    std::vector<TLibraryElement> Duplicates(std::optional<TElementKind> kind = std::nullopt);
    std::optional<TLibraryElement> Element(qint64 id);
    // The contents the slot held over time (LibraryHistory.cpp).
    TElementHistory History(const THistoryQuery &query);

    // --- Writing: each call between Begin and Commit, the write lock held for a short time ---
    void Begin();
    void Commit();
    void Rollback();
    // Records path as read, from the ZYRN and at the date origin says: its elements replace
    // those it had.
    void PutFile(const QString &path, qint64 size, qint64 modified, const TFileOrigin &origin,
                 const std::vector<TElementRecord> &elements);
    // Records path as unreadable for problem; it keeps no elements.
    void PutUnreadable(const QString &path, qint64 size, qint64 modified, const QString &problem);
    // Forgets path and its elements (when its row is still id).
    void RemoveFile(qint64 id, const QString &path);
    // Filling an empty index goes faster without the search indexes of the elements, made
    // again at the end (and by the next scan when one was stopped before).
    void DropElementIndexes();
    // Makes the search indexes that are missing; false when none was.
    bool MakeElementIndexes();
    // After changes: forgets names no element uses and counts the copies of each content again.
    // Its own transaction.
    void Tidy();
    // The same for a few contents and names only (after one file was written).
    void TidyContents(const std::vector<qint64> &contentKeys);

private:
    qint64 NameId(const QString &name);
    std::vector<TIndexedFile> FileRows(const QString &condition, const QVariant &bound = {});
    qint64 FileRow(const QString &path, qint64 size, qint64 modified, const QVariant &problem,
                   const TFileOrigin &origin);
    TLibraryElement ReadElement(const QSqlQuery &query, bool withLines) const;
    void LoadTags();
    void WalkRows(QSqlQuery &query, bool withLines, const TElementVisitor &visit);

    QSqlDatabase Db;
    TSqlRunner Sql;
    std::unique_ptr<TWriteTransaction> Writing;
    // Names and their ids, as of the data version they were read at: another connection's
    // commit may have removed a name, so the cache goes whenever it wrote.
    std::unique_ptr<QHash<QString, qint64>> NameIds;
    qint64 NamesVersion = -1;
    QHash<qint64, QStringList> TagsOfContent;
    struct TWrites;
    std::shared_ptr<TWrites> Writes;
    TWrites &WriteStatements();
};
