#pragma once

#include "SessionFile.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <optional>

// One content of the working session in its history: every step, undo and redo reaches one.
using THistoryPosition = quint64;

// What the window's status texts are computed from, so that each of them tells the truth about
// the working session as it is now, also after undo, redo, open and clear: what was said about
// each position of the history (the status line, a device result for the file labels, the
// session file read there), which file holds which position, and the resource file read last.
//
// Notes written while a step or a device run is open are shown at once but belong to where it
// ends: a fetch's "Session Received." belongs to the fetched session, not to the one before.
// Widget-free; the workspace feeds it and the pages show what it computes.
class TWorkspaceStatus {
public:
    // --- Fed by the workspace ---

    // The history is now at position. A new one starts with nothing said about it, but the
    // file read before it and, with keepFileNote (a fetched session edited before it was
    // saved), the file labels' note.
    void Reach(THistoryPosition position, bool keepFileNote = false);
    THistoryPosition Position() const { return Now; }
    // The content at the current position was replaced by an equal one (a file read again):
    // what was said about the old one no longer applies.
    void Forget();
    // Holds the notes written from now on until the matching Release, which gives them to the
    // position then reached. Holds nest.
    void Hold() { ++Holds; }
    void Release();
    bool Held() const { return Holds > 0; }

    void WriteInfo(const QString &text);
    // A text for the working session's file labels in place of its file name; empty: the name.
    void WriteFileNote(const QString &text);
    // A session file was read into the working session (FileRead) or the resource session.
    void FileRead(const TSessionFileInfo &info);
    void ResourceRead(const TSessionFileInfo &info);

    // The file holds the content of position (a save, an open).
    void MarkSaved(const QString &fileName, THistoryPosition position);
    bool IsSaved(const QString &fileName, THistoryPosition position) const;

    // Forgets the notes of every position outside keep (those no undo or redo can reach).
    void KeepOnly(const QSet<THistoryPosition> &keep);
    qsizetype NoteCount() const { return Notes.size(); }

    // --- The texts the pages show ---

    // The status line of the Backup and Edit pages.
    QString StatusLine() const;
    // The working session's file labels of the Backup and Edit pages: the note about the
    // current position, else fileName (empty when nothing names the session).
    QString SessionFileText(const QString &fileName) const;
    // The information of the session file read last that is still in use: the working
    // session's at this position, or the resource file's when that was read later.
    std::optional<TSessionFileInfo> LastLoadedFile() const;

private:
    struct TRead {
        TSessionFileInfo Info;
        quint64 Order = 0; // later reads have larger numbers
    };
    struct TNotes {
        QString Info;
        QString FileNote;
        std::optional<TRead> Read;
    };
    // Written while held: waits for the release.
    struct TPending {
        std::optional<QString> Info;
        std::optional<QString> FileNote;
        std::optional<TRead> Read;

        void ApplyTo(TNotes &notes) const;
    };

    TNotes Current() const;
    TNotes &At(THistoryPosition position) { return Notes[position]; }

    QHash<THistoryPosition, TNotes> Notes;
    THistoryPosition Now = 0;
    int Holds = 0;
    TPending Pending;
    std::optional<TRead> Resource;
    quint64 Reads = 0;
    QHash<QString, THistoryPosition> Saved; // file name -> the position it holds
};
