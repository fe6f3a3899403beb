#pragma once

#include "LibrarySql.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

// The user's own: marks, tags and the folders added to the library, in "library-marks.sqlite"
// beside the index. Keyed by content, so they outlive a rebuilt index, a rescan and a renamed
// file. The file is never deleted: one of a newer layout or that can not be read is left as it
// is (the library then works without it: nothing is marked and nothing can be), an older
// layout is brought up to date in one transaction after a copy of it is kept beside it, and a
// damaged one is moved aside with what can still be read carried over into a new one.
// Attached to the index's connection as the schema "marks", so that searches join it.

inline constexpr char LIBRARY_MARKS_FILE[] = "library-marks.sqlite";

enum class TElementMark { Plain = 0, Favourite = 1, Hidden = 2 };

enum class TMarkFilter {
    NotHidden,  // everything but hidden content
    Favourites, // favourite content only
    Hidden,     // hidden content only
    All
};

class TLibraryMarks {
public:
    TLibraryMarks(const QSqlDatabase &db, const QString &folder, int waitMs);

    // Prepares the file (made, brought up to date or moved aside as needed) and attaches it.
    // What was done goes to notes ("The library's marks ... were moved aside as ..."). Throws
    // ELibraryError when the file is busy beyond the wait.
    void Attach(QStringList &notes);
    // The file is damaged after all (found by a search): moved aside, what can be read carried
    // over, attached anew. False when a fresh look finds it whole.
    bool Recover(QStringList &notes);
    void Detach();

    // Why the marks can not be changed (newer layout, unreadable); empty when they can.
    const QString &ReadOnlyReason() const { return ReadOnly; }
    QString File() const;

    void SetMark(const std::vector<qint64> &contentKeys, TElementMark mark);
    void AddTag(const std::vector<qint64> &contentKeys, const QString &tag);
    void RemoveTag(const std::vector<qint64> &contentKeys, const QString &tag);
    TElementMark MarkOf(qint64 contentKey);
    QStringList TagsOf(qint64 contentKey);
    // Every tag in use, in alphabetical order.
    QStringList Tags();
    QStringList Folders();
    void AddFolder(const QString &path);
    void RemoveFolder(const QString &path);

private:
    // Makes, migrates or moves aside the file through a connection of its own (which locks only
    // this file); what was done goes to notes. Empty when the file can be attached; else why it
    // can not (then a stand-in in memory is attached).
    QString PrepareFile(QStringList &notes);
    void AttachStandIn(const QString &reason);
    void CheckWritable() const;
    // Moves the damaged file aside and carries into a new file what can be read of it.
    QString MoveAsideAndCarryOver();

    QSqlDatabase Db;
    TSqlRunner Sql;
    QString Folder;
    int WaitMs;
    QString ReadOnly;
};
